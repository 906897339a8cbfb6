#pragma once

#include <string>

namespace qv {

// Names and places of the data files. The directory path always ends in '/', and every file
// path is that path followed directly by the file name.
class DataDirectory {
public:
    DataDirectory() = default;
    // Takes a folder path (the setting, a folder chosen in the Options dialog, --dir) as it is
    // and gives it the trailing separator.
    explicit DataDirectory(const std::string& folder) : path_(Normalise(folder)) {}

    // An empty value or one that does not end in '/' gets one appended; a NUL and what follows
    // it are dropped.
    static std::string Normalise(std::string value);

    static constexpr int kMonths = 12;
    // File name of month 1..12 ("january.qrv"); empty for any other number.
    static const char* MonthFileName(int month);

    const std::string& Path() const { return path_; }
    std::string MonthFilePath(int month) const { return path_ + MonthFileName(month); }
    std::string ReminderFilePath() const { return path_ + kReminderFileName; }
    std::string ScratchFilePath() const { return path_ + kScratchFileName; }

    static constexpr const char* kReminderFileName = "remind.qrv";
    static constexpr const char* kScratchFileName = "Temp.fil";

private:
    std::string path_ = "/";
};

} // namespace qv
