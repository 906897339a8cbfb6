#pragma once

#include "settings/DisplaySettings.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace qv {

// The choosers the options dialog asks for a folder, a font with its colour and a colour. The
// desktop program shows Qt's dialogs (QtChoosers); tests script the answers.
class Choosers {
public:
    virtual ~Choosers() = default;

    // A folder picked by the user, starting at `start`; nothing when the user cancels or the
    // choice is not a folder on disk.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                                const QString& start) = 0;

    struct FontAndColour {
        QFont font;
        QColor colour;
    };
    // A font with its effects and text colour; nothing when the user cancels.
    virtual std::optional<FontAndColour> ChooseFont(QWidget* parent,
                                                    const FontAndColour& initial) = 0;

    using CustomColours = std::array<ColorRef, DisplaySettings::kCustomColourCount>;
    // Any colour; nothing when the user cancels. The custom colour slots are offered to the user
    // and take back what the user left in them, also when the user cancels.
    virtual std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial,
                                               CustomColours& customColours) = 0;
};

} // namespace qv
