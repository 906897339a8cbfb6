#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace qv {

// The font chooser: Qt's font dialog (family, style, size, effects) with a text colour among the
// effects, previewed in the sample.
class FontColourDialog : public QDialog {
    Q_OBJECT
public:
    FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    QFont SelectedFont() const;
    QColor SelectedColour() const { return colour_; }
    // Sets the text colour as if the user had picked it.
    void SetColour(const QColor& colour);

    QPushButton* ColourButton() const { return colourButton_; }

private:
    void PickColour();
    void NameFontControls();

    QFontDialog* fonts_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    QColor colour_;
};

} // namespace qv
