#pragma once

// The library order of the guide as a rank table of folders (LibraryRanks.cpp holds the table
// and says what each rank is). A path relative to the repository root takes the rank of the
// longest folder of the table that holds it, compared component by component. The folders
// beside the order (tools, testkit, bench, fuzz) serve the tests of every rank; a path in a layer
// folder (platform, engine, engine-ext, client, app) that no row holds is missing from the table.

#include <string_view>

// Where a path stands in the library order.
enum class RankKind {
    Outside, // not in a folder the order knows (the guard checks only its links)
    Ranked,
    Beside,  // tools, testkit, bench, fuzz
    Missing, // in a layer folder, but in no folder of the table
};

// The rank of a path: its kind, and for a ranked path the rank (0 the lowest) and the table's
// folder that holds it.
struct LibraryRank {
    RankKind kind = RankKind::Outside;
    int rank = 0;
    std::string_view folder;
};

// RankOf
//   The rank of a path relative to the root, in generic form ("engine/core/scene/NiNode.h",
//   or a folder such as "engine/core/scene"); Outside for an empty path.
LibraryRank RankOf(std::string_view relative);

// MayUseInRank
//   Whether a library at from may use one at to of the same rank: only the few pairs of
//   libraries that the guide groups (paths relative to the root, files or folders).
bool MayUseInRank(std::string_view from, std::string_view to);

// OpenToLowerTests
//   Whether a test of rank user may use used although used ranks higher: the engine's start-up
//   library, which the tests of the engine's lower ranks run in.
bool OpenToLowerTests(const LibraryRank& user, const LibraryRank& used);
