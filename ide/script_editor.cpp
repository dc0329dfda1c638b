#include "ide/script_editor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>

namespace brenvik::ide {
namespace {

constexpr int kMinPointSize = 4;
constexpr int kMaxZoomSteps = 40;
constexpr char kCommentWord[] = "REM ";

// The blanks and tabs a line starts with.
QString LeadingBlanks(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return line.left(n);
}

// The first and last block the selection touches; a selection that ends at the very start of a
// line leaves that line out.
std::pair<QTextBlock, QTextBlock> SelectedBlocks(const QTextCursor& c) {
    QTextDocument* doc = c.document();
    const QTextBlock first = doc->findBlock(c.selectionStart());
    QTextBlock last = doc->findBlock(c.selectionEnd());
    if (c.hasSelection() && last != first && c.selectionEnd() == last.position())
        last = last.previous();
    return {first, last};
}

}  // namespace

ScriptEditor::ScriptEditor(QWidget* parent) : QPlainTextEdit(parent), base_(font()) {}

void ScriptEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && !zooming_) {
        base_ = font();
        zoom_ = 0;
    }
    QPlainTextEdit::changeEvent(event);
}

void ScriptEditor::zoomBy(int steps) {
    const int size = base_.pointSize() > 0 ? base_.pointSize() : 9;
    zoom_ = std::clamp(zoom_ + steps, kMinPointSize - size, kMaxZoomSteps);
    applyZoom();
}

void ScriptEditor::resetZoom() {
    zoom_ = 0;
    applyZoom();
}

void ScriptEditor::applyZoom() {
    QFont f = base_;
    if (f.pointSize() > 0) f.setPointSize(f.pointSize() + zoom_);
    zooming_ = true;
    setFont(f);
    zooming_ = false;
}

void ScriptEditor::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!isReadOnly() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (mods & ~Qt::KeypadModifier) == Qt::NoModifier) {
        newLineWithIndent();
        return;
    }
    if (!isReadOnly() && event->key() == Qt::Key_Tab && mods == Qt::NoModifier &&
        textCursor().hasSelection()) {
        indentSelection(true);
        return;
    }
    if (!isReadOnly() && event->key() == Qt::Key_Backtab) {
        indentSelection(false);
        return;
    }
    if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0 &&
        !event->text().isEmpty()) {
        // The editor's own keys (Ctrl+Z, Ctrl+A, Ctrl+Left ...) still work; the text of the
        // combination is never typed.
        QKeyEvent bare(event->type(), event->key(), mods, event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                       event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&bare);
        event->setAccepted(bare.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ScriptEditor::newLineWithIndent() {
    QTextCursor c = textCursor();
    const QString indent = LeadingBlanks(c.block().text());
    // Only the indent before the caret carries over.
    const QString kept = indent.left(c.positionInBlock());
    c.beginEditBlock();
    c.insertBlock();
    c.insertText(kept);
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

void ScriptEditor::indentSelection(bool in) {
    QTextCursor c = textCursor();
    const auto [first, last] = SelectedBlocks(c);
    c.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        QTextCursor line(b);
        if (in) {
            if (!b.text().isEmpty()) line.insertText(QString::fromLatin1(kIndentUnit));
        } else {
            const QString text = b.text();
            int n = 0;
            if (text.startsWith(u'\t')) {
                n = 1;
            } else {
                while (n < 2 && n < text.size() && text[n] == u' ')
                    ++n;
            }
            line.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, n);
            line.removeSelectedText();
        }
        if (b == last) break;
    }
    c.endEditBlock();
    // The selection covers the whole lines now.
    QTextCursor whole(document());
    whole.setPosition(first.position());
    whole.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    setTextCursor(whole);
}

void ScriptEditor::toggleComment() {
    if (isReadOnly()) return;
    QTextCursor c = textCursor();
    const auto [first, last] = SelectedBlocks(c);
    const QString word = QString::fromLatin1(kCommentWord);
    auto commented = [](const QString& text) {
        const QString t = text.trimmed();
        return t.compare(QLatin1String("REM"), Qt::CaseInsensitive) == 0 ||
               t.startsWith(QLatin1String("REM "), Qt::CaseInsensitive);
    };
    bool all = true;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (!b.text().trimmed().isEmpty() && !commented(b.text())) all = false;
        if (b == last) break;
    }
    c.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const QString text = b.text();
        const int indent = static_cast<int>(LeadingBlanks(text).size());
        QTextCursor line(b);
        line.setPosition(b.position() + indent);
        if (all) {
            if (commented(text)) {
                const int n = text.mid(indent).size() > 3 ? 4 : 3;
                line.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, n);
                line.removeSelectedText();
            }
        } else if (!text.trimmed().isEmpty()) {
            line.insertText(word);
        }
        if (b == last) break;
    }
    c.endEditBlock();
}

void ScriptEditor::goToLine(int line) {
    const QTextBlock b =
        document()->findBlockByNumber(std::clamp(line - 1, 0, document()->blockCount() - 1));
    QTextCursor c(b);
    setTextCursor(c);
    centerCursor();
}

bool ScriptEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && QPlainTextEdit::canInsertFromMimeData(source);
}

void ScriptEditor::insertFromMimeData(const QMimeData* source) {
    // An empty clipboard (no owner, or cleared) hands over no data at all.
    if (source == nullptr || isReadOnly()) return;
    if (!source->hasText()) return;
    QPlainTextEdit::insertFromMimeData(source);
}

void ScriptEditor::wheelEvent(QWheelEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        const int delta = event->angleDelta().y();
        if (delta != 0) zoomBy(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

}  // namespace brenvik::ide
