// Large scripts: a text of more than a million characters comes into the editor in parts, the
// event loop serving the window between them, and a file beyond the size limit is refused with
// the reason.
#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "environment_fixture.h"
#include "test_files.h"

using brenvik::uitest::EnvironmentFixture;

class LargeScriptTest : public QObject {
    Q_OBJECT

  private slots:
    void aLargeScriptComesInWhileTheWindowIsServed() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.vlt"));
        QByteArray bytes;
        QString expected;
        for (int i = 0; i < 120000; ++i) {
            const QByteArray line = "INFO line " + QByteArray::number(i);
            bytes += line + "\r\n";
            expected += QString::fromLatin1(line) + u'\n';
        }
        QVERIFY(bytes.size() > 1024 * 1024);
        brenvik::uitest::Write(path, bytes);

        EnvironmentFixture f;
        QSignalSpy loaded(&f.script, &brenvik::ide::ScriptWindow::loaded);
        int turns = 0;
        QTimer turn;
        connect(&turn, &QTimer::timeout, [&turns] { ++turns; });
        turn.start(0);
        QVERIFY(f.main.openScript(path));
        // Not all of it yet, and nothing to run or edit until it is.
        QVERIFY(f.script.loading());
        QVERIFY(f.doc.editorLineCount() < 120000);
        QVERIFY(f.script.editor()->isReadOnly());
        QVERIFY(!f.script.action("StartItem")->isEnabled());
        QVERIFY(!f.main.button("RunBtn")->isEnabled());
        QVERIFY(loaded.wait(60000));
        turn.stop();
        // The event loop turned between the parts.
        QVERIFY2(turns > 2, qPrintable(QString::number(turns)));
        QCOMPARE(f.doc.text(), expected);
        QVERIFY(!f.doc.isModified());
        QVERIFY(!f.doc.textDocument()->isUndoAvailable());
        QVERIFY(!f.script.editor()->isReadOnly());
        QVERIFY(f.script.action("StartItem")->isEnabled());
        QVERIFY(f.main.button("RunBtn")->isEnabled());
        QVERIFY(f.script.crlfLineEnds());
    }

    // A part ends after a line break, or inside a very long line at the start of a character.
    void partsEndAtLineBreaksOrCharacters_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<int>("end");
        // Steps of 4 bytes.
        QTest::addRow("the rest is within two steps") << QByteArray("abc\nde") << 0 << true << 6;
        QTest::addRow("after the line break") << QByteArray("abcdef\nghijklm") << 0 << true << 7;
        QTest::addRow("from at on") << QByteArray("ab\ncdefg\nhijklmnop") << 3 << true << 9;
        QTest::addRow("a long line: at the step")
            << QByteArray("abcdefghijklmnop") << 0 << true << 4;
        QTest::addRow("a long line: before a character's second byte") << QByteArray(
                                                                              "abc\xc3\xa9"
                                                                              "fghijklmnop")
                                                                       << 0 << true << 3;
        QTest::addRow("a long line in Windows-1252: at the step") << QByteArray(
                                                                         "abc\xc3\xa9"
                                                                         "fghijklmnop")
                                                                  << 0 << false << 4;
        QTest::addRow("a break too far away")
            << QByteArray("abcdefghijklmnop\nq") << 0 << true << 4;
    }

    void partsEndAtLineBreaksOrCharacters() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, at);
        QFETCH(bool, utf8);
        QFETCH(int, end);
        brenvik::ide::FileFormat format;
        format.encoding = utf8 ? brenvik::ide::FileFormat::Encoding::kUtf8
                               : brenvik::ide::FileFormat::Encoding::kWindows1252;
        QCOMPARE(brenvik::ide::LoadPartEnd(std::string_view(bytes.data(), bytes.size()),
                                           static_cast<std::size_t>(at), 4, format),
                 static_cast<std::size_t>(end));
    }

    // A script of one line of 3 MB (with two-byte characters) comes in parts too.
    void oneHugeLineComesInParts() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("line.vlt"));
        QByteArray bytes = "REM ";
        while (bytes.size() < 3 * 1024 * 1024)
            bytes += "caf\xc3\xa9 ";
        brenvik::uitest::Write(path, bytes);
        EnvironmentFixture f;
        QSignalSpy loaded(&f.script, &brenvik::ide::ScriptWindow::loaded);
        QVERIFY(f.main.openScript(path));
        QVERIFY(f.script.loading());
        QVERIFY(f.doc.textDocument()->characterCount() < bytes.size() / 2);
        QVERIFY(loaded.wait(60000));
        QCOMPARE(f.doc.editorLineCount(), 1);
        QCOMPARE(f.doc.lineText(0), QString::fromUtf8(bytes));
    }

    void newDuringTheLoadStopsIt() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.vlt"));
        brenvik::uitest::Write(path, QByteArray(2 * 1024 * 1024, 'x').replace(0, 1, "R"));
        EnvironmentFixture f;
        QVERIFY(f.main.openScript(path));
        QVERIFY(f.script.loading());
        f.main.newItemClick();
        QVERIFY(!f.script.loading());
        QCOMPARE(f.doc.text(), QString());
        QVERIFY(!f.script.editor()->isReadOnly());
        QVERIFY(f.main.button("RunBtn")->isEnabled());
    }

    void aFileBeyondTheLimitIsRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.vlt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Sparse: no disk is used for it.
            QVERIFY(f.resize(brenvik::ide::kMaxScriptBytes + 1));
        }
        EnvironmentFixture f;
        f.main.newItemClick();
        f.doc.setText(QStringLiteral("INFO mine"));
        QVERIFY(!f.main.openScript(path));
        QCOMPARE(f.prompts.warnings,
                 QStringList{QStringLiteral("Cannot open %1: it holds 65 MB; scripts of up to 64 "
                                            "MB are opened.")
                                 .arg(path)});
        QCOMPARE(f.doc.text(), QStringLiteral("INFO mine"));
    }
};

QTEST_MAIN(LargeScriptTest)
#include "large_script_test.moc"
