#include "controls/qt/CommandActions.h"

#include "controls/qt/ButtonPictures.h"

#include <QIcon>
#include <QKeySequence>

namespace qv {

namespace {
// An icon of the desktop's theme, or none where the theme has no such icon.
QIcon ThemeIcon(const char* name) {
    return QIcon::fromTheme(QString::fromLatin1(name));
}
} // namespace

// One paragraph per command, read as a table: it is long because the program has many commands.
// NOLINTNEXTLINE(readability-function-size)
CommandActions::CommandActions(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("commandActions"));
    // The commands the date bar shows as buttons take those buttons' tool tips.
    using Glyph = ButtonPicture::Glyph;

    newItem_ = Add(QStringLiteral("&New Item"), "actionNewItem");
    newItem_->setIcon(ThemeIcon("document-new"));
    newItem_->setToolTip(ButtonPictures::ToolTip(Glyph::NewEntry));

    editItem_ = Add(QStringLiteral("&Edit Item"), "actionEditItem");
    editItem_->setStatusTip(QStringLiteral("Edit a highlighted date entry"));
    editItem_->setIcon(ThemeIcon("document-properties"));

    deleteItem_ = Add(QStringLiteral("&Delete Item"), "actionDeleteItem");
    deleteItem_->setStatusTip(QStringLiteral("Delete the selected date item."));
    deleteItem_->setIcon(ThemeIcon("edit-delete"));

    // Ctrl+P is one of the day view's own keys (with P and Shift+P), not a window shortcut:
    // only the label shows it.
    print_ = Add(QStringLiteral("&Print...\tCtrl+P"), "actionPrint");
    print_->setIcon(ThemeIcon("document-print"));
    print_->setToolTip(ButtonPictures::ToolTip(Glyph::Print));

    sendToFile_ = Add(QStringLiteral("Send to &File\tCtrl+S"), "actionSendToFile");
    sendToFile_->setShortcut(QKeySequence::Save);
    sendToFile_->setIcon(ThemeIcon("document-save-as"));
    sendToFile_->setToolTip(ButtonPictures::ToolTip(Glyph::SendToFile));

    // Their texts change to name what they take back or make again ("Undo Delete ...").
    undo_ = Add(QStringLiteral("&Undo"), "actionUndo");
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo_->setStatusTip(QStringLiteral("Takes back the last change to the entries"));
    undo_->setIcon(ThemeIcon("edit-undo"));

    redo_ = Add(QStringLiteral("&Redo"), "actionRedo");
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    redo_->setStatusTip(QStringLiteral("Makes the last change taken back again"));
    redo_->setIcon(ThemeIcon("edit-redo"));

    copy_ = Add(QStringLiteral("&Copy\tCtrl+C"), "actionCopy");
    copy_->setShortcuts(QKeySequence::Copy); // Ctrl+C and Ctrl+Insert on this desktop
    copy_->setIcon(ThemeIcon("edit-copy"));

    importBirthdays_ =
        Add(QStringLiteral("&Import Birthdays from Contacts..."), "actionImportBirthdays");
    importBirthdays_->setStatusTip(
        QStringLiteral("Add the birthdays of an address book's contacts file (vCard)"));
    importBirthdays_->setIcon(ThemeIcon("document-import"));

    importCalendar_ = Add(QStringLiteral("Import from &Calendar..."), "actionImportCalendar");
    importCalendar_->setStatusTip(
        QStringLiteral("Add the birthdays, events and reminders of a calendar file (iCalendar)"));
    importCalendar_->setIcon(ThemeIcon("document-import"));

    exportCalendar_ = Add(QStringLiteral("E&xport to Calendar..."), "actionExportCalendar");
    exportCalendar_->setStatusTip(
        QStringLiteral("Write the whole almanac as an iCalendar file for a calendar program"));
    exportCalendar_->setIcon(ThemeIcon("document-export"));
    find_ = Add(QStringLiteral("&Find..."), "actionFind");
    find_->setShortcut(QKeySequence::Find);
    find_->setStatusTip(QStringLiteral("Find a text in the day's entries"));
    find_->setIcon(ThemeIcon("edit-find"));

