#include "ide/make_exe_dialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include "ide/help.h"
#include "ide/prompts.h"
#include "makeexe/desktop_entry.h"
#include "makeexe/launcher_image.h"

namespace brenvik::ide {
namespace {

constexpr int kValueWidth = 184;  // the value labels' width
constexpr int kIconSize = 32;
// How long update-desktop-database may take before the dialog goes on without it.
constexpr int kUpdateTimeoutMs = 5000;

// Plain text keeps a file name that looks like markup from being rendered as rich text. The fixed
// width keeps the dialog's size independent of the name's length, so a long name is cut off.
QLabel* MakeValue(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(kValueWidth);
    return label;
}

// Goes through the bytes of an icon file so that Qt's ICO reader does the decoding. The format is
// named rather than detected, and the image is null if that reader is not available or rejects the
// bytes.
QImage IconPicture(const makeexe::IconImage& image) {
    const std::vector<unsigned char> file = makeexe::IconFileBytes(image);
    return QImage::fromData(file.data(), static_cast<int>(file.size()), "ICO");
}

// Buttons in a QDialog are auto-default unless told otherwise, and would take over the Enter key
// when focused. Switching that off leaves OK, made the default in the constructor, as the button
// Enter presses.
QPushButton* MakeButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

MakeExeDialog::MakeExeDialog(const QString& caption, Prompts& prompts, Help& help, QWidget* parent)
    : QDialog(parent), caption_(caption), prompts_(prompts), help_(help) {
    setObjectName(QStringLiteral("MakeEXEDlg"));
    setWindowTitle(QStringLiteral("Make EXE"));
    setModal(true);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);

    // FormCreate: the launcher's name from the caption, the launcher's own icon.
    exeName_ = MakeValue(
        "Exename", QString::fromStdString(makeexe::LauncherName(caption.toStdString())), bevel);
    iconName_ = MakeValue("Iconname", QStringLiteral("(default)"), bevel);

    auto* iconPanel = new QFrame(bevel);
    iconPanel->setFrameShape(QFrame::Panel);
    iconPanel->setFrameShadow(QFrame::Sunken);
    iconPic_ = new QLabel(iconPanel);
    iconPic_->setObjectName(QStringLiteral("IconPic"));
    iconPic_->setFixedSize(kIconSize, kIconSize);
    auto* iconLayout = new QHBoxLayout(iconPanel);
    iconLayout->setContentsMargins(2, 2, 2, 2);
    iconLayout->addWidget(iconPic_);
    ShowIcon(makeexe::SlotIcon(makeexe::LauncherImage()));

    auto* changeIcon = MakeButton("ChangeIconBtn", QStringLiteral("Change Icon"), bevel);
    connect(changeIcon, &QPushButton::clicked, this, &MakeExeDialog::ChangeIconBtnClick);

    addToMenu_ = new QCheckBox(QStringLiteral("Add to the applications menu"), bevel);
    addToMenu_->setObjectName(QStringLiteral("AddToMenuBox"));

    auto* grid = new QGridLayout(bevel);
    grid->addWidget(new QLabel(QStringLiteral("EXE file name:"), bevel), 0, 0);
    grid->addWidget(exeName_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Icon file name:"), bevel), 1, 0);
    grid->addWidget(iconName_, 1, 1);
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(iconPanel);
    iconRow->addSpacing(8);
    iconRow->addWidget(changeIcon);
    iconRow->addStretch(1);
    grid->addLayout(iconRow, 2, 1);
    grid->addWidget(addToMenu_, 3, 0, 1, 2);

    auto* ok = MakeButton("OKBtn", QStringLiteral("OK"), this);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    auto* cancel = MakeButton("CancelBtn", QStringLiteral("Cancel"), this);
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* helpBtn = MakeButton("HelpBtn", QStringLiteral("Help"), this);
    helpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(ok, &QPushButton::clicked, this, &MakeExeDialog::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpBtn, &QPushButton::clicked, this, &MakeExeDialog::HelpBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(helpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MakeExeDialog::Run(const QString& caption, Prompts& prompts, Help& help, QWidget* parent) {
    MakeExeDialog dialog(caption, prompts, help, parent);
    dialog.exec();
}

void MakeExeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void MakeExeDialog::ShowIcon(const makeexe::IconImage& image) {
    iconPic_->setPixmap(QPixmap::fromImage(IconPicture(image)));
}

QString MakeExeDialog::SelectIcon() {
    if (chooseIcon_) return chooseIcon_();
    QFileDialog dialog(this, QStringLiteral("Select Icon"));
    dialog.setNameFilter(QStringLiteral("Icon files (*.ico)"));
    dialog.setDefaultSuffix(QStringLiteral("ico"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void MakeExeDialog::ChangeIconBtnClick() {
    const QString file = SelectIcon();
    if (file.isEmpty()) return;
    iconFile_ = file;
    iconName_->setText(QFileInfo(file).fileName());
    const QPixmap picture(file);
    if (picture.isNull()) {
        iconPic_->clear();
        prompts_.warn(QStringLiteral("%1 is not an icon").arg(file));
        return;
    }
    iconPic_->setPixmap(picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio));
}

void MakeExeDialog::OKBtnClick() {
    const makeexe::Request request{caption_.toStdString(), QDir::currentPath().toStdString(),
                                   iconFile_.toStdString()};
    const makeexe::Outcome made = makeexe::MakeLauncher(request, makeexe::LauncherImage());
    if (!made.written()) {
        prompts_.warn(QString::fromStdString(made.warning));
    } else if (addToMenu_->isChecked()) {
        const QString failure = AddToMenu(made);
        if (!failure.isEmpty()) prompts_.warn(failure);
    }
    accept();
}

QString MakeExeDialog::AddToMenu(const makeexe::Outcome& made) {
    const std::string name = makeexe::LauncherName(caption_.toStdString());
    const std::string dataHome = makeexe::UserDataHome();
    const QString iconPath = QString::fromStdString(makeexe::MenuIconPath(dataHome, name));
    QDir().mkpath(QFileInfo(iconPath).path());
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !IconPicture(made.icon).save(&buffer, "PNG")) {
        return QStringLiteral("Cannot write %1").arg(iconPath);
    }
    const std::string iconFailure =
        makeexe::WriteProgramFile(QFile::encodeName(iconPath).toStdString(),
                                  std::span(reinterpret_cast<const unsigned char*>(png.constData()),
                                            static_cast<std::size_t>(png.size())),
                                  0644);
    if (!iconFailure.empty()) {
        return QStringLiteral("Cannot write %1: %2")
            .arg(iconPath, QString::fromStdString(iconFailure));
    }
    const std::string entry = makeexe::DesktopEntryPath(dataHome, name);
    const std::string failure = makeexe::WriteTextFile(
        entry, makeexe::DesktopEntryText(name, made.path, iconPath.toStdString()));
    if (!failure.empty()) {
        return QStringLiteral("Cannot add %1 to the applications menu: %2")
            .arg(QString::fromStdString(name), QString::fromStdString(failure));
    }
    const QString update =
        QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!update.isEmpty()) {
        QProcess process;
        process.start(update, {QFileInfo(QString::fromStdString(entry)).path()});
        if (!process.waitForFinished(kUpdateTimeoutMs)) process.kill();
    }
    return {};
}

void MakeExeDialog::HelpBtnClick() {
    help_.jump(QString::fromLatin1(kMakeExeTopic));
}

}  // namespace brenvik::ide
