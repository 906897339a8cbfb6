#pragma once

#include <QProxyStyle>

namespace qv {

// The program's style: the toolkit's own, except that its standard icons are made when they are
// first drawn or measured rather than when a widget asks for them. The menu bar, the tool bar
// and the dock windows ask for their buttons' icons as they are built, and making an icon from
// its picture file has every image format plugin loaded to look at the file, at every start,
// for buttons that mostly never show.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style named `baseStyleKey` (the one the application chose).
    explicit DeferredIconStyle(const QString& baseStyleKey);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace qv
