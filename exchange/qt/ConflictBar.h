#pragma once

#include "store/ConflictCopies.h"
#include "store/DataDirectory.h"

#include <QFrame>

#include <functional>
#include <set>
#include <string>

class QLabel;
class QPushButton;

namespace qv {

class Prompter;

// The bar over the day that tells of a copy of a data file that a file-sync tool left beside
// it ("march.qrv has a conflicting copy from another device:") and offers to merge it, to show
// what it holds that the file lacks, or to ignore it for this run. It looks again whenever the
// window becomes active and after each merge, and hides itself when there is nothing to tell.
class ConflictBar : public QFrame {
    Q_OBJECT
public:
    using DirectorySource = std::function<DataDirectory()>;

    // `dayChanged` runs after a merge changed a data file, to show the day again; messages go
    // to `prompter`. Watches `window` for its activation.
    ConflictBar(DirectorySource directory, Prompter& prompter, std::function<void()> dayChanged,
                QWidget* window, QWidget* parent = nullptr);

    // Looks for conflict copies and shows the first one not ignored, or hides the bar.
    void Refresh();
    void Merge();
    void ShowCopy();
    void Ignore();

    // The copy the bar tells of; empty name when hidden.
    const ConflictCopy& Copy() const { return copy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DirectorySource directory_;
    Prompter& prompter_;
    std::function<void()> dayChanged_;
    std::set<std::string> ignored_; // copies' names the user ignored in this run
    ConflictCopy copy_;
    QLabel* text_ = nullptr;
};

} // namespace qv
