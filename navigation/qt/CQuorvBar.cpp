/*
 * Builds the date bar's row of controls and connects it to DateBarModel, serving the model as the
 * DateBarFields it writes to. The model receives typed text as it is edited. Enter, the go button
 * and the bar's date commands call the model, which answers through ShowMonth, ShowDay, ShowToday
 * and ShowNote. The calendar window owner is made in the initializer list and handed to the model,
 * and model_.Create runs last, once every control exists. Any key press in the two fields, and any
 * date key of the day view, clears the note first.
 */
#include "navigation/qt/CQuorvBar.h"

#include "controls/qt/ButtonAction.h"
#include "controls/qt/CBarBitmapButton.h"
#include "controls/qt/CommandActions.h"
#include "controls/qt/CommandKeysFirst.h"
#include "navigation/qt/CalendarWindowOwner.h"
#include "store/DateWording.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>

namespace qv {

namespace {

// A vertical sunken rule between groups of controls.
QFrame* EtchedLine() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Takes up to two digits 0 to 9 and nothing else. (A regular expression validator would load and
// compile the expression engine at every start for this.)
class TwoDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // Runs on the whole text after each edit. An empty text is Acceptable, so the field can be
        // cleared.
        if (input.size() > 2)
            return Invalid;
        // Only the ASCII digits pass this range check; digits from other scripts are Invalid.
        for (const QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        return Acceptable;
    }
};

QLineEdit* DateField(const char* name, const QString& placeholder, const QString& tip) {
    auto* field = new QLineEdit;
    // The filter is a child of the field, so it is deleted together with the field.
    field->installEventFilter(new CommandKeysFirst(field));
    field->setObjectName(QString::fromLatin1(name));
    // The length limit and the validator both cap the text at two characters; the validator also
    // refuses any character other than 0 to 9.
    field->setMaxLength(2);
    field->setValidator(new TwoDigitsValidator(field));
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(placeholder);
    field->setToolTip(tip);
    field->setAccessibleName(tip);
    const int digits = field->fontMetrics().horizontalAdvance(QStringLiteral("MM"));
    // Two widths of the letter M plus 18 pixels, fixed so the field never stretches with the bar.
    field->setFixedWidth(digits + 18);
    return field;
}

} // namespace

CQuorvBar::CQuorvBar(CQuorvaneDoc& doc, CommandActions& commands, QWidget* parent)
    : QWidget(parent), model_(doc, *this),
      calendar_(std::make_unique<CalendarWindowOwner>(model_)) {
    setObjectName(QStringLiteral("dateBar"));
    // Handed over before anything can ask the model for the calendar.
    model_.SetCalendarWindow(calendar_.get());
    // Forwards the owner's reports of the picker being shown or hidden as this widget's signal.
    calendar_->OnVisibilityChanged(
        [this](bool visible) { emit calendarVisibilityChanged(visible); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);

    auto* label = new QLabel(QStringLiteral("Enter Date:"));
    monthField_ = DateField("monthField", QStringLiteral("MM"), QStringLiteral("Month (1 to 12)"));
    dayField_ = DateField("dayField", QStringLiteral("DD"), QStringLiteral("Day of the month"));
    // Kept so that ApplyDateStyle can make whichever field comes first the label's buddy.
    enterLabel_ = label;
    separator_ = new QLabel;
    separator_->setObjectName(QStringLiteral("dateSeparator"));
    // The fields keep their widths: a wider bar leaves the room at its end, never between them.
    separator_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Holds only the two fields and the separator, so ApplyDateStyle can reorder them without
    // disturbing the rest of the row.
    fieldRow_ = new QHBoxLayout;
    fieldRow_->setContentsMargins(0, 0, 0, 0);
    fieldRow_->setSpacing(layout->spacing());
    layout->addWidget(label);
    layout->addLayout(fieldRow_);
    // The fields and the separator enter fieldRow_ only here; the removeWidget calls inside do
    // nothing for widgets the row does not hold yet.
    ApplyDateStyle();
    // The go button has no command action: it shows its own tip and is wired to GoToDate below.
    CBarBitmapButton* go = AddButton(ButtonPicture::Glyph::GoDate, "goDate");
    layout->addWidget(go);
    todayCheck_ = new QRadioButton(QStringLiteral("Todays Date"));
    todayCheck_->setObjectName(QStringLiteral("todaysDate"));
    // Not auto-exclusive, so this lone radio button can be unchecked again through
    // setChecked(false).
    todayCheck_->setAutoExclusive(false);
    ButtonAction::Bind(*todayCheck_, *commands.TodaysDate());
    layout->addWidget(todayCheck_);
    layout->addWidget(EtchedLine());

    layout->addWidget(
        AddButton(ButtonPicture::Glyph::PreviousDate, "previousDate", commands.PreviousDate()));
    layout->addWidget(AddButton(ButtonPicture::Glyph::NextDate, "nextDate", commands.NextDate()));
    layout->addWidget(EtchedLine());

    layout->addWidget(AddButton(ButtonPicture::Glyph::NewEntry, "newOrEdit", commands.NewItem()));
    layout->addWidget(
        AddButton(ButtonPicture::Glyph::SendToFile, "sendToFile", commands.SendToFile()));
    layout->addWidget(AddButton(ButtonPicture::Glyph::Print, "print", commands.Print()));
    layout->addWidget(
        AddButton(ButtonPicture::Glyph::Calendar, "calendar", commands.ShowCalendar()));
    layout->addWidget(EtchedLine());
    // At the end of the row, so that a note coming and going moves none of the controls.
    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("dateNote"));
    note_->setAccessibleName(QStringLiteral("Date note"));
    layout->addWidget(note_);
    layout->addStretch();
    // Qt calls the filter installed last first, so the bar sees each key before CommandKeysFirst
    // does.
    for (QLineEdit* field : {monthField_, dayField_})
        field->installEventFilter(this);

    // textEdited, not textChanged, so the model hears only the user's typing and not the setText
    // calls in ShowMonth and ShowDay.
    connect(monthField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.MonthTyped(text.toStdString()); });
    connect(dayField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.DayTyped(text.toStdString()); });
    // Enter in either field loads the typed date.
    connect(monthField_, &QLineEdit::returnPressed, this, [this] { GoToDate(); });
    connect(dayField_, &QLineEdit::returnPressed, this, [this] { GoToDate(); });
    // The clicked signal's bool is not passed on; GoToDate runs with refreshCalendar true.
    connect(go, &QAbstractButton::clicked, this, [this] { GoToDate(); });

    CommandActions::Serve(commands.PreviousDate(), this, [this] { OnPreviousDate(); });
    CommandActions::Serve(commands.NextDate(), this, [this] { OnNextDate(); });
    CommandActions::Serve(commands.TodaysDate(), this, [this] { OnTodaysDate(); });
    CommandActions::Serve(commands.ShowCalendar(), this, [this] { ShowCalendar(); });

    // Runs last, so whatever the model does on Create finds every field built and connected.
    model_.Create();
}

