#pragma once

#include <string>

// After the save chooser: a chosen name without the extension of the first of
// the patterns ("*.Rq5_midi") gets it, as the desktop's own save panels do,
// so that Load's filter lists the file. When a file of the extended name is
// there already the user is asked before it is replaced. path is the chooser's
// buffer of RQ5_PATH_BUFFER_SIZE bytes; false, with path emptied, when the
// user keeps the existing file or the extended path would not fit.
bool GiveChosenNameItsExtension(char* path, const std::string& patterns);
