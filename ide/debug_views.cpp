#include "ide/debug_views.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QToolButton>

#include "engine/engine.h"
#include "engine/run_control.h"
#include "engine/script_source.h"
#include "engine/text.h"
#include "ide/environment_run_view.h"
#include "ide/main_window.h"
#include "ide/prompts.h"
#include "ide/script_document.h"
#include "ide/script_gutter.h"
#include "ide/script_highlighter.h"
#include "ide/script_window.h"
#include "ide/watch_rows.h"
#include "ide/watch_window.h"

namespace brenvik::ide {

DebugViews::DebugViews(engine::Engine& e, engine::RunControl& control, MainWindow& main,
                       ScriptWindow& script, EnvironmentRunView& view, Prompts& prompts)
    : e_(e),
      control_(control),
      main_(main),
      script_(script),
      view_(view),
      prompts_(prompts),
      gutter_(new ScriptGutter(script.editor(), [&e] { return e.state.breakLine; })),
      highlighter_(new ScriptHighlighter(script.editor()->document())),
      stepItem_(script.action("SingleStepItem")),
      stepBtn_(main.button("StepBtn")),
      watchItem_(script.action("WatchVarItem")),
      watchBtn_(main.button("WatchBtn")),
      breakpointBtn_(main.button("BreakpointBtn")),
      watchFontItem_(main.action("WatchWinFontItem")) {
    // The highlighting outlives the documents it goes through (a closed script's goes with it).
    highlighter_->setParent(this);
    view_.setGutter(gutter_);
    view_.setWatchRefresh([this] { refreshWatch(); });
    main_.setWatchRefresh([this] { refreshWatch(); });
    main_.setWatchWindowOpen([this] { return !watch_.isNull(); });

    for (QAction* item : {stepItem_, watchItem_, script.action("BreakpointItem"),
                          script.action("ClearBreakpointItem")}) {
        item->setEnabled(true);
    }
    for (QToolButton* b : {stepBtn_, watchBtn_, breakpointBtn_})
        b->setEnabled(true);

    connect(script.action("BreakpointItem"), &QAction::triggered, this,
            &DebugViews::breakpointItemClick);
    connect(script.action("ClearBreakpointItem"), &QAction::triggered, this,
            &DebugViews::clearBreakpointClick);
    connect(breakpointBtn_, &QToolButton::clicked, this, &DebugViews::breakpointBtnClick);
    connect(gutter_, &ScriptGutter::lineClicked, this,
            [this](int line) { control_.toggleBreakpoint(line); });
    connect(&script, &ScriptWindow::checkedLines, gutter_, &ScriptGutter::setCheckedLines);
    // Another script in the editor: its highlighting, its lines in the gutter.
    connect(&script, &ScriptWindow::scriptSwitched, this, [this, &script] {
        followHighlighting();
        gutter_->followDocument();
    });
    connect(&script.document(), &ScriptDocument::textReplaced, this,
            &DebugViews::followHighlighting);
    connect(stepItem_, &QAction::triggered, this, &DebugViews::singleStepItemClick);
    connect(stepBtn_, &QToolButton::clicked, this, &DebugViews::singleStepItemClick);
    connect(watchItem_, &QAction::triggered, this, &DebugViews::watchVarItemClick);
    connect(watchBtn_, &QToolButton::clicked, this, &DebugViews::watchVarItemClick);
    connect(watchFontItem_, &QAction::triggered, this, &DebugViews::watchWinFontClick);

    // F1 and Ctrl+F1 reach the help from the script window and the watch window too.
    for (const char* name : {"ContentsItem", "SearchforHelpOnItem"})
        main.action(name)->setShortcutContext(Qt::ApplicationShortcut);
}

void DebugViews::followHighlighting() {
    // A large script, or one still coming in, is shown without colours.
    QTextDocument* shown =
        script_.document().highlighted() ? script_.editor()->document() : nullptr;
    if (highlighter_->document() != shown) highlighter_->setDocument(shown);
}

DebugViews::~DebugViews() {
    view_.setGutter(nullptr);
    view_.setWatchRefresh(nullptr);
    main_.setWatchRefresh(nullptr);
    main_.setWatchWindowOpen(nullptr);
    view_.setWatchWindow(nullptr);
    // The program ends with the window open: it closes (writing its settings) and goes.
    if (WatchWindow* w = watch_.data()) {
        w->close();
        delete w;
    }
}

WatchWindow* DebugViews::watchWindow() const {
    return watch_;
}

void DebugViews::breakpointItemClick() {
    control_.setBreakpoint(script_.caretLine());
}

void DebugViews::clearBreakpointClick() {
    control_.clearBreakpoint();
}

void DebugViews::breakpointBtnClick() {
    if (breakpointBtn_->isChecked()) {
        control_.setBreakpoint(script_.caretLine());
    } else {
        control_.clearBreakpoint();
    }
}

void DebugViews::singleStepItemClick(bool checked) {
    stepItem_->setChecked(checked);
    stepBtn_->setChecked(checked);
}

void DebugViews::watchVarItemClick(bool checked) {
    watchItem_->setChecked(checked);
    watchBtn_->setChecked(checked);
    if (!checked) {
        if (watch_) watch_->close();
        return;
    }
    if (watch_ || e_.platform.files == nullptr) return;
    watch_ = new WatchWindow(*e_.platform.files);
    connect(watch_, &WatchWindow::closing, this, &DebugViews::watchClosing);
    view_.setWatchWindow(watch_);
    watchFontItem_->setEnabled(true);
    refreshWatch();
    watch_->show();
    // The keyboard stays with the script.
    if (script_.isVisible()) {
        script_.activateWindow();
        script_.editor()->setFocus();
    }
}

void DebugViews::watchClosing() {
    // Reached also when the user closes the window itself, so the check marks are cleared here;
    // setChecked does not trigger watchVarItemClick again.
    watchItem_->setChecked(false);
    watchBtn_->setChecked(false);
    watchFontItem_->setEnabled(false);
    view_.setWatchWindow(nullptr);
    watch_ = nullptr;
}

void DebugViews::refreshWatch() {
    if (!watch_) return;
    watch_->showRows(ShowVariables(e_.vars, e_.state.okFlag));
    watch_->showCalls(callStack());
}

QStringList DebugViews::callStack() const {
    // A run that has ended is inside no calls any more.
    QStringList calls;
    if (e_.state.runEnded) return calls;
    const engine::ScriptSource& src = e_.source();
    for (int d = e_.state.gosubDepth; d >= 1; --d) {
        const int line = e_.state.gosubStack[static_cast<std::size_t>(d)].returnLine;
        engine::Text text;
        if (line >= 0 && line < src.lineCount()) src.readLine(line, text);
        calls << QStringLiteral("line %1: ").arg(line + 1) +
                     QString::fromStdU32String(std::u32string(engine::TrimBlanks(text.view())));
    }
    return calls;
}

void DebugViews::watchWinFontClick() {
    if (!watch_) return;
    // The dialog works on a copy, and the grid takes it only when chooseFont returns true. The
    // colour is passed back unchanged.
    QFont font = watch_->gridFont();
    if (prompts_.chooseFont(font)) watch_->setGridFont(font, watch_->gridColor());
}

}  // namespace brenvik::ide
