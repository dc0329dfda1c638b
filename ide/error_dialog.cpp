#include "ide/error_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace brenvik::ide {
namespace {

constexpr const char* kCaption = "Script Error";
constexpr int kValueWidth = 260;  // the value labels' width
constexpr int kPictureSize = 32;

QLabel* MakeCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

QLabel* MakeValue(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // The texts come from a script, and QLabel's automatic format could take an angle-bracketed
    // word in them for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedWidth(kValueWidth);
    return label;
}

}  // namespace

ErrorDialog::ErrorDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ErrorDlg"));
    setWindowTitle(QLatin1String(kCaption));
    setModal(true);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* picture = new QLabel(bevel);
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kPictureSize, kPictureSize));
    picture->setFixedSize(kPictureSize, kPictureSize);

    lineNo_ = MakeValue("tcLineNo", bevel);
    command_ = MakeValue("tcCommand", bevel);
    errMsg_ = MakeValue("tcErrMsg", bevel);
    // Room for two lines of the command; a longer one is cut off by the label.
    command_->setWordWrap(true);
    command_->setFixedHeight(2 * command_->fontMetrics().lineSpacing());
    lineNo_->setFixedHeight(lineNo_->fontMetrics().lineSpacing());
    errMsg_->setFixedHeight(errMsg_->fontMetrics().lineSpacing());

    auto* grid = new QGridLayout;
    grid->addWidget(MakeCaption(QStringLiteral("Line No:"), bevel), 0, 0);
    grid->addWidget(lineNo_, 0, 1);
    grid->addWidget(MakeCaption(QStringLiteral("Command:"), bevel), 1, 0);
    grid->addWidget(command_, 1, 1);
    grid->addWidget(MakeCaption(QStringLiteral("Error:"), bevel), 2, 0);
    grid->addWidget(errMsg_, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* inBevel = new QHBoxLayout(bevel);
    inBevel->addWidget(picture, 0, Qt::AlignTop);
    inBevel->addSpacing(8);
    inBevel->addLayout(grid);

    okBtn_ = new QPushButton(QStringLiteral("OK"), this);
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    okBtn_->setDefault(true);
    okBtn_->setAutoDefault(true);
    helpBtn_ = new QPushButton(QStringLiteral("&Help"), this);
    helpBtn_->setObjectName(QStringLiteral("HelpBtn"));
    helpBtn_->setAutoDefault(false);
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpBtn_, &QPushButton::clicked, this, &ErrorDialog::helpRequested);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okBtn_);
    buttons->addWidget(helpBtn_);
    buttons->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(bevel);
    outer->addLayout(buttons);
    // A dialog frame: the size follows the contents and cannot be dragged.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    okBtn_->setFocus();
}

QString ReportText(const engine::ErrorReport& report) {
    return QLatin1String(kCaption) + QStringLiteral("\nLine No: ") +
           QString::number(report.lineNumber) + QStringLiteral("\nCommand: ") +
           platform::ShownText(report.command) + QStringLiteral("\nError: ") +
           platform::ShownText(report.message) + u'\n';
}

void ErrorDialog::setReport(const engine::ErrorReport& report) {
    report_ = report;
    lineNo_->setText(QString::number(report.lineNumber));
    command_->setText(platform::ShownText(report.command));
    errMsg_->setText(platform::ShownText(report.message));
}

void ErrorDialog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(ReportText(report_));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ErrorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen it opens on, also when a window owns it.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

}  // namespace brenvik::ide
