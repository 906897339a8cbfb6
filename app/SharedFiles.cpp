/*
 * Finds the program's installed data and module folders from where the running executable lives,
 * two levels up from it. The forms ending in Of take the program path; the others read it from the
 * Linux /proc/self/exe link.
 */
#include "app/SharedFiles.h"

#include <filesystem>
#include <system_error>

namespace qv {

std::string SharedFolderOf(const std::string& programPath) {
    const std::filesystem::path program(programPath);
    // "/usr/bin/quorvane" gives "/usr/share/quorvane/"; an empty path gives the relative
    // "share/quorvane/".
    return (program.parent_path().parent_path() / "share" / "quorvane").string() + '/';
}

std::string RunningProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty string when the link cannot be read.
    return error ? std::string() : self.string();
}

std::string SharedFolder() {
    return SharedFolderOf(RunningProgramPath());
}

std::string ModuleFolderOf(const std::string& programPath) {
    const std::filesystem::path program(programPath);
    return (program.parent_path().parent_path() / "lib" / "quorvane" / "modules").string() + '/';
}

std::string ModuleFolder() {
    return ModuleFolderOf(RunningProgramPath());
}

std::string DemoAlmanacFolder() {
    return SharedFolder() + "demo/";
}

} // namespace qv
