#pragma once

#include <QDialog>

#include <initializer_list>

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

    // The program's icon in the given sizes (16, 24, 32, 48, 64 or 128 pixels), each read when
    // first shown. The pictures are ready-made: an SVG icon would load the SVG renderer for a
    // picture that never changes.
    static QIcon ProgramIcon(std::initializer_list<int> sizes = {16, 24, 32, 48, 64, 128});

private:
    CLinkLabel* localHelp_ = nullptr;
};

} // namespace qv
