#include "app/qt/CMainFrame.h"

#include "app/qt/AlmanacFindWindow.h"
#include "app/qt/CQuorvaneApp.h"
#include "app/qt/DayCommands.h"
#include "app/qt/WindowFrame.h"
#include "controls/qt/CommandActions.h"
#include "controls/qt/DataFolderWatcher.h"
#include "controls/qt/LockWaitDialog.h"
#include "dayview/DayDisplay.h"
#include "dayview/UpcomingDays.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/DayFindBar.h"
#include "dayview/qt/UpcomingDaysPanel.h"
#include "exchange/qt/CalendarImportCommand.h"
#include "exchange/qt/ConflictBar.h"
#include "exchange/qt/ExchangeCommands.h"
#include "navigation/DateBarModel.h"
#include "navigation/qt/CCalendarDlg.h"
#include "navigation/qt/CQuorvBar.h"
#include "ports/Clock.h"
#include "ports/Prompter.h"
#include "ports/SettingsStore.h"
#include "publish/qt/PublishCommands.h"
#include "settings/SettingsKeys.h"
#include "settings/UpcomingSettings.h"
#include "settings/qt/COptionsDlg.h"
#include "settings/qt/DesktopDateStyle.h"
#include "settings/qt/QtChoosers.h"
#include "settings/qt/QtTranslation.h"
#include "store/AlmanacSearch.h"
#include "store/CQuorvaneDoc.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace qv {

namespace {
// How long after showing the window a late-reported window frame still corrects its size.
constexpr int kFrameSettleMilliseconds = 3000;
// How often the window looks whether the date has changed: shortly after midnight it moves on.
constexpr int kMidnightCheckMilliseconds = 30 * 1000;

// The saved outer rectangle, moved and if need be shrunk into the available area (without
// panels) of the screen that shows most of it. A rectangle no screen shows (a screen since
// unplugged, a damaged setting) opens at the default place on the primary screen.
QRect OnSomeScreen(const WindowPlacement& placement, const QSize& smallest) {
    // The window never gets narrower than its menu and date bar need, whatever was saved.
    const QRect wanted(QPoint(placement.left, placement.top),
                       QSize(placement.width, placement.height).expandedTo(smallest));
    const QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(wanted);
        const qint64 area = qint64{shown.width()} * shown.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (best == nullptr)
        return wanted;
    const QRect area = best->availableGeometry();
    const QPoint corner = bestArea > 0 ? wanted.topLeft() : area.topLeft();
    QRect fitted(corner, wanted.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}
} // namespace

CMainFrame::CMainFrame(CQuorvaneApp& app) : app_(app) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setAcceptDrops(true); // a data file dropped here is opened like a document

    // The saved size is the outer size, frame included; it is applied to the client area now and
    // corrected by the frame's margins once the window system reports them.
    actions_ = new CommandActions(this);
    BuildMenu();
    CreateDateBar();
    ServeWindowCommands();
    // The upcoming days panel is made when it is first shown, most starts never need it.
    // (Its check mark is set too, or the first Ctrl+U would "show" the shown panel.)
    if (upcoming::ReadPanelShown(app_.Settings())) {
        UpcomingDays()->show();
        actions_->ToggleUpcomingDays()->setChecked(true);
    }

    const WindowPlacement placement = WindowPlacement::Read(app_.Settings());
    const QRect outer = OnSomeScreen(placement, minimumSizeHint());
    resize(outer.size());
    move(outer.topLeft());
    pendingOuterSize_ = outer.size();
    savedOuter_ = outer;
    startMaximized_ = placement.maximized;
    lastToday_ = app_.ClockSource().Today();
    auto* midnightWatch = new QTimer(this);
    midnightWatch->setObjectName(QStringLiteral("midnightWatch"));
    connect(midnightWatch, &QTimer::timeout, this, &CMainFrame::FollowMidnight);
    midnightWatch->start(kMidnightCheckMilliseconds);
    folderWatcher_ = new DataFolderWatcher(this);
    connect(folderWatcher_, &DataFolderWatcher::changed, this, &CMainFrame::ShowChangedFiles);
}

void CMainFrame::FollowDataFolder() {
    folderWatcher_->Watch(app_.Document().Directory());
}

