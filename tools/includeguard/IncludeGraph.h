#pragma once

// Checks that the tree's quoted includes follow the library graph of the manifest.
//
// Every file has owning targets: a source the targets that list it; a file named like a source
// in its folder (Foo.h beside Foo.cpp) that source's targets, so a folder may hold several
// libraries; any other file the targets with sources in its folder (a library before the tests
// and programs there), or else those of the nearest folder above it that has owners. A target
// without sources owns its source folder. Every listed source and every header under the top
// folders that hold owned folders is scanned, included or not. An include F -> H is allowed when
// each owner of F is an owner of H or reaches one through its links, directly or not. A header in a
// "tests" folder is test support: no library file outside a tests folder may include it, and
// another target must reach the library that its owning tests test. The link graph must have no
// cycle, and links and includes follow the library order of the rank table (LibraryRanks.h): a
// library uses lower ranks only, a library of its own rank only where the guide groups the two,
// and no folder beside the order; a test uses the rank of the library it tests and lower ones
// and the folders beside the order (tools, testkit, bench, fuzz), which may use every rank; a
// target in a layer folder that the table misses fails. A header in a
// "detail" folder is an internal of the folder above it: no library outside that folder may
// include it, but for the folder's "ExtensionServices.h" (tests and programs may).

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/includeguard/IncludeManifest.h"

// What a check found, and what it looked at.
struct IncludeGraphReport {
    std::vector<std::string> violations; // cycles, ranks, unowned headers, then includes
    std::size_t targets = 0;
    std::size_t files = 0;
    std::size_t includes = 0; // quoted includes that name a file of the tree
};

// CheckIncludeGraph
//   Checks the files of targets under root (paths outside root are left out) and returns the
//   report, one line per violation with paths relative to root:
//     cycle: a -> b -> a
//     rank: <T> in <folder> has no rank
//     rank: <T> links <T2>, a higher rank (<folder of T2's rank> above <folder of T's rank>)
//     rank: <T> links <T2>, beside it in one rank (<folder of the rank>)
//     rank: <T> links <T2>, from a folder beside the order
//     unowned header: <header>
//     <file>:<line>: includes <header> (owned by <T>), which <T_F> does not list
//     <file>:<line>: includes <header> (test support of <T>), which <T_F> does not list
//     <file>:<line>: library <T_F> includes test support <header> (owned by <T>)
//     <file>:<line>: includes <header>, a higher rank (<header's folder> above <file's folder>)
//     <file>:<line>: library <T_F> includes <header> (owned by <T>), beside it in one rank
//         (<folder of the rank>)
//     <file>:<line>: <T_F> includes <header>, from a folder beside the order
//     <file>:<line>: library <T_F> includes <header>, an internal of <folder>
//   No violations for a clean graph.
IncludeGraphReport CheckIncludeGraph(const std::filesystem::path& root,
                                     const std::vector<GuardTarget>& targets);
