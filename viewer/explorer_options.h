// Build S's command line: the file to show, a scripted view, the window's
// size, and a picture written instead of a run.
//
//   haldrun-s.exe [FILE] [--view AZIMUTH,ELEVATION,DISTANCE] [--at COLUMN,ROW]
//                 [--turntable] [--size WIDTH,HEIGHT] [--shot OUT.png]
//                 [--no-legend] [--detail full|auto]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file_path.h"

// The exit status of a command line that can't be followed.
constexpr int USAGE_STATUS = 2;

// The window's client size bounds that --size accepts, in pixels.
constexpr std::int32_t SMALLEST_SIZE = 64;
constexpr std::int32_t LARGEST_SIZE = 4096;
// The picture of a --shot without --size.
constexpr std::int32_t SHOT_SIZE = 500;

struct ExplorerOptions {
  FilePath file;  // empty: the terrain file of builds A, B and C
  bool viewGiven = false;
  double azimuth = 0;  // degrees, the compass bearing of the eye from the target
  double elevation = 0;
  double distance = 0;  // framed distances
  bool atGiven = false;  // the view looks at this grid point, counted from 1 as the file does
  double atColumn = 0;
  double atRow = 0;
  bool turntable = false;
  bool sizeGiven = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  FilePath shot;  // empty: no picture
  bool legend = true;
  bool fullDetail = false;  // --detail full: every grid point as geometry
};

struct ParsedOptions {
  std::string problem;  // empty when the command line is sound
  ExplorerOptions options;
};

// The options of the arguments after the program's name.
ParsedOptions parseExplorerOptions(const std::vector<std::wstring>& arguments);

// What the error output says of a command line that can't be followed.
std::string usageText(const std::string& problem);
