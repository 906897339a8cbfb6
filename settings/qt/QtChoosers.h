#pragma once

#include "settings/qt/Choosers.h"

namespace qv {

// The choosers as Qt's dialogs: the folder dialog, the font dialog with a colour choice
// (FontColourDialog) and the colour dialog with its sixteen custom colours.
class QtChoosers final : public Choosers {
public:
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                        const QString& start) override;
    std::optional<FontAndColour> ChooseFont(QWidget* parent, const FontAndColour& initial) override;
    std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial,
                                       CustomColours& customColours) override;
};

} // namespace qv
