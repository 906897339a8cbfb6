#include "dayview/qt/DayFindBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>

namespace qv {

namespace {

QToolButton* MakeButton(const QString& text, const char* icon, const char* name,
                        const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // the keys stay in the box
    return button;
}

} // namespace

DayFindBar::DayFindBar(QPlainTextEdit& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("dayFindBar"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QStringLiteral("&Find:"), this);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("dayFindBox"));
    box_->setClearButtonEnabled(true);
    label->setBuddy(box_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("dayFindStatus"));
    QToolButton* previous = MakeButton(QStringLiteral("Previous"), "go-up", "dayFindPrevious",
                                       QStringLiteral("Find the previous match (Shift+F3)"), this);
    QToolButton* next = MakeButton(QStringLiteral("Next"), "go-down", "dayFindNext",
                                   QStringLiteral("Find the next match (F3)"), this);
    QToolButton* close = MakeButton(QStringLiteral("Close"), "window-close", "dayFindClose",
                                    QStringLiteral("Close the find bar (Escape)"), this);
    layout->addWidget(label);
    layout->addWidget(box_, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(status_);
    layout->addWidget(close);

    // Find as you type: the match may grow from where the selection starts.
    connect(box_, &QLineEdit::textEdited, this, [this] { Find(Direction::Forward, true); });
    connect(box_, &QLineEdit::returnPressed, this, [this] {
        if (QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
            FindPrevious();
        else
            FindNext();
    });
    connect(previous, &QToolButton::clicked, this, &DayFindBar::FindPrevious);
    connect(next, &QToolButton::clicked, this, &DayFindBar::FindNext);
    connect(close, &QToolButton::clicked, this, &DayFindBar::Close);

    view_.installEventFilter(this);
    hide();
}

void DayFindBar::Open() {
    PlaceOverView();
    show();
    raise();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

void DayFindBar::Close() {
    hide();
    status_->clear();
    view_.setFocus(Qt::OtherFocusReason);
}

bool DayFindBar::FindNext() {
    if (isHidden() || box_->text().isEmpty()) {
        Open();
        if (box_->text().isEmpty())
            return false;
    }
    return Find(Direction::Forward, false);
}

bool DayFindBar::FindPrevious() {
    if (isHidden() || box_->text().isEmpty()) {
        Open();
        if (box_->text().isEmpty())
            return false;
    }
    return Find(Direction::Backward, false);
}

QString DayFindBar::Status() const {
    return status_->text();
}

bool DayFindBar::Find(Direction direction, bool fromSelectionStart) {
    const QString wanted = box_->text();
    status_->clear();
    if (wanted.isEmpty())
        return false;
    QTextDocument::FindFlags flags; // no FindCaseSensitively: case is ignored
    if (direction == Direction::Backward)
        flags |= QTextDocument::FindBackward;
    QTextCursor from = view_.textCursor();
    if (fromSelectionStart)
        from.setPosition(from.selectionStart());
    QTextDocument* document = view_.document();
    QTextCursor found = document->find(wanted, from, flags);
    if (found.isNull()) { // round the day's end
        QTextCursor edge(document);
        edge.movePosition(direction == Direction::Forward ? QTextCursor::Start : QTextCursor::End);
        found = document->find(wanted, edge, flags);
    }
    if (found.isNull()) {
        status_->setText(QStringLiteral("Not found"));
        return false;
    }
    view_.setTextCursor(found);
    view_.ensureCursorVisible();
    return true;
}

bool DayFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Resize && !isHidden())
        PlaceOverView();
    return QWidget::eventFilter(watched, event);
}

void DayFindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    // What the box leaves (Enter, the arrow keys) must not reach the day text, where it would
    // load or prepare a date.
    event->accept();
}

// Across the bottom of the text, left of the vertical scroll bar when it shows.
void DayFindBar::PlaceOverView() {
    const QRect area = view_.viewport()->geometry();
    const int height = sizeHint().height();
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

} // namespace qv
