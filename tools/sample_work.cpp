// sample's work: the built-in sample landscape, written by the output rule.
#include <cerrno>

#include "terrain_file.h"
#include "tool_work.h"

ToolResult writeSample(const OutputRequest& request) {
  PendingOutput output;
  if (std::string problem = beginOutput(request, output); !problem.empty()) return badInput(request.path, problem);
  if (!sample_landscape::writeTerrain(output.file, SAMPLE_SIZE)) {
    return badInput(request.path, cannotBeWritten(errno));
  }
  if (std::string problem = commitOutput(output); !problem.empty()) return badInput(request.path, problem);
  return ToolResult();
}
