#include "ide/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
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
#include "ide/glyphs.h"
#include "ide/help.h"
#include "ide/help_topic.h"
#include "ide/prompts.h"
#include "ide/recent_scripts.h"
#include "ide/script_document.h"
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

using Row = ActionRow<TScrWinMain>;

constexpr std::array kFileRows{
    Row{"NewItem", "&New", "", &TScrWinMain::newItemClick},
    Row{"OpenItem", "&Open...", "", &TScrWinMain::openItemClick},
    Row{"SaveItem", "&Save", "", &TScrWinMain::saveItemClick},
    Row{"SaveAsItem", "Save &As...", "", &TScrWinMain::saveAsItemClick},
    Row{nullptr, "", "", nullptr},
};

// After the Recent Scripts menu.
constexpr std::array kExitRows{
    Row{nullptr, "", "", nullptr},
    Row{"ExitItem", "E&xit", "Alt+X", &TScrWinMain::exitItemClick},
};

constexpr std::array kOptionsRows{
    Row{"MinimizeItem", "&Minimize on Run", "", &TScrWinMain::minimizeItemClick, kCheckable},
};

constexpr std::array kFontRows{
    Row{"ScriptWinFontItem", "&Script Window", "", &TScrWinMain::scriptWinFontClick},
    // The watch window's font belongs to the watch window; enabled while it is open.
    Row{"WatchWinFontItem", "&Watch Window", "", nullptr, kDisabled},
};

constexpr std::array kDefDirRows{
    Row{"DefDirItem", "&Default Directory", "", &TScrWinMain::defDirItemClick},
};

constexpr std::array kHelpRows{
    Row{"ContentsItem", "&Contents", "F1", &TScrWinMain::contentsItemClick},
    Row{"CmdRefItem", "Command &Reference", "", &TScrWinMain::cmdRefItemClick},
    Row{"FuncRefItem", "&Function Reference", "", &TScrWinMain::funcRefItemClick},
    Row{"SearchforHelpOnItem", "&Search for Help On...", "Ctrl+F1",
        &TScrWinMain::searchforHelpOnClick},
    Row{"HowtoUseHelpItem", "&How to Use Help", "", &TScrWinMain::howtoUseHelpClick},
    Row{nullptr, "", "", nullptr},
    Row{"AboutItem", "&About...", "", &TScrWinMain::aboutItemClick},
};

// The toolbar: object name, left edge, hint, glyph, handler, flags. Step, Breakpoint and Watch
// belong to the debugging views; they stay disabled until those are there.
struct ButtonRow {
    const char* name;
    int x;
    const char* hint;
    Glyph glyph;
    void (TScrWinMain::*handler)();
    unsigned flags = kEnabled;
};

constexpr std::array kButtonRows{
    ButtonRow{"NewBtn", 10, "New Script File", Glyph::kNew, &TScrWinMain::newItemClick},
    ButtonRow{"OpenBtn", 34, "Open Script File", Glyph::kOpen, &TScrWinMain::openItemClick},
    ButtonRow{"SaveBtn", 58, "Save Script File", Glyph::kSave, &TScrWinMain::saveItemClick},
    ButtonRow{"CutBtn", 96, "Cut text", Glyph::kCut, &TScrWinMain::cutBtnClick},
    ButtonRow{"CopyBtn", 120, "Copy text", Glyph::kCopy, &TScrWinMain::copyBtnClick},
    ButtonRow{"PasteBtn", 144, "Paste text", Glyph::kPaste, &TScrWinMain::pasteBtnClick},
    ButtonRow{"FindBtn", 184, "Find", Glyph::kFind, &TScrWinMain::findBtnClick},
    ButtonRow{"FindNextBtn", 208, "Find Next", Glyph::kFindNext, &TScrWinMain::findNextBtnClick},
    ButtonRow{"ReplaceBtn", 232, "Replace", Glyph::kReplace, &TScrWinMain::replaceBtnClick},
    ButtonRow{"RunBtn", 272, "Run", Glyph::kRun, &TScrWinMain::runBtnClick, kDisabled},
    ButtonRow{"StopBtn", 296, "Stop", Glyph::kStop, &TScrWinMain::stopBtnClick, kDisabled},
    ButtonRow{"ContinueBtn", 320, "Continue", Glyph::kContinue, &TScrWinMain::continueBtnClick,
              kDisabled},
    ButtonRow{"StepBtn", 360, "Single Step", Glyph::kStep, nullptr, kDisabled | kCheckable},
    ButtonRow{"BreakpointBtn", 384, "Breakpoint", Glyph::kBreakpoint, nullptr,
              kDisabled | kCheckable},
    ButtonRow{"WatchBtn", 408, "Watch Variables", Glyph::kWatch, nullptr, kDisabled | kCheckable},
    ButtonRow{"HelpBtn", 534, "Help Contents", Glyph::kHelp, &TScrWinMain::contentsItemClick},
    ButtonRow{"HelpSrchBtn", 558, "Search Help", Glyph::kHelpSearch,
              &TScrWinMain::searchforHelpOnClick},
    ButtonRow{"ExitBtn", 596, "Exit Brenvik", Glyph::kExit, &TScrWinMain::exitItemClick},
};

