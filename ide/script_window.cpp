/*
 * Joins one editor widget to the script document, the file on disk and the run control. The window
 * title doubles as the script's path, so reading, saving, watching and running take the file name
 * from it. Text enters through readFile, at once or in timed parts, and leaves through saveScript,
 * which encodes it with the format_ kept from reading. known_ and told_ hold stamps of the file,
 * and a fresh stamp compared with them reveals a change made by another program; watchFile renews
 * them and so has to follow a change of title. Searches and selections count a line end as two
 * characters and are converted to the document's own positions at the editor.
 */
#include "ide/script_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "check/script_check.h"
#include "engine/engine.h"
#include "engine/run_control.h"
#include "engine/text_codec.h"
#include "engine/vars.h"
#include "ide/action_table.h"
#include "ide/check_panel.h"
#include "ide/find_dialog.h"
#include "ide/help.h"
#include "ide/help_topic.h"
#include "ide/make_exe_dialog.h"
#include "ide/prompts.h"
#include "ide/run_log.h"
#include "ide/script_document.h"
#include "ide/script_editor.h"
#include "ide/script_file.h"
#include "ide/status_texts.h"
#include "ide/window_settings.h"

namespace brenvik::ide {
namespace {

// Sizes in pixels, apart from kEditorPointSize, which is in points. The first two are the size the
// constructor gives the window.
constexpr int kDesignedWidth = 486;
constexpr int kDesignedHeight = 306;
constexpr int kStatusHeight = 20;
constexpr int kPosnWidth = 120;
constexpr int kModifiedWidth = 60;
constexpr int kEditorPointSize = 9;
// The findings of Check Script take at most this much of the window, below the editor.
constexpr int kCheckPanelHeight = 96;

using Row = ActionRow<ScriptWindow>;

// The Edit menu.
constexpr std::array kEditRows{
    Row{"UndoItem", "&Undo", "Ctrl+Z", &ScriptWindow::undoItemClick},
    Row{"RedoItem", "&Redo", "Ctrl+Y|Ctrl+Shift+Z", &ScriptWindow::redoItemClick},
    Row{nullptr, "", "", nullptr},
    Row{"CutItem", "Cu&t", "Ctrl+X", &ScriptWindow::cutToClipboard},
    Row{"CopyItem", "&Copy", "Ctrl+C", &ScriptWindow::copyToClipboard},
    Row{"PasteItem", "&Paste", "Ctrl+V", &ScriptWindow::pasteFromClipboard},
    Row{"DeleteItem", "&Delete", "Ctrl+Del", &ScriptWindow::deleteSelection},
    Row{"SelectAllItem", "Se&lect All", "Ctrl+A", &ScriptWindow::selectAllClick},
    Row{nullptr, "", "", nullptr},
    Row{"FindItem", "&Find...", "Ctrl+F", &ScriptWindow::findItemClick},
    Row{"FindNextItem", "Find &Next", "F3", &ScriptWindow::findNextItemClick, kDisabled},
    Row{"ReplaceItem", "R&eplace...", "Ctrl+H", &ScriptWindow::replaceItemClick},
    Row{"GoToLineItem", "&Go to Line...", "Ctrl+G", &ScriptWindow::goToLineItemClick},
    Row{nullptr, "", "", nullptr},
    Row{"CommentItem", "Co&mment/Uncomment", "Ctrl+/", &ScriptWindow::commentItemClick},
    Row{"ZoomInItem", "Zoom &In", "Ctrl++|Ctrl+=", &ScriptWindow::zoomInItemClick},
    Row{"ZoomOutItem", "Zoom &Out", "Ctrl+-", &ScriptWindow::zoomOutItemClick},
    Row{"ZoomResetItem", "Normal &Size", "Ctrl+0", &ScriptWindow::zoomResetItemClick},
};

// The Run menu. Single Step and Watch Variables are enabled by the debugging views.
constexpr std::array kRunRows{
    Row{"StartItem", "&Start", "F9", &ScriptWindow::startItemClick},
    Row{"StopItem", "S&top", "Ctrl+F2", &ScriptWindow::stopItemClick, kDisabled},
    Row{"ContinueItem", "&Continue", "F8", &ScriptWindow::continueItemClick, kDisabled},
    Row{nullptr, "", "", nullptr},
    Row{"SingleStepItem", "S&ingle Step", "", nullptr, kDisabled | kCheckable},
    Row{"WatchVarItem", "&Watch Variables", "", nullptr, kDisabled | kCheckable},
    Row{nullptr, "", "", nullptr},
    Row{"CmdLineItem", "Command &Line", "", &ScriptWindow::cmdLineItemClick},
    Row{"CheckScriptItem", "Check Sc&ript", "Ctrl+F9", &ScriptWindow::checkScriptItemClick},
    Row{nullptr, "", "", nullptr},
    Row{"MakeEXEItem", "&Make EXE", "", &ScriptWindow::makeEXEItemClick},
    Row{"WindowSpyItem", "Window S&py", "", &ScriptWindow::windowSpyItemClick},
    Row{"RecordKeysItem", "Record &Keys", "", &ScriptWindow::recordKeysItemClick, kCheckable},
};

// The editor's popup menu.
constexpr std::array kPopupRows{
    Row{"CursorHelpItem", "Help at Cursor", "", &ScriptWindow::cursorHelpItemClick},
    Row{"CmdHelpItem", "Command Reference", "", &ScriptWindow::cmdHelpItemClick},
    Row{"FuncRefItem", "Function Reference", "", &ScriptWindow::funcRefItemClick},
    Row{nullptr, "", "", nullptr},
    Row{"BreakpointItem", "Breakpoint at Cursor", "", nullptr, kDisabled},
    Row{"ClearBreakpointItem", "Clear Breakpoint", "", nullptr, kDisabled},
};

// Makes one sunken cell of the status bar, owned by its parent. The text format is fixed to plain
// because QLabel otherwise guesses it, and a text that looks like HTML would be drawn as markup.
QLabel* Panel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

QFont DesignedEditorFont() {
    QFont font(QStringLiteral("Courier New"), kEditorPointSize);
    font.setStyleHint(QFont::TypeWriter);
    // QFontInfo reports the font the system really picked. Both tests must fail before the font is
    // given up: a "Courier New" that is merely not an exact match, for example in size, is kept,
    // while a substitute of another family is replaced.
    if (!QFontInfo(font).exactMatch() && QFontInfo(font).family() != font.family()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system's fixed font comes with a size of its own, so the designed size has to be set
        // again.
        font.setPointSize(kEditorPointSize);
    }
    return font;
}

// Engine, document, help and prompts are kept as references and must outlive the window. The order
// of the steps matters: the editor exists before the lambdas and filters that use it, and the
// layout before buildStatusBar, which adds its bar to layout().
ScriptWindow::ScriptWindow(engine::Engine& e, ScriptDocument& doc, Help& help, Prompts& prompts,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), e_(e), doc_(doc), help_(help), prompts_(prompts) {
    setObjectName(QStringLiteral("ScriptWin"));
    setWindowTitle(QStringLiteral("Script Window"));

    mmScript_ = new ScriptEditor(this);
    mmScript_->setObjectName(QStringLiteral("mmScript"));
    mmScript_->setDocument(doc_.textDocument());
    mmScript_->setFrameShape(QFrame::NoFrame);
    mmScript_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmScript_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmScript_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmScript_->setFont(DesignedEditorFont());
    mmScript_->setContextMenuPolicy(Qt::CustomContextMenu);
    mmScript_->installEventFilter(this);
    // A scroll area gets its keys on the widget itself but its mouse events on the viewport, so
    // eventFilter has to be installed on both.
    mmScript_->viewport()->installEventFilter(this);
    // Gives the editor the current value of a variable named by one character. A character without
    // a slot (0 or less) and a variable not yet set both give nullopt, which keeps "no value"
    // apart from an empty text.
    mmScript_->setVariableValue([this](QChar name) -> std::optional<QString> {
        const int slot = engine::VarSlot(name.unicode());
        if (slot <= 0 || !e_.vars.isSet(slot)) return std::nullopt;
        return QString::fromStdU32String(std::u32string(e_.vars.get(slot).view()));
    });

    buildMenus();
    connect(mmScript_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area the requested point is in viewport coordinates, so the viewport, not
        // the editor, must map it to the screen.
        popupMenu_->popup(mmScript_->viewport()->mapToGlobal(at));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mmScript_, 1);
    checkPanel_ = new CheckPanel(this);
    checkPanel_->setMaximumHeight(kCheckPanelHeight);
    checkPanel_->hide();
    // crlfLineSpan counts in CR LF characters, as setSelection expects. The status bar is
    // refreshed by hand because a selection made from code passes no key or mouse event through
    // eventFilter.
    connect(checkPanel_, &CheckPanel::lineChosen, this, [this](int line) {
        const TextSpan span = doc_.crlfLineSpan(line);
        setSelection(span.start, span.length);
        mmScript_->setFocus();
        updateCursorPosn();
    });
    layout->addWidget(checkPanel_);
    runLog_ = new RunLog(this);
    runLog_->setMaximumHeight(kCheckPanelHeight);
    layout->addWidget(runLog_);
    buildStatusBar();
    resize(kDesignedWidth, kDesignedHeight);

    loadTimer_ = new QTimer(this);
    // A zero interval fires each time the event loop has dealt with what was waiting, so loadPart
    // takes turns with the user's input instead of blocking it.
    loadTimer_->setInterval(0);
    connect(loadTimer_, &QTimer::timeout, this, &ScriptWindow::loadPart);

    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &ScriptWindow::fileChangedOnDisk);
    // A file replaced by a rename leaves the watch on the old one: the directory tells.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
            &ScriptWindow::fileChangedOnDisk);
}

