#include "dayview/qt/DayFindBar.h"

#include "settings/qt/QtTranslation.h"
#include "text/CaseFold.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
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

// The number of UTF-16 units in the first `bytes` bytes of `utf8`.
int Utf16Length(const QByteArray& utf8, std::size_t bytes) {
    return static_cast<int>(
        QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(bytes)).size());
}

// Selects the match of `matcher` nearest `position` in `direction`: forward the first one that
// starts at or after it, backward the last one that starts before it; a null cursor when the
// rest of the day holds none. Each line (block) is matched on its own, as the almanac's search
// matches each stored line, with the matcher every find of the program shares.
QTextCursor FindFrom(QTextDocument& document, const text::CaseInsensitiveMatcher& matcher,
                     int position, bool forward) {
    QTextBlock block = document.findBlock(position);
    bool first = true;
    for (; block.isValid(); block = forward ? block.next() : block.previous(), first = false) {
        const QString text = block.text();
        const QByteArray utf8 = text.toUtf8();
        const std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        // From the start of a line forward or its end backward; in the first line, from the
        // position.
        std::size_t start = forward ? 0 : bytes.size() + 1;
        if (first)
            start =
                static_cast<std::size_t>(text.left(position - block.position()).toUtf8().size());
        const auto range =
            forward ? matcher.FindFirst(bytes, start) : matcher.FindLast(bytes, start);
        if (!range)
            continue;
        QTextCursor found(&document);
        found.setPosition(block.position() + Utf16Length(utf8, range->first));
        found.setPosition(block.position() + Utf16Length(utf8, range->second),
                          QTextCursor::KeepAnchor);
        return found;
    }
    return QTextCursor();
}

} // namespace

DayFindBar::DayFindBar(QPlainTextEdit& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("dayFindBar"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QtTr("&Find:"), this);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("dayFindBox"));
    box_->setClearButtonEnabled(true);
    label->setBuddy(box_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("dayFindStatus"));
    // Translators: the buttons of the find bar under the day text: previous match, next match,
    // close the bar.
    QToolButton* previous = MakeButton(QtTrIn("find", "Previous"), "go-up", "dayFindPrevious",
                                       QtTr("Find the previous match (Shift+F3)"), this);
    QToolButton* next = MakeButton(QtTrIn("find", "Next"), "go-down", "dayFindNext",
                                   QtTr("Find the next match (F3)"), this);
    QToolButton* close = MakeButton(QtTrIn("find", "Close"), "window-close", "dayFindClose",
                                    QtTr("Close the find bar (Escape)"), this);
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
    const text::CaseInsensitiveMatcher matcher(wanted.toStdString());
    const bool forward = direction == Direction::Forward;
    const QTextCursor selection = view_.textCursor();
    const int from =
        fromSelectionStart || !forward ? selection.selectionStart() : selection.selectionEnd();
    QTextDocument& document = *view_.document();
    QTextCursor found = FindFrom(document, matcher, from, forward);
    if (found.isNull()) // round the day's end
        found = FindFrom(document, matcher, forward ? 0 : document.characterCount() - 1, forward);
    if (found.isNull()) {
        status_->setText(QtTr("Not found"));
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
