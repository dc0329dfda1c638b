// Script files: the backup name, and the safe save that keeps the old text as the backup.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "ide/script_file.h"
#include "test_files.h"

using brenvik::ide::BackupName;
using brenvik::ide::ReadScriptFile;
using brenvik::ide::SaveWithBackup;

using brenvik::uitest::Contents;
using brenvik::uitest::Write;

namespace {}  // namespace

// Checks how a script's backup name is formed, how SaveWithBackup replaces a file and how
// ReadScriptFile refuses what it must not read. Qt Test runs the private slots one by one, and a
// slot whose name ends in _data supplies the rows for the slot of the same name without that
// ending. Tests that touch the disk work in their own QTemporaryDir, which is removed when the
// test returns, so they share no files and need no order.
class ScriptFileTest : public QObject {
    Q_OBJECT

  private slots:
    void backupNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("backup");
        QTest::addRow("extension replaced") << "/home/u/job.vlt"
                                            << "/home/u/job.~vl";
        QTest::addRow("no extension") << "/home/u/job"
                                      << "/home/u/job.~vl";
        QTest::addRow("a dot in a directory name") << "/home/u.v/job"
                                                   << "/home/u.v/job.~vl";
        QTest::addRow("the last dot counts") << "a.b.vlt"
                                             << "a.b.~vl";
        // A backslash ends a directory name too, so the dot in DIR.X is not taken for the start of
        // an extension.
        QTest::addRow("DOS separators") << "C:\\DIR.X\\JOB"
                                        << "C:\\DIR.X\\JOB.~vl";
        QTest::addRow("untitled") << "Untitled.VLT"
                                  << "Untitled.~vl";
    }

    void backupNames() {
        QFETCH(QString, name);
        QFETCH(QString, backup);
        QCOMPARE(BackupName(name), backup);
    }

    void saveKeepsTheOldTextAsTheBackup() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("job.vlt"));
        QString reason;
        QVERIFY(SaveWithBackup(path, "first\n", reason));
        QCOMPARE(Contents(path), QByteArray("first\n"));
        // With no old file there is nothing to back up, so the first save must not create job.~vl.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("job.~vl"))));

        QVERIFY(SaveWithBackup(path, "second\n", reason));
        QCOMPARE(Contents(path), QByteArray("second\n"));
        QCOMPARE(Contents(dir.filePath(QStringLiteral("job.~vl"))), QByteArray("first\n"));

        // A second save replaces the backup; no temporary file stays behind.
        QVERIFY(SaveWithBackup(path, "third\n", reason));
        QCOMPARE(Contents(dir.filePath(QStringLiteral("job.~vl"))), QByteArray("second\n"));
        // The two files are job.vlt and job.~vl. Hidden files are counted so that a leftover whose
        // name starts with a dot would raise the number.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void saveKeepsTheFilesPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("job.vlt"));
        Write(path, "old\n");
        // The mode is set explicitly so that the starting point does not depend on the umask the
        // test runs under.
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QString reason;
        QVERIFY(SaveWithBackup(path, "new\n", reason));
        // The word struct is needed because the function stat hides the type of the same name.
        struct stat st {};
        QVERIFY(stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0640u);
    }

    void saveKeepsTheFilesOwnerAndGroup() {
        if (geteuid() != 0) QSKIP("only root can give a file another owner");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("job.vlt"));
        Write(path, "old\n");
        // The test runs as root here, so a file made anew by the save would belong to user 0
        // unless the save handed on the old owner.
        QVERIFY(chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        QString reason;
        QVERIFY(SaveWithBackup(path, "new\n", reason));
        struct stat st {};
        QVERIFY(stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_uid, 65534u);
        QCOMPARE(st.st_gid, 65534u);
    }

    void saveThroughALinkWritesWhereItPoints() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString file = dir.filePath(QStringLiteral("real/job.vlt"));
        const QString link = dir.filePath(QStringLiteral("job.vlt"));
        Write(file, "old\n");
        QVERIFY(QFile::link(file, link));
        QString reason;
        QVERIFY(SaveWithBackup(link, "new\n", reason));
        // Renaming a new file over the link would replace the link itself, so its kind is checked
        // before the target's text.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(Contents(file), QByteArray("new\n"));
        QCOMPARE(Contents(dir.filePath(QStringLiteral("real/job.~vl"))), QByteArray("old\n"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("job.~vl"))));
    }

    void failedSaveReportsTheReasonAndChangesNothing() {
        QTemporaryDir dir;
        QString reason;
        QVERIFY(!SaveWithBackup(dir.filePath(QStringLiteral("missing/job.vlt")), "x", reason));
        QCOMPARE(reason, QStringLiteral("No such file or directory"));

        // A directory where the script should be.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("job.vlt")));
        QVERIFY(!SaveWithBackup(dir.filePath(QStringLiteral("job.vlt")), "x", reason));
        QCOMPARE(reason, QStringLiteral("Is a directory"));
        // QDir::Files does not count the directory job.vlt, so zero means that neither attempt
        // left a backup or a temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void readReportsTheReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addRow("missing") << QStringLiteral("none.vlt")
                                 << QStringLiteral("No such file or directory");
        QTest::addRow("directory") << QStringLiteral("dir.vlt") << QStringLiteral("Is a directory");
        QTest::addRow("device") << QStringLiteral("/dev/zero")
                                << QStringLiteral("not a regular file");
        QTest::addRow("fifo nobody writes")
            << QStringLiteral("pipe.vlt") << QStringLiteral("not a regular file");
        QTest::addRow("over the limit")
            << QStringLiteral("large.vlt")
            << QStringLiteral("larger than 1 MiB, the most a script may have");
        QTest::addRow("at the limit") << QStringLiteral("limit.vlt") << QString();
    }

    // A FIFO, a device, a directory or a file over the limit is refused at once, never waited
    // for or read without end.
    void readReportsTheReason() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // 1 << 20 is 1048576 bytes. The expected message says 1 MiB, so a new limit here needs a
        // new text in that row too.
        constexpr std::size_t kLimit = std::size_t{1} << 20;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir.vlt")));
        // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would
        // hang the test here.
        QVERIFY(mkfifo(dir.filePath(QStringLiteral("pipe.vlt")).toLocal8Bit().constData(), 0600) ==
                0);
        Write(dir.filePath(QStringLiteral("large.vlt")), "A\r\n");
        // resize extends the file to 1048577 bytes, one more than allowed, while limit.vlt ends
        // exactly on the limit and must be read.
        QVERIFY(QFile::resize(dir.filePath(QStringLiteral("large.vlt")), kLimit + 1));
        Write(dir.filePath(QStringLiteral("limit.vlt")), "A\r\n");
        QVERIFY(QFile::resize(dir.filePath(QStringLiteral("limit.vlt")), kLimit));
        const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
        std::string bytes;
        QString got;
        const bool read = ReadScriptFile(path, kLimit, bytes, got);
        QCOMPARE(got, reason);
        QCOMPARE(read, reason.isEmpty());
        if (read) {
            QCOMPARE(bytes.size(), kLimit);
            // The carriage return must still be there: the bytes are handed over without line end
            // conversion.
            QCOMPARE(bytes.substr(0, 3), std::string("A\r\n"));
        }
    }
};

QTEST_GUILESS_MAIN(ScriptFileTest)
#include "script_file_test.moc"
