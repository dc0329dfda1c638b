// veltra, the development environment and interpreter: the program's start.
#pragma once

namespace brenvik::ide {

// veltra --help, veltra --version, veltra SCRIPT ARGS... (an unattended run); without arguments,
// or with --edit FILE, the development environment.
int RunVeltra(int argc, char** argv);

}  // namespace brenvik::ide
