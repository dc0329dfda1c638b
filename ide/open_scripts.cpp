// The script window's several open scripts: the tabs, switching between them, New and Open
// beside the others, Close, the save questions at Exit and the session kept for the next start.
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "engine/engine.h"
#include "engine/run_control.h"
#include "ide/prompts.h"
#include "ide/script_session.h"
#include "ide/script_window.h"

namespace brenvik::ide {

QString ScriptWindow::scriptFileName(int i) const {
    if (i == active_) return windowTitle();
    return scripts_.at(static_cast<std::size_t>(i)).fileName;
}

bool ScriptWindow::scriptModified(int i) const {
    return scripts_.at(static_cast<std::size_t>(i)).text->isModified();
}

bool ScriptWindow::runActive() const {
    return control_ != nullptr && (control_->running() || control_->paused());
}

void ScriptWindow::stash() {
    OpenScript& s = scripts_[static_cast<std::size_t>(active_)];
    s.text = doc_.textDocument();
    s.fileName = windowTitle();
    s.format = format_;
    s.known = known_;
    s.told = told_;
    s.breakLine = e_.state.breakLine;
    const QTextCursor c = mmScript_->textCursor();
    s.anchor = c.anchor();
    s.position = c.position();
    s.vertical = mmScript_->verticalScrollBar()->value();
    s.horizontal = mmScript_->horizontalScrollBar()->value();
}

void ScriptWindow::switchTo(int i) {
    if (i == active_ || i < 0 || i >= scriptCount()) return;
    stash();
    active_ = i;
    const OpenScript& s = scripts_[static_cast<std::size_t>(i)];
    s.text->setDefaultFont(mmScript_->font());
    doc_.show(s.text);
    mmScript_->setDocument(s.text);
    QTextCursor c(s.text);
    c.setPosition(std::min(s.anchor, s.text->characterCount() - 1));
    c.setPosition(std::min(s.position, s.text->characterCount() - 1), QTextCursor::KeepAnchor);
    mmScript_->setTextCursor(c);
    mmScript_->verticalScrollBar()->setValue(s.vertical);
    mmScript_->horizontalScrollBar()->setValue(s.horizontal);
    setWindowTitle(s.fileName);
    format_ = s.format;
    known_ = s.known;
    told_ = s.told;
    e_.state.breakLine = s.breakLine;
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(i);
    }
    clearFindings();
    updateCursorPosn();
    emit scriptSwitched();
    // A change on disk while the script was in the background is asked about now.
    fileChangedOnDisk();
}

bool ScriptWindow::activateScript(int i) {
    if (i == active_) return true;
    if (runActive() || loading_ || i < 0 || i >= scriptCount()) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(active_);
        return false;
    }
    switchTo(i);
    return true;
}

void ScriptWindow::trackText(QTextDocument* text) {
    connect(text, &QTextDocument::modificationChanged, this, [this, text] {
        for (int i = 0; i < scriptCount(); ++i) {
            if (scripts_[static_cast<std::size_t>(i)].text == text) updateTab(i);
        }
    });
}

int ScriptWindow::insertScript() {
    OpenScript s;
    s.text = doc_.addText();
    s.fileName = QString::fromLatin1(kUntitledCaption);
    trackText(s.text);
    const int i = active_ + 1;
    scripts_.insert(scripts_.begin() + i, s);
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->insertTab(i, QString());
    }
    updateTab(i);
    return i;
}

void ScriptWindow::dropScript(int i) {
    if (scriptCount() <= 1) return;
    if (i == active_) switchTo(i + 1 < scriptCount() ? i + 1 : i - 1);
    QTextDocument* text = scripts_[static_cast<std::size_t>(i)].text;
    scripts_.erase(scripts_.begin() + i);
    if (active_ > i) --active_;
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->removeTab(i);
        tabs_->setCurrentIndex(active_);
    }
    doc_.removeText(text);
    rewatch();
}

bool ScriptWindow::unused() const {
    // Untitled, or the window's caption before the first New or Open.
    const bool unnamed = windowTitle() == QLatin1String(kUntitledCaption) ||
                         windowTitle() == QLatin1String(kScriptWindowCaption);
    return unnamed && !doc_.isModified() && doc_.textDocument()->isEmpty();
}

void ScriptWindow::updateTab(int i) {
    const QString name = scriptFileName(i);
    const bool modified = scriptModified(i);
    tabs_->setTabText(i,
                      QFileInfo(name).fileName() + (modified ? QStringLiteral(" *") : QString()));
    tabs_->setTabToolTip(i, name);
}

