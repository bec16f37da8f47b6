// On POSIX systems PROJ finds its database in its own installation.
#include "proj_data.h"

void useProjDataBesideProgram() {}

std::string projDataProblem() { return ""; }
