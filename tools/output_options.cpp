// The output rule's paragraph of the help.
#include "output_options.h"

#include "tool_system.h"

std::string outputRuleHelp() {
  return "An existing OUTPUT in the terrain notation (or empty) is replaced only by a\n"
         "complete file, keeping its mode, and a symbolic link's target is replaced,\n"
         "the link kept; any other file is refused unless --overwrite is given. A\n" +
         std::string(toolSystem.files.streamsForHelp) +
         " is written through, never\n"
         "replaced.\n";
}
