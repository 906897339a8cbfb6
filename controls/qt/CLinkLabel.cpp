#include "controls/qt/CLinkLabel.h"

#include "controls/ProgramLinks.h"
#include "controls/qt/MessageBoxPrompter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace qv {

CLinkLabel::CLinkLabel(QWidget* parent)
    : QWidget(parent), ownPrompter_(std::make_unique<MessageBoxPrompter>(this)),
      opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    prompter_ = ownPrompter_.get();
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

CLinkLabel::~CLinkLabel() = default;

void CLinkLabel::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void CLinkLabel::SetFontSource(QWidget* source) {
    fontSource_ = source;
    updateGeometry();
    update();
}

void CLinkLabel::SetOpener(Opener opener) {
    if (opener)
        opener_ = std::move(opener);
}

QFont CLinkLabel::PaintFont() const {
    return fontSource_ != nullptr ? fontSource_->font() : font();
}

QSize CLinkLabel::sizeHint() const {
    const QFontMetrics metrics(PaintFont());
    return {metrics.horizontalAdvance(text_), metrics.height()};
}

void CLinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(PaintFont());
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OpenTarget();
    QWidget::mouseReleaseEvent(event);
}

bool CLinkLabel::OpenTarget() {
    return OpenLinkTarget(target_, opener_, prompter_);
}

bool OpenLinkTarget(const QString& target, const CLinkLabel::Opener& opener, Prompter* prompter) {
    bool opened = false;
    if (links::IsWebAddress(target.toStdString())) {
        const QUrl url(target, QUrl::StrictMode);
        opened = url.isValid() && opener(url);
    } else if (!target.isEmpty()) {
        // A local file: only an existing file is handed on, never a folder or anything else.
        const QFileInfo file(target);
        opened = file.isFile() && opener(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    if (!opened && prompter != nullptr)
        prompter->ShowMessage(links::kOpenFailedMessage + target.toStdString(), MessageIcon::Stop);
    return opened;
}

} // namespace qv
