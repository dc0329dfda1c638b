// The first icon of a program file: of a Windows program (the one ExtractIcon gives for index
// 0), the first image of its first icon group; of a launcher made by Make EXE, its icon slot.
#pragma once

#include <string>
#include <string_view>

namespace brenvik::desktop {

// The icon as the bytes of an .ico file with one image; false when file is no 16-bit (NE) or
// 32/64-bit (PE) Windows program nor a launcher, or has no icon.
bool FirstProgramIcon(std::string_view file, std::string& ico);

}  // namespace brenvik::desktop
