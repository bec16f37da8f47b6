// The program's message boxes, owned by the active window: the binding's
// reports (before the shell exists) and every later one. MessageBoxA and
// GetActiveWindow are the first two names bound, so every box after them
// can be shown.
#pragma once

#include <cstdint>

// MessageBoxA(GetActiveWindow(), text, title, style); its result.
std::int32_t showMessageBox(const char* text, const char* title, std::int32_t style);

// The box titled "Error", style MB_ICONERROR (16), that reports a failure
// which ends the program.
void showErrorBox(const char* text);
