// The result file writer on its own: the bytes that reach the disk, and what
// is left on disk when the disk or the folder refuses them.
#include "forms/SaveText.h"
#include "ScratchFiles.h"
#include "ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Root writes through permission bits: for the length of a check it acts
// as nobody instead. Other users stay who they are.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : switched_(::geteuid() == 0) {
        if (switched_ && (::setegid(65534) != 0 || ::seteuid(65534) != 0))
            switched_ = false;
    }
    ~AsOrdinaryUser() {
        if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot become root again");
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    bool ordinary() const { return ::geteuid() != 0; }

private:
    bool switched_;
};

QString Expected(const QString& path, const char* reason) {
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLatin1(reason));
}

// Fills what is left of the file system under `folder`, in a file of its own.
bool FillDisk(const QString& folder) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'f');
    while (filler.write(page) == page.size()) {
    }
    // The last partial page as well.
    while (filler.write("f", 1) == 1) {
    }
    return true;
}

// The save on a thread of its own, so a save that waits for ever fails the
// test instead of hanging it; `unblock` ends such a wait afterwards.
std::optional<QString> SaveWithin(const QString& path, const QByteArray& bytes,
                                  const std::function<void()>& unblock, bool& waited) {
    auto saving = std::async(std::launch::async, [&] { return SaveTextFile(path, bytes); });
    waited = saving.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (waited)
        unblock();
    return saving.get();
}

} // namespace

class SaveTextTest : public QObject {
    Q_OBJECT

private slots:
    void writesBytesUnchanged_data();
    void writesBytesUnchanged();
    void replacesOldFileWhole();
    void keepsModeOfReplacedFile();
    void missingFolder();
    void targetIsFolder();
    void unwritableFolder_data();
    void unwritableFolder();
    void fullDiskKeepsOldFile();
    void fullDiskLeavesNoNewFile();
    void namesAsLongAsTheSystemAllows_data();
    void namesAsLongAsTheSystemAllows();
    void writableFileInFolderTakingNoNewFile_data();
    void writableFileInFolderTakingNoNewFile();
    void linkKeptAndItsTargetWritten_data();
    void linkKeptAndItsTargetWritten();
    void deviceWrittenNotReplaced();
    void fullDiskSmallTextLeavesNoTemporary_data();
    void fullDiskSmallTextLeavesNoTemporary();
    void noInodeAndNoSpaceKeepsOldFile();
    void linkLoopRefusedAndKept();
    void fifoWithoutReaderRefusedAtOnce();
    void fifoWithReaderWritten();
    void rootKeepsOwnerGroupAndMode_data();
    void rootKeepsOwnerGroupAndMode();

private:
    QTemporaryDir dir_;
};

void SaveTextTest::writesBytesUnchanged_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty box, 0 bytes") << QByteArray();
    QTest::newRow("three commands, CR LF each")
        << QByteArray("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n");
    QTest::newRow("typed last line without line end") << QByteArray("a\r\nb");
    QTest::newRow("Chinese text, no BOM added") << QByteArray("\xe5\x91\xbd\xe4\xbb\xa4 1\r\n");
    QTest::newRow("lone LF and NUL kept") << QByteArray("a\nb\0c", 5);
}

void SaveTextTest::writesBytesUnchanged() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.txt"));

    QCOMPARE(SaveTextFile(path, bytes), std::nullopt);
    QCOMPARE(ReadAll(path), bytes);
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("out.txt")});
}

void SaveTextTest::replacesOldFileWhole() {
    const QString path = dir_.filePath(QStringLiteral("replace.txt"));
    QVERIFY(WriteAll(path, QByteArray(10000, 'o')));

    QCOMPARE(SaveTextFile(path, "new\r\n"), std::nullopt);
    QCOMPARE(ReadAll(path), QByteArray("new\r\n"));
}

void SaveTextTest::keepsModeOfReplacedFile() {
    const QString path = dir_.filePath(QStringLiteral("mode.txt"));
    QVERIFY(WriteAll(path, "old"));
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));

    QCOMPARE(SaveTextFile(path, "new"), std::nullopt);
    const auto ownerGroupOther =
        QFileDevice::Permissions(0x7777) & ~QFileDevice::Permissions(0x0700);
    QCOMPARE(QFile::permissions(path) & ownerGroupOther, mode);
}

