/*
 * Passes the arguments after the program's name to RunVlt, whose result becomes the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "console/vlt_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return brenvik::console::RunVlt(args, stdin, stdout, stderr);
}
