/*
 * A Qt dialog over the shared display settings and the stored options: data directory,
 * confirm-delete, upcoming days, notice look-ahead, date order, login autostart, font and
 * background colour. Font and colour choices go straight into display_ and call displayChanged_.
 * The directory and confirm-delete live in members and are written through WriteSettings on the
 * first show and again on OK; the other values are written only on OK, and only when they differ
 * from what is stored. Double-clicks on the directory text, font sample and swatch act as their
 * change buttons.
 */
#include "settings/qt/COptionsDlg.h"

#include "settings/AutostartEntry.h"
#include "settings/DisplaySettings.h"
#include "settings/OptionsRules.h"
#include "settings/UpcomingSettings.h"
#include "settings/qt/Choosers.h"
#include "settings/qt/QtDisplayConversion.h"
#include "settings/qt/QtTranslation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace qv {

namespace {
// The swatch shows a bar of the background colour in a black frame.
constexpr int kSwatchWidth = 80;
constexpr int kSwatchHeight = 20;
constexpr int kSwatchFrame = 1;
constexpr int kDirectoryMinimumWidth = 240;

// Gives the control's rectangle in dialog coordinates in PixelRect form, where QRect's right() and
// bottom() are the last pixel: a control at (10, 20) of 82 by 22 gives right 91 and bottom 41.
options::PixelRect RectIn(const QWidget* dialog, const QWidget* control) {
    const QRect rect(control->mapTo(dialog, QPoint(0, 0)), control->size());
    return {rect.left(), rect.top(), rect.right(), rect.bottom()};
}

QPushButton* AddButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a change button that has focus does not take Enter, which stays with
    // OK.
    button->setAutoDefault(false);
    return button;
}
} // namespace

