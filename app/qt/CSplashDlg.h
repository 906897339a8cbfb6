#pragma once

#include <QSplashScreen>

namespace qv {

// The start-up window: the program's picture beside a short credits text, with an etched line
// between them.
class CSplashDlg : public QSplashScreen {
    Q_OBJECT
public:
    CSplashDlg();

    // The credits text shown beside the picture.
    static QString CreditsText();
    // The program's picture at a given size.
    static QPixmap Picture(int size);

private:
    static QPixmap Compose();
};

} // namespace qv
