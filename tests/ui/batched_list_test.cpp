// The items of a dialog's list box, taken in batches: what the script reads is always right, a
// sorted list keeps its order and its duplicates, the selection survives a batch, and a long run
// of additions reaches the list box as one insertion instead of one per item.
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include "desktop/dialog/qt/batched_list.h"

using brenvik::desktop::qt::BatchedList;

namespace {

QStringList Items(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// "item" and the next value of x := x * 75 mod 65537: texts in no order, with some repeated.
QStringList Texts(int n) {
    QStringList texts;
    int x = 1;
    for (int i = 0; i < n; ++i) {
        x = x * 75 % 65537;
        texts << QStringLiteral("item%1").arg(x);
    }
    return texts;
}

}  // namespace

class BatchedListTest : public QObject {
    Q_OBJECT

  private slots:
    void aSortedListKeepsItsOrderAndItsDuplicates_data() {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("a few") << QStringList{"b", "A", "a", "B", "c"}
                               << QStringList{"A", "a", "b", "B", "c"};
        QStringList many;
        for (int i = 40; i > 0; --i)
            many << QStringLiteral("k%1").arg(i % 20, 2, 10, QLatin1Char('0'))
                 << QStringLiteral("K%1").arg(i % 20, 2, 10, QLatin1Char('0'));
        QStringList sorted = many;
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QTest::addRow("a batch of 80 with pairs that differ in case") << many << sorted;
    }
    void aSortedListKeepsItsOrderAndItsDuplicates() {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        // All at once, and one by one with a read after each (the list box takes each then).
        for (const bool readBetween : {false, true}) {
            QListWidget widget;
            BatchedList list(&widget, true);
            for (const QString& t : added) {
                list.add(t);
                if (readBetween) QCOMPARE(list.item(0).isEmpty(), false);
            }
            QCOMPARE(list.count(), expected.size());
            for (int i = 0; i < expected.size(); ++i)
                QCOMPARE(list.item(i), expected[i]);
            QCOMPARE(Items(widget), expected);
        }
    }

    void anUnsortedListKeepsTheOrderOfAdding() {
        QListWidget widget;
        BatchedList list(&widget, false);
        for (const QString& t : QStringList{"b", "a", "c"})
            list.add(t);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(1), QString("a"));
        QVERIFY(list.put(1, "x"));
        QVERIFY(list.erase(0));
        QCOMPARE(Items(widget), (QStringList{"x", "c"}));
        QVERIFY(!list.put(2, "y"));
        QVERIFY(!list.erase(-1));
        list.add("d");
        list.clear();
        QCOMPARE(list.count(), 0);
        QCOMPARE(widget.count(), 0);
    }

    void theSelectionSurvivesABatch() {
        QListWidget widget;
        BatchedList list(&widget, true);
        for (const QString& t : QStringList{"m", "c", "x"})
            list.add(t);
        QCOMPARE(list.item(1), QString("m"));
        widget.setCurrentRow(1);  // the user picks "m"
        for (const QString& t : Texts(100))
            list.add(t);  // all sort before "m"
        QCOMPARE(list.item(list.selected()), QString("m"));
        QCOMPARE(widget.currentItem()->text(), QString("m"));
    }

    // 100,000 additions in no order: the list box gets them as one insertion, shortly after
    // they came, without being read.
    void manyAdditionsReachTheListBoxInOneStep() {
        for (const bool sorted : {true, false}) {
            QListWidget widget;
            BatchedList list(&widget, sorted);
            QSignalSpy inserted(widget.model(), &QAbstractItemModel::rowsInserted);
            const QStringList texts = Texts(100000);
            for (const QString& t : texts)
                list.add(t);
            QCOMPARE(list.count(), 100000);
            QTRY_COMPARE(widget.count(), 100000);
            QCOMPARE(inserted.count(), 1);
            QStringList expected = texts;
            if (sorted) {
                std::stable_sort(expected.begin(), expected.end(),
                                 [](const QString& a, const QString& b) {
                                     return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                                 });
            }
            QCOMPARE(Items(widget), expected);
        }
    }

    void aListBoxThatIsGoneTakesNothing() {
        auto* widget = new QListWidget;
        BatchedList list(widget, true);
        list.add("a");
        delete widget;
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.item(0), QString());
        list.add("b");
        QCOMPARE(list.selected(), -1);
    }
};

QTEST_MAIN(BatchedListTest)
#include "batched_list_test.moc"
