/*
 * Runs two Date menu commands on the document's data directory. Each begins with a file chooser
 * and stops silently when the chooser yields no path. The choosers and the preview runner are
 * members that start out as desktop dialogs and can be replaced through the setters. Importing
 * reads a vCard file, plans birthday candidates, marks those already present, lets the user tick
 * rows in the preview, and writes the chosen entries. Exporting renders the almanac as calendar
 * text and replaces the chosen file with it. Failures are reported through the document's
 * prompter.
 */
#include "exchange/qt/ExchangeCommands.h"

#include "controls/qt/CommandActions.h"
#include "exchange/BirthdayImport.h"
#include "exchange/CalendarExport.h"
#include "exchange/VCardReader.h"
#include "exchange/qt/ImportContactsDialog.h"
#include "ports/Clock.h"
#include "ports/Prompter.h"
#include "settings/qt/QtTranslation.h"
#include "store/AlmanacFolder.h"
#include "store/CQuorvaneDoc.h"
#include "store/CalendarDate.h"
#include "store/DataFileAccess.h"
#include "store/FileReplace.h"

#include <QFileDialog>

#include <ctime>

namespace qv {

namespace {

// Qt's file dialogs return an empty string on cancel; this turns that into nullopt, so callers
// need only one test.
std::optional<std::string> ChosenPath(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

} // namespace

ExchangeCommands::ExchangeCommands(CQuorvaneDoc& doc, QAction* importAction, QAction* exportAction,
                                   QWidget* window, std::function<void()> dayChanged)
    : QObject(window), doc_(doc), window_(window), dayChanged_(std::move(dayChanged)) {
    chooseContacts_ = [this] {
        return ChosenPath(
            QFileDialog::getOpenFileName(window_, QtTr("Import Birthdays from Contacts"), QString(),
                                         QtTr("Contacts (*.vcf *.vcard);;All files (*)")));
    };
    chooseCalendar_ = [this] {
        // Offers quorvane.ics as the starting file name.
        return ChosenPath(QFileDialog::getSaveFileName(
            window_, QtTr("Export to Calendar"), QStringLiteral("quorvane.ics"),
            QtTr("iCalendar files (*.ics);;All files (*)")));
    };
    // exec runs the dialog's own loop; only Accepted, reached through the Import button, counts as
    // a yes.
    runPreview_ = [](ImportContactsDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    CommandActions::Serve(importAction, this, [this] { ImportBirthdays(); });
    CommandActions::Serve(exportAction, this, [this] { ExportCalendar(); });
}

void ExchangeCommands::ImportBirthdays() {
    const std::optional<std::string> path = chooseContacts_();
    if (!path)
        return;
    Prompter& prompter = doc_.Prompts();
    // A file that cannot be read stops here, before anything is planned or written.
    const VCardReadResult read = VCardReader().ReadFile(*path);
    if (!read.Ok()) {
        prompter.ShowMessage(TrFormat("{1}\nNothing was imported.", {read.message}),
                             MessageIcon::Stop);
        return;
    }
    std::vector<BirthdayCandidate> candidates =
        PlanBirthdayImport(read.contacts, doc_.ClockSource().Today().year);
    // Marking runs before the preview so that present entries show up as such. A read error stops
    // the import before the dialog appears.
    if (const std::string error = MarkPresentEntries(doc_.Directory().Path(), candidates);
        !error.empty()) {
        prompter.ShowMessage(TrFormat("Unable to read {1}.\nNothing was imported.", {error}),
                             MessageIcon::Stop);
        return;
    }
    // The candidates move into the dialog and are not used here afterwards.
    ImportContactsDialog dialog(std::move(candidates), window_);
    if (!runPreview_(dialog))
        return;
    const std::vector<NewEntry> entries = dialog.ChosenEntries();
    // Guards against a runner that accepts with nothing ticked, although the dialog's Import
    // button is disabled in that case.
    if (entries.empty())
        return;
    const BirthdayImportResult result = qv::ImportBirthdays(doc_.Directory(), prompter, entries);
    // Entries another program added meanwhile count as done: they are in the almanac.
    const int added = result.added + result.addedAnniversaries;
    // Runs whenever anything was added, even if the import then failed partway.
    if (added > 0 && dayChanged_)
        dayChanged_();
    // Counts present entries as done. For example, with 10 chosen, 6 added, 1 anniversary and 2
    // present, added is 7 and the message reads "Added 9 of 10 entries."
    if (!result.Ok())
        prompter.ShowMessage(
            // Translators: {1} entries of the {2} chosen were added; {3} says why the rest failed.
            FormatMessage(TrPlural("Added {1} of {2} entries. The others could not be added:\n{3}.",
                                   "Added {1} of {2} entries. The others could not be added:\n{3}.",
                                   entries.size()),
                          {std::to_string(added + result.present), std::to_string(entries.size()),
                           result.error}),
            MessageIcon::Stop);
}

void ExchangeCommands::ExportCalendar() {
    const std::optional<std::string> path = chooseCalendar_();
    if (!path)
        return;
    CalendarExportOptions options;
    // The export stamp is the current wall-clock time in whole seconds.
    options.stampSeconds = static_cast<std::int64_t>(std::time(nullptr));
    // The almanac is read in full before the target is touched, so a read error leaves the chosen
    // file as it was.
    const CalendarExportResult exported = ExportAlmanacCalendar(doc_.Directory().Path(), options);
    Prompter& prompter = doc_.Prompts();
    if (!exported.Ok()) {
        prompter.ShowMessage(
            TrFormat("Unable to read {1}.\nNothing was exported.", {exported.error}),
            MessageIcon::Stop);
        return;
    }
    // Writes with the data directory's file mode. A nonzero error code becomes text through
    // DescribeError, and success shows no message.
    if (const int error =
            ReplaceWholeFile(*path, exported.calendar, DataFileMode(doc_.Directory())).error;
        error != 0)
        prompter.ShowMessage(TrFormat("Unable to write {1}: {2}.\nThe file was left as it was.",
                                      {*path, DescribeError(error)}),
                             MessageIcon::Stop);
}

} // namespace qv
