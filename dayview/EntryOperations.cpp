/*
 * Carries out the day view's edit, delete and send-to-file commands. An edit or delete captures
 * the view's selection and first visible line, finds the stored entry through the document, and
 * goes through ChangeFile. ChangeFile opens the data file, offering to create a missing one, and
 * rewrites it through RewriteDataFile with a transform: MergeEntry for an edit,
 * RemoveEntryFromFile for a delete. Afterwards the day is reloaded, the view is scrolled back to
 * the saved line, and that line is reset to 0. Send-to-file refuses any path that is one of the
 * data files before it writes the day text.
 */
#include "dayview/EntryOperations.h"

#include "dayview/ExportFile.h"
#include "dayview/SelectionKey.h"
#include "ports/DateBarPort.h"
#include "ports/DayViewPort.h"
#include "ports/EntryEditorPort.h"
#include "ports/Prompter.h"
#include "ports/SaveFileChooser.h"
#include "store/CLineList.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"
#include "store/SafeReplace.h"

#include <cerrno>
#include <sys/stat.h>

namespace qv {

namespace {

// EditSelectedEntry appends this to collected text that does not already end with it, so the last
// line is terminated.
constexpr const char* kLineBreak = "\r\n";

// The text of the line under the list's cursor, followed by the texts of the continuation
// lines right after it, each after `separator`. Leaves the list rewound.
std::string JoinedText(CLineList& list, std::string_view separator) {
    std::string text(record::Text(list.CurrentText()));
    // The loop stops at the first line that is not a continuation, or at the end of the list.
    while (list.Advance() && record::IsContinuation(list.CurrentText())) {
        text += separator;
        text += record::Text(list.CurrentText());
    }
    list.Rewind();
    return text;
}

std::string FailureReason(int error) {
    // The store's own code for a file that kept changing gets its own wording; every other code
    // goes to DescribeError.
    return error == kDataFileKeptChanging ? "the file kept changing while it was being saved"
                                          : DescribeError(error);
}

} // namespace

EntryOperations::EntryOperations(CQuorvaneDoc& doc, Ports ports)
    : doc_(doc), ports_(std::move(ports)) {}

// --- Pieces --------------------------------------------------------------------------------

EntryEditorFields EntryOperations::PrefillFields(const LocatedEntry* located,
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

    // A new entry opens as a birthday on the displayed date. The event and reminder fields are
    // preset to the same date.
    if (located == nullptr || located->list == nullptr) { // a new birthday on the displayed day
        f.kind = EntryEditorForm::kBirthday;
        presetBirthdayAndEvent();
        f.birthdayYear = f.eventYear = dy;
        presetReminder();
        return f;
    }

    const std::string& line = located->line;
    const char marker = record::Marker(line);
    // A line of five characters or fewer counts as blank in column 5. For a reminder, a blank
    // column means it has no until date; for a special event, it means the year is not taken.
    const bool column5Blank = line.size() <= 5 || line[5] == ' ';
    f.replacedFirstLine = line;
    f.kind = located->kind;
    // A special event whose marker is neither blank nor the continuation mark carries a weekday
    // rule.
    const bool onlyOnList = located->kind == EntryEditorForm::kSpecialEvent && marker != ' ' &&
                            marker != record::kContinuation;

    if (located->kind == EntryEditorForm::kReminder) {
        // Reminder continuation texts are joined with nothing between them; birthday and event
        // texts are joined with a space.
        f.entryText = JoinedText(*located->list, "");
        f.startDay = record::Day(line);
        f.startMonth = record::Month(line);
        // The until date is read only when column 5 holds something and the month is not 0.
        // Otherwise it is preset to the displayed date.
        f.displayUntil = !column5Blank && record::Month(line) != 0;
        if (f.displayUntil) {
            f.untilDay = record::UntilDay(line);
            f.untilMonth = record::UntilMonth(line);
        } else {
            f.untilDay = dd;
            f.untilMonth = dm;
        }
        f.reminderOnlyOn = marker != ' ' && marker != record::kContinuation;
        // The reminder weekday is the marker digit minus 1, and ComposeEditedEntry adds the 1
        // back. For example, marker '3' gives reminderWeekday 2, which is written again as
        // WeekdayDigit(3).
        if (f.reminderOnlyOn)
            f.reminderWeekday = record::DigitValue(marker) - 1;
        // A stored month of 0 marks an any-month reminder, whose day range comes from the day and
        // until-day fields.
        f.anyMonth = record::Month(line) == 0;
        if (f.anyMonth) {
            f.fromDay = record::Day(line);
            f.toDay = record::UntilDay(line);
        }
        return f;
    }

    f.entryText = JoinedText(*located->list, " ");
    presetBirthdayAndEvent();
    if (onlyOnList) { // a special event with a weekday rule
        f.birthdayYear = f.eventYear = dy;
        f.eventOnlyOn = true;
        // Unlike a reminder's, an event's weekday is the digit itself. The year is preset to the
        // displayed year because the rule stores none.
        f.eventWeekday = record::DigitValue(marker);
        return f;
    }
    f.birthdayYear = record::Year(line);
    // For a special event with a blank column 5, eventYear keeps the value that EntryEditorFields
    // starts with.
    if (located->kind == EntryEditorForm::kBirthday || !column5Blank)
        f.eventYear = record::Year(line);
    presetReminder();
    return f;
}

// Breaks at CR LF, or at a lone CR or LF, and keeps a last line that has no end. For example,
// "a\r\nb\r\n\r\nc" gives "a\r\n\t\tb". Text that starts with a line break gives an empty result.
std::string EntryOperations::FindText(std::string_view collectedText) {
    std::string text;
    std::size_t pos = 0;
    bool first = true;
    while (pos < collectedText.size()) {
        std::size_t end = collectedText.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = collectedText.size();
        if (end == pos)
            break; // an empty line ends the list
        if (!first)
            text += "\r\n\t\t";
        text += collectedText.substr(pos, end - pos);
        first = false;
        if (end == collectedText.size())
            break;
        const bool pair = collectedText[end] == '\r' && end + 1 < collectedText.size() &&
                          collectedText[end + 1] == '\n';
        pos = end + (pair ? 2 : 1);
    }
    return text;
}

std::optional<EntryOperations::EditedEntry>
EntryOperations::ComposeEditedEntry(const EntryEditorFields& f,
                                    const std::vector<std::string>& textLines, int displayedYear) {
    EditedEntry edited;
    NewEntry& entry = edited.entry;
    std::string key;
    char marker = ' ';
    switch (f.kind) {
    case EntryEditorForm::kBirthday: {
        // The date is normalised within displayedYear, so day 30 of month 2 becomes 2 March.
        const CalendarDate date =
            CalendarDate::Normalised(displayedYear, f.birthdayMonth, f.birthdayDay);
        edited.date = date;
        entry.kind = record::kBirthday;
        // The head is the kind letter, the date key and the birth year written as four characters.
        key = std::string(1, entry.kind) + date.DateKey() + FourCharacterNumber(f.birthdayYear);
        entry.month = f.birthdayMonth; // the field's month file, not the normalised date's
        entry.day = date.day;
        entry.year = f.birthdayYear;
        break;
    }
    case EntryEditorForm::kSpecialEvent: {
        const CalendarDate date = CalendarDate::Normalised(displayedYear, f.eventMonth, f.eventDay);
        edited.date = date;
        entry.kind = record::kSpecialEvent;
        key = std::string(1, entry.kind) + date.DateKey() +
              (f.eventOnlyOn ? std::string("    ") : FourCharacterNumber(f.eventYear));
        if (f.eventOnlyOn)
            marker = WeekdayDigit(f.eventWeekday);
        entry.month = f.eventMonth;
        entry.day = date.day;
        entry.year = f.eventOnlyOn ? 69 : f.eventYear;
        break;
    }
    case EntryEditorForm::kReminder: {
        entry.kind = record::kReminder;
        key = std::string(1, entry.kind);
        if (f.anyMonth) {
            // An any-month reminder's head holds the from and to days, four characters each. No
            // date is set, so EditSelectedEntry reloads the displayed day without selecting the
            // text.
            key += FourCharacterNumber(f.fromDay) + FourCharacterNumber(f.toDay);
        } else {
            const CalendarDate date =
                CalendarDate::Normalised(displayedYear, f.startMonth, f.startDay);
            edited.date = date;
            // The until date is written as month * 100 + day, so 15 March gives 315 in four
            // characters.
            key += date.DateKey() + (f.displayUntil
                                         ? FourCharacterNumber(f.untilMonth * 100 + f.untilDay)
                                         : std::string("    "));
            entry.day = date.day;
        }
        if (f.reminderOnlyOn)
            marker = WeekdayDigit(f.reminderWeekday + 1);
        break;
    }
    default:
        // Any other kind, such as kDeleted, produces nothing, and EditSelectedEntry then writes
        // nothing.
        return std::nullopt;
    }
    entry.lines = EntryLines(key, marker, textLines);
    return edited;
}

bool EntryOperations::RemoveEntryFromFile(LineReader& source, LineWriter& out,
                                          std::string_view firstLine,
                                          std::vector<std::string>* removed) {
    const std::string_view key = record::HeadKey(firstLine);
    bool done = false;
    std::string_view line = NextDataLine(source);
    // The copy runs until NextDataLine returns an empty line.
    while (!line.empty()) {
        // Only the first match is removed; a later identical entry is copied as it is.
        if (!done && line == firstLine) {
            if (removed != nullptr)
                removed->emplace_back(line);
            line = NextDataLine(source);
            // Continuation lines are removed only while they carry the same head key as the
            // removed first line.
            while (!line.empty() && record::IsContinuation(line) && record::HeadKey(line) == key) {
                if (removed != nullptr)
                    removed->emplace_back(line);
                line = NextDataLine(source);
            }
            done = true;
            // The line already read is the first one that was not removed, so it is tested again
            // rather than read past.
            continue;
        }
        if (!CopyDataLine(source, out, line))
            return false;
        line = NextDataLine(source);
    }
    return true;
}

// --- Files ---------------------------------------------------------------------------------

std::string EntryOperations::MonthFilePath(int month) const {
    // A month outside 1..kMonths gives an empty path, which ChangeFile reports as EINVAL.
    if (month < 1 || month > DataDirectory::kMonths)
        return {};
    return doc_.Directory().MonthFilePath(month);
}

EntryOperations::FileChange
EntryOperations::ChangeFile(const std::string& path, bool monthFile,
                            const std::function<bool(LineReader&, LineWriter&)>& transform) {
    FileChange change;
    // Reset here so that SyncError reflects only this change.
    syncError_ = 0;
    if (path.empty()) {
        change.error = EINVAL;
        return change;
    }
    // A missing file is created (after the user agreed) before anything else is made, so that
    // a declined file leaves no scratch file behind.
    {
        LineReader probe;
        const std::string folder = monthFile ? doc_.Directory().Path() : std::string();
        // Any false from the opening step is reported as Declined, with no error code. The probe
        // is closed at the end of this block, before the rewrite starts.
        if (!OpenDataFileForReading(path, MissingFileQuestion(path), folder, doc_.Prompts(),
                                    probe)) {
            change.outcome = Outcome::Declined;
            return change;
        }
    }
    const RewriteResult result =
        RewriteDataFile(path, doc_.Directory().ScratchFilePath(), transform,
                        ports_.fileOps != nullptr ? *ports_.fileOps : SystemFileOps());
    // A sync failure only shows a warning; the outcome still follows whether the file was
    // replaced.
    change.outcome = result.replaced ? Outcome::Done : Outcome::Failed;
    change.error = result.error;
    syncError_ = result.syncError;
    if (syncError_ != 0)
        doc_.Prompts().ShowMessage(NotSyncedMessage(syncError_), MessageIcon::Exclamation);
    return change;
}

EntryOperations::FileChange EntryOperations::WriteEdited(const EditedEntry& edited,
                                                         const std::string& replacedFirstLine,
                                                         std::string& path) {
    const bool reminder = edited.entry.kind == record::kReminder;
    path = reminder ? doc_.Directory().ReminderFilePath() : MonthFilePath(edited.entry.month);
    return ChangeFile(path, !reminder, [&](LineReader& source, LineWriter& out) {
        return MergeEntry(source, out, edited.entry, replacedFirstLine);
    });
}

EntryOperations::FileChange EntryOperations::RemoveEntry(const std::string& path,
                                                         const std::string& firstLine,
                                                         std::vector<std::string>& removed) {
    // Any path other than the reminder file is treated as a month file.
    const bool monthFile = path != doc_.Directory().ReminderFilePath();
    FileChange change = ChangeFile(path, monthFile, [&](LineReader& source, LineWriter& out) {
        removed.clear(); // a second pass starts afresh
        if (!RemoveEntryFromFile(source, out, firstLine, &removed))
            return false;
        // A transform that removed nothing returns false, so the file is not replaced. The failure
        // that follows, with ECANCELED and no removed lines, is reported as NotFound below rather
        // than as an error.
        return !removed.empty(); // nothing to remove: the file stays as it is
    });
    if (change.outcome == Outcome::Failed && change.error == ECANCELED && removed.empty())
        change.outcome = Outcome::NotFound;
    return change;
}

bool EntryOperations::IsDataFile(const std::string& path) const {
    // The comparison is by device and inode, so another path that names the same file is still
    // caught. A chosen path that cannot be stat'ed is not a data file, and data files that do not
    // exist are skipped.
    struct stat chosen {};
    if (::stat(path.c_str(), &chosen) != 0)
        return false;
    const DataDirectory& directory = doc_.Directory();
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

void EntryOperations::ReportSaveFailure(const std::string& path, int error) {
    doc_.Prompts().ShowMessage("Unable to save " + path + ": " + FailureReason(error) + ".",
                               MessageIcon::Stop);
}

// --- The commands --------------------------------------------------------------------------

std::string EntryOperations::CaptureView() {
    DayViewPort* view = doc_.View();
    // Used after the reload to scroll the view back to where it was.
    savedFirstVisibleLine_ = view != nullptr ? view->FirstVisibleLine() : 0;
    return view != nullptr ? view->SelectedText() : std::string();
}

int EntryOperations::EditSelectedEntry() {
    if (ports_.editor == nullptr)
        return 0;
    const CalendarDate displayed = doc_.CurrentDate();
    // An empty key means nothing is selected, which opens the editor on a new entry.
    const std::string key = SelectionKey(CaptureView());

    EntryEditorForm form(doc_);
    if (key.empty()) {
        form.fields = PrefillFields(nullptr, displayed);
    } else {
        const std::optional<LocatedEntry> located = doc_.FindSelectedEntry(key);
        // An accepted entry's list is left at its cursor, because PrefillFields reads the entry
        // from there and then rewinds the list.
        if (!located || !located->accepted) {
            if (located)
                located->list->Rewind();
            doc_.Prompts().ShowMessage(kSelectWholeLineText, MessageIcon::Stop);
            return 1;
        }
        form.fields = PrefillFields(&*located, displayed);
    }

    const bool closedWithOk = ports_.editor->Run(form);
    // Nothing more is stored when the editor was not closed with OK, when Apply already wrote the
    // entry, or when it reported an error. Only an error returns 0. A successful Apply reloads the
    // displayed day without scrolling back.
    if (!closedWithOk || form.Applied() || form.Error()) {
        if (form.Applied() && !form.Error()) { // Apply wrote the entry: show it
            doc_.LoadDay(displayed);
            savedFirstVisibleLine_ = 0;
        }
        return form.Error() ? 0 : 1;
    }

    std::string collected = form.CollectedText();
    // For example, "text" becomes "text\r\n". A text shorter than two characters always gets the
    // line break.
    if (collected.size() < 2 || collected.compare(collected.size() - 2, 2, kLineBreak) != 0)
        collected += kLineBreak;
    const std::string findText = FindText(collected);
    const EntryEditorFields& fields = form.fields;

    std::optional<CalendarDate> newDate;
    // The file is chosen from the kind the entry had before Delete and the month in the editor's
    // fields, which can differ from the displayed month. NotFound is not reported here: the day is
    // still reloaded and 1 is returned.
    if (fields.kind == EntryEditorForm::kDeleted) {
        const int before = form.KindBeforeDelete();
        std::string path;
        if (before == EntryEditorForm::kReminder)
            path = doc_.Directory().ReminderFilePath();
        else if (before == EntryEditorForm::kBirthday)
            path = MonthFilePath(fields.birthdayMonth);
        else if (before == EntryEditorForm::kSpecialEvent)
            path = MonthFilePath(fields.eventMonth);
        if (before >= EntryEditorForm::kBirthday && before <= EntryEditorForm::kReminder) {
            std::vector<std::string> removed;
            const FileChange change = RemoveEntry(path, fields.replacedFirstLine, removed);
            if (change.outcome == Outcome::Declined)
                return 0;
            if (change.outcome == Outcome::Failed) {
                ReportSaveFailure(path, change.error);
                return 0;
            }
        }
    } else if (const std::optional<EditedEntry> edited =
                   ComposeEditedEntry(fields, SplitTextLines(collected), displayed.year)) {
        std::string path;
        const FileChange change = WriteEdited(*edited, fields.replacedFirstLine, path);
        if (change.outcome == Outcome::Declined)
            return 0;
        // ChangeFile yields only Done, Declined or Failed, so this branch covers a failed write.
        if (change.outcome != Outcome::Done) {
            ReportSaveFailure(path, change.error);
            return 0;
        }
        newDate = edited->date;
    }

    // The view is scrolled back and the edited text selected only when the written entry's date is
    // the displayed date. An entry that moved elsewhere, or that has no date, just reloads the
    // displayed day.
    if (newDate && *newDate == displayed) {
        if (ports_.dateBar != nullptr)
            ports_.dateBar->ShowDate(*newDate);
        doc_.LoadDay(*newDate);
        if (DayViewPort* view = doc_.View()) {
            view->ScrollDown(savedFirstVisibleLine_);
            view->FindAndSelect(findText);
        }
    } else {
        doc_.LoadDay(displayed);
        DayViewPort* view = doc_.View();
        if (fields.kind == EntryEditorForm::kDeleted && view != nullptr)
            view->ScrollDown(savedFirstVisibleLine_);
    }
    savedFirstVisibleLine_ = 0;
    return 1;
}

int EntryOperations::DeleteSelectedEntry() {
    removedLines_.clear();
    removedFrom_.clear();
    Prompter& prompter = doc_.Prompts();
    const bool ask = ports_.confirmDelete ? ports_.confirmDelete() : true;
    if (ask && !prompter.AskYesNo(kConfirmDeleteText, MessageIcon::Stop))
        return 0;

    const std::string key = SelectionKey(CaptureView());
    const std::optional<LocatedEntry> located = doc_.FindSelectedEntry(key);
    // Deletion never calls PrefillFields, so the list is rewound at once, whatever the lookup
    // found.
    if (located)
        located->list->Rewind();
    if (!located || !located->accepted) {
        prompter.ShowMessage(kSelectWholeLineText, MessageIcon::Stop);
        return 0;
    }

    // The entry is removed from the file it was read from: the reminder file, or the month file
    // of the loaded day.
    const CalendarDate displayed = doc_.CurrentDate();
    // Unlike the editor's Delete, a non-reminder entry is removed from the month file of the
    // displayed day.
    const std::string path = located->kind == EntryEditorForm::kReminder
                                 ? doc_.Directory().ReminderFilePath()
                                 : MonthFilePath(displayed.month);
    std::vector<std::string> removed;
    const FileChange change = RemoveEntry(path, located->line, removed);
    if (change.outcome == Outcome::Declined)
        return 0;
    if (change.outcome == Outcome::Failed) {
        prompter.ShowMessage(NoChangesMessage(change.error), MessageIcon::Stop);
        return 0;
    }
    // A NotFound outcome records nothing to RemovedLines and RemovedFrom, yet the day is still
    // reloaded and 1 is returned.
    if (change.outcome == Outcome::Done) {
        removedLines_ = std::move(removed);
        removedFrom_ = path;
    }

    doc_.LoadDay(displayed);
    if (DayViewPort* view = doc_.View())
        view->ScrollDown(savedFirstVisibleLine_);
    savedFirstVisibleLine_ = 0;
    return 1;
}

bool EntryOperations::SendToFile() {
    if (ports_.saveChooser == nullptr)
        return false;
    const std::optional<std::string> path = ports_.saveChooser->ChooseSaveFile();
    if (!path || path->empty())
        return false;
    Prompter& prompter = doc_.Prompts();
    // This covers the reminder file, the scratch file and every month file.
    if (IsDataFile(*path)) {
        prompter.ShowMessage(*path + " is one of the almanac's data files; the day is not written "
                                     "over it. Please choose another file.",
                             MessageIcon::Stop);
        return false;
    }
    const int error = WriteExportFile(
        *path, doc_.GetDayText(), ports_.fileOps != nullptr ? *ports_.fileOps : SystemFileOps());
    if (error != 0) {
        prompter.ShowMessage("Unable to write " + *path + ": " + DescribeError(error) + ".",
                             MessageIcon::Stop);
        return false;
    }
    return true;
}

} // namespace qv
