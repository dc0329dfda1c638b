/*
 * Reads, replaces and empties the desktop clipboard in QClipboard's Clipboard mode, which leaves
 * the X11 selection alone; each call gives false when Qt has no clipboard object.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/qt/qt_text.h"

namespace brenvik::platform {

bool QtClipboard::readText(std::string& text) {
    // Cleared first, so that a failed read leaves an empty string and not the caller's old text.
    text.clear();
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb == nullptr) return false;
    const QMimeData* data = cb->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) return false;
    text = ToUtf8(data->text());
    return true;
}

bool QtClipboard::setText(std::string_view utf8) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb == nullptr) return false;
    cb->setText(ToQString(utf8), QClipboard::Clipboard);
    return true;
}

bool QtClipboard::clear() {
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb == nullptr) return false;
    cb->clear(QClipboard::Clipboard);
    return true;
}

}  // namespace brenvik::platform
