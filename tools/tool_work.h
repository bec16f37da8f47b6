// haldrun-terrain's work, as GDAL's *_lib files hold gdal_translate's: each
// command does its work and returns what came of it, printing nothing; the
// front end (haldrun_terrain.cpp) reads the command line, shows the progress
// and says the result. convert's work is in the GDAL part
// (raster_conversion.h), reached through the system face's toolSystem.gdal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "safe_output.h"

constexpr int EXIT_BAD_INPUT = 1;

// What came of a command's work.
struct ToolResult {
  int status = 0;       // the exit status: 0, or EXIT_BAD_INPUT
  std::string subject;  // the file (or module) that the problem is about
  std::string problem;  // what is wrong with it; "" when nothing is
  // What the user should know, in order, each a line of its own: "note: ...",
  // "warning: ...".
  std::vector<std::string> notes;
  std::string report;  // the command's report on standard output (check's lines)
};

// A bad input: `subject` and what is wrong with it, exit status 1.
inline ToolResult badInput(std::string subject, std::string problem) {
  ToolResult result;
  result.status = EXIT_BAD_INPUT;
  result.subject = std::move(subject);
  result.problem = std::move(problem);
  return result;
}

// How far a long work has come: told the part done, from 0 to 1. Nothing is
// told when `told` is null.
struct Progress {
  void (*told)(double done, void* data) = nullptr;
  void* data = nullptr;
};

// check: reads the terrain file at `path` with the viewer's own reader and
// checks; its report says which builds draw it (status 0 when all do).
ToolResult checkTerrainFile(const std::string& path);

// The letters of every build, or of the plain ones only (which draw a grid
// that is not square skewed), as a list: "A, B and C".
std::string buildLetters(bool plainOnly);

// The sample landscape's grid points a side.
constexpr int SAMPLE_SIZE = 256;

// sample: writes the built-in sample landscape to the output.
ToolResult writeSample(const OutputRequest& output);
