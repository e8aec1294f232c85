// quillon-cli: the command-line front end of the core.
#include "clicommand.h"

int main(int argc, char** argv)
{
    return RunCliCommand(argc, argv);
}
