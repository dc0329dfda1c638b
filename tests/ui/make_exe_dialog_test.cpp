// The Make EXE dialog opened directly: its texts, OK writing the launcher into the current
// directory, the icon refused, Cancel, Help, and the launcher added to the applications menu.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "ide/make_exe_dialog.h"
#include "makeexe/launcher_image.h"
#include "tests/ui/environment_fixture.h"

using brenvik::ide::MakeExeDialog;
using brenvik::uitest::FakeHelp;
using brenvik::uitest::FakePrompts;

// Drives real MakeExeDialog objects through their named child widgets and checks the labels, the
// recorded warnings and the files left on disk. The slots share one temporary directory and one
// pair of fakes, so init() empties both before a test and makes the directory the current one;
// cleanup() goes back to the old one. A typical test builds a dialog from a script path, presses
// buttons through Click(), then compares Written() and Read() with the launcher bytes from
// Image().
class MakeExeDialogTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir out_;
    QString oldDir_;
    FakePrompts prompts_;
    FakeHelp help_;

    // Finds a child by object name and type. A missing child ends the whole program through
    // qFatal, so callers can use the result without a null check; renaming a widget in the dialog
    // breaks the tests here.
    template <class W>
    static W* Child(MakeExeDialog& d, const char* name) {
        auto* w = d.findChild<W*>(QLatin1String(name));
        if (w == nullptr) qFatal("no child %s", name);
        return w;
    }
    // Copies the launcher's bytes into a QByteArray, so that QCOMPARE can set them against what
    // Read() returns.
    static QByteArray Image() {
        const auto image = brenvik::makeexe::LauncherImage();
        return QByteArray(reinterpret_cast<const char*>(image.data()),
                          static_cast<qsizetype>(image.size()));
    }
    // A file that cannot be opened reads as empty, so a comparison with non-empty bytes also
    // proves that the file exists.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Sends the click straight to the button, which is why several tests never show their dialog.
    static void Click(MakeExeDialog& d, const char* button) {
        QTest::mouseClick(Child<QPushButton>(d, button), Qt::LeftButton);
    }
    // Hidden files are listed too, so a leftover whose name starts with a dot would also fail the
    // comparisons with an empty list.
    QStringList Written() const { return QDir(out_.path()).entryList(QDir::Files | QDir::Hidden); }

  private slots:
    void init() {
        prompts_.warnings.clear();
        help_.calls.clear();
        // Written() returns a finished list, so removing files while looping over it is harmless.
        // out_ lives as long as the test object, and without this a REPORT from one test would be
        // found by the next.
        for (const QString& f : Written())
            QFile::remove(out_.filePath(f));
        oldDir_ = QDir::currentPath();
        QDir::setCurrent(out_.path());
    }
    // QtTest calls this after a failed test as well, so the changed current directory does not
    // leak out of a test.
    void cleanup() { QDir::setCurrent(oldDir_); }

    void showsTheLaunchersNameAndTheProgramsIcon() {
        MakeExeDialog d(QStringLiteral("/work/scripts/MY.TEST.VLT"), prompts_, help_);
        QCOMPARE(d.windowTitle(), QStringLiteral("Make EXE"));
        // The name is cut at the first dot, not the last: MY.TEST.VLT gives MY, not MY.TEST.
        QCOMPARE(Child<QLabel>(d, "Exename")->text(), QStringLiteral("MY"));
        QCOMPARE(Child<QLabel>(d, "Iconname")->text(), QStringLiteral("(default)"));
        const QPixmap icon = Child<QLabel>(d, "IconPic")->pixmap();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(Child<QPushButton>(d, "ChangeIconBtn")->text(), QStringLiteral("Change Icon"));
        QVERIFY(Child<QPushButton>(d, "OKBtn")->isDefault());
        QVERIFY(!Child<QCheckBox>(d, "AddToMenuBox")->isChecked());
        QStringList captions;
        for (QLabel* l : d.findChildren<QLabel*>()) {
            // The captions are the labels without an object name; Exename, Iconname and IconPic
            // have one and are left out.
            if (l->objectName().isEmpty()) captions << l->text();
        }
        // Sorted so that the comparison does not depend on the order in which the dialog creates
        // its labels.
        captions.sort();
        QCOMPARE(captions, (QStringList{"EXE file name:", "Icon file name:"}));
    }

    void okWritesTheLauncherIntoTheCurrentDirectory() {
        // The script's directory differs from the current one, so finding REPORT in out_ shows
        // which of the two decides where the launcher goes.
        MakeExeDialog d(QStringLiteral("/elsewhere/REPORT.VLT"), prompts_, help_);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Return goes to the dialog, not to a button, and so reaches OK through its being the
        // default button.
        QTest::keyClick(&d, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(prompts_.warnings, QStringList());
        QCOMPARE(Written(), QStringList{"REPORT"});
        QCOMPARE(Read(out_.filePath(QStringLiteral("REPORT"))), Image());
        QVERIFY(QFileInfo(out_.filePath(QStringLiteral("REPORT"))).isExecutable());
    }

    void aChosenIconGoesIntoTheSlotAndAWrongOneIsRefused() {
        QTemporaryDir icons;
        QByteArray good(766, '\0');
        // The first 22 bytes stay zero and the other 744 (766 - 22) hold their index modulo 256,
        // so byte 256 is 0 again. A copy shifted by one byte would not match.
        for (int i = 22; i < good.size(); ++i)
            good[i] = char(i);
        const QString goodFile = icons.filePath(QStringLiteral("good.ico"));
        const QString wrongFile = icons.filePath(QStringLiteral("wrong.ico"));
        QFile g(goodFile), w(wrongFile);
        QVERIFY(g.open(QIODevice::WriteOnly) && g.write(good) == good.size());
        QVERIFY(w.open(QIODevice::WriteOnly) && w.write(QByteArray(2238, 'i')) == 2238);
        // Closing flushes the buffered bytes; the dialogs below read these files by name and need
        // them complete.
        g.close();
        w.close();

        MakeExeDialog wrong(QStringLiteral("/x/REPORT.VLT"), prompts_, help_);
        wrong.setIconChooser([&] { return wrongFile; });
        Click(wrong, "ChangeIconBtn");
        QCOMPARE(Child<QLabel>(wrong, "Iconname")->text(), QStringLiteral("wrong.ico"));
        // Choosing the file may already have given a warning. It is dropped here so that the list
        // compared below holds just what OK adds.
        prompts_.warnings.clear();  // the picture that is not an icon
        Click(wrong, "OKBtn");
        QCOMPARE(prompts_.warnings, QStringList{"Wrong type of icon file"});
        // A refused icon still ends the dialog as accepted, so the result alone does not tell
        // whether a launcher was written.
        QCOMPARE(wrong.result(), int(QDialog::Accepted));
        QCOMPARE(Written(), QStringList());

        MakeExeDialog right(QStringLiteral("/x/REPORT.VLT"), prompts_, help_);
        right.setIconChooser([&] { return goodFile; });
        Click(right, "ChangeIconBtn");
        Click(right, "OKBtn");
        const QByteArray written = Read(out_.filePath(QStringLiteral("REPORT")));
        // The icon overwrites bytes inside the image; an unchanged length shows that nothing was
        // inserted or appended.
        QCOMPARE(written.size(), Image().size());
        // The slot receives the file from byte 22 on: 744 bytes, without the 22 in front of them.
        QCOMPARE(written.mid(brenvik::makeexe::kIconSlotOffset, 744), good.mid(22));
    }

    void cancelAndACancelledIconChoiceChangeNothing() {
        MakeExeDialog d(QStringLiteral("/x/REPORT.VLT"), prompts_, help_);
        // An empty file name is how the chooser reports that the user cancelled.
        d.setIconChooser([] { return QString(); });
        Click(d, "ChangeIconBtn");
        QCOMPARE(Child<QLabel>(d, "Iconname")->text(), QStringLiteral("(default)"));
        Click(d, "CancelBtn");
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(Written(), QStringList());
    }

    void helpJumpsToItsTopicAndLeavesTheDialogOpen() {
        MakeExeDialog d(QStringLiteral("/x/REPORT.VLT"), prompts_, help_);
        // Shown first, because the visibility check at the end would mean nothing for a dialog
        // that was never open.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Click(d, "HelpBtn");
        QCOMPARE(help_.calls, QStringList{"jump makeexe"});
        QVERIFY(d.isVisible());
    }

    void theScriptsOwnNameIsRefusedWithAWarning() {
        // The script has no extension and lies in the current directory, so the launcher's path
        // would be the script's own path.
        QFile script(out_.filePath(QStringLiteral("REPORT")));
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write("INFO hi\n") == 8);
        script.close();
        MakeExeDialog d(out_.filePath(QStringLiteral("REPORT")), prompts_, help_);
        Click(d, "OKBtn");
        QCOMPARE(prompts_.warnings.size(), 1);
        // The warning must come before any write: the script still holds its eight bytes.
        QCOMPARE(Read(out_.filePath(QStringLiteral("REPORT"))), QByteArray("INFO hi\n"));
    }

    void addsTheLauncherToTheApplicationsMenu() {
        QTemporaryDir data;
        // Points the per-user data directory at a temporary one, so the test leaves the real
        // applications menu alone. It is unset right after the click, before a failing check can
        // return from the function.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        // The percent sign and the space are both special in an Exec line, so this name exercises
        // the escaping.
        MakeExeDialog d(QStringLiteral("/x/100% sure.vlt"), prompts_, help_);
        Child<QCheckBox>(d, "AddToMenuBox")->setChecked(true);
        Click(d, "OKBtn");
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(prompts_.warnings, QStringList());

        const QString entry =
            data.filePath(QStringLiteral("applications/brenvik-100% sure.desktop"));
        const QString text = QString::fromUtf8(Read(entry));
        QVERIFY2(!text.isEmpty(), qPrintable(entry));
        // Exec names the launcher that was written: unquoted, unescaped, with %% as %.
        const QRegularExpressionMatch exec = QRegularExpression(QStringLiteral("^Exec=\"(.*)\"$"),
                                                                QRegularExpression::MultilineOption)
                                                 .match(text);
        QVERIFY2(exec.hasMatch(), qPrintable(text));
        QString launcher = exec.captured(1);
        // The steps undo the escaping: 100%% sure becomes 100% sure here, then the next line
        // reduces a run of backslashes and the character after it to that character.
        launcher.replace(QStringLiteral("%%"), QStringLiteral("%"));
        launcher.replace(QRegularExpression(QStringLiteral("\\\\+(.)")), QStringLiteral("\\1"));
        QCOMPARE(launcher, out_.filePath(QStringLiteral("100% sure")));
        QCOMPARE(Read(launcher), Image());

        const QString icon =
            data.filePath(QStringLiteral("icons/hicolor/32x32/apps/brenvik-100% sure.png"));
        // The line breaks on both sides make this match the whole Icon line, which holds the full
        // path of the picture.
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + icon + u'\n'));
        // A missing or unreadable picture loads as a null image of size 0 x 0, so this checks that
        // the file exists too.
        QCOMPARE(QImage(icon).size(), QSize(32, 32));

        const QString validate =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // The checks above have passed by now; without the tool just the validation is left out,
        // and the test is reported as skipped.
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed (tools/install-deps)");
        QProcess p;
        p.start(validate, {entry});
        // False if the tool could not start or did not end within ten seconds.
        QVERIFY(p.waitForFinished(10000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
    }
};

// Supplies main() and runs the private slots as tests. The .moc include after it is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(MakeExeDialogTest)
#include "make_exe_dialog_test.moc"
