// Build S's --shot: one frame at the picture's size, drawn in tiles of the
// window's client area (so a picture larger than the screen is whole), read
// back and written as a PNG file; then the run ends, with status 1 and the
// message on the error output when the file can't be written.
#pragma once

#include <cstdint>

// The picture's size: --size's, else SHOT_SIZE a side.
std::int32_t shotWidth();
std::int32_t shotHeight();

// Takes the picture and posts the quit message.
void takeShot();
