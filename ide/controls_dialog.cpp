/*
 * Lets the user list the controls of a window found by its title and copy a reference to one of
 * them. The List button runs listControls, which refills the list and the status line; the Copy
 * button or a double click runs copyChosen, which puts the current row on the clipboard.
 */
#include "ide/controls_dialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/controls/control_name.h"
#include "desktop/controls/controls.h"

namespace brenvik::ide {

// Both service pointers are used anew at each listing, so they must stay valid as long as the
// dialog can list. The widgets start without a parent; the layouts make them children of the
// dialog, which then deletes them.
ControlsDialog::ControlsDialog(platform::Accessibility* accessibility,
                               platform::WindowSystem* windows, QWidget* parent)
    : QDialog(parent),
      accessibility_(accessibility),
      windows_(windows),
      title_(new QLineEdit),
      controls_(new QListWidget),
      status_(new QLabel) {
    setObjectName(QStringLiteral("ControlsDlg"));
    setWindowTitle(QStringLiteral("Controls"));
    title_->setObjectName(QStringLiteral("TitleEdit"));
    controls_->setObjectName(QStringLiteral("ControlsList"));
    status_->setObjectName(QStringLiteral("StatusLabel"));
    auto* list = new QPushButton(QStringLiteral("&List"));
    list->setObjectName(QStringLiteral("ListBtn"));
    // Enter in the title field thus starts a listing.
    list->setDefault(true);
    auto* copy = new QPushButton(QStringLiteral("&Copy"));
    copy->setObjectName(QStringLiteral("CopyBtn"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(copy, QDialogButtonBox::ActionRole);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Window &title begins with:")));
    row->addWidget(title_, 1);
    row->addWidget(list);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(controls_, 1);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    connect(list, &QPushButton::clicked, this, [this] { listControls(title_->text()); });
    connect(copy, &QPushButton::clicked, this, &ControlsDialog::copyChosen);
    // The signal passes the item, but the slot takes no argument: the double click has already
    // made that item the current one.
    connect(controls_, &QListWidget::itemDoubleClicked, this, &ControlsDialog::copyChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(480, 400);
}

void ControlsDialog::listControls(const QString& title) {
    // Cleared before the lookup, so a failed one does not leave the references of an earlier
    // window to be copied.
    controls_->clear();
    const std::u32string wanted = title.toStdU32String();
    const std::unique_ptr<platform::ControlTree> tree =
        desktop::OpenWindowControls(accessibility_, windows_, wanted);
    // No tree means there is nothing to list; the status line repeats the title that was looked
    // for.
    if (!tree) {
        status_->setText(QStringLiteral("No window's controls found for \"%1\".").arg(title));
        return;
    }
    // Each reference is copied into the list as text, so the rows stay usable after the tree is
    // released on return.
    for (const std::u32string& ref : desktop::ControlReferences(tree->controls())) {
        controls_->addItem(QString::fromStdU32String(ref));
    }
    status_->setText(QStringLiteral("%1 controls").arg(controls_->count()));
    // Choosing the first row lets Copy work straight after a listing.
    if (controls_->count() > 0) controls_->setCurrentRow(0);
}

void ControlsDialog::copyChosen() {
    // With no current row, as after a failed listing, the clipboard keeps what it had.
    if (QListWidgetItem* item = controls_->currentItem()) {
        QGuiApplication::clipboard()->setText(item->text());
    }
}

}  // namespace brenvik::ide
