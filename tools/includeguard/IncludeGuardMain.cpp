// Checks the tree's quoted includes against the library graph of the build's manifest:
//   include_guard <repo-root> <manifest>
// Prints one line per violation and exits with 1; prints a summary and exits with 0 when the
// graph is clean; 2 when the manifest cannot be read.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/includeguard/IncludeGraph.h"
#include "tools/includeguard/IncludeManifest.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: include_guard <repo-root> <manifest>\n");
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "include_guard: cannot read %s\n", argv[2]);
        return 2;
    }
    const std::string text(std::istreambuf_iterator<char>(file),
                           (std::istreambuf_iterator<char>()));
    std::vector<GuardTarget> targets;
    std::string error;
    if (!ReadIncludeManifest(text, targets, error)) {
        std::fprintf(stderr, "include_guard: %s: %s\n", argv[2], error.c_str());
        return 2;
    }
    const IncludeGraphReport report = CheckIncludeGraph(argv[1], targets);
    for (const std::string& violation : report.violations) {
        std::printf("%s\n", violation.c_str());
    }
    if (!report.violations.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "include_guard: %zu violations\n", report.violations.size());
        return 1;
    }
    std::printf("include graph: %zu targets, %zu files, %zu includes; one way, no cycles\n",
                report.targets, report.files, report.includes);
    return 0;
}
