/*
 * Runs a callback while inotify notes which files in a folder are opened or read, and a second
 * thread releases any reader stuck on the FIFO. The FIFO is made before the watch is set, so
 * making it leaves no event. Events wait in the kernel's queue and are read only after the
 * callback has returned and the thread has been joined.
 */
#include "FolderReads.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QStringList OpenedFiles(int watch) {
    QStringList opened;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t size; (size = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if ((event->mask & IN_ISDIR) == 0 && event->len > 0)
                opened << QString::fromLocal8Bit(event->name);
            // Records vary in length: `len` counts the name with its padding, so a fixed step
            // would land inside a name.
            at += sizeof(inotify_event) + event->len;
        }
    }
    opened.removeDuplicates();
    return opened;
}

} // namespace

TFolderReads WatchFolderReads(const QString& folder, const QString& fifoName,
                              const std::function<void()>& run) {
    TFolderReads reads;
    const QByteArray fifo = QFile::encodeName(QDir(folder).filePath(fifoName));
    if (::mkfifo(fifo.constData(), 0600) != 0)
        return Unwatched(QStringLiteral("cannot make a FIFO here"));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 ||
        ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS) < 0)
        return Unwatched(QStringLiteral("inotify refused to watch the folder"));

    // Frees a reader that waits on the FIFO, should there be one, so the test
    // fails instead of hanging.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> freedAReader = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        while (!finished.wait_for(held, std::chrono::milliseconds(200), [&] { return done; })) {
            // Without a reader, a non-blocking open for writing fails at once, so success proves
            // that one is there; closing then gives it end of file.
            const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                freedAReader = true;
                ::close(writer);
            }
        }
    });
    run();
    {
        // The predicate reads `done` under this lock, so the change is made under it too.
        const std::lock_guard<std::mutex> held(lock);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    reads.opened = OpenedFiles(watch);
    reads.waitedOnFifo = freedAReader;
    ::close(watch);
    return reads;
}
