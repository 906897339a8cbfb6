/*
 * Implements the fuzz targets' shared helpers: cutting one input into parts, a scratch directory
 * kept for the whole process, and whole-file reads and writes. InputParts takes bytes from the
 * front of one view, so Byte and Next calls share it and consume input in the order they are made.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>

namespace qv::fuzz {

std::string InputParts::Next() {
    // Without a separator the whole rest is the part and nothing remains; "ab\xff\xfecd" gives
    // "ab", then "cd", then empty parts.
    const auto separator = rest_.find("\xff\xfe");
    std::string part(rest_.substr(0, separator));
    rest_ = separator == std::string_view::npos ? std::string_view{} : rest_.substr(separator + 2);
    return part;
}

unsigned InputParts::Byte() {
    // An exhausted input reads as zeros, so short inputs still reach every target.
    if (rest_.empty())
        return 0;
    const auto value = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return value;
}

const std::string& ScratchDirectory() {
    static const std::string path = [] {
        // TMPDIR is used only when it is an absolute path.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/quorvane-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern + "/";
    }();
    // Removed when the process ends normally (libFuzzer's time limit included); a crash leaves
    // it, in the run script's own folder, which the script removes.
    static const bool removedAtExit = [] {
        // Runs once per process, as the cleanup belongs to the one static path.
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(path, ignored);
               }) == 0;
    }();
    (void)removedAtExit;
    return path;
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace qv::fuzz
