#pragma once

#include <string>
#include <vector>

#include "tools/artwork/Artwork.h"

// Reads every manifest image back through the toolkit's cache and decipher
// hook and checks size, frames, depth and premultiplication. 0 when all pass.
int VerifyArchive(const std::vector<ArtworkEntry>& entries, const std::string& resourceFolder);
