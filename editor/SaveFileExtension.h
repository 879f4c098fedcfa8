#pragma once

#include <string>

// After the save chooser: a chosen name without the extension of one of the
// patterns ("*.Rq5_midi", in any letter case) gets the first one's, as the
// desktop's own save panels do, so that Load's filter lists the file; a name
// that ends in "." takes it without a second dot. A name the folder's file
// system would refuse once extended is refused here, with a message, before
// anything is written. Whatever the name, a file of that name is replaced only
// when the user says so (the chooser does not ask). path is the chooser's
// buffer of RQ5_PATH_BUFFER_SIZE bytes; false, with path emptied, when the
// user keeps the existing file, the name is refused, or the path would not fit.
bool SettleChosenSaveName(char* path, const std::string& patterns);
