/*
 * Builds the publish dialog from the stored settings, lays it out, and wires its buttons to
 * PublishCommands, whose answers come back through ShowCalendars, ShowProgress and ShowResult
 * (these take the same arguments as the commands' signals). Each user action that may change the
 * settings emits settingsChanged. Publishing and closing also hand any typed password to the
 * commands and then clear the field. The Test and Publish buttons are disabled from a click until
 * ShowCalendars or ShowResult re-enables them.
 */
#include "publish/qt/PublishDialog.h"

#include "publish/PublishSettings.h"
#include "publish/qt/PublishCommands.h"
#include "settings/qt/QtTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

PublishDialog::PublishDialog(PublishCommands& commands, const PublishSettings& settings,
                             QWidget* parent)
    : QDialog(parent), commands_(commands) {
    setObjectName(QStringLiteral("PublishDialog"));
    setWindowTitle(QtTr("Publish to Calendar Server"));
    // The order matters: LayOutFields places the widgets that MakeFields creates. ConnectButtons
    // needs both the button box and publish_, and LayOutFields creates both.
    MakeFields(settings);
    ConnectButtons(LayOutFields());
}

void PublishDialog::MakeFields(const PublishSettings& settings) {
    server_ = new QLineEdit(QString::fromStdString(settings.url), this);
    server_->setObjectName(QStringLiteral("serverEdit"));
    server_->setPlaceholderText(QStringLiteral("https://calendar.example.org/"));
    user_ = new QLineEdit(QString::fromStdString(settings.user), this);
    user_->setObjectName(QStringLiteral("userEdit"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("passwordEdit"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(QtTr("kept in the desktop keyring"));
    calendars_ = new QComboBox(this);
    calendars_->setObjectName(QStringLiteral("calendarChooser"));
    // A stored URL becomes the list's only item, with itself as its data, so Chosen keeps
    // returning it until a connection test fills the list. With none stored, currentData is empty
    // and Chosen falls back to the server field.
    if (!settings.url.empty())
        calendars_->addItem(QString::fromStdString(settings.url),
                            QString::fromStdString(settings.url));
    test_ = new QPushButton(QtTr("&Test Connection"), this);
    test_->setObjectName(QStringLiteral("testButton"));
    afterChange_ = new QCheckBox(QtTr("Publish after every change"), this);
    afterChange_->setObjectName(QStringLiteral("afterEveryChange"));
    afterChange_->setChecked(settings.afterEveryChange);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("publishProgress"));
    progress_->setVisible(false);
    // Starts with the commands' last result, so a publish that ran before the dialog was made is
    // still reported.
    result_ = new QLabel(commands_.LastResult(), this);
    result_->setObjectName(QStringLiteral("resultLabel"));
    result_->setWordWrap(true);
    result_->setTextFormat(Qt::PlainText); // a server's message is text, never markup
}

QDialogButtonBox* PublishDialog::LayOutFields() {
    auto* calendarRow = new QHBoxLayout;
    calendarRow->addWidget(calendars_, 1);
    calendarRow->addWidget(test_);
    auto* form = new QFormLayout;
    form->addRow(QtTr("&Server:"), server_);
    form->addRow(QtTr("&User:"), user_);
    form->addRow(QtTr("&Password:"), password_);
    form->addRow(QtTr("&Calendar:"), calendarRow);
    // A row holding a layout gets a label without a field: it belongs to the list.
    if (auto* calendarLabel = qobject_cast<QLabel*>(form->labelForField(calendarRow)))
        calendarLabel->setBuddy(calendars_);
    calendars_->setAccessibleName(QtTr("Calendar"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // An ActionRole button does not emit accepted or rejected, so Publish Now leaves the dialog
    // open.
    publish_ = buttons->addButton(QtTr("Publish &Now"), QDialogButtonBox::ActionRole);
    publish_->setObjectName(QStringLiteral("publishButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(afterChange_);
    layout->addWidget(progress_);
    layout->addWidget(result_);
    layout->addWidget(buttons);
    return buttons;
}

void PublishDialog::KeepPassword() {
    const PublishSettings chosen = Chosen({});
    const QString note =
        commands_.KeepPassword(chosen.url, chosen.user, password_->text().toStdString());
    // Cleared in every case, so a later call hands over an empty string.
    password_->clear();
    if (!note.isEmpty())
        result_->setText(note);
}

void PublishDialog::ConnectButtons(QDialogButtonBox* buttons) {
    // A test uses the server field as typed (trimmed), not the chosen calendar. The password is
    // passed untrimmed and is not stored.
    connect(test_, &QPushButton::clicked, this, [this] {
        SetWorking(true);
        result_->setText(QtTr("Connecting..."));
        commands_.TestConnection(server_->text().trimmed().toStdString(),
                                 user_->text().trimmed().toStdString(),
                                 password_->text().toStdString());
    });
    connect(publish_, &QPushButton::clicked, this, [this] {
        // Emitted before the password is kept and before PublishNow, so listeners see the chosen
        // settings before the publish starts.
        emit settingsChanged();
        KeepPassword();
        SetWorking(true);
        // A range of 0 to 0 shows a busy indicator until ShowProgress gives a total.
        progress_->setRange(0, 0);
        progress_->setVisible(true);
        commands_.PublishNow();
    });
    connect(afterChange_, &QCheckBox::toggled, this, [this] { emit settingsChanged(); });
    // activated fires only on a user's choice, not on setCurrentIndex, so ShowCalendars emits the
    // signal itself.
    connect(calendars_, &QComboBox::activated, this, [this] { emit settingsChanged(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        emit settingsChanged();
        KeepPassword();
        reject();
    });
}

PublishSettings PublishDialog::Chosen(const PublishSettings& stored) const {
    PublishSettings chosen = stored;
    const QString calendar = calendars_->currentData().toString();
    chosen.url = (calendar.isEmpty() ? server_->text().trimmed() : calendar).toStdString();
    chosen.user = user_->text().trimmed().toStdString();
    chosen.afterEveryChange = afterChange_->isChecked();
    return chosen;
}

void PublishDialog::SetWorking(bool working) {
    test_->setEnabled(!working);
    publish_->setEnabled(!working);
}

void PublishDialog::ShowCalendars(const PublishOutcome& outcome) {
    SetWorking(false);
    // SeveralCalendars counts as an error, but it still carries the calendars to choose from, so
    // it is listed like a success.
    if (!outcome.Ok() && outcome.error != PublishError::SeveralCalendars) {
        result_->setText(QString::fromStdString(outcome.message));
        return;
    }
    const QString current = calendars_->currentData().toString();
    calendars_->clear();
    for (const CalendarChoice& calendar : outcome.calendars)
        calendars_->addItem(QString::fromStdString(calendar.name + "  (" + calendar.url + ")"),
                            QString::fromStdString(calendar.url));
    // The earlier choice is kept when its URL is still listed; otherwise the first item is chosen.
    // With no calendars, the list stays empty and Chosen falls back to the server field.
    const int keep = calendars_->findData(current);
    calendars_->setCurrentIndex(keep >= 0 ? keep : 0);
    const auto count = outcome.calendars.size();
    // With 3 calendars this reads "Connected: 3 calendars found."
    result_->setText(QString::fromUtf8(FormatMessage(
        TrPlural("Connected: {1} calendar found.", "Connected: {1} calendars found.", count),
        {std::to_string(count)})));
    // Refilling the list may have changed the chosen URL.
    emit settingsChanged();
}

void PublishDialog::ShowProgress(int done, int total) {
    progress_->setVisible(true);
    // With done 2 and total 5 the bar shows 40%. A total of 0 turns it back into a busy indicator.
    progress_->setRange(0, total);
    progress_->setValue(done);
}

void PublishDialog::ShowResult(bool ok, const QString& result) {
    SetWorking(false);
    progress_->setVisible(false);
    // Translators: {1} is the time of day and what happened, as "14:02:09: 3 new events".
    result_->setText(ok ? QtTrFormat("Last publish {1}", {result})
                        : QtTrFormat("Publish failed {1}", {result}));
}

} // namespace qv
