// Empty stand-ins for the entry points that a frame calls, defined in a
// translation unit of their own so that no call can be inlined away.
#pragma once

// Points every called entry point of `bound` at an empty function of its
// signature (glGenLists, glGenTextures, glGetFloatv and SwapBuffers at ones
// that answer) and the call layer's parameter block at a static block.
void pointBoundAtEmptyGl();
