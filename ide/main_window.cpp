#include "ide/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>
#include <array>

#include "engine/command_line.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/message_boxes.h"
#include "engine/script_path.h"
#include "engine/settings_file.h"
#include "engine/text_codec.h"
#include "ide/about_box.h"
#include "ide/action_table.h"
#include "ide/controls_dialog.h"
#include "ide/glyphs.h"
#include "ide/help.h"
#include "ide/help_topic.h"
#include "ide/prompts.h"
#include "ide/recent_scripts.h"
#include "ide/run_log.h"
#include "ide/script_document.h"
#include "ide/script_editor.h"
#include "ide/script_window.h"
#include "ide/window_settings.h"
#include "platform/qt/qt_modal_gate.h"
#include "platform/qt/qt_text.h"

namespace brenvik::ide {
namespace {

constexpr int kSpeedPanelHeight = 30;
constexpr int kButtonSize = 25;
constexpr int kButtonTop = 2;
constexpr double kLowResolution = 100;

using Row = ActionRow<MainWindow>;

constexpr std::array kFileRows{
    Row{"NewItem", "&New", "Ctrl+N", &MainWindow::newItemClick},
    Row{"OpenItem", "&Open...", "Ctrl+O", &MainWindow::openItemClick},
    Row{"SaveItem", "&Save", "Ctrl+S", &MainWindow::saveItemClick},
    Row{"SaveAsItem", "Save &As...", "Ctrl+Shift+S", &MainWindow::saveAsItemClick},
    Row{"CloseItem", "&Close", "Ctrl+W", &MainWindow::closeItemClick},
    Row{nullptr, "", "", nullptr},
};

// After the Recent Scripts menu.
constexpr std::array kExitRows{
    Row{nullptr, "", "", nullptr},
    Row{"ExitItem", "E&xit", "Alt+X", &MainWindow::exitItemClick},
};

constexpr std::array kOptionsRows{
    Row{"MinimizeItem", "&Minimize on Run", "", &MainWindow::minimizeItemClick, kCheckable},
    Row{"RunLogItem", "Run &Log", "", &MainWindow::runLogItemClick, kCheckable},
};

constexpr std::array kFontRows{
    Row{"ScriptWinFontItem", "&Script Window", "", &MainWindow::scriptWinFontClick},
    // The watch window's font belongs to the watch window; enabled while it is open.
    Row{"WatchWinFontItem", "&Watch Window", "", nullptr, kDisabled},
};

constexpr std::array kDefDirRows{
    Row{"DefDirItem", "&Default Directory", "", &MainWindow::defDirItemClick},
};

constexpr std::array kHelpRows{
    Row{"ContentsItem", "&Contents", "F1", &MainWindow::contentsItemClick},
    Row{"CmdRefItem", "Command &Reference", "", &MainWindow::cmdRefItemClick},
    Row{"FuncRefItem", "&Function Reference", "", &MainWindow::funcRefItemClick},
    Row{"SearchforHelpOnItem", "&Search for Help On...", "Ctrl+F1",
        &MainWindow::searchforHelpOnClick},
    Row{"HowtoUseHelpItem", "&How to Use Help", "", &MainWindow::howtoUseHelpClick},
    Row{"ControlsItem", "Window C&ontrols...", "", &MainWindow::controlsItemClick},
    Row{nullptr, "", "", nullptr},
    Row{"AboutItem", "&About...", "", &MainWindow::aboutItemClick},
};

// The toolbar: object name, left edge, hint, glyph, handler, flags. Step, Breakpoint and Watch
// belong to the debugging views; they stay disabled until those are there.
struct ButtonRow {
    const char* name;
    int x;
    const char* hint;
    Glyph glyph;
    void (MainWindow::*handler)();
    unsigned flags = kEnabled;
};

constexpr std::array kButtonRows{
    ButtonRow{"NewBtn", 10, "New Script File", Glyph::kNew, &MainWindow::newItemClick},
    ButtonRow{"OpenBtn", 34, "Open Script File", Glyph::kOpen, &MainWindow::openItemClick},
    ButtonRow{"SaveBtn", 58, "Save Script File", Glyph::kSave, &MainWindow::saveItemClick},
    ButtonRow{"CutBtn", 96, "Cut text", Glyph::kCut, &MainWindow::cutBtnClick},
    ButtonRow{"CopyBtn", 120, "Copy text", Glyph::kCopy, &MainWindow::copyBtnClick},
    ButtonRow{"PasteBtn", 144, "Paste text", Glyph::kPaste, &MainWindow::pasteBtnClick},
    ButtonRow{"FindBtn", 184, "Find", Glyph::kFind, &MainWindow::findBtnClick},
    ButtonRow{"FindNextBtn", 208, "Find Next", Glyph::kFindNext, &MainWindow::findNextBtnClick},
    ButtonRow{"ReplaceBtn", 232, "Replace", Glyph::kReplace, &MainWindow::replaceBtnClick},
    ButtonRow{"RunBtn", 272, "Run", Glyph::kRun, &MainWindow::runBtnClick, kDisabled},
    ButtonRow{"StopBtn", 296, "Stop", Glyph::kStop, &MainWindow::stopBtnClick, kDisabled},
    ButtonRow{"ContinueBtn", 320, "Continue", Glyph::kContinue, &MainWindow::continueBtnClick,
              kDisabled},
    ButtonRow{"StepBtn", 360, "Single Step", Glyph::kStep, nullptr, kDisabled | kCheckable},
    ButtonRow{"BreakpointBtn", 384, "Breakpoint", Glyph::kBreakpoint, nullptr,
              kDisabled | kCheckable},
    ButtonRow{"WatchBtn", 408, "Watch Variables", Glyph::kWatch, nullptr, kDisabled | kCheckable},
    ButtonRow{"RecordBtn", 446, "Record Keys", Glyph::kRecord, &MainWindow::recordBtnClick,
              kCheckable},
    ButtonRow{"HelpBtn", 534, "Help Contents", Glyph::kHelp, &MainWindow::contentsItemClick},
    ButtonRow{"HelpSrchBtn", 558, "Search Help", Glyph::kHelpSearch,
              &MainWindow::searchforHelpOnClick},
    ButtonRow{"ExitBtn", 596, "Exit Brenvik", Glyph::kExit, &MainWindow::exitItemClick},
};

// The file-name part of a caption: what follows its last "/", "\" or ":".
QString FileNamePart(const QString& caption) {
    return caption.mid(static_cast<qsizetype>(engine::FileNameStart(platform::Utf16View(caption))));
}

}  // namespace

// A screen of 96 dots per inch gives 640 by 40, one of 120 gives 800 by 50; exactly 100 still
// counts as low.
QSize BarSize(double dotsPerInch) {
    return dotsPerInch <= kLowResolution ? QSize(640, 40) : QSize(800, 50);
}

MainWindow::MainWindow(engine::Engine& e, ScriptWindow& script, Help& help, Prompts& prompts)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      e_(e),
      script_(script),
      help_(help),
      prompts_(prompts),
      recent_(std::make_unique<RecentScripts>(nullptr)) {
    setObjectName(QStringLiteral("ScrWinMain"));
    setWindowTitle(QString::fromUtf8(engine::kProductName.data(),
                                     static_cast<int>(engine::kProductName.size())));
    buildMenus();
    buildSpeedPanel();
    fitBar();
    qApp->installEventFilter(this);
    // A large script comes in parts; Run is there once it is all in.
    connect(&script_, &ScriptWindow::loaded, this,
            [this] { button("RunBtn")->setEnabled(script_.action("StartItem")->isEnabled()); });
    // The recorder's toggle shows whether keys are being recorded, however that was switched.
    connect(script_.action("RecordKeysItem"), &QAction::toggled, button("RecordBtn"),
            &QToolButton::setChecked);
    // Another script became the active one: its breakpoint, and the command line of its name.
    connect(&script_, &ScriptWindow::scriptSwitched, this, [this] {
        if (QToolButton* b = button("BreakpointBtn")) b->setChecked(e_.state.breakLine >= 0);
        button("RunBtn")->setEnabled(script_.action("StartItem")->isEnabled());
        e_.state.commandLineText =
            engine::TextFromUtf8(FileNamePart(script_.fileName()).toStdString());
        engine::ParseCommandLine(e_, true);
        if (refreshWatch_) refreshWatch_();
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::useRecentScripts(platform::FileSystem* fs) {
    recent_ = std::make_unique<RecentScripts>(fs);
    recent_->load();
}

void MainWindow::fillRecentMenu() {
    recentMenu_->clear();
    int n = 0;
    for (const QString& path : recent_->list()) {
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 ").arg(++n) + path);
        connect(a, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    if (n == 0) recentMenu_->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void MainWindow::openRecent(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        prompts_.warn(path + QStringLiteral(" no longer exists; it is taken off the recent "
                                            "scripts."));
        recent_->remove(path);
        return;
    }
    if (!script_.mayEndRun()) return;
    openScript(path);
}

void MainWindow::buildMenus() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    AddActions<MainWindow>(fileMenu_, this, kFileRows);
    recentMenu_ = fileMenu_->addMenu(QStringLiteral("&Recent Scripts"));
    recentMenu_->setObjectName(QStringLiteral("RecentMenu"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    AddActions<MainWindow>(fileMenu_, this, kExitRows);
    menuBar()->addMenu(script_.editMenu());
    menuBar()->addMenu(script_.runMenu());
    menuBar()->addMenu(script_.toolsMenu());
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("OptionsMenu"));
    AddActions<MainWindow>(options, this, kOptionsRows);
    fontMenu_ = options->addMenu(QStringLiteral("Set &Font"));
    fontMenu_->setObjectName(QStringLiteral("FontItem"));
    AddActions<MainWindow>(fontMenu_, this, kFontRows);
    connect(fontMenu_, &QMenu::aboutToShow, this, &MainWindow::fontItemClick);
    AddActions<MainWindow>(options, this, kDefDirRows);
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("HelpMenu"));
    AddActions<MainWindow>(helpMenu, this, kHelpRows);

    // The main window's shortcuts work in the script window too, and the script window's here.
    for (QAction* a : actions())
        script_.addAction(a);
    for (QAction* a : script_.actions())
        addAction(a);
}

void MainWindow::buildSpeedPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SpeedPanel"));
    panel->setFixedHeight(kSpeedPanelHeight);
    for (const ButtonRow& row : kButtonRows) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QLatin1String(row.name));
        b->setToolTip(QString::fromUtf8(row.hint));
        b->setIcon(GlyphIcon(row.glyph));
        b->setAutoRaise(false);
        b->setGeometry(row.x, kButtonTop, kButtonSize, kButtonSize);
        b->setEnabled((row.flags & kDisabled) == 0);
        b->setCheckable((row.flags & kCheckable) != 0);
        if (row.handler != nullptr) connect(b, &QToolButton::clicked, this, row.handler);
    }
    setCentralWidget(panel);
}

QToolButton* MainWindow::button(const char* name) const {
    return findChild<QToolButton*>(QLatin1String(name));
}

QAction* MainWindow::action(const char* name) const {
    return findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

int MainWindow::barHeight() const {
    const QScreen* s = screen();
    const QSize bar = BarSize(s != nullptr ? s->logicalDotsPerInch() : 96.0);
    return bar.height() + menuBar()->sizeHint().height();
}

void MainWindow::fitBar() {
    const QScreen* s = screen();
    const QSize bar = BarSize(s != nullptr ? s->logicalDotsPerInch() : 96.0);
    // The bar can be widened, but neither made taller nor shorter.
    setMinimumWidth(bar.width());
    setFixedHeight(barHeight());
    if (width() < bar.width()) resize(bar.width(), barHeight());
}

void MainWindow::showEvent(QShowEvent* event) {
    fitBar();
    QMainWindow::showEvent(event);
}

bool MainWindow::openMenuForKey(int key) {
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key)));
    for (QAction* a : menuBar()->actions()) {
        if (a->menu() == nullptr || !a->isVisible()) continue;
        if (QKeySequence::mnemonic(a->text()) != wanted) continue;
        raise();
        activateWindow();
        menuBar()->setActiveAction(a);
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    if (key->key() < Qt::Key_A || key->key() > Qt::Key_Z) return false;
    // The script window and the watch window, which have no menu bar of their own.
    const QWidget* top = static_cast<QWidget*>(watched)->window();
    if (top != &script_ && top->objectName() != QLatin1String("WatchWin")) return false;
    return openMenuForKey(key->key());
}

// --- file commands -------------------------------------------------------------------------

void MainWindow::showScriptWin() {
    script_.setWindowState(script_.windowState() & ~Qt::WindowMinimized);
    button("RunBtn")->setEnabled(script_.action("StartItem")->isEnabled());
    if (QToolButton* b = button("BreakpointBtn")) b->setChecked(e_.state.breakLine >= 0);
    script_.updateCursorPosn();
    script_.show();
    script_.raise();
    script_.activateWindow();
    e_.state.commandLineText = engine::TextFromUtf8(FileNamePart(script_.fileName()).toStdString());
    engine::ParseCommandLine(e_, true);
    if (refreshWatch_) refreshWatch_();
}

void MainWindow::newItemClick() {
    if (!script_.mayEndRun()) return;
    script_.addScript();
    showScriptWin();
}

void MainWindow::closeItemClick() {
    script_.closeScript();
}

bool MainWindow::openScript(const QString& path) {
    if (!script_.openScriptFile(path)) return false;
    recent_->add(QFileInfo(path).absoluteFilePath());
    showScriptWin();
    return true;
}

void MainWindow::openItemClick() {
    if (!script_.mayEndRun()) return;
    QString name = script_.fileName();
    if (!prompts_.openFileName(name)) return;
    openScript(name);
}

void MainWindow::saveItemClick() {
    if (script_.saveScript(false)) afterSave(false);
}

void MainWindow::saveAsItemClick() {
    if (script_.saveScript(true)) afterSave(true);
}

void MainWindow::afterSave(bool saveAs) {
    recent_->add(QFileInfo(script_.fileName()).absoluteFilePath());
    if (saveAs) {
        e_.state.commandLineText =
            engine::TextFromUtf8(FileNamePart(script_.fileName()).toStdString());
    }
    engine::ParseCommandLine(e_, true);
    if (refreshWatch_) refreshWatch_();
}

void MainWindow::exitItemClick() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the bar by any way offers to save each modified script first; Cancel keeps it
    // open.
    if (!script_.checkAllModified()) {
        event->ignore();
        return;
    }
    // A run that is running or suspended stops, without the report of the stop: the program
    // ends.
    if (script_.editor()->isReadOnly()) {
        platform::ModalGate::closeAllAndRefuse();
        script_.stopItemClick();
    }
    if (writesSettings_ && e_.platform.files != nullptr && e_.state.interactive) {
        writeSettings(*e_.platform.files);
    }
    event->accept();
    script_.hide();
    QCoreApplication::quit();
}

