/*
 * Implements the clickable link label and the shared routine that opens a link target. A click,
 * Enter, Space or a screen reader's press action all lead to OpenTarget. That calls OpenLinkTarget
 * with the label's opener and prompter. An accessibility factory, installed once when the first
 * label is made, presents every CLinkLabel as a pressable link.
 */
#include "controls/qt/CLinkLabel.h"

#include "controls/ProgramLinks.h"
#include "controls/qt/MessageBoxPrompter.h"

#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>

namespace qv {

namespace {

// A screen reader meets the label as a link it can press, not as an anonymous pane.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(CLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override {
        // The press action is listed first, ahead of the base widget's actions.
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            static_cast<CLinkLabel*>(widget())->OpenTarget();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Returning null for any other object leaves it to the other factories or Qt's default interfaces.
QAccessibleInterface* LinkLabelInterface(const QString&, QObject* object) {
    auto* link = qobject_cast<CLinkLabel*>(object);
    return link != nullptr ? new LinkLabelAccessible(link) : nullptr;
}

} // namespace

// The label starts with its own message-box prompter, so failures are told even before SetPrompter
// is called.
CLinkLabel::CLinkLabel(QWidget* parent)
    : QWidget(parent), ownPrompter_(std::make_unique<MessageBoxPrompter>(this)),
      opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    prompter_ = ownPrompter_.get();
    // The function-local static runs the lambda once per process, so the factory is installed only
    // once however many labels exist.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LinkLabelInterface);
        return true;
    }();
    (void)factoryInstalled;
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reachable with Tab and opened with Enter or Space, like a button, for keyboard users.
    setFocusPolicy(Qt::StrongFocus);
}

CLinkLabel::~CLinkLabel() = default;

void CLinkLabel::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void CLinkLabel::SetTarget(const QString& target) {
    target_ = target;
    setAccessibleDescription(target);
}

void CLinkLabel::SetFontSource(QWidget* source) {
    fontSource_ = source;
    updateGeometry();
    update();
}

// An empty function is ignored, so opener_ is never empty when OpenLinkTarget calls it.
void CLinkLabel::SetOpener(Opener opener) {
    if (opener)
        opener_ = std::move(opener);
}

QFont CLinkLabel::PaintFont() const {
    // fontSource_ is a QPointer, so once the source widget is destroyed this falls back to the
    // label's own font.
    return fontSource_ != nullptr ? fontSource_->font() : font();
}

QSize CLinkLabel::sizeHint() const {
    const QFontMetrics metrics(PaintFont());
    // The hint is exactly one line of text in the paint font. With the Fixed size policy, the
    // label is never wider or taller than its text.
    return {metrics.horizontalAdvance(text_), metrics.height()};
}

void CLinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(PaintFont());
    // The blue is fixed and does not follow the palette.
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
    if (hasFocus()) { // the style's focus frame, so that the keyboard user sees where Tab went
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
}

void CLinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Ctrl+Enter, Shift+Space and the like fall through to the base class instead of opening
        // the link.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            OpenTarget();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the label opens it, so pressing and then dragging off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OpenTarget();
    QWidget::mouseReleaseEvent(event);
}

bool CLinkLabel::OpenTarget() {
    return OpenLinkTarget(target_, opener_, prompter_);
}

bool OpenLinkTarget(const QString& target, const CLinkLabel::Opener& opener, Prompter* prompter) {
    bool handedOn = false;
    bool opened = false;
    if (links::IsWebAddress(target.toStdString())) {
        const QUrl url(target, QUrl::StrictMode);
        handedOn = url.isValid();
        opened = handedOn && opener(url);
    } else if (!target.isEmpty()) {
        // A local file: only an existing file is handed on, never a folder or anything else.
        const QFileInfo file(target);
        handedOn = file.isFile();
        opened = handedOn && opener(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    // A null prompter makes failures silent. The result is true only when the opener reported
    // success.
    if (opened || prompter == nullptr)
        return opened;
    std::string message = links::kOpenFailedMessage + target.toStdString();
    // The target was fine and nothing on the desktop took it: the user can mend that.
    if (handedOn)
        message += links::kNoBrowserHint;
    prompter->ShowMessage(message, MessageIcon::Stop);
    return false;
}

} // namespace qv
