#include "settings/qt/FontColourDialog.h"

#include "settings/qt/QtTranslation.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

namespace qv {

namespace {
QGroupBox* GroupTitled(QWidget* parent, const QString& title) {
    for (QGroupBox* group : parent->findChildren<QGroupBox*>())
        if (group->title() == title)
            return group;
    return nullptr;
}

// The style of the family that matches the font's weight and slant, preferring the normal width.
// Without it the font dialog selects the family's first style (which may be a condensed italic),
// and pressing OK would change the font the user had.
QFont WithMatchingStyle(QFont font) {
    const QString family = font.family();
    const QStringList styles = QFontDatabase::styles(family);
    if (styles.contains(font.styleName()))
        return font;
    QString best;
    for (const QString& style : styles) {
        const QFont candidate = QFontDatabase::font(family, style, 12);
        if (candidate.bold() != font.bold() || candidate.italic() != font.italic())
            continue;
        static const QRegularExpression kWidthWords(
            QStringLiteral("condensed|expanded|narrow|extended|compressed|wide"),
            QRegularExpression::CaseInsensitiveOption);
        const bool normalWidth = !style.contains(kWidthWords);
        if (best.isEmpty() || normalWidth) {
            best = style;
            if (normalWidth)
                break;
        }
    }
    if (!best.isEmpty())
        font.setStyleName(best);
    return font;
}

QIcon ColourIcon(const QColor& colour) {
    QPixmap picture(24, 14);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}
} // namespace

FontColourDialog::FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent), colour_(colour.isValid() ? colour : QColor(Qt::black)) {
    setWindowTitle(QtTr("Font"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Qt's own font dialog, embedded without its buttons.
    const QFont start = WithMatchingStyle(font);
    fonts_ = new QFontDialog(start, this);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setCurrentFont(start);
    // Escape and Enter in its lists end Qt's dialog, which is a dialog of its own: they end
    // this one instead (Escape would otherwise leave an empty window open).
    connect(fonts_, &QDialog::finished, this, [this](int result) {
        fonts_->setVisible(true);
        done(result);
    });

    colourButton_ = new QPushButton(QtTr("&Color..."), this);
    colourButton_->setObjectName(QStringLiteral("fontColourButton"));
    colourButton_->setIconSize(QSize(24, 14));
    connect(colourButton_, &QPushButton::clicked, this, &FontColourDialog::PickColour);

    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QtTr("Text color:"), this);
    colourLabel->setBuddy(colourButton_);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colourButton_);
    colourRow->addStretch();

    // The colour belongs with the other effects; where the dialog has no such group it goes
    // under the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QtTr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QtTr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fonts_);
    auto* effects = GroupTitled(fonts_, QFontDialog::tr("Effects"));
    auto* effectsLayout =
        effects != nullptr ? qobject_cast<QBoxLayout*>(effects->layout()) : nullptr;
    if (effectsLayout != nullptr) {
        effectsLayout->addLayout(colourRow);
    } else {
        colourRow->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0, 0, 0);
        layout->addLayout(colourRow);
    }
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                               style()->pixelMetric(QStyle::PM_LayoutRightMargin),
                               style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    NameFontControls();
    SetColour(colour_);
}

// Qt's dialog gives its lists and their read-only boxes no accessible names: a screen reader
// would read "list" three times. Each takes the label at the head of its column ("Font", "Font
// style", "Size").
void FontColourDialog::NameFontControls() {
    auto* grid = qobject_cast<QGridLayout*>(fonts_->layout());
    if (grid == nullptr)
        return;
    for (int column = 0; column < grid->columnCount(); ++column) {
        QLayoutItem* head = grid->itemAtPosition(0, column);
        auto* label = head != nullptr ? qobject_cast<QLabel*>(head->widget()) : nullptr;
        if (label == nullptr)
            continue;
        const QString name = label->text().remove(QLatin1Char('&'));
        for (int row = 1; row < grid->rowCount(); ++row) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            QWidget* control = item != nullptr ? item->widget() : nullptr;
            if (control != nullptr && control->accessibleName().isEmpty() &&
                (qobject_cast<QLineEdit*>(control) != nullptr ||
                 qobject_cast<QAbstractItemView*>(control) != nullptr))
                control->setAccessibleName(name);
        }
    }
}

QFont FontColourDialog::SelectedFont() const {
    return fonts_->currentFont();
}

void FontColourDialog::SetColour(const QColor& colour) {
    if (!colour.isValid())
        return;
    colour_ = colour;
    colourButton_->setIcon(ColourIcon(colour_));
    colourButton_->setToolTip(colour_.name());
    // Show the sample text in the colour too.
    if (QGroupBox* sample = GroupTitled(fonts_, QFontDialog::tr("Sample"))) {
        if (auto* edit = sample->findChild<QLineEdit*>()) {
            QPalette colours = edit->palette();
            colours.setColor(QPalette::Text, colour_);
            edit->setPalette(colours);
        }
    }
}

void FontColourDialog::PickColour() {
    const QColor picked = QColorDialog::getColor(colour_, this, QtTr("Text Color"));
    if (picked.isValid())
        SetColour(picked);
}

} // namespace qv
