#include "app/qt/CMainFrame.h"

#include "app/qt/CQuorvaneApp.h"
#include "app/qt/Commands.h"
#include "controls/qt/CBarBitmapButton.h"
#include "controls/qt/QtChoosers.h"
#include "dayview/DayDisplay.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/DayCommands.h"
#include "navigation/qt/COptionsDlg.h"
#include "navigation/qt/CQuorvBar.h"
#include "ports/SettingsStore.h"
#include "store/CQuorvaneDoc.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace qv {

namespace {
// How long after showing the window a late-reported window frame still corrects its size.
constexpr int kFrameSettleMilliseconds = 3000;

// The saved position, unless the window would show too little of itself on every screen (a
// screen since unplugged, a damaged setting): then the default position.
QPoint OnSomeScreen(const WindowPlacement& placement) {
    constexpr int kMinVisible = 48; // pixels each way, enough to grab the window
    const QRect wanted(placement.left, placement.top, placement.width, placement.height);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect shown = screen->availableGeometry().intersected(wanted);
        if (shown.width() >= std::min(kMinVisible, wanted.width()) &&
            shown.height() >= std::min(kMinVisible, wanted.height()))
            return wanted.topLeft();
    }
    return screens.isEmpty() ? wanted.topLeft() : QPoint(0, 0);
}
} // namespace

namespace {
// An icon of the desktop's theme, or none where the theme has no such icon.
QIcon ThemeIcon(const char* name) {
    return QIcon::fromTheme(QString::fromLatin1(name));
}
} // namespace

CMainFrame::CMainFrame(CQuorvaneApp& app) : app_(app) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setAcceptDrops(true); // a data file dropped here is opened like a document

    // The saved size is the outer size, frame included; it is applied to the client area now and
    // corrected by the frame's margins once the window system reports them.
    const WindowPlacement placement = WindowPlacement::Read(app_.Settings());
    resize(placement.width, placement.height);
    move(OnSomeScreen(placement));
    pendingOuterSize_ = QSize(placement.width, placement.height);

    BuildMenu();
    CreateDateBar();
}

CMainFrame::~CMainFrame() {
    CBarBitmapButton::UseHoverFocusFlag(nullptr);
}

QAction* CMainFrame::AddCommand(QMenu* menu, const QString& text, int command, const char* name,
                                const QString& prompt) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setData(command);
    if (!prompt.isEmpty())
        action->setStatusTip(prompt);
    if (menu != nullptr)
        menu->addAction(action);
    actions_[command] = action;
    return action;
}

void CMainFrame::BuildMenu() {
    QMenu* date = menuBar()->addMenu(QStringLiteral("&Date"));
    date->setObjectName(QStringLiteral("menuDate"));
    AddCommand(date, QStringLiteral("&New Item"), command::kNewItem, "actionNewItem")
        ->setIcon(ThemeIcon("document-new"));
    AddCommand(date, QStringLiteral("&Edit Item"), command::kEditItem, "actionEditItem",
               QStringLiteral("Edit a highlighted date entry"))
        ->setIcon(ThemeIcon("document-properties"));
    AddCommand(date, QStringLiteral("&Delete Item"), command::kDeleteItem, "actionDeleteItem",
               QStringLiteral("Delete the selected date item."))
        ->setIcon(ThemeIcon("edit-delete"));
    date->addSeparator();
    // The print shortcut is the view's own key; only the label shows it here.
    AddCommand(date, QStringLiteral("&Print...\tCtrl+P"), command::kPrint, "actionPrint")
        ->setIcon(ThemeIcon("document-print"));
    QAction* send = AddCommand(date, QStringLiteral("Send to &File\tCtrl+S"), command::kSendToFile,
                               "actionSendToFile");
    send->setShortcut(QKeySequence::Save);
    send->setIcon(ThemeIcon("document-save-as"));
    date->addSeparator();
    AddCommand(date, QStringLiteral("Previous Date"), command::kPreviousDate, "actionPreviousDate",
               QStringLiteral("Go to the previous date."))
        ->setIcon(ThemeIcon("go-previous"));
    AddCommand(date, QStringLiteral("Next Date "), command::kNextDate, "actionNextDate",
               QStringLiteral("Go to the next date."))
        ->setIcon(ThemeIcon("go-next"));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Ed&it"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    QAction* copy = AddCommand(edit, QStringLiteral("&Copy\tCtrl+C"), command::kCopy, "actionCopy");
    copy->setShortcuts(QKeySequence::Copy); // Ctrl+C and Ctrl+Insert on this desktop
    copy->setIcon(ThemeIcon("edit-copy"));
    copy->setEnabled(false);
    connect(copy, &QAction::triggered, this, [this] {
        if (view_ != nullptr)
            view_->copy();
    });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    AddCommand(view, QStringLiteral("&Calender"), command::kViewCalendar, "actionCalendar",
               QStringLiteral("Shows the Calender"))
        ->setCheckable(true);
    QAction* bar = AddCommand(view, QStringLiteral("&QuorvBar"), command::kViewQuorvBar,
                              "actionQuorvBar", QStringLiteral("Shows the Quorv Bar"));
    bar->setCheckable(true);
    connect(bar, &QAction::triggered, this, &CMainFrame::OnViewQuorvBar);
    view->addSeparator();
    QAction* options = AddCommand(view, QStringLiteral("&Options..."), command::kViewOptions,
                                  "actionOptions", QStringLiteral("Edit Quorvane options"));
    options->setIcon(ThemeIcon("preferences-system"));
    connect(options, &QAction::triggered, this, &CMainFrame::OnViewOptions);
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateQuorvBarCheck);

    // Help is a command of its own at the end of the menu bar, not a menu.
    QAction* about = AddCommand(nullptr, QStringLiteral("&Help"), command::kAbout, "actionAbout");
    menuBar()->addAction(about);
    connect(about, &QAction::triggered, this, [this] { app_.OnAppAbout(); });

    // Commands whose operations are not wired yet stay disabled.
    for (const int command :
         {command::kNewItem, command::kEditItem, command::kDeleteItem, command::kPrint,
          command::kSendToFile, command::kPreviousDate, command::kNextDate, command::kViewCalendar})
        actions_[command]->setEnabled(false);
}

