// The cube outline of the viewer's frame as plain floats, for the frames that
// the benchmarks write out by hand: per face its normal, then four corners of
// texture coordinate and position (half edge 512).
#pragma once

namespace hand_written {

constexpr float C = 512;
constexpr float CUBE[6][3 + 4 * 5] = {
    {0, 0, 1, 1, 0, C, C, C, 0, 0, -C, C, C, 0, 1, -C, -C, C, 1, 1, C, -C, C},
    {0, 0, -1, 1, 1, -C, -C, -C, 1, 0, -C, C, -C, 0, 0, C, C, -C, 0, 1, C, -C, -C},
    {0, 1, 0, 1, 1, C, C, C, 1, 0, C, C, -C, 0, 0, -C, C, -C, 0, 1, -C, C, C},
    {0, -1, 0, 1, 0, -C, -C, -C, 0, 0, C, -C, -C, 0, 1, C, -C, C, 1, 1, -C, -C, C},
    {1, 0, 0, 0, 0, C, C, C, 0, 1, C, -C, C, 1, 1, C, -C, -C, 1, 0, C, C, -C},
    {-1, 0, 0, 0, 1, -C, -C, -C, 1, 1, -C, -C, C, 1, 0, -C, C, C, 0, 0, -C, C, -C},
};

}  // namespace hand_written
