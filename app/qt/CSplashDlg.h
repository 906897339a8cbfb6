#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

namespace qv {

// The start-up window: the program's picture beside a short credits text, with an etched line
// between them. It paints itself straight onto its window, so that start-up holds no second
// copy of the whole window as a picture.
class CSplashDlg : public QWidget {
    Q_OBJECT
public:
    CSplashDlg();

    // The credits text shown beside the picture.
    static QString CreditsText();
    // The program's picture at a given size.
    static QImage Picture(int size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFont titleFont_;
    QFont bodyFont_;
    QImage picture_;
    int titleHeight_ = 0;
    int textWidth_ = 0;
    int textHeight_ = 0;
    int creditsHeight_ = 0;
};

} // namespace qv
