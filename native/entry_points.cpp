// The bound entry points and the binder's table, expanded from
// entry_points.def: one row per name in binding order, each storing the
// address found into its own member of `bound`.
#include "entry_points.h"

BoundEntryPoints bound;

const EntryPointRow entryPointTable[ENTRY_POINT_COUNT] = {
#define HALDRUN_CALLED(library, name, result, parameters) \
  {Library::library, #name,                               \
   [](ProcAddress address) { bound.name = reinterpret_cast<decltype(bound.name)>(address); }},
#define HALDRUN_UNCALLED(library, name) \
  {Library::library, #name, [](ProcAddress address) { bound.name = address; }},
#include "entry_points.def"
#undef HALDRUN_CALLED
#undef HALDRUN_UNCALLED
};

static_assert(ENTRY_POINT_COUNT == 251, "the five lists hold 251 entry points");
