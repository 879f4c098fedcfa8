/*
 * Rounds the range inward to whole pages and asks the kernel to populate them for writing; this
 * does nothing when the headers lack MADV_POPULATE_WRITE.
 */
#include "toolkit/core/CCPrefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void CCPrefaultForWriting(void* data, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (data == nullptr || pageSize <= 0)
        return;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // With 4096-byte pages, data at 0x1010 and 0x3000 bytes, begin rounds up to 0x2000 and end
    // down to 0x4000: two pages.
    const std::uintptr_t begin = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}
