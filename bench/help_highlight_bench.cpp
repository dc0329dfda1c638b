// The help viewer and the editor's marks: opening the viewer at a topic (the keyword index built
// from the shipped pages, the window, the page), a jump in a viewer that is open, and the cost of
// highlighting while typing in a 10,000-line script. On the offscreen platform unless a display
// is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "ide/help_viewer.h"
#include "ide/script_gutter.h"
#include "ide/script_highlighter.h"

namespace {

using brenvik::ide::HelpService;

// A script of n lines of the usual kinds.
QString Script(int n) {
    static const char* const kinds[] = {
        "INFO Line %1 of the script",
        "%A = @SUCC(%A)",
        "IF @EQUAL(%A, \"%1\")",
        "  WINDOW SEND,Editor,\"text %1\"@KEY(F5)",
        "END",
        "REM a comment on line %1",
        ":label%1",
        "GOTO label%1",
    };
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QString::fromLatin1(kinds[i % 8]).replace(QLatin1String("%1"), QString::number(i));
    return lines.join(QLatin1Char('\n'));
}

void BM_HelpOpenAtTopic(benchmark::State& state) {
    for (auto _ : state) {
        HelpService help;
        help.jump(QStringLiteral("fn_SUBSTR"));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(help.viewer());
    }
}
BENCHMARK(BM_HelpOpenAtTopic)->Unit(benchmark::kMillisecond);

void BM_HelpJumpInAnOpenViewer(benchmark::State& state) {
    HelpService help;
    help.jump(QStringLiteral("contents"));
    const QString topics[] = {QStringLiteral("fn_SUBSTR"), QStringLiteral("key_WAIT")};
    int i = 0;
    for (auto _ : state) {
        help.jump(topics[i++ % 2]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_HelpJumpInAnOpenViewer)->Unit(benchmark::kMillisecond);

// Loading a 10,000-line script into the editor with its gutter, highlighted (argument 1) or not.
void BM_LoadAScript(benchmark::State& state) {
    const QString text = Script(10000);
    QPlainTextEdit editor;
    new brenvik::ide::ScriptGutter(&editor, [] { return 7; });
    std::unique_ptr<brenvik::ide::ScriptHighlighter> highlighter;
    if (state.range(0) != 0) {
        highlighter = std::make_unique<brenvik::ide::ScriptHighlighter>(editor.document());
    }
    editor.resize(800, 600);
    editor.show();
    for (auto _ : state) {
        editor.setPlainText(text);
        QCoreApplication::processEvents();
    }
    state.SetLabel(highlighter ? "highlighted" : "plain");
}
BENCHMARK(BM_LoadAScript)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One keystroke in the middle of a script of 10,000 lines (or of the lines the second argument
// gives): a character typed and taken back, with the highlighting, and with the repaint of the
// editor and gutter that follows (first argument 1) or without it (2: the cost of highlighting
// alone); 0 is the plain editor.
void BM_TypeInAHighlightedScript(benchmark::State& state) {
    QPlainTextEdit editor;
    new brenvik::ide::ScriptGutter(&editor, [] { return 7; });
    const bool highlighted = state.range(0) != 0;
    const bool painted = state.range(0) != 2;
    std::unique_ptr<brenvik::ide::ScriptHighlighter> highlighter;
    if (highlighted) highlighter = std::make_unique<brenvik::ide::ScriptHighlighter>(nullptr);
    const int lines = static_cast<int>(state.range(1));
    editor.setPlainText(Script(lines));
    if (highlighted) highlighter->setDocument(editor.document());
    editor.resize(800, 600);
    editor.show();
    QTextCursor c(editor.document()->findBlockByNumber(lines / 2));
    c.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(c);
    editor.ensureCursorVisible();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        editor.insertPlainText(QStringLiteral("x"));
        editor.textCursor().deletePreviousChar();
        if (painted) QCoreApplication::processEvents();
    }
    state.SetLabel(!highlighted ? "plain" : painted ? "highlighted" : "highlighted, not painted");
}
BENCHMARK(BM_TypeInAHighlightedScript)
    ->Args({0, 10000})
    ->Args({1, 10000})
    ->Args({2, 10000})
    ->Args({1, 100})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
