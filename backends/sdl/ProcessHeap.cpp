#include "backends/sdl/ProcessHeap.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void settleProcessHeap() {
#if defined(__GLIBC__)
    // glibc's own first bound; set explicitly, it no longer moves. (A
    // sanitizer's allocator ignores the call.)
    constexpr int kLargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace engine
