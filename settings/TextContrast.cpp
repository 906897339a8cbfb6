#include "settings/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// The linear light of one 8-bit sRGB channel.
double Linear(unsigned channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

unsigned Channel(ColorRef colour, int shift) {
    return (colour >> shift) & 0xFFu;
}

// `colour` moved `step` 255ths of the way to `target`.
ColorRef Mixed(ColorRef colour, ColorRef target, unsigned step) {
    ColorRef mixed = 0;
    for (const int shift : {0, 8, 16}) {
        const unsigned from = Channel(colour, shift);
        const unsigned to = Channel(target, shift);
        const unsigned channel = (from * (255 - step) + to * step + 127) / 255;
        mixed |= static_cast<ColorRef>(channel) << shift;
    }
    return mixed;
}

} // namespace

double TextContrast::RelativeLuminance(ColorRef colour) {
    // ColorRef is 0x00BBGGRR.
    return 0.2126 * Linear(Channel(colour, 0)) + 0.7152 * Linear(Channel(colour, 8)) +
           0.0722 * Linear(Channel(colour, 16));
}

double TextContrast::Ratio(ColorRef first, ColorRef second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ColorRef TextContrast::Readable(ColorRef wanted, ColorRef background) {
    wanted &= 0xFFFFFF;
    background &= 0xFFFFFF;
    if (Ratio(wanted, background) >= kReadableRatio)
        return wanted;
    constexpr ColorRef kBlack = 0x000000;
    constexpr ColorRef kWhite = 0xFFFFFF;
    // Black or white always reaches at least 4.58 on any background.
    const ColorRef target =
        Ratio(kBlack, background) >= Ratio(kWhite, background) ? kBlack : kWhite;
    // The contrast grows as the colour moves towards the target: find the smallest step.
    unsigned low = 0;
    unsigned high = 255;
    while (low < high) {
        const unsigned middle = (low + high) / 2;
        if (Ratio(Mixed(wanted, target, middle), background) >= kReadableRatio)
            high = middle;
        else
            low = middle + 1;
    }
    return Mixed(wanted, target, low);
}

ShownColours ColoursShown(const DisplaySettings& display, ColorRef desktopBackground,
                          ColorRef desktopText) {
    ShownColours shown;
    shown.background = display.backgroundChosen ? display.backgroundColour : desktopBackground;
    const ColorRef wanted = display.fontColourChosen ? display.fontColour : desktopText;
    shown.text = TextContrast::Readable(wanted, shown.background);
    return shown;
}

} // namespace qv
