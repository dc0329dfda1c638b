// The script document: the editor's lines as the engine reads them, the CR LF positions, and
// the bytes of a script file.
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "engine/text.h"
#include "ide/script_document.h"

using brenvik::ide::ScriptDocument;
using brenvik::ide::TextSpan;

namespace {

// Puts text into a script document and checks the forms it comes out in: numbered lines for the
// engine, one CR LF string with positions mapped to and from Qt's, and file bytes. Line reads
// through the engine's own Text buffer, so the engine's length limit applies to what it returns.
// File bytes go the whole way round: decoding fills in a format, the document holds the text, and
// encoding uses the same format to write it back. Line numbers and positions count from zero
// throughout.
QString Line(const ScriptDocument& doc, int i) {
    brenvik::engine::Text t;
    doc.readLine(i, t);
    return QString::fromStdU32String(std::u32string(t.view()));
}

}  // namespace

class ScriptDocumentTest : public QObject {
    Q_OBJECT

  private slots:
    void lines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("crlf");
        QTest::addRow("empty") << "" << 0 << "";
        QTest::addRow("one line") << "A" << 1 << "A";
        // The final break adds no line to the count but stays in the CR LF text: one line, three
        // characters.
        QTest::addRow("a break at the end starts no line") << "A\n" << 1 << "A\r\n";
        QTest::addRow("empty lines") << "\n\nB\n" << 3 << "\r\n\r\nB\r\n";
        QTest::addRow("CR LF and CR read as breaks") << "A\r\nB\rC" << 3 << "A\r\nB\r\nC";
    }

    void lines() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(QString, crlf);
        ScriptDocument doc;
        doc.setText(text);
        QCOMPARE(doc.editorLineCount(), lines);
        QCOMPARE(doc.lineCount(), lines);
        QCOMPARE(doc.crlfText(), crlf);
        // The length is asked for separately from the text, so the two have to agree. The cast is
        // there because QCOMPARE wants the same type on both sides.
        QCOMPARE(doc.crlfLength(), static_cast<int>(crlf.size()));
        // Loading a text does not count as an edit, even when its breaks were converted.
        QVERIFY(!doc.isModified());
    }

    void positionsMapBothWays() {
        // Empty lines and a line longer than the engine's 255 characters.
        const QString longLine(300, u'x');
        ScriptDocument doc;
        doc.setText(QStringLiteral("AB\n\n") + longLine + QStringLiteral("\nC"));
        const QString crlf = doc.crlfText();
        // AB and its break, the empty line's break, the long line and its break, then C: 309 in
        // all. The long line counts in full here, although the engine reads less of it.
        QCOMPARE(crlf.size(), 2 + 2 + 2 + 300 + 2 + 1);
        // characterCount includes the separator Qt keeps after the last block, so the loop also
        // visits the position at the very end of the text.
        for (int qt = 0; qt < doc.textDocument()->characterCount(); ++qt) {
            // Each break before a position adds one to its offset: Qt's 3, the empty line, is
            // offset 4, and Qt's 4, the first x, is offset 6.
            const int offset = doc.crlfFromQt(qt);
            QCOMPARE(doc.qtFromCrlf(offset), qt);
            // The end position maps to offset 309, one past the last character, so there is
            // nothing to compare there.
            if (qt < doc.textDocument()->characterCount() - 1) {
                // Qt holds a break as one paragraph separator; its position maps to the CR of the
                // pair, not to the LF.
                QCOMPARE(crlf[offset],
                         doc.textDocument()->characterAt(qt) == QChar::ParagraphSeparator
                             ? QChar(u'\r')
                             : doc.textDocument()->characterAt(qt));
            }
        }
        // Between CR and LF: the end of that line.
        QCOMPARE(doc.qtFromCrlf(3), 2);
        // An offset past the end is held to the last position, 306 here, so a stale offset still
        // gives a usable cursor place.
        QCOMPARE(doc.qtFromCrlf(10000), doc.textDocument()->characterCount() - 1);
    }

    void lineSpans_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addRow("first") << 0 << 0 << 2;
        QTest::addRow("empty line") << 1 << 4 << 0;
        QTest::addRow("long line in full") << 2 << 6 << 300;
        // The long line starts at 6 and takes 300 characters and a two-character break, so C is at
        // 308. A span leaves the break out.
        QTest::addRow("after the long line") << 3 << 308 << 1;
        // A line that does not exist gives an empty span at the end of the text, 309, rather than
        // an error value.
        QTest::addRow("past the end") << 4 << 309 << 0;
    }

    void lineSpans() {
        QFETCH(int, line);
        QFETCH(int, start);
        QFETCH(int, length);
        ScriptDocument doc;
        doc.setText(QStringLiteral("AB\n\n") + QString(300, u'x') + QStringLiteral("\nC"));
        QCOMPARE(doc.crlfLineSpan(line), (TextSpan{start, length}));
    }

    void engineReadsTheEditedText() {
        ScriptDocument doc;
        doc.setText(QStringLiteral("INFO a\nINFO b"));
        const auto first = doc.revision();
        QCOMPARE(Line(doc, 1), QStringLiteral("INFO b"));
        // The text is changed through a cursor on the Qt document, as typing would change it, and
        // not through setText. The document has to notice this by itself.
        QTextCursor c(doc.textDocument());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("\nINFO \u00e9"));
        QVERIFY(doc.isModified());
        QVERIFY(doc.revision() != first);
        QCOMPARE(doc.lineCount(), 3);
        QCOMPARE(Line(doc, 2), QStringLiteral("INFO \u00e9"));
        // The engine reads at most 255 characters of a line.
        doc.setText(QString(300, u'y'));
        QCOMPARE(Line(doc, 0), QString(255, u'y'));
    }

    void fileBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("heldNul");
        QTest::addColumn<QByteArray>("saved");
        // A last line without a break gets one when saved, in the file's own style.
        QTest::addRow("LF") << QByteArray("A\nB") << "A\nB"
                            << "UTF-8  LF" << false << QByteArray("A\nB\n");
        QTest::addRow("CR LF kept") << QByteArray("A\r\nB\r\n") << "A\nB\n"
                                    << "UTF-8  CR LF" << false << QByteArray("A\r\nB\r\n");
        QTest::addRow("CR kept") << QByteArray("A\rB\r") << "A\nB\n"
                                 << "UTF-8  CR" << false << QByteArray("A\rB\r");
        QTest::addRow("UTF-8") << QByteArray("caf\xc3\xa9\n") << QStringLiteral("caf\u00e9\n")
                               << "UTF-8  LF" << false << QByteArray("caf\xc3\xa9\n");
        // The byte E9 followed by a space is not valid UTF-8, so the bytes are read as
        // Windows-1252, where 80 is the euro sign. Saving gives back the same single bytes.
        QTest::addRow("Windows-1252 kept")
            << QByteArray("caf\xe9 \x80\r\n") << QStringLiteral("caf\u00e9 \u20ac\n")
            << "Windows-1252  CR LF" << false << QByteArray("caf\xe9 \x80\r\n");
        // The mark goes into the format and not into the text, so it takes up no position in the
        // editor. With no break to go by, the format is LF.
        QTest::addRow("byte-order mark kept")
            << QByteArray("\xef\xbb\xbfX") << "X"
            << "UTF-8 BOM  LF" << false << QByteArray("\xef\xbb\xbfX\n");
        // The length is given because a plain C string would end at the NUL. The NUL stays in the
        // text and in the saved bytes; the flag just records that it was there.
        QTest::addRow("NUL noted") << QByteArray("A\0B\n", 4) << QString::fromUtf16(u"A\0B\n", 4)
                                   << "UTF-8  LF" << true << QByteArray("A\0B\n", 4);
        // An empty file stays empty: no final break is added when there is no line.
        QTest::addRow("empty") << QByteArray() << ""
                               << "UTF-8  LF" << false << QByteArray();
    }

    void fileBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(bool, heldNul);
        QFETCH(QByteArray, saved);
        brenvik::ide::FileFormat read;
        const QString decoded = brenvik::ide::DecodeScriptBytes(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), read);
        QCOMPARE(brenvik::ide::FormatText(read), format);
        QCOMPARE(read.heldNul, heldNul);
        ScriptDocument doc;
        doc.setText(decoded);
        QCOMPARE(doc.text(), text);
        // The format filled in by the decoding is handed back unchanged, which is how encoding,
        // mark and kind of break survive an edit.
        const std::string out = brenvik::ide::EncodeScriptText(doc, read);
        QCOMPARE(QByteArray(out.data(), static_cast<qsizetype>(out.size())), saved);
    }

    void charactersWindows1252CannotHoldAreCounted() {
        ScriptDocument doc;
        doc.setText(QStringLiteral("caf\u00e9 \u4e2d\u6587"));
        brenvik::ide::FileFormat format;
        format.encoding = brenvik::ide::FileFormat::Encoding::kWindows1252;
        int unwritable = 0;
        const std::string out = brenvik::ide::EncodeScriptText(doc, format, &unwritable);
        QCOMPARE(unwritable, 2);
        // Each character that does not fit becomes one question mark, while é is still written as
        // its single byte. The final LF comes from the format's default, as only the encoding was
        // set.
        QCOMPARE(QByteArray::fromStdString(out), QByteArray("caf\xe9 ??\n"));
    }
};

QTEST_MAIN(ScriptDocumentTest)
#include "script_document_test.moc"
