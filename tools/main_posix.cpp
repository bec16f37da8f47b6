// haldrun-terrain's entry on a POSIX system: the arguments are the bytes
// the system gives.
#include "commands.h"

int main(int argc, char** argv) { return runHaldrunTerrain(argc, argv); }
