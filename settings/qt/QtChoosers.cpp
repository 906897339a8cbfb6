/*
 * Answers each chooser with a modal Qt dialog and turns a cancelled or unusable answer into an
 * empty optional. The colour chooser copies the caller's custom colours into the process-wide Qt
 * slots before the dialog runs, and copies them back afterwards.
 */
#include "settings/qt/QtChoosers.h"

#include "settings/qt/FontColourDialog.h"
#include "settings/qt/QtDisplayConversion.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace qv {

std::optional<QString> QtChoosers::ChooseFolder(QWidget* parent, const QString& title,
                                                const QString& start) {
    const QString folder =
        QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string; a path that is not an existing directory is
    // refused in the same way.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

std::optional<Choosers::FontAndColour> QtChoosers::ChooseFont(QWidget* parent,
                                                              const FontAndColour& initial) {
    FontColourDialog dialog(initial.font, initial.colour, parent);
    // Only OK yields a result. An invalid initial colour reaches the caller as black, because
    // FontColourDialog replaces it.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontAndColour{dialog.SelectedFont(), dialog.SelectedColour()};
}

std::optional<QColor> QtChoosers::ChooseColour(QWidget* parent, const QColor& initial,
                                               CustomColours& customColours) {
    // The dialog's custom colour slots are shared by all colour dialogs of the program.
    for (int slot = 0; slot < static_cast<int>(customColours.size()); ++slot)
        QColorDialog::setCustomColor(slot,
                                     ColourFromRef(customColours[static_cast<std::size_t>(slot)]));
    QColorDialog dialog(initial, parent);
    // Qt's own dialog: the desktop's may not offer the custom colour slots.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The slots are copied back before the result is checked, so the user's edits to them survive
    // Cancel as well.
    for (int slot = 0; slot < static_cast<int>(customColours.size()); ++slot)
        customColours[static_cast<std::size_t>(slot)] =
            RefFromColour(QColorDialog::customColor(slot));
    if (!chosen || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace qv
