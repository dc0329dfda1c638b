// Several scripts open at once: each keeps its own file, text, modified state, format, caret,
// breakpoint and watch of the file on disk; the run acts on the active one; Exit asks about
// each modified script; the session comes back at the next start.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include "environment_fixture.h"
#include "ide/script_session.h"
#include "test_files.h"

using Answer = brenvik::ide::Prompts::Answer;
using brenvik::uitest::Contents;
using brenvik::uitest::EnvironmentFixture;
using brenvik::uitest::Write;

namespace {

// Runs the main and script windows on real files in a temporary directory and checks that
// switching scripts swaps the whole state of a script. A Fixture gives each test new windows and
// two files that differ in encoding and line ends, so a mix-up shows in format() and in the saved
// bytes. Tests open scripts through main, switch them through script, and read the active one's
// text from doc. Questions are answered by the queues in prompts, which must be filled before the
// action that asks.
struct Fixture : EnvironmentFixture {
    // Has to stay above a and b: members are initialised in order of declaration, and both paths
    // are built from it.
    QTemporaryDir dir;
    QString a = dir.filePath(QStringLiteral("a.vlt"));
    QString b = dir.filePath(QStringLiteral("b.vlt"));

    Fixture() {
        engine.platform.files = &files;
        Write(a, "INFO a1\nINFO a2\n");
        // Windows-1252 with CR LF line ends.
        Write(b, "INFO b\xe9\r\nINFO b2\r\n");
    }
    // Types into the active script key by key, as a user would. Both files end in a line break, so
    // the text becomes a new last line there.
    void typeAtEnd(const QString& text) {
        script.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(script.editor(), text);
    }
    // Trimming takes off the outer spaces only; the two between encoding and line ends remain, as
    // in "UTF-8  LF".
    QString format() const {
        return script.findChild<QLabel*>(QStringLiteral("sbFormat"))->text().trimmed();
    }
    QTabBar* tabs() const { return script.scriptTabs(); }
    // The captions carry the modified state as well: a changed script has " *" after its name.
    QStringList tabTexts() const {
        QStringList out;
        for (int i = 0; i < tabs()->count(); ++i)
            out << tabs()->tabText(i);
        return out;
    }
};

}  // namespace

class OpenScriptsTest : public QObject {
    Q_OBJECT

  private slots:
    void eachScriptKeepsItsFileTextStateAndFormat() {
        Fixture f;
        QVERIFY(f.main.openScript(f.a));
        QVERIFY(f.main.openScript(f.b));
        f.main.newItemClick();
        QCOMPARE(f.script.scriptCount(), 3);
        QCOMPARE(f.tabTexts(), (QStringList{"a.vlt", "b.vlt", "Untitled.VLT"}));
        QVERIFY(!f.tabs()->isHidden());

        f.typeAtEnd(QStringLiteral("INFO new"));
        QCOMPARE(f.tabTexts(), (QStringList{"a.vlt", "b.vlt", "Untitled.VLT *"}));

        // A click on a tab: that script, with its name, text, format and caret.
        f.script.editor()->moveCursor(QTextCursor::Start);
        // A real click at the centre of the second tab, so the way from the tab bar to the switch
        // is tested; later steps call activateScript() directly.
        QTest::mouseClick(f.tabs(), Qt::LeftButton, {}, f.tabs()->tabRect(1).center());
        QCOMPARE(f.script.activeScript(), 1);
        QCOMPARE(f.script.windowTitle(), f.b);
        // The editor's text is the same for any format: byte 0xE9 has become é, and CR LF a single
        // line break.
        QCOMPARE(f.doc.text(), QStringLiteral("INFO b\u00e9\nINFO b2\n"));
        QVERIFY(!f.doc.isModified());
        QCOMPARE(f.format(), QStringLiteral("Windows-1252  CR LF"));
        // Leaves b modified before the switch to a, so the checks on a would notice b's text or
        // state carried over.
        f.typeAtEnd(QStringLiteral("INFO b3"));

        f.script.activateScript(0);
        QCOMPARE(f.script.windowTitle(), f.a);
        QCOMPARE(f.doc.text(), QStringLiteral("INFO a1\nINFO a2\n"));
        QVERIFY(!f.doc.isModified());
        QCOMPARE(f.format(), QStringLiteral("UTF-8  LF"));
        QCOMPARE(f.tabTexts(), (QStringList{"a.vlt", "b.vlt *", "Untitled.VLT *"}));

        // Undo belongs to its script: here there is nothing to undo.
        f.script.undoItemClick();
        // The typing in the other two scripts must not be undone from here, nor may it change a.
        QCOMPARE(f.doc.text(), QStringLiteral("INFO a1\nINFO a2\n"));

        // Ctrl+Page Up goes back to the untitled one (round the end), caret where it was.
        f.script.action("PreviousScriptItem")->trigger();
        // From index 0 the step back wraps to the last of three scripts, index 2.
        QCOMPARE(f.script.activeScript(), 2);
        QCOMPARE(f.doc.text(), QStringLiteral("INFO new"));
        // The caret was moved to the start before the click on b's tab; without that it would be
        // at 8, after the typed text.
        QCOMPARE(f.script.editor()->textCursor().position(), 0);

        // Saving b keeps its encoding and line ends; a stays as it was on disk.
        f.script.activateScript(1);
        QVERIFY(f.script.saveScript(false));
        // é goes back to byte 0xE9, and the typed line, which had no line end, is saved with CR LF
        // like the others.
        QCOMPARE(Contents(f.b), QByteArray("INFO b\xe9\r\nINFO b2\r\nINFO b3\r\n"));
        QCOMPARE(Contents(f.a), QByteArray("INFO a1\nINFO a2\n"));

        // Opening an open script again goes to it.
        QVERIFY(f.main.openScript(f.a));
        // Still three: a path that is already open does not get a second tab.
        QCOMPARE(f.script.scriptCount(), 3);
        QCOMPARE(f.script.activeScript(), 0);
    }

