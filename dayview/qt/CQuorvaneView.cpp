#include "dayview/qt/CQuorvaneView.h"

#include "dayview/DayDisplay.h"
#include "dayview/qt/ViewKeys.h"
#include "dayview/qt/ViewText.h"
#include "ports/Clock.h"
#include "settings/DisplaySettings.h"
#include "settings/qt/DesktopDateStyle.h"
#include "settings/qt/QtDisplayConversion.h"
#include "settings/qt/QtTranslation.h"
#include "store/CQuorvaneDoc.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace qv {

namespace {
// Where the text has no explicit stop left, tabs fall every half inch.
constexpr int kDefaultTabTwips = 720;

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

CQuorvaneView::CQuorvaneView(CQuorvaneDoc& document, const DisplaySettings& display,
                             const QFont& font, QWidget* parent)
    : QPlainTextEdit(parent), document_(document), display_(display), font_(font) {
    setObjectName(QStringLiteral("QuorvaneView"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setUndoRedoEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAccessibleDescription(
        QtTr("The birthdays, events and reminders of the day. The arrow keys prepare "
             "another date, Enter shows it."));
    document_.AttachView(this);
    qApp->installEventFilter(this); // for the desktop's theme switches
}

CQuorvaneView::~CQuorvaneView() {
    if (document_.View() == this)
        document_.AttachView(nullptr);
}

void CQuorvaneView::keyPressEvent(QKeyEvent* event) {
    if (ViewKeyMap::ActionFor(ViewKeys::Describe(*event)) == ViewKeyAction::MoveCaret) {
        // Ctrl+arrow stands for the arrow alone, which the date bar takes.
        QKeyEvent caretKey(QEvent::KeyPress, event->key(),
                           event->modifiers() & ~Qt::ControlModifier, event->text(),
                           event->isAutoRepeat());
        QPlainTextEdit::keyPressEvent(&caretKey);
        event->accept();
        return;
    }
    if (dateKey_ && commands_ != nullptr && ViewKeys::Handle(*event, dateKey_, *commands_)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CQuorvaneView::OnInitialUpdate() {
    ShowDay(document_, document_.ClockSource().Today());
}

bool CQuorvaneView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) {
            event->ignore(); // the window's shortcut runs
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CQuorvaneView::ReloadDay() {
    const QString before = toPlainText();
    const QTextCursor cursor = textCursor();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    const int scrolledDown = verticalScrollBar()->value();
    const int scrolledRight = horizontalScrollBar()->value();
    ShowDay(document_, document_.CurrentDate());
    if (toPlainText() != before)
        return;
    QTextCursor kept(document());
    kept.setPosition(anchor);
    kept.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(kept);
    verticalScrollBar()->setValue(scrolledDown);
    horizontalScrollBar()->setValue(scrolledRight);
}

void CQuorvaneView::ApplyDisplayFormat() {
    clear();
    setFont(font_);

    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : ScreenDotsPerInch();
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabs(
        {QTextOption::Tab(TwipsToPixels(display_.FirstTabStopTwips(), dpi), QTextOption::LeftTab),
         QTextOption::Tab(TwipsToPixels(display_.SecondTabStopTwips(), dpi),
                          QTextOption::LeftTab)});
    option.setTabStopDistance(TwipsToPixels(kDefaultTabTwips, dpi));
    document()->setDefaultTextOption(option);

    ApplyColours();
}

void CQuorvaneView::ApplyColours() {
    if (applyingColours_)
        return;
    applyingColours_ = true;
    // The chosen colours, or the desktop's where none was chosen (read again whenever the
    // desktop switches its theme); a text colour that would not read on the background is made
    // readable.
    const ShownColours shown = ColoursShownOn(display_, QApplication::palette(this));
    const QColor text = ColourFromRef(shown.text);
    QPalette colours = palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::Base, ColourFromRef(shown.background));
    }
    setPalette(colours);
    viewport()->update();
    applyingColours_ = false;
}

bool CQuorvaneView::eventFilter(QObject* watched, QEvent* event) {
    // The desktop switched its theme: the application tells its windows, not the widgets in
    // them whose colours were set.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !formatPending_)
        ApplyColours();
    return QPlainTextEdit::eventFilter(watched, event);
}

void CQuorvaneView::ApplyFormatIfPending() {
    if (!formatPending_)
        return;
    ApplyDisplayFormat();
    formatPending_ = false;
}

void CQuorvaneView::MakeReadOnly() {
    setReadOnly(true);
    // Read-only, the caret still moves and selects from the keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CQuorvaneView::ShowDayText(const std::string& text) {
    ApplyFormatIfPending();
    MakeReadOnly();
    setPlainText(ViewTextOf(text));
}

void CQuorvaneView::ShowNoFileText(const std::string& text) {
    ApplyFormatIfPending();
    setPlainText(ViewTextOf(text));
}

QString CQuorvaneView::AccessibleNameFor(const CalendarDate& date) {
    // Translators: the name a screen reader gives the day text; {1} is the day's long date.
    // The long date in the locale the program's dates follow: the language of the window.
    return QtTrFormat("Entries for {1}",
                      {DesktopDateLocale().toString(QDate(date.year, date.month, date.day),
                                                    QLocale::LongFormat)});
}

void CQuorvaneView::SetCaption(const std::string& caption) {
    // Every load sets the caption first. The caption is not read out while the text has the
    // focus: a screen reader hears of a new day through the text's name, which names the day
    // (a new name is an event it reads out; the same day again is no news).
    if (const QString name = AccessibleNameFor(document_.CurrentDate()); name != accessibleName())
        setAccessibleName(name);
    caption_ = caption;
    window()->setWindowTitle(QString::fromStdString(caption_ + captionNote_));
}

void CQuorvaneView::SetCaptionNote(const std::string& note) {
    captionNote_ = note;
    if (!caption_.empty())
        window()->setWindowTitle(QString::fromStdString(caption_ + captionNote_));
}

std::string CQuorvaneView::SelectedText() const {
    return DayTextOf(textCursor().selectedText());
}

int CQuorvaneView::FirstVisibleLine() const {
    const QTextBlock block = firstVisibleBlock();
    return block.isValid() ? block.blockNumber() : 0;
}

void CQuorvaneView::ScrollDown(int lines) {
    if (lines <= 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int target =
        bar->value() > bar->maximum() - lines ? bar->maximum() : bar->value() + lines;
    bar->setValue(target);
}

bool CQuorvaneView::FindAndSelect(const std::string& text) {
    const QString wanted = ViewTextOf(text);
    if (wanted.isEmpty())
        return false;
    // The whole text with one LF between lines: its offsets are the cursor positions.
    QString all;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            all += QLatin1Char('\n');
        all += block.text();
    }
    for (qsizetype at = all.indexOf(wanted, 0, Qt::CaseSensitive); at >= 0;
         at = all.indexOf(wanted, at + 1, Qt::CaseSensitive)) {
        const qsizetype end = at + wanted.size();
        // Whole words: the match neither continues a word before it nor runs into one after.
        const bool startsWord =
            at == 0 || !IsWordCharacter(all[at - 1]) || !IsWordCharacter(all[at]);
        const bool endsWord =
            end == all.size() || !IsWordCharacter(all[end]) || !IsWordCharacter(all[end - 1]);
        if (!startsWord || !endsWord)
            continue;
        QTextCursor cursor(document());
        cursor.setPosition(static_cast<int>(at));
        cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        return true;
    }
    return false;
}

} // namespace qv
