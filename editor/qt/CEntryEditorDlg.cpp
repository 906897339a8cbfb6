#include "editor/qt/CEntryEditorDlg.h"

#include "ports/Prompter.h"
#include "settings/qt/QtTranslation.h"
#include "store/DateWording.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

using Box = EntryEditorForm::Box;
using Check = EntryEditorForm::Check;
using List = EntryEditorForm::List;

const char* const kBoxNames[EntryEditorForm::kBoxCount] = {
    "birthdayMonth", "birthdayDay", "birthdayYear", "eventMonth", "eventDay", "eventYear",
    "startMonth",    "startDay",    "untilMonth",   "untilDay",   "fromDay",  "toDay",
};

// What a screen reader says for each box: the group and the label in front of it, then which part
// of the date it holds. The boxes of one row share a label, so the label alone names none of them.
const char* const kBoxSpeech[EntryEditorForm::kBoxCount] = {
    // Translators: the names a screen reader gives the date boxes of the entry editor: the
    // group's title and the label before the box, then the part of the date the box holds.
    QV_MESSAGE("Birthday Date, month"),
    QV_MESSAGE("Birthday Date, day"),
    QV_MESSAGE("Birthday Date, year"),
    QV_MESSAGE("Special Event Date, month"),
    QV_MESSAGE("Special Event Date, day"),
    QV_MESSAGE("Special Event Date, year"),
    QV_MESSAGE("Reminder Start Date, month"),
    QV_MESSAGE("Reminder Start Date, day"),
    QV_MESSAGE("Display until, month"),
    QV_MESSAGE("Display until, day"),
    QV_MESSAGE("From day"),
    QV_MESSAGE("to day"),
};

QString BoxDescription(Box box) {
    if (EntryEditorForm::IsYearBox(box))
        return QtTr("Year, four digits");
    switch (box) {
    case Box::BirthdayMonth:
    case Box::EventMonth:
    case Box::StartMonth:
    case Box::UntilMonth:
        return QtTr("Month, 1 to 12");
    default:
        return QtTr("Day of the month");
    }
}

// "&Special Event" as it is read out: without the key letter's marker.
QString Spoken(const QString& text) {
    QString spoken = text;
    return spoken.remove(QLatin1Char('&'));
}

QString Placeholder(Box box) {
    if (EntryEditorForm::IsYearBox(box))
        // Translators: the hint shown in an empty year box: one letter for each digit.
        return QtTr("YYYY");
    switch (box) {
    case Box::BirthdayMonth:
    case Box::EventMonth:
    case Box::StartMonth:
    case Box::UntilMonth:
        // Translators: the hint shown in an empty month box: one letter for each digit.
        return QtTr("MM");
    default:
        // Translators: the hint shown in an empty day box: one letter for each digit.
        return QtTr("DD");
    }
}

// How long "Saved." stays after an Apply.
constexpr int kStatusMilliseconds = 4000;

} // namespace

CEntryEditorDlg::CEntryEditorDlg(EntryEditorForm& form, Prompter& prompter, QWidget* parent)
    : QDialog(parent), form_(form), previousPrompter_(form.UsePrompter(prompter)) {
    setWindowTitle(QtTr("Quorvane Editor"));
    setObjectName(QStringLiteral("entryEditor"));
    BuildLayout();
    form_.Open();
    Sync();
    text_->setFocus();
}

CEntryEditorDlg::~CEntryEditorDlg() {
    form_.UsePrompter(previousPrompter_);
}

QLineEdit* CEntryEditorDlg::MakeBox(Box box) {
    auto* edit = new QLineEdit(this);
    const int length = EntryEditorForm::BoxLength(box);
    edit->setObjectName(QString::fromLatin1(kBoxNames[Index(box)]));
    edit->setMaxLength(length);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setPlaceholderText(Placeholder(box));
    edit->setAccessibleName(QtTr(kBoxSpeech[Index(box)]));
    edit->setAccessibleDescription(BoxDescription(box));
    edit->setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics(edit->font());
    edit->setFixedWidth(metrics.horizontalAdvance(QString(length + 1, QLatin1Char('0'))) + 16);
    connect(edit, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        form_.EditBox(box, text.toStdString());
        Sync(); // a refused text is put back
    });
    boxes_[Index(box)] = edit;
    return edit;
}

