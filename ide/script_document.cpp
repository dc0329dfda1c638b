#include "ide/script_document.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/text_codec.h"

namespace brenvik::ide {
namespace {

// text with every CR LF and lone CR turned into LF.
QString WithLfBreaks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out.append(u'\n');
            // The LF of a pair is skipped, so CR LF gives one break, while CR CR LF gives two.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

}  // namespace

ScriptDocument::ScriptDocument(QObject* parent) : QObject(parent), doc_(nullptr) {
    follow(addText());
}

QTextDocument* ScriptDocument::addText() {
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new QPlainTextDocumentLayout(text));
    text->setUndoRedoEnabled(true);
    return text;
}

void ScriptDocument::follow(QTextDocument* text) {
    disconnect(contentsChanged_);
    disconnect(modificationChanged_);
    doc_ = text;
    contentsChanged_ =
        connect(doc_, &QTextDocument::contentsChanged, this, [this] { stale_ = true; });
    modificationChanged_ = connect(doc_, &QTextDocument::modificationChanged, this,
                                   &ScriptDocument::modificationChanged);
    stale_ = true;
}

void ScriptDocument::show(QTextDocument* text) {
    if (text == doc_ || text == nullptr || text->parent() != this) return;
    const bool wasModified = doc_->isModified();
    follow(text);
    if (doc_->isModified() != wasModified) emit modificationChanged(doc_->isModified());
}

void ScriptDocument::removeText(QTextDocument* text) {
    if (text != doc_ && text != nullptr && text->parent() == this) delete text;
}

void ScriptDocument::setText(const QString& text) {
    doc_->setPlainText(WithLfBreaks(text));
    doc_->clearUndoRedoStacks();
    doc_->setModified(false);
    stale_ = true;
    emit textReplaced(false);
}

void ScriptDocument::beginLoad() {
    doc_->setUndoRedoEnabled(false);
    doc_->setPlainText(QString());
    loading_ = true;
    pendingCr_ = false;
    heldLine_ = QString();
    stale_ = true;
    emit textReplaced(true);
}

void ScriptDocument::appendLoaded(QStringView part) {
    QString lf;
    lf.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (pendingCr_) {
            pendingCr_ = false;
            if (c == u'\n') continue;
        }
        if (c == u'\r') {
            lf.append(u'\n');
            pendingCr_ = true;
        } else {
            lf.append(c);
        }
    }
    const qsizetype lastBreak = lf.lastIndexOf(u'\n');
    if (lastBreak < 0) {
        heldLine_ += lf;
        return;
    }
    QString whole = std::move(heldLine_);
    whole += QStringView(lf).left(lastBreak + 1);
    heldLine_ = lf.mid(lastBreak + 1);
    QTextCursor end(doc_);
    end.movePosition(QTextCursor::End);
    end.insertText(whole);
}

void ScriptDocument::endLoad() {
    if (!heldLine_.isEmpty()) {
        QTextCursor end(doc_);
        end.movePosition(QTextCursor::End);
        end.insertText(heldLine_);
        heldLine_ = QString();
    }
    loading_ = false;
    doc_->setUndoRedoEnabled(true);
    doc_->clearUndoRedoStacks();
    doc_->setModified(false);
    stale_ = true;
    emit textReplaced(false);
}

QString ScriptDocument::text() const {
    QString out;
    const int count = editorLineCount();
    for (int i = 0; i < count; ++i) {
        out += lineText(i);
        // For "A" plus a break there are two blocks and one line, so the break is added; for "A"
        // alone it is not.
        if (i + 1 < doc_->blockCount()) out += u'\n';
    }
    return out;
}

bool ScriptDocument::highlighted() const {
    return !loading_ && doc_->characterCount() <= kSnapshotChars;
}

bool ScriptDocument::isModified() const {
    return doc_->isModified();
}

void ScriptDocument::setModified(bool modified) {
    doc_->setModified(modified);
}

int ScriptDocument::editorLineCount() const {
    const int blocks = doc_->blockCount();
    // A block's length includes its separator, so 1 means an empty last block. An empty text has
    // just that block and gives 0.
    if (doc_->lastBlock().length() <= 1) return blocks - 1;
    return blocks;
}

QString ScriptDocument::lineText(int i) const {
    return doc_->findBlockByNumber(i).text();
}

QString ScriptDocument::crlfText() const {
    QString out;
    out.reserve(crlfLength());
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        if (b != doc_->begin()) out += QStringLiteral("\r\n");
        out += b.text();
    }
    return out;
}

int ScriptDocument::crlfLength() const {
    // Qt counts one character for each break and one more at the very end.
    return doc_->characterCount() - 1 + (doc_->blockCount() - 1) * (kLineBreakLength - 1);
}

int ScriptDocument::crlfFromQt(int pos) const {
    // Past the end findBlock would give an invalid block, numbered -1. With "A", a break and "B",
    // Qt's position 2 lies in block 1 and becomes 3.
    pos = std::clamp(pos, 0, doc_->characterCount() - 1);
    return pos + doc_->findBlock(pos).blockNumber() * (kLineBreakLength - 1);
}