ScriptWindow::~ScriptWindow() = default;

void ScriptWindow::buildMenus() {
    editMenu_ = new QMenu(QStringLiteral("&Edit"), this);
    editMenu_->setObjectName(QStringLiteral("EditMenu"));
    AddActions<ScriptWindow>(editMenu_, this, kEditRows);
    // The enabling of the Edit items is worked out when the menu is about to open, so cursor and
    // clipboard changes need no tracking for it.
    connect(editMenu_, &QMenu::aboutToShow, this, &ScriptWindow::editMenuClick);

    runMenu_ = new QMenu(QStringLiteral("&Run"), this);
    runMenu_->setObjectName(QStringLiteral("RunMenu"));
    AddActions<ScriptWindow>(runMenu_, this, kRunRows);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
    AddActions<ScriptWindow>(popupMenu_, this, kPopupRows);
}

void ScriptWindow::buildStatusBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Sunken);
    bar->setFixedHeight(kStatusHeight);
    QFont small = bar->font();
    small.setPointSize(8);
    bar->setFont(small);
    sbPosn_ = Panel("sbPosn", bar);
    sbPosn_->setFixedWidth(kPosnWidth);
    sbModified_ = Panel("sbModified", bar);
    sbModified_->setFixedWidth(kModifiedWidth);
    sbBreakpoint_ = Panel("sbBreakpoint", bar);
    // The file's encoding and line end, at the right.
    sbFormat_ = Panel("sbFormat", bar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    row->addWidget(sbPosn_);
    row->addWidget(sbModified_);
    // The stretch of 1 gives this cell the spare width and so pushes the format and the progress
    // bar to the right edge.
    row->addWidget(sbBreakpoint_, 1);
    row->addWidget(sbFormat_);
    loadProgress_ = new QProgressBar(bar);
    loadProgress_->setObjectName(QStringLiteral("LoadProgress"));
    loadProgress_->setRange(0, 100);
    loadProgress_->setMaximumWidth(kPosnWidth);
    loadProgress_->hide();
    row->addWidget(loadProgress_);
    layout()->addWidget(bar);
}

