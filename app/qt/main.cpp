/*
 * Starts the desktop program with the command-line arguments and returns its exit status.
 */
#include "app/qt/QuorvaneMain.h"

int main(int argc, char** argv) {
    return qv::RunQuorvane(argc, argv);
}
