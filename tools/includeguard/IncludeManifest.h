#pragma once

// The include-graph manifest that cmake/IncludeGraph.cmake writes into the build folder: every
// project target, one field a line, each target's fields after its "target" line:
//   target <name> <library|test|program>
//   dir <absolute source folder>
//   source <absolute path>        (each listed source)
//   link <name>                   (each linked project target)
//   tests <name>                  (test targets: the library they test)
// Blank lines and lines starting with '#' are skipped. Paths run to the end of the line.

#include <string>
#include <string_view>
#include <vector>

enum class TargetKind { Library, Test, Program };

// One target of the manifest.
struct GuardTarget {
    std::string name;
    TargetKind kind = TargetKind::Library;
    std::string sourceDir;
    std::vector<std::string> sources;
    std::vector<std::string> links;
    std::string tested; // the library a test target tests; empty when none
};

// ReadIncludeManifest
//   Reads text into targets and returns true; false with error naming the line at the first
//   mistake (an unknown field or kind, a field before any target, a repeated target name) or
//   the target that links or tests a name the manifest does not hold.
bool ReadIncludeManifest(std::string_view text, std::vector<GuardTarget>& targets,
                         std::string& error);
