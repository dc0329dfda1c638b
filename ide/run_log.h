// The Run Log: an optional pane below the editor in which the script's INFO lines are written
// instead of being shown in boxes, so that a loop of many INFO lines needs no click for each.
// Off by default (Options > Run Log); WARN and every box that asks something stay boxes.
#pragma once

#include <QPlainTextEdit>

#include "platform/message_box.h"

namespace brenvik::ide {

class RunLog final : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit RunLog(QWidget* parent = nullptr);

    // On: INFO lines come here, and the pane shows.
    void setOn(bool on);
    bool on() const { return on_; }
    // One INFO line, after the caption of its box.
    void add(const QString& caption, const QString& text);

  private:
    bool on_ = false;
};

// The script's message boxes with the Run Log: an INFO box goes to the log while it is on.
class RunLogBoxes final : public platform::MessageBox {
  public:
    RunLogBoxes(platform::MessageBox& boxes, RunLog& log) : boxes_(boxes), log_(log) {}
    int show(std::string_view text, std::string_view caption, int style) override;

  private:
    platform::MessageBox& boxes_;
    RunLog& log_;
};

}  // namespace brenvik::ide
