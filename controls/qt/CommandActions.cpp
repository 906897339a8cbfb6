#include "controls/qt/CommandActions.h"

#include "controls/qt/ButtonPictures.h"
#include "settings/qt/QtTranslation.h"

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

    newItem_ = Add(QtTr("&New Item"), "actionNewItem");
    newItem_->setIcon(ThemeIcon("document-new"));
    newItem_->setToolTip(ButtonPictures::ToolTip(Glyph::NewEntry));

    editItem_ = Add(QtTr("&Edit Item"), "actionEditItem");
    editItem_->setStatusTip(QtTr("Edit a highlighted date entry"));
    editItem_->setIcon(ThemeIcon("document-properties"));

    deleteItem_ = Add(QtTr("&Delete Item"), "actionDeleteItem");
    deleteItem_->setStatusTip(QtTr("Delete the selected date item."));
    deleteItem_->setIcon(ThemeIcon("edit-delete"));

    // Ctrl+P is one of the day view's own keys (with P and Shift+P), not a window shortcut:
    // only the label shows it.
    // Translators: the text after the tab is the key shown beside the menu item; keep it.
    print_ = Add(QtTr("&Print...\tCtrl+P"), "actionPrint");
    print_->setIcon(ThemeIcon("document-print"));
    print_->setToolTip(ButtonPictures::ToolTip(Glyph::Print));

    // Translators: the text after the tab is the key shown beside the menu item; keep it.
    sendToFile_ = Add(QtTr("Send to &File\tCtrl+S"), "actionSendToFile");
    sendToFile_->setShortcut(QKeySequence::Save);
    sendToFile_->setIcon(ThemeIcon("document-save-as"));
    sendToFile_->setToolTip(ButtonPictures::ToolTip(Glyph::SendToFile));

    // Their texts change to name what they take back or make again ("Undo Delete ...").
    undo_ = Add(QtTr("&Undo"), "actionUndo");
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo_->setStatusTip(QtTr("Takes back the last change to the entries"));
    undo_->setIcon(ThemeIcon("edit-undo"));

    redo_ = Add(QtTr("&Redo"), "actionRedo");
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    redo_->setStatusTip(QtTr("Makes the last change taken back again"));
    redo_->setIcon(ThemeIcon("edit-redo"));

    // Translators: the text after the tab is the key shown beside the menu item; keep it.
    copy_ = Add(QtTr("&Copy\tCtrl+C"), "actionCopy");
    copy_->setShortcuts(QKeySequence::Copy); // Ctrl+C and Ctrl+Insert on this desktop
    copy_->setIcon(ThemeIcon("edit-copy"));

    importBirthdays_ = Add(QtTr("&Import Birthdays from Contacts..."), "actionImportBirthdays");
    importBirthdays_->setStatusTip(
        QtTr("Add the birthdays of an address book's contacts file (vCard)"));
    importBirthdays_->setIcon(ThemeIcon("document-import"));

    importCalendar_ = Add(QtTr("Import from &Calendar..."), "actionImportCalendar");
    importCalendar_->setStatusTip(
        QtTr("Add the birthdays, events and reminders of a calendar file (iCalendar)"));
    importCalendar_->setIcon(ThemeIcon("document-import"));

    exportCalendar_ = Add(QtTr("E&xport to Calendar..."), "actionExportCalendar");
    exportCalendar_->setStatusTip(
        QtTr("Write the whole almanac as an iCalendar file for a calendar program"));
    exportCalendar_->setIcon(ThemeIcon("document-export"));
    find_ = Add(QtTr("&Find..."), "actionFind");
    find_->setShortcut(QKeySequence::Find);
    find_->setStatusTip(QtTr("Find a text in the day's entries"));
    find_->setIcon(ThemeIcon("edit-find"));

    findNext_ = Add(QtTr("Find &Next"), "actionFindNext");
    findNext_->setShortcuts(QKeySequence::FindNext);
    findNext_->setStatusTip(QtTr("Find the text again further down the day"));

    findPrevious_ = Add(QtTr("Find Pre&vious"), "actionFindPrevious");
    findPrevious_->setShortcuts(QKeySequence::FindPrevious);
    findPrevious_->setStatusTip(QtTr("Find the text again further up the day"));

    // "&Find" is taken by the day's find in the Edit menu and "Send to &File" in the Date menu.
    findInAlmanac_ = Add(QtTr("Find in &Almanac..."), "actionFindInAlmanac");
    findInAlmanac_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    findInAlmanac_->setStatusTip(QtTr("Find a text in every entry of the almanac"));
    findInAlmanac_->setIcon(ThemeIcon("system-search"));

    previousDate_ = Add(QtTr("Previous Date"), "actionPreviousDate");
    previousDate_->setStatusTip(QtTr("Go to the previous date."));
    previousDate_->setIcon(ThemeIcon("go-previous"));
    previousDate_->setToolTip(ButtonPictures::ToolTip(Glyph::PreviousDate));

    nextDate_ = Add(QtTr("Next Date "), "actionNextDate");
    nextDate_->setStatusTip(QtTr("Go to the next date."));
    nextDate_->setIcon(ThemeIcon("go-next"));
    nextDate_->setToolTip(ButtonPictures::ToolTip(Glyph::NextDate));

    todaysDate_ = Add(QtTr("Todays Date"), "actionTodaysDate");
    todaysDate_->setToolTip(QtTr("Show the current date (Alt+T in the day text)"));

    // No icon: a checkable menu item with an icon would show the icon instead of the check.
    toggleCalendar_ = Add(QtTr("&Calendar"), "actionCalendar");
    toggleCalendar_->setStatusTip(QtTr("Shows the Calendar"));
    toggleCalendar_->setCheckable(true);

    showCalendar_ = Add(QtTr("Calendar"), "actionShowCalendar");
    showCalendar_->setIcon(ThemeIcon("x-office-calendar"));
    showCalendar_->setToolTip(ButtonPictures::ToolTip(Glyph::Calendar));

    // Translators: the QuorvBar is the bar of date fields and buttons above the day text.
    toggleQuorvBar_ = Add(QtTr("&QuorvBar"), "actionQuorvBar");
    toggleQuorvBar_->setStatusTip(QtTr("Shows the Quorv Bar"));
    toggleQuorvBar_->setCheckable(true);

    toggleUpcomingDays_ = Add(QtTr("&Upcoming Days"), "actionUpcomingDays");
    toggleUpcomingDays_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    toggleUpcomingDays_->setStatusTip(
        QtTr("Shows the birthdays, events and reminders of the coming days"));
    toggleUpcomingDays_->setCheckable(true);

    options_ = Add(QtTr("&Options..."), "actionOptions");
    options_->setStatusTip(QtTr("Edit Quorvane options"));
    options_->setIcon(ThemeIcon("preferences-system"));

    helpTopics_ = Add(QtTr("&Help Topics"), "actionHelpTopics");
    helpTopics_->setShortcut(QKeySequence::HelpContents);
    helpTopics_->setStatusTip(QtTr("Opens the Quorvane help page"));
    helpTopics_->setIcon(ThemeIcon("help-contents"));

    about_ = Add(QtTr("&About Quorvane"), "actionAbout");
    about_->setStatusTip(QtTr("Shows the program's version, licence and help link"));
    about_->setIcon(ThemeIcon("help-about"));

    quit_ = Add(QtTr("&Quit"), "actionQuit");
    // The standard key, also where the platform's key bindings do not know one.
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setStatusTip(QtTr("Closes Quorvane"));
    quit_->setIcon(ThemeIcon("application-exit"));
}

QAction* CommandActions::Add(const QString& text, const char* name) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(false);
    return action;
}

} // namespace qv
