// Script dialogs whose toolkit is loaded from its module on the first WINDOW CREATEDLG: the
// module brings Qt Widgets, which would cost every start of vlt milliseconds.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/cursor.h"
#include "platform/dialog_toolkit.h"
#include "platform/linux/module_loader.h"

namespace brenvik::platform {

class LazyDialogToolkit final : public DialogToolkit {
  public:
    // modulePath: the module's file. onLoaded is given the module's event pump, which must run
    // often while a dialog may be open. Without a display no window is made, and err is told so
    // once.
    LazyDialogToolkit(std::string modulePath, std::FILE* err,
                      std::function<void(std::function<void()>)> onLoaded);
    ~LazyDialogToolkit() override;

    std::unique_ptr<DialogWindow> createWindow(DialogWindowEvents& events) override;
    int captionHeight() override;
    int pixelsPerInch() override;

    // The mouse pointer over the dialogs; before the module is loaded there is none to change.
    Cursor& cursor() { return cursor_; }

  private:
    class DialogCursor final : public Cursor {
      public:
        explicit DialogCursor(LazyDialogToolkit& owner) : owner_(owner) {}
        void set(Shape shape) override;
        Shape shape() const override { return shape_; }

      private:
        LazyDialogToolkit& owner_;
        Shape shape_ = Shape::kArrow;
    };

    DialogToolkit* toolkit();

    std::string path_;
    std::FILE* err_;
    std::function<void(std::function<void()>)> onLoaded_;
    std::unique_ptr<DialogToolkit> toolkit_;
    bool tried_ = false;
    bool wired_ = false;
    void (*setCursor_)(int) = nullptr;
    DialogCursor cursor_{*this};
};

}  // namespace brenvik::platform
