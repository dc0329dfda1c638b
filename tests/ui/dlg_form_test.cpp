// TDlgForm with the dialog layer on the offscreen platform: keys, drops, resizing, check boxes,
// sorted lists, pictures and closing, as the script's engine sees them.
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "desktop/dialog/qt/dlg_form.h"
#include "engine/run_loop.h"
#include "makeexe/launcher_image.h"
#include "tests/support/engine_fixture.h"

using brenvik::desktop::qt::PictureLabel;
using brenvik::desktop::qt::QtDialogToolkit;
using brenvik::desktop::qt::TDlgForm;
using brenvik::testing::EngineFixture;

namespace {

// Runs short scripts through an engine fitted with the real Qt dialog toolkit and checks the
// windows that come out. A script line builds a dialog, the test finds it as a top-level widget
// and sends it Qt events, and the engine's side is then read from its event name, its error code
// or the variables set by further lines. Those later lines are run with fresh set to false, so
// that they continue the run that built the dialog. The toolkit is handed to the engine before the
// first line runs, as the engine keeps only a pointer to it.
struct QtFixture : EngineFixture {
    QtDialogToolkit toolkit;
    QtFixture() { engine.platform.dialogs = &toolkit; }

    // Runs the lines, afresh or as the rest of the run; a dialog they build stays open.
    void run(std::string_view utf8, bool fresh = true) {
        // Each call brings a new text, so the line position left by the call before must not carry
        // over into it.
        engine.state.currentLine = 0;
        Run(utf8, fresh);
    }
    // Takes the first top-level form that still has its events object, and gives null when there
    // is none, so callers check it before use.
    TDlgForm* form() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<TDlgForm*>(w); f != nullptr && f->events() != nullptr)
                return f;
        }
        return nullptr;
    }
    std::string event() const { return brenvik::engine::EncodeUtf8(engine.state.eventName.view()); }
};

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data runs first and supplies the rows
// for the test of the same name.
class DlgFormTest : public QObject {
    Q_OBJECT

  private slots:
    void enterClicksTheDefaultButtonAndEscapeNothing() {
        QtFixture f;
        f.run("WINDOW CREATEDLG, Keys, 10, 10, 200, 100, EDIT(E), BUTTON(&Go), OK\n");
        TDlgForm* form = f.form();
        QVERIFY(form != nullptr);
        QVERIFY(form->isVisible());
        QCOMPARE(form->size(), QSize(200, 100));
        auto* edit = form->findChild<QLineEdit*>("E");
        QVERIFY(edit != nullptr);
        QCOMPARE(form->focusWidget(), edit);  // the first edit field, check box or list
        QTest::keyClick(edit, Qt::Key_Return);
        // The event name comes from the caption, not from the position: &Go is put in upper case,
        // keeps its ampersand and gets BUTTON added.
        QCOMPARE(f.event(), std::string("&GOBUTTON"));
        // Emptied here, or the name left by Return would still be there and hide whether Escape
        // raised an event of its own.
        f.engine.state.eventName.clear();
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(f.event(), std::string());
        QVERIFY(form->isVisible());
        QVERIFY(f.engine.state.dialogOpen);
    }

    void droppedFilesReachTheListAsFullPaths() {
        QtFixture f;
        f.run("WINDOW CREATEDLG, Drops, 10, 10, 200, 100, DRAGDROP, LIST(FILES)\n");
        TDlgForm* form = f.form();
        QVERIFY(form != nullptr);
        QVERIFY(form->acceptDrops());
        QMimeData data;
        // Two local files and one web address: the address has no local path, so it must not be
        // counted below.
        data.setUrls({QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c.txt"),
                      QUrl("https://example.org/x")});
        // As a drag over the dialog delivers them: the drop goes where the drag was accepted.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers at once, so whether the form accepted the drag can be read on the
        // next line.
        QApplication::sendEvent(form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &drop);
        QCOMPARE(f.event(), std::string("DRAGDROP"));
        // DROPFILE fills the list from the drop, so the run must not start afresh here. @COUNT
        // gives 2, and the first @NEXT gives the first path, with its blank as it is.
        f.run("LIST FILES, DROPFILE\n%A = @COUNT(FILES) @NEXT(FILES) @NEXT(FILES)\n", false);
        QCOMPARE(f.engine.state.errorCode, 0);
        QCOMPARE(f.Var(U'A'), std::string("2 /tmp/a b.txt /tmp/c.txt"));
    }

