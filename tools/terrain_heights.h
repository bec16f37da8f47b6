// The size of a converted terrain and the heights written into it: the
// nearest grid that every build draws whole, and the resampled heights put
// into a relief or kept at true scale.
#pragma once

#include <string>
#include <vector>

#include "terrain_file.h"

// The builds step through the grid by 3, 5 and 1 points: a square grid of N
// points a side is drawn whole by all of them when N - 1 is a multiple of 15.
constexpr int GRID_MULTIPLE = commonGridMultiple();
static_assert(GRID_MULTIPLE == 15, "docs/terrain-tool.md says 15");
constexpr int SMALLEST_GRID = 16;
// The largest grid that convert makes: 16385, the most asked for, rounds
// down to it.
constexpr int LARGEST_GRID = 16381;
static_assert((LARGEST_GRID - 1) % GRID_MULTIPLE == 0, "the largest grid is drawn whole");
constexpr int DEFAULT_GRID = 256;  // fits the viewer's scene, as the sample does

// The relief of an image without a cell size, from 0 to this: as the sample,
// which spans about 0 to 60.
constexpr double DEFAULT_RELIEF = 64;

// The valid grid size nearest to `requested` (at least SMALLEST_GRID).
int nearestGridSize(long long requested);

// The lowest height becomes 0 and the highest `relief`; a flat grid is all 0.
void scaleToRelief(std::vector<double>& heights, double relief);

// How far a written height may be from its value: a millionth of the
// heights' range, or of their size when the grid is flat (heights not empty).
double toleranceOf(const std::vector<double>& heights);

// Heights in metres to heights in grid cells of `cellMetres`, times
// `exaggeration`.
void scaleToTrueScale(std::vector<double>& heights, double cellMetres, double exaggeration);

// The most that the default exaggerates true-scale heights by.
constexpr double MOST_EXAGGERATION = 10;

// The relief that the default exaggerates up to: the grid's width divided by
// this, which the help and the notes call RELIEF_SHARE_WORDS.
constexpr double WIDTH_PER_RELIEF = 10;
constexpr char RELIEF_SHARE_WORDS[] = "a tenth";

// The default exaggeration of heights in metres on a grid of `size` points a
// side and cells of `cellMetres`: the factor that makes the relief at true
// scale the grid's width / WIDTH_PER_RELIEF, never below 1 (a relief
// already that high stays true) nor above MOST_EXAGGERATION (heights not
// empty).
double proportionalExaggeration(const std::vector<double>& heights, double cellMetres, int size);

// The note that says by how much the default exaggerated (by more than 1).
std::string exaggerationNote(double exaggeration);
