// A glu32.dll of the end-to-end tests' own: every GLU name of the entry-point
// list exported as a function that does nothing, but gluNurbsSurface, which
// is renamed away, so that the binding's report of a missing entry point
// shows on the real platform.
#define gluNurbsSurface gluNurbsSurface_withheld

#define HALDRUN_EXPORT_GLU32(name) \
  extern "C" __declspec(dllexport) void __stdcall name() {}
#define HALDRUN_EXPORT_USER32_FIRST(name)
#define HALDRUN_EXPORT_USER32(name)
#define HALDRUN_EXPORT_GDI32(name)
#define HALDRUN_EXPORT_WINMM(name)
#define HALDRUN_EXPORT_KERNEL32(name)
#define HALDRUN_EXPORT_COMDLG32(name)
#define HALDRUN_EXPORT_OPENGL32(name)

#define HALDRUN_CALLED(library, name, result, parameters) HALDRUN_EXPORT_##library(name)
#define HALDRUN_UNCALLED(library, name) HALDRUN_EXPORT_##library(name)
#include "entry_points.def"
