#pragma once

#include <QDialog>

class QIcon;

namespace qv {

class CLinkLabel;
class Prompter;
class SettingsStore;

// The "About Quorvane" box: the program's icon, name and version, and links to the online help,
// the local help page in the data directory and the comment page.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // The local help page is looked up in the data directory setting; failures to open a link are
    // told through `prompter`.
    CAboutDlg(const SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);

    CLinkLabel* WebHelpLink() const { return webHelp_; }
    CLinkLabel* LocalHelpLink() const { return localHelp_; }
    CLinkLabel* MailLink() const { return mail_; }

    // The program's icon, from the resources of this folder.
    static QIcon ProgramIcon();

private:
    CLinkLabel* webHelp_ = nullptr;
    CLinkLabel* localHelp_ = nullptr;
    CLinkLabel* mail_ = nullptr;
};

} // namespace qv