QLabel* CEntryEditorDlg::MakeLabel(const QString& text, Box follows) {
    auto* label = new QLabel(text, this);
    labels_.emplace_back(label, follows);
    return label;
}

QCheckBox* CEntryEditorDlg::MakeCheck(const QString& text, Check check) {
    static const char* const names[] = {"eventOnlyOn", "displayUntil", "reminderOnlyOn",
                                        "anyMonth"};
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::fromLatin1(names[Index(check)]));
    // Toggled, not clicked: a screen reader's toggle action changes the box without a click.
    connect(box, &QCheckBox::toggled, this, [this, check](bool checked) {
        if (syncing_)
            return;
        form_.SetCheck(check, checked);
        Sync();
    });
    checks_[Index(check)] = box;
    return box;
}

QComboBox* CEntryEditorDlg::MakeList(List list) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(list == List::EventWeekday ? QStringLiteral("eventWeekday")
                                                    : QStringLiteral("reminderWeekday"));
    for (const std::string& text : EntryEditorForm::WeekdayTexts(list))
        combo->addItem(QString::fromStdString(text));
    combo->setMinimumContentsLength(7);
    combo->setAccessibleName(list == List::EventWeekday ? QtTr("Special Event Only On")
                                                        : QtTr("Reminder Only On"));
    combo->setAccessibleDescription(QtTr("Weekday"));
    connect(combo, &QComboBox::activated, this, [this, list](int index) {
        form_.SelectWeekday(list, index);
        Sync();
    });
    lists_[Index(list)] = combo;
    return combo;
}

void CEntryEditorDlg::BuildLayout() {
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addLayout(BuildKindGroups(), 0);
    columns->addWidget(BuildTextBox(), 1);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns, 1);
    outer->addSpacing(6);
    outer->addLayout(BuildButtons());
    resize(640, 440);
}

// One row of date boxes: its lead (a label or a check box), then the boxes, given month, day
// (and year), in the order the user reads dates in, separated by the date style's mark ("/").
void CEntryEditorDlg::AddDateRow(QGridLayout* grid, int row, QWidget* lead,
                                 std::initializer_list<Box> boxes) {
    const DateStyle& style = CurrentDateStyle();
    std::vector<Box> ordered(boxes);
    if (ordered.size() >= 2 && style.order == DateOrder::DayFirst)
        std::swap(ordered[0], ordered[1]);
    else if (ordered.size() == 3 && style.order == DateOrder::YearFirst)
        std::rotate(ordered.begin(), ordered.begin() + 2, ordered.end());
    // A label leading the row names the box that starts it.
    for (auto& [label, box] : labels_)
        if (label == lead)
            box = ordered.front();
    grid->addWidget(lead, row, 0);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    bool first = true;
    for (const Box box : ordered) {
        if (!first) {
            QLabel* separator = MakeLabel(QString(QChar::fromLatin1(style.separator)), box);
            separator->setObjectName(QStringLiteral("dateSeparator"));
            line->addWidget(separator);
        }
        line->addWidget(MakeBox(box));
        first = false;
    }
    line->addStretch(1);
    grid->addLayout(line, row, 1);
}

// The date boxes of all three groups line up under each other: every group's lead column is as
// wide as the widest lead of any of them.
void CEntryEditorDlg::AlignLeadColumns(std::initializer_list<QGridLayout*> grids) {
    int leadWidth = 0;
    for (QGridLayout* grid : grids)
        for (int row = 0; row < grid->rowCount(); ++row)
            if (QLayoutItem* item = grid->itemAtPosition(row, 0);
                item != nullptr && item->widget() != nullptr &&
                grid->itemAtPosition(row, 1) != item)
                leadWidth = std::max(leadWidth, item->widget()->sizeHint().width());
    for (QGridLayout* grid : grids)
        grid->setColumnMinimumWidth(0, leadWidth);
}

