// convert's options: their reading into the request, help and usage errors
// through the option engine. Free of GDAL: help and usage errors need no
// GDAL module.
#pragma once

#include "command_line.h"
#include "convert_request.h"

// Reads convert's arguments into `request`: -1 when they are good, else the
// exit status (0 after --help, EXIT_USAGE after a usage error), said.
int readConvertOptions(ArgumentList arguments, ConvertRequest& request);
