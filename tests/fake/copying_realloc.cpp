// realloc as the Windows heap does it, for the terrain tests on glibc hosts:
// a block that grows moves (a new block, the bytes copied, the old block
// freed), so that a test's address space is that of a C runtime which
// copies a growing block, not glibc's, which moves a large block's pages
// without copying. A block that shrinks stays where it is. Not under the
// sanitizers, whose own realloc already moves every block.
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

extern "C" void* __libc_realloc(void* block, size_t size) noexcept;  // glibc's own

extern "C" void* realloc(void* block, size_t size) noexcept {
  if (block == nullptr) return malloc(size);
  const size_t had = malloc_usable_size(block);
  if (size <= had) return __libc_realloc(block, size);
  void* const moved = malloc(size);
  if (moved == nullptr) return nullptr;
  memcpy(moved, block, had);
  free(block);
  return moved;
}

#endif
