// haldrun-terrain convert: its options read without GDAL, then the work in
// the GDAL part, with the progress bar, and its result said.
#include "commands.h"
#include "convert_options.h"
#include "progress_bar.h"
#include "tool_system.h"

int convertCommand(ArgumentList arguments) {
  ConvertRequest request;
  if (const int status = readConvertOptions(arguments, request); status >= 0) return status;
  return runConversion(request);
}

int runConversion(const ConvertRequest& request) {
  ProgressBar bar = startProgress(request.quiet);
  const ToolResult result = toolSystem.gdal.convert(request, progressOf(bar));
  finishProgress(bar);
  return sayResult(result, request.quiet);
}