// The directory text starts from the stored setting and confirm-delete from the display settings;
// neither is written until the dialog is first shown.
COptionsDlg::COptionsDlg(DisplaySettings& display, SettingsStore& settings, Choosers& choosers,
                         std::function<void()> displayChanged, QWidget* parent)
    : QDialog(parent), display_(display), settings_(settings), choosers_(choosers),
      displayChanged_(std::move(displayChanged)),
      directoryText_(options::ReadDirectoryText(settings)), confirmDelete_(display.confirmDelete) {
    setWindowTitle(QtTr("Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Built in the order the Tab key walks through the dialog.
    QGroupBox* directoryGroup = BuildDirectoryGroup();
    QGroupBox* fontGroup = BuildFontGroup();
    QGroupBox* colourGroup = BuildColourGroup();

    // The three change buttons share one width.
    const std::array<QPushButton*, 3> changeButtons = {
        directoryGroup->findChild<QPushButton*>(QStringLiteral("changeDirButton")),
        fontGroup->findChild<QPushButton*>(QStringLiteral("changeFontButton")),
        colourGroup->findChild<QPushButton*>(QStringLiteral("changeColorButton"))};
    // The buttons are found by the object names AddButton gave them, so a renamed button would
    // come back null here; each gets the widest size hint as its minimum width.
    int buttonWidth = 0;
    for (const QPushButton* button : changeButtons)
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    for (QPushButton* button : changeButtons)
        button->setMinimumWidth(buttonWidth);

    // The check boxes must exist before the bottom row and the main layout place them.
    BuildChecks();
    QFormLayout* daysForm = BuildDaysForm();
    QHBoxLayout* bottomRow = BuildBottomRow();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(directoryGroup);
    layout->addWidget(fontGroup);
    layout->addWidget(colourGroup);
    layout->addLayout(daysForm);
    layout->addWidget(autostartCheck_);
    layout->addSpacing(4);
    layout->addLayout(bottomRow);

    // The three pictures and texts do not take the mouse; their double-clicks act as buttons.
    for (QLabel* control : {directoryLabel_, fontSample_, swatch_})
        control->installEventFilter(this);

    // Filled now so the dialog has content before it is shown; showEvent fills them again.
    ShowDirectoryText();
    RefreshFontSample();
    RefreshSwatch();
}

QGroupBox* COptionsDlg::BuildDirectoryGroup() {
    auto* group = new QGroupBox(QtTr("Quorv's Directory"), this);
    directoryLabel_ = new QLabel(group);
    directoryLabel_->setObjectName(QStringLiteral("directoryLabel"));
    // Ignored horizontally, so a long path cannot widen the dialog; ShowDirectoryText elides the
    // text to whatever width the label gets, and plain text keeps a folder name from being read as
    // markup.
    directoryLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    directoryLabel_->setMinimumWidth(kDirectoryMinimumWidth);
    directoryLabel_->setTextFormat(Qt::PlainText);
    auto* change = AddButton(QtTr("Change Dir"), "changeDirButton", group);
    auto* row = new QHBoxLayout(group);
    row->addWidget(directoryLabel_, 1);
    row->addWidget(change);
    connect(change, &QPushButton::clicked, this, &COptionsDlg::OnChangeDir);
    return group;
}

QGroupBox* COptionsDlg::BuildFontGroup() {
    auto* group = new QGroupBox(QtTr("Quorv's Font"), this);
    fontSample_ = new QLabel(group);
    fontSample_->setObjectName(QStringLiteral("fontSample"));
    fontSample_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fontSample_->setTextFormat(Qt::PlainText);
    auto* change = AddButton(QtTr("Change Font"), "changeFontButton", group);
    auto* row = new QHBoxLayout(group);
    row->addWidget(fontSample_, 1);
    row->addWidget(change);
    connect(change, &QPushButton::clicked, this, &COptionsDlg::OnChangeFont);
    return group;
}

QGroupBox* COptionsDlg::BuildColourGroup() {
    auto* group = new QGroupBox(QtTr("Quorv's Background Color"), this);
    swatch_ = new QLabel(group);
    swatch_->setObjectName(QStringLiteral("colourSwatch"));
    swatch_->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch_->setLineWidth(kSwatchFrame);
    // The pixmap is kSwatchWidth by kSwatchHeight, and the one-pixel frame on each side makes the
    // label 82 by 22.
    swatch_->setFixedSize(kSwatchWidth + 2 * kSwatchFrame, kSwatchHeight + 2 * kSwatchFrame);
    swatch_->setAlignment(Qt::AlignCenter);
    QPalette framePalette = swatch_->palette();
    // A plain box frame is drawn in the WindowText colour, so the frame stays black whatever the
    // theme.
    framePalette.setColor(QPalette::WindowText, Qt::black);
    swatch_->setPalette(framePalette);
    auto* change = AddButton(QtTr("Change Color"), "changeColorButton", group);
    auto* row = new QHBoxLayout(group);
    row->addWidget(swatch_);
    row->addStretch();
    row->addWidget(change);
    connect(change, &QPushButton::clicked, this, &COptionsDlg::OnChangeColor);
    return group;
}

void COptionsDlg::BuildChecks() {
    confirmDeleteCheck_ = new QCheckBox(QtTr("Confirm Date Delete"), this);
    confirmDeleteCheck_->setObjectName(QStringLiteral("confirmDeleteCheck"));
    confirmDeleteCheck_->setChecked(confirmDelete_);
    // Keeps confirmDelete_ in step with every toggle, whether it comes from the user or from
    // SetConfirmDelete.
    connect(confirmDeleteCheck_, &QCheckBox::toggled, this,
            [this](bool checked) { confirmDelete_ = checked; });

    autostartCheck_ = new QCheckBox(QtTr("Tell me at login about birthdays and reminders"), this);
    autostartCheck_->setObjectName(QStringLiteral("autostartCheck"));
    // Shows whether a login entry for this program's path exists now; ApplyAutostart makes the
    // entry match the box on OK.
    autostartCheck_->setChecked(
        AutostartEntry(UserConfigHome(), QCoreApplication::applicationFilePath().toStdString())
            .Exists());
}

QFormLayout* COptionsDlg::BuildDaysForm() {
    upcomingDays_ = new QSpinBox(this);
    upcomingDays_->setObjectName(QStringLiteral("upcomingDaysSpin"));
    // The range is the one the upcoming reads accept and the writes clamp to, so the box cannot
    // hold a count the settings would refuse.
    upcomingDays_->setRange(upcoming::kMinPanelDays, upcoming::kMaxPanelDays);
    upcomingDays_->setValue(upcoming::ReadPanelDays(settings_));
    // Translators: written after the number in a number box, whatever the number; keep the
    // space in front.
    upcomingDays_->setSuffix(QtTr(" days"));
    noticeDaysAhead_ = new QSpinBox(this);
    noticeDaysAhead_->setObjectName(QStringLiteral("noticeDaysAheadSpin"));
    noticeDaysAhead_->setRange(0, upcoming::kMaxNoticeDaysAhead);
    noticeDaysAhead_->setValue(upcoming::ReadNoticeDaysAhead(settings_));
    noticeDaysAhead_->setSuffix(QtTr(" days"));
    // Translators: shown in the number box of birthdays ahead at login instead of "0 days".
    noticeDaysAhead_->setSpecialValueText(QtTrIn("days ahead", "none"));
    dateOrder_ = new QComboBox(this);
    dateOrder_->setObjectName(QStringLiteral("dateOrderCombo"));
    // The items' data is the stored value, so the order of the items may change freely.
    // Translators: the Options' "Date order:" choices: dates as the desktop writes them, or
    // always month before day (12/13/26).
    dateOrder_->addItem(QtTrIn("date order", "as the system"),
                        static_cast<int>(DateOrderChoice::AsTheSystem));
    dateOrder_->addItem(QtTrIn("date order", "month first"),
                        static_cast<int>(DateOrderChoice::MonthFirst));
    // Selects the item whose data equals the stored choice, so the match does not depend on the
    // order of the items.
    dateOrder_->setCurrentIndex(
        dateOrder_->findData(static_cast<int>(ReadDateOrderChoice(settings_))));
    auto* form = new QFormLayout;
    form->addRow(QtTr("Show &upcoming days:"), upcomingDays_);
    form->addRow(QtTr("&Birthdays ahead at login:"), noticeDaysAhead_);
    form->addRow(QtTr("Date &order:"), dateOrder_);
    return form;
}

QHBoxLayout* COptionsDlg::BuildBottomRow() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QtTr("OK"));
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QtTr("Cancel"));
    // Goes to this class's accept, which writes the settings before closing; Cancel goes to
    // reject, which writes nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COptionsDlg::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(confirmDeleteCheck_);
    row->addStretch();
    row->addWidget(buttons);
    return row;
}

