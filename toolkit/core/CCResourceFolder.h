#pragma once

#include <string>

// Where the application's resources (the image archive) live: the folder
// "Resources" beside the executable, else <prefix>/share/rq5 when installed
// (the executable in <prefix>/bin). Empty when neither exists.
std::string CCGetResourceFolder();
// Tests point the toolkit at their own folder; an empty path restores the default.
void CCSetResourceFolder(const std::string& folder);