    findNext_ = Add(QStringLiteral("Find &Next"), "actionFindNext");
    findNext_->setShortcuts(QKeySequence::FindNext);
    findNext_->setStatusTip(QStringLiteral("Find the text again further down the day"));

    findPrevious_ = Add(QStringLiteral("Find Pre&vious"), "actionFindPrevious");
    findPrevious_->setShortcuts(QKeySequence::FindPrevious);
    findPrevious_->setStatusTip(QStringLiteral("Find the text again further up the day"));

    // "&Find" is taken by the day's find in the Edit menu and "Send to &File" in the Date menu.
    findInAlmanac_ = Add(QStringLiteral("Find in &Almanac..."), "actionFindInAlmanac");
    findInAlmanac_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    findInAlmanac_->setStatusTip(QStringLiteral("Find a text in every entry of the almanac"));
    findInAlmanac_->setIcon(ThemeIcon("system-search"));

    previousDate_ = Add(QStringLiteral("Previous Date"), "actionPreviousDate");
    previousDate_->setStatusTip(QStringLiteral("Go to the previous date."));
    previousDate_->setIcon(ThemeIcon("go-previous"));
    previousDate_->setToolTip(ButtonPictures::ToolTip(Glyph::PreviousDate));

    nextDate_ = Add(QStringLiteral("Next Date "), "actionNextDate");
    nextDate_->setStatusTip(QStringLiteral("Go to the next date."));
    nextDate_->setIcon(ThemeIcon("go-next"));
    nextDate_->setToolTip(ButtonPictures::ToolTip(Glyph::NextDate));

    todaysDate_ = Add(QStringLiteral("Todays Date"), "actionTodaysDate");
    todaysDate_->setToolTip(QStringLiteral("Show the current date (Alt+T in the day text)"));

    // No icon: a checkable menu item with an icon would show the icon instead of the check.
    toggleCalendar_ = Add(QStringLiteral("&Calendar"), "actionCalendar");
    toggleCalendar_->setStatusTip(QStringLiteral("Shows the Calendar"));
    toggleCalendar_->setCheckable(true);

    showCalendar_ = Add(QStringLiteral("Calendar"), "actionShowCalendar");
    showCalendar_->setIcon(ThemeIcon("x-office-calendar"));
    showCalendar_->setToolTip(ButtonPictures::ToolTip(Glyph::Calendar));

    toggleQuorvBar_ = Add(QStringLiteral("&QuorvBar"), "actionQuorvBar");
    toggleQuorvBar_->setStatusTip(QStringLiteral("Shows the Quorv Bar"));
    toggleQuorvBar_->setCheckable(true);

    toggleUpcomingDays_ = Add(QStringLiteral("&Upcoming Days"), "actionUpcomingDays");
    toggleUpcomingDays_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    toggleUpcomingDays_->setStatusTip(
        QStringLiteral("Shows the birthdays, events and reminders of the coming days"));
    toggleUpcomingDays_->setCheckable(true);

    options_ = Add(QStringLiteral("&Options..."), "actionOptions");
    options_->setStatusTip(QStringLiteral("Edit Quorvane options"));
    options_->setIcon(ThemeIcon("preferences-system"));

    helpTopics_ = Add(QStringLiteral("&Help Topics"), "actionHelpTopics");
    helpTopics_->setShortcut(QKeySequence::HelpContents);
    helpTopics_->setStatusTip(QStringLiteral("Opens the Quorvane help page"));
    helpTopics_->setIcon(ThemeIcon("help-contents"));

    about_ = Add(QStringLiteral("&About Quorvane"), "actionAbout");
    about_->setStatusTip(QStringLiteral("Shows the program's version, licence and help link"));
    about_->setIcon(ThemeIcon("help-about"));

    quit_ = Add(QStringLiteral("&Quit"), "actionQuit");
    // The standard key, also where the platform's key bindings do not know one.
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setStatusTip(QStringLiteral("Closes Quorvane"));
    quit_->setIcon(ThemeIcon("application-exit"));
}

QAction* CommandActions::Add(const QString& text, const char* name) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(false);
    return action;
}

} // namespace qv
