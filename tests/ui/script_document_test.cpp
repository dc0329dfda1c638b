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

// Reads a ScriptDocument in the ways its users do: line by line as the engine, by CR LF offsets,
// and as the bytes of a file. The text sits in a QTextDocument with one separator per line break,
// whereas the offsets count two characters for it, so much of the testing is about mapping between
// the two. This helper fetches one line through the engine's Text type and turns it into a QString
// for comparison. Three of the tests take their cases from tables.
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
        QTest::addRow("a break at the end starts no line") << "A\n" << 1 << "A\r\n";
        QTest::addRow("empty lines") << "\n\nB\n" << 3 << "\r\n\r\nB\r\n";
        // The three kinds of break all come out as CR LF, whichever one was read.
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
        QCOMPARE(doc.crlfLength(), static_cast<int>(crlf.size()));
        // Loading a text is not an edit, so the document starts unmodified.
        QVERIFY(!doc.isModified());
    }

    void positionsMapBothWays() {
        // Empty lines and a line longer than the engine's 255 characters.
        const QString longLine(300, u'x');
        ScriptDocument doc;
        doc.setText(QStringLiteral("AB\n\n") + longLine + QStringLiteral("\nC"));
        const QString crlf = doc.crlfText();
        // AB and its break, the empty line's break, the 300 characters and their break, then C:
        // 309 in all.
        QCOMPARE(crlf.size(), 2 + 2 + 2 + 300 + 2 + 1);
        // characterCount() includes the separator that Qt keeps at the end of a document. That
        // last position maps both ways but has no character in the CR LF text, so the inner check
        // leaves it out.
        for (int qt = 0; qt < doc.textDocument()->characterCount(); ++qt) {
            const int offset = doc.crlfFromQt(qt);
            QCOMPARE(doc.qtFromCrlf(offset), qt);
            if (qt < doc.textDocument()->characterCount() - 1) {
                // A break is one position in Qt and maps to the CR of its pair, never to the LF.
                QCOMPARE(crlf[offset],
                         doc.textDocument()->characterAt(qt) == QChar::ParagraphSeparator
                             ? QChar(u'\r')
                             : doc.textDocument()->characterAt(qt));
            }
        }
        // Between CR and LF: the end of that line.
        QCOMPARE(doc.qtFromCrlf(3), 2);
        // An offset past the end is clamped to the last position, here 306: the 309 characters
        // less one for each of the three breaks.
        QCOMPARE(doc.qtFromCrlf(10000), doc.textDocument()->characterCount() - 1);
    }

    void lineSpans_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addRow("first") << 0 << 0 << 2;
        // AB and CR LF take offsets 0 to 3, so the empty line starts at 4 with length 0.
        QTest::addRow("empty line") << 1 << 4 << 0;
        // The span covers the whole line in the editor, not just the 255 characters that the
        // engine reads.
        QTest::addRow("long line in full") << 2 << 6 << 300;
        // 6 + 300 + 2 for the break gives 308.
        QTest::addRow("after the long line") << 3 << 308 << 1;
        // A line number past the end gives an empty span at the end of the text, 309.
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
        // Edits the QTextDocument directly, as an editor would, without telling ScriptDocument.
        // Line count, revision and modified flag must follow by themselves.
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
        // Serves twice: as the flag expected from decoding and as the line break style passed to
        // encoding.
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QByteArray>("saved");
        // Saving adds the missing break after the last line.
        QTest::addRow("LF") << QByteArray("A\nB") << "A\nB" << false << QByteArray("A\nB\n");
        QTest::addRow("CR LF kept") << QByteArray("A\r\nB\r\n") << "A\nB\n"
                                    << true << QByteArray("A\r\nB\r\n");
        QTest::addRow("UTF-8") << QByteArray("caf\xc3\xa9\n") << QStringLiteral("caf\u00e9\n")
                               << false << QByteArray("caf\xc3\xa9\n");
        // A lone 0xE9 followed by a space is not valid UTF-8, so the bytes are read as
        // Windows-1252, where 0x80 is the euro sign. Saving does not go back to that encoding.
        QTest::addRow("Windows-1252 written as UTF-8")
            << QByteArray("caf\xe9 \x80\n") << QStringLiteral("caf\u00e9 \u20ac\n") << false
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac\n");
        QTest::addRow("byte-order mark dropped")
            << QByteArray("\xef\xbb\xbfX") << "X" << false << QByteArray("X\n");
        // An empty document has no lines, so no final break is added and the file stays empty.
        QTest::addRow("empty") << QByteArray() << "" << false << QByteArray();
    }

    void fileBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, crlf);
        QFETCH(QByteArray, saved);
        // Starts as the opposite of the expected value, so a decoder that left the flag untouched
        // would fail.
        bool wasCrlf = !crlf;
        const QString decoded = brenvik::ide::DecodeScriptBytes(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), wasCrlf);
        QCOMPARE(wasCrlf, crlf);
        ScriptDocument doc;
        doc.setText(decoded);
        QCOMPARE(doc.text(), text);
        // Encodes the document's content rather than the input bytes, so the saved form goes
        // through setText as well.
        const std::string out = brenvik::ide::EncodeScriptText(doc, crlf);
        QCOMPARE(QByteArray(out.data(), static_cast<qsizetype>(out.size())), saved);
    }
};

QTEST_MAIN(ScriptDocumentTest)
#include "script_document_test.moc"
