// The script window as an editor: the status bar, the file commands with the backup, the save
// prompt, Find and Replace, the help at the cursor and the Edit menu's enabling.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include "environment_fixture.h"
#include "ide/find_dialog.h"
#include "modal.h"
#include "test_files.h"

using brenvik::ide::FindOptions;
using brenvik::uitest::EnvironmentFixture;

using brenvik::uitest::Contents;
using brenvik::uitest::Write;

namespace {

// Drives the script window and the main window through menu handlers, key strokes and direct
// calls, then checks the text, the files on disk and the prompts. The fixture's prompts stand in
// for the user: a test queues file names and answers, triggers the command and then reads which
// questions, warnings and messages were raised. Positions given to setSelection and read from
// selStart count a line break as two characters, although the document's text holds a single \n.
// The helpers here read a status panel by its object name, type at the end of the text and build
// search options.
QString Panel(EnvironmentFixture& f, const char* name) {
    return f.script.findChild<QLabel*>(QLatin1String(name))->text();
}

// Types text at the end of the editor as the user would, key by key.
void TypeAtEnd(EnvironmentFixture& f, const QString& text) {
    QPlainTextEdit* editor = f.script.editor();
    // The caret must be moved first because opening a script leaves it at position 0, and typed
    // keys go in at the caret.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, text);
}

// Only the three settings given here are written; a test that needs a pattern search sets regex on
// the result itself.
FindOptions Options(bool down, bool matchCase = false, bool wholeWord = false) {
    FindOptions o;
    o.down = down;
    o.matchCase = matchCase;
    o.wholeWord = wholeWord;
    return o;
}

}  // namespace

