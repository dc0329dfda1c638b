// The help viewer: jumps to sections, the index opened on the nearest keywords, Search for Help
// On filtering as the user types, Back and Forward, How to Use Help, one viewer per program, and
// the error dialog's Help leaving the dialog open.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QWindow>
#include <QtTest>

#include "ide/error_dialog.h"
#include "ide/help_viewer.h"
#include "tests/ui/modal.h"

using brenvik::ide::HelpIndex;
using brenvik::ide::HelpPage;
using brenvik::ide::HelpService;
using brenvik::ide::HelpViewer;

namespace {

// Enough text that a section lies below the first screen and can be scrolled to the top.
QString Filler() {
    QString filler;
    // The blank line after each sentence makes it a Markdown paragraph of its own. Without it the
    // forty sentences would flow into one block and take far less height.
    for (int i = 0; i < 40; ++i)
        filler += QStringLiteral("A line of the description.\n\n");
    return filler;
}

// The pages the tests look things up in. Headings and link targets are repeated literally in the
// expectations below, so a change here must be made there too. A link target is written as
// page#anchor, the anchor being the heading in lower case without its punctuation: "@LEN(text)" is
// reached as text.md#lentext.
QList<HelpPage> Reference() {
    QString text = QStringLiteral("# Text functions\n\n");
    for (const char* name :
         {"@LEN(text)", "@POS(find, text)", "@SUBSTR(text, start, count)", "@UPPER(text)"}) {
        // Filler follows the last heading as well. Without it the page would end just below
        // "@UPPER(text)", and that heading could not be scrolled to the top of the view.
        text += QStringLiteral("## %1\n\n").arg(QString::fromLatin1(name)) + Filler();
    }
    // No page has a section for WAIT; the test of unknown topics relies on that gap. The error
    // page needs no filler because its tested heading is the page title, which stands on top
    // unscrolled.
    return {
        {QStringLiteral("text.md"), text},
        {QStringLiteral("control.md"),
         QStringLiteral("# Control flow\n\n") + Filler() +
             QStringLiteral("## GOTO label\n\nSee [@LEN](text.md#lentext).\n\n") + Filler() +
             QStringLiteral("## IF condition\n\nText.\n") + Filler()},
        {QStringLiteral("errors.md"),
         QStringLiteral("# Error messages\n\n| Code | Message |\n|---|---|\n| 1 | Invalid "
                        "Command |\n")},
    };
}

// Gives the name of the page on show by dropping the first character of the source's path, so
// "/text.md" becomes "text.md". The path does not include the fragment, so the result is the same
// for each section of a page.
QString Page(HelpViewer& v) {
    return v.browser()->source().path().mid(1);
}

// Keeps the order of the rows, so a comparison with a list of keywords checks the sorting as well
// as the contents.
QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

}  // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

  private:
    // Built once for all the tests. It is const, so no test can change what a later one finds.
    std::shared_ptr<const HelpIndex> index_ = std::make_shared<const HelpIndex>(Reference());

  private slots:
    // The prefix tells what is looked up: "fn_" a function, "key_" a command. The rest may be
    // shortened or in another case, so "fn_upp" still reaches "@UPPER(text)". "_contents.md" is
    // not among the pages of Reference(); the help makes it itself.
    void aJumpOpensTheSectionWithItsHeadingOnTop_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");
        QTest::addRow("a function") << "fn_SUBSTR"
                                    << "text.md"
                                    << "@SUBSTR(text, start, count)";
        QTest::addRow("an abbreviated function") << "fn_upp"
                                                 << "text.md"
                                                 << "@UPPER(text)";
        QTest::addRow("a command in lower case") << "key_goto"
                                                 << "control.md"
                                                 << "GOTO label";
        QTest::addRow("the error messages") << "Error_Messages"
                                            << "errors.md"
                                            << "Error messages";
        QTest::addRow("the contents") << "contents"
                                      << "_contents.md"
                                      << "Contents";
    }

    void theContentsCaptionSaysItOnceAndTheWindowFitsTheScreen() {
        auto index = std::make_shared<const HelpIndex>(QList<brenvik::ide::HelpPage>{
            {QStringLiteral("README.md"), QStringLiteral("# Brenvik help: contents\n\nx\n")}});
        HelpViewer v(index);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.jump(QStringLiteral("contents"));
        QCOMPARE(v.windowTitle(), QStringLiteral("Brenvik Help: contents"));
        QVERIFY(v.frameGeometry().height() <= v.screen()->availableGeometry().height());
    }

    void aJumpOpensTheSectionWithItsHeadingOnTop() {
        QFETCH(QString, identifier);
        QFETCH(QString, page);
        QFETCH(QString, heading);
        HelpViewer v(index_);
        v.show();
        // The check of the top line below reads positions in the viewport, so the window has to be
        // on the screen before the jump scrolls it.
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.jump(identifier);
        QCOMPARE(Page(v), page);
        QCOMPARE(v.browser()->currentHeading(), heading);
        QCOMPARE(v.windowTitle(), QStringLiteral("Brenvik Help: ") + heading);
        QVERIFY(!v.keywordList()->isVisible());
        if (!heading.isEmpty()) {
            // The heading is the first line in view.
            const QTextBlock top = v.browser()->cursorForPosition(QPoint(4, 4)).block();
            // The point (4, 4) counts from the corner of the viewport and not of the document, so
            // the block found there depends on how far the jump has scrolled.
            QCOMPARE(top.text().trimmed(), heading);
        }
    }

    void anUnknownTopicOpensTheIndexOnTheNearestKeywords() {
        HelpViewer v(index_);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // No keyword begins with SUBSTRATE, so the jump falls back to the index with the prefix
        // "key_" taken off, shows the note and offers near matches such as @SUBSTR.
        v.jump(QStringLiteral("key_SUBSTRATE"));
        QVERIFY(v.keywordList()->isVisible());
        QCOMPARE(v.searchField()->text(), QStringLiteral("SUBSTRATE"));
        QVERIFY(v.listNote()->isVisible());
        QVERIFY(Items(v.keywordList()).contains(QStringLiteral("@SUBSTR")));
        // A command without a section of its own: the index on its name.
        v.jump(QStringLiteral("key_wai"));
        // The abbreviation "wai" is completed to the full command name before it is put in the
        // field. The list then holds an exact entry, so the note stays hidden.
        QCOMPARE(v.searchField()->text(), QStringLiteral("WAIT"));
        QCOMPARE(v.keywordList()->currentItem()->text(), QStringLiteral("WAIT"));
        QVERIFY(!v.listNote()->isVisible());
    }

    void searchFiltersByPrefixAsTheUserTypes() {
        HelpViewer v(index_);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // An empty key lists every keyword, and the focus goes to the field so that typing filters
        // at once.
        v.search(QString());
        QCOMPARE(Items(v.keywordList()), index_->keywords());
        QVERIFY(v.searchField()->hasFocus());
        QTest::keyClicks(v.searchField(), QStringLiteral("su"));
        QCOMPARE(Items(v.keywordList()), index_->beginningWith(QStringLiteral("su")));
        QVERIFY(Items(v.keywordList()).contains(QStringLiteral("@SUBSTR")));
        QVERIFY(!Items(v.keywordList()).contains(QStringLiteral("GOTO")));
        QTest::keyClicks(v.searchField(), QStringLiteral("bs"));
        // The field now holds "subs". Case and the leading @ do not count in the match, and a
        // function has two entries, its bare name and its full heading.
        QCOMPARE(Items(v.keywordList()), (QStringList{"@SUBSTR", "@SUBSTR(text, start, count)"}));
        // Down moves through the list; Enter opens the keyword's section.
        QTest::keyClick(v.searchField(), Qt::Key_Down);
        // One Down gives row 1 and not row 0, since the first match is already the current one
        // before the key is pressed.
        QCOMPARE(v.keywordList()->currentRow(), 1);
        QTest::keyClick(v.searchField(), Qt::Key_Return);
        QCOMPARE(Page(v), QStringLiteral("text.md"));
        QCOMPARE(v.browser()->currentHeading(), QStringLiteral("@SUBSTR(text, start, count)"));

        // A key given by the caller, then edited.
        v.search(QStringLiteral("GO"));
        QCOMPARE(v.searchField()->text(), QStringLiteral("GO"));
        QVERIFY(Items(v.keywordList()).contains(QStringLiteral("GOTO")));
        // This works because the given key is neither selected nor has the cursor in front of it:
        // Backspace turns "GO" into "G". Were the text selected, the field would be emptied and
        // the list would show everything.
        QTest::keyClick(v.searchField(), Qt::Key_Backspace);
        QCOMPARE(Items(v.keywordList()), index_->beginningWith(QStringLiteral("G")));
    }

    void backAndForwardGoThroughThePagesSeen() {
        HelpViewer v(index_);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        auto* back = v.findChild<QAction*>(QStringLiteral("helpBack"));
        auto* forward = v.findChild<QAction*>(QStringLiteral("helpForward"));
        QVERIFY(back != nullptr && forward != nullptr);
        // The first page opened has nothing before it, so Back stays disabled. The next two jumps
        // make the history contents, IF, @LEN, which the steps below walk to its start and back to
        // its end.
        v.jump(QStringLiteral("contents"));
        QVERIFY(!back->isEnabled());
        v.jump(QStringLiteral("key_IF"));
        v.jump(QStringLiteral("fn_LEN"));
        QVERIFY(back->isEnabled());
        back->trigger();
        // Back returns to the section that was read, not merely to the top of control.md.
        QCOMPARE(v.browser()->currentHeading(), QStringLiteral("IF condition"));
        back->trigger();
        QCOMPARE(Page(v), QStringLiteral("_contents.md"));
        QVERIFY(forward->isEnabled());
        forward->trigger();
        forward->trigger();
        QCOMPARE(v.browser()->currentHeading(), QStringLiteral("@LEN(text)"));
        QVERIFY(!forward->isEnabled());
    }

    void linksBetweenPagesOpenTheirSections() {
        HelpViewer v(index_);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.jump(QStringLiteral("key_GOTO"));
        // A click on the link's text.
        QTextCursor link = v.browser()->document()->find(QStringLiteral("@LEN"));
        QVERIFY(!link.isNull());
        // The search leaves the cursor behind "@LEN". One step to the left puts it before the N,
        // and 4 pixels to the right of that thin cursor lie within the letter.
        link.clearSelection();
        link.movePosition(QTextCursor::Left);
        const QPoint at = v.browser()->cursorRect(link).center() + QPoint(4, 0);
        // Checked before the click, so that a point that misses the link fails here and not as a
        // wrong page later. Both cursorRect and the click use viewport coordinates.
        QCOMPARE(v.browser()->anchorAt(at), QStringLiteral("text.md#lentext"));
        QTest::mouseClick(v.browser()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Page(v), QStringLiteral("text.md"));
        QCOMPARE(v.browser()->currentHeading(), QStringLiteral("@LEN(text)"));
    }

    void theContentsListEveryPageAndHowToUseHelpIsTheViewersOwn() {
        HelpViewer v(index_);
        v.jump(QStringLiteral("contents"));
        const QString shown = v.browser()->toPlainText();
        // The last three titles are not in Reference(); the help adds them to the contents by
        // itself.
        for (const char* title : {"Text functions", "Control flow", "Error messages",
                                  "Command reference", "Function reference", "How to Use Help"}) {
            QVERIFY2(shown.contains(QString::fromLatin1(title)), title);
        }
        v.findChild<QAction*>(QStringLiteral("helpHowTo"))->trigger();
        QCOMPARE(Page(v), QString::fromLatin1(HelpIndex::kHowToUsePage));
        QVERIFY(v.browser()->toPlainText().contains(QStringLiteral("Back")));
    }

    void oneViewerPerProgramRaisedWhenOpen() {
        HelpService help(Reference(), nullptr);
        // The service creates its viewer at the first request, not when it is constructed.
        QVERIFY(help.viewer() == nullptr);
        help.jump(QStringLiteral("contents"));
        HelpViewer* first = help.viewer();
        QVERIFY(first != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        first->showMinimized();
        help.jump(QStringLiteral("fn_POS"));
        QCOMPARE(help.viewer(), first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isMinimized());
        QCOMPARE(first->browser()->currentHeading(), QStringLiteral("@POS(find, text)"));
        // Closed by the user, it comes back with its pages.
        first->close();
        help.search(QStringLiteral("UP"));
        // The same pointer after close() shows that closing the window hides the viewer and does
        // not delete it.
        QCOMPARE(help.viewer(), first);
        QVERIFY(first->isVisible());
        help.helpOnHelp();
        QCOMPARE(Page(*first), QString::fromLatin1(HelpIndex::kHowToUsePage));
        // The environment closing closes it.
        QPointer<HelpViewer> gone = first;
        help.close();
        // QPointer becomes null when its object is destroyed, so this tells a deleted viewer from
        // a hidden one. No event loop runs in between: close() has to delete at once. From here on
        // first must not be used.
        QVERIFY(gone.isNull());
        QVERIFY(help.viewer() == nullptr);
    }

    // The screenshots of the environment's page come with the help and show in the viewer.
    void thePagesPicturesShow() {
        HelpViewer v(std::make_shared<const HelpIndex>(brenvik::ide::ShippedHelpPages()));
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.showTarget({QStringLiteral("environment.md"), QString()});
        QCOMPARE(Page(v), QStringLiteral("environment.md"));
        QStringList pictures;
        QTextDocument* doc = v.browser()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat()) continue;
                const QString name = f.toImageFormat().name();
                const QImage picture = doc->resource(QTextDocument::ImageResource,
                                                     v.browser()->source().resolved(QUrl(name)))
                                           .value<QImage>();
                QVERIFY2(picture.width() > 200, qPrintable(name));
                if (!pictures.contains(name)) pictures << name;
            }
        }
        QCOMPARE(pictures, (QStringList{"images/environment.png", "images/error-dialog.png"}));
    }

    void theErrorDialogsHelpOpensTheErrorMessagesAndStaysOpen() {
        HelpService help(Reference(), nullptr);
        brenvik::ide::ErrorDialog dialog;
        QObject::connect(&dialog, &brenvik::ide::ErrorDialog::helpRequested, &help,
                         [&help] { help.jump(QStringLiteral("Error_Messages")); });
        bool dialogStayedOpen = false;
        QWindow* viewerParent = nullptr;
        // Set up before exec(), which blocks until the dialog ends. Results are kept in locals and
        // checked afterwards, because a failing QVERIFY in here would return before accept() and
        // leave exec() running.
        brenvik::uitest::OnModal<brenvik::ide::ErrorDialog>([&](brenvik::ide::ErrorDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("HelpBtn")),
                              Qt::LeftButton);
            dialogStayedOpen = d->isVisible();
            // Read while both windows are open. If the jump made no viewer, the guard lets the
            // callback still reach accept(), and the check after exec() reports it.
            if (help.viewer() != nullptr)
                viewerParent = help.viewer()->windowHandle()->transientParent();
            d->accept();
        });
        dialog.exec();
        QVERIFY(dialogStayedOpen);
        QVERIFY(help.viewer() != nullptr);
        QCOMPARE(Page(*help.viewer()), QStringLiteral("errors.md"));
        // The viewer belongs to the modal dialog for the window system, which lets the user
        // read it while the dialog is open.
        QCOMPARE(viewerParent, dialog.windowHandle());
    }
};

// Supplies main() with the application object. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
