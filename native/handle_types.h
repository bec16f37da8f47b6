// The calling convention, the pointer-wide handle and message types and the
// untyped entry-point address: all that the process seam needs, apart from
// the platform records and constants of platform_types.h, so that the
// Windows seam can include it beside <windows.h>.
#pragma once

#include <cstdint>

// The calling convention of the Windows system libraries: the callee removes
// the arguments on 32-bit Windows; elsewhere there is only one convention.
#if defined(_WIN32) && !defined(_WIN64)
#define HALDRUN_API __stdcall
#else
#define HALDRUN_API
#endif

using Handle = std::intptr_t;   // HWND, HDC, HGLRC, HICON, HCURSOR, HBRUSH, HINSTANCE, HMODULE
using WParam = std::uintptr_t;  // WPARAM
using LParam = std::intptr_t;   // LPARAM
using LResult = std::intptr_t;  // LRESULT

// An address returned by a name lookup: called only after a cast to the
// entry point's own type.
using ProcAddress = void (*)();

// The window procedure's signature (WNDPROC).
using WindowProcedure = LResult(HALDRUN_API*)(Handle window, std::uint32_t message, WParam wParam,
                                              LParam lParam);
