#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QPalette;

namespace qv {

// One picture of a picture button: what it shows and in which state.
struct ButtonPicture {
    enum class Glyph {
        // Date bar, 24 x 24.
        GoDate,
        NewEntry,
        PreviousDate,
        NextDate,
        SendToFile,
        Calendar,
        Print,
        // Calendar picker, 45 x 34.
        YearBack,
        MonthBack,
        MonthForward,
        YearForward,
    };
    enum class Look { Normal, Pressed, Focused, Disabled };

    Glyph glyph = Glyph::GoDate;
    Look look = Look::Normal;

    friend bool operator==(const ButtonPicture&, const ButtonPicture&) = default;
};

// The program's button artwork, drawn as vectors in the colours of the palette it is given, so
// that it follows light and dark themes and stays sharp at any scale.
class ButtonPictures {
public:
    // Whether the picture is part of the artwork (values outside the enumerations are not).
    static bool Exists(const ButtonPicture& picture);
    // Draws the picture filling `box`; nothing for a picture that does not exist.
    static void Paint(const ButtonPicture& picture, QPainter& painter, const QRect& box,
                      const QPalette& palette);
    // A short description of what the button does, for its tool tip.
    static QString ToolTip(ButtonPicture::Glyph glyph);
    // An arrow along the row it stands in (go, previous and next date, the calendar's moves):
    // drawn mirrored in a right-to-left layout, where forward is to the left.
    static bool PointsAlongTheRow(ButtonPicture::Glyph glyph);
};

} // namespace qv