void CMainFrame::CreateDateBar() {
    dateBar_ = new QToolBar(QStringLiteral("QuorvBar"), this);
    dateBar_->setObjectName(QStringLiteral("QuorvBar"));
    dateBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    dateBar_->setMovable(true);
    dateBar_->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, dateBar_);
    connect(dateBar_, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateQuorvBarCheck);

    CBarBitmapButton::UseHoverFocusFlag(&app_.Display().hoverFocus);
    quorvBar_ = new CQuorvBar(app_.Document(), dateBar_);
    quorvBar_->SetFrame(this);
    dateBar_->addWidget(quorvBar_);
    WireDateCommands();

    const std::string saved =
        app_.Settings().GetString(settings::kBarStateSection, settings::kBarStateKey, "");
    if (!saved.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(saved))); // bad: ignored
    UpdateQuorvBarCheck();
}

void CMainFrame::WireDateCommands() {
    QAction* previous = actions_[command::kPreviousDate];
    connect(previous, &QAction::triggered, quorvBar_, [this] { quorvBar_->OnPreviousDate(); });
    previous->setEnabled(true);
    QAction* next = actions_[command::kNextDate];
    connect(next, &QAction::triggered, quorvBar_, [this] { quorvBar_->OnNextDate(); });
    next->setEnabled(true);

    QAction* calendar = actions_[command::kViewCalendar];
    connect(calendar, &QAction::triggered, quorvBar_, [this] {
        quorvBar_->ToggleCalendar();
        UpdateCalendarCheck();
    });
    connect(quorvBar_, &CQuorvBar::calendarVisibilityChanged, calendar, &QAction::setChecked);
    connect(findChild<QMenu*>(QStringLiteral("menuView")), &QMenu::aboutToShow, this,
            &CMainFrame::UpdateCalendarCheck);
    calendar->setEnabled(true);
}

void CMainFrame::UpdateCalendarCheck() {
    actions_[command::kViewCalendar]->setChecked(quorvBar_->CalendarShown());
}

void CMainFrame::SetView(CQuorvaneView* view) {
    view_ = view;
    view->SetDateBar(quorvBar_);
    setCentralWidget(view);
    QAction* copy = actions_[command::kCopy];
    copy->setEnabled(false);
    connect(view, &QPlainTextEdit::copyAvailable, copy, &QAction::setEnabled);

    DayCommands::MenuActions menu;
    menu.newItem = actions_[command::kNewItem];
    menu.editItem = actions_[command::kEditItem];
    menu.deleteItem = actions_[command::kDeleteItem];
    menu.print = actions_[command::kPrint];
    menu.sendToFile = actions_[command::kSendToFile];
    dayCommands_.reset();
    dayCommands_ = std::make_unique<DayCommands>(
        app_.Document(), *view, *quorvBar_, [this] { return app_.Display().confirmDelete; }, menu);
}

QAction* CMainFrame::CommandAction(int command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void CMainFrame::UpdateQuorvBarCheck() {
    actions_[command::kViewQuorvBar]->setChecked(!dateBar_->isHidden());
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
    app_.Document().SetDirectory(DataDirectory(dialog.DirectoryText()));
    quorvBar_->GoToDate();
}

QMenu* CMainFrame::createPopupMenu() {
    return nullptr; // the bar is switched from the View menu only
}

WindowPlacement CMainFrame::CurrentPlacement() const {
    const QRect outer = frameGeometry();
    QPoint corner = outer.topLeft();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        const QMargins margins =
            windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
        corner = normalGeometry().topLeft() - QPoint(margins.left(), margins.top());
    }
    WindowPlacement placement;
    placement.width = outer.width();
    placement.height = outer.height();
    placement.left = corner.x();
    placement.top = corner.y();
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

void CMainFrame::CorrectOuterSize() {
    if (!pendingOuterSize_.isValid() || windowHandle() == nullptr)
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        pendingOuterSize_ = QSize();
        return;
    }
    const QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull())
        return;
    const QSize outer = pendingOuterSize_;
    pendingOuterSize_ = QSize();
    resize(outer.width() - margins.left() - margins.right(),
           outer.height() - margins.top() - margins.bottom());
}

namespace {
// Data files among the dropped items: local files named *.qrv.
bool HoldsDataFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".qrv")))
            return true;
    return false;
}
} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (HoldsDataFile(event->mimeData()))
        event->acceptProposedAction();
}

// Opening a data file shows the current date again, read from the data directory.
void CMainFrame::dropEvent(QDropEvent* event) {
    if (!HoldsDataFile(event->mimeData()))
        return;
    event->acceptProposedAction();
    if (quorvBar_ != nullptr)
        quorvBar_->OnTodaysDate();
}

bool CMainFrame::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        QTimer::singleShot(kFrameSettleMilliseconds, this, [this] { pendingOuterSize_ = QSize(); });
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
        CorrectOuterSize();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

} // namespace qv
