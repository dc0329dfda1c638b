#include "ide/watch_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QTableWidget>

#include "engine/settings_file.h"
#include "ide/window_settings.h"
#include "platform/qt/qt_text.h"

namespace brenvik::ide {
namespace {

constexpr std::string_view kSection = "WatchWin";
constexpr int kDesignedWidth = 334;
constexpr int kDesignedHeight = 180;
constexpr int kNameWidth = 42;
constexpr int kValueWidth = 722;
constexpr int kDesignedPoints = 9;  // "Arial", 12 pixels high

int RowHeightFor(const QFont& font) {
    return 2 * font.pointSize();
}

}  // namespace

WatchWindow::WatchWindow(platform::FileSystem& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      settings_(settings) {
    setObjectName(QStringLiteral("WatchWin"));
    setWindowTitle(QStringLiteral("Watch Variables"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kDesignedWidth, kDesignedHeight);

    grid_ = new QTableWidget(kWatchRowCount, 2, this);
    grid_->setObjectName(QStringLiteral("sgWatch"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setShowGrid(true);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->setColumnWidth(0, kNameWidth);
    grid_->setColumnWidth(1, kValueWidth);
    for (int r = 0; r < kWatchRowCount; ++r) {
        for (int c = 0; c < 2; ++c)
            grid_->setItem(r, c, new QTableWidgetItem);
    }

    grid_->installEventFilter(this);

    // The GOSUB calls of a paused run, beside the grid: shown while there are any.
    calls_ = new QListWidget(this);
    calls_->setObjectName(QStringLiteral("CallStack"));
    calls_->setToolTip(QStringLiteral("GOSUB calls, the innermost first"));
    calls_->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(grid_, 3);
    layout->addWidget(calls_, 2);

    QFont designed(QStringLiteral("Arial"));
    designed.setPointSize(kDesignedPoints);
    setGridFont(designed);

    ReadWindowPlacement(settings_, kSection, *this);
    if (engine::HasIniFont(settings_, kSection)) {
        QColor color;
        const QFont font = FontFromIni(engine::ReadIniFont(settings_, kSection), color);
        setGridFont(font, color);
    }
}

void WatchWindow::showCalls(const QStringList& calls) {
    calls_->clear();
    calls_->addItems(calls);
    calls_->setVisible(!calls.isEmpty());
}

void WatchWindow::showRows(const WatchRows& rows) {
    for (int r = 0; r < kWatchRowCount; ++r) {
        const WatchRow& row = rows[static_cast<std::size_t>(r)];
        grid_->item(r, 0)->setText(platform::ShownText(row.name));
        grid_->item(r, 1)->setText(platform::ShownText(row.value));
    }
}

QString WatchWindow::rowsText() const {
    QString text;
    for (int r = 0; r < kWatchRowCount; ++r) {
        const QString name = grid_->item(r, 0)->text();
        if (name.isEmpty()) break;
        text += name + u'\t' + grid_->item(r, 1)->text() + u'\n';
    }
    return text;
}

bool WatchWindow::eventFilter(QObject* watched, QEvent* event) {
    // Before the grid, which would copy its current cell alone.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(rowsText());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QFont WatchWindow::gridFont() const {
    return grid_->font();
}

void WatchWindow::setGridFont(const QFont& font, const QColor& color) {
    grid_->setFont(font);
    color_ = color;
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Text, color);
    grid_->setPalette(palette);
    grid_->verticalHeader()->setDefaultSectionSize(RowHeightFor(font));
}

void WatchWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    // What FormDestroy writes, written here: the deletion that follows runs later, from the
    // event loop, when the settings' owner may be gone.
    WriteWindowPlacement(settings_, kSection, *this);
    engine::WriteIniFont(settings_, kSection, IniFromFont(gridFont(), color_));
    event->accept();
}

}  // namespace brenvik::ide