    void resizingKeepsOkAndCancelCentredAboveTheStatusBar() {
        QtFixture f;
        f.run(
            "WINDOW CREATEDLG, Sizes, 10, 10, 200, 100, STYLE(RESIZ), STATUS(S;ready), OK, "
            "CANCEL, BUTTON(Other)\n");
        TDlgForm* form = f.form();
        QVERIFY(form != nullptr);
        form->resize(400, 300);
        QCoreApplication::processEvents();
        // The buttons come in the order the script made them: OK, CANCEL, Other.
        const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0]->text(), QString("OK"));
        // The status bar takes the last 24 of the new height of 300, so it starts at 276; OK and
        // Cancel sit 32 above that, at 244.
        QCOMPARE(buttons[0]->pos(), QPoint(120, 244));
        QCOMPARE(buttons[1]->pos(), QPoint(216, 244));
        // Other buttons stay where they were made: 58 above the bottom of the outer height.
        QCOMPARE(buttons[2]->pos(), QPoint(224, 100 + f.toolkit.captionHeight() - 58));
        auto* status = form->findChild<QLabel*>("S");
        QVERIFY(status != nullptr);
        QCOMPARE(status->geometry(), QRect(0, 276, 400, 24));
    }

    void stylesColourTheDialogAndTheControlsMadeAfterThem() {
        QtFixture f;
        f.run(
            "WINDOW CREATEDLG, Colours, 10, 10, 200, 200, EDIT(E1), STYLE(BLACK;GRAY), "
            "TEXT(T;;;;;white), EDIT(E2), LIST(L)\n");
        TDlgForm* form = f.form();
        QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
        // GRAY is compared with the application's button colour instead of a fixed grey, so the
        // test holds under whatever palette is in use.
        const QColor face = QApplication::palette().color(QPalette::Button);
        // E1 stands before STYLE in the script and so keeps its own background; E2 and the list
        // come after it and take the grey.
        QVERIFY(form->findChild<QLineEdit*>("E1")->palette().color(QPalette::Base) != face);
        QCOMPARE(form->findChild<QLineEdit*>("E2")->palette().color(QPalette::Base), face);
        QCOMPARE(form->findChild<QListWidget*>("L")->palette().color(QPalette::Base), face);
        QCOMPARE(form->findChild<QLabel*>("T")->palette().color(QPalette::WindowText),
                 QColor(Qt::white));
    }

    void checkBoxesAndSortedLists() {
        QtFixture f;
        f.run(
            "WINDOW CREATEDLG, Boxes, 10, 10, 200, 200, CHECK(C;;;;;Gray;2), LIST(L;;;;;SORTED)\n"
            "LIST L, ADD, b\nLIST L, ADD, A\nLIST L, ADD, a\nLIST L, ADD, B\n"
            "%A = [@DLGTEXT(C)]\nDIALOG SET, C, 1\n%B = @DLGTEXT(C)\n");
        QCOMPARE(f.engine.state.errorCode, 0);
        // State 2 is the undecided one and reads as empty text; the brackets make that empty value
        // visible. State 1 reads as 1.
        QCOMPARE(f.Var(U'A'), std::string("[]"));
        QCOMPARE(f.Var(U'B'), std::string("1"));
        TDlgForm* form = f.form();
        auto* list = form->findChild<QListWidget*>("L");
        QVERIFY(list != nullptr);
        // The list box takes the items in a batch, shortly after they came.
        const auto items = [list] {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
            return texts;
        };
        // Upper and lower case sort as equal, and equal items keep the order they came in: b, A,
        // a, B becomes A, a, b, B. The lambda is called again on each try, so it sees the list
        // once it is filled.
        QTRY_COMPARE(items(), (QStringList{"A", "a", "b", "B"}));
        // Row 2 is the lower-case b, which @DLGTEXT must return unchanged.
        list->setCurrentRow(2);
        f.run("%C = @DLGTEXT(L)\nDIALOG SET, C, 2\n", false);
        QCOMPARE(f.Var(U'C'), std::string("b"));
        QCOMPARE(form->findChild<QCheckBox*>("C")->checkState(), Qt::PartiallyChecked);
    }

    void aRightClickOnAPictureAfterClick() {
        QtFixture f;
        f.run(
            "WINDOW CREATEDLG, Pictures, 10, 10, 200, 100, BITMAP(EARLY;0;0;20;20), CLICK, "
            "BITMAP(LATE;30;30;40;40)\n");
        TDlgForm* form = f.form();
        const QList<PictureLabel*> pictures = form->findChildren<PictureLabel*>();
        QCOMPARE(pictures.size(), 2);
        QTest::mouseClick(pictures[0], Qt::RightButton, {}, QPoint(2, 2));
        // EARLY was made before CLICK, which applies to the pictures that follow it, so a click on
        // it raises nothing.
        QCOMPARE(f.event(), std::string());
        QTest::mouseClick(pictures[1], Qt::RightButton, {}, QPoint(5, 3));
        QCOMPARE(f.event(), std::string("CLICK"));
        f.run("%A = @CLICK(B) @CLICK(N) @CLICK(X) @CLICK(Y)\n", false);
        // X and Y count from the picture's own corner: LATE stands at 30, 30 in the dialog, yet
        // the click reads 5 3.
        QCOMPARE(f.Var(U'A'), std::string("RIGHT LATE 5 3"));
    }

    void picturesInEveryFormatTheImagePluginsRead_data() {
        QTest::addColumn<QString>("file");
        QTest::addRow("PNG") << "p.png";
        QTest::addRow("BMP") << "p.bmp";
        QTest::addRow("JPEG") << "p.jpg";
        QTest::addRow("ICO") << "p.ico";
        QTest::addRow("XPM") << "p.xpm";
        QTest::addRow("SVG") << "p.svg";
    }
    void picturesInEveryFormatTheImagePluginsRead() {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // Qt reads SVG but QImage cannot write it, so this one is written by hand; for the others
        // the extension chooses the writer.
        if (file.endsWith(".svg")) {
            QFile svg(path);
            QVERIFY(svg.open(QIODevice::WriteOnly));
            svg.write(
                "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='12'>"
                "<rect width='24' height='12' fill='red'/></svg>");
        } else {
            // Width and height differ, so a swapped size would fail the comparison below.
            QImage image(24, 12, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path));
        }
        QtFixture f;
        f.run("WINDOW CREATEDLG, Pictures, 10, 10, 200, 100, BITMAP(P;;;;;" + path.toStdString() +
              "), BITMAP(Q;;;;;" + path.toStdString() + ".missing)\n");
        // The second picture names a file that is not there, and this must not count as a script
        // error.
        QCOMPARE(f.engine.state.errorCode, 0);
        const QList<PictureLabel*> pictures = f.form()->findChildren<PictureLabel*>();
        QCOMPARE(pictures.size(), 2);
        QCOMPARE(pictures[0]->size(), QSize(24, 12));  // sized by the picture
        QVERIFY(pictures[1]->pixmap().isNull());       // a file that cannot be read: no picture
    }

    void aLauncherShowsItsIcon() {
        // A launcher as Make EXE writes it, named without an extension, shown as REPORT.EXE.
        const std::span<const unsigned char> launcher = brenvik::makeexe::LauncherImage();
        QtFixture f;
        // The launcher is stored in the fixture's files and not in a directory on disk, and the
        // script's name for it must be resolved without .EXE.
        f.files.addFile("/work/REPORT", std::string(launcher.begin(), launcher.end()));
        f.run("WINDOW CREATEDLG, Icons, 10, 10, 200, 100, BITMAP(P;;;;;/work/REPORT.EXE)\n");
        QCOMPARE(f.engine.state.errorCode, 0);
        const QList<PictureLabel*> pictures = f.form()->findChildren<PictureLabel*>();
        QCOMPARE(pictures.size(), 1);
        QVERIFY(!pictures[0]->pixmap().isNull());
        // No size is given in the script, so the 32 by 32 comes from the icon.
        QCOMPARE(pictures[0]->size(), QSize(32, 32));
    }

    void theCloseBoxClosesAndTheFormGoes() {
        QtFixture f;
        f.run("WINDOW CREATEDLG, Closing, 10, 10, 200, 100, OK\n");
        // A QPointer turns null when its object is destroyed, which is how the test sees the form
        // go.
        QPointer<TDlgForm> form = f.form();
        QVERIFY(form);
        form->close();
        QCOMPARE(f.event(), std::string("CLOSE"));
        QVERIFY(!f.engine.state.dialogOpen);
        // Deferred deletions wait for the event loop, which does not run here, so they are
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        // DIALOG CLOSE deletes the window at once.
        f.run("WINDOW CREATEDLG, Again, 10, 10, 200, 100\n");
        QPointer<TDlgForm> again = f.form();
        QVERIFY(again);
        f.run("DIALOG CLOSE\n", false);
        QVERIFY(!again);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it, or
// the meta-object would be missing at link time.
QTEST_MAIN(DlgFormTest)
#include "dlg_form_test.moc"
