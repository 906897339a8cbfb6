#pragma once

#include "publish/CalendarPublisher.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class PublishCommands;
struct PublishSettings;

// Sets the calendar server, the user and the calendar, tests the connection (which lists the
// calendars found), publishes now with its progress and summary, and sets "Publish after every
// change". The password typed here goes to the desktop keyring, never to the settings file.
class PublishDialog : public QDialog {
    Q_OBJECT
public:
    PublishDialog(PublishCommands& commands, const PublishSettings& settings, QWidget* parent);

    // The settings as the dialog now holds them.
    PublishSettings Chosen(const PublishSettings& stored) const;

    QLineEdit* ServerEdit() const { return server_; }
    QLineEdit* UserEdit() const { return user_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QComboBox* CalendarChooser() const { return calendars_; }
    QCheckBox* AfterEveryChange() const { return afterChange_; }
    QPushButton* TestButton() const { return test_; }
    QPushButton* PublishButton() const { return publish_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* ResultLabel() const { return result_; }

    void ShowCalendars(const PublishOutcome& outcome);
    void ShowProgress(int done, int total);
    void ShowResult(bool ok, const QString& result);

signals:
    void settingsChanged();

private:
    void MakeFields(const PublishSettings& settings);
    // Lays the fields out with the dialog's buttons, which it returns.
    QDialogButtonBox* LayOutFields();
    void ConnectButtons(QDialogButtonBox* buttons);
    // Hands a typed password over for the chosen server and user, and clears the field.
    void KeepPassword();
    void SetWorking(bool working);

    PublishCommands& commands_;
    QLineEdit* server_;
    QLineEdit* user_;
    QLineEdit* password_;
    QComboBox* calendars_;
    QCheckBox* afterChange_;
    QPushButton* test_;
    QPushButton* publish_;
    QProgressBar* progress_;
    QLabel* result_;
};

} // namespace qv