COptionsDlg::~COptionsDlg() = default;

// For callers that set the value from outside; the box's toggled signal would update
// confirmDelete_ as well.
void COptionsDlg::SetConfirmDelete(bool confirm) {
    confirmDelete_ = confirm;
    confirmDeleteCheck_->setChecked(confirm);
}

void COptionsDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show does this, so showing the dialog again neither rewrites the settings nor
    // refreshes the controls.
    if (opened_)
        return;
    opened_ = true;
    // Opening writes the current values back unchanged.
    confirmDeleteCheck_->setChecked(confirmDelete_);
    WriteSettings();
    // Refreshed now that the dialog is shown, so the directory text is elided to the label's
    // current width.
    ShowDirectoryText();
    RefreshFontSample();
    RefreshSwatch();
}

int COptionsDlg::UpcomingDays() const {
    return upcomingDays_->value();
}

DateOrderChoice COptionsDlg::DateOrder() const {
    return static_cast<DateOrderChoice>(dateOrder_->currentData().toInt());
}

void COptionsDlg::accept() {
    // Taken from the box itself, then written with the directory through WriteSettings.
    confirmDelete_ = confirmDeleteCheck_->isChecked();
    WriteSettings();
    // Written only when changed: the settings file keeps no value nobody chose.
    if (upcomingDays_->value() != upcoming::ReadPanelDays(settings_))
        upcoming::WritePanelDays(settings_, upcomingDays_->value());
    if (noticeDaysAhead_->value() != upcoming::ReadNoticeDaysAhead(settings_))
        upcoming::WriteNoticeDaysAhead(settings_, noticeDaysAhead_->value());
    if (DateOrder() != ReadDateOrderChoice(settings_))
        WriteDateOrderChoice(settings_, DateOrder());
    // Runs before the base accept closes the dialog, so a failure warning still has the dialog as
    // its parent.
    ApplyAutostart();
    QDialog::accept();
}

