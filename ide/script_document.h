// The script being edited: a model over a QTextDocument that the script window's editor shows.
//
// It serves the interpreter's script source from a snapshot of the lines, made again on the
// first read after an edit, so that a run reads its lines as cheaply as from a file. It also
// owns the one mapping between Qt's positions (a line break counts one character) and the
// positions of the selection, the search and the run control (every line break counts two, as
// carriage return and line feed), and the line rules of the script's lines: the text "A" and
// the text "A" followed by a line break both hold one line, an empty text none.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "engine/script_source.h"
#include "engine/text_script.h"

class QTextDocument;

namespace brenvik::ide {

// Above this many characters the interpreter reads the lines from the document itself instead
// of a copy of them, and the editor shows the text without colours (the highlighting keeps a
// layout for every line).
inline constexpr int kSnapshotChars = 1024 * 1024;

// Characters a line break counts in the positions of the selection and the search.
inline constexpr int kLineBreakLength = 2;

// A stretch of text given by its start and length.
struct TextSpan {
    int start = 0;
    int length = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

class ScriptDocument final : public QObject, public engine::ScriptSource {
    Q_OBJECT

  public:
    explicit ScriptDocument(QObject* parent = nullptr);

    // The document the editor shows (owned by this model).
    QTextDocument* textDocument() const { return doc_; }

    // Several scripts share this model, one shown at a time. addText makes another text (empty,
    // with its own undo record and modified flag, owned by this model); show makes one the text
    // that the editor, the run and the search see; removeText drops one that is not shown.
    QTextDocument* addText();
    void show(QTextDocument* text);
    void removeText(QTextDocument* text);

    // Replaces the whole text: lines end at CR LF, LF or CR. The modified flag ends up clear
    // and there is nothing to undo.
    void setText(const QString& text);
    // The lines joined by LF, with a final LF when the text ends in a line break.
    QString text() const;

    // A large text comes in parts, so that the window stays responsive: beginLoad empties the
    // document (and stops the undo record), appendLoaded adds the next part (line breaks as in
    // setText; a CR LF may be split between two parts; a line goes in once it has ended), endLoad
    // adds a last unended line and leaves the modified flag clear and nothing to undo.
    void beginLoad();
    void appendLoaded(QStringView part);
    void endLoad();
    bool loading() const { return loading_; }

    bool isModified() const;
    void setModified(bool modified);

    // The editor's lines: every block, but a last empty one after a line break.
    int editorLineCount() const;
    // Line i in full (no cut to 255 characters).
    QString lineText(int i) const;

    // The whole text with every line break as CR LF, as the search sees it.
    QString crlfText() const;
    // Its length.
    int crlfLength() const;

    // Position in CR LF counting of Qt's position pos.
    int crlfFromQt(int pos) const;
    // Qt's position of a position in CR LF counting; a position between the CR and the LF of a
    // line break is taken as the end of that line. Clamped to the text.
    int qtFromCrlf(int offset) const;
    // Line n in CR LF counting: the sum of (length + 2) over the lines before it, and its length.
    // An n past the last line gives the end of the text and length 0.
    TextSpan crlfLineSpan(int n) const;

    // engine::ScriptSource
    int lineCount() const override;
    void readLine(int i, engine::Text& out) const override;
    std::uint64_t revision() const override;

    // Whether the text is small enough to be shown in colours.
    bool highlighted() const;

  signals:
    void modificationChanged(bool modified);
    // The whole text was replaced (setText, endLoad), or a load began (loading true).
    void textReplaced(bool loading);

  private:
    void refresh() const;
    void follow(QTextDocument* text);

    QTextDocument* doc_;
    QMetaObject::Connection contentsChanged_;
    QMetaObject::Connection modificationChanged_;
    mutable engine::TextScript snapshot_;
    mutable bool stale_ = true;
    mutable bool direct_ = false;
    mutable std::uint64_t directRevision_ = 0;
    bool loading_ = false;
    bool pendingCr_ = false;
    // The start of a line that has not ended in the parts so far: it goes into the document in
    // one piece, as a part of a line already there would have the line laid out anew.
    QString heldLine_;
};

// How a script file was written, kept when it is saved again.
struct FileFormat {
    enum class Encoding { kUtf8, kWindows1252 };
    enum class LineEnd { kLf, kCrLf, kCr };
    Encoding encoding = Encoding::kUtf8;
    bool byteOrderMark = false;  // UTF-8 with the mark EF BB BF in front
    LineEnd lineEnd = LineEnd::kLf;
    // The file held NUL bytes, which a script never holds: a binary file, most likely.
    bool heldNul = false;
    friend bool operator==(const FileFormat&, const FileFormat&) = default;
};

// The characters of a script file's bytes: UTF-8 (a byte-order mark is noted and left out), or
// Windows-1252 when they are not valid UTF-8. The line end is that of the first line break.
QString DecodeScriptBytes(std::string_view bytes, FileFormat& format);
// The same in two steps, for a file that is decoded in parts: the format of the whole file,
// then the characters of each part (parts split after a line feed, which no character of
// either encoding holds, or before the first byte of a character; the byte-order mark belongs
// to the first part).
FileFormat ScanFileFormat(std::string_view bytes);
QString DecodePart(std::string_view part, const FileFormat& format);
// The bytes of a script file in its format, every line followed by the line break. Characters
// that Windows-1252 has no byte for are written as "?" and counted in unwritable.
std::string EncodeScriptText(const ScriptDocument& doc, const FileFormat& format,
                             int* unwritable = nullptr);
// "UTF-8  LF", "Windows-1252  CR LF" ...: the status bar's text of the format.
QString FormatText(const FileFormat& format);

}  // namespace brenvik::ide
