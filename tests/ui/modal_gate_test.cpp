// A stop from outside closes the open dialogs and refuses new ones: boxes answer as if
// cancelled without being shown.
#include <QInputDialog>
#include <QMessageBox>
#include <QtTest>

#include "modal.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_input_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_modal_gate.h"

using namespace brenvik::platform;
using brenvik::uitest::OnModal;

class ModalGateTest : public QObject {
    Q_OBJECT

  private slots:
    void closesOpenDialogsAndRefusesNewOnes() {
        QVERIFY(!ModalGate::refused());
        // A box inside an input box, as a nested modal loop would have them.
        OnModal<QInputDialog>([](QInputDialog*) {
            OnModal<QMessageBox>([](QMessageBox*) { ModalGate::closeAllAndRefuse(); });
            QtMessageBox inner;
            QCOMPARE(inner.show("inner", "c", 0x24), 7);  // closed: No
        });
        QtInputBox input;
        std::string text = "kept";
        QVERIFY(!input.ask("c", "p", text));
        QCOMPARE(text, std::string("kept"));
        QVERIFY(ModalGate::refused());
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // From now on nothing is shown.
        QtMessageBox box;
        QCOMPARE(box.show("t", "c", 0x21), 2);
        QCOMPARE(box.show("t", "c", 0x40), 1);
        QVERIFY(!input.ask("c", "p", text));
        QtFileDialog files;
        std::string name = "x";
        QVERIFY(!files.open("t", "", name));
        QCOMPARE(name, std::string("x"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(ModalGateTest)
#include "modal_gate_test.moc"