// The file-name part of a caption: what follows its last "/", "\" or ":".
QString FileNamePart(const QString& caption) {
    return caption.mid(static_cast<qsizetype>(engine::FileNameStart(platform::Utf16View(caption))));
}

}  // namespace

QSize BarSize(double dotsPerInch) {
    return dotsPerInch <= kLowResolution ? QSize(640, 40) : QSize(800, 50);
}

TScrWinMain::TScrWinMain(engine::Engine& e, TScriptWin& script, Help& help, Prompts& prompts)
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
}

TScrWinMain::~TScrWinMain() = default;

void TScrWinMain::useRecentScripts(platform::FileSystem* fs) {
    recent_ = std::make_unique<RecentScripts>(fs);
    recent_->load();
}

void TScrWinMain::fillRecentMenu() {
    recentMenu_->clear();
    int n = 0;
    for (const QString& path : recent_->list()) {
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 ").arg(++n) + path);
        connect(a, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    if (n == 0) recentMenu_->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void TScrWinMain::openRecent(const QString& path) {
    if (refuseWhileRunning()) return;
    if (!QFileInfo(path).isFile()) {
        prompts_.warn(path + QStringLiteral(" no longer exists; it is taken off the recent "
                                            "scripts."));
        recent_->remove(path);
        return;
    }
    script_.checkModified();
    openScript(path);
}

void TScrWinMain::buildMenus() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    AddActions<TScrWinMain>(fileMenu_, this, kFileRows);
    recentMenu_ = fileMenu_->addMenu(QStringLiteral("&Recent Scripts"));
    recentMenu_->setObjectName(QStringLiteral("RecentMenu"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &TScrWinMain::fillRecentMenu);
    AddActions<TScrWinMain>(fileMenu_, this, kExitRows);
    menuBar()->addMenu(script_.editMenu());
    menuBar()->addMenu(script_.runMenu());
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("OptionsMenu"));
    AddActions<TScrWinMain>(options, this, kOptionsRows);
    fontMenu_ = options->addMenu(QStringLiteral("Set &Font"));
    fontMenu_->setObjectName(QStringLiteral("FontItem"));
    AddActions<TScrWinMain>(fontMenu_, this, kFontRows);
    connect(fontMenu_, &QMenu::aboutToShow, this, &TScrWinMain::fontItemClick);
    AddActions<TScrWinMain>(options, this, kDefDirRows);
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("HelpMenu"));
    AddActions<TScrWinMain>(helpMenu, this, kHelpRows);

    // The main window's shortcuts work in the script window too, and the script window's here.
    for (QAction* a : actions())
        script_.addAction(a);
    for (QAction* a : script_.actions())
        addAction(a);
}

void TScrWinMain::buildSpeedPanel() {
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

QToolButton* TScrWinMain::button(const char* name) const {
    return findChild<QToolButton*>(QLatin1String(name));
}

QAction* TScrWinMain::action(const char* name) const {
    return findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

int TScrWinMain::barHeight() const {
    const QScreen* s = screen();
    const QSize bar = BarSize(s != nullptr ? s->logicalDotsPerInch() : 96.0);
    return bar.height() + menuBar()->sizeHint().height();
}

void TScrWinMain::fitBar() {
    const QScreen* s = screen();
    const QSize bar = BarSize(s != nullptr ? s->logicalDotsPerInch() : 96.0);
    // The bar can be widened, but neither made taller nor shorter.
    setMinimumWidth(bar.width());
    setFixedHeight(barHeight());
    if (width() < bar.width()) resize(bar.width(), barHeight());
}

void TScrWinMain::showEvent(QShowEvent* event) {
    fitBar();
    QMainWindow::showEvent(event);
}

// --- file commands -------------------------------------------------------------------------

void TScrWinMain::showScriptWin() {
    script_.setWindowState(script_.windowState() & ~Qt::WindowMinimized);
    button("RunBtn")->setEnabled(script_.action("StartItem")->isEnabled());
    e_.state.breakLine = -1;
    if (QToolButton* b = button("BreakpointBtn")) b->setChecked(false);
    script_.updateCursorPosn();
    script_.show();
    script_.raise();
    script_.activateWindow();
    e_.state.commandLineText = engine::TextFromUtf8(FileNamePart(script_.fileName()).toStdString());
    engine::ParseCommandLine(e_, true);
    if (refreshWatch_) refreshWatch_();
}

bool TScrWinMain::refuseWhileRunning() {
    // The run reads the editor's lines; they may not be replaced under it.
    if (!script_.editor()->isReadOnly()) return false;
    prompts_.warn(QStringLiteral("A script is running. Stop it before you open another."));
    return true;
}

void TScrWinMain::newItemClick() {
    if (refuseWhileRunning()) return;
    script_.checkModified();
    script_.newScript();
    showScriptWin();
}

bool TScrWinMain::openScript(const QString& path) {
    if (!script_.loadScript(path)) return false;
    recent_->add(QFileInfo(path).absoluteFilePath());
    showScriptWin();
    return true;
}

void TScrWinMain::openItemClick() {
    if (refuseWhileRunning()) return;
    script_.checkModified();
    QString name = script_.fileName();
    if (!prompts_.openFileName(name)) return;
    openScript(name);
}

void TScrWinMain::saveItemClick() {
    if (script_.saveScript(false)) afterSave(false);
}

void TScrWinMain::saveAsItemClick() {
    if (script_.saveScript(true)) afterSave(true);
}

void TScrWinMain::afterSave(bool saveAs) {
    recent_->add(QFileInfo(script_.fileName()).absoluteFilePath());
    if (saveAs) {
        e_.state.commandLineText =
            engine::TextFromUtf8(FileNamePart(script_.fileName()).toStdString());
    }
    engine::ParseCommandLine(e_, true);
    if (refreshWatch_) refreshWatch_();
}

void TScrWinMain::exitItemClick() {
    close();
}

void TScrWinMain::closeEvent(QCloseEvent* event) {
    // Closing the bar by any way offers to save a modified script first.
    script_.checkModified();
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

void TScrWinMain::cutBtnClick() {
    script_.cutToClipboard();
}

void TScrWinMain::copyBtnClick() {
    script_.copyToClipboard();
}

void TScrWinMain::pasteBtnClick() {
    script_.pasteFromClipboard();
}

void TScrWinMain::findBtnClick() {
    script_.findItemClick();
}

void TScrWinMain::findNextBtnClick() {
    script_.findNextItemClick();
}

void TScrWinMain::replaceBtnClick() {
    script_.replaceItemClick();
}

// --- run buttons ---------------------------------------------------------------------------

void TScrWinMain::runBtnClick() {
    script_.startItemClick();
}

void TScrWinMain::continueBtnClick() {
    script_.continueItemClick();
}

void TScrWinMain::stopBtnClick() {
    script_.stopItemClick();
}

// --- options -------------------------------------------------------------------------------

void TScrWinMain::fontItemClick() {
    action("WatchWinFontItem")->setEnabled(watchWindowOpen_ && watchWindowOpen_());
}

void TScrWinMain::scriptWinFontClick() {
    QFont font = script_.editor()->font();
    if (prompts_.chooseFont(font)) script_.editor()->setFont(font);
}

void TScrWinMain::defDirItemClick() {
    engine::EditDefaultDirectory(e_);
}

void TScrWinMain::readSettings(platform::FileSystem& fs) {
    ReadWindowPlacement(fs, "Main", *this);
    action("MinimizeItem")
        ->setChecked((engine::ReadIniInt(fs, "Program", "MinOnRun", 0) & 0xFF) != 0);
}

void TScrWinMain::writeSettings(platform::FileSystem& fs) {
    WriteWindowPlacement(fs, "Main", *this);
    engine::WriteIniInt(fs, "Program", "MinOnRun", action("MinimizeItem")->isChecked() ? 1 : 0);
    script_.writeSettings(fs);
}

// --- help ----------------------------------------------------------------------------------

void TScrWinMain::contentsItemClick() {
    help_.jump(QString::fromLatin1(kContentsTopic));
}

void TScrWinMain::cmdRefItemClick() {
    help_.jump(QString::fromLatin1(kCommandReferenceTopic));
}

void TScrWinMain::funcRefItemClick() {
    help_.jump(QString::fromLatin1(kFunctionReferenceTopic));
}

void TScrWinMain::searchforHelpOnClick() {
    help_.search(HelpSearchKey(script_.editor()->textCursor().selectedText()));
}

void TScrWinMain::howtoUseHelpClick() {
    help_.helpOnHelp();
}

void TScrWinMain::aboutItemClick() {
    TAboutBox box(this);
    box.exec();
}

}  // namespace brenvik::ide
