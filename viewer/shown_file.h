// The terrain file that build S shows: named on the command line, chosen in
// the Open dialog or read again, always read to its end and closed (so that
// another program may replace it meanwhile), judged for the build exactly
// as at start-up, and shown in place of the last one. A file that can't be
// shown gets the start-up's box, naming it, and the shown terrain stays.
#pragma once

#include "file_path.h"

enum class FileMoment : bool {
  START,  // no window yet: a refusal ends the program as builds A, B and C end
  LATER,  // a window shows a terrain that stays when the new one is refused
};

// Reads, judges and shows the file; false when it was refused.
bool showTerrainFile(const FilePath& path, FileMoment moment);

// The system's Open dialog on terrain files, from the shown file's folder;
// the file chosen is shown.
void openFromDialog();

// The shown file read again.
void reloadShownFile();

// "ZizodeZezez - " and the shown file's name.
void showWindowTitle();
