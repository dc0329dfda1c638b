/*
 * Passes the command line to RunVeltra, whose result becomes the exit status.
 */
#include "ide/veltra_app.h"

int main(int argc, char** argv) {
    return brenvik::ide::RunVeltra(argc, argv);
}
