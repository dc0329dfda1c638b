// The mouse pointer's shape for tests.
#pragma once

#include "platform/cursor.h"

namespace brenvik::platform {

class FakeCursor final : public Cursor {
  public:
    void set(Shape shape) override { shape_ = shape; }
    Shape shape() const override { return shape_; }

  private:
    Shape shape_ = Shape::kArrow;
};

}  // namespace brenvik::platform
