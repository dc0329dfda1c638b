#include "ide/find_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brenvik::ide {
namespace {

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

FindDialog::FindDialog(Kind kind, QWidget* parent) : QDialog(parent) {
    const bool replace = kind == Kind::kReplace;
    setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);

    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("FindText"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fi&nd what:"), find_);
    if (replace) {
        replace_ = new QLineEdit(this);
        replace_->setObjectName(QStringLiteral("ReplaceText"));
        fields->addRow(QStringLiteral("Re&place with:"), replace_);
    }

    matchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
    matchCase_->setObjectName(QStringLiteral("MatchCase"));
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    wholeWord_->setObjectName(QStringLiteral("WholeWord"));
    regex_ = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    regex_->setObjectName(QStringLiteral("RegularExpression"));
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    up_ = new QRadioButton(QStringLiteral("&Up"), direction);
    up_->setObjectName(QStringLiteral("Up"));
    down_ = new QRadioButton(QStringLiteral("&Down"), direction);
    down_->setObjectName(QStringLiteral("Down"));
    down_->setChecked(true);
    auto* dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(up_);
    dirLayout->addWidget(down_);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(wholeWord_);
    left->addWidget(matchCase_);
    left->addWidget(regex_);
    left->addWidget(direction);

    auto* findNext = Button("FindNext", QStringLiteral("&Find Next"), this);
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, &FindDialog::findRequested);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext);
    if (replace) {
        auto* one = Button("Replace", QStringLiteral("&Replace"), this);
        auto* all = Button("ReplaceAll", QStringLiteral("Replace &All"), this);
        connect(one, &QPushButton::clicked, this, [this] { emit replaceRequested(false); });
        connect(all, &QPushButton::clicked, this, [this] { emit replaceRequested(true); });
        buttons->addWidget(one);
        buttons->addWidget(all);
    }
    auto* cancel = Button("Cancel", QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left, 1);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

QString FindDialog::findText() const {
    return find_->text();
}

QString FindDialog::replaceText() const {
    return replace_ != nullptr ? replace_->text() : QString();
}

FindOptions FindDialog::options() const {
    FindOptions o;
    o.down = !up_->isChecked();
    o.matchCase = matchCase_->isChecked();
    o.wholeWord = wholeWord_->isChecked();
    o.regex = regex_->isChecked();
    return o;
}

void FindDialog::setFindText(const QString& text) {
    find_->setText(text);
}

}  // namespace brenvik::ide
