#pragma once

#include "text/Translation.h"

#include <string>

namespace qv {

class CQuorvaneDoc;
class Prompter;
struct CalendarDate;
struct LoadedDay;

// Tells the user what could not be read of a day whose month file was opened: a message when
// memory ran out (false then: the day is not to be shown) and one when the reminder file could
// not be opened (the day is shown without reminders).
bool ReportPartialLoad(const LoadedDay& loaded, Prompter& prompter);

// The window's title for the day `date` shown: "Quorvane - 12/13/26" in the user's date order.
std::string WindowCaption(const CalendarDate& date);

// Loads `date` into the document and shows it in the document's view: the caption and the day
// text, or the no-file text when the month file could not be opened. False when the month file
// could not be opened or memory ran out.
bool ShowDay(CQuorvaneDoc& doc, const CalendarDate& date);

// Shows the document's current day again in its view, without reading the files (after the
// display format changed). A day of an almanac without any entry tells how to add the first.
void ShowCurrentDay(const CQuorvaneDoc& doc);

// Whether the document's current day is to be read again after its data files changed on disk:
// only a day that was read whole, and only while its month file and the reminder file are
// there. A change made elsewhere never raises a question or a message box on its own (a missing
// file is asked about when the user next moves to a day).
bool ReloadsAfterFilesChanged(const CQuorvaneDoc& doc);

// These messages are the catalog's keys: Tr() gives them in the user's language where shown.
inline constexpr const char* kNoFileText =
    QV_MESSAGE("No Quorv File Found.  Please use the Options dialog box\n"
               "found under the View menu item to set up your Quorvane directory");
inline constexpr const char* kNoMemoryText = QV_MESSAGE("Failed to Allocate Memory.");
inline constexpr const char* kNoRemindersText = QV_MESSAGE("Unable to load reminders");
// Shown under the day's notice while the almanac holds no entry at all.
inline constexpr const char* kFirstEntryHint =
    QV_MESSAGE("To add your first entry, choose New Item in the Date menu or press Alt+E.");

} // namespace qv
