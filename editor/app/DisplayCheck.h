#pragma once

#include <string>

// Why the X display cannot be used (DISPLAY unset or empty, or the server
// cannot be reached), as one line; empty when it can. The framework cannot
// start without one.
std::string DisplayProblem();