void SaveTextTest::missingFolder() {
    const QString path = dir_.filePath(QStringLiteral("no such folder/out.txt"));

    QCOMPARE(SaveTextFile(path, "x"), Expected(path, "No such file or directory"));
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("no such folder"))));
}

void SaveTextTest::targetIsFolder() {
    const QString path = dir_.filePath(QStringLiteral("a folder.txt"));
    QVERIFY(QDir().mkpath(path));

    QCOMPARE(SaveTextFile(path, "x"), Expected(path, "Is a directory"));
    QVERIFY(QFileInfo(path).isDir());
}

void SaveTextTest::unwritableFolder_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("new file") << false;
    QTest::newRow("existing file") << true;
}

// Root writes through permission bits, so a read-only mount is used where it
// can be made; another user gets a folder without write permission instead.
void SaveTextTest::unwritableFolder() {
    QFETCH(bool, targetExists);
    ScratchMount mount;
    QTemporaryDir plain;
    QString folder;
    const char* reason = nullptr;
    if (mount.mounted()) {
        folder = mount.path();
        reason = "Read-only file system";
    } else if (::geteuid() != 0) {
        folder = plain.path();
        reason = "Permission denied";
    } else {
        QSKIP(qPrintable(QStringLiteral("root writes into any folder and ") + mount.reason()));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("out.txt"));
    if (targetExists)
        QVERIFY(WriteAll(path, "old"));
    if (mount.mounted()) {
        QVERIFY(mount.makeReadOnly());
    } else {
        // A writable file would be written in place.
        if (targetExists)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    const auto message = SaveTextFile(path, "new");
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(message, Expected(path, reason));
    if (targetExists)
        QCOMPARE(ReadAll(path), QByteArray("old"));
    QCOMPARE(Entries(folder),
             targetExists ? QStringList{QStringLiteral("out.txt")} : QStringList{});
}

// A 64 KiB tmpfs and 1 MiB of text: the write itself comes up short.
void SaveTextTest::fullDiskKeepsOldFile() {
    ScratchMount mount("64k");
    if (!mount.mounted())
        QSKIP(qPrintable(mount.reason()));
    const QString path = mount.filePath(QStringLiteral("commands.txt"));
    const QByteArray old("ping 10.0.0.1\r\n");
    QVERIFY(WriteAll(path, old));

    QCOMPARE(SaveTextFile(path, QByteArray(1 << 20, 'x')), QStringLiteral("Stream write error"));
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(Entries(mount.path()), QStringList{QStringLiteral("commands.txt")});
}

void SaveTextTest::fullDiskLeavesNoNewFile() {
    ScratchMount mount("64k");
    if (!mount.mounted())
        QSKIP(qPrintable(mount.reason()));

    QCOMPARE(SaveTextFile(mount.filePath(QStringLiteral("new.txt")), QByteArray(1 << 20, 'x')),
             QStringLiteral("Stream write error"));
    QCOMPARE(Entries(mount.path()), QStringList{});
}

void SaveTextTest::namesAsLongAsTheSystemAllows_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("exists");
    for (const int length : {248, 249, 255})
        for (const bool exists : {false, true})
            QTest::addRow("%d bytes, %s", length, exists ? "replaced" : "new") << length << exists;
    // Three bytes a character: the temporary name must not cut one in two.
    QTest::newRow("85 Chinese characters, replaced") << -85 << true;
}

// The temporary file beside such a name must still fit in the folder.
void SaveTextTest::namesAsLongAsTheSystemAllows() {
    QFETCH(int, length);
    QFETCH(bool, exists);
    const QString name = length > 0 ? QString(length - 4, QLatin1Char('n')) + QStringLiteral(".txt")
                                    : QString(-length, QChar(0x547D));
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (exists)
        QVERIFY(WriteAll(path, "old"));

    QCOMPARE(SaveTextFile(path, "new\r\n"), std::nullopt);
    QCOMPARE(ReadAll(path), QByteArray("new\r\n"));
    QCOMPARE(Entries(folder.path()), QStringList{name});
}

void SaveTextTest::writableFileInFolderTakingNoNewFile_data() {
    QTest::addColumn<bool>("noInodeLeft");
    QTest::newRow("folder without write permission") << false;
    QTest::newRow("file system without a free inode") << true;
}

