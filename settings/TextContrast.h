#pragma once

#include "settings/DisplaySettings.h"

namespace qv {

// How well text of one colour reads on another, by the WCAG 2 rule: the relative luminance of
// each colour and the ratio (lighter + 0.05) / (darker + 0.05), from 1 (none) to 21 (black on
// white).
class TextContrast {
public:
    // The least ratio at which normal text reads (WCAG level AA).
    static constexpr double kReadableRatio = 4.5;

    // 0 for black to 1 for white.
    static double RelativeLuminance(ColorRef colour);
    static double Ratio(ColorRef first, ColorRef second);
    // `wanted` when it reads on `background`; otherwise `wanted` made darker or lighter (mixed
    // with black or white, whichever reads better on the background) just far enough to reach
    // the readable ratio, so that a chosen colour keeps its hue where it can.
    static ColorRef Readable(ColorRef wanted, ColorRef background);
};

// The colours the day is shown in: the chosen ones, the desktop's where none was chosen, and the
// text made readable on the background.
struct ShownColours {
    ColorRef background = 0;
    ColorRef text = 0;
};
ShownColours ColoursShown(const DisplaySettings& display, ColorRef desktopBackground,
                          ColorRef desktopText);

} // namespace qv
