// The tool's end for the reader's fatal report (process.h's fatalError): the
// viewer's report, with its "ex.err" and its wait for Enter, belongs to a
// window program; the tool names the file on standard error and exits 1.
#pragma once

#include <string_view>

// The file that the report names.
void setFatalReportSubject(std::string_view file);