// No temporary file can be made beside the file. A folder the user may not
// write into still lets the file itself take the new text, written in place
// as a plain save would; a file system without a free inode does not.
void SaveTextTest::writableFileInFolderTakingNoNewFile() {
    QFETCH(bool, noInodeLeft);
    ScratchMount mount("64k,nr_inodes=2"); // the root folder and one file
    QTemporaryDir plain;
    QString folder = plain.path();
    if (noInodeLeft) {
        if (!mount.mounted())
            QSKIP(qPrintable(mount.reason()));
        folder = mount.path();
    }
    const QString path = QDir(folder).filePath(QStringLiteral("out.txt"));
    QVERIFY(WriteAll(path, "an old and longer text"));
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOwner |
                          QFileDevice::ExeOther;
    std::optional<QString> message;
    if (noInodeLeft) {
        message = SaveTextFile(path, "new");
    } else {
        QVERIFY(QFile::setPermissions(path,
                                      everyone & ~(QFileDevice::ExeOwner | QFileDevice::ExeOther)));
        QVERIFY(QFile::setPermissions(
            folder, everyone & ~(QFileDevice::WriteOwner | QFileDevice::WriteOther)));
        const AsOrdinaryUser user;
        if (!user.ordinary())
            QSKIP("root cannot act as another user here");
        message = SaveTextFile(path, "new");
    }
    QFile::setPermissions(folder, everyone);

    if (noInodeLeft) {
        // A file system that is out of room is not a folder that refuses
        // the user: the old file stays whole rather than half rewritten.
        QCOMPARE(message, Expected(path, "No space left on device"));
        QCOMPARE(ReadAll(path), QByteArray("an old and longer text"));
    } else {
        QCOMPARE(message, std::nullopt);
        QCOMPARE(ReadAll(path), QByteArray("new"));
    }
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("out.txt")});
}

void SaveTextTest::linkKeptAndItsTargetWritten_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("dangling link") << false;
}

void SaveTextTest::linkKeptAndItsTargetWritten() {
    QFETCH(bool, targetExists);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("real.txt"));
    const QString link = folder.filePath(QStringLiteral("link.txt"));
    if (targetExists)
        QVERIFY(WriteAll(target, "old"));
    QVERIFY(QFile::link(QStringLiteral("real.txt"), link));

    QCOMPARE(SaveTextFile(link, "new"), std::nullopt);
    QVERIFY(QFileInfo(link).isSymbolicLink());
    QCOMPARE(ReadAll(target), QByteArray("new"));
    QCOMPARE(Entries(folder.path()),
             (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));
}

// Renaming a file over a device would replace the device. A null device of
// the test's own, so a failure cannot take the system's.
void SaveTextTest::deviceWrittenNotReplaced() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("null"));
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("cannot make a device node here");

    QCOMPARE(SaveTextFile(path, "x"), std::nullopt);
    QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("null")});
}

void SaveTextTest::fullDiskSmallTextLeavesNoTemporary_data() {
    QTest::addColumn<int>("size");
    for (const int size : {10, 4096, 16384})
        QTest::addRow("%d bytes", size) << size;
}

// The text fits in any buffer: the disk only refuses it on the way out.
void SaveTextTest::fullDiskSmallTextLeavesNoTemporary() {
    QFETCH(int, size);
    ScratchMount mount("64k");
    if (!mount.mounted())
        QSKIP(qPrintable(mount.reason()));
    const QString path = mount.filePath(QStringLiteral("commands.txt"));
    QVERIFY(WriteAll(path, "old\r\n"));
    QVERIFY(FillDisk(mount.path()));

    for (int attempt = 0; attempt < 3; ++attempt)
        QCOMPARE(SaveTextFile(path, QByteArray(size, 'x')), QStringLiteral("Stream write error"));
    QCOMPARE(ReadAll(path), QByteArray("old\r\n"));
    QCOMPARE(Entries(mount.path()),
             (QStringList{QStringLiteral("commands.txt"), QStringLiteral("filler")}));
}

