#include "editor/EntryOperations.h"

#include "dayview/DayDisplay.h"
#include "dayview/DayTextComposer.h"
#include "dayview/ExportFile.h"
#include "dayview/SelectionKey.h"
#include "editor/DeleteQuestion.h"
#include "ports/DateBarPort.h"
#include "ports/DayViewPort.h"
#include "ports/EntryEditorPort.h"
#include "ports/Prompter.h"
#include "ports/SaveFileChooser.h"
#include "store/AlmanacFolder.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataFileAccess.h"
#include "store/EntryReplacement.h"
#include "store/RecordLine.h"
#include "store/TextLines.h"
#include "text/TextEncoding.h"
#include "text/Translation.h"

#include <sys/stat.h>

namespace qv {

namespace {

// What a data file change means for the edit or delete that asked for it: its outcome, file and
// errors.
void TakeFileChange(const FileChange& change, EntryChange& result) {
    result.path = change.path;
    result.error = change.error;
    result.syncError = change.syncError;
    if (change.Abandoned()) { // the user gave up waiting for another program: nothing to do
        result.outcome = EntryChange::Outcome::Cancelled;
        return;
    }
    switch (change.status) {
    case FileChange::Status::Declined:
        result.outcome = EntryChange::Outcome::Declined;
        break;
    case FileChange::Status::Failed:
        result.outcome = EntryChange::Outcome::Failed;
        break;
    case FileChange::Status::NotFound:
        result.outcome = EntryChange::Outcome::NotFound;
        break;
    case FileChange::Status::Done:
        result.outcome = EntryChange::Outcome::Done;
        break;
    }
}

// The texts of the entry's lines, one line of the text box each, so that OK without a change
// stores the same lines again; decoded (a legacy line shows its characters, and is written back
// as UTF-8 when the edit is stored).
std::string EditorText(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text::AppendDecoded(text, record::Text(lines[i]));
    }
    return text;
}

// Whether `path` names one of the data files (or the scratch file) of `directory`.
bool IsDataFile(const DataDirectory& directory, const std::string& path) {
    struct stat chosen {};
    if (::stat(path.c_str(), &chosen) != 0)
        return false;
    std::vector<std::string> files = {directory.ReminderFilePath(), directory.ScratchFilePath()};
    for (int month = 1; month <= DataDirectory::kMonths; ++month)
        files.push_back(directory.MonthFilePath(month));
    for (const std::string& file : files) {
        struct stat data {};
        if (::stat(file.c_str(), &data) == 0 && data.st_dev == chosen.st_dev &&
            data.st_ino == chosen.st_ino)
            return true;
    }
    return false;
}

EntryChange Unchanged(EntryChange::Outcome outcome) {
    EntryChange change;
    change.outcome = outcome;
    return change;
}

} // namespace

EntryOperations::EntryOperations(CQuorvaneDoc& doc, Ports ports)
    : doc_(doc), ports_(std::move(ports)) {}

// --- Pieces --------------------------------------------------------------------------------

