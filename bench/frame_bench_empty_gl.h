// Empty stand-ins for the entry points that a frame calls, defined in a
// translation unit of their own so that no call can be inlined away.
#pragma once

// Points `bound` at the empty functions and the call layer's parameter block
// at a static block.
void pointBoundAtEmptyGl();
