#include "controls/qt/DataFolderWatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace qv {

DataFolderWatcher::DataFolderWatcher(QObject* parent, int settleMilliseconds)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)) {
    setObjectName(QStringLiteral("dataFolderWatcher"));
    settle_->setSingleShot(true);
    settle_->setInterval(settleMilliseconds);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &DataFolderWatcher::Noticed);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &DataFolderWatcher::Noticed);
    connect(settle_, &QTimer::timeout, this, [this] {
        WatchAgain();
        emit changed();
    });
}

void DataFolderWatcher::Watch(const DataDirectory& directory) {
    if (directory_ && directory_->Path() == directory.Path())
        return;
    const QStringList watched = watcher_->files() + watcher_->directories();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    settle_->stop();
    directory_ = directory;
    WatchAgain();
}

void DataFolderWatcher::Noticed() {
    settle_->start(); // (re)started: told once the burst is over
}

void DataFolderWatcher::WatchAgain() {
    if (!directory_)
        return;
    QStringList added;
    const QString folder = QString::fromStdString(directory_->Path());
    if (QFileInfo(folder).isDir() && !watcher_->directories().contains(folder))
        added << folder;
    const QStringList watchedFiles = watcher_->files();
    for (int index = 1; index <= DataDirectory::kMonths + 1; ++index) {
        const QString path = QString::fromStdString(index <= DataDirectory::kMonths
                                                        ? directory_->MonthFilePath(index)
                                                        : directory_->ReminderFilePath());
        if (!QFileInfo(path).isFile())
            continue;
        // A path the watcher still lists may name a file since replaced by a rename (the
        // watcher follows the old one, now gone): it is dropped and added anew.
        if (watchedFiles.contains(path))
            watcher_->removePath(path);
        added << path;
    }
    if (!added.isEmpty())
        watcher_->addPaths(added); // an unwatchable path is simply not followed
}

} // namespace qv
