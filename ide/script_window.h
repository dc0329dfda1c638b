// ScriptWindow, the script window: the editor mmScript over the script document, the status bar,
// the Edit, Run and Tools menus (shown in the main window's menu bar), the editor's popup menu, the
// file commands, Find and Replace, the help at the cursor, and the run commands.
//
// Hooks for the debugging views: editor() is the QPlainTextEdit, so a gutter can sit in its
// viewport margins (setViewportMargins); the items "SingleStepItem", "WatchVarItem",
// "BreakpointItem" and "ClearBreakpointItem" are there, disabled, for them to take over
// (action(name)); updateCursorPosn() refreshes the status bar after a breakpoint changes.
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "ide/find_in_script.h"
#include "ide/script_document.h"
#include "ide/script_editor.h"
#include "ide/script_session.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QProgressBar;
class QTabBar;
class QTextDocument;
class QTimer;

namespace brenvik::engine {
class Engine;
class RunControl;
struct ErrorReport;
}  // namespace brenvik::engine

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::ide {

class CheckPanel;
class RunLog;
class FindDialog;
class Help;
class Prompts;
class ScriptDocument;

// The editor's designed font: "Courier New", 9 points, or the system's monospaced font when
// there is no "Courier New".
QFont DesignedEditorFont();

// The largest script file the environment opens, in bytes.
inline constexpr qint64 kMaxScriptBytes = 64LL * 1024 * 1024;
// Files of more bytes than this come into the editor in parts, between which the window
// goes on serving the user; a progress bar shows after a second.
inline constexpr std::size_t kLoadInPartsFrom = 1024 * 1024;

// The window's caption before the first New or Open.
inline constexpr char kScriptWindowCaption[] = "Script Window";
// Where the part of a file's bytes that begins at `at` ends, for a part of about step bytes:
// after a line break, or, inside a line much longer than that, at the start of a character (the
// decoding of parts takes either).
std::size_t LoadPartEnd(std::string_view bytes, std::size_t at, std::size_t step,
                        const FileFormat& format);

// The caption of a new script.
inline constexpr char kUntitledCaption[] = "Untitled.VLT";

class ScriptWindow final : public QWidget {
    Q_OBJECT

  public:
    ScriptWindow(engine::Engine& e, ScriptDocument& doc, Help& help, Prompts& prompts,
                 QWidget* parent = nullptr);
    ~ScriptWindow() override;

    void setRunControl(engine::RunControl* control) { control_ = control; }

    ScriptEditor* editor() const { return mmScript_; }
    ScriptDocument& document() const { return doc_; }
    QMenu* editMenu() const { return editMenu_; }
    QMenu* runMenu() const { return runMenu_; }
    QMenu* toolsMenu() const { return toolsMenu_; }
    QMenu* popupMenu() const { return popupMenu_; }
    // The item of that object name ("StartItem", "FindNextItem" ...), or null.
    QAction* action(const char* name) const;

    // The script's file name: the caption.
    QString fileName() const { return windowTitle(); }

    // File commands. New: an empty text named "Untitled.VLT". Load: the file's text under its
    // name, the caret at the top; false (with a warning) when it cannot be read, leaving the
    // caption already naming it and the text as it was.
    void newScript();
    bool loadScript(const QString& path);
    // Saves under the caption, asking for a name for an untitled script or for Save As; writes
    // only a modified text. False when the write failed (reported in a warning box).
    bool saveScript(bool saveAs);
    // Offers to save a modified script: Yes saves, No goes on, Cancel (Escape, the close box)
    // keeps the script; false for Cancel and for a save that failed.
    bool checkModified();
    // Before the script is replaced (New, Open, a recent script, Close): a running run is
    // ended when the user agrees, a paused one at once, and a modified text is offered for
    // saving. False when the script must stay as it is.
    bool mayReplace();
    // Before a run's script is set aside (New and Open open another beside it): a running run
    // is ended when the user agrees, a paused one at once. False when the run goes on.
    bool mayEndRun();
    // The two halves of both: whether the user agrees to stop a running run (true when none
    // runs), and the run ended (false, with a warning, while its line cannot be left yet).
    bool mayStopRunning();
    bool endRunNow();
    // File > Close: the active script, offered for saving first, is closed; the last one leaves
    // a new untitled script and the window goes away.
    void closeScript();

    // Several scripts are open at once, one of them active: the tabs above the editor (shown
    // from two scripts on) choose it, and everything else in this window (the file commands,
    // the run, the breakpoint, the search, the status bar) acts on the active one. Each keeps
    // its own file name, text, undo record, modified state, encoding and line end, watch of
    // the file on disk, caret and breakpoint. (open_scripts.cpp)
    int scriptCount() const { return static_cast<int>(scripts_.size()); }
    int activeScript() const { return active_; }
    QString scriptFileName(int i) const;
    bool scriptModified(int i) const;
    QTabBar* scriptTabs() const { return tabs_; }
    // Makes script i the active one. False while a run goes on or a file comes in: the run
    // belongs to the script it started in.
    bool activateScript(int i);
    // New: another untitled script, active; the active one is reused when it is an untitled
    // empty text nobody has changed.
    void addScript();
    // Open: the script that has path already, or path read into a new script (or the unused
    // one). False (with a warning) when it cannot be read; a new script is then dropped again.
    bool openScriptFile(const QString& path);
    // Exit: every modified script in turn is offered for saving (Yes, No, Cancel); false at
    // the first Cancel or failed save.
    bool checkAllModified();
    // The session: the scripts with a file, the caret of each and the active one (VELTRA.INI,
    // section "Session"); restoreSession opens them again and tells whether any opened.
    void writeSession(platform::FileSystem& fs);
    bool restoreSession(platform::FileSystem& fs);
    // The caret's line and column and the three status panels.
    void updateCursorPosn();
    int caretLine() const { return caretLine_; }
    int caretColumn() const { return caretColumn_; }

    // Edit commands (also called by the main window's toolbar).
    void undoItemClick();
    void redoItemClick();
    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();
    void deleteSelection();
    void selectAllClick();
    void editMenuClick();
    void goToLineItemClick();
    void commentItemClick();
    void zoomInItemClick();
    void zoomOutItemClick();
    void zoomResetItemClick();

    // Find and Replace.
    void findItemClick();
    void findNextItemClick();
    void replaceItemClick();
    FindDialog* findDialog() const { return findDialog_; }
    FindDialog* replaceDialog() const { return replaceDialog_; }
    // One find request of a dialog with its text and options: the match selected, or the
    // warning "Cannot find" with the text.
    void find(const QString& what, const FindOptions& options);
    // The Replace (all false) or Replace All button.
    void replace(const QString& what, const QString& with, const FindOptions& options, bool all);
    // FindInScript from the current selection; selects the match.
    bool findInScript(const QString& what, const FindOptions& options);

    // The selection in CR LF counting.
    int selStart() const;
    int selLength() const;
    void setSelection(int start, int length);

    // Help.
    void cursorHelpItemClick();
    void cmdHelpItemClick();
    void funcRefItemClick();

    // Run commands.
    void startItemClick();
    void continueItemClick();
    void stopItemClick();
    void cmdLineItemClick();
    // Run > Check Script: the script check over the editor's text, its findings listed below the
    // editor; neither the text nor the run changes.
    void checkScriptItemClick();
    // Run > Make EXE: a launcher for the script, written by the Make EXE dialog.
    void makeEXEItemClick();
    void windowSpyItemClick();   // window_spy_item.cpp
    void recordKeysItemClick();  // record_keys_item.cpp
    CheckPanel* checkPanel() const { return checkPanel_; }
    // The hint of the script check for the line a run failed on ("did you mean INFO? ..."), as
    // vlt prints it under the report; empty when the check knows no cause.
    QString failedLineHint(const engine::ErrorReport& report) const;
    // The Run Log pane below the editor (Options > Run Log turns it on).
    RunLog* runLog() const { return runLog_; }

    // VELTRA.INI: the placement of "Sourcewin" and the editor's font (a record without "Color"
    // or with 999 keeps the designed font).
    void readSettings(platform::FileSystem& fs);
    void writeSettings(platform::FileSystem& fs);

    // The encoding and line end of the file as read (kept when saved; shown in the status bar).
    const FileFormat& fileFormat() const { return format_; }
    bool crlfLineEnds() const { return format_.lineEnd == FileFormat::LineEnd::kCrLf; }

    // Whether a large script is still coming in (the editor is read-only and Start disabled
    // until it is all there); the signal tells when it is.
    bool loading() const { return loading_; }
    QProgressBar* loadProgress() const { return loadProgress_; }

    // The file as it was when it was read or written last: when another program changes it,
    // the user is asked whether to read it again, and Save asks before writing over it.
    struct DiskStamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedMs = 0;
        friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
    };
    static DiskStamp StampOf(const QString& path);
    // What the watch does when the file changes on disk (also called by the watcher).
    void fileChangedOnDisk();

  signals:
    void loaded();
    // Another script became the active one.
    void scriptSwitched();
    // Run > Check Script found findings on these lines (0-based), for the editor's marks.
    void checkedLines(const QList<int>& lines);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What a script that is not the active one keeps; the active one's lives in the window's
    // members (the caption, format_, known_, told_, the engine's breakpoint, the editor).
    struct OpenScript {
        QTextDocument* text = nullptr;
        QString fileName;
        FileFormat format;
        DiskStamp known;
        std::optional<DiskStamp> told;
        int breakLine = -1;
        int anchor = 0;
        int position = 0;
        int vertical = 0;
        int horizontal = 0;
    };
    void trackText(QTextDocument* text);
    void stash();
    void switchTo(int i);
    int insertScript();
    void dropScript(int i);
    bool unused() const;
    void updateTab(int i);
    void abandonLoad();
    void restoreNext();
    void placeRestoredCaret(const SessionScript& s);
    void rewatch();
    bool runActive() const;

    void buildMenus();
    void buildStatusBar();
    void watchFile();
    void clearFindings();
    void loadPart();
    void stopLoading();
    bool readFile(const QString& path);
    void afterClipboardCommand();

    engine::Engine& e_;
    ScriptDocument& doc_;
    Help& help_;
    Prompts& prompts_;
    engine::RunControl* control_ = nullptr;

    ScriptEditor* mmScript_;
    CheckPanel* checkPanel_ = nullptr;
    RunLog* runLog_ = nullptr;
    QLabel* sbPosn_ = nullptr;
    QLabel* sbModified_ = nullptr;
    QLabel* sbBreakpoint_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* runMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    FindDialog* findDialog_ = nullptr;
    FindDialog* replaceDialog_ = nullptr;

    QFileSystemWatcher* watcher_ = nullptr;
    std::string pending_;  // the file's bytes still to come into the editor
    std::size_t pendingAt_ = 0;
    bool loading_ = false;
    QTimer* loadTimer_ = nullptr;
    // What the editor shows while a large script comes in: the script's own lines would be laid
    // out again at every part that goes into a line already shown (a long line many times).
    QTextDocument* loadingView_ = nullptr;
    QProgressBar* loadProgress_ = nullptr;
    qint64 loadStartedMs_ = 0;
    DiskStamp known_;
    std::optional<DiskStamp> told_;  // the change on disk the user was asked about last
    bool askingAboutDisk_ = false;

    std::vector<OpenScript> scripts_;
    int active_ = 0;
    QTabBar* tabs_ = nullptr;
    QList<SessionScript> restoring_;  // the session's scripts still to be opened
    std::optional<SessionScript> restoredJustNow_;
    QString restoringActive_;

    int caretLine_ = 0;
    int caretColumn_ = 0;
    FileFormat format_;
    QLabel* sbFormat_ = nullptr;
};

}  // namespace brenvik::ide
