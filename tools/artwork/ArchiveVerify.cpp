#include "tools/artwork/ArchiveVerify.h"

#include <cstdio>

int VerifyArchive(const std::vector<ArtworkEntry>&, const std::string&)
{
    std::fprintf(stderr, "rq5_archive: verify needs the toolkit's reader\n");
    return 1;
}
