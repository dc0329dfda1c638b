// Menus and toolbars as tables: one row per item, with the object name that tests and the
// other windows find it by, its caption, its shortcut and its handler.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <span>

namespace brenvik::ide {

// Initial states of an item.
enum ActionFlags : unsigned {
    kEnabled = 0,
    kDisabled = 1,
    kCheckable = 2,
};

template <class W>
struct ActionRow {
    const char* name;  // nullptr: a separator
    const char* caption;
    const char* shortcut;  // "" for none; several are separated by "|"
    void (W::*handler)();
    unsigned flags = kEnabled;
};

// Adds the rows' items to menu, made as children of owner and connected to its handlers. The
// items are also added to owner itself, so that their shortcuts work while its window is active.
template <class W>
void AddActions(QMenu* menu, W* owner, std::span<const ActionRow<W>> rows) {
    for (const ActionRow<W>& row : rows) {
        if (row.name == nullptr) {
            menu->addSeparator();
            continue;
        }
        auto* action = new QAction(QString::fromUtf8(row.caption), owner);
        action->setObjectName(QString::fromLatin1(row.name));
        if (row.shortcut[0] != '\0') {
            QList<QKeySequence> keys;
            for (const QString& key : QString::fromLatin1(row.shortcut).split(u'|'))
                keys << QKeySequence(key);
            action->setShortcuts(keys);
        }
        action->setEnabled((row.flags & kDisabled) == 0);
        action->setCheckable((row.flags & kCheckable) != 0);
        if (row.handler != nullptr)
            QObject::connect(action, &QAction::triggered, owner, row.handler);
        menu->addAction(action);
        owner->addAction(action);
    }
}

}  // namespace brenvik::ide
