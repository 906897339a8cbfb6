#pragma once

#include "settings/DateOrderSetting.h"
#include "text/Translation.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QComboBox;

namespace qv {

class Choosers;
class SettingsStore;
struct DisplaySettings;

// The "Options" dialog: the data directory, the display font with its colour, the view's
// background colour, whether deleting an entry asks first, how many days the upcoming days panel
// covers and how far ahead the login notice looks for birthdays (both written with OK). Font and
// colours take effect at once (they are saved when the main window closes); the directory and the
// delete question are written to the settings when the dialog opens (unchanged) and when it ends
// with OK.
class COptionsDlg : public QDialog {
    Q_OBJECT
public:
    // `displayChanged` runs after the font or the background colour changed: it rebuilds the
    // display font and applies the display format to the view, which shows the day again.
    COptionsDlg(DisplaySettings& display, SettingsStore& settings, Choosers& choosers,
                std::function<void()> displayChanged, QWidget* parent = nullptr);
    ~COptionsDlg() override;

    // Set by the caller before the dialog runs; read back after OK.
    void SetConfirmDelete(bool confirm);
    bool ConfirmDelete() const { return confirmDelete_; }
    const std::string& DirectoryText() const { return directoryText_; }
    // How many days the upcoming days panel lists, as chosen.
    int UpcomingDays() const;
    // The "Date order" chosen: as the system writes dates, or month first.
    DateOrderChoice DateOrder() const;

    static constexpr const char* kFolderChooserTitle = QV_MESSAGE("Choose Your Quorv Directory:");

    // The buttons' handlers.
    void OnChangeDir();
    void OnChangeFont();
    void OnChangeColor();

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The dialog's parts, each built with its controls' connections; the constructor calls them
    // in the order the Tab key walks through the dialog.
    QGroupBox* BuildDirectoryGroup();
    QGroupBox* BuildFontGroup();
    QGroupBox* BuildColourGroup();
    void BuildChecks();
    QFormLayout* BuildDaysForm();
    QHBoxLayout* BuildBottomRow(); // the delete question and OK / Cancel

    // Double-click at a point in the dialog's coordinates: acts as the button of the control it
    // lies strictly inside. True when it did.
    bool DoubleClickAt(const QPoint& point);
    void ShowDirectoryText();
    void RefreshFontSample();
    void RefreshSwatch();
    void DescribeChangeButton(const char* name, const QString& current);
    void WriteSettings();

    DisplaySettings& display_;
    SettingsStore& settings_;
    Choosers& choosers_;
    std::function<void()> displayChanged_;

    std::string directoryText_;
    bool confirmDelete_ = true;
    bool opened_ = false;

    QLabel* directoryLabel_ = nullptr;
    QLabel* fontSample_ = nullptr;
    QLabel* swatch_ = nullptr;
    QCheckBox* confirmDeleteCheck_ = nullptr;
    QCheckBox* autostartCheck_ = nullptr; // the login notice's autostart entry
    QSpinBox* upcomingDays_ = nullptr;    // the days the upcoming days panel covers
    QSpinBox* noticeDaysAhead_ = nullptr; // the days ahead the login notice lists birthdays of
    QComboBox* dateOrder_ = nullptr;      // as the system / month first

    // Writes or removes the autostart entry as the check box says; a failure is told and the
    // box unticked.
    void ApplyAutostart();
};

} // namespace qv
