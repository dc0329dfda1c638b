// The first icon of a Windows program file (the one ExtractIcon gives for index 0), read from
// its resources: the first icon group, and the first image of that group, as an icon file.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::desktop {

// The icon as the bytes of an .ico file with one image; false when file is no 16-bit (NE) or
// 32/64-bit (PE) Windows program, or has no icon.
bool FirstProgramIcon(std::string_view file, std::string& ico);

}  // namespace brenvik::desktop
