// Window and rendering-context creation and teardown.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform_types.h"

// Registers the class "OpenGL" once per process, creates the hidden 500 x 500
// window at (20, 20), takes its device context and sets its pixel format.
// Returns the window; every failure shows its box and ends the program.
Handle createEngineWindow(WindowProcedure windowProcedure, std::string_view title,
                          std::int32_t flags);

// wglCreateContext and wglMakeCurrent on the shell's device context.
Handle createRenderingContext();

// wglMakeCurrent(NULL, NULL), ReleaseDC, wglDeleteContext, DestroyWindow.
void tearDownWindow(Handle renderingContext);
