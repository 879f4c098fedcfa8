#pragma once

// The toolkit's debug trace: formats its arguments and writes nothing.
void TraceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