// Defined here, where CalendarWindowOwner is a complete type, as unique_ptr needs for its
// deletion.
CQuorvBar::~CQuorvBar() = default;

CBarBitmapButton* CQuorvBar::AddButton(ButtonPicture::Glyph glyph, const char* name,
                                       QAction* command) {
    auto* button = new CBarBitmapButton;
    button->setObjectName(QString::fromLatin1(name));
    // The four looks of the same glyph: normal, pressed, focused and disabled.
    button->LoadBitmaps({glyph, ButtonPicture::Look::Normal},
                        ButtonPicture{glyph, ButtonPicture::Look::Pressed},
                        ButtonPicture{glyph, ButtonPicture::Look::Focused},
                        ButtonPicture{glyph, ButtonPicture::Look::Disabled});
    button->setAccessibleName(ButtonPictures::ToolTip(glyph));
    if (command != nullptr)
        ButtonAction::Bind(*button, *command);
    else
        button->setToolTip(ButtonPictures::ToolTip(glyph));
    return button;
}

void CQuorvBar::SetFrame(QWidget* frame) {
    // Only stores the parent for the next Create; a picker that already exists keeps the parent it
    // was made with.
    calendar_->SetParent(frame);
}

CCalendarDlg* CQuorvBar::Calendar() const {
    return calendar_->Dialog();
}

bool CQuorvBar::OnTodaysDate() {
    const bool loaded = model_.OnTodaysDate();
    // A click on the radio button checks it; the check shows what was loaded instead.
    todayCheck_->setChecked(today_);
    return loaded;
}

void CQuorvBar::ShowMonth(int month) {
    // Zero-padded to two digits, so 4 shows as "04". setText does not emit textEdited, so this
    // does not feed back into the model.
    monthField_->setText(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
}

void CQuorvBar::ShowDay(int day) {
    dayField_->setText(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
}

void CQuorvBar::ShowNote(const std::string& note) {
    note_->setText(QString::fromStdString(note));
}

QString CQuorvBar::Note() const {
    return note_->text();
}

void CQuorvBar::ApplyDateStyle() {
    const DateStyle& style = CurrentDateStyle();
    // DayFirst puts the day field first, as in "DD . MM"; any other order puts the month first.
    const bool dayFirst = style.order == DateOrder::DayFirst;
    QLineEdit* first = dayFirst ? dayField_ : monthField_;
    QLineEdit* second = dayFirst ? monthField_ : dayField_;
    // All three are taken out and added back in the new order, so calling this again after a style
    // change reorders them.
    for (QWidget* widget : {static_cast<QWidget*>(monthField_), static_cast<QWidget*>(separator_),
                            static_cast<QWidget*>(dayField_)})
        fieldRow_->removeWidget(widget);
    fieldRow_->addWidget(first);
    fieldRow_->addWidget(separator_);
    fieldRow_->addWidget(second);
    // The separator character follows a space; a '/' shows as " /".
    separator_->setText(QStringLiteral(" ") + QChar::fromLatin1(style.separator));
    // The label's buddy and the tab order both follow the field that is shown first.
    enterLabel_->setBuddy(first);
    QWidget::setTabOrder(first, second);
}

bool CQuorvBar::eventFilter(QObject* watched, QEvent* event) {
    // Clears the note before the field receives the key; the base result is returned, so the key
    // itself is not consumed.
    if (event->type() == QEvent::KeyPress)
        note_->clear();
    return QWidget::eventFilter(watched, event);
}

void CQuorvBar::ShowToday(bool today) {
    // Stored so that OnTodaysDate can restore the check after a click.
    today_ = today;
    todayCheck_->setChecked(today);
}

void CQuorvBar::ApplyDateKey(ViewKeyAction action) {
    note_->clear(); // a keystroke in the day text
    switch (action) {
    case ViewKeyAction::StepDayForward:
        model_.StepDayForward();
        break;
    case ViewKeyAction::StepDayBackward:
        model_.StepDayBackward();
        break;
    case ViewKeyAction::StepMonthForward:
        model_.StepMonthForward();
        break;
    case ViewKeyAction::StepMonthBackward:
        model_.StepMonthBackward();
        break;
    case ViewKeyAction::GoToDate:
        GoToDate();
        break;
    default: // the text's and the commands' keys are not the bar's
        break;
    }
}

} // namespace qv
