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

void DataFolderWatcher::Watch(const QString& folder, const QStringList& fileNames) {
    if (folder == folder_ && fileNames == fileNames_)
        return;
    const QStringList watched = watcher_->files() + watcher_->directories();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    settle_->stop();
    folder_ = folder;
    fileNames_ = fileNames;
    WatchAgain();
}

void DataFolderWatcher::Noticed() {
    settle_->start(); // (re)started: told once the burst is over
}

void DataFolderWatcher::WatchAgain() {
    if (folder_.isEmpty())
        return;
    QStringList wanted;
    if (QFileInfo(folder_).isDir())
        wanted << folder_;
    for (const QString& name : fileNames_) {
        const QString path = folder_ + name;
        if (QFileInfo(path).isFile())
            wanted << path;
    }
    const QStringList watched = watcher_->files() + watcher_->directories();
    QStringList missing;
    for (const QString& path : wanted) {
        // A path the watcher still lists may name a file since replaced by a rename (the
        // watcher follows the old one, now gone): it is dropped and added anew.
        if (watched.contains(path) && path != folder_)
            watcher_->removePath(path);
        if (!watched.contains(path) || path != folder_)
            missing << path;
    }
    if (!missing.isEmpty())
        watcher_->addPaths(missing); // an unwatchable path is simply not followed
}

} // namespace qv
