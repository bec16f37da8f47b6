// Build S's overlay over the picture, in window pixels through an
// orthographic projection: a legend of the heights' colours with the file's
// lowest and highest height, a north arrow, the one-line hint of the first
// look, and the list of the mouse's and keys' actions (F1). Text comes from
// a bitmap font made once into display lists.
#pragma once

#include <string>
#include <string_view>

// Makes the font's lists and measures its characters, once, with the
// rendering context current; without them the overlay draws no text.
void prepareOverlayFont();

// The overlay of the frame, over what is drawn; leaves the state the next
// frame expects.
void drawOverlay();

// How wide a text shows in the font, in pixels.
float textWidth(std::string_view text);

// A height as the legend writes it: up to seven significant digits.
std::string heightLabel(double height);
