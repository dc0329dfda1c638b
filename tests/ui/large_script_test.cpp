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
