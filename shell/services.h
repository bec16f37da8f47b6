// The shell's window services: the window text and message boxes.
#pragma once

#include <cstdint>
#include <string_view>

// Copies the text and a NUL into the 256-byte window-text block (cut to 255
// bytes) and hands it to SetWindowTextA for the shell's window.
void setWindowText(std::string_view text);

// MessageBoxA(GetActiveWindow(), text, title, style); its result.
std::int32_t showMessageBox(const char* text, const char* title, std::int32_t style);
