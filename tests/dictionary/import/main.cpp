/*
 * Runs every TEST in these import tests with the command line's arguments.
 */
#include "Check.h"

int main(int argc, char** argv) {
    return check::runAll(argc, argv);
}
