// What a piece of the window opened or read in a folder while it ran, with a
// FIFO no one writes among the folder's files: a reader that waits on it
// would wait for ever, as one of /proc's files would (kmsg). Watching needs
// Linux's inotify (FolderReadsLinux.cpp); elsewhere (FolderReadsOther.cpp)
// nothing runs and `reason` says why, for the test to skip.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TFolderReads {
    QString reason;     // empty when the folder was watched
    QStringList opened; // files (not the folder itself) opened or read
    bool waitedOnFifo = false;
};

inline TFolderReads Unwatched(const QString& reason) {
    TFolderReads reads;
    reads.reason = reason;
    return reads;
}

// Makes the FIFO `fifoName` in `folder`, then runs `run` while watching.
TFolderReads WatchFolderReads(const QString& folder, const QString& fifoName,
                              const std::function<void()>& run);