    void theRunAndTheBreakpointActOnTheActiveScript() {
        Fixture f;
        QVERIFY(f.main.openScript(f.a));
        QVERIFY(f.main.openScript(f.b));
        // Lines count from 0, so this is INFO b2. It is set while b is active and therefore
        // belongs to b.
        f.engine.state.breakLine = 1;
        f.script.activateScript(0);
        // -1 means no breakpoint: b's was put away with b.
        QCOMPARE(f.engine.state.breakLine, -1);
        QVERIFY(!f.main.button("BreakpointBtn")->isChecked());
        f.main.runBtnClick();
        QCOMPARE(f.shown(), (QStringList{"a1", "a2"}));

        f.script.activateScript(1);
        QCOMPARE(f.engine.state.breakLine, 1);
        QVERIFY(f.main.button("BreakpointBtn")->isChecked());
        // Armed before the run, because the dialog opens inside runBtnClick(); the report is
        // filled by the time that returns.
        auto report = brenvik::uitest::CloseNextErrorDialog();
        f.main.runBtnClick();
        // The dialog counts lines from 1, so breakLine 1 is reported as 2.
        QCOMPARE(*report, (QStringList{"2", "INFO b2", "Breakpoint reached"}));
        // b2 is missing: the run stops before it carries out the line with the breakpoint.
        QCOMPARE(f.shown(), (QStringList{"a1", "a2", "b\u00e9"}));
        // Paused: the run keeps its script.
        QVERIFY(!f.tabs()->isEnabled());
        // Besides the disabled tab bar, the call itself refuses and returns false, so other ways
        // of switching are held back too.
        QVERIFY(!f.script.activateScript(0));
        QCOMPARE(f.script.windowTitle(), f.b);
        f.main.continueBtnClick();
        QCOMPARE(f.shown(), (QStringList{"a1", "a2", "b\u00e9", "b2"}));
        QVERIFY(f.tabs()->isEnabled());
        // Once the run has ended, switching works again.
        QVERIFY(f.script.activateScript(0));
    }

    void exitAsksAboutEachModifiedScript() {
        Fixture f;
        QVERIFY(f.main.openScript(f.a));
        f.typeAtEnd(QStringLiteral("INFO a3"));
        QVERIFY(f.main.openScript(f.b));
        f.main.newItemClick();
        f.typeAtEnd(QStringLiteral("INFO c"));
        // Shown so that isVisible() can tell a cancelled exit from one that went through.
        f.main.show();

        // Cancel at the second: nothing closes, nothing is written.
        f.prompts.yesNoCancel = {Answer::kNo, Answer::kCancel};
        f.main.exitItemClick();
        // Untitled.VLT, the active script, comes first, then a; b is unchanged and skipped. The
        // answers are used in this order: No for the first, Cancel for the second.
        QCOMPARE(f.prompts.questions,
                 (QStringList{"Untitled.VLT has changed.\rSave changes?",
                              f.a + QStringLiteral(" has changed.\rSave changes?")}));
        QVERIFY(f.main.isVisible());
        // The No given for Untitled.VLT has no effect once a later question is cancelled: it is
        // still open.
        QCOMPARE(f.script.scriptCount(), 3);
        QCOMPARE(Contents(f.a), QByteArray("INFO a1\nINFO a2\n"));

        // Yes for a: saved; b, unchanged, is not asked about.
        f.prompts.questions.clear();
        // This time a is the script that gets saved, so the leading Yes goes to a, whereas the
        // round before began with Untitled.VLT.
        f.prompts.yesNoCancel = {Answer::kYes, Answer::kNo};
        f.main.exitItemClick();
        QCOMPARE(f.prompts.questions.size(), 2);
        // The typed line is saved with a line end added, in a's own format, LF.
        QCOMPARE(Contents(f.a), QByteArray("INFO a1\nINFO a2\nINFO a3\n"));
        QVERIFY(!f.main.isVisible());
    }

