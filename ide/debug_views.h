// The debugging views in the environment's windows: Breakpoint at Cursor and Clear Breakpoint in
// the editor's popup menu, the Breakpoint toggle and the gutter; Single Step and the Step toggle
// that mirrors it; Watch Variables with its toggle, the watch window and Set Font > Watch
// Window; the editor's highlighting. The run control decides; this only connects the widgets.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QToolButton;

namespace brenvik::engine {
class Engine;
class RunControl;
}  // namespace brenvik::engine

namespace brenvik::ide {

class EnvironmentRunView;
class Prompts;
class ScriptGutter;
class ScriptHighlighter;
class MainWindow;
class ScriptWindow;
class WatchWindow;

class DebugViews final : public QObject {
    Q_OBJECT

  public:
    // Takes over the debugging items and buttons of the two windows (enabled from now on), puts
    // the gutter into the editor and the highlighting onto its document.
    DebugViews(engine::Engine& e, engine::RunControl& control, MainWindow& main,
               ScriptWindow& script, EnvironmentRunView& view, Prompts& prompts);
    // Closes the watch window, which writes its settings as it goes.
    ~DebugViews() override;

    ScriptGutter* gutter() const { return gutter_; }
    // The watch window while watching is on, else null.
    WatchWindow* watchWindow() const;

    // ShowVariables: the watch grid refilled from the variables and the success flag, when the
    // window is open.
    void refreshWatch();
    // The GOSUB calls of a paused run, the innermost first: "line 7: GOSUB SUB".
    QStringList callStack() const;

    // The menu items and buttons (each Qt widget has already changed its own check mark).
    void breakpointItemClick();
    void clearBreakpointClick();
    void breakpointBtnClick();
    void singleStepItemClick(bool checked);
    void watchVarItemClick(bool checked);
    void watchWinFontClick();

  private:
    // The highlighting follows the script in the editor, unless that is too large for it.
    void followHighlighting();
    void watchClosing();

    engine::Engine& e_;
    engine::RunControl& control_;
    MainWindow& main_;
    ScriptWindow& script_;
    EnvironmentRunView& view_;
    Prompts& prompts_;
    ScriptGutter* gutter_;
    ScriptHighlighter* highlighter_;
    QPointer<WatchWindow> watch_;
    QAction* stepItem_;
    QToolButton* stepBtn_;
    QAction* watchItem_;
    QToolButton* watchBtn_;
    QToolButton* breakpointBtn_;
    QAction* watchFontItem_;
};

}  // namespace brenvik::ide