void CMainFrame::UndoOrRedo(bool redo) {
    Prompter& prompter = app_.Document().Prompts();
    const bool changed = redo ? history_.Redo(prompter) : history_.Undo(prompter);
    UpdateUndoActions();
    if (changed)
        ShowChangedFiles(); // at once, not only when the folder's watcher tells
}

void CMainFrame::UpdateUndoActions() {
    // An "&" in an entry's text is shown as it is, not taken for the menu's key letter.
    const auto name = [](const std::string& text) {
        return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    const QString undo = name(history_.UndoName());
    const QString redo = name(history_.RedoName());
    // Translators: {1} names the change the command takes back, as "Delete \"Grandmother\"".
    actions_->Undo()->setText(!undo.isEmpty() ? QtTrFormat("&Undo {1}", {undo}) : QtTr("&Undo"));
    // Translators: {1} names the change the command makes again, as "Delete \"Grandmother\"".
    actions_->Redo()->setText(!redo.isEmpty() ? QtTrFormat("&Redo {1}", {redo}) : QtTr("&Redo"));
    actions_->Undo()->setEnabled(history_.CanUndo());
    actions_->Redo()->setEnabled(history_.CanRedo());
}

void CMainFrame::ShowChangedFiles() {
    if (DesktopLockWaiter::ChangeWaiting()) { // the day would change under the change
        QTimer::singleShot(LockWaitDialog::kRetryMilliseconds, this, &CMainFrame::ShowChangedFiles);
        return;
    }
    FollowDataFolder();
    if (view_ != nullptr && ReloadsAfterFilesChanged(app_.Document()))
        view_->ReloadDay();
    RefreshUpcomingDays();
    if (CCalendarDlg* calendar = quorvBar_->Calendar(); calendar != nullptr)
        calendar->RefreshMarks();
}

void CMainFrame::FollowMidnight() {
    if (DesktopLockWaiter::ChangeWaiting())
        return; // the next look, once the change is done
    const CalendarDate today = app_.ClockSource().Today();
    if (today == lastToday_)
        return;
    const bool showingToday = app_.Document().CurrentDay().date == lastToday_;
    lastToday_ = today;
    RefreshUpcomingDays(); // its headings ("Today", "Tomorrow") and days move on too
    if (showingToday && actions_->TodaysDate()->isEnabled())
        actions_->TodaysDate()->trigger(); // loads today and sets the caption
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenu() {
    QMenu* date = menuBar()->addMenu(QtTr("&Date"));
    date->setObjectName(QStringLiteral("menuDate"));
    date->addActions({actions_->NewItem(), actions_->EditItem(), actions_->DeleteItem()});
    date->addSeparator();
    date->addActions({actions_->Print(), actions_->SendToFile()});
    date->addSeparator();
    date->addActions(
        {actions_->ImportBirthdays(), actions_->ImportCalendar(), actions_->ExportCalendar()});
    publishCommands_ = new PublishCommands(
        app_.Settings(), [this] { return app_.Document().Directory().Path(); }, this);
    date->addAction(publishCommands_->Action());
    // A publish in the background tells its outcome where it does not get in the way.
    connect(publishCommands_, &PublishCommands::published, this,
            [this](bool, const QString& result) {
                // Translators: {1} is the time and outcome of a publish, as "14:02:09: 3 new
                // events".
                statusBar()->showMessage(QtTrFormat("Calendar server: {1}", {result}));
            });
    date->addSeparator();
    date->addActions({actions_->PreviousDate(), actions_->NextDate()});
    date->addSeparator();
    date->addAction(actions_->FindInAlmanac());
    date->addSeparator();
    date->addAction(actions_->Quit());

    QMenu* edit = menuBar()->addMenu(QtTr("Ed&it"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    edit->addActions({actions_->Undo(), actions_->Redo()});
    edit->addSeparator();
    edit->addAction(actions_->Copy());
    edit->addSeparator();
    edit->addActions({actions_->Find(), actions_->FindNext(), actions_->FindPrevious()});

    QMenu* view = menuBar()->addMenu(QtTr("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    view->addActions(
        {actions_->ToggleCalendar(), actions_->ToggleQuorvBar(), actions_->ToggleUpcomingDays()});
    view->addSeparator();
    view->addAction(actions_->Options());
    // The check marks are read again whenever the menu opens.
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateQuorvBarCheck);
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateCalendarCheck);
    connect(view, &QMenu::aboutToShow, this,
            [this] { actions_->ToggleUpcomingDays()->setChecked(UpcomingDaysShown()); });

    QMenu* help = menuBar()->addMenu(QtTr("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    help->addAction(actions_->HelpTopics());
    help->addSeparator();
    help->addAction(actions_->About());
}

UpcomingDaysPanel* CMainFrame::UpcomingDays() {
    if (upcoming_ != nullptr)
        return upcoming_;
    upcoming_ = new UpcomingDaysPanel(
        [this]() -> const DataDirectory& { return app_.Document().Directory(); },
        app_.ClockSource(), [this](const CalendarDate& date) { GoToDay(date); }, this);
    upcoming_->SetDayCount(upcoming::ReadPanelDays(app_.Settings()));
    upcoming_->hide();
    // Where the window's saved layout had the panel (docked or floating), it goes there again;
    // the first time ever it docks on the right.
    if (!restoreDockWidget(upcoming_))
        addDockWidget(Qt::RightDockWidgetArea, upcoming_);
    upcoming_->hide(); // shown by the caller, when it wants it shown
    connect(upcoming_, &UpcomingDaysPanel::closedByUser, this, [this] {
        actions_->ToggleUpcomingDays()->setChecked(false);
        upcoming::WritePanelShown(app_.Settings(), false);
        MakeRoomForUpcomingDays(false);
    });
    return upcoming_;
}

bool CMainFrame::UpcomingDaysShown() const {
    return upcoming_ != nullptr && !upcoming_->isHidden();
}

void CMainFrame::ShowUpcomingDays(bool shown) {
    const bool changes = shown != UpcomingDaysShown();
    if (shown || upcoming_ != nullptr)
        UpcomingDays()->setVisible(shown);
    if (changes)
        MakeRoomForUpcomingDays(shown);
    actions_->ToggleUpcomingDays()->setChecked(shown);
    upcoming::WritePanelShown(app_.Settings(), shown);
    if (shown)
        upcoming_->List()->setFocus(Qt::ShortcutFocusReason);
}

void CMainFrame::MakeRoomForUpcomingDays(bool shown) {
    if (isMaximized() || isFullScreen() || upcoming_->isFloating() || screen() == nullptr) {
        widenedForUpcoming_ = 0;
        return;
    }
    if (!shown) {
        if (widenedForUpcoming_ > 0)
            resize(width() - widenedForUpcoming_, height());
        widenedForUpcoming_ = 0;
        return;
    }
    const QRect area = screen()->availableGeometry();
    const QRect outer = frameGeometry();
    const int grow = std::clamp(upcoming_->sizeHint().width(), 0, area.width() - outer.width());
    if (grow <= 0)
        return;
    resize(width() + grow, height());
    widenedForUpcoming_ = grow;
    // Kept on the screen: a window near the right edge moves left by what it would hang over.
    const int overhang = outer.right() + grow - area.right();
    if (overhang > 0)
        move(pos().x() - overhang, pos().y());
}

void CMainFrame::RefreshUpcomingDays() {
    if (upcoming_ != nullptr) // a panel not yet made reads the days when it is made
        upcoming_->Refresh();
}

void CMainFrame::ShowEntriesAdded() {
    quorvBar_->GoToDate();
    RefreshUpcomingDays();
}

void CMainFrame::GoToDay(const CalendarDate& date) {
    // Picked like a day in the calendar, so that the bar takes the year too (the list may run
    // into January); an open calendar is moved to the day as well.
    DateBarModel& bar = quorvBar_->Model();
    if (bar.PickDate(date) && app_.Document().CalendarOpen())
        bar.GoToDate();
}

void CMainFrame::CreateDateBar() {
    dateBar_ = new QToolBar(QtTr("QuorvBar"), this);
    dateBar_->setObjectName(QStringLiteral("QuorvBar"));
    dateBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    dateBar_->setMovable(true);
    dateBar_->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, dateBar_);
    connect(dateBar_, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateQuorvBarCheck);

    quorvBar_ = new CQuorvBar(app_.Document(), *actions_, dateBar_);
    quorvBar_->SetFrame(this);
    dateBar_->addWidget(quorvBar_);

    const std::string saved =
        app_.Settings().GetString(settings::kBarStateSection, settings::kBarStateKey, "");
    if (!saved.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(saved))); // bad: ignored
    UpdateQuorvBarCheck();
}

// The View menu's commands and the about box; the date bar serves the date commands and the
// day's commands come with the view.
void CMainFrame::ServeWindowCommands() {
    CommandActions::Serve(actions_->ToggleCalendar(), this, [this] {
        quorvBar_->ToggleCalendar();
        UpdateCalendarCheck();
    });
    connect(quorvBar_, &CQuorvBar::calendarVisibilityChanged, actions_->ToggleCalendar(),
            &QAction::setChecked);
    CommandActions::Serve(actions_->ToggleQuorvBar(), this, [this] { OnViewQuorvBar(); });
    CommandActions::Serve(actions_->ToggleUpcomingDays(), this, [this] {
        ShowUpcomingDays(actions_->ToggleUpcomingDays()->isChecked());
    });
    CommandActions::Serve(actions_->Options(), this, [this] { OnViewOptions(); });
    CommandActions::Serve(actions_->HelpTopics(), this, [this] { app_.OnHelpTopics(); });
    CommandActions::Serve(actions_->About(), this, [this] { app_.OnAppAbout(); });
    CommandActions::Serve(actions_->Undo(), this, [this] { UndoOrRedo(false); });
    CommandActions::Serve(actions_->Redo(), this, [this] { UndoOrRedo(true); });
    UpdateUndoActions(); // nothing to take back yet
    // Quit goes the way of the close button, so the layout and the settings are saved alike.
    CommandActions::Serve(actions_->Quit(), this, [this] { close(); });
    // An import is one step of the undo history: the files are taken as they were before it
    // (connected before the import itself, so this runs first) and compared after it (connected
    // after it).
    const std::pair<QAction*, const char*> imports[] = {
        // Translators: the names of import steps in Edit, "Undo Import Birthdays".
        {actions_->ImportBirthdays(), QV_MESSAGE("Import Birthdays")},
        {actions_->ImportCalendar(), QV_MESSAGE("Import Calendar")}};
    for (const auto& [action, name] : imports)
        connect(action, &QAction::triggered, this,
                [this] { history_.BeginStep(app_.Document().Directory()); });
    // An import changes the data files: the day is read again from them.
    exchangeCommands_ =
        new ExchangeCommands(app_.Document(), actions_->ImportBirthdays(),
                             actions_->ExportCalendar(), this, [this] { ShowEntriesAdded(); });
    calendarImport_ = new CalendarImportCommand(app_.Document(), actions_->ImportCalendar(), this,
                                                [this] { ShowEntriesAdded(); });
    for (const auto& [action, name] : imports)
        connect(action, &QAction::triggered, this, [this, stepName = name] {
            history_.EndStep(Tr(stepName));
            UpdateUndoActions();
        });
    CommandActions::Serve(actions_->FindInAlmanac(), this, [this] { OpenAlmanacFind(); });
}

AlmanacFindWindow* CMainFrame::OpenAlmanacFind() {
    if (almanacFind_ == nullptr)
        almanacFind_ = new AlmanacFindWindow(
            [this] { return app_.Document().Directory(); },
            [this](std::string_view firstLine) { GoToEntry(firstLine); }, this);
    almanacFind_->ShowRaised();
    return almanacFind_;
}

bool CMainFrame::GoToEntry(std::string_view firstLine) {
    const std::optional<CalendarDate> date = NextShowingDay(firstLine, app_.ClockSource().Today());
    if (!date) {
        app_.Document().Prompts().ShowMessage(
            TrFormat("This entry is not shown on any day from today to the end of {1}.",
                     {std::to_string(CalendarDate::kLastYear)}),
            MessageIcon::Information);
        return false;
    }
    GoToDay(*date); // the date bar takes the year too: the day may be next year's
    if (app_.Document().CurrentDate() != *date || view_ == nullptr)
        return true;
    activateWindow();
    view_->setFocus(Qt::OtherFocusReason);
    view_->FindAndSelect(text::Decode(record::Text(firstLine)));
    return true;
}

void CMainFrame::UpdateCalendarCheck() {
    actions_->ToggleCalendar()->setChecked(quorvBar_->CalendarShown());
}

void CMainFrame::SetView(CQuorvaneView* view) {
    view_ = view;
    view->SetDateKeyHandler([bar = quorvBar_](ViewKeyAction action) { bar->ApplyDateKey(action); });
    view->SetCommands(actions_);
    // The bar that tells of a sync tool's conflicting copy stands over the day.
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    conflictBar_ =
        new ConflictBar([this] { return app_.Document().Directory(); }, app_.Document().Prompts(),
                        [this] { ShowEntriesAdded(); }, this, client);
    column->addWidget(conflictBar_);
    column->addWidget(view, 1);
    setCentralWidget(client);
    findBar_ = new DayFindBar(*view);
    // The bar serves the commands while it lives (it goes with its view).
    DayFindBar* bar = findBar_;
    CommandActions::Serve(actions_->Find(), bar, [bar] { bar->Open(); });
    CommandActions::Serve(actions_->FindNext(), bar, [bar] { bar->FindNext(); });
    CommandActions::Serve(actions_->FindPrevious(), bar, [bar] { bar->FindPrevious(); });
    dayCommands_.reset();
    dayCommands_ = std::make_unique<DayCommands>(
        app_.Document(), *view, *quorvBar_, [this] { return app_.Display().confirmDelete; },
        *actions_);
    // After an entry was added, changed or deleted (the day's commands run first, having been
    // connected first) the upcoming days are read again.
    for (QAction* change : {actions_->NewItem(), actions_->EditItem(), actions_->DeleteItem()})
        connect(change, &QAction::triggered, dayCommands_.get(), [this] { RefreshUpcomingDays(); });
    dayCommands_->SetHistory(&history_, [this] { UpdateUndoActions(); });
    FollowDataFolder();
}

void CMainFrame::UpdateQuorvBarCheck() {
    actions_->ToggleQuorvBar()->setChecked(!dateBar_->isHidden());
}

void CMainFrame::OnViewQuorvBar() {
    if (!dateBar_->isHidden()) {
        dateBar_->hide();
    } else {
        addToolBar(Qt::TopToolBarArea, dateBar_); // docks it at the top again
        dateBar_->show();
    }
    UpdateQuorvBarCheck();
}

void CMainFrame::OnViewOptions() {
    QtChoosers qtChoosers;
    Choosers& choosers = choosers_ != nullptr ? *choosers_ : qtChoosers;
    // A new font or background colour shows at once.
    COptionsDlg dialog(
        app_.Display(), app_.Settings(), choosers,
        [this] {
            app_.RebuildDisplayFont();
            if (view_ != nullptr)
                view_->ApplyDisplayFormat();
            ShowCurrentDay(app_.Document());
        },
        this);
    dialog.SetConfirmDelete(app_.Display().confirmDelete);
    if (dialog.exec() != QDialog::Accepted)
        return;
    app_.Display().confirmDelete = dialog.ConfirmDelete();
    ApplyDateOrderChoice(dialog.DateOrder());
    quorvBar_->ApplyDateStyle();
    app_.Document().SetDirectory(DataDirectory(dialog.DirectoryText()));
    app_.ShowingConfiguredFolder();
    FollowDataFolder();
    quorvBar_->GoToDate();
    if (upcoming_ != nullptr)
        upcoming_->SetDayCount(dialog.UpcomingDays());
    RefreshUpcomingDays(); // the folder may be another one
    if (conflictBar_ != nullptr)
        conflictBar_->Refresh();
}

QMenu* CMainFrame::createPopupMenu() {
    return nullptr; // the bar is switched from the View menu only
}

void CMainFrame::ShowAsSaved() {
    if (startMaximized_)
        showMaximized();
    else
        show();
}

bool CMainFrame::InNormalState() const {
    return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) ==
           0;
}

WindowPlacement CMainFrame::CurrentPlacement() const {
    WindowPlacement placement;
    QRect outer = frameGeometry();
    // Maximised or full screen, the normal (restored) rectangle is the one to come back to. Its
    // frame is the one measured in the normal state: a window manager draws a maximised window
    // with other margins (no border, often a thinner title). A window that has not yet been shown
    // in its normal state in this run still has the rectangle it was given at start.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        outer = normalMargins_ ? normalGeometry().marginsAdded(*normalMargins_) : savedOuter_;
        placement.maximized = (windowState() & Qt::WindowMaximized) != 0;
    }
    placement.width = outer.width();
    placement.height = outer.height();
    placement.left = outer.left();
    placement.top = outer.top();
    return placement;
}

void CMainFrame::SaveLayoutAndSettings() {
    SettingsStore& settings = app_.Settings();
    settings.WriteString(settings::kBarStateSection, settings::kBarStateKey,
                         saveState().toBase64().toStdString());
    CurrentPlacement().Write(settings);
    app_.Display().WriteAtClose(settings);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    SaveLayoutAndSettings();
    // The day text is never a document to save: closing asks nothing.
    event->accept();
}

void CMainFrame::MeasureFrame() {
    // The margins that come with the normal state's geometry, for saving it while maximised.
    // (The state change itself still comes with the old state's geometry.)
    if (InNormalState() && isVisible() && windowHandle() != nullptr)
        normalMargins_ = CurrentFrameMargins(*windowHandle());
    CorrectOuterSize();
}

void CMainFrame::CorrectOuterSize() {
    // A window that starts maximised keeps the saved size for the first time it is restored:
    // only then does its normal frame show.
    if (!pendingOuterSize_.isValid() || windowHandle() == nullptr || !InNormalState())
        return;
    // Applied again while the frame settles (until the settle timer drops the saved size), but
    // only when the frame changed: a size the user chose meanwhile stays.
    const QMargins margins = CurrentFrameMargins(*windowHandle());
    if (margins.isNull() || margins == appliedMargins_)
        return;
    appliedMargins_ = margins;
    const QSize outer = pendingOuterSize_;
    resize(outer.width() - margins.left() - margins.right(),
           outer.height() - margins.top() - margins.bottom());
    // Restored from a maximised start, the window manager puts the frame back where it was placed
    // at start, while the position reported so far may still be the maximised one's.
    if (startMaximized_)
        return;
    // A minimum size larger than the saved one leaves the frame's margins to place again.
    const QRect fitted =
        OnSomeScreen(WindowPlacement{frameGeometry().width(), frameGeometry().height(),
                                     frameGeometry().x(), frameGeometry().y(), false},
                     QSize());
    if (fitted.topLeft() != frameGeometry().topLeft())
        move(fitted.topLeft());
}

namespace {
// The first data file among the dropped items (a local file named *.qrv), or an empty text.
QString DroppedDataFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".qrv"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}
} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedDataFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// A dropped data file shows its folder's almanac at the file's month, for this run.
void CMainFrame::dropEvent(QDropEvent* event) {
    const QString file = DroppedDataFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    OpenDataFile(file.toStdString());
}

void CMainFrame::OpenDataFile(const std::string& path) {
    app_.ShowDataFile(path);
    RefreshUpcomingDays();
}

bool CMainFrame::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowStateChange:
        // Once the window has been in its normal state for a while, a late-reported frame no
        // longer changes a size the user may have chosen since.
        if (InNormalState() && pendingOuterSize_.isValid())
            QTimer::singleShot(kFrameSettleMilliseconds, this, [this] {
                if (InNormalState())
                    pendingOuterSize_ = QSize();
            });
        // Leaving the maximised state, the window still has that state's geometry and margins
        // here: the size is corrected when the normal geometry arrives.
        if (event->type() == QEvent::Show) {
            if (frameAnnouncements_ == nullptr && windowHandle() != nullptr) {
                // Queued: the announcement arrives while the window system's events are read.
                frameAnnouncements_ = std::make_unique<FrameAnnouncements>([this] {
                    QMetaObject::invokeMethod(
                        this, [this] { MeasureFrame(); }, Qt::QueuedConnection);
                });
                frameAnnouncements_->Watch(*windowHandle());
            }
            CorrectOuterSize();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        MeasureFrame();
        break;
    case QEvent::Expose:
        CorrectOuterSize();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

} // namespace qv