// --- edit buttons --------------------------------------------------------------------------

void MainWindow::cutBtnClick() {
    script_.cutToClipboard();
}

void MainWindow::copyBtnClick() {
    script_.copyToClipboard();
}

void MainWindow::pasteBtnClick() {
    script_.pasteFromClipboard();
}

void MainWindow::findBtnClick() {
    script_.findItemClick();
}

void MainWindow::findNextBtnClick() {
    script_.findNextItemClick();
}

void MainWindow::replaceBtnClick() {
    script_.replaceItemClick();
}

// --- run buttons ---------------------------------------------------------------------------

void MainWindow::runBtnClick() {
    script_.startItemClick();
}

void MainWindow::continueBtnClick() {
    script_.continueItemClick();
}

void MainWindow::stopBtnClick() {
    script_.stopItemClick();
}

void MainWindow::recordBtnClick() {
    script_.recordKeysItemClick();
    button("RecordBtn")->setChecked(script_.action("RecordKeysItem")->isChecked());
}

// --- options -------------------------------------------------------------------------------

void MainWindow::fontItemClick() {
    action("WatchWinFontItem")->setEnabled(watchWindowOpen_ && watchWindowOpen_());
}

void MainWindow::scriptWinFontClick() {
    QFont font = script_.editor()->baseFont();
    if (prompts_.chooseFont(font)) script_.editor()->setFont(font);
}