int ScriptDocument::qtFromCrlf(int offset) const {
    if (offset <= 0) return 0;
    // The last block whose start, in CR LF counting, lies at or before offset.
    int lo = 0;
    int hi = doc_->blockCount() - 1;
    while (lo < hi) {
        // Rounded up, as lo = mid would otherwise never move on when hi is lo + 1.
        const int mid = (lo + hi + 1) / 2;
        const int start = doc_->findBlockByNumber(mid).position() + mid * (kLineBreakLength - 1);
        if (start <= offset) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    const QTextBlock b = doc_->findBlockByNumber(lo);
    const int start = b.position() + lo * (kLineBreakLength - 1);
    // The cap puts a place between CR and LF at the line's end: with "A", a break and "B", offset
    // 2 falls in block 0, and min(2, 1) gives 1.
    const int within = std::min(offset - start, b.length() - 1);
    return b.position() + within;
}

TextSpan ScriptDocument::crlfLineSpan(int n) const {
    if (n < 0) n = 0;
    if (n >= editorLineCount()) return {crlfLength(), 0};
    const QTextBlock b = doc_->findBlockByNumber(n);
    return {b.position() + n * (kLineBreakLength - 1), b.length() - 1};
}

void ScriptDocument::refresh() const {
    stale_ = false;
    // A large text is read line by line from the document when the run asks: a copy of it
    // would take four bytes a character more.
    direct_ = doc_->characterCount() > kSnapshotChars;
    if (direct_) {
        snapshot_.setText(std::u32string_view());
        directRevision_ = engine::NextScriptRevision();
        return;
    }
    std::u32string chars;
    chars.reserve(static_cast<std::size_t>(doc_->characterCount()));
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        if (b != doc_->begin()) chars.push_back(U'\n');
        const std::u32string line = b.text().toStdU32String();
        chars.append(line);
    }
    snapshot_.setText(chars);
    stale_ = false;
}

int ScriptDocument::lineCount() const {
    if (stale_) refresh();
    return direct_ ? editorLineCount() : snapshot_.lineCount();
}

void ScriptDocument::readLine(int i, engine::Text& out) const {
    if (stale_) refresh();
    if (!direct_) {
        snapshot_.readLine(i, out);
        return;
    }
    std::u32string line = doc_->findBlockByNumber(i).text().toStdU32String();
    if (line.size() > engine::kMaxText) line.resize(engine::kMaxText);
    out.assign(line);
}

std::uint64_t ScriptDocument::revision() const {
    if (stale_) refresh();
    return direct_ ? directRevision_ : snapshot_.revision();
}

FileFormat ScanFileFormat(std::string_view bytes) {
    FileFormat format;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    format.byteOrderMark = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    format.heldNul = bytes.find('\0') != std::string_view::npos;
    if (!engine::IsValidUtf8(bytes)) format.encoding = FileFormat::Encoding::kWindows1252;
    const std::size_t brk = bytes.find_first_of("\r\n");
    if (brk != std::string_view::npos && bytes[brk] == '\r') {
        format.lineEnd = brk + 1 < bytes.size() && bytes[brk + 1] == '\n'
                             ? FileFormat::LineEnd::kCrLf
                             : FileFormat::LineEnd::kCr;
    }
    return format;
}

QString DecodePart(std::string_view part, const FileFormat& format) {
    if (format.encoding == FileFormat::Encoding::kWindows1252)
        return QString::fromStdU32String(engine::DecodeWindows1252(part));
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (part.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        part.remove_prefix(kByteOrderMark.size());
    return QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
}

QString DecodeScriptBytes(std::string_view bytes, FileFormat& format) {
    format = ScanFileFormat(bytes);
    return DecodePart(bytes, format);
}

namespace {

// The byte of each character of Windows-1252.
std::unordered_map<char32_t, char> Windows1252Bytes() {
    std::unordered_map<char32_t, char> bytes;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const std::u32string c = engine::DecodeWindows1252(std::string_view(&byte, 1));
        if (c.size() == 1) bytes.emplace(c[0], byte);
    }
    return bytes;
}

}  // namespace

std::string EncodeScriptText(const ScriptDocument& doc, const FileFormat& format, int* unwritable) {
    const std::string_view lineBreak = format.lineEnd == FileFormat::LineEnd::kCrLf ? "\r\n"
                                       : format.lineEnd == FileFormat::LineEnd::kCr ? "\r"
                                                                                    : "\n";
    const bool utf8 = format.encoding == FileFormat::Encoding::kUtf8;
    static const std::unordered_map<char32_t, char> kBytes = Windows1252Bytes();
    std::string out;
    if (utf8 && format.byteOrderMark) out = "\xEF\xBB\xBF";
    int lost = 0;
    const int count = doc.editorLineCount();
    for (int i = 0; i < count; ++i) {
        const QString line = doc.lineText(i);
        if (utf8) {
            const QByteArray bytes = line.toUtf8();
            out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        } else {
            for (char32_t c : line.toStdU32String()) {
                const auto found = kBytes.find(c);
                if (found == kBytes.end()) {
                    out += '?';
                    ++lost;
                } else {
                    out += found->second;
                }
            }
        }
        out += lineBreak;
    }
    if (unwritable != nullptr) *unwritable = lost;
    return out;
}

QString FormatText(const FileFormat& format) {
    QString text =
        format.encoding == FileFormat::Encoding::kUtf8
            ? (format.byteOrderMark ? QStringLiteral("UTF-8 BOM") : QStringLiteral("UTF-8"))
            : QStringLiteral("Windows-1252");
    switch (format.lineEnd) {
        case FileFormat::LineEnd::kLf:
            return text + QStringLiteral("  LF");
        case FileFormat::LineEnd::kCrLf:
            return text + QStringLiteral("  CR LF");
        case FileFormat::LineEnd::kCr:
            return text + QStringLiteral("  CR");
    }
    return text;
}

}  // namespace brenvik::ide
