#include "desktop/dialog/qt/batched_list.h"

#include <algorithm>
#include <vector>

namespace brenvik::desktop::qt {
namespace {

// How long an added item waits at most before the list box shows it.
constexpr int kBatchMs = 20;
// Up to this many waiting items go into a sorted list box one by one, each at its place found by
// a binary search; a larger batch is merged with the items and the list box filled anew.
constexpr int kInsertOneByOne = 16;

bool SortsBefore(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace

BatchedList::BatchedList(QListWidget* list, bool sorted) : list_(list), sorted_(sorted) {
    if (list == nullptr) return;
    timer_ = new QTimer(list);
    timer_->setSingleShot(true);
    timer_->setInterval(kBatchMs);
    QObject::connect(timer_, &QTimer::timeout, list, [this] { flush(); });
}

BatchedList::~BatchedList() {
    delete timer_.data();
}

int BatchedList::count() const {
    return list_ ? list_->count() + static_cast<int>(pending_.size()) : 0;
}

QString BatchedList::item(int index) const {
    flush();
    if (!list_ || index < 0 || index >= list_->count()) return {};
    return list_->item(index)->text();
}

bool BatchedList::put(int index, const QString& text) {
    flush();
    if (!list_ || index < 0 || index >= list_->count()) return false;
    list_->item(index)->setText(text);
    return true;
}

void BatchedList::add(const QString& text) {
    if (!list_) return;
    pending_.append(text);
    if (timer_ && !timer_->isActive()) timer_->start();
}

bool BatchedList::erase(int index) {
    flush();
    if (!list_ || index < 0 || index >= list_->count()) return false;
    delete list_->takeItem(index);
    return true;
}

void BatchedList::clear() {
    pending_.clear();
    if (list_) list_->clear();
}

int BatchedList::selected() const {
    flush();
    if (!list_) return -1;
    const QList<QListWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->row(items.first());
}

void BatchedList::flush() const {
    if (timer_) timer_->stop();
    if (pending_.isEmpty() || !list_) return;
    QStringList texts;
    texts.swap(pending_);
    if (!sorted_) {
        list_->addItems(texts);
    } else if (texts.size() <= kInsertOneByOne) {
        insertSorted(texts);
    } else {
        merge(std::move(texts));
    }
}

// Each after the last item that does not sort after it: duplicates keep the order they came in.
void BatchedList::insertSorted(const QStringList& texts) const {
    for (const QString& t : texts) {
        int low = 0;
        int high = list_->count();
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (SortsBefore(t, list_->item(mid)->text())) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        list_->insertItem(low, t);
    }
}

// The batch sorted (stable, so duplicates keep their order) and merged after the equal items
// already there; the list box is filled anew in one step, its selection and current item kept.
void BatchedList::merge(QStringList texts) const {
    std::stable_sort(texts.begin(), texts.end(), SortsBefore);
    const int old = list_->count();
    QStringList merged;
    merged.reserve(old + texts.size());
    std::vector<int> moved(static_cast<std::size_t>(old));  // an old item's new index
    int i = 0;
    qsizetype j = 0;
    while (i < old || j < texts.size()) {
        const bool takeOld =
            i < old && (j == texts.size() || !SortsBefore(texts[j], list_->item(i)->text()));
        if (takeOld) {
            moved[static_cast<std::size_t>(i)] = static_cast<int>(merged.size());
            merged.append(list_->item(i++)->text());
        } else {
            merged.append(texts[j++]);
        }
    }
    std::vector<int> selected;
    for (QListWidgetItem* item : list_->selectedItems())
        selected.push_back(moved[static_cast<std::size_t>(list_->row(item))]);
    const int current = list_->currentRow();
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(merged);
    if (current >= 0)
        list_->setCurrentRow(moved[static_cast<std::size_t>(current)],
                             QItemSelectionModel::NoUpdate);
    for (int row : selected)
        list_->item(row)->setSelected(true);
}

}  // namespace brenvik::desktop::qt
