#include "settings/SharedFiles.h"

#include <string_view>
#include <unistd.h>
#include <vector>

namespace qv {

namespace {

// The folder above the folder of `path`, ending in '/': "/usr/" for "/usr/bin/quorvane". Plain
// string work: the paths come from the system whole, and the program's start need not bring in
// the file system library for two cuts.
std::string GrandparentOf(std::string_view path) {
    for (int level = 0; level < 2; ++level) {
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string_view::npos)
            return std::string();
        path = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
    }
    return path == "/" ? std::string(path) : std::string(path) + '/';
}

} // namespace

std::string SharedFolderOf(const std::string& programPath) {
    return GrandparentOf(programPath) + "share/quorvane/";
}

std::string RunningProgramPath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2); // cut short: try again with room to spare
    }
}

std::string SharedFolder() {
    return SharedFolderOf(RunningProgramPath());
}

std::string ModuleFolderOf(const std::string& programPath) {
    return GrandparentOf(programPath) + "lib/quorvane/modules/";
}

std::string ModuleFolder() {
    return ModuleFolderOf(RunningProgramPath());
}

std::string LocaleFolderOf(const std::string& programPath) {
    return GrandparentOf(programPath) + "share/locale/";
}

std::string LocaleFolder() {
    return LocaleFolderOf(RunningProgramPath());
}

std::string DemoAlmanacFolder() {
    return SharedFolder() + "demo/";
}

} // namespace qv
