#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qv {

// The find bar of the day view: a small strip over the bottom of the day text with a text box,
// previous and next buttons and a close button. Typing finds the text from where the selection
// starts; Enter and the buttons (and the window's F3 and Shift+F3) find the next and previous
// match, going round the day's end; Escape closes the bar and gives the keys back to the text.
// Matching is the almanac search's (text/CaseFold.h): case and the spelling of accents are ignored.
class DayFindBar : public QWidget {
    Q_OBJECT
public:
    explicit DayFindBar(QPlainTextEdit& view);

    // Shows the bar with its text selected and the keyboard focus in its box.
    void Open();
    void Close();

    // Selects the next or previous match in the day text; false, with "Not found" shown, when
    // the text holds none. With the bar closed (or its box empty) the bar opens instead.
    bool FindNext();
    bool FindPrevious();

    QLineEdit* Box() const { return box_; }
    QString Status() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Direction { Forward, Backward };
    bool Find(Direction direction, bool fromSelectionStart);
    void PlaceOverView();

    QPlainTextEdit& view_;
    QLineEdit* box_;
    QLabel* status_;
};

} // namespace qv
