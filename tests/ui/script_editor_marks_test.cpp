// The editor's gutter (line numbers, the breakpoint and paused marks, clicks on a line) and the
// syntax highlighting that takes its words from the engine's tables.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>
#include <cmath>
#include <functional>

#include "ide/script_gutter.h"
#include "ide/script_highlighter.h"

using brenvik::ide::ScanScriptLine;
using brenvik::ide::ScriptGutter;
using brenvik::ide::ScriptHighlighter;
using brenvik::ide::ScriptSpan;
using brenvik::ide::ScriptToken;

// Checks the editor's marks from the scanner up: the spans found in a single line, the formats the
// highlighter lays over a document, then the gutter's place, clicks and painting. Scanner tests
// need no widget, while most gutter tests need an editor that is really on screen, since they
// depend on its layout. The gutter asks a callback for the breakpoint line but is told the paused
// line. Lines count from zero, and -1 stands for no line. The declaration below lets a list of
// spans be a test data column.
Q_DECLARE_METATYPE(std::vector<ScriptSpan>)

namespace {

constexpr auto kCommand = ScriptToken::kCommand;
constexpr auto kLabel = ScriptToken::kLabel;
constexpr auto kComment = ScriptToken::kComment;
constexpr auto kVariable = ScriptToken::kVariable;
constexpr auto kFunction = ScriptToken::kFunction;
constexpr auto kQuoted = ScriptToken::kQuoted;
constexpr auto kError = ScriptToken::kError;

// Gives each span as its token's number and the text it covers, so that a failed comparison can be
// read.
QString Describe(const std::vector<ScriptSpan>& spans, const QString& line) {
    QStringList parts;
    for (const ScriptSpan& s : spans) {
        // The script's text is put in last, so a %1 in it is not taken for a place still to be
        // filled.
        parts << QStringLiteral("%1:'%2'")
                     .arg(static_cast<int>(s.token))
                     .arg(line.mid(s.start, s.length));
    }
    return parts.join(QLatin1Char(' '));
}

// There is no break after the last line, so the editor gets exactly n blocks.
QString Lines(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("INFO line %1").arg(i + 1);
    return lines.join(QLatin1Char('\n'));
}

// An editor of n lines with its gutter, shown.
struct ShownEditor {
    QPlainTextEdit editor;
    ScriptGutter* gutter;
    // The gutter gets a function and not a number, so a test can move the breakpoint after the
    // gutter is made. By default there is none.
    explicit ShownEditor(
        int n, std::function<int()> breakLine = [] { return -1; }) {
        editor.setPlainText(Lines(n));
        editor.resize(400, 300);
        gutter = new ScriptGutter(&editor, std::move(breakLine));
        editor.show();
    }
    // Call this before relying on geometry or painting: show returns before the window system has
    // put the window up.
    bool exposed() { return QTest::qWaitForWindowExposed(&editor); }
};

// The limits leave room for different shades of red. The low green limit keeps the yellow paused
// mark from passing as a breakpoint.
bool Reddish(QColor c) {
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

}  // namespace

class ScriptEditorMarksTest : public QObject {
    Q_OBJECT

