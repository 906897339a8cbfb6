#pragma once

#include "dayview/qt/ViewKeys.h"
#include "ports/DayViewPort.h"

#include <QPlainTextEdit>

namespace qv {

class CommandActions;
class CQuorvaneDoc;
struct CalendarDate;
struct DisplaySettings;

// The day view: the read-only plain text of the loaded day, in the display font and colours,
// without word wrap. It is the document's view.
class CQuorvaneView : public QPlainTextEdit, public DayViewPort {
    Q_OBJECT
public:
    // `display` and `font` are the program's display settings and font; the view reads them
    // whenever it applies the display format.
    CQuorvaneView(CQuorvaneDoc& document, const DisplaySettings& display, const QFont& font,
                  QWidget* parent = nullptr);
    ~CQuorvaneView() override;

    CQuorvaneDoc& GetDocument() const { return document_; }

    // What the date keys and the command keys drive (the main window's date bar and command
    // actions); the keys stay with the text until both are set.
    void SetDateKeyHandler(DateKeyHandler handler) { dateKey_ = std::move(handler); }
    void SetCommands(const CommandActions* commands) { commands_ = commands; }

    // First display: loads today's entries.
    void OnInitialUpdate();
    // Reads the shown day again (its files changed). When its text comes out the same, the
    // caret, the selection and the scroll position stay where the user left them.
    void ReloadDay();

    // Clears the text and applies the display font, the two tab stops, the text colour and the
    // background colour.
    void ApplyDisplayFormat();
    // The colours alone: the chosen ones, or the desktop's where none was chosen (again when the
    // desktop switches its theme); a text colour that would not read on the background is made
    // readable.
    void ApplyColours();
    bool FormatPending() const { return formatPending_; }

    // Twips (1/1440 inch) as pixels at a resolution.
    static double TwipsToPixels(int twips, double dotsPerInch) {
        return twips * dotsPerInch / 1440;
    }

    // What the caption says after the day ("" or " - demo"); it follows every caption set.
    void SetCaptionNote(const std::string& note);

    // What a screen reader calls the text while it shows `date`: it names the day.
    static QString AccessibleNameFor(const CalendarDate& date);

    // The selected text, with CR LF line breaks; the entry commands act on the entry it names.
    std::string SelectedText() const;

    // DayViewPort
    void ShowDayText(const std::string& text) override;
    void ShowNoFileText(const std::string& text) override;
    void SetCaption(const std::string& caption) override;
    int FirstVisibleLine() const override;
    void ScrollDown(int lines) override;
    bool FindAndSelect(const std::string& text) override;

protected:
    // The arrow keys prepare a date in the date bar, Enter loads it, P prints, Alt+C, Alt+T
    // and Alt+E open the calendar, go to today and create or edit an entry.
    void keyPressEvent(QKeyEvent* event) override;
    // Undo and Redo are the window's (they take back changes to the entries): the read-only
    // text has no typing of its own to undo and must not keep the keys.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFormatIfPending();
    void MakeReadOnly();

    bool applyingColours_ = false;

    CQuorvaneDoc& document_;
    DateKeyHandler dateKey_;
    const CommandActions* commands_ = nullptr;
    const DisplaySettings& display_;
    const QFont& font_;
    bool formatPending_ = true;
    std::string caption_; // the caption last set, without the note
    std::string captionNote_;
};

} // namespace qv
