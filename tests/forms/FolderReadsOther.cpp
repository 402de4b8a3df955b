/*
 * Reports the folder as unwatched; neither the FIFO nor the callback is touched.
 */
#include "FolderReads.h"

TFolderReads WatchFolderReads(const QString&, const QString&, const std::function<void()>&) {
    return Unwatched(QStringLiteral("this system has no inotify to watch a folder with"));
}
