// The program's ends: the "Press Enter..." wait after a failure, the release
// of the loaded libraries, the exit, and the fatal run-time error report.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "binding.h"
#include "process.h"

void endProgram(int status) {
  if (status != 0) {
    processSeam.writeErrorOutput("\n\nPress Enter...\n");
    processSeam.waitForEnter();
  }
  releaseLoadedLibraries();
  processSeam.exitProcess(status);
  std::abort();  // the seam's exit never returns
}

void fatalError(std::string_view message) {
  std::string text = "\nFatal run-time error:\n";
  text.append(message);
  text.append("\n\n");
  processSeam.writeErrorOutput(text);

  // Binary mode: the report holds exactly these bytes on every platform.
  if (std::FILE* report = std::fopen("ex.err", "wb")) {
    std::fputs("Fatal run-time error:\n", report);
    std::fwrite(message.data(), 1, message.size(), report);
    std::fputs("\n", report);
    std::fclose(report);
  }
  endProgram(1);
}
