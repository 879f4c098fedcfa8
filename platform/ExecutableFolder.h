#pragma once

#include <string>

// The folder that holds the running program, without the trailing slash; empty
// when /proc cannot tell.
std::string ExecutableFolder();