void ScriptWindow::abandonLoad() {
    if (!loading_) return;
    // Half a script is no script: the one coming in goes, and its place is free again.
    stopLoading();
    setWindowTitle(QString::fromLatin1(kUntitledCaption));
    doc_.setText(QString());
    watchFile();
}

void ScriptWindow::addScript() {
    abandonLoad();
    if (!unused()) switchTo(insertScript());
    newScript();
}

bool ScriptWindow::openScriptFile(const QString& path) {
    abandonLoad();
    for (int i = 0; i < scriptCount(); ++i) {
        if (scriptFileName(i) != path) continue;
        switchTo(i);
        // Opened again: what is on disk now, unless the editor holds changes of its own.
        return scriptModified(i) || loadScript(path);
    }
    if (unused()) return loadScript(path);
    const int before = active_;
    switchTo(insertScript());
    if (loadScript(path)) return true;
    // The new script goes again; the one that was active is active again.
    const int failed = active_;
    switchTo(before);
    dropScript(failed);
    return false;
}

bool ScriptWindow::mayEndRun() {
    return mayStopRunning() && endRunNow();
}

void ScriptWindow::closeScript() {
    if (!mayReplace()) return;
    if (scriptCount() > 1) {
        dropScript(active_);
        return;
    }
    newScript();
    hide();
}

bool ScriptWindow::checkAllModified() {
    if (!checkModified()) return false;
    const int first = active_;
    for (int i = 0; i < scriptCount(); ++i) {
        if (i == active_ || !scriptModified(i)) continue;
        // The run belongs to the active script, which stays open: the program ends anyway.
        if (runActive() && !mayEndRun()) return false;
        abandonLoad();
        switchTo(i);
        if (!checkModified()) return false;
    }
    // The session keeps the script that was active.
    if (!runActive() && !loading_) switchTo(first);
    return true;
}

void ScriptWindow::writeSession(platform::FileSystem& fs) {
    stash();
    Session session;
    for (int i = 0; i < scriptCount(); ++i) {
        const OpenScript& s = scripts_[static_cast<std::size_t>(i)];
        if (s.fileName == QLatin1String(kUntitledCaption) || !QFileInfo(s.fileName).isAbsolute())
            continue;
        const QTextBlock block = s.text->findBlock(s.position);
        if (i == active_) session.active = static_cast<int>(session.scripts.size());
        session.scripts << SessionScript{s.fileName, block.blockNumber() + 1,
                                         s.position - block.position() + 1};
    }
    WriteSession(fs, session);
}

bool ScriptWindow::restoreSession(platform::FileSystem& fs) {
    const Session session = ReadSession(fs);
    restoring_.clear();
    for (int i = 0; i < session.scripts.size(); ++i) {
        // A script gone since is left out without a word.
        if (QFileInfo(session.scripts[i].path).isFile()) restoring_ << session.scripts[i];
    }
    if (session.active < session.scripts.size())
        restoringActive_ = session.scripts[session.active].path;
    if (restoring_.isEmpty()) return false;
    restoreNext();
    return true;
}

void ScriptWindow::placeRestoredCaret(const SessionScript& s) {
    QTextCursor c(doc_.textDocument());
    const QTextBlock block = doc_.textDocument()->findBlockByNumber(s.line - 1);
    if (block.isValid())
        c.setPosition(block.position() + std::min(s.column - 1, block.length() - 1));
    mmScript_->setTextCursor(c);
}

void ScriptWindow::restoreNext() {
    // A large script comes in parts: the next one is opened once it is all there.
    while (!loading_) {
        if (restoredJustNow_) {
            placeRestoredCaret(*restoredJustNow_);
            restoredJustNow_.reset();
        }
        if (restoring_.isEmpty()) break;
        const SessionScript s = restoring_.takeFirst();
        if (openScriptFile(s.path)) restoredJustNow_ = s;
    }
    if (loading_) return;
    for (int i = 0; i < scriptCount(); ++i) {
        if (scriptFileName(i) == restoringActive_) switchTo(i);
    }
    restoringActive_.clear();
    updateCursorPosn();
}

void ScriptWindow::rewatch() {
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    for (int i = 0; i < scriptCount(); ++i) {
        const QString path = scriptFileName(i);
        if (path == QLatin1String(kUntitledCaption) || !QFileInfo(path).isAbsolute()) continue;
        if (QFileInfo(path).isFile()) watcher_->addPath(path);
        const QString dir = QFileInfo(path).absolutePath();
        if (QFileInfo(dir).isDir()) watcher_->addPath(dir);
    }
}

}  // namespace brenvik::ide
