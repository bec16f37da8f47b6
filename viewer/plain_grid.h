// The terrain of builds A, B and C: the grid of quadrilaterals, white, lit
// by the context's default lights, every vertex sent every frame.
#pragma once

#include <cstdint>

// The last row from which a quadrilateral may start: the one before the
// last row, or none (0) without two columns. A grid of one column has no
// quadrilateral in any row, and its rows, which may be as many as the
// start-up accepts (2^53), are then not walked at all.
std::int64_t lastQuadrilateralRow(std::int64_t columnCount, std::int64_t rowCount);

// The terrain of one frame, between its own glBegin(GL_QUADS) and glEnd.
void drawPlainGrid();
