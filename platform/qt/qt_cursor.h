// The mouse pointer over all of the program's windows, as Qt's override cursor.
#pragma once

#include "platform/cursor.h"

namespace brenvik::platform {

class QtCursor final : public Cursor {
  public:
    ~QtCursor() override;
    void set(Shape shape) override;
    Shape shape() const override { return shape_; }

  private:
    Shape shape_ = Shape::kArrow;
};

}  // namespace brenvik::platform
