#pragma once

#include <QDialog>

class QIcon;

namespace qv {

class CLinkLabel;
class Prompter;

// The "About Quorvane" box: the program's icon, name, version and licence, and a link to the
// help page installed with the program.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // `helpPage` is the help page's path; a failure to open it is told through `prompter`.
    CAboutDlg(const QString& helpPage, Prompter& prompter, QWidget* parent = nullptr);

    CLinkLabel* LocalHelpLink() const { return localHelp_; }

    // The program's icon, from the resources of this folder.
    static QIcon ProgramIcon();

private:
    CLinkLabel* localHelp_ = nullptr;
};

} // namespace qv
