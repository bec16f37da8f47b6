// The terrain of builds A, B and C: the grid of quadrilaterals, white, lit
// by the context's default lights, every vertex sent every frame.
#pragma once

// The terrain of one frame, between its own glBegin(GL_QUADS) and glEnd.
void drawPlainGrid();
