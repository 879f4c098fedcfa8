#pragma once

// Called first thing at start: a write past the file-size limit (ulimit -f)
// then fails with EFBIG, which the writer reports, instead of SIGXFSZ ending
// the program in the middle of a save.
void IgnoreFileSizeLimitSignal();