QVBoxLayout* CEntryEditorDlg::BuildKindGroups() {
    const auto dateRow = [this](QGridLayout* grid, int row, QWidget* lead,
                                std::initializer_list<Box> boxes) {
        AddDateRow(grid, row, lead, boxes);
    };
    const auto group = [this](const QString& title, EntryKind kind) {
        auto* radio = new QRadioButton(title, this);
        static const char* const names[] = {"birthdayKind", "eventKind", "reminderKind"};
        radio->setObjectName(QString::fromLatin1(names[static_cast<std::size_t>(kind)]));
        connect(radio, &QRadioButton::clicked, this, [this, kind] {
            form_.ChooseKind(kind);
            Sync();
        });
        // A screen reader's toggle action checks the button without a click.
        connect(radio, &QRadioButton::toggled, this, [this, kind](bool checked) {
            if (checked && !syncing_ && form_.SelectedKind() != kind) {
                form_.ChooseKind(kind);
                Sync();
            }
        });
        kinds_[static_cast<std::size_t>(kind)] = radio;
        auto* frame = new QGroupBox(this);
        frame->setAccessibleName(Spoken(title));
        auto* grid = new QGridLayout(frame);
        grid->setHorizontalSpacing(8);
        grid->setColumnStretch(1, 1);
        return std::make_pair(radio, grid);
    };

    auto* left = new QVBoxLayout;
    left->setSpacing(4);

    auto [birthdayRadio, birthday] = group(QtTr("&Birthday"), EntryKind::Birthday);
    dateRow(birthday, 0, MakeLabel(QtTr("Date:"), Box::BirthdayMonth),
            {Box::BirthdayMonth, Box::BirthdayDay, Box::BirthdayYear});

    auto [eventRadio, event] = group(QtTr("&Special Event"), EntryKind::SpecialEvent);
    dateRow(event, 0, MakeLabel(QtTr("Date:"), Box::EventMonth),
            {Box::EventMonth, Box::EventDay, Box::EventYear});
    event->addWidget(MakeCheck(QtTr("Only On:"), Check::EventOnlyOn), 1, 0);
    event->addWidget(MakeList(List::EventWeekday), 1, 1, Qt::AlignLeft);

    auto [reminderRadio, reminder] = group(QtTr("&Reminder"), EntryKind::Reminder);
    dateRow(reminder, 0, MakeLabel(QtTr("Start Date:"), Box::StartMonth),
            {Box::StartMonth, Box::StartDay});
    dateRow(reminder, 1, MakeCheck(QtTr("Display until:"), Check::DisplayUntil),
            {Box::UntilMonth, Box::UntilDay});
    reminder->addWidget(MakeCheck(QtTr("Only On:"), Check::ReminderOnlyOn), 2, 0);
    reminder->addWidget(MakeList(List::ReminderWeekday), 2, 1, Qt::AlignLeft);
    reminder->addWidget(MakeCheck(QtTr("On Any Month:"), Check::AnyMonth), 3, 0, 1, 2);
    auto* days = new QHBoxLayout;
    days->setSpacing(4);
    days->addSpacing(20);
    days->addWidget(MakeLabel(QtTr("From day:"), Box::FromDay));
    days->addWidget(MakeBox(Box::FromDay));
    days->addSpacing(8);
    days->addWidget(MakeLabel(QtTr("to day:"), Box::ToDay));
    days->addWidget(MakeBox(Box::ToDay));
    days->addStretch(1);
    reminder->addLayout(days, 4, 0, 1, 2);

    AlignLeadColumns({birthday, event, reminder});
    // Each label names the box after it ("Date:" the box that starts its row); the "/" between
    // two boxes names none.
    for (auto& [label, box] : labels_)
        if (label->objectName() != QStringLiteral("dateSeparator"))
            label->setBuddy(boxes_[Index(box)]);

    for (auto* radio : {birthdayRadio, eventRadio, reminderRadio}) {
        left->addWidget(radio);
        QGridLayout* grid = radio == birthdayRadio ? birthday
                            : radio == eventRadio  ? event
                                                   : reminder;
        left->addWidget(grid->parentWidget());
        left->addSpacing(4);
    }
    left->addStretch(1);
    return left;
}

QPlainTextEdit* CEntryEditorDlg::BuildTextBox() {
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("entryText"));
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setTabChangesFocus(true);
    text_->setMinimumWidth(220);
    text_->setAccessibleName(QtTr("Entry text"));
    text_->setAccessibleDescription(QtTr("The text of the entry; Enter starts a new line"));
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (!syncing_)
            form_.EditText();
    });
    return text_;
}

