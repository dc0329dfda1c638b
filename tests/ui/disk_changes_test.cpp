// The open script and its file on disk: a change by another program is offered for reading
// again, Save asks before it writes over a newer file, and a deleted file is said to be gone.
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include "environment_fixture.h"
#include "test_files.h"

using brenvik::uitest::Contents;
using brenvik::uitest::EnvironmentFixture;
using brenvik::uitest::Write;

namespace {

struct Fixture : EnvironmentFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("job.vlt"));

    Fixture() {
        Write(path, "INFO old\n");
        if (!main.openScript(path)) qFatal("cannot open the test script");
    }
    void typeAtEnd(const QString& text) {
        script.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(script.editor(), text);
    }
    // Another program writes the file: a new file renamed into place, as editors save.
    void changeOnDisk(const QByteArray& bytes) {
        const QString temporary = dir.filePath(QStringLiteral("job.tmp"));
        Write(temporary, bytes);
        QFile::remove(path);
        QFile::rename(temporary, path);
    }
};

const QString kChanged =
    QStringLiteral(" was changed by another program.\rRead it again (and lose the editor's text)?");

}  // namespace

class DiskChangesTest : public QObject {
    Q_OBJECT

  private slots:
    void aChangedFileIsReadAgainOnYes() {
        Fixture f;
        f.typeAtEnd(QStringLiteral("INFO mine"));
        f.prompts.yesNo = {true};
        f.changeOnDisk("INFO theirs\n");
        QTRY_COMPARE(f.prompts.questions, QStringList{f.path + kChanged});
        QCOMPARE(f.doc.text(), QStringLiteral("INFO theirs\n"));
        QVERIFY(!f.doc.isModified());
        // Changed once more: asked once more, the watch follows the new file.
        f.prompts.yesNo = {true};
        f.changeOnDisk("INFO third\n");
        QTRY_COMPARE(f.prompts.questions.size(), 2);
        QCOMPARE(f.doc.text(), QStringLiteral("INFO third\n"));
    }

    void keptTextIsSavedOverTheNewerFileOnlyWhenTheUserSaysSo() {
        Fixture f;
        f.typeAtEnd(QStringLiteral("INFO mine"));
        f.prompts.yesNo = {false};
        f.changeOnDisk("INFO theirs\n");
        QTRY_COMPARE(f.prompts.questions.size(), 1);
        QCOMPARE(f.doc.text(), QStringLiteral("INFO old\nINFO mine"));

        // Save: No keeps their file and the editor's text unsaved.
        f.prompts.yesNo = {false};
        QVERIFY(!f.script.saveScript(false));
        QCOMPARE(f.prompts.questions.last(),
                 f.path + QStringLiteral(" was changed by another program since it was read.\r"
                                         "Save over it?"));
        QCOMPARE(Contents(f.path), QByteArray("INFO theirs\n"));
        QVERIFY(f.doc.isModified());
        // Yes writes, and their text becomes the backup.
        f.prompts.yesNo = {true};
        QVERIFY(f.script.saveScript(false));
        QCOMPARE(Contents(f.path), QByteArray("INFO old\nINFO mine\n"));
        QCOMPARE(Contents(f.dir.filePath(QStringLiteral("job.~vl"))), QByteArray("INFO theirs\n"));
    }

    void ownSavesAskNothing() {
        Fixture f;
        f.typeAtEnd(QStringLiteral("INFO 1"));
        QVERIFY(f.script.saveScript(false));
        f.typeAtEnd(QStringLiteral("INFO 2"));
        QVERIFY(f.script.saveScript(false));
        // The watch sees the own writes and lets them be.
        QTest::qWait(200);
        QVERIFY(f.prompts.questions.isEmpty());
        QVERIFY(f.prompts.warnings.isEmpty());
    }

    void aDeletedFileIsSaidToBeGone() {
        Fixture f;
        QFile::remove(f.path);
        QTRY_COMPARE(f.prompts.warnings.size(), 1);
        QCOMPARE(f.prompts.warnings[0],
                 f.path + QStringLiteral(" is no longer on disk.\rThe text is kept in the "
                                         "editor; Save writes it again."));
        QCOMPARE(f.doc.text(), QStringLiteral("INFO old\n"));
    }

    void theFormatIsShownAndANulFileAsksBeforeItIsSaved() {
        Fixture f;
        Write(f.path, QByteArray("INFO \xe9\r\nX\0Y\r\n", 13));
        QVERIFY(f.main.openScript(f.path));
        QCOMPARE(f.script.findChild<QLabel*>(QStringLiteral("sbFormat"))->text().trimmed(),
                 QStringLiteral("Windows-1252  CR LF"));
        f.script.editor()->moveCursor(QTextCursor::End);
        f.script.editor()->insertPlainText(QStringLiteral("INFO \u00e8"));
        f.prompts.questions.clear();
        f.prompts.yesNo = {false};
        QVERIFY(!f.script.saveScript(false));
        QCOMPARE(f.prompts.questions.size(), 1);
        QVERIFY(f.prompts.questions[0].contains(QStringLiteral("NUL")));
        QCOMPARE(Contents(f.path), QByteArray("INFO \xe9\r\nX\0Y\r\n", 13));
        f.prompts.yesNo = {true};
        QVERIFY(f.script.saveScript(false));
        QCOMPARE(Contents(f.path), QByteArray("INFO \xe9\r\nX\0Y\r\nINFO \xe8\r\n", 21));
    }
};

QTEST_MAIN(DiskChangesTest)
#include "disk_changes_test.moc"