void MainWindow::runLogItemClick() {
    script_.runLog()->setOn(action("RunLogItem")->isChecked());
}

void MainWindow::defDirItemClick() {
    engine::EditDefaultDirectory(e_);
}

void MainWindow::readSettings(platform::FileSystem& fs) {
    // Without a stored place the bar stands at the top of the screen, at its left.
    if (!ReadWindowPlacement(fs, "Main", *this)) {
        if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
    }
    action("MinimizeItem")
        ->setChecked((engine::ReadIniInt(fs, "Program", "MinOnRun", 0) & 0xFF) != 0);
}

void MainWindow::writeSettings(platform::FileSystem& fs) {
    WriteWindowPlacement(fs, "Main", *this);
    engine::WriteIniInt(fs, "Program", "MinOnRun", action("MinimizeItem")->isChecked() ? 1 : 0);
    script_.writeSettings(fs);
    script_.writeSession(fs);
}

// --- help ----------------------------------------------------------------------------------

void MainWindow::contentsItemClick() {
    help_.jump(QString::fromLatin1(kContentsTopic));
}

void MainWindow::cmdRefItemClick() {
    help_.jump(QString::fromLatin1(kCommandReferenceTopic));
}

void MainWindow::funcRefItemClick() {
    help_.jump(QString::fromLatin1(kFunctionReferenceTopic));
}

void MainWindow::searchforHelpOnClick() {
    help_.search(HelpSearchKey(script_.editor()->textCursor().selectedText()));
}

void MainWindow::howtoUseHelpClick() {
    help_.helpOnHelp();
}

void MainWindow::controlsItemClick() {
    ControlsDialog dialog(e_.platform.accessibility, e_.platform.windows, this);
    dialog.exec();
}

void MainWindow::aboutItemClick() {
    AboutBox box(this);
    box.exec();
}

}  // namespace brenvik::ide