// Looks among the window's direct children, so an item whose parent is a menu would not be found.
// Several callers here use the result without testing for null; a name changed in the row tables
// must be changed in those calls too.
QAction* ScriptWindow::action(const char* name) const {
    return findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// --- the selection in CR LF counting -------------------------------------------------------

int ScriptWindow::selStart() const {
    return doc_.crlfFromQt(mmScript_->textCursor().selectionStart());
}

// Both ends are converted before subtracting, since each line break inside the selection counts
// one position in the document and two here. In "ab", line break, "cd", a selection from b to c
// runs from 1 to 4 in the document but from 1 to 5 in CR LF counting, so the length is 4, not 3.
int ScriptWindow::selLength() const {
    const QTextCursor c = mmScript_->textCursor();
    return doc_.crlfFromQt(c.selectionEnd()) - doc_.crlfFromQt(c.selectionStart());
}

// The start becomes the anchor and the end the caret. The end is converted as start + length in CR
// LF counting; adding length to a converted start would overshoot by one for each line break
// selected.
void ScriptWindow::setSelection(int start, int length) {
    QTextCursor c(doc_.textDocument());
    c.setPosition(doc_.qtFromCrlf(start));
    c.setPosition(doc_.qtFromCrlf(start + length), QTextCursor::KeepAnchor);
    mmScript_->setTextCursor(c);
}

// --- file commands -------------------------------------------------------------------------

void ScriptWindow::clearFindings() {
    // The findings were of the script that was there before.
    checkPanel_->clear();
    checkPanel_->hide();
    // The empty list tells listeners that no line is marked any more.
    emit checkedLines({});
}

// Discards the present text without asking; closeScript calls mayReplace first for that reason.
// Loading is stopped before anything else, or the timer would go on appending the old file's parts
// to the new text. The title is set before watchFile, which reads it and thereby drops the watch
// on the old file.
void ScriptWindow::newScript() {
    stopLoading();
    clearFindings();
    setWindowTitle(QString::fromLatin1(kUntitledCaption));
    doc_.setText(QString());
    format_ = FileFormat();
    watchFile();
}

// The title is changed before reading because readFile ends in watchFile, which takes the path
// from it. For a large file, true means that loading has begun; loadPart puts the caret at the top
// again when the last part is in.
bool ScriptWindow::loadScript(const QString& path) {
    setWindowTitle(path);
    if (!readFile(path)) return false;
    QTextCursor top(doc_.textDocument());
    mmScript_->setTextCursor(top);
    return true;
}

bool ScriptWindow::readFile(const QString& path) {
    stopLoading();
    clearFindings();
    std::string bytes;
    QString reason;
    // Stamped before the bytes are read, for use at the end of this method.
    const DiskStamp before = StampOf(path);
    if (before.size > kMaxScriptBytes) {
        // The size is rounded up to whole MB, so a file one byte over the limit is reported as 65
        // MB against 64 MB rather than as 64 against 64.
        prompts_.warn(QStringLiteral("Cannot open %1: it holds %2 MB; scripts of up to %3 MB "
                                     "are opened.")
                          .arg(path)
                          .arg((before.size + 1024 * 1024 - 1) / (1024 * 1024))
                          .arg(kMaxScriptBytes / (1024 * 1024)));
        watchFile();
        return false;
    }
    // The limit is passed again because the file may have grown since it was stamped.
    if (!ReadScriptFile(path, kMaxScriptBytes, bytes, reason)) {
        prompts_.warn(QStringLiteral("Cannot open ") + path + QStringLiteral(": ") + reason);
        // The title may already name this path, so the watch and the stamps have to move to it
        // even though nothing was read.
        watchFile();
        return false;
    }
    if (bytes.size() < kLoadInPartsFrom) {
        doc_.setText(DecodeScriptBytes(bytes, format_));
    } else {
        // The format is found from the whole file before the bytes are moved into pending_, so
        // that the parts are decoded by the same rule whatever each of them contains.
        format_ = ScanFileFormat(bytes);
        doc_.beginLoad();
        pending_ = std::move(bytes);
        pendingAt_ = 0;
        loading_ = true;
        // An edit or a run would meet half a script, so both are barred until stopLoading allows
        // them again.
        mmScript_->setReadOnly(true);
        action("StartItem")->setEnabled(false);
        loadStartedMs_ = QDateTime::currentMSecsSinceEpoch();
        loadTimer_->start();
    }
    watchFile();
    // watchFile has just put a stamp taken after the read into known_. The earlier one goes back
    // in its place: if another program wrote the file during the read, the stamps now differ and
    // the change is noticed instead of being taken for what the editor shows.
    known_ = before;
    return true;
}

void ScriptWindow::loadPart() {
    // About 50 ms of work per turn of the event loop, in whole lines.
    constexpr qint64 kPartMs = 50;
    constexpr std::size_t kStep = 64 * 1024;
    QElapsedTimer spent;
    spent.start();
    while (pendingAt_ < pending_.size() && spent.elapsed() < kPartMs) {
        // A part reaches at least kStep bytes and then on to the next line break, which keeps a CR
        // LF pair together. If the first break at or after byte 65536 is at 65600, the part is
        // bytes 0 to 65600 and the next one begins at 65601. Without a further break the rest of
        // the file is taken.
        std::size_t end = std::min(pending_.size(), pendingAt_ + kStep);
        const std::size_t lineEnd = pending_.find('\n', end);
        end = lineEnd == std::string::npos ? pending_.size() : lineEnd + 1;
        const std::string_view part(pending_.data() + pendingAt_, end - pendingAt_);
        doc_.appendLoaded(DecodePart(part, format_));
        pendingAt_ = end;
    }
    // Worked out before stopLoading, which empties pending_. With 16 MB of a 64 MB file in, it
    // gives 25; the lower bound of 1 keeps the division valid for an empty buffer.
    const int percent =
        static_cast<int>(pendingAt_ * 100 / std::max<std::size_t>(1, pending_.size()));
    if (QDateTime::currentMSecsSinceEpoch() - loadStartedMs_ > 1000) {
        loadProgress_->setValue(percent);
        loadProgress_->show();
    }
    // The timer is still running and calls again for the rest.
    if (pendingAt_ < pending_.size()) return;
    stopLoading();
    QTextCursor top(doc_.textDocument());
    mmScript_->setTextCursor(top);
    updateCursorPosn();
    emit loaded();
}

// Serves both the normal end of a load and one given up halfway. It returns at once when nothing
// is loading, so newScript and readFile can call it without a test.
void ScriptWindow::stopLoading() {
    if (!loading_) return;
    loading_ = false;
    loadTimer_->stop();
    // Swapping with an empty string releases the memory, up to 64 MB, which clear() would normally
    // keep as capacity.
    std::string().swap(pending_);
    pendingAt_ = 0;
    doc_.endLoad();
    loadProgress_->hide();
    mmScript_->setReadOnly(false);
    action("StartItem")->setEnabled(true);
}

// A missing path and a directory both give the default stamp. Two such stamps are equal, so a file
// that was absent and still is counts as unchanged.
ScriptWindow::DiskStamp ScriptWindow::StampOf(const QString& path) {
    const QFileInfo info(path);
    DiskStamp stamp;
    if (!info.isFile()) return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    return stamp;
}

// Points the watch at the file the title names now and takes its present state as the known one.
// Resetting told_ matters too: an answer given about the old file must not silence a question
// about the new one. An untitled script or a title that is no absolute path is stamped but not
// watched.
void ScriptWindow::watchFile() {
    // Qt prints a warning when it is asked to remove an empty list, hence the tests.
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    const QString path = windowTitle();
    known_ = StampOf(path);
    told_.reset();
    if (path == QLatin1String(kUntitledCaption) || !QFileInfo(path).isAbsolute()) return;
    if (known_.exists) watcher_->addPath(path);
    const QString dir = QFileInfo(path).absolutePath();
    if (QFileInfo(dir).isDir()) watcher_->addPath(dir);
}

void ScriptWindow::fileChangedOnDisk() {
    const QString path = windowTitle();
    const DiskStamp now = StampOf(path);
    // Three cases stay quiet: a question is already open, since its event loop can deliver further
    // signals; the stamp is unchanged, as when another file in the watched directory was touched;
    // or the user has been asked about this very state. If the file goes from 100 to 120 bytes and
    // the user says No, further signals at 120 are ignored, but a later write to 130 asks again.
    if (askingAboutDisk_ || now == known_ || (told_ && now == *told_)) return;
    told_ = now;
    askingAboutDisk_ = true;
    if (!now.exists) {
        known_ = now;
        prompts_.warn(path + QStringLiteral(" is no longer on disk.\rThe text is kept in the "
                                            "editor; Save writes it again."));
    } else if (prompts_.askYesNo(path + QStringLiteral(" was changed by another program.\r"
                                                       "Read it again (and lose the editor's "
                                                       "text)?"))) {
        // caretLine_ counts from 0 and goToLine from 1: a caret on the fifth line is 4 here and
        // goes back as 5.
        const int line = caretLine_;
        if (readFile(path)) mmScript_->goToLine(line + 1);
        updateCursorPosn();
    }
    // Otherwise the editor's text stays, and Save asks before it writes over the newer file.
    askingAboutDisk_ = false;
    // The file may have been replaced by a new one: watch that.
    if (now.exists && !watcher_->files().contains(path)) watcher_->addPath(path);
}

// For a modified text the questions come in a fixed order: a newer file on disk, NUL bytes,
// characters without a byte. A No to one of them returns false before anything is written and
// leaves the text marked as modified, so the user can try again.
bool ScriptWindow::saveScript(bool saveAs) {
    if (windowTitle() == QLatin1String(kUntitledCaption) || saveAs) {
        QString name = windowTitle();
        if (prompts_.saveFileName(name) && name != windowTitle()) {
            // The save dialog has asked about a file of that name already.
            setWindowTitle(name);
            // Stamps the new path. With the old file's stamp still in known_, the check below
            // would take an existing target for one changed by another program and ask a second
            // time.
            watchFile();
        }
    }
    if (doc_.isModified()) {
        const DiskStamp onDisk = StampOf(windowTitle());
        // A file that has vanished raises no question, as there is nothing newer to overwrite.
        if (onDisk.exists && onDisk != known_ &&
            !prompts_.askYesNo(windowTitle() +
                               QStringLiteral(" was changed by another program since it was "
                                              "read.\rSave over it?"))) {
            updateCursorPosn();
            return false;
        }
        int unwritable = 0;
        // The text is encoded in memory first, so the number of characters that would be lost is
        // known while the file on disk is still untouched.
        const std::string bytes = EncodeScriptText(doc_, format_, &unwritable);
        if (format_.heldNul &&
            !prompts_.askYesNo(windowTitle() +
                               QStringLiteral(" held NUL bytes, as binary files do; the editor "
                                              "shows them as they were read.\rSave it all the "
                                              "same?"))) {
            updateCursorPosn();
            return false;
        }
        if (unwritable > 0 &&
            !prompts_.askYesNo(QStringLiteral("%1 characters of the text have no byte in "
                                              "Windows-1252, the encoding of %2; they would be "
                                              "written as \"?\".\rSave it all the same?")
                                   .arg(unwritable)
                                   .arg(windowTitle()))) {
            updateCursorPosn();
            return false;
        }
        QString reason;
        // Keeps fileChangedOnDisk from asking about the window's own write if a signal gets
        // through while it is under way. Signals that arrive later find the stamp that watchFile
        // takes right after, and so see no change.
        askingAboutDisk_ = true;
        const bool written = SaveWithBackup(windowTitle(), bytes, reason);
        askingAboutDisk_ = false;
        watchFile();
        if (!written) {
            prompts_.warn(QStringLiteral("Cannot save ") + windowTitle() + QStringLiteral(": ") +
                          reason);
            updateCursorPosn();
            return false;
        }
    }
    doc_.setModified(false);
    updateCursorPosn();
    if (isVisible()) {
        activateWindow();
        mmScript_->setFocus();
    }
    return true;
}

// No lets the caller go on but leaves the document marked as modified; discarding the text is up
// to the caller. Yes passes on the result of saveScript, so a save that failed or was declined
// counts like Cancel.
bool ScriptWindow::checkModified() {
    bool goOn = true;
    if (doc_.isModified()) {
        switch (prompts_.askYesNoCancel(windowTitle() +
                                        QStringLiteral(" has changed.\rSave changes?"))) {
            case Prompts::Answer::kYes:
                goOn = saveScript(false);
                break;
            case Prompts::Answer::kNo:
                break;
            case Prompts::Answer::kCancel:
                goOn = false;
                break;
        }
    }
    updateCursorPosn();
    return goOn;
}

// The run is ended last on purpose: a Cancel at the save question leaves a running script going
// even after the user agreed to stop it. If endRun then refuses, the text may already have been
// saved, but it stays in the editor. Without a run control just the save question remains.
bool ScriptWindow::mayReplace() {
    if (control_ != nullptr && control_->running()) {
        if (!prompts_.askYesNo(QStringLiteral("A script is running.\rStop it?"))) return false;
    }
    if (!checkModified()) return false;
    if (control_ != nullptr && !control_->endRun()) {
        prompts_.warn(
            QStringLiteral("The script stops after the line it runs now; try again "
                           "then."));
        return false;
    }
    return true;
}

void ScriptWindow::closeScript() {
    if (!mayReplace()) return;
    newScript();
    hide();
}

void ScriptWindow::updateCursorPosn() {
    const QTextCursor c = mmScript_->textCursor();
    const QTextBlock block = doc_.textDocument()->findBlock(c.selectionStart());
    caretLine_ = block.blockNumber();
    caretColumn_ = c.selectionStart() - block.position();
    sbPosn_->setText(PositionText(caretLine_, caretColumn_));
    sbModified_->setText(ModifiedText(doc_.isModified()));
    sbBreakpoint_->setText(BreakpointText(e_.state.breakLine));
    sbFormat_->setText(QStringLiteral("  ") + FormatText(format_) + QStringLiteral("  "));
}

void ScriptWindow::readSettings(platform::FileSystem& fs) {
    ReadWindowPlacement(fs, "Sourcewin", *this);
    // Without a stored font the editor keeps the designed one and its palette.
    if (engine::HasIniFont(fs, "Sourcewin")) {
        QColor color;
        mmScript_->setFont(FontFromIni(engine::ReadIniFont(fs, "Sourcewin"), color));
        QPalette palette = mmScript_->palette();
        palette.setColor(QPalette::Text, color);
        mmScript_->setPalette(palette);
    }
}

void ScriptWindow::writeSettings(platform::FileSystem& fs) {
    WriteWindowPlacement(fs, "Sourcewin", *this);
    engine::WriteIniFont(
        fs, "Sourcewin",
        IniFromFont(mmScript_->baseFont(), mmScript_->palette().color(QPalette::Text)));
}

// --- edit commands -------------------------------------------------------------------------

void ScriptWindow::afterClipboardCommand() {
    // These commands can come from the main window's toolbar, so the focus is handed back to the
    // editor; a hidden window is left alone.
    if (isVisible()) {
        activateWindow();
        mmScript_->setFocus();
    }
}

void ScriptWindow::undoItemClick() {
    // The document's undo would change a read-only editor too.
    if (!mmScript_->isReadOnly()) mmScript_->undo();
}

void ScriptWindow::redoItemClick() {
    if (!mmScript_->isReadOnly()) mmScript_->redo();
}

void ScriptWindow::goToLineItemClick() {
    // The cached line may be out of date, and the prompt starts from it.
    updateCursorPosn();
    int line = caretLine_ + 1;
    const int last = std::max(1, doc_.textDocument()->blockCount());
    if (!prompts_.askNumber(QStringLiteral("Go to Line"),
                            QStringLiteral("Line number (1 to %1):").arg(last), 1, last, line)) {
        return;
    }
    mmScript_->goToLine(line);
    mmScript_->setFocus();
    updateCursorPosn();
}

void ScriptWindow::commentItemClick() {
    mmScript_->toggleComment();
    updateCursorPosn();
}

void ScriptWindow::zoomInItemClick() {
    mmScript_->zoomBy(1);
}

void ScriptWindow::zoomOutItemClick() {
    mmScript_->zoomBy(-1);
}

void ScriptWindow::zoomResetItemClick() {
    mmScript_->resetZoom();
}

void ScriptWindow::cutToClipboard() {
    mmScript_->cut();
    afterClipboardCommand();
}

void ScriptWindow::copyToClipboard() {
    mmScript_->copy();
    afterClipboardCommand();
}

void ScriptWindow::pasteFromClipboard() {
    // The editor's own paste, which inserts nothing when the clipboard holds no data.
    mmScript_->paste();
    afterClipboardCommand();
}

void ScriptWindow::deleteSelection() {
    // An edit through a text cursor bypasses the widget's read-only state, so it is tested here;
    // without a selection nothing is removed.
    if (!mmScript_->isReadOnly()) mmScript_->textCursor().removeSelectedText();
    afterClipboardCommand();
}

void ScriptWindow::selectAllClick() {
    // The whole text, without scrolling to its end.
    QTextCursor c(doc_.textDocument());
    c.select(QTextCursor::Document);
    const int vertical = mmScript_->verticalScrollBar()->value();
    const int horizontal = mmScript_->horizontalScrollBar()->value();
    mmScript_->setTextCursor(c);
    mmScript_->verticalScrollBar()->setValue(vertical);
    mmScript_->horizontalScrollBar()->setValue(horizontal);
    afterClipboardCommand();
}

void ScriptWindow::editMenuClick() {
    EditState s;
    s.editable = !mmScript_->isReadOnly();
    s.hasSelection = mmScript_->textCursor().hasSelection();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard may offer no data object at all, which counts as no text.
    s.clipboardHasText = data != nullptr && data->hasText();
    s.canUndo = doc_.textDocument()->isUndoAvailable();
    const EditEnabling on = EditMenuEnabling(s);
    action("UndoItem")->setEnabled(on.undo);
    action("CutItem")->setEnabled(on.cut);
    action("CopyItem")->setEnabled(on.copy);
    action("PasteItem")->setEnabled(on.paste);
    action("DeleteItem")->setEnabled(on.del);
    action("SelectAllItem")->setEnabled(on.selectAll);
}

// --- find and replace ----------------------------------------------------------------------

void ScriptWindow::findItemClick() {
    // The dialog is made at first use and then kept, so its text and options remain for Find Next.
    // That item starts disabled and is enabled below, once there is a dialog to read from.
    if (findDialog_ == nullptr) {
        findDialog_ = new FindDialog(FindDialog::Kind::kFind, this);
        connect(findDialog_, &FindDialog::findRequested, this,
                [this] { find(findDialog_->findText(), findDialog_->options()); });
    }
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
    action("FindNextItem")->setEnabled(true);
}

void ScriptWindow::findNextItemClick() {
    if (findDialog_ == nullptr) return;
    // Repeats the search of the Find dialog; a text typed into the Replace dialog has no part in
    // it.
    find(findDialog_->findText(), findDialog_->options());
}

void ScriptWindow::replaceItemClick() {
    if (replaceDialog_ == nullptr) {
        replaceDialog_ = new FindDialog(FindDialog::Kind::kReplace, this);
        connect(replaceDialog_, &FindDialog::findRequested, this,
                [this] { find(replaceDialog_->findText(), replaceDialog_->options()); });
        connect(replaceDialog_, &FindDialog::replaceRequested, this, [this](bool all) {
            replace(replaceDialog_->findText(), replaceDialog_->replaceText(),
                    replaceDialog_->options(), all);
        });
    }
    replaceDialog_->show();
    replaceDialog_->raise();
    replaceDialog_->activateWindow();
}

bool ScriptWindow::findInScript(const QString& what, const FindOptions& options) {
    int found = 0;
    int length = 0;
    // The text and both numbers are in CR LF counting, as is the position found, which therefore
    // goes straight to setSelection. When nothing is found the selection stays as it was.
    if (!FindInScript(doc_.crlfText(), selStart(), selLength(), what, options, found, &length))
        return false;
    setSelection(found, length);
    return true;
}

void ScriptWindow::find(const QString& what, const FindOptions& options) {
    if (!findInScript(what, options)) {
        prompts_.warn(QStringLiteral("Cannot find \"") + what + u'"');
    }
}

void ScriptWindow::replace(const QString& what, const QString& with, const FindOptions& options,
                           bool all) {
    // After a replacement the selection covers the inserted text, so the next search starts
    // behind it (down) or in front of it (up) and never finds what it has just inserted.
    auto replaceSelection = [&] {
        QTextCursor c = mmScript_->textCursor();
        const int start = c.selectionStart();
        c.insertText(with);
        // Inserting leaves the cursor behind the new text with nothing selected, so the selection
        // is built again: "ab" at 10 replaced by "xyz" becomes 10 to 13.
        c.setPosition(start);
        c.setPosition(start + static_cast<int>(with.size()), QTextCursor::KeepAnchor);
        mmScript_->setTextCursor(c);
    };
    if (mmScript_->isReadOnly()) return;
    // An edit block belongs to the document, not to the cursor that opened it, so changes made
    // through other cursors fall into it as well. Both ways out close the block before a message
    // appears, since a message box would otherwise run with the edit unfinished.
    QTextCursor edit = mmScript_->textCursor();
    edit.beginEditBlock();
    if (all) {
        // The whole text, from its top down, whatever the direction; one undo takes it back.
        FindOptions down = options;
        down.down = true;
        setSelection(0, 0);
        int count = 0;
        // Ends even when the new text contains the old. Replacing "a" by "aa" in "aba" gives
        // "aaba" with 0 to 2 selected, then finds the "a" at 3 and gives "aabaa"; behind that
        // there is no match, and the count is 2.
        while (findInScript(what, down)) {
            replaceSelection();
            ++count;
        }
        edit.endEditBlock();
        prompts_.inform(count == 0   ? QStringLiteral("Cannot find \"") + what + u'"'
                        : count == 1 ? QStringLiteral("Replaced 1 occurrence.")
                                     : QStringLiteral("Replaced %1 occurrences.").arg(count));
        return;
    }
    // A single Replace changes the selection when that is itself a match and then moves to the
    // next one. With something else selected, the first click just finds and the second one
    // replaces.
    const QString selected = mmScript_->textCursor().selectedText();
    bool matches = false;
    if (options.regex) {
        // Anchoring makes the pattern cover the whole selection: "a+" accepts "aaa" but not "aab",
        // which merely contains a match. An invalid pattern counts as no match.
        const QRegularExpression re(QRegularExpression::anchoredPattern(what),
                                    options.matchCase ? QRegularExpression::NoPatternOption
                                                      : QRegularExpression::CaseInsensitiveOption);
        matches = !selected.isEmpty() && re.isValid() && re.match(selected).hasMatch();
    } else {
        matches = !selected.isEmpty() && selected.compare(what, Qt::CaseInsensitive) == 0;
    }
    if (matches) replaceSelection();
    const bool found = findInScript(what, options);
    edit.endEditBlock();
    if (!found) prompts_.warn(QStringLiteral("Cannot find \"") + what + u'"');
}

// --- help ----------------------------------------------------------------------------------

void ScriptWindow::cursorHelpItemClick() {
    // Brings line and column up to date first, since the topic is looked up from both.
    updateCursorPosn();
    help_.jump(HelpTopicAt(doc_.lineText(caretLine_), caretColumn_));
}

void ScriptWindow::cmdHelpItemClick() {
    help_.jump(QString::fromLatin1(kCommandReferenceTopic));
}

void ScriptWindow::funcRefItemClick() {
    help_.jump(QString::fromLatin1(kFunctionReferenceTopic));
}

// --- run commands --------------------------------------------------------------------------

void ScriptWindow::startItemClick() {
    if (control_ == nullptr) return;
    // Set before start() so that the run has the name from its first line on; the log is likewise
    // cleared first, or lines of the new run could be lost.
    e_.scriptFileName = engine::TextFromUtf8(windowTitle().toStdString());
    // A fresh run, a fresh log.
    runLog_->clear();
    control_->start();
}

void ScriptWindow::continueItemClick() {
    if (control_ != nullptr) control_->continueRun();
}

void ScriptWindow::stopItemClick() {
    if (control_ != nullptr) control_->stop();
}

void ScriptWindow::cmdLineItemClick() {
    if (control_ != nullptr) control_->askCommandLine();
}

void ScriptWindow::makeEXEItemClick() {
    MakeExeDialog::Run(windowTitle(), prompts_, help_, this);
}

void ScriptWindow::checkScriptItemClick() {
    const std::vector<check::Diagnostic> findings = check::CheckScript(CheckedLines(doc_));
    checkPanel_->showFindings(findings);
    checkPanel_->show();
    QList<int> lines;
    for (const check::Diagnostic& d : findings) {
        if (lines.isEmpty() || lines.back() != d.line - 1) lines.append(d.line - 1);
    }
    emit checkedLines(lines);
}

// --- events --------------------------------------------------------------------------------

bool ScriptWindow::eventFilter(QObject* watched, QEvent* event) {
    // A filter sees an event before its target does. On a key's release the caret has already been
    // moved by the press, so the position can be read at once; a mouse press has not reached the
    // editor yet, hence the queued call.
    if (watched == mmScript_ && event->type() == QEvent::KeyRelease) {
        updateCursorPosn();
    } else if (watched == mmScript_->viewport() && event->type() == QEvent::MouseButtonPress) {
        // After the editor has moved the caret.
        QMetaObject::invokeMethod(this, &ScriptWindow::updateCursorPosn, Qt::QueuedConnection);
    }
    // The base class returns false, so the event still reaches the editor; true would swallow it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace brenvik::ide
