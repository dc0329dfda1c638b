// A small Qt program for the control tests: a window with an edit field, a check box and a menu,
// that writes every change to standard output ("name:TEXT", "wrap:1", "menu:Greet"), or with
// --question a message box that writes the button it was answered with ("answer:Discard"), or
// with --many N a list of N items "Item 1" .. "Item N" (for the benchmark of large trees).
//
//   controls_test_form [--question | --many N] TITLE
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--question")) {
        QMessageBox box(QMessageBox::Question, args[1], QStringLiteral("Save the changes?"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.exec();
        Say(QStringLiteral("answer:") + (box.clickedButton() != nullptr
                                             ? box.clickedButton()->text().remove(QLatin1Char('&'))
                                             : QString()));
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("--many")) {
        QMainWindow window;
        window.setWindowTitle(args[2]);
        auto* list = new QListWidget;
        const int n = args[1].toInt();
        for (int i = 1; i <= n; ++i)
            list->addItem(QStringLiteral("Item %1").arg(i));
        window.setCentralWidget(list);
        window.show();
        Say(QStringLiteral("ready"));
        return app.exec();
    }
    if (args.size() != 1) {
        std::fputs("usage: controls_test_form [--question | --many N] TITLE\n", stderr);
        return 2;
    }
    QMainWindow window;
    window.setWindowTitle(args[0]);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    QAction* greet = file->addAction(QStringLiteral("Greet"));
    QObject::connect(greet, &QAction::triggered, [] { Say(QStringLiteral("menu:Greet")); });
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* name = new QLineEdit;
    name->setAccessibleName(QStringLiteral("Name"));
    layout->addWidget(name);
    auto* wrap = new QCheckBox(QStringLiteral("Wrap lines"));
    layout->addWidget(wrap);
    window.setCentralWidget(central);
    QObject::connect(name, &QLineEdit::textChanged,
                     [](const QString& text) { Say(QStringLiteral("name:") + text); });
    QObject::connect(wrap, &QCheckBox::toggled,
                     [](bool on) { Say(QStringLiteral("wrap:") + (on ? "1" : "0")); });
    window.show();
    Say(QStringLiteral("ready"));
    return app.exec();
}
