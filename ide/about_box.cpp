/*
 * Builds the whole dialog in its constructor: a sunken frame with the program icon beside the
 * product name and version, and below it an OK button that accepts the dialog.
 */
#include "ide/about_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/glyphs.h"

namespace brenvik::ide {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Brenvik"));
    setModal(true);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* iconPanel = new QFrame(bevel);
    iconPanel->setFrameShape(QFrame::Panel);
    iconPanel->setFrameShadow(QFrame::Sunken);
    auto* icon = new QLabel(iconPanel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setFixedSize(32, 32);
    auto* iconLayout = new QHBoxLayout(iconPanel);
    iconLayout->setContentsMargins(2, 2, 2, 2);
    iconLayout->addWidget(icon);

    auto* product = new QLabel(QStringLiteral("Brenvik"), bevel);
    product->setObjectName(QStringLiteral("ProductName"));
    // This is a copy of the label's font, so the bold face and the size take effect only when
    // setFont hands it back.
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSize(12);
    product->setFont(bold);
    auto* version = new QLabel(QStringLiteral("Version 1.01"), bevel);
    version->setObjectName(QStringLiteral("Version"));
    QFont small = version->font();
    small.setPointSize(8);
    version->setFont(small);

    // Made without a parent; inBevel takes ownership when addLayout nests it, and Qt then deletes
    // it with the dialog.
    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addStretch(1);
    auto* inBevel = new QHBoxLayout(bevel);
    inBevel->addWidget(iconPanel, 0, Qt::AlignTop);
    inBevel->addSpacing(12);
    inBevel->addLayout(texts, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(bevel);
    outer->addWidget(ok, 0, Qt::AlignHCenter);
    // Holds the dialog at its layout's size hint: the user cannot resize it, and it follows when a
    // text or font changes the space needed.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace brenvik::ide