    void closeTakesTheActiveScriptOnly() {
        Fixture f;
        QVERIFY(f.main.openScript(f.a));
        QVERIFY(f.main.openScript(f.b));
        // b was opened last and is the active one. Neither script is modified, so no answer is
        // queued.
        f.main.closeItemClick();
        QCOMPARE(f.script.scriptCount(), 1);
        QCOMPARE(f.script.windowTitle(), f.a);
        QCOMPARE(f.doc.text(), QStringLiteral("INFO a1\nINFO a2\n"));
        // With one script left the tab bar goes away.
        QVERIFY(f.tabs()->isHidden());
    }

    void aChangeOnDiskInTheBackgroundIsAskedAboutOnItsTab() {
        Fixture f;
        QVERIFY(f.main.openScript(f.a));
        QVERIFY(f.main.openScript(f.b));
        // One answer, Yes, for the one question expected when a comes to the front.
        f.prompts.yesNo = {true};
        Write(f.a, "INFO theirs\n");
        // Not asked while b is in front, however long the watch takes.
        QTest::qWait(300);
        // The wait keeps the event loop running, so a notice about the file could have arrived by
        // now.
        QVERIFY(f.prompts.questions.isEmpty());
        // The question is asked during the switch, so it and the new text can be checked right
        // after.
        f.script.activateScript(0);
        QCOMPARE(f.prompts.questions,
                 QStringList{f.a + QStringLiteral(" was changed by another program.\rRead it "
                                                  "again (and lose the editor's text)?")});
        QCOMPARE(f.doc.text(), QStringLiteral("INFO theirs\n"));
    }

    void theSessionComesBackAtTheNextStart() {
        // A directory of its own: the one in the first Fixture is deleted with it, but these files
        // must still be there for the second.
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.vlt"));
        const QString b = dir.filePath(QStringLiteral("b.vlt"));
        const QString gone = dir.filePath(QStringLiteral("gone.vlt"));
        Write(a, "INFO a1\nINFO a2\nINFO a3\n");
        Write(b, "INFO b1\nINFO b2\n");
        Write(gone, "INFO g\n");
        // Declared outside the block, since it stands for the settings that outlive the first
        // program run.
        brenvik::platform::FakeFileSystem settings;
        {
            Fixture f;
            QVERIFY(f.main.openScript(a));
            QTextCursor c(f.doc.textDocument()->findBlockByNumber(2));
            // Block 2 is the third line, INFO a3, and five steps to the right put the caret
            // between the space and a3.
            c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
            // c is a separate cursor; the editor's caret does not move until it is handed over.
            f.script.editor()->setTextCursor(c);
            QVERIFY(f.main.openScript(gone));
            QVERIFY(f.main.openScript(b));
            f.main.newItemClick();  // untitled: not kept
            f.script.activateScript(0);
            f.script.writeSession(settings);
        }
        // a, gone and b; the untitled script has no file to come back from.
        QCOMPARE(brenvik::ide::ReadSession(settings).scripts.size(), 3);
        // Removed after the session was written, so the restore meets a path that no longer
        // exists.
        QFile::remove(gone);
        Fixture g;
        QVERIFY(g.script.restoreSession(settings));
        QCOMPARE(g.script.scriptCount(), 2);
        QCOMPARE(g.script.scriptFileName(0), a);
        // b was third in the session and moves up to index 1, as the missing file gets no tab.
        QCOMPARE(g.script.scriptFileName(1), b);
        QCOMPARE(g.script.activeScript(), 0);
        QCOMPARE(g.script.windowTitle(), a);
        // Line and column count from 0, matching the position set in the first run.
        QCOMPARE(g.script.caretLine(), 2);
        QCOMPARE(g.script.caretColumn(), 5);
        // A shorter session leaves no keys of the longer one behind.
        g.script.activateScript(1);
        g.main.closeItemClick();
        // Writes one script over a session of three in the same settings; reading it back must
        // give one, not a mix of both.
        g.script.writeSession(settings);
        const brenvik::ide::Session after = brenvik::ide::ReadSession(settings);
        QCOMPARE(after.scripts.size(), 1);
        QCOMPARE(after.scripts[0].path, a);
        QCOMPARE(after.active, 0);
    }
};

QTEST_MAIN(OpenScriptsTest)
#include "open_scripts_test.moc"
