#pragma once

#include "store/DataDirectory.h"

#include <QObject>

#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace qv {

// Tells when the files of a data folder change, whoever changes them (this program, the
// command-line tool, another window, a file-sync tool). The folder itself is watched, so that
// files that are made, removed or replaced by a rename are noticed, and so is each data file,
// for a change written in place. A burst of changes (a rewrite makes and renames a scratch
// file) is told once, shortly after it ends.
class DataFolderWatcher : public QObject {
    Q_OBJECT
public:
    // `settleMilliseconds`: how long the folder must be quiet before `changed` is sent.
    explicit DataFolderWatcher(QObject* parent = nullptr, int settleMilliseconds = 150);

    // Watches the folder of `directory` and its data files (the month files and the reminder
    // file) from now on. Watching the same folder again changes nothing.
    void Watch(const DataDirectory& directory);

signals:
    // Something in the folder changed.
    void changed();

private:
    void Noticed();
    // Watches again what a change may have dropped: a file replaced by a rename is a new file,
    // which the watcher no longer follows; a file made again is followed from now on.
    void WatchAgain();

    QFileSystemWatcher* watcher_;
    QTimer* settle_;
    std::optional<DataDirectory> directory_; // none: nothing is watched
};

} // namespace qv