QHBoxLayout* CEntryEditorDlg::BuildButtons() {
    ok_ = new QPushButton(QtTr("OK"), this);
    cancel_ = new QPushButton(QtTr("Cancel"), this);
    apply_ = new QPushButton(QtTr("&Apply"), this);
    delete_ = new QPushButton(QtTr("&Delete"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    apply_->setObjectName(QStringLiteral("apply"));
    delete_->setObjectName(QStringLiteral("delete"));
    ok_->setDefault(true);
    for (auto* button : {cancel_, apply_, delete_})
        button->setAutoDefault(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    statusTimer_ = new QTimer(this);
    statusTimer_->setSingleShot(true);
    connect(statusTimer_, &QTimer::timeout, status_, &QLabel::clear);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_);
    buttons->addStretch(1);
    for (auto* button : {ok_, cancel_, apply_, delete_}) {
        button->setMinimumWidth(88);
        buttons->addWidget(button);
    }
    connect(ok_, &QPushButton::clicked, this, [this] { Finish(form_.PressOk(TextLines())); });
    connect(delete_, &QPushButton::clicked, this,
            [this] { Finish(form_.PressDelete(TextLines())); });
    connect(apply_, &QPushButton::clicked, this, [this] { Finish(form_.Apply(TextLines())); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return buttons;
}

void CEntryEditorDlg::Sync() {
    syncing_ = true;
    kinds_[static_cast<std::size_t>(form_.SelectedKind())]->setChecked(true);

    for (int i = 0; i < EntryEditorForm::kBoxCount; ++i) {
        const auto box = static_cast<Box>(i);
        const EntryEditorForm::BoxState& state = form_.BoxAt(box);
        QLineEdit* edit = boxes_[Index(box)];
        const QString text = QString::fromStdString(state.text);
        if (edit->text() != text)
            edit->setText(text);
        edit->setReadOnly(!state.open);
        // Tab passes over a locked box: there is nothing to type into it.
        edit->setFocusPolicy(state.open ? Qt::StrongFocus : Qt::NoFocus);
        // A locked box looks like one: the dialog's own colour instead of a writing surface.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, state.open ? this->palette().color(QPalette::Base)
                                                    : this->palette().color(QPalette::Window));
        edit->setPalette(palette);
    }
    for (auto& [label, box] : labels_)
        label->setEnabled(form_.BoxAt(box).open);

    for (int i = 0; i < EntryEditorForm::kCheckCount; ++i) {
        const auto check = static_cast<Check>(i);
        const EntryEditorForm::CheckState& state = form_.CheckAt(check);
        checks_[Index(check)]->setChecked(state.checked);
        checks_[Index(check)]->setEnabled(state.enabled);
    }
    for (int i = 0; i < EntryEditorForm::kListCount; ++i) {
        const auto list = static_cast<List>(i);
        const EntryEditorForm::ListState& state = form_.ListAt(list);
        lists_[Index(list)]->setCurrentIndex(state.selection);
        lists_[Index(list)]->setEnabled(state.enabled);
    }
    if (form_.TextBoxRevision() != textRevision_) {
        textRevision_ = form_.TextBoxRevision();
        text_->setPlainText(QString::fromStdString(form_.TextBoxText()));
    }
    delete_->setEnabled(form_.CanDelete());
    syncing_ = false;
}

void CEntryEditorDlg::Finish(const EntryEditorForm::Step& step) {
    Sync();
    if (step.close) {
        accept();
        return;
    }
    if (step.saved) {
        status_->setText(QtTr("Saved."));
        statusTimer_->start(kStatusMilliseconds);
    }
    if (step.focus) {
        QLineEdit* edit = boxes_[Index(*step.focus)];
        edit->setFocus();
        edit->selectAll();
    } else if (step.focusText) {
        text_->setFocus();
    }
}

std::vector<std::string> CEntryEditorDlg::TextLines() const {
    // A line break typed with Shift+Enter (a line separator inside a block) starts a line too.
    QString text = text_->toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

} // namespace qv
