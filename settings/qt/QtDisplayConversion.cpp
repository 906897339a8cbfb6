/*
 * Converts between the stored display settings and Qt, and reads the desktop's defaults. A font
 * description keeps a signed pixel height, a weight, effect flags, a pitch-and-family byte and a
 * face name; font sizes elsewhere are in tenths of a point. A ColorRef holds red in its low byte,
 * then green, then blue: 0x00FF8000 is red 0x00, green 0x80, blue 0xFF.
 */
#include "settings/qt/QtDisplayConversion.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
// Heights beyond this many pixels are not a usable font.
constexpr std::int32_t kMaxPixelHeight = 1000;

// Families of the description's family bits (high nibble of pitch-and-family).
constexpr std::uint8_t kFamilyRoman = 0x10;
constexpr std::uint8_t kFamilySwiss = 0x20;
constexpr std::uint8_t kFamilyModern = 0x30;
constexpr std::uint8_t kFamilyScript = 0x40;
constexpr std::uint8_t kFamilyDecorative = 0x50;
constexpr std::uint8_t kFixedPitch = 0x01;
constexpr std::uint8_t kVariablePitch = 0x02;

// The family nibble picks the hint: 0x31 gives Monospace. With no known family, only a fixed-pitch
// low pair gives Monospace: 0x01 gives Monospace, 0x02 gives AnyStyle.
QFont::StyleHint HintOf(std::uint8_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case kFamilyRoman:
        return QFont::Serif;
    case kFamilySwiss:
        return QFont::SansSerif;
    case kFamilyModern:
        return QFont::Monospace;
    case kFamilyScript:
        return QFont::Cursive;
    case kFamilyDecorative:
        return QFont::Decorative;
    default:
        return (pitchAndFamily & 0x03) == kFixedPitch ? QFont::Monospace : QFont::AnyStyle;
    }
}

// This is the reverse of the family nibble in HintOf. AnyStyle and the other hints give 0, leaving
// only the pitch bits.
std::uint8_t FamilyBitsOf(const QFont& font) {
    switch (font.styleHint()) {
    case QFont::Serif:
        return kFamilyRoman;
    case QFont::SansSerif:
        return kFamilySwiss;
    case QFont::Monospace:
        return kFamilyModern;
    case QFont::Cursive:
        return kFamilyScript;
    case QFont::Decorative:
        return kFamilyDecorative;
    default:
        return 0;
    }
}
} // namespace

QFont FontFromDescription(const FontDescription& description, int fontSize) {
    QFont font;
    if (!description.faceName.empty())
        font.setFamilies({QString::fromStdString(description.faceName)});
    font.setStyleHint(HintOf(description.pitchAndFamily));
    const std::int32_t height = description.height;
    // A nonzero height within ±1000 is a pixel height with its sign dropped, so -16 gives 16 px.
    // Zero or an out-of-range height falls back to fontSize, which is itself replaced by the
    // default when out of range; 95 gives 9.5 pt.
    if (height != 0 && height >= -kMaxPixelHeight && height <= kMaxPixelHeight) {
        font.setPixelSize(height < 0 ? -height : height);
    } else {
        const int tenths =
            fontSize >= DisplaySettings::kMinFontSize && fontSize <= DisplaySettings::kMaxFontSize
                ? fontSize
                : DisplaySettings::kDefaultFontSize;
        font.setPointSizeF(tenths / 10.0);
    }
    // Only weights of 600 and above are bold, so a weight of 500 reads as normal.
    font.setWeight(description.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(description.italic != 0);
    font.setUnderline(description.underline != 0);
    font.setStrikeOut(description.strikeOut != 0);
    return font;
}

FontDescription DescriptionFromFont(const QFont& font, double dotsPerInch) {
    FontDescription description;
    // A point-sized font is converted at the given dpi: 12 pt at 96 dpi gives lround(16.0) = 16
    // px. That is clamped to 1..1000 and stored negative, as -16.
    const int pixels = font.pixelSize() > 0
                           ? font.pixelSize()
                           : static_cast<int>(std::lround(font.pointSizeF() * dotsPerInch / 72.0));
    description.height = -std::clamp(pixels, 1, static_cast<int>(kMaxPixelHeight));
    description.weight = font.bold() ? 700 : 400;
    description.italic = font.italic() ? 1 : 0;
    description.underline = font.underline() ? 1 : 0;
    description.strikeOut = font.strikeOut() ? 1 : 0;
    description.pitchAndFamily = static_cast<std::uint8_t>(
        FamilyBitsOf(font) | (font.fixedPitch() ? kFixedPitch : kVariablePitch));
    description.faceName = DisplaySettings::FittedFaceName(font.family().toStdString());
    return description;
}

int FontSizeOf(const QFont& font, double dotsPerInch) {
    // A pixel-sized font is converted back: 16 px at 96 dpi gives 12 pt, which is 120 tenths, then
    // clamped to the allowed font size range.
    const double points =
        font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / dotsPerInch;
    const int tenths = static_cast<int>(std::lround(points * 10.0));
    return std::clamp(tenths, DisplaySettings::kMinFontSize, DisplaySettings::kMaxFontSize);
}

QColor ColourFromRef(ColorRef colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

ColorRef RefFromColour(const QColor& colour) {
    // toRgb lets colours given in other specs, such as HSV, yield their RGB components.
    const QColor rgb = colour.toRgb();
    return static_cast<ColorRef>(rgb.red()) | static_cast<ColorRef>(rgb.green()) << 8 |
           static_cast<ColorRef>(rgb.blue()) << 16;
}

double ScreenDotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 dpi is used when there is no primary screen or it reports no positive vertical dpi.
    return screen != nullptr && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY()
                                                                  : 96.0;
}

DisplaySettings::Defaults DesktopDisplayDefaults() {
    DisplaySettings::Defaults defaults;
    // The defaults are the application font at the screen's dpi and the palette's button face and
    // button text colours.
    defaults.systemFont = DescriptionFromFont(QGuiApplication::font(), ScreenDotsPerInch());
    defaults.buttonFace = RefFromColour(QGuiApplication::palette().color(QPalette::Button));
    defaults.buttonText = RefFromColour(QGuiApplication::palette().color(QPalette::ButtonText));
    return defaults;
}

ShownColours ColoursShownOn(const DisplaySettings& display, const QPalette& desktop) {
    // The palette's Base and Text colours are passed as the desktop background and text colours
    // that ColoursShown resolves against the settings.
    return ColoursShown(display, RefFromColour(desktop.color(QPalette::Base)),
                        RefFromColour(desktop.color(QPalette::Text)));
}

} // namespace qv