void COptionsDlg::ApplyAutostart() {
    const AutostartEntry entry(UserConfigHome(),
                               QCoreApplication::applicationFilePath().toStdString());
    // Nothing to do when the entry already matches the box.
    if (autostartCheck_->isChecked() == entry.Exists())
        return;
    std::string error;
    const bool done = autostartCheck_->isChecked() ? entry.Install(error) : entry.Remove(error);
    if (done)
        return;
    // When the install or removal fails, the box is unchecked and the entry's error text is shown.
    autostartCheck_->setChecked(false);
    QMessageBox::warning(this, QtTr("Options"), QString::fromStdString(error));
}

void COptionsDlg::WriteSettings() {
    options::WriteDialogSettings(settings_, directoryText_, confirmDelete_);
}

void COptionsDlg::ShowDirectoryText() {
    const QString text = QString::fromStdString(directoryText_);
    const int width = directoryLabel_->contentsRect().width();
    // Elided in the middle, so the start and the end of the path stay visible; the width is kept
    // at least 1 for a label not yet laid out.
    directoryLabel_->setText(
        directoryLabel_->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(width, 1)));
    // A tool tip guesses its format: a folder name that looks like markup is handed over as
    // markup that shows it as it is.
    directoryLabel_->setToolTip(
        Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text);
    // The label may show the folder shortened; a screen reader reads all of it.
    directoryLabel_->setAccessibleName(text);
    DescribeChangeButton("changeDirButton", text);
}

// The change buttons say what they change and what it is now: the texts and the colour bar
// beside them are not reached with Tab.
void COptionsDlg::DescribeChangeButton(const char* name, const QString& current) {
    // The group title is read from the button's parent, so each change button must sit directly in
    // its QGroupBox; a name that matches no button leaves the description unset.
    if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name)))
        // Translators: what a screen reader says of a change button of the Options: {1} is the
        // title of its group ("Quorv's Font"), {2} what is chosen now (the font's name).
        button->setAccessibleDescription(QtTrFormat(
            "{1}: {2}", {button->parentWidget()->property("title").toString(), current}));
}

void COptionsDlg::RefreshFontSample() {
    // The sample shows the face name written in the font itself, built from the stored description
    // and size.
    fontSample_->setFont(FontFromDescription(display_.font, display_.fontSize));
    fontSample_->setText(QString::fromStdString(display_.faceName));
    DescribeChangeButton("changeFontButton", fontSample_->text());
}

QColor COptionsDlg::ShownBackground() const {
    // Without a chosen colour the day shows on the desktop's own background.
    return ColourFromRef(ColoursShownOn(display_, QApplication::palette()).background);
}

void COptionsDlg::RefreshSwatch() {
    QPixmap bar(kSwatchWidth, kSwatchHeight);
    // The bar shows the background the day view uses, which is not the stored value when none was
    // chosen.
    bar.fill(ShownBackground());
    swatch_->setPixmap(bar);
    swatch_->update();
    const QString colour = ShownBackground().name();
    swatch_->setAccessibleName(swatch_->parentWidget()->property("title").toString());
    // The description is the colour as QColor::name gives it, "#rrggbb".
    swatch_->setAccessibleDescription(colour);
    DescribeChangeButton("changeColorButton", colour);
}