// The slots keep nothing in the class. What they can share lies outside it: the current directory
// and the clipboard, which the tests that depend on them set for themselves.
class ScriptWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void editorIsAsDesigned() {
        EnvironmentFixture f;
        QPlainTextEdit* editor = f.script.findChild<QPlainTextEdit*>(QStringLiteral("mmScript"));
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // QFontInfo describes the font really in use, which can differ from the one asked for, so
        // this also catches a fallback to a proportional font.
        QVERIFY(QFontInfo(editor->font()).fixedPitch());
        QCOMPARE(f.script.windowTitle(), QStringLiteral("Script Window"));
        // The window stays hidden until a script is opened; the save test below checks that
        // openScript shows it.
        QVERIFY(!f.script.isVisible());
    }

    void statusBarShowsTheCaretTheMarkAndTheBreakpoint() {
        EnvironmentFixture f;
        f.main.newItemClick();
        QCOMPARE(f.script.windowTitle(), QStringLiteral("Untitled.VLT"));
        QCOMPARE(Panel(f, "sbPosn"), QStringLiteral("  Line: 1  Col: 1"));
        QCOMPARE(Panel(f, "sbModified"), QString());
        QCOMPARE(Panel(f, "sbBreakpoint"), QString());

        TypeAtEnd(f, QStringLiteral("INFO a"));
        QTest::keyClick(f.script.editor(), Qt::Key_Return);
        QTest::keyClicks(f.script.editor(), QStringLiteral("IF"));
        // Both numbers start at 1 and the column is that of the caret, so after the two letters of
        // IF it reads 3.
        QCOMPARE(Panel(f, "sbPosn"), QStringLiteral("  Line: 2  Col: 3"));
        QCOMPARE(Panel(f, "sbModified"), QStringLiteral("  Modified"));

        // A breakpoint on the first line shows nothing; on the second its number.
        f.engine.state.breakLine = 0;
        // Writing the engine's state directly tells the window nothing, so the panels have to be
        // refreshed by hand.
        f.script.updateCursorPosn();
        QCOMPARE(Panel(f, "sbBreakpoint"), QString());
        f.engine.state.breakLine = 1;
        f.script.updateCursorPosn();
        QCOMPARE(Panel(f, "sbBreakpoint"), QStringLiteral("  Breakpoint: Line 2"));

        // A find moves the caret but leaves the panels until the next key-up.
        f.script.setSelection(0, 0);
        QVERIFY(f.script.findInScript(QStringLiteral("IF"), Options(true)));
        QCOMPARE(Panel(f, "sbPosn"), QStringLiteral("  Line: 2  Col: 3"));
        QTest::mouseClick(f.script.editor()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        // The check is repeated until it holds or times out, which leaves the window time to
        // handle the click in the event loop.
        QTRY_COMPARE(Panel(f, "sbPosn"), QStringLiteral("  Line: 1  Col: 1"));
    }

    void saveKeepsTheOldFileAsTheBackupAndItsLineEnds() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("job.vlt"));
        Write(path, "INFO old\r\n");
        EnvironmentFixture f;
        QVERIFY(f.main.openScript(path));
        QCOMPARE(f.script.windowTitle(), path);
        QVERIFY(f.script.isVisible());
        QCOMPARE(f.script.editor()->textCursor().position(), 0);
        TypeAtEnd(f, QStringLiteral("INFO new"));
        f.main.saveItemClick();
        // The typed line has no line break of its own. The save adds one, and writes it as \r\n
        // because the opened file used that form.
        QCOMPARE(Contents(path), QByteArray("INFO old\r\nINFO new\r\n"));
        QCOMPARE(Contents(dir.filePath(QStringLiteral("job.~vl"))), QByteArray("INFO old\r\n"));
        QVERIFY(!f.doc.isModified());
        QCOMPARE(Panel(f, "sbModified"), QString());
        // The script already has a path from openScript, so Save must not ask for one.
        QVERIFY(f.prompts.fileDialogs.isEmpty());
        // Save fills %1 with the script's name anew.
        QCOMPARE(f.Var(U'1'), "job.vlt");

        // Saving an unmodified script writes nothing, not even the backup.
        QFile::remove(dir.filePath(QStringLiteral("job.~vl")));
        // The outside change serves as a marker: if the save wrote anything, this text would be
        // lost.
        Write(path, "changed behind the editor\n");
        f.main.saveItemClick();
        QCOMPARE(Contents(path), QByteArray("changed behind the editor\n"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("job.~vl"))));
    }

    void newScriptsAskForANameAndAreWrittenWithLf() {
        QTemporaryDir dir;
        const QString saved = QDir::currentPath();
        // A cancelled dialog makes the save fall back to a relative name, so the current directory
        // has to be the temporary one, or the file would land wherever the test was started.
        QDir::setCurrent(dir.path());
        EnvironmentFixture f;
        f.main.newItemClick();
        TypeAtEnd(f, QStringLiteral("INFO x"));
        // Cancelled: the script is written as Untitled.VLT in the current directory.
        f.main.saveItemClick();
        // No file name was queued, and the prompts answer that as a cancelled dialog.
        QCOMPARE(f.prompts.fileDialogs, QStringList{QStringLiteral("save Untitled.VLT")});
        QCOMPARE(Contents(dir.filePath(QStringLiteral("Untitled.VLT"))), QByteArray("INFO x\n"));

        // Save As of an unmodified script changes the caption and writes nothing.
        const QString other = dir.filePath(QStringLiteral("other.vlt"));
        f.prompts.fileNames.push_back(other);
        // The save just before cleared the modified state, which is why Save As has nothing to
        // write here.
        f.main.saveAsItemClick();
        QCOMPARE(f.script.windowTitle(), other);
        QVERIFY(!QFile::exists(other));
        // The command line text takes the file name without its directory.
        QCOMPARE(f.engine.state.commandLineText, U"other.vlt");
        QDir::setCurrent(saved);
    }

    void failedSaveWarnsAndKeepsTheText() {
        QTemporaryDir dir;
        // The directory gone is never created, so the save fails even though a name was chosen.
        const QString path = dir.filePath(QStringLiteral("gone/job.vlt"));
        EnvironmentFixture f;
        f.main.newItemClick();
        TypeAtEnd(f, QStringLiteral("INFO keep"));
        f.prompts.fileNames.push_back(path);
        f.main.saveItemClick();
        QCOMPARE(f.prompts.warnings, QStringList{QStringLiteral("Cannot save ") + path +
                                                 QStringLiteral(": No such file or directory")});
        // The script must still count as modified; otherwise a later Save would write nothing and
        // Close would drop the text without asking.
        QVERIFY(f.doc.isModified());
        QCOMPARE(f.doc.text(), QStringLiteral("INFO keep"));
    }

    void theSaveQuestionSavesGoesOnOrKeepsTheScript() {
        using Answer = brenvik::ide::Prompts::Answer;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("job.vlt"));
        Write(path, "A\n");
        EnvironmentFixture f;
        QVERIFY(f.main.openScript(path));
        // For an unmodified script checkModified returns true, meaning the caller may go on, and
        // asks nothing.
        QVERIFY(f.script.checkModified());
        QVERIFY(f.prompts.questions.isEmpty());

        // Cancel: Close and Exit leave the script as it is.
        TypeAtEnd(f, QStringLiteral("B"));
        // The first answer is used by Close and the second by Exit, since each of them asks its
        // own question.
        f.prompts.yesNoCancel = {Answer::kCancel, Answer::kCancel};
        f.main.closeItemClick();
        // The main window is shown first so that its being visible afterwards proves that Cancel
        // stopped the exit.
        f.main.show();
        f.main.exitItemClick();
        QCOMPARE(f.prompts.questions.size(), 2);
        QCOMPARE(f.prompts.questions[0], path + QStringLiteral(" has changed.\rSave changes?"));
        QVERIFY(f.prompts.fileDialogs.isEmpty());
        QVERIFY(f.main.isVisible());
        QCOMPARE(f.script.windowTitle(), path);
        // The file's last line break opens an empty second line, and B was typed there.
        QCOMPARE(f.doc.text(), QStringLiteral("A\nB"));
        QVERIFY(f.doc.isModified());
        f.main.hide();

        // No: the text goes, the file stays.
        f.prompts.yesNoCancel = {Answer::kNo};
        f.main.closeItemClick();
        QCOMPARE(Contents(path), QByteArray("A\n"));
        // With the script closed, the window goes back to an untitled one.
        QCOMPARE(f.script.windowTitle(), QStringLiteral("Untitled.VLT"));

        // Yes: saved first.
        QVERIFY(f.main.openScript(path));
        TypeAtEnd(f, QStringLiteral("C"));
        f.prompts.yesNoCancel = {Answer::kYes};
        f.main.closeItemClick();
        // The file's last line break left an empty line at the end, where the C went.
        QCOMPARE(Contents(path), QByteArray("A\nC\n"));
    }

    void escapeInTheSaveQuestionIsCancel() {
        // This test uses the real message box instead of the fixture's prompts, to check that the
        // Escape key maps to the Cancel answer.
        brenvik::ide::QtPrompts prompts;
        QString buttons;
        // The handler has to be set up before the question is asked, because askYesNoCancel does
        // not return until the box is closed.
        brenvik::uitest::OnModal<QMessageBox>([&buttons](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                buttons += b->text().remove(u'&') + u' ';
            // Without this key press nothing would close the box and the test would wait in it.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(prompts.askYesNoCancel(QStringLiteral("x has changed.\rSave changes?")),
                 brenvik::ide::Prompts::Answer::kCancel);
        QStringList names = buttons.trimmed().split(u' ');
        // The order of the buttons depends on the platform's style, so the names are sorted before
        // they are compared.
        names.sort();
        QCOMPARE(names, (QStringList{"Cancel", "No", "Yes"}));
    }

    void aFailedOpenLeavesTheScriptsAsTheyWere() {
        EnvironmentFixture f;
        f.main.newItemClick();
        TypeAtEnd(f, QStringLiteral("INFO mine"));
        f.prompts.fileNames.push_back(QStringLiteral("/nonexistent/x.vlt"));
        f.main.openItemClick();
        QCOMPARE(f.prompts.warnings,
                 QStringList{QStringLiteral("Cannot open /nonexistent/x.vlt: No such file or "
                                            "directory")});
        // The open fails before the unsaved text is at stake, so the user must not be asked to
        // save it.
        QVERIFY(f.prompts.questions.isEmpty());
        QCOMPARE(f.script.scriptCount(), 1);
        QCOMPARE(f.script.windowTitle(), QStringLiteral("Untitled.VLT"));
        QCOMPARE(f.doc.text(), QStringLiteral("INFO mine"));
        QVERIFY(f.doc.isModified());
    }

    void findSelectsOrWarns() {
        EnvironmentFixture f;
        f.doc.setText(QStringLiteral("INFO a\nGOTO END\n:END"));
        f.script.setSelection(0, 0);
        f.script.find(QStringLiteral("end"), Options(true));
        // With two characters for each line break, INFO a takes 0 to 5, the break 6 and 7, and
        // GOTO 8 to 11, so END starts at 13. Counting the break as one would give 12.
        QCOMPARE(f.script.selStart(), 13);
        QCOMPARE(f.script.editor()->textCursor().selectedText(), QStringLiteral("END"));
        f.script.find(QStringLiteral("end"), Options(true));
        // The second search starts behind the selected match. END ends at 15, the break takes 16
        // and 17 and the colon 18, which puts the next one at 19.
        QCOMPARE(f.script.selStart(), 19);
        f.script.find(QStringLiteral("end"), Options(true));
        f.script.find(QString(), Options(true));
        // The third search finds nothing below the last match and does not start again from the
        // top. An empty search text also counts as not found.
        QCOMPARE(f.prompts.warnings, (QStringList{QStringLiteral("Cannot find \"end\""),
                                                  QStringLiteral("Cannot find \"\"")}));
    }

    void findNextUsesTheFindDialog() {
        EnvironmentFixture f;
        f.doc.setText(QStringLiteral("A B A"));
        f.script.setSelection(0, 0);
        // Find Next has no text to look for until Find has been used once, so it starts out
        // disabled.
        QVERIFY(!f.script.action("FindNextItem")->isEnabled());
        f.script.findItemClick();
        QVERIFY(f.script.action("FindNextItem")->isEnabled());
        f.script.findDialog()->setFindText(QStringLiteral("A"));
        f.script.findNextItemClick();
        // A match that begins right at the caret counts, so the first search stays at 0 and the
        // next one goes on to 4.
        QCOMPARE(f.script.selStart(), 0);
        f.main.findNextBtnClick();
        QCOMPARE(f.script.selStart(), 4);
    }

    void replace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("warnings");
        // Case is ignored in these rows, so the A on the second line is replaced as well.
        QTest::addRow("replace all down") << "a x a\nA" << 0 << "a"
                                          << "bb" << true << false << true << "bb x bb\nbb" << 0;
        // The replacement xa contains the a that is looked for. Replaced text must not be searched
        // again, or the loop would keep finding its own output.
        QTest::addRow("replace all up with the find text inside the replacement")
            << "a a a" << 5 << "a"
            << "xa" << false << false << true << "xa xa xa" << 0;
        QTest::addRow("replace all down with the find text inside the replacement")
            << "a a" << 0 << "a"
            << "aa" << true << false << true << "aa aa" << 0;
        // The caret stands before the second a, so a run that only went down from there would
        // leave the a at position 0.
        QTest::addRow("replace all from the middle takes the whole text")
            << "a x a\nA" << 4 << "a"
            << "b" << true << false << true << "b x b\nb" << 0;
        // Nothing is selected at the start, so Replace only selects the first match; the text
        // changes when Replace meets a selection that already matches.
        QTest::addRow("replace only finds the first")
            << "a a" << 0 << "a"
            << "b" << true << false << false << "a a" << 0;
        QTest::addRow("replace when nothing is found warns")
            << "x" << 0 << "a"
            << "b" << true << false << false << "x" << 1;
    }

    void replace() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(bool, down);
        QFETCH(bool, matchCase);
        QFETCH(bool, all);
        QFETCH(QString, result);
        QFETCH(int, warnings);
        EnvironmentFixture f;
        f.doc.setText(text);
        f.script.setSelection(caret, 0);
        f.script.replace(what, with, Options(down, matchCase), all);
        QCOMPARE(f.doc.text(), result);
        QCOMPARE(f.prompts.warnings.size(), warnings);
        // Replace All reports its result in one message, however many matches it changed.
        if (all) QCOMPARE(f.prompts.informed.size(), 1);
    }

    void replaceAllSaysHowManyAndTakesPatterns() {
        EnvironmentFixture f;
        f.doc.setText(QStringLiteral("WAIT 10\nWAIT 200\nINFO 3"));
        f.script.setSelection(20, 0);
        FindOptions pattern = Options(false);
        pattern.regex = true;
        f.script.replace(QStringLiteral("WAIT [0-9]+"), QStringLiteral("WAIT 0"), pattern, true);
        QCOMPARE(f.doc.text(), QStringLiteral("WAIT 0\nWAIT 0\nINFO 3"));
        QCOMPARE(f.prompts.informed, QStringList{"Replaced 2 occurrences."});
        // One undo takes it all back.
        f.script.undoItemClick();
        // Both replacements must form a single undo step, as only one undo was asked for.
        QCOMPARE(f.doc.text(), QStringLiteral("WAIT 10\nWAIT 200\nINFO 3"));
        // Replace takes a selection the pattern matches as a whole.
        f.script.setSelection(0, 7);
        // The selected seven characters are WAIT 10, which the pattern matches from end to end
        // with case ignored, so they become W at once.
        f.script.replace(QStringLiteral("wait \\d+"), QStringLiteral("W"), pattern, false);
        QVERIFY(f.doc.text().startsWith(QStringLiteral("W\n")));
        f.script.replace(QStringLiteral("nothing"), QStringLiteral("x"), Options(true), true);
        // When Replace All finds nothing, the message comes as information and not as a warning,
        // unlike a single Replace.
        QCOMPARE(f.prompts.informed.last(), QStringLiteral("Cannot find \"nothing\""));
    }

    void replaceTakesASelectionThatDiffersOnlyInCase() {
        EnvironmentFixture f;
        f.doc.setText(QStringLiteral("Info a\nINFO b"));
        f.script.setSelection(0, 4);
        // Match case is on, yet the selected Info is still replaced by WARN. The setting governs
        // the search for the next match, not the check of the selection.
        f.script.replace(QStringLiteral("INFO"), QStringLiteral("WARN"), Options(true, true),
                         false);
        QCOMPARE(f.doc.text(), QStringLiteral("WARN a\nINFO b"));
        // The next match is selected.
        QCOMPARE(f.script.selStart(), 8);
        QCOMPARE(f.script.selLength(), 4);
    }

    void helpAtCursorNamesTheTopic() {
        EnvironmentFixture f;
        f.doc.setText(QStringLiteral("IF %1\n  %A = @UPPER(%B)\n"));
        f.script.setSelection(1, 0);
        f.script.cursorHelpItemClick();
        // The first line with its break takes 7 characters, and column 9 of the second line lies
        // between the U and the P of @UPPER.
        f.script.setSelection(7 + 9, 0);
        f.script.cursorHelpItemClick();
        // This is the very end of the text, an empty line without a word, which gives the bare
        // topic key_.
        f.script.setSelection(f.doc.crlfLength(), 0);
        f.script.cursorHelpItemClick();
        f.script.cmdHelpItemClick();
        f.script.funcRefItemClick();
        // Here the two characters of IF are selected, and the search for help takes them as its
        // text.
        f.script.setSelection(0, 2);
        f.main.searchforHelpOnClick();
        f.main.contentsItemClick();
        QCOMPARE(f.help.calls,
                 (QStringList{"jump key_IF", "jump fn_UPPER", "jump key_", "jump cmdref",
                              "jump funcref", "search IF", "jump contents"}));
    }

    void editMenuFollowsTheEditorAndTheSelection() {
        EnvironmentFixture f;
        f.doc.setText(QStringLiteral("INFO a"));
        auto enabled = [&f] {
            // The items are enabled or disabled by the menu's click handler, so it has to run
            // before their state is read.
            f.script.editMenuClick();
            QString s;
            for (const char* name :
                 {"UndoItem", "CutItem", "CopyItem", "PasteItem", "DeleteItem", "SelectAllItem"}) {
                if (f.script.action(name)->isEnabled()) s += QLatin1String(name) + u' ';
            }
            return s.trimmed();
        };
        // The clipboard can hold text from elsewhere, which would enable PasteItem and break the
        // first check.
        QApplication::clipboard()->clear();
        QCOMPARE(enabled(), QStringLiteral("SelectAllItem"));
        f.script.setSelection(0, 4);
        f.script.copyToClipboard();
        QCOMPARE(enabled(), QStringLiteral("CutItem CopyItem PasteItem DeleteItem SelectAllItem"));
        f.script.deleteSelection();
        QCOMPARE(f.doc.text(), QStringLiteral(" a"));
        // The deletion can be undone, and with the selection gone the items for cutting, copying
        // and deleting are off again. The clipboard still holds the copied text.
        QCOMPARE(enabled(), QStringLiteral("UndoItem PasteItem SelectAllItem"));
        f.script.editor()->setReadOnly(true);
        // A character is selected on purpose: in a read-only editor even CopyItem and
        // SelectAllItem must be off.
        f.script.setSelection(0, 1);
        QCOMPARE(enabled(), QString());
        // The find items stay as they are.
        QVERIFY(f.script.action("FindItem")->isEnabled());
        QVERIFY(f.script.action("ReplaceItem")->isEnabled());
    }

    void popupMenuHasItsItems() {
        EnvironmentFixture f;
        QStringList items;
        for (QAction* a : f.script.popupMenu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"Help at Cursor", "Command Reference", "Function Reference",
                                     "-", "Breakpoint at Cursor", "Clear Breakpoint"}));
    }
};

// The tests need a QApplication for their widgets and the clipboard, so the variant of this macro
// without a GUI would not do.
QTEST_MAIN(ScriptWindowTest)
#include "script_window_test.moc"
