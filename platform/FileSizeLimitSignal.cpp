/*
 * Sets SIGXFSZ to be ignored for the whole process, so an oversized write fails with EFBIG
 * instead.
 */
#include "platform/FileSizeLimitSignal.h"

#include <signal.h>

void IgnoreFileSizeLimitSignal() { ::signal(SIGXFSZ, SIG_IGN); }