EntryEditorFields EntryOperations::PrefillFields(const SelectedEntry* selected,
                                                 const CalendarDate& displayed) {
    const int dd = displayed.day, dm = displayed.month, dy = displayed.year;
    EntryEditorFields f;
    const auto presetBirthdayAndEvent = [&] {
        f.birthdayDay = f.eventDay = dd;
        f.birthdayMonth = f.eventMonth = dm;
    };
    const auto presetReminder = [&] {
        f.startDay = f.untilDay = dd;
        f.startMonth = f.untilMonth = dm;
    };

    if (selected == nullptr) { // a new birthday on the displayed day
        f.kind = EntryKind::Birthday;
        presetBirthdayAndEvent();
        f.birthdayYear = f.eventYear = dy;
        presetReminder();
        return f;
    }

    const std::string& line = selected->FirstLine();
    const char marker = record::Marker(line);
    const bool column5Blank = line.size() <= 5 || line[5] == ' ';
    f.replacedFirstLine = line;
    f.kind = selected->kind;
    const bool onlyOnList = selected->kind == EntryKind::SpecialEvent && marker != ' ' &&
                            marker != record::kContinuation;

    if (selected->kind == EntryKind::Reminder) {
        f.entryText = EditorText(selected->lines);
        f.startDay = record::Day(line);
        f.startMonth = record::Month(line);
        f.displayUntil = !column5Blank && record::Month(line) != 0;
        if (f.displayUntil) {
            f.untilDay = record::UntilDay(line);
            f.untilMonth = record::UntilMonth(line);
        } else {
            f.untilDay = dd;
            f.untilMonth = dm;
        }
        f.reminderOnlyOn = marker != ' ' && marker != record::kContinuation;
        if (f.reminderOnlyOn)
            f.reminderWeekday = record::DigitValue(marker) - 1;
        f.anyMonth = record::Month(line) == 0;
        if (f.anyMonth) {
            f.fromDay = record::Day(line);
            f.toDay = record::UntilDay(line);
        }
        return f;
    }

    f.entryText = EditorText(selected->lines);
    presetBirthdayAndEvent();
    if (onlyOnList) { // a special event with a weekday rule
        f.birthdayYear = f.eventYear = dy;
        f.eventOnlyOn = true;
        f.eventWeekday = record::DigitValue(marker);
        return f;
    }
    f.birthdayYear = record::Year(line);
    if (selected->kind == EntryKind::Birthday || !column5Blank)
        f.eventYear = record::Year(line);
    presetReminder();
    return f;
}

std::string EntryOperations::FindText(std::string_view collectedText) {
    std::string text;
    bool first = true;
    for (const std::string_view line : SplitLines(collectedText)) {
        if (line.empty())
            break; // an empty line ends the list
        if (!first)
            text += "\r\n\t\t";
        text += line;
        first = false;
    }
    return text;
}

EntryOperations::EditedEntry
EntryOperations::ComposeEditedEntry(const EntryEditorFields& f,
                                    const std::vector<std::string>& textLines, int displayedYear) {
    // The entry keeps the month and day typed (the editor refuses a day its month never has);
    // its date in the displayed year, when there is one, is where the day view shows it.
    const auto key = [](int month, int day) { return TwoDigits(month) + TwoDigits(day); };
    const auto dateIn = [&](int month, int day) -> std::optional<CalendarDate> {
        const CalendarDate date{displayedYear, month, day};
        return date.IsValid() ? std::optional<CalendarDate>(date) : std::nullopt;
    };
    EditedEntry edited;
    switch (f.kind) {
    case EntryKind::Birthday:
        edited.date = dateIn(f.birthdayMonth, f.birthdayDay);
        edited.entry = MakeNewEntry(
            f.kind, key(f.birthdayMonth, f.birthdayDay) + FourCharacterNumber(f.birthdayYear), ' ',
            textLines, f.birthdayMonth, f.birthdayDay, f.birthdayYear);
        return edited;
    case EntryKind::SpecialEvent:
        edited.date = dateIn(f.eventMonth, f.eventDay);
        edited.entry = MakeNewEntry(
            f.kind,
            key(f.eventMonth, f.eventDay) +
                (f.eventOnlyOn ? std::string("    ") : FourCharacterNumber(f.eventYear)),
            f.eventOnlyOn ? WeekdayDigit(f.eventWeekday) : ' ', textLines, f.eventMonth, f.eventDay,
            f.eventOnlyOn ? 69 : f.eventYear);
        return edited;
    case EntryKind::Reminder:
        break;
    }
    const char marker = f.reminderOnlyOn ? WeekdayDigit(f.reminderWeekday + 1) : ' ';
    if (f.anyMonth) {
        edited.entry =
            MakeNewEntry(f.kind, FourCharacterNumber(f.fromDay) + FourCharacterNumber(f.toDay),
                         marker, textLines);
        return edited;
    }
    edited.date = dateIn(f.startMonth, f.startDay);
    edited.entry =
        MakeNewEntry(f.kind,
                     key(f.startMonth, f.startDay) +
                         (f.displayUntil ? FourCharacterNumber(f.untilMonth * 100 + f.untilDay)
                                         : std::string("    ")),
                     marker, textLines, 0, f.startDay);
    return edited;
}

// --- The commands --------------------------------------------------------------------------

