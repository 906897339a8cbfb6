#include "exchange/qt/ExchangeCommands.h"

#include "controls/qt/CommandActions.h"
#include "exchange/BirthdayImport.h"
#include "exchange/CalendarExport.h"
#include "exchange/VCardReader.h"
#include "exchange/qt/ImportContactsDialog.h"
#include "ports/Clock.h"
#include "ports/Prompter.h"
#include "store/AlmanacFolder.h"
#include "store/CQuorvaneDoc.h"
#include "store/CalendarDate.h"
#include "store/DataFileAccess.h"
#include "store/FileReplace.h"

#include <QFileDialog>

#include <ctime>

namespace qv {

namespace {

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
        return ChosenPath(QFileDialog::getOpenFileName(
            window_, QStringLiteral("Import Birthdays from Contacts"), QString(),
            QStringLiteral("Contacts (*.vcf *.vcard);;All files (*)")));
    };
    chooseCalendar_ = [this] {
        return ChosenPath(QFileDialog::getSaveFileName(
            window_, QStringLiteral("Export to Calendar"), QStringLiteral("quorvane.ics"),
            QStringLiteral("iCalendar files (*.ics);;All files (*)")));
    };
    runPreview_ = [](ImportContactsDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    CommandActions::Serve(importAction, this, [this] { ImportBirthdays(); });
    CommandActions::Serve(exportAction, this, [this] { ExportCalendar(); });
}

void ExchangeCommands::ImportBirthdays() {
    const std::optional<std::string> path = chooseContacts_();
    if (!path)
        return;
    Prompter& prompter = doc_.Prompts();
    const VCardReadResult read = VCardReader().ReadFile(*path);
    if (!read.Ok()) {
        prompter.ShowMessage(read.message + "\nNothing was imported.", MessageIcon::Stop);
        return;
    }
    std::vector<BirthdayCandidate> candidates =
        PlanBirthdayImport(read.contacts, doc_.ClockSource().Today().year);
    if (const std::string error = MarkPresentEntries(doc_.Directory().Path(), candidates);
        !error.empty()) {
        prompter.ShowMessage("Unable to read " + error + ".\nNothing was imported.",
                             MessageIcon::Stop);
        return;
    }
    ImportContactsDialog dialog(std::move(candidates), window_);
    if (!runPreview_(dialog))
        return;
    const std::vector<NewEntry> entries = dialog.ChosenEntries();
    if (entries.empty())
        return;
    const BirthdayImportResult result = qv::ImportBirthdays(doc_.Directory(), prompter, entries);
    // Entries another program added meanwhile count as done: they are in the almanac.
    const int added = result.added + result.addedAnniversaries;
    if (added > 0 && dayChanged_)
        dayChanged_();
    if (!result.Ok())
        prompter.ShowMessage("Added " + std::to_string(added + result.present) + " of " +
                                 std::to_string(entries.size()) +
                                 " entries. The others could not be added:\n" + result.error + ".",
                             MessageIcon::Stop);
}

void ExchangeCommands::ExportCalendar() {
    const std::optional<std::string> path = chooseCalendar_();
    if (!path)
        return;
    CalendarExportOptions options;
    options.stampSeconds = static_cast<std::int64_t>(std::time(nullptr));
    const CalendarExportResult exported = ExportAlmanacCalendar(doc_.Directory().Path(), options);
    Prompter& prompter = doc_.Prompts();
    if (!exported.Ok()) {
        prompter.ShowMessage("Unable to read " + exported.error + ".\nNothing was exported.",
                             MessageIcon::Stop);
        return;
    }
    if (const int error =
            ReplaceWholeFile(*path, exported.calendar, DataFileMode(doc_.Directory())).error;
        error != 0)
        prompter.ShowMessage("Unable to write " + *path + ": " + DescribeError(error) +
                                 ".\nThe file was left as it was.",
                             MessageIcon::Stop);
}

} // namespace qv
