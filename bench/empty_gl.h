// An empty glVertex3f in a translation unit of its own, so that neither side
// of the call-layer benchmark can inline it.
#pragma once

#include "handle_types.h"

void HALDRUN_API emptyVertex3f(float x, float y, float z);
