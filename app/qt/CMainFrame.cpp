#include "app/qt/CMainFrame.h"

#include "app/qt/CQuorvaneApp.h"
#include "app/qt/CommandActions.h"
#include "controls/qt/CBarBitmapButton.h"
#include "controls/qt/QtChoosers.h"
#include "dayview/DayDisplay.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/DayCommands.h"
#include "navigation/qt/COptionsDlg.h"
#include "navigation/qt/CQuorvBar.h"
#include "ports/Clock.h"
#include "ports/SettingsStore.h"
#include "store/CQuorvaneDoc.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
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
// How often the window looks whether the date has changed: shortly after midnight it moves on.
constexpr int kMidnightCheckMilliseconds = 30 * 1000;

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

    actions_ = new CommandActions(this);
    BuildMenu();
    CreateDateBar();
    ServeWindowCommands();

    lastToday_ = app_.ClockSource().Today();
    auto* midnightWatch = new QTimer(this);
    connect(midnightWatch, &QTimer::timeout, this, &CMainFrame::FollowMidnight);
    midnightWatch->start(kMidnightCheckMilliseconds);
}

void CMainFrame::FollowMidnight() {
    const CalendarDate today = app_.ClockSource().Today();
    if (today == lastToday_)
        return;
    const bool showingToday = app_.Document().CurrentDay().date == lastToday_;
    lastToday_ = today;
    if (showingToday && actions_->TodaysDate()->isEnabled())
        actions_->TodaysDate()->trigger(); // loads today and sets the caption
}

CMainFrame::~CMainFrame() {
    CBarBitmapButton::UseHoverFocusFlag(nullptr);
}

void CMainFrame::BuildMenu() {
    QMenu* date = menuBar()->addMenu(QStringLiteral("&Date"));
    date->setObjectName(QStringLiteral("menuDate"));
    date->addActions({actions_->NewItem(), actions_->EditItem(), actions_->DeleteItem()});
    date->addSeparator();
    date->addActions({actions_->Print(), actions_->SendToFile()});
    date->addSeparator();
    date->addActions({actions_->PreviousDate(), actions_->NextDate()});

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Ed&it"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    edit->addAction(actions_->Copy());

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    view->addActions({actions_->ToggleCalendar(), actions_->ToggleQuorvBar()});
    view->addSeparator();
    view->addAction(actions_->Options());
    // The check marks are read again whenever the menu opens.
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateQuorvBarCheck);
    connect(view, &QMenu::aboutToShow, this, &CMainFrame::UpdateCalendarCheck);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    help->addAction(actions_->HelpTopics());
    help->addSeparator();
    help->addAction(actions_->About());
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
    CommandActions::Serve(actions_->Options(), this, [this] { OnViewOptions(); });
    CommandActions::Serve(actions_->HelpTopics(), this, [this] { app_.OnHelpTopics(); });
    CommandActions::Serve(actions_->About(), this, [this] { app_.OnAppAbout(); });
}

void CMainFrame::UpdateCalendarCheck() {
    actions_->ToggleCalendar()->setChecked(quorvBar_->CalendarShown());
}

void CMainFrame::SetView(CQuorvaneView* view) {
    view_ = view;
    view->SetDateBar(quorvBar_);
    view->SetCommands(actions_);
    setCentralWidget(view);
    dayCommands_.reset();
    dayCommands_ = std::make_unique<DayCommands>(
        app_.Document(), *view, *quorvBar_, [this] { return app_.Display().confirmDelete; },
        *actions_);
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
