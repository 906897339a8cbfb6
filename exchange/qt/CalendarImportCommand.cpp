/*
 * Serves a command action that imports iCalendar entries into the almanac. It chooses a file,
 * reads the stored entries and plans the import against them. The user then picks candidates in a
 * preview dialog, and the chosen ones are added. Choosing the file and running the dialog go
 * through the members chooseFile_ and runPreview_, which the constructor sets. Each stage that
 * fails shows a Stop message or returns quietly, and nothing is added before the user accepts.
 */
#include "exchange/qt/CalendarImportCommand.h"

#include "controls/qt/CommandActions.h"
#include "exchange/CalendarImport.h"
#include "exchange/EntryBatch.h"
#include "exchange/StoredEntries.h"
#include "exchange/qt/ImportCalendarDialog.h"
#include "ports/Prompter.h"
#include "settings/qt/QtTranslation.h"
#include "store/CQuorvaneDoc.h"

#include <QFileDialog>

namespace qv {

CalendarImportCommand::CalendarImportCommand(CQuorvaneDoc& doc, QAction* action, QWidget* window,
                                             std::function<void()> dayChanged)
    : QObject(window), doc_(doc), window_(window), dayChanged_(std::move(dayChanged)) {
    // An empty path means the file dialog was cancelled; it becomes nullopt, so ImportCalendar
    // stops without a message.
    chooseFile_ = [this]() -> std::optional<std::string> {
        const QString path = QFileDialog::getOpenFileName(
            window_, QtTr("Import from Calendar"), QString(),
            QtTr("iCalendar files (*.ics *.ical *.ifb);;All files (*)"));
        if (path.isEmpty())
            return std::nullopt;
        return path.toStdString();
    };
    // True only when the preview was accepted; closing or cancelling it leaves the almanac
    // untouched.
    runPreview_ = [](ImportCalendarDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    CommandActions::Serve(action, this, [this] { ImportCalendar(); });
}

void CalendarImportCommand::ImportCalendar() {
    const std::optional<std::string> path = chooseFile_();
    if (!path)
        return;
    Prompter& prompter = doc_.Prompts();
    // The entries already stored are read from the document's folder and passed to the plan; if
    // they cannot be read, the import stops before any file is parsed.
    const StoredEntriesResult almanac = ReadStoredEntries(doc_.Directory().Path());
    if (!almanac.Ok()) {
        prompter.ShowMessage(
            TrFormat("Unable to read {1}.\nNothing was imported.", {almanac.error}),
            MessageIcon::Stop);
        return;
    }
    const CalendarImportPlan plan = PlanCalendarImportFile(*path, almanac.entries);
    if (!plan.Ok()) {
        prompter.ShowMessage(TrFormat("Unable to import {1}.\nNothing was imported.", {plan.error}),
                             MessageIcon::Stop);
        return;
    }
    ImportCalendarDialog dialog(plan.candidates, window_);
    if (!runPreview_(dialog))
        return;
    const std::vector<NewEntry> entries = dialog.ChosenEntries();
    // Accepting the preview with nothing chosen adds nothing and shows no message.
    if (entries.empty())
        return;
    const EntryBatchResult result = AddEntries(doc_.Directory(), prompter, entries);
    // The day view is refreshed whenever at least one entry went in, even when later ones failed,
    // and before any error is shown.
    if (result.added > 0 && dayChanged_)
        dayChanged_();
    // A partial failure reports counts and the reason; for example, 3 added of 5 chosen reads
    // "Added 3 of 5 entries", and the plural form is picked by the number chosen.
    if (!result.Ok())
        prompter.ShowMessage(
            // Translators: {1} entries of the {2} chosen were added; {3} says why the rest failed.
            FormatMessage(
                TrPlural("Added {1} of {2} entries. The others could not be added:\n{3}.",
                         "Added {1} of {2} entries. The others could not be added:\n{3}.",
                         entries.size()),
                {std::to_string(result.added), std::to_string(entries.size()), result.error}),
            MessageIcon::Stop);
}

} // namespace qv