// No inode for a temporary file and no space either: writing in place would
// only destroy the old file.
void SaveTextTest::noInodeAndNoSpaceKeepsOldFile() {
    ScratchMount mount("64k,nr_inodes=3"); // the root folder and two files
    if (!mount.mounted())
        QSKIP(qPrintable(mount.reason()));
    const QString path = mount.filePath(QStringLiteral("commands.txt"));
    const QByteArray old = QByteArray("ping 10.0.0.1\r\n").repeated(100);
    QVERIFY(WriteAll(path, old));
    QVERIFY(FillDisk(mount.path()));

    QCOMPARE(SaveTextFile(path, QByteArray(1 << 20, 'x')),
             Expected(path, "No space left on device"));
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(Entries(mount.path()),
             (QStringList{QStringLiteral("commands.txt"), QStringLiteral("filler")}));
}

void SaveTextTest::linkLoopRefusedAndKept() {
    QTemporaryDir folder;
    const QString loopA = folder.filePath(QStringLiteral("loopa"));
    QVERIFY(QFile::link(QStringLiteral("loopb"), loopA));
    QVERIFY(QFile::link(QStringLiteral("loopa"), folder.filePath(QStringLiteral("loopb"))));

    QCOMPARE(SaveTextFile(loopA, "new"), Expected(loopA, "Too many levels of symbolic links"));
    QCOMPARE(QFileInfo(loopA).symLinkTarget(), folder.filePath(QStringLiteral("loopb")));
    QCOMPARE(Entries(folder.path()),
             (QStringList{QStringLiteral("loopa"), QStringLiteral("loopb")}));
}

void SaveTextTest::fifoWithoutReaderRefusedAtOnce() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fifo"));
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(::mkfifo(native.constData(), 0666) == 0);

    // A save that waited and then met a reader which left at once must fail
    // the test, not end it.
    const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
    bool waited = false;
    const auto message = SaveWithin(
        path, "x",
        [&] {
            const int reader = ::open(native.constData(), O_RDONLY);
            ::close(reader);
        },
        waited);
    std::signal(SIGPIPE, oldHandler);
    QVERIFY2(!waited, "the save waited for a reader");
    QCOMPARE(message, Expected(path, "No such device or address"));
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("fifo")});
}

void SaveTextTest::fifoWithReaderWritten() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fifo"));
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(::mkfifo(native.constData(), 0666) == 0);
    // A reader that takes more than the pipe holds at once.
    const QByteArray text = QByteArray("echo 1\r\n").repeated(100000);
    const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    auto reading = std::async(std::launch::async, [reader] {
        ::fcntl(reader, F_SETFL, 0);
        QByteArray got;
        char chunk[65536];
        // The end of the file before the save opens it only means that it
        // has not come yet; after the first bytes it means the save is done.
        for (int wait = 0; wait < 10000;) {
            const ssize_t size = ::read(reader, chunk, sizeof chunk);
            if (size > 0) {
                got.append(chunk, size);
            } else if (size == 0 && got.isEmpty()) {
                ::usleep(1000);
                ++wait;
            } else {
                break;
            }
        }
        ::close(reader);
        return got;
    });

    QCOMPARE(SaveTextFile(path, text), std::nullopt);
    QCOMPARE(reading.get(), text);
}

void SaveTextTest::rootKeepsOwnerGroupAndMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0640") << 0640;
    QTest::newRow("setuid 04750") << 04750;
    QTest::newRow("setgid 02640") << 02640;
}

// Root saving over another user's file leaves it that user's, as it was.
void SaveTextTest::rootKeepsOwnerGroupAndMode() {
    QFETCH(int, mode);
    if (::geteuid() != 0)
        QSKIP("only root may save over another user's file keeping it theirs");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("theirs.txt"));
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(WriteAll(path, "old"));
    QVERIFY(::chown(native.constData(), 4321, 4322) == 0);
    QVERIFY(::chmod(native.constData(), mode_t(mode)) == 0);

    QCOMPARE(SaveTextFile(path, "new"), std::nullopt);
    struct stat info {};
    QVERIFY(::stat(native.constData(), &info) == 0);
    QCOMPARE(ReadAll(path), QByteArray("new"));
    QCOMPARE(info.st_uid, uid_t(4321));
    QCOMPARE(info.st_gid, gid_t(4322));
    QCOMPARE(int(info.st_mode & 07777), mode);
}

QTEST_GUILESS_MAIN(SaveTextTest)
#include "SaveTextTest.moc"
