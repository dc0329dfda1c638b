// MainWindow, the main window: a narrow bar with the menu bar (File, the script window's Edit
// and Run, Options, Help) and the toolbar SpeedPanel.
//
// Hooks for the debugging views: the buttons "StepBtn", "BreakpointBtn" and "WatchBtn" and the
// item "WatchWinFontItem" are there, disabled, for them to take over (button(name),
// action(name)).
#pragma once

#include <QMainWindow>
#include <QSize>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;

namespace brenvik::engine {
class Engine;
}
namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::ide {

class Help;
class Prompts;
class RecentScripts;
class ScriptWindow;

// The bar's minimum width and its base height (without the menu bar) at a screen resolution in
// pixels per inch: 640 and 40 up to 100, else 800 and 50.
QSize BarSize(double dotsPerInch);

class MainWindow final : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(engine::Engine& e, ScriptWindow& script, Help& help, Prompts& prompts);

    QToolButton* button(const char* name) const;
    QAction* action(const char* name) const;
    QMenu* fileMenu() const { return fileMenu_; }
    // The bar's height: the base height and the menu bar's.
    int barHeight() const;

    // Shows the script window after New and Open; the Run button is enabled from then on.
    void showScriptWin();
    // Opens path as Open does after its dialog.
    bool openScript(const QString& path);

    // VELTRA.INI: the placement of "Main" and "MinOnRun" (interactive start only).
    void readSettings(platform::FileSystem& fs);
    void writeSettings(platform::FileSystem& fs);
    // The Recent Scripts list (kept in VELTRA.INI when fs is given), loaded now.
    void useRecentScripts(platform::FileSystem* fs);
    const RecentScripts& recentScripts() const { return *recent_; }
    // A script of the Recent Scripts menu: opened as Open would, or, when it is gone, taken off
    // the list with a warning.
    void openRecent(const QString& path);

    // Whether the watch window is open: "Set Font" enables its "Watch Window" item then. Set by
    // the debugging views.
    void setWatchWindowOpen(std::function<bool()> open) { watchWindowOpen_ = std::move(open); }

    // Settings are written when the window closes unless this is switched off (tests).
    void setWritesSettings(bool on) { writesSettings_ = on; }
    // The watch grid's refresh after New, Open, Save and Save As fill the parameters anew (the
    // debugging views set it).
    void setWatchRefresh(std::function<void()> refresh) { refreshWatch_ = std::move(refresh); }

    // Menu and button handlers.
    void newItemClick();
    void openItemClick();
    void saveItemClick();
    void saveAsItemClick();
    void closeItemClick();
    void exitItemClick();
    void cutBtnClick();
    void copyBtnClick();
    void pasteBtnClick();
    void findBtnClick();
    void findNextBtnClick();
    void replaceBtnClick();
    void runBtnClick();
    void continueBtnClick();
    void stopBtnClick();
    // The recorder's toggle: Tools ▸ Record Keys, its state mirrored.
    void recordBtnClick();
    void minimizeItemClick() {}
    void runLogItemClick();
    void fontItemClick();
    void scriptWinFontClick();
    void defDirItemClick();
    void contentsItemClick();
    void cmdRefItemClick();
    void funcRefItemClick();
    void searchforHelpOnClick();
    void howtoUseHelpClick();
    void controlsItemClick();
    void aboutItemClick();
    ~MainWindow() override;

    // Alt and a menu's letter opens that menu of the bar from the script window and the watch
    // window too, whose own keys would otherwise take it.
    bool openMenuForKey(int key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildMenus();
    void buildSpeedPanel();
    void fitBar();
    void afterSave(bool saveAs);
    void fillRecentMenu();

    engine::Engine& e_;
    ScriptWindow& script_;
    Help& help_;
    Prompts& prompts_;
    QMenu* fileMenu_ = nullptr;
    QMenu* fontMenu_ = nullptr;
    bool writesSettings_ = true;
    std::unique_ptr<RecentScripts> recent_;
    QMenu* recentMenu_ = nullptr;
    std::function<bool()> watchWindowOpen_;
    std::function<void()> refreshWatch_;
};

}  // namespace brenvik::ide