  private slots:
    void linesScanAsTheEngineReadsThem_data() {
        QTest::addColumn<QString>("line");
        // A span is a start, a length and a token, counted in QString's UTF-16 units. Text that
        // needs no colour has no span.
        QTest::addColumn<std::vector<ScriptSpan>>("spans");
        using V = std::vector<ScriptSpan>;
        QTest::addRow("a command") << "INFO hello" << V{{0, 4, kCommand}};
        QTest::addRow("an abbreviation in lower case, after blanks")
            << "  wai 5" << V{{2, 3, kCommand}};
        // Only the unknown word is marked; its arguments are left plain.
        QTest::addRow("a word the table does not accept") << "FROB x, y" << V{{0, 4, kError}};
        QTest::addRow("a label line") << ":loop again" << V{{0, 11, kLabel}};
        QTest::addRow("REM: the whole line, variables and all")
            << "REM %A and @LEN(x)" << V{{0, 18, kComment}};
        QTest::addRow("an assignment")
            << "%A = @LEN(%B)" << V{{0, 2, kVariable}, {5, 4, kFunction}, {10, 2, kVariable}};
        // The name %0 is refused as a target, and nothing after it is marked.
        QTest::addRow("an assignment to no variable") << "%0 = 1" << V{{0, 2, kError}};
        // The quoted span takes in both quotes, from 5 to 16, so neither the %A nor the @x inside
        // it gets a span. The %1 after it is found again at 19.
        QTest::addRow("quotes hide variables and calls")
            << "INFO \"50%A @x, y\", %1"
            << V{{0, 4, kCommand}, {5, 12, kQuoted}, {19, 2, kVariable}};
        QTest::addRow("a quote without its end runs to the end of the line")
            << "INFO \"open" << V{{0, 4, kCommand}, {5, 5, kQuoted}};
        QTest::addRow("an unknown function")
            << "INFO @FROB(1)" << V{{0, 4, kCommand}, {5, 5, kError}};
        // Without a bracket to make it a call, the error runs from the @ to the next blank, so the
        // twelve characters of @example.org are marked and "ann" is not.
        QTest::addRow("an @ without a call")
            << "INFO ann@example.org now" << V{{0, 4, kCommand}, {8, 12, kError}};
        // In an argument a lone percent sign is plain text and not an error, unlike a bad name on
        // the left of an assignment.
        QTest::addRow("a percent sign that names no variable")
            << "INFO 50%, %" << V{{0, 4, kCommand}};
        // Spans come in the order of their starts, an outer function before the call inside it.
        // Brackets and commas belong to none.
        QTest::addRow("nested calls")
            << "IF @EQUAL(@UPPER(%a), X)"
            << V{{0, 2, kCommand}, {3, 6, kFunction}, {10, 6, kFunction}, {17, 2, kVariable}};
        QTest::addRow("GOTO names a label") << "GOTO loop" << V{{0, 4, kCommand}, {5, 4, kLabel}};
        // The target is known only when the script runs, so it is coloured as a variable and not
        // as a label.
        QTest::addRow("GOSUB of a computed label")
            << "GOSUB %L" << V{{0, 5, kCommand}, {6, 2, kVariable}};
        QTest::addRow("an empty line") << "" << V{};
        // A single character is neither a command nor an error.
        QTest::addRow("blanks and one character") << "   x" << V{};
        // The emoji takes units 5 and 6, which puts %A at 8. Qt's formats count the same way, so
        // the colours stay in place after such a character.
        QTest::addRow("characters outside the BMP count as two units")
            << QStringLiteral("INFO \U0001F600 %A") << V{{0, 4, kCommand}, {8, 2, kVariable}};
    }

    void linesScanAsTheEngineReadsThem() {
        QFETCH(QString, line);
        QFETCH(std::vector<ScriptSpan>, spans);
        const std::vector<ScriptSpan> got = ScanScriptLine(line);
        QCOMPARE(Describe(got, line), Describe(spans, line));
        // The descriptions leave out positions, so the same word found in the wrong place would
        // pass them; this compares the spans themselves.
        QVERIFY(got == spans);
    }

    void theHighlighterFormatsEveryLineOfTheDocument() {
        QPlainTextEdit editor(QStringLiteral("INFO a\n:top\nFROB\nREM note"));
        QTextDocument& doc = *editor.document();
        ScriptHighlighter highlighter(&doc);
        // The whole document is highlighted once the event loop runs.
        QCoreApplication::processEvents();
        // A highlighter puts its formats in the block's layout and not in the document's own
        // character formats, so they are read from there. A line without any gives an empty
        // format, and the comparison fails instead of reading past an empty list.
        auto formatAt = [&](int lineNo) {
            const QList<QTextLayout::FormatRange> ranges =
                doc.findBlockByNumber(lineNo).layout()->formats();
            return ranges.isEmpty() ? QTextCharFormat() : ranges.first().format;
        };
        QCOMPARE(formatAt(0).foreground(), ScriptHighlighter::FormatOf(kCommand).foreground());
        QCOMPARE(formatAt(1).foreground(), ScriptHighlighter::FormatOf(kLabel).foreground());
        QCOMPARE(formatAt(2).underlineStyle(), QTextCharFormat::WaveUnderline);
        QVERIFY(formatAt(3).fontItalic());
        // Formats carry no font of their own: the text keeps the editor's.
        for (ScriptToken t : {kCommand, kLabel, kComment, kVariable, kFunction, kQuoted, kError}) {
            QVERIFY(!ScriptHighlighter::FormatOf(t).hasProperty(QTextFormat::FontFamilies));
            QVERIFY(!ScriptHighlighter::FormatOf(t).hasProperty(QTextFormat::FontPointSize));
        }
        // An edit rehighlights its line.
        QTextCursor c(doc.findBlockByNumber(2));
        // The cursor stands at the start of the line, which becomes "INFO FROB": its first word is
        // now a command. No event loop is needed, as an edit is highlighted at once.
        c.insertText(QStringLiteral("INFO "));
        QCOMPARE(formatAt(2).foreground(), ScriptHighlighter::FormatOf(kCommand).foreground());
    }

