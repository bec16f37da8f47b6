// The start-up's own pieces: a checked terrain adopted into the scene state.
#include "startup.h"

#include <gtest/gtest.h>

#include <utility>

#include "terrain_file.h"
#include "text_file.h"

namespace {

using reader_test::TextFile;

TEST(StartUp, AdoptionMovesTheTerrainIntoTheScene) {
  TextFile file("{3, 2, 0, 0, 0, {1.5, 2.5, 3.5, 4.5, 5.5}, 9}");
  ReadResult terrainRead = readValue(file.get());
  ASSERT_EQ(checkTerrain(terrainRead, 1), "");
  const double* heights = terrainRead.value.element(6).numbers();
  SceneState state(1);
  adoptTerrain(std::move(terrainRead.value), state);
  EXPECT_EQ(state.columnCount, 3);
  EXPECT_EQ(state.rowCount, 2);
  EXPECT_EQ(state.heights, heights);  // the same array, not a copy
  EXPECT_EQ(state.heightCount, 5u);
  EXPECT_EQ(state.terrain.size(), 7u);
  EXPECT_EQ(state.heights[4], 5.5);
}

}  // namespace
