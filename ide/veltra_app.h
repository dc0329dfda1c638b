// veltra, the development environment and interpreter: the program's start.
#pragma once

namespace brenvik::ide {

// veltra --help, veltra --version, veltra SCRIPT ARGS... (an unattended run). Without arguments
// the environment would open; it is not part of this build yet, so the program says so and
// exits with status 64.
int RunVeltra(int argc, char** argv);

}  // namespace brenvik::ide
