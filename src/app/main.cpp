/*
 * Passes the command line to RunVok, whose result becomes the exit code.
 */
#include "core/App.h"

int main(int argc, char** argv)
{
    return RunVok(argc, argv);
}
