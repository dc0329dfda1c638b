// The shape of the mouse pointer over all of the program's windows.
#pragma once

namespace brenvik::platform {

class Cursor {
  public:
    enum class Shape { kArrow, kHourglass };

    virtual ~Cursor() = default;
    // Sets the shape; setting the shape it already has changes nothing.
    virtual void set(Shape shape) = 0;
    virtual Shape shape() const = 0;
};

}  // namespace brenvik::platform