    void theColoursFollowTheDesktopsPaletteAndStayReadable() {
        // The contrast of two colours as WCAG counts it (1 to 21).
        auto luminance = [](const QColor& c) {
            // Undoes the sRGB curve for one channel, as the weights below apply to linear light.
            auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        auto contrast = [&](const QColor& a, const QColor& b) {
            const double la = luminance(a);
            const double lb = luminance(b);
            // The lighter colour goes on top, so the order of the arguments does not matter. White
            // on black gives 1.05 / 0.05, the full 21.
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        // Only these two colours differ from the light palette, so they alone must be enough for
        // DarkPalette to tell the two apart.
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xdd, 0xdd, 0xdd));
        QVERIFY(!ScriptHighlighter::DarkPalette(light));
        QVERIFY(ScriptHighlighter::DarkPalette(dark));
        for (ScriptToken t : {kCommand, kLabel, kComment, kVariable, kFunction, kQuoted, kError}) {
            const double onLight =
                contrast(ScriptHighlighter::FormatOf(t, false).foreground().color(), Qt::white);
            const double onDark =
                contrast(ScriptHighlighter::FormatOf(t, true).foreground().color(),
                         dark.color(QPalette::Base));
            // 4.5 is the contrast WCAG asks for text of normal size at level AA. A new token
            // colour has to reach it on both backgrounds.
            QVERIFY2(onLight >= 4.5, qPrintable(QString::number(onLight)));
            QVERIFY2(onDark >= 4.5, qPrintable(QString::number(onDark)));
        }

        // A switch of the desktop's palette recolours the open script.
        QPlainTextEdit editor(QStringLiteral("INFO a"));
        ScriptHighlighter highlighter(editor.document());
        QCoreApplication::processEvents();
        // The palette belongs to the whole application, and the highlighter gets no call of its
        // own: it has to pick up the change while events are processed.
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        QVERIFY(highlighter.dark());
        QCOMPARE(editor.document()->firstBlock().layout()->formats().first().format.foreground(),
                 ScriptHighlighter::FormatOf(kCommand, true).foreground());
        // Switching back checks the other direction and also leaves the light palette to the tests
        // that follow.
        QApplication::setPalette(light);
        QCoreApplication::processEvents();
        QVERIFY(!highlighter.dark());
    }

