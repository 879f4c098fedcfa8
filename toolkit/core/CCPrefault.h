#pragma once

#include <cstddef>

// Makes the whole pages inside [data, data + bytes) present and writable in one call,
// instead of one fault per page at its first write; a kernel without the call leaves
// them to fault as before. The contents are left as they are.
void CCPrefaultForWriting(void* data, std::size_t bytes);
