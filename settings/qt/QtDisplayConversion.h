#pragma once

#include "settings/DisplaySettings.h"
#include "settings/FontDescription.h"
#include "settings/TextContrast.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace qv {

// Conversions between the stored display settings and Qt's fonts and colours.

// The display font a description stands for: family, size (pixels from the height, or the point
// size from `fontSize` in tenths of a point when the height is 0 or unusable), weight, italic,
// underline, strike-out and a style hint from the family bits.
QFont FontFromDescription(const FontDescription& description, int fontSize);

// The description of a font, with the height in pixels for `dotsPerInch` (negative: character
// height) and the weight 400 or 700.
FontDescription DescriptionFromFont(const QFont& font, double dotsPerInch);

// A font's size in tenths of a point.
int FontSizeOf(const QFont& font, double dotsPerInch);

QColor ColourFromRef(ColorRef colour);
ColorRef RefFromColour(const QColor& colour);

// The screen's vertical resolution (96 when there is no screen).
double ScreenDotsPerInch();

// What the desktop offers when nothing is stored: its general font and its button colour.
DisplaySettings::Defaults DesktopDisplayDefaults();

// The day's colours (ColoursShown) on a desktop whose palette is `desktop`.
ShownColours ColoursShownOn(const DisplaySettings& display, const QPalette& desktop);

} // namespace qv