    void theGutterStandsLeftOfTheTextAndNumbersTheLines() {
        ShownEditor shown(200);
        QVERIFY(shown.exposed());
        QPlainTextEdit& editor = shown.editor;
        ScriptGutter* gutter = shown.gutter;
        // QRect's right is the last column inside the rectangle, so one more is the first column
        // after it: no gap and no overlap.
        QCOMPARE(editor.viewport()->geometry().left(), gutter->geometry().right() + 1);
        QCOMPARE(gutter->height(), editor.viewport()->height());
        // Every line in view is where the editor shows it.
        for (int line : {0, 1, 5}) {
            const QRect r = gutter->lineRect(line);
            QVERIFY(!r.isNull());
            const QRect text =
                editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(line)));
            QCOMPARE(r.top(), text.top());
            // lineAt undoes lineRect, which clicks depend on to find their line.
            QCOMPARE(gutter->lineAt(r.center().y()), line);
        }
        // Scrolled, the numbers follow.
        editor.verticalScrollBar()->setValue(50);
        QCOMPARE(gutter->lineAt(gutter->lineRect(50).center().y()), 50);
        // A line scrolled out of view has a null rectangle, not one with a negative top.
        QVERIFY(gutter->lineRect(0).isNull());
        // A short script: below its last line there is none.
        editor.setPlainText(QStringLiteral("INFO a"));
        // Two pixels above the bottom edge lies well below the single line, in the empty part of
        // the gutter.
        QCOMPARE(gutter->lineAt(gutter->height() - 2), -1);
    }

    void theGutterFollowsTheFontAndTheNumberOfLines() {
        QPlainTextEdit editor;
        editor.setPlainText(Lines(10));
        auto* gutter = new ScriptGutter(&editor, [] { return -1; });
        const int narrow = gutter->sizeHint().width();
        // Going from two-digit to five-digit line numbers must widen the gutter at once, although
        // the editor is never shown.
        editor.setPlainText(Lines(10000));
        const int wide = gutter->sizeHint().width();
        QVERIFY(wide > narrow);
        // The text starts where the gutter ends; contentsRect adds the editor's frame, which lies
        // outside both.
        QCOMPARE(editor.viewport()->geometry().left(), wide + editor.contentsRect().left());
        QFont big = editor.font();
        big.setPointSize(big.pointSize() * 2);
        editor.setFont(big);
        QCOMPARE(gutter->font().pointSize(), big.pointSize());
        QVERIFY(gutter->sizeHint().width() > wide);
    }

    void aClickOnALineAsksForItsBreakpoint() {
        ShownEditor shown(30);
        QVERIFY(shown.exposed());
        ScriptGutter* gutter = shown.gutter;
        QSignalSpy clicked(gutter, &ScriptGutter::lineClicked);
        QTest::mouseClick(gutter, Qt::LeftButton, {}, gutter->lineRect(3).center());
        // The right button must give no signal, so the count below stays at one and the line
        // reported is that of the left click.
        QTest::mouseClick(gutter, Qt::RightButton, {}, gutter->lineRect(4).center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    }

    void theMarksArePainted() {
        int breakLine = -1;
        // The variable is captured by reference: assigning to it below moves the breakpoint
        // without a call to the gutter.
        ShownEditor shown(10, [&breakLine] { return breakLine; });
        QVERIFY(shown.exposed());
        ScriptGutter* gutter = shown.gutter;
        // Gives the middle of a line's mark, taken to be as wide as the font is high and to start
        // one pixel from the left. A font height of 16 gives x = 9. If the gutter draws its marks
        // elsewhere, this has to follow.
        auto markCentre = [&](int line) {
            const QRect r = gutter->lineRect(line);
            const int mark = gutter->fontMetrics().height();
            return QPoint(1 + mark / 2, r.top() + r.height() / 2);
        };
        // grab paints the gutter anew for each reading, so a changed breakpoint shows without an
        // update being asked for.
        auto colourAt = [&](QPoint p) { return QColor(gutter->grab().toImage().pixel(p)); };
        QVERIFY(!Reddish(colourAt(markCentre(4))));
        // The gutter paints the run state's breakpoint line.
        breakLine = 4;
        QVERIFY(Reddish(colourAt(markCentre(4))));
        // The first line's breakpoint never stops a run: a ring, empty inside.
        breakLine = 0;
        QVERIFY(!Reddish(colourAt(markCentre(0))));
        // The breakpoint has moved away, so the line that had it must be clear again.
        QVERIFY(!Reddish(colourAt(markCentre(4))));
        gutter->setPausedLine(6);
        const QColor paused = colourAt(markCentre(6));
        QVERIFY(paused.red() > 200 && paused.green() > 150 && paused.blue() < 100);
        gutter->setPausedLine(-1);
        QCOMPARE(colourAt(markCentre(6)), colourAt(markCentre(7)));
    }
};

QTEST_MAIN(ScriptEditorMarksTest)
#include "script_editor_marks_test.moc"
