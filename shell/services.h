// The shell's window services: the window text, and the message boxes,
// which are native's (message_box.h): the binding shows them before there is
// a shell.
#pragma once

#include <string_view>

#include "message_box.h"

// Copies the text and a NUL into the 256-byte window-text block (cut to 255
// bytes) and hands it to SetWindowTextA for the shell's window.
void setWindowText(std::string_view text);
