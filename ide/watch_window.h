// WatchWindow, the watch window: the variables that are set and the success flag in a grid of
// two columns and 36 rows, refilled only when the run control or the environment asks.
#pragma once

#include <QColor>
#include <QWidget>

#include "ide/watch_rows.h"

class QTableWidget;

namespace brenvik::platform {
class FileSystem;
}

namespace brenvik::ide {

class WatchWindow final : public QWidget {
    Q_OBJECT

  public:
    // FormCreate: the placement and the grid font of section "WatchWin" of VELTRA.INI, when
    // stored. Closing the window writes them back, and the window deletes itself once the close
    // has finished.
    explicit WatchWindow(platform::FileSystem& settings, QWidget* parent = nullptr);

    // Copies the rows into the grid.
    void showRows(const WatchRows& rows);
    // The rows shown, down to the last that is not empty: the name, a tab and the value, one
    // row a line. Ctrl+C in the window puts them on the clipboard.
    QString rowsText() const;

    QFont gridFont() const;
    QColor gridColor() const { return color_; }
    // The grid's font and text colour; the default row height becomes twice the font's size in
    // points.
    void setGridFont(const QFont& font, const QColor& color = Qt::black);

  signals:
    // The window is closing (its close box, the system menu, or Watch Variables turned off): the
    // owner unchecks Watch Variables and releases the Watch toggle.
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    platform::FileSystem& settings_;
    QTableWidget* grid_;
    QColor color_ = Qt::black;
};

}  // namespace brenvik::ide