int EntryOperations::FirstVisibleLine() const {
    const DayViewPort* view = doc_.View();
    return view != nullptr ? view->FirstVisibleLine() : 0;
}

const FileOps& EntryOperations::Ops() const {
    return ports_.fileOps != nullptr ? *ports_.fileOps : SystemFileOps();
}

void EntryOperations::ReloadAndScroll(const CalendarDate& date, int firstVisibleLine) {
    ShowDay(doc_, date);
    if (DayViewPort* view = doc_.View())
        view->ScrollDown(firstVisibleLine);
}

EntryChange EntryOperations::EditSelectedEntry(std::string_view selectedText) {
    if (ports_.editor == nullptr)
        return Unchanged(EntryChange::Outcome::Failed);
    const CalendarDate displayed = doc_.CurrentDate();
    const int firstVisibleLine = FirstVisibleLine();
    const std::string key = SelectionKey(selectedText);

    EntryEditorForm form(doc_);
    std::vector<std::string> storedLines; // the selected entry's lines, as read
    if (key.empty()) {
        form.fields = PrefillFields(nullptr, displayed);
    } else {
        const std::optional<SelectedEntry> selected = doc_.FindSelectedEntry(key);
        if (!selected || !selected->accepted) {
            doc_.Prompts().ShowMessage(Tr(kSelectWholeLineText), MessageIcon::Stop);
            return Unchanged(EntryChange::Outcome::Refused);
        }
        form.fields = PrefillFields(&*selected, displayed);
        storedLines = selected->lines;
    }
    // The edited entry was read from the reminder file or from the displayed month's file.
    const StoredPlace oldPlace{form.fields.kind, displayed.month};
    form.replacedPlace = oldPlace;
    form.confirmDelete = ports_.confirmDelete ? ports_.confirmDelete() : true;

    // OK and Delete store the entry while the editor is open, so that a failure keeps it open
    // with everything typed.
    std::optional<EntryChange> stored; // the last attempt: failed, or what closed the editor
    bool onlyApplied = false;          // OK right after Apply: nothing more to store
    std::optional<CalendarDate> newDate;
    std::string findText;
    form.commit = [&](EntryEditorForm& editor) {
        if (editor.Applied()) {
            onlyApplied = true;
            return true;
        }
        stored = StoreEdit(editor, oldPlace, storedLines, displayed, newDate, findText);
        // A wait for another program that the user gave up keeps the editor open too.
        return !stored->Failed() && stored->outcome != EntryChange::Outcome::Cancelled;
    };

    const bool closedWithOk = ports_.editor->Run(form);
    if (form.Error())
        return Unchanged(EntryChange::Outcome::Failed);
    if (!closedWithOk || onlyApplied) {
        if (form.SavedByApply()) { // Apply wrote an entry: show it
            ShowDay(doc_, displayed);
            return Unchanged(EntryChange::Outcome::Done);
        }
        // A failure has been shown in the editor; the caller still reports it.
        return stored ? *stored : Unchanged(EntryChange::Outcome::Cancelled);
    }
    if (!stored)
        return Unchanged(EntryChange::Outcome::Failed);

    if (newDate && *newDate == displayed) {
        if (ports_.dateBar != nullptr)
            ports_.dateBar->ShowDate(*newDate);
        ShowDay(doc_, *newDate);
        if (DayViewPort* view = doc_.View()) {
            view->ScrollDown(firstVisibleLine);
            view->FindAndSelect(findText);
        }
    } else if (form.Deleted()) {
        ReloadAndScroll(displayed, firstVisibleLine);
    } else {
        ShowDay(doc_, displayed);
    }
    return *stored;
}

