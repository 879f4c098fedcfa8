#pragma once

#include <cstdio>
#include <string>

// One line on standard output, flushed at once: the scripts wait on lines.
inline void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}
