#pragma once

// The digests the zone server expects in the zone login: those of the 28 checked tables of a
// data folder, computed by the client's own table reader, so that a client started on the same
// folder sends exactly these. A table the folder lacks, or that does not load, has the zero
// digest a client sends for a table it never loaded.

#include <array>
#include <string>

#include "client/services/TableDigestRegistry.h"

struct ZoneDigestSet {
    std::array<TableDigestText, kTableDigestCount> digests{};
};

// LoadZoneDigests
//   Fills digests from the tables of folder (a Linux path, names matched without regard to
//   case) and returns true; false with a reason in error when folder is not a folder.
bool LoadZoneDigests(const std::string& folder, ZoneDigestSet& digests, std::string& error);
