// Empty stand-ins for every entry point the program calls, with the bound
// signatures, for the host benchmarks: every call costs exactly one call
// through a pointer. The few whose answer the caller goes on with answer as
// a context would: names of lists and textures, the largest texture, a
// presented frame.
#include "frame_bench_empty_gl.h"

#include <array>
#include <cstdint>

#include "binding.h"
#include "entry_points.h"
#include "platform_types.h"

namespace {

// Once pointBoundAtEmptyGl has run, the call layer's wrappers for these entry points do their
// argument conversions and then land in functions that do nothing, so no library has to be loaded;
// it must run before the first such wrapper call.
std::array<unsigned char, PARAMETER_BLOCK_SIZE> parameterBlock{};

// An empty function of a bound pointer's type; it returns a zero result.
template <typename Pointer>
struct Empty;
template <typename Result, typename... Parameters>
struct Empty<Result(HALDRUN_API*)(Parameters...)> {
  static Result HALDRUN_API call(Parameters...) { return Result(); }
};

// Llvmpipe's, and more than the drawers ask for.
constexpr float LARGEST_TEXTURE = 8192;

std::uint32_t nextList = 1;
std::uint32_t nextTexture = 1;

std::uint32_t HALDRUN_API standInGenLists(std::int32_t range) {
  const std::uint32_t first = nextList;
  nextList += static_cast<std::uint32_t>(range);
  return first;
}
void HALDRUN_API standInGenTextures(std::int32_t count, std::uint32_t* textures) {
  for (std::int32_t n = 0; n < count; ++n) textures[n] = nextTexture++;
}
void HALDRUN_API standInGetFloatv(std::uint32_t name, float* values) {
  if (name == GL_MAX_TEXTURE_SIZE) values[0] = LARGEST_TEXTURE;
}
std::int32_t HALDRUN_API standInSwapBuffers(Handle) { return 1; }

}  // namespace

void pointBoundAtEmptyGl() {
  binding.parameterBlock = parameterBlock.data();
#define HALDRUN_CALLED(library, name, result, parameters) \
  bound.name = &Empty<decltype(bound.name)>::call;
#define HALDRUN_UNCALLED(library, name)
#include "entry_points.def"
#undef HALDRUN_CALLED
#undef HALDRUN_UNCALLED
  bound.glGenLists = standInGenLists;
  bound.glGenTextures = standInGenTextures;
  bound.glGetFloatv = standInGetFloatv;
  bound.SwapBuffers = standInSwapBuffers;
}
