// The script named on veltra's command line: ".VLT" appended to a name without extension, the
// 127-character cut, and which names are scripts.
#include <QtTest>

#include "engine/text_codec.h"
#include "ide/script_name.h"

using brenvik::engine::EncodeUtf8;
using brenvik::engine::TextFromUtf8;

// Runs a table of command line arguments through ScriptNameFromArgument and checks both the
// resulting name and whether HasScriptExtension accepts it. Arguments go from QString through
// UTF-8 into the engine's text type, and the result comes back the same way for comparison.
class ScriptNameTest : public QObject {
    Q_OBJECT

  private slots:
    void namesFromTheCommandLine_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isScript");
        // 123 characters plus the four of ".VLT" make exactly 127, the longest name that is kept
        // whole.
        const QString a123(123, u'a');
        QTest::newRow("no extension") << "hello"
                                      << "hello.VLT" << true;
        QTest::newRow("lower case") << "hello.vlt"
                                    << "hello.vlt" << true;
        QTest::newRow("mixed case") << "HELLO.Vlt"
                                    << "HELLO.Vlt" << true;
        QTest::newRow("other extension") << "TEST.TXT"
                                         << "TEST.TXT" << false;
        QTest::newRow("two extensions") << "a.vlt.bak"
                                        << "a.vlt.bak" << false;
        QTest::newRow("dot alone") << "x."
                                   << "x." << false;
        // The dot lies before the last backslash, so the name counts as having no extension.
        QTest::newRow("dot in a DOS directory") << "my.dir\\job"
                                                << "my.dir\\job.VLT" << true;
        QTest::newRow("dot in a directory") << "../job"
                                            << "../job.VLT" << true;
        QTest::newRow("drive") << "C:JOB"
                               << "C:JOB.VLT" << true;
        QTest::newRow("extension before a separator") << "a.vlt/b"
                                                      << "a.vlt/b.VLT" << true;
        QTest::newRow("accented letters are not upper-cased") << "x.vlté"
                                                              << "x.vlté" << false;
        QTest::newRow("123 characters: room for .VLT") << a123 << a123 + ".VLT" << true;
        // 124 characters plus ".VLT" would be 128. The cut to 127 leaves ".VL", which is not a
        // script's extension.
        QTest::newRow("124 characters: .VL") << a123 + "b" << a123 + "b.VL" << false;
        QTest::newRow("130 characters: cut, nothing appended")
            << QString(130, u'c') << QString(127, u'c') << false;
        // The argument has 131 characters; cutting it to 127 drops ".txt" and leaves a name that
        // ends in ".vlt", so the check sees the name after the cut.
        QTest::newRow("cut keeps an extension within 127")
            << a123 + ".vlt.txt" << a123 + ".vlt" << true;
    }

    void namesFromTheCommandLine() {
        QFETCH(QString, argument);
        QFETCH(QString, name);
        QFETCH(bool, isScript);
        const auto got = brenvik::ide::ScriptNameFromArgument(TextFromUtf8(argument.toStdString()));
        QCOMPARE(QString::fromStdString(EncodeUtf8(got.view())), name);
        QCOMPARE(brenvik::ide::HasScriptExtension(got), isScript);
    }
};

QTEST_MAIN(ScriptNameTest)
#include "script_name_test.moc"
