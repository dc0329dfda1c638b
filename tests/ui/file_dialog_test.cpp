// The file dialog: the filter text turned into Qt's name filters, the title, the file chosen
// last time offered again, the full path of the chosen file, Cancel.
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "modal.h"
#include "platform/qt/qt_file_dialog.h"

using brenvik::platform::NameFiltersFrom;
using brenvik::platform::QtFileDialog;
using brenvik::uitest::OnModal;

class FileDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void filtersBecomeNameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // The text is read as pairs of description and pattern, split at "|". A description that
        // already ends in its own pattern in brackets does not get it a second time.
        QTest::newRow("one pair") << "TXT file (*.txt)|*.txt" << QStringList{"TXT file (*.txt)"};
        QTest::newRow("every file") << "All files (*.*)|*.*" << QStringList{"All files (*)"};
        QTest::newRow("two pairs")
            << "Text|*.txt|All|*.*" << QStringList{"Text (*.txt)", "All (*)"};
        QTest::newRow("patterns split at ;")
            << "Docs|*.doc;*.TXT" << QStringList{"Docs (*.doc *.TXT)"};
        QTest::newRow("description names other patterns")
            << "Pictures (bitmaps)|*.bmp" << QStringList{"Pictures (bitmaps) (*.bmp)"};
        QTest::newRow("no description") << "|*.ini" << QStringList{"*.ini (*.ini)"};
        // Three pieces make one pair and a remainder, and Orphan has no pattern to go with it.
        QTest::newRow("description without pattern is left out")
            << "Text|*.txt|Orphan" << QStringList{"Text (*.txt)"};
        QTest::newRow("empty pattern is left out")
            << "Nothing||Text|*.txt" << QStringList{"Text (*.txt)"};
        QTest::newRow("empty filter") << "" << QStringList{};
    }

    void filtersBecomeNameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(NameFiltersFrom(filter.toStdString()), expected);
    }

    void choosesAFileAndOffersItAgain() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        std::ofstream(path.toStdString()) << "x";

        QString title;
        QStringList filters;
        OnModal<QFileDialog>([&](QFileDialog* d) {
            title = d->windowTitle();
            filters = d->nameFilters();
            d->setDirectory(dir.path());
            // Typed into the file name field, which has the focus, and taken with Return.
            QWidget* field = QApplication::focusWidget();
            QVERIFY(field != nullptr);
            QTest::keyClicks(field, QStringLiteral("notes.txt"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        QtFileDialog dialog;
        std::string fileName;
        QVERIFY(dialog.open("Open a text", "TXT file (*.txt)|*.txt", fileName));
        QCOMPARE(QString::fromStdString(fileName), QFileInfo(path).absoluteFilePath());
        QCOMPARE(title, QStringLiteral("Open a text"));
        QCOMPARE(filters, QStringList{"TXT file (*.txt)"});

        // Cancelled: false, and the name it opened with stays.
        QString openedIn;
        QStringList selected;
        OnModal<QFileDialog>([&](QFileDialog* d) {
            openedIn = d->directory().absolutePath();
            selected = d->selectedFiles();
            d->reject();
        });
        const std::string before = fileName;
        QVERIFY(!dialog.open("Again", "", fileName));
        QCOMPARE(fileName, before);
        QCOMPARE(openedIn, QDir(dir.path()).absolutePath());
        QCOMPARE(selected, QStringList{QFileInfo(path).absoluteFilePath()});
    }
};

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
