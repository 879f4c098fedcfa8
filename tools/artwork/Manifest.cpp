/*
 * Parses a text manifest into artwork entries, one per line, skipping blank and '#' lines; the
 * first bad line returns an empty list and sets error with the file and line.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "tools/artwork/Artwork.h"

std::vector<ArtworkEntry> ReadManifest(const std::string& path, std::string& error)
{
    std::vector<ArtworkEntry> entries;
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot read " + path;
        return {};
    }
    std::set<unsigned> seen;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);)
    {
        // Counted before the skip, so reported numbers include comment lines.
        ++lineNo;
        std::istringstream fields(line);
        ArtworkEntry e;
        if (line.empty() || line[0] == '#')
            continue;
        // Also rejects an id already seen.
        if (!(fields >> e.id >> e.frameWidth >> e.height >> e.frames >> e.bits) || e.frameWidth <= 0 ||
            e.height <= 0 || e.frames <= 0 || (e.bits != 24 && e.bits != 32) || !seen.insert(e.id).second)
        {
            error = path + ":" + std::to_string(lineNo) + ": bad or duplicate entry";
            return {};
        }
        // The rest of the line, minus leading spaces, becomes the description.
        std::getline(fields >> std::ws, e.what);
        entries.push_back(e);
    }
    return entries;
}
