#pragma once

#include <string>

// After the save chooser: a chosen name without the extension of one of the
// patterns ("*.Rq5_midi", in any letter case) gets the first one's, as the
// desktop's own save panels do, so that Load's filter lists the file; a name
// that ends in "." takes it without a second dot, and dots after a name that
// has it are dropped. A name of nothing but dots before the extension, or of
// dots alone, which Load would not list, and a name the folder's file system
// or the path buffer would not take once extended are refused here, with a
// message, before anything is written. Whatever the name, a file of that name
// is replaced only when the user says so (the chooser does not ask). path is
// the chooser's buffer of RQ5_PATH_BUFFER_SIZE bytes; false, with path emptied,
// when the user keeps the existing file, the name is refused, or the chosen
// path did not end inside the buffer.
bool SettleChosenSaveName(char* path, const std::string& patterns);
