#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QUrl;

namespace qv {

class Prompter;

// A line of blue text that opens its target (a web address or a local file) with the desktop's
// default handler when clicked, or with Enter or Space once Tab has given it the focus. It paints
// its own text in the font of another control.
class CLinkLabel : public QWidget {
    Q_OBJECT
public:
    // Hands a URL to the desktop; false when nothing could open it.
    using Opener = std::function<bool(const QUrl&)>;

    explicit CLinkLabel(QWidget* parent = nullptr);
    ~CLinkLabel() override;

    // The target is also what a screen reader tells of the link beside its text.
    void SetTarget(const QString& target);
    const QString& Target() const { return target_; }
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // The control whose font the text is painted in; without one the label's own font serves.
    void SetFontSource(QWidget* source);
    // Where failures are told (message boxes until one is given).
    void SetPrompter(Prompter* prompter) { prompter_ = prompter; }
    // How targets are opened (the desktop's default handler until one is given).
    void SetOpener(Opener opener);

    // Opens the target: a web address as it is, anything else as a local file, which must
    // exist. On failure the user is told, with the target. True when the target was handed on.
    bool OpenTarget();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont PaintFont() const;

    QString target_;
    QString text_;
    QPointer<QWidget> fontSource_;
    Prompter* prompter_ = nullptr;
    std::unique_ptr<Prompter> ownPrompter_;
    Opener opener_;
};

// Opens `target` as a link label does: a web address as it is, anything else as a local file,
// which must exist. On failure the user is told through `prompter` (when given), with the target.
bool OpenLinkTarget(const QString& target, const CLinkLabel::Opener& opener, Prompter* prompter);

} // namespace qv
