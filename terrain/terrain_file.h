// The terrain file's library as its users see it: the value of the notation,
// the read, the builds and the verdict on a terrain for a build, and the
// sample landscape. Everything else in terrain/ is its own.
#pragma once

#include "builds.h"
#include "sample_landscape.h"
#include "terrain_check.h"
#include "terrain_reader.h"
#include "text_value.h"
