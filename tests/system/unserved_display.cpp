// Holds a display number that no X server serves, for the tests of programs that find no
// display: prints the display's name (":N") on a line of its own, then keeps the number until it
// is ended by a signal.
//
//   unserved_display
#include <unistd.h>

#include <cstdio>

#include "tests/support/unserved_display.h"

int main() {
    const brenvik::testing::UnservedDisplay display;
    std::printf("%s\n", display.name().c_str());
    std::fflush(stdout);
    while (true)
        pause();
}
