// The empty glVertex3f that both sides of the call-layer benchmark call.
#include "empty_gl.h"

void HALDRUN_API emptyVertex3f(float /*x*/, float /*y*/, float /*z*/) {}
