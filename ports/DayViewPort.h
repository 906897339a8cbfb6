#pragma once

#include <string>

namespace qv {

// What the core needs of the view that shows the day text.
class DayViewPort {
public:
    virtual ~DayViewPort() = default;

    // Replaces the whole text with a composed day text (CR LF line breaks) and makes the view
    // read-only.
    virtual void ShowDayText(const std::string& text) = 0;
    // Replaces the whole text with the text shown when the month file could not be opened.
    virtual void ShowNoFileText(const std::string& text) = 0;
    // The main window's caption follows the loaded day.
    virtual void SetCaption(const std::string& caption) = 0;

    // Scrolling and selecting, for showing the day again after an edit or a delete.
    virtual int FirstVisibleLine() const = 0;
    virtual void ScrollDown(int lines) = 0;
    // Finds `text` (case-sensitive, whole words) and selects the first match.
    virtual bool FindAndSelect(const std::string& text) = 0;
};

} // namespace qv
