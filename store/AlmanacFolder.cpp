/*
 * Makes, copies and inspects a data folder's month files and reminder file. Each function walks
 * the same path list from DataFilePaths and reports failure as an errno value, 0 meaning success.
 */
#include "store/AlmanacFolder.h"

#include "store/DataDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qv {

namespace {

// One path per month file in month order, then the reminder file; CopyAlmanac pairs sources with
// targets by their place in this list.
std::vector<std::string> DataFilePaths(const DataDirectory& directory) {
    std::vector<std::string> paths;
    for (int month = 1; month <= DataDirectory::kMonths; ++month)
        paths.push_back(directory.MonthFilePath(month));
    paths.push_back(directory.ReminderFilePath());
    return paths;
}

// Makes `folder` and its missing parents, as `mkdir -p` does.
int MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // A part that already exists (EEXIST) is no failure, so an existing chain of folders
        // passes.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat info {};
    // The final stat makes a plain file standing at the folder's path fail with ENOTDIR.
    if (::stat(folder.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

} // namespace

int CreateAlmanac(const DataDirectory& directory) {
    if (const int error = MakeFolders(directory.Path()); error != 0)
        return error;
    for (const std::string& path : DataFilePaths(directory)) {
        // O_EXCL: a file that is there already, whatever it holds, stays as it is.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600); // whatever the umask: the almanac is private
            ::close(fd);
        } else if (errno != EEXIST) {
            // Any other failure stops at once; files already made stay in place.
            return errno;
        }
    }
    return 0;
}

int CopyAlmanac(const DataDirectory& from, const DataDirectory& to) {
    const std::vector<std::string> sources = DataFilePaths(from);
    const std::vector<std::string> targets = DataFilePaths(to);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::error_code error;
        // A missing source still yields a target file, made empty and truncated.
        if (std::filesystem::exists(sources[i], error))
            std::filesystem::copy_file(sources[i], targets[i],
                                       std::filesystem::copy_options::overwrite_existing, error);
        else
            std::ofstream(targets[i], std::ios::binary | std::ios::trunc);
        if (error)
            return error.value();
        // The stream sets no error code, so the check here catches a target that was never made
        // (EIO).
        if (!std::filesystem::is_regular_file(targets[i], error))
            return error ? error.value() : EIO;
    }
    return 0;
}

unsigned DataFileMode(const DataDirectory& directory) {
    for (const std::string& path : DataFilePaths(directory)) {
        struct stat info {};
        // The first regular file decides: mode 0640 gives 0640, while 0444 gives 0444 | 0600 =
        // 0644.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return (info.st_mode & 0666) | 0600; // the owner always writes a new file
    }
    return 0600;
}

bool AlmanacIsEmpty(const DataDirectory& directory) {
    for (const std::string& path : DataFilePaths(directory)) {
        struct stat info {};
        // A missing file fails stat and counts as empty.
        if (::stat(path.c_str(), &info) == 0 && info.st_size > 0)
            return false;
    }
    return true;
}

} // namespace qv
