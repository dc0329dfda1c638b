// The launcher's executable as built, which veltra carries: Make EXE writes copies of it.
#pragma once

#include <span>

namespace brenvik::makeexe {

// The bytes of the built vlrun, with the program's own icon in its icon slot.
std::span<const unsigned char> LauncherImage();

}  // namespace brenvik::makeexe
