// The 32-bit note and the 32-bit tool's refusal, from the measured figures.
#include "thirty_two_bit_limits.h"

namespace {

// Turns the measured 32-bit limits into sentences, with an empty string meaning that the grid
// fits. The note judges a total count of heights, the refusal a side length.
std::string square(int size) { return std::to_string(size) + " x " + std::to_string(size); }

}  // namespace

std::string thirtyTwoBitFigure() { return "on 32-bit Windows the builds draw grids up to " + square(LARGEST_DRAWN_ON_32_BIT); }

std::string thirtyTwoBitNote(std::size_t heights) {
  const double largest = LARGEST_DRAWN_ON_32_BIT;
  // Compares totals, so shape plays no part: 20000 x 10000 heights pass, being under 15001 x 15001
  // = 225,030,001.
  if (static_cast<double>(heights) <= largest * largest) return "";
  return thirtyTwoBitFigure() + ": this one needs the 64-bit programs";
}

std::string sizeBeyondThisProcess(int size, std::size_t pointerBytes) {
  const int largest = largestGridMade(pointerBytes);
  if (size <= largest) return "";
  return "a grid of " + square(size) + " does not fit in this 32-bit haldrun-terrain's memory, which makes grids up to " +
         square(largest) + ": use the 64-bit haldrun-terrain.exe (in the win64 zip) or a smaller --size";
}
