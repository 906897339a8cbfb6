#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QWidget;

namespace qv {

class ImportContactsDialog;
class CQuorvaneDoc;

// The Date menu's import of birthdays from a contacts file and export of the almanac to a
// calendar file, on the document's data directory. Messages go to the document's prompter.
class ExchangeCommands : public QObject {
    Q_OBJECT
public:
    // Asks for a file to read or to write; nothing when the user cancelled.
    using FileChooser = std::function<std::optional<std::string>()>;
    // Shows the preview; true when the user chose to import.
    using PreviewRunner = std::function<bool(ImportContactsDialog& dialog)>;

    // Serves `importAction` and `exportAction`. `dayChanged` runs after an import changed the
    // data files, to show the day again. The dialogs are shown over `window`.
    ExchangeCommands(CQuorvaneDoc& doc, QAction* importAction, QAction* exportAction,
                     QWidget* window, std::function<void()> dayChanged);

    // Tests answer these in place of the desktop's file dialogs and the preview's own loop.
    void SetContactsChooser(FileChooser chooser) { chooseContacts_ = std::move(chooser); }
    void SetCalendarChooser(FileChooser chooser) { chooseCalendar_ = std::move(chooser); }
    void SetPreviewRunner(PreviewRunner runner) { runPreview_ = std::move(runner); }

    void ImportBirthdays();
    void ExportCalendar();

private:
    CQuorvaneDoc& doc_;
    QWidget* window_;
    std::function<void()> dayChanged_;
    FileChooser chooseContacts_;
    FileChooser chooseCalendar_;
    PreviewRunner runPreview_;
};

} // namespace qv
