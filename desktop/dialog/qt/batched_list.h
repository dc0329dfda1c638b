// The items of a script dialog's list box, taken in batches. A script adds items one line at a
// time; a list box that took each at once would insert it into its model and lay itself out
// again, line after line, and a sorted one would search for the place item by item. Here an added
// item waits with the others added since the last batch, and the batch goes into the list box in
// one step: when the list box is read or changed otherwise, and shortly after the first item of
// the batch came, so that the dialog shows the items as they come in.
#pragma once

#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace brenvik::desktop::qt {

class BatchedList {
  public:
    // A sorted list keeps its items in ascending order without regard to case, duplicates in the
    // order they came.
    BatchedList(QListWidget* list, bool sorted);
    ~BatchedList();
    BatchedList(const BatchedList&) = delete;
    BatchedList& operator=(const BatchedList&) = delete;

    int count() const;
    // The item at index, or the empty text.
    QString item(int index) const;
    bool put(int index, const QString& text);
    void add(const QString& text);
    bool erase(int index);
    void clear();
    // The first selected item's index, or -1.
    int selected() const;
    // Puts the waiting items into the list box now.
    void flush() const;

  private:
    void insertSorted(const QStringList& texts) const;
    void merge(QStringList texts) const;

    QPointer<QListWidget> list_;
    bool sorted_;
    mutable QStringList pending_;
    QPointer<QTimer> timer_;
};

}  // namespace brenvik::desktop::qt
