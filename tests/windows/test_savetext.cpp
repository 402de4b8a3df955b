// The result file writer on its own: the bytes that reach the disk, and what
// is left on disk when the disk or the folder refuses them.
#include "SaveText.h"
#include "ScratchFiles.h"
#include "ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The whole message is compared, so the reason must match the system's error text exactly. Passing
// both values to one arg call keeps a "%2" within the path from being replaced.
QString Expected(const QString& path, const char* reason) {
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLatin1(reason));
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

private:
    // Shared by several cases, so each uses its own file name in it. Cases that check the full
    // folder listing use a separate folder or mount.
    QTemporaryDir dir_;
};

void SaveTextTest::writesBytesUnchanged_data() {
    QTest::addColumn<QByteArray>("bytes");
    // No bytes must still produce a file, as the listing in the test expects out.txt here too.
    QTest::newRow("empty box, 0 bytes") << QByteArray();
    QTest::newRow("three commands, CR LF each")
        << QByteArray("ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n");
    QTest::newRow("typed last line without line end") << QByteArray("a\r\nb");
    QTest::newRow("Chinese text, no BOM added") << QByteArray("\xe5\x91\xbd\xe4\xbb\xa4 1\r\n");
    // The length is given because the constructor would otherwise stop at the NUL and lose the
    // last two bytes.
    QTest::newRow("lone LF and NUL kept") << QByteArray("a\nb\0c", 5);
}

void SaveTextTest::writesBytesUnchanged() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.txt"));

    QCOMPARE(SaveTextFile(path, bytes), std::nullopt);
    QCOMPARE(ReadAll(path), bytes);
    // The listing also shows a temporary file left beside the target, which reading the target
    // alone would miss.
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("out.txt")});
}

void SaveTextTest::replacesOldFileWhole() {
    const QString path = dir_.filePath(QStringLiteral("replace.txt"));
    // Far longer than the new text: overwriting in place without cutting the file would leave 9995
    // old bytes behind the 5 new ones.
    QVERIFY(WriteAll(path, QByteArray(10000, 'o')));

    QCOMPARE(SaveTextFile(path, "new\r\n"), std::nullopt);
    QCOMPARE(ReadAll(path), QByteArray("new\r\n"));
}

void SaveTextTest::keepsModeOfReplacedFile() {
    const QString path = dir_.filePath(QStringLiteral("mode.txt"));
    QVERIFY(WriteAll(path, "old"));
    // Equals mode 0640, so both a lost group bit and an added one for others would show.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));

    QCOMPARE(SaveTextFile(path, "new"), std::nullopt);
    // Qt also reports what the current user may do, in the 0x0700 bits, and those were not part of
    // the mode set above. The mask keeps 0x7077, which leaves 0x6040 for owner read and write plus
    // group read.
    const auto ownerGroupOther =
        QFileDevice::Permissions(0x7777) & ~QFileDevice::Permissions(0x0700);
    QCOMPARE(QFile::permissions(path) & ownerGroupOther, mode);
}

void SaveTextTest::missingFolder() {
    const QString path = dir_.filePath(QStringLiteral("no such folder/out.txt"));

    QCOMPARE(SaveTextFile(path, "x"), Expected(path, "No such file or directory"));
    // A failed save must not create the folder as a side effect.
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
    // The second row keeps a file with its own write permission in place: the save has to fail
    // because of the folder or mount, and the old text has to survive.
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
    // The mount comes first because it stops root too; its refusal carries a different reason text
    // from that of a plain folder.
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
    // The old file has to be written before the folder is closed to writing.
    if (targetExists)
        QVERIFY(WriteAll(path, "old"));
    if (mount.mounted())
        QVERIFY(mount.makeReadOnly());
    else
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    // The result is kept and not compared yet, since a failing QCOMPARE would return before the
    // permissions are restored.
    const auto message = SaveTextFile(path, "new");
    // The temporary folder needs its write bit back to be deleted. On the read-only mount this
    // call has no effect, and its result is not used.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(message, Expected(path, reason));
    if (targetExists)
        QCOMPARE(ReadAll(path), QByteArray("old"));
    // Neither a new file nor a temporary one may remain: one entry if the target existed before,
    // otherwise none.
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

    // 1048576 bytes are sixteen times what the mount holds, so the failure comes while writing and
    // not on creating the file.
    QCOMPARE(SaveTextFile(path, QByteArray(1 << 20, 'x')), QStringLiteral("Stream write error"));
    // This holds only if the old file stays untouched until the new text is completely written.
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(Entries(mount.path()), QStringList{QStringLiteral("commands.txt")});
}

void SaveTextTest::fullDiskLeavesNoNewFile() {
    ScratchMount mount("64k");
    if (!mount.mounted())
        QSKIP(qPrintable(mount.reason()));

    QCOMPARE(SaveTextFile(mount.filePath(QStringLiteral("new.txt")), QByteArray(1 << 20, 'x')),
             QStringLiteral("Stream write error"));
    // With no earlier file the folder must end up empty, so the partly written one has to be
    // removed after the error.
    QCOMPARE(Entries(mount.path()), QStringList{});
}

// Starts the tests with a core application but no GUI, so no display is needed.
QTEST_GUILESS_MAIN(SaveTextTest)
#include "test_savetext.moc"
