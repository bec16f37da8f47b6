// The fatal report of the reader and of the terrain value, in the tool.
#include "fatal_report.h"

#include <cstdlib>
#include <string>

#include "command_line.h"
#include "process.h"

namespace {

std::string subject = "haldrun-terrain";

}  // namespace

void setFatalReportSubject(std::string_view file) { subject = file; }

void fatalError(std::string_view message) {
  reportBadInput(subject, message);
  std::exit(EXIT_BAD_INPUT);
}