void COptionsDlg::OnChangeDir() {
    const std::optional<QString> folder = choosers_.ChooseFolder(
        this, QtTr(kFolderChooserTitle), QString::fromStdString(directoryText_));
    // Nothing changes when the chooser is cancelled or the folder has no path; a picked "/home/me"
    // becomes "/home/me/".
    if (!folder)
        return;
    const std::optional<std::string> text = options::DirectoryTextForFolder(folder->toStdString());
    if (!text)
        return;
    // Stored only when the dialog ends with OK.
    directoryText_ = *text;
    ShowDirectoryText();
}

void COptionsDlg::OnChangeFont() {
    const Choosers::FontAndColour current{FontFromDescription(display_.font, display_.fontSize),
                                          ColourFromRef(display_.fontColour)};
    const std::optional<Choosers::FontAndColour> chosen = choosers_.ChooseFont(this, current);
    if (!chosen)
        return;
    // The chooser returns a QFont; its size in tenths and the description's pixel fields are
    // converted at the screen's dots per inch.
    const double dpi = ScreenDotsPerInch();
    options::FontChoice choice;
    choice.font = DescriptionFromFont(chosen->font, dpi);
    choice.sizeTenths = FontSizeOf(chosen->font, dpi);
    // An invalid colour from the chooser keeps the current font colour.
    choice.colour = chosen->colour.isValid() ? RefFromColour(chosen->colour) : display_.fontColour;
    // Takes effect in display_ at once and marks the font for saving at close, whichever button
    // later ends the dialog.
    options::ApplyFontChoice(display_, choice);
    RefreshFontSample();
    // The callback is optional; an empty one is skipped.
    if (displayChanged_)
        displayChanged_();
}

void COptionsDlg::OnChangeColor() {
    const std::optional<QColor> chosen =
        choosers_.ChooseColour(this, ShownBackground(), display_.customColours);
    // A cancelled chooser or an invalid colour changes nothing.
    if (!chosen || !chosen->isValid())
        return;
    display_.backgroundColour = RefFromColour(*chosen);
    // From now on the background is stored at close and no longer follows the desktop.
    display_.backgroundChosen = true;
    RefreshSwatch();
    if (displayChanged_)
        displayChanged_();
}

bool COptionsDlg::DoubleClickAt(const QPoint& point) {
    using options::DoubleClickAction;
    // The point and all three rectangles are in the dialog's coordinates; RectIn maps each control
    // there.
    const DoubleClickAction action =
        options::DoubleClickActionAt({point.x(), point.y()}, RectIn(this, swatch_),
                                     RectIn(this, directoryLabel_), RectIn(this, fontSample_));
    switch (action) {
    case DoubleClickAction::ChangeColour:
        OnChangeColor();
        return true;
    case DoubleClickAction::ChangeDirectory:
        OnChangeDir();
        return true;
    case DoubleClickAction::ChangeFont:
        OnChangeFont();
        return true;
    case DoubleClickAction::None:
        break;
    }
    // False lets the event filter pass the event on.
    return false;
}

void COptionsDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first, and only a left double-click acts; its position is already in
    // dialog coordinates.
    QDialog::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        DoubleClickAt(event->position().toPoint());
}

bool COptionsDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    // A resize of the directory label elides its text again for the new width.
    if (control == directoryLabel_ && event->type() == QEvent::Resize)
        ShowDirectoryText();
    if (control != nullptr && event->type() == QEvent::MouseButtonDblClick) {
        auto* click = static_cast<QMouseEvent*>(event);
        // The click is mapped from the control to the dialog and is used up only when it hit a
        // target; otherwise the base filter gets it.
        if (click->button() == Qt::LeftButton &&
            DoubleClickAt(control->mapTo(this, click->position().toPoint())))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qv
