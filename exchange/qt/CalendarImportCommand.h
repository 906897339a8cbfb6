#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QWidget;

namespace qv {

class ImportCalendarDialog;
class CQuorvaneDoc;

// The Date menu's import from a calendar file on the document's data directory: a file dialog,
// the preview, then the ticked entries. Messages go to the document's prompter.
class CalendarImportCommand : public QObject {
    Q_OBJECT
public:
    // Asks for the file to read; nothing when the user cancelled.
    using FileChooser = std::function<std::optional<std::string>()>;
    // Shows the preview; true when the user chose to import.
    using PreviewRunner = std::function<bool(ImportCalendarDialog& dialog)>;

    // Serves `action`. `dayChanged` runs after an import changed the data files, to show the
    // day again. The dialogs are shown over `window`.
    CalendarImportCommand(CQuorvaneDoc& doc, QAction* action, QWidget* window,
                          std::function<void()> dayChanged);

    // Tests answer these in place of the desktop's file dialog and the preview's own loop.
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void SetPreviewRunner(PreviewRunner runner) { runPreview_ = std::move(runner); }

    void ImportCalendar();

private:
    CQuorvaneDoc& doc_;
    QWidget* window_;
    std::function<void()> dayChanged_;
    FileChooser chooseFile_;
    PreviewRunner runPreview_;
};

} // namespace qv