EntryChange EntryOperations::StoreEdit(EntryEditorForm& form, StoredPlace oldPlace,
                                       const std::vector<std::string>& storedLines,
                                       const CalendarDate& displayed,
                                       std::optional<CalendarDate>& newDate,
                                       std::string& findText) {
    Prompter& prompter = form.Prompts();
    const EntryEditorFields& fields = form.fields;
    EntryChange result;
    FileChange change;
    newDate.reset();
    if (form.Deleted()) {
        // The entry goes from the file it was read from, whatever the boxes say now.
        change = DeleteEntry(doc_.Directory(), prompter, oldPlace.kind, oldPlace.month,
                             fields.replacedFirstLine, result.removedLines, Ops());
    } else {
        std::string collected = form.CollectedText();
        if (!collected.ends_with("\r\n"))
            collected += "\r\n";
        findText = FindText(collected);
        const EditedEntry edited =
            ComposeEditedEntry(fields, SplitTextLines(collected), displayed.year);
        newDate = edited.date;
        // The same lines again: a rewrite would only move the entry to the front of its kind
        // (a reminder to the top of the file) and leave a change to undo that changed nothing.
        if (!fields.replacedFirstLine.empty() && edited.entry.lines == storedLines) {
            result.outcome = EntryChange::Outcome::Done;
            result.path = DataFileFor(doc_.Directory(), oldPlace.kind, oldPlace.month);
            return result;
        }
        const EntryReplacement replacement = ReplaceEntry(
            doc_.Directory(), prompter, edited.entry, fields.replacedFirstLine, oldPlace, Ops());
        change = replacement.write;
        if (replacement.OldCopyLeft())
            prompter.ShowMessage(
                OldCopyLeftMessage(replacement.removal->path, replacement.removal->error),
                MessageIcon::Exclamation);
    }
    TakeFileChange(change, result);
    if (change.status == FileChange::Status::Failed && !change.Abandoned())
        prompter.ShowMessage(UnableToSaveMessage(change.path, change.error), MessageIcon::Stop);
    return result;
}

EntryChange EntryOperations::DeleteSelectedEntry(std::string_view selectedText) {
    Prompter& prompter = doc_.Prompts();
    const int firstVisibleLine = FirstVisibleLine();
    const std::optional<SelectedEntry> selected =
        doc_.FindSelectedEntry(SelectionKey(selectedText));
    if (!selected || !selected->accepted) {
        prompter.ShowMessage(Tr(kSelectWholeLineText), MessageIcon::Stop);
        return Unchanged(EntryChange::Outcome::Refused);
    }
    // The question names the entry, so the selection is looked up first.
    const bool ask = ports_.confirmDelete ? ports_.confirmDelete() : true;
    if (ask &&
        !prompter.AskYesNoDefaultNo(DeleteQuestion(selected->FirstLine()), MessageIcon::Question))
        return Unchanged(EntryChange::Outcome::Cancelled);

    // The entry is removed from the file it was read from: the reminder file, or the month file
    // of the loaded day.
    const CalendarDate displayed = doc_.CurrentDate();
    EntryChange result;
    const FileChange change =
        DeleteEntry(doc_.Directory(), prompter, selected->kind, displayed.month,
                    selected->FirstLine(), result.removedLines, Ops());
    TakeFileChange(change, result);
    if (change.status == FileChange::Status::Failed && !change.Abandoned())
        prompter.ShowMessage(NoChangesToFileMessage(change.path, change.error), MessageIcon::Stop);
    if (result.Failed() || result.outcome == EntryChange::Outcome::Cancelled)
        return result;
    ReloadAndScroll(displayed, firstVisibleLine);
    return result;
}

bool EntryOperations::SendToFile() {
    if (ports_.saveChooser == nullptr)
        return false;
    const std::optional<std::string> path = ports_.saveChooser->ChooseSaveFile();
    if (!path || path->empty())
        return false;
    Prompter& prompter = doc_.Prompts();
    if (IsDataFile(doc_.Directory(), *path)) {
        // Translators: {1} is the file chosen.
        prompter.ShowMessage(TrFormat("{1} is one of the almanac's data files; the day is not "
                                      "written over it. Please choose another file.",
                                      {*path}),
                             MessageIcon::Stop);
        return false;
    }
    const int error = WriteExportFile(*path, ComposeDayText(doc_.CurrentDay(), LineBreaks::Export),
                                      DataFileMode(doc_.Directory()), Ops());
    if (error != 0) {
        prompter.ShowMessage(TrFormat("Unable to write {1}: {2}.", {*path, DescribeError(error)}),
                             MessageIcon::Stop);
        return false;
    }
    return true;
}

} // namespace qv
