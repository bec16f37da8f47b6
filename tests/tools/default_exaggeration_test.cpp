// The default exaggeration of true-scale heights: until the relief is a
// tenth of the grid's width, never below 1, never above 10.
#include <gtest/gtest.h>

#include <vector>

#include "terrain_heights.h"

namespace {

struct Case {
  double lowest, highest;  // metres
  double cellMetres;
  int size;
  double exaggeration;
};

TEST(DefaultExaggeration, MakesTheReliefATenthOfTheWidthWithinOneAndTen) {
  const Case cases[] = {
      {1000, 1100, 30, 256, 25.6 / (100 / 30.0)},  // flat-ish: 3.3 cells of relief, 25.6 wanted
      {0, 3000, 30, 256, 1},                       // steep: already past a tenth, kept true
      {0, 25.6 * 30, 30, 256, 1},                  // exactly a tenth
      {0, 2.56 * 30, 30, 256, 10},                 // a hundredth: exactly the most
      {500, 501, 30, 256, 10},                     // tiny: capped
      {7, 7, 30, 256, 10},                         // flat
      {0, 1.6, 1, 16, 1},                          // the width is the grid's points
  };
  for (const Case& c : cases) {
    const std::vector<double> heights{c.lowest, (c.lowest + c.highest) / 2, c.highest};
    EXPECT_NEAR(proportionalExaggeration(heights, c.cellMetres, c.size), c.exaggeration, 1e-12)
        << c.lowest << " to " << c.highest << " m, cells of " << c.cellMetres << " m, " << c.size << " points";
  }
}

TEST(DefaultExaggeration, TheNoteSaysByHowMuch) {
  EXPECT_EQ(exaggerationNote(3.6),
            "has its heights at true scale x 3.6, so the relief is a tenth of the width; --exaggeration K or --relief "
            "H to choose");
  EXPECT_EQ(exaggerationNote(10),
            "has its heights at true scale x 10.0, the most that convert exaggerates by itself, and its relief is "
            "still less than a tenth of the width; --exaggeration K or --relief H to choose");
}

}  // namespace
