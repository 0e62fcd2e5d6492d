/*
 * Runs CheckIncludeGraph over real files and compares its violation lines, text and order
 * included, with the expected ones. The first tests write a small tree that matches a manifest
 * text and lay each case's changes over it. The rank tests instead build targets and files from
 * short tables, because their folders have to be ones that the rank table knows. The last test
 * takes the build's own manifest and source tree, adds forbidden links in memory and compares the
 * findings before and after, so that other findings in the tree do not disturb it.
 */
#include "tools/includeguard/IncludeGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "testkit/TempFolder.h"
#include "tools/includeguard/IncludeManifest.h"

namespace {

using Files = std::vector<std::pair<const char*, const char*>>;
using Lines = std::vector<std::string>;

// A small layered tree: low at the bottom, mid and side on it, high on both (and on the
// source-less iface), app on top; mid_tool shares mid's folder, the library side_extra (on side
// and mid) side's folder, and two test programs.
const char* const kManifest = "target low library\n"
                              "dir {root}/lib/low\n"
                              "source {root}/lib/low/Low.cpp\n"
                              "target mid library\n"
                              "dir {root}/lib/mid\n"
                              "source {root}/lib/mid/Mid.cpp\n"
                              "link low\n"
                              "target mid_tool program\n"
                              "dir {root}/lib/mid\n"
                              "source {root}/lib/mid/MidTool.cpp\n"
                              "link mid\n"
                              "target side library\n"
                              "dir {root}/lib/side\n"
                              "source {root}/lib/side/Side.cpp\n"
                              "link low\n"
                              "target side_extra library\n"
                              "dir {root}/lib/side\n"
                              "source {root}/lib/side/SideExtra.cpp\n"
                              "link side\n"
                              "link mid\n"
                              "target iface library\n"
                              "dir {root}/lib/iface\n"
                              "target high library\n"
                              "dir {root}/lib/high\n"
                              "source {root}/lib/high/High.cpp\n"
                              "link mid\n"
                              "link side\n"
                              "link iface\n"
                              "target low_tests test\n"
                              "dir {root}/lib/low\n"
                              "tests low\n"
                              "source {root}/lib/low/tests/LowTests.cpp\n"
                              "link low\n"
                              "target mid_tests test\n"
                              "dir {root}/lib/mid\n"
                              "tests mid\n"
                              "source {root}/lib/mid/tests/MidTests.cpp\n"
                              "link mid\n"
                              "target app program\n"
                              "dir {root}/app\n"
                              "source {root}/app/Main.cpp\n"
                              "link high\n";

// The files behind kManifest, which together give no violation. High.cpp covers three ways an
// include can look: "High.h" is found beside the including file, <vector> is not a quoted include,
// and "string" is quoted but names no file of the tree. A file added here changes the counts in
// CleanTreePassesAndCountsWhatItChecked.
const Files kCleanTree = {
    {"lib/low/Low.h", "#pragma once\n"},
    {"lib/low/Low.cpp", "#include \"lib/low/Low.h\"\n"},
    {"lib/mid/Mid.h", "#pragma once\n#include \"lib/low/Low.h\"\n"},
    {"lib/mid/Mid.cpp", "#include \"lib/mid/Mid.h\"\n"},
    {"lib/mid/MidTool.cpp", "#include \"lib/mid/Mid.h\"\n"},
    {"lib/side/Side.h", "#pragma once\n"},
    {"lib/side/Side.cpp", "#include \"lib/side/Side.h\"\n#include \"lib/low/Low.h\"\n"},
    {"lib/side/SideExtra.h", "#pragma once\n#include \"lib/mid/Mid.h\"\n"},
    {"lib/side/SideExtra.cpp", "#include \"lib/side/SideExtra.h\"\n"},
    {"lib/iface/Iface.h", "#pragma once\n"},
    {"lib/high/High.h", "#pragma once\n#include \"lib/mid/Mid.h\"\n#include \"lib/side/Side.h\"\n"
                        "#include \"lib/iface/Iface.h\"\n"},
    {"lib/high/High.cpp", "#include \"High.h\"\n#include <vector>\n#include \"string\"\n"},
    {"lib/low/tests/LowTests.cpp", "#include \"lib/low/Low.h\"\n"},
    {"lib/mid/tests/MidTestSupport.h", "#pragma once\n#include \"lib/mid/Mid.h\"\n"},
    {"lib/mid/tests/MidTests.cpp", "#include \"MidTestSupport.h\"\n"},
    {"app/Main.cpp", "#include \"lib/high/High.h\"\n"},
};

// The manifest's targets with {root} replaced by the folder's path.
std::vector<GuardTarget> ReadTargets(const TempFolder& folder) {
    std::string text = kManifest;
    // Each round searches from the start again, which ends because the folder's path does not
    // itself hold {root}. The 6 below is the length of that marker.
    for (std::size_t at = text.find("{root}"); at != std::string::npos; at = text.find("{root}")) {
        text.replace(at, 6, folder.Path());
    }
    std::vector<GuardTarget> targets;
    std::string error;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function has
    // to return one.
    EXPECT_TRUE(ReadIncludeManifest(text, targets, error)) << error;
    return targets;
}

// Writes the clean tree with changes written over it.
void WriteTree(const TempFolder& folder, const Files& changes) {
    // The order matters: a change with the path of a clean file replaces it, and one with a new
    // path adds a file. The function returns void so that ASSERT_TRUE can be used in it.
    for (const Files* files : {&kCleanTree, &changes}) {
        for (const auto& [path, text] : *files) {
            ASSERT_TRUE(folder.WriteFile(path, text)) << path;
        }
    }
}

// One target of a rank fixture. Each source stem ("engine/animation/low") is a .cpp file; a
// library's has a header beside it, which it includes on line 1. The first source then includes
// the given headers, one a line.
struct RankTarget {
    std::string name;
    TargetKind kind = TargetKind::Library;
    // Relative to the temporary root, like the stems and headers below; it decides the rank that
    // the target is expected to have.
    std::string dir;
    Lines sources;
    // Names of other targets in the same fixture, in any order of declaration.
    Lines links;
    // Paths from the root, each normally the header that another library of the fixture gets
    // beside its source.
    Lines includes;
    std::string tested;
};

// A library in dir with the one source dir/<name>.
RankTarget Lib(const std::string& name, const std::string& dir, Lines links = {},
               Lines includes = {}) {
    // The stem repeats the name, so Lib("low", "engine/animation") yields engine/animation/low.cpp
    // and engine/animation/low.h, and other targets include it by that path.
    return {
        name, TargetKind::Library, dir, {dir + "/" + name}, std::move(links), std::move(includes),
        ""};
}

// A test program of the library tested in dir, its source in dir's tests folder.
RankTarget TestsOf(const std::string& name, const std::string& dir, const std::string& tested,
                   Lines links, Lines includes = {}) {
    return {name,
            TargetKind::Test,
            dir,
            {dir + "/tests/" + name},
            std::move(links),
            std::move(includes),
            tested};
}

// A program in dir with the one source dir/<name>.
RankTarget Prog(const std::string& name, const std::string& dir, Lines links, Lines includes = {}) {
    return {
        name, TargetKind::Program, dir, {dir + "/" + name}, std::move(links), std::move(includes),
        ""};
}

// Writes the fixture's files and returns what the check finds in them.
Lines CheckRankTree(const std::vector<RankTarget>& rankTargets) {
    // The folder lives until this function returns, so the check below still finds the files, and
    // the lines returned are strings of their own that outlast it.
    TempFolder folder;
    EXPECT_TRUE(folder.IsValid());
    std::vector<GuardTarget> targets;
    for (const RankTarget& rankTarget : rankTargets) {
        // The targets are built directly, without a manifest text, so a mistake in the parser
        // cannot show up as a failure of the rank tests.
        GuardTarget target;
        target.name = rankTarget.name;
        target.kind = rankTarget.kind;
        target.sourceDir = folder.PathOf(rankTarget.dir);
        target.links = rankTarget.links;
        target.tested = rankTarget.tested;
        for (std::size_t i = 0; i < rankTarget.sources.size(); i++) {
            const std::string& stem = rankTarget.sources[i];
            std::string text;
            if (rankTarget.kind == TargetKind::Library) {
                text = "#include \"" + stem + ".h\"\n";
                EXPECT_TRUE(folder.WriteFile(stem + ".h", "#pragma once\n")) << stem;
            }
            // Later sources get an empty list, so each extra include appears once and yields at
            // most one expected line.
            for (const std::string& header : i == 0 ? rankTarget.includes : Lines{}) {
                text += "#include \"" + header + "\"\n";
            }
            EXPECT_TRUE(folder.WriteFile(stem + ".cpp", text)) << stem;
            target.sources.push_back(folder.PathOf(stem + ".cpp"));
        }
        targets.push_back(std::move(target));
    }
    // The check waits until the files of all targets are written, because a source may include the
    // header of a target that comes later in the table.
    return CheckIncludeGraph(folder.Path(), targets).violations;
}

} // namespace

// Checks the totals as well as the empty list: a check that skipped files or includes would also
// report no violations, and only the counts would show it.
TEST(IncludeGraph, CleanTreePassesAndCountsWhatItChecked) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteTree(folder, {});
    const IncludeGraphReport report = CheckIncludeGraph(folder.Path(), ReadTargets(folder));
    EXPECT_EQ(report.violations, Lines{});
    // Six libraries, two tests and two programs; iface counts although it lists no source.
    EXPECT_EQ(report.targets, 10u);
    EXPECT_EQ(report.files, 16u); // 9 sources and 7 headers
    // The tree holds 17 quoted includes. The "string" in High.cpp matches no file and is left out,
    // which gives 16.
    EXPECT_EQ(report.includes, 16u);
}

// Covers which target owns a file and which targets its includes may reach. Every case starts from
// the clean tree, so the expected lines come from its changes alone.
TEST(IncludeGraph, IncludesFollowTheLinks) {
    struct Case {
        const char* name;
        // Path and text of each file to write over or add to the clean tree.
        Files changes;
        // The whole list in order, so a missing, extra or moved line fails the case; an empty list
        // means that the changes are allowed.
        Lines expected;
    };
    // Links count through other links: app links only high, high links mid and mid links low, so
    // app/Main.cpp may include Low.h. In the case with Shared.h the header has two owners and must
    // satisfy both: side_extra links mid but side does not, so side alone is reported. In the case
    // on internals, Low.cpp may use its own Inner.h and the program app may too; the library mid
    // may not, while ExtensionServices.h in the same folder is open to it.
    const Case cases[] = {
        {"transitive reach", {{"app/Main.cpp", "#include \"lib/low/Low.h\"\n"}}, {}},
        {"lower includes higher",
         {{"lib/low/Low.cpp", "#include \"lib/low/Low.h\"\n#include \"lib/mid/Mid.h\"\n"}},
         {"lib/low/Low.cpp:2: includes lib/mid/Mid.h (owned by mid), which low does not list"}},
        {"sibling not listed",
         {{"lib/side/Side.cpp", "#include \"lib/mid/Mid.h\"\n"}},
         {"lib/side/Side.cpp:1: includes lib/mid/Mid.h (owned by mid), which side does not "
          "list"}},
        {"header no one includes",
         {{"lib/low/Unused.h", "#include \"lib/high/High.h\"\n"}},
         {"lib/low/Unused.h:1: includes lib/high/High.h (owned by high), which low does not "
          "list"}},
        {"folder without sources belongs to the one above",
         // lib/mid also holds mid_tool's source: the library owns its other files.
         {{"lib/mid/detail/Detail.h", "\n#include \"lib/high/High.h\"\n"}},
         {"lib/mid/detail/Detail.h:2: includes lib/high/High.h (owned by high), which mid does "
          "not list"}},
        {"target without sources owns its folder",
         {{"lib/low/Low.cpp", "#include \"lib/iface/Iface.h\"\n"}},
         {"lib/low/Low.cpp:1: includes lib/iface/Iface.h (owned by iface), which low does not "
          "list"}},
        {"header named like a source belongs to that source's library",
         {{"lib/low/Low.cpp", "#include \"lib/side/SideExtra.h\"\n"}},
         {"lib/low/Low.cpp:1: includes lib/side/SideExtra.h (owned by side_extra), which low "
          "does not list"}},
        {"other header of a folder with two libraries belongs to both",
         {{"lib/side/Shared.h", "#include \"lib/mid/Mid.h\"\n"},
          {"lib/low/Low.cpp", "#include \"lib/side/Shared.h\"\n"}},
         {"lib/low/Low.cpp:1: includes lib/side/Shared.h (owned by side, side_extra), which low "
          "does not list",
          "lib/side/Shared.h:1: includes lib/mid/Mid.h (owned by mid), which side does not "
          "list"}},
        {"relative include",
         {{"lib/low/Low.cpp", "#include \"../mid/Mid.h\"\n"}},
         {"lib/low/Low.cpp:1: includes lib/mid/Mid.h (owned by mid), which low does not list"}},
        {"root before the including folder",
         {{"lib/low/lib/mid/Mid.h", "#pragma once\n"},
          {"lib/low/Low.cpp", "#include \"lib/mid/Mid.h\"\n"}},
         {"lib/low/Low.cpp:1: includes lib/mid/Mid.h (owned by mid), which low does not list"}},
        {"comments ignored, code after a comment seen",
         {{"lib/low/Low.cpp", "// #include \"lib/high/High.h\"\n/* #include \"lib/high/High.h\"\n"
                              "#include \"lib/high/High.h\" */\n/* */ #include \"lib/mid/Mid.h\"\n"
                              "const char* kOpen = \"/*\";\n#include \"lib/side/Side.h\"\n"}},
         {"lib/low/Low.cpp:4: includes lib/mid/Mid.h (owned by mid), which low does not list",
          "lib/low/Low.cpp:6: includes lib/side/Side.h (owned by side), which low does not "
          "list"}},
        {"program reaching the tested library uses test support",
         {{"app/Main.cpp", "#include \"lib/mid/tests/MidTestSupport.h\"\n"}},
         {}},
        {"library includes test support",
         {{"lib/mid/Mid.cpp", "#include \"lib/mid/tests/MidTestSupport.h\"\n"}},
         {"lib/mid/Mid.cpp:1: library mid includes test support lib/mid/tests/MidTestSupport.h "
          "(owned by mid_tests)"}},
        {"test not reaching the tested library",
         {{"lib/low/tests/LowTests.cpp", "#include \"lib/mid/tests/MidTestSupport.h\"\n"}},
         {"lib/low/tests/LowTests.cpp:1: includes lib/mid/tests/MidTestSupport.h (test support "
          "of mid), which low_tests does not list"}},
        {"internals stay inside their folder",
         {{"lib/low/detail/Inner.h", "#pragma once\n"},
          {"lib/low/detail/ExtensionServices.h", "#pragma once\n#include \"Inner.h\"\n"},
          {"lib/low/Low.cpp", "#include \"lib/low/detail/Inner.h\"\n"},
          {"lib/mid/Mid.cpp", "#include \"lib/low/detail/Inner.h\"\n"
                              "#include \"lib/low/detail/ExtensionServices.h\"\n"},
          {"app/Main.cpp", "#include \"lib/low/detail/Inner.h\"\n"}},
         {"lib/mid/Mid.cpp:1: library mid includes lib/low/detail/Inner.h, an internal of "
          "lib/low"}},
        {"unowned headers, included or not",
         {{"stray/Stray.h", "#include \"lib/high/High.h\"\n"},
          {"lib/orphan/Orphan.h", "#pragma once\n"},
          {"lib/low/Low.cpp", "#include \"stray/Stray.h\"\n"}},
         {"unowned header: lib/orphan/Orphan.h", "unowned header: stray/Stray.h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so files that one case adds, such as stray/Stray.h, are not
        // there for the next one.
        TempFolder folder;
        ASSERT_TRUE(folder.IsValid());
        WriteTree(folder, c.changes);
        EXPECT_EQ(CheckIncludeGraph(folder.Path(), ReadTargets(folder)).violations, c.expected);
    }
}

// Adds links in memory after the manifest is read, since the cycles concern the links and need no
// change to a file.
TEST(IncludeGraph, LinkCyclesFail) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteTree(folder, {});
    std::vector<GuardTarget> targets = ReadTargets(folder);
    // The positions below follow the order of kManifest: 0 is low and 2 is mid_tool. Putting a
    // target in front of them would move the links to the wrong ones, and this line catches that.
    ASSERT_EQ(targets[0].name, "low");
    // One added link closes two cycles, because high reaches low both through mid and through
    // side. Each way round is expected as a line of its own.
    targets[0].links.push_back("high");
    targets[2].links.push_back("mid_tool"); // mid_tool links itself
    // Every expected cycle starts and ends with the name that sorts first among its members, so
    // high leads although the added link starts at low. side_extra also reaches low, but nothing
    // links side_extra, so it is on no cycle.
    EXPECT_EQ(CheckIncludeGraph(folder.Path(), targets).violations,
              (Lines{"cycle: high -> mid -> low -> high", "cycle: high -> side -> low -> high",
                     "cycle: mid_tool -> mid_tool"}));
}

// Each folder of the rank table with a folder of the next rank up: the higher library may link
// and include the lower one, the lower one neither.
TEST(IncludeGraph, EveryRankUsesOnlyLowerRanks) {
    // The folder that holds a library and the table's folder for it are given apart because the
    // messages name the latter: platform/win32 is reported as platform.
    struct Case {
        const char* low;
        const char* lowRank; // the table's folder that holds low
        const char* high;
        const char* highRank;
    };
    // The pairs form an unbroken chain from platform/system up to app, each a single rank apart,
    // so swapping two neighbours in the rank table fails here. Where a rank has several folders,
    // each of them appears at least once on one side. A new rank needs a pair with the rank below
    // and one with the rank above to keep the chain whole.
    const Case cases[] = {
        {"platform/system", "platform/system", "platform/net", "platform"},
        {"platform/win32", "platform", "engine/core/object", "engine/core/object"},
        {"engine/core/object", "engine/core/object", "engine/core/math", "engine/core/math"},
        {"engine/core/math", "engine/core/math", "engine/core/scene", "engine/core"},
        {"engine/core/texture", "engine/core", "engine/renderer/image", "engine/renderer/image"},
        {"engine/renderer/image", "engine/renderer/image", "engine/renderer/dx9",
         "engine/renderer"},
        {"engine/renderer/shader", "engine/renderer", "engine/shaders", "engine/shaders"},
        {"engine/renderer/shader", "engine/renderer", "engine/shaders/nsb", "engine/shaders"},
        {"engine/animation", "engine/animation", "engine/particles", "engine/particles"},
        {"engine/collision", "engine/collision", "engine/particles", "engine/particles"},
        {"engine/app/audio", "engine/app/audio", "engine/shaders", "engine/shaders"},
        {"engine/particles", "engine/particles", "engine/startup", "engine/startup"},
        {"engine/shaders", "engine/shaders", "engine/startup", "engine/startup"},
        {"engine/startup", "engine/startup", "engine/app", "engine/app"},
        {"engine/app", "engine/app", "engine-ext", "engine-ext"},
        {"engine-ext", "engine-ext", "client/services", "client/services"},
        {"client/services", "client/services", "client/ui", "client/ui"},
        {"client/ui", "client/ui", "client/shell", "client/shell"},
        {"client/shell", "client/shell", "client/game/base", "client/game/base"},
        {"client/game/base", "client/game/base", "client/world/palette", "client/world/palette"},
        {"client/world/palette", "client/world/palette", "client/world/fx", "client/world/fx"},
        {"client/world/fx", "client/world/fx", "client/characters", "client/characters"},
        {"client/characters", "client/characters", "client/world/sound", "client/world/sound"},
        {"client/world/sound", "client/world/sound", "client/world", "client/world"},
        {"client/world", "client/world", "client/world/effects", "client/world/effects"},
        {"client/world/effects", "client/world/effects", "client/windows/status", "client/windows"},
        {"client/world/headup", "client/world/headup", "client/windows/social", "client/windows"},
        {"client/windows/travel", "client/windows", "client/house", "client/house"},
        {"client/house", "client/house", "client/shell/login", "client/shell/login"},
        {"client/house", "client/house", "client/game", "client/game"},
        {"client/shell/login", "client/shell/login", "client/shell/app", "client/shell/app"},
        {"client/game", "client/game", "client/shell/app", "client/shell/app"},
        {"client/shell/app", "client/shell/app", "app", "app"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " under " + c.high);
        const std::string low(c.low);
        const std::string high(c.high);
        // The allowed direction: high links low and includes its header, and nothing is reported.
        EXPECT_EQ(CheckRankTree({Lib("low", low), Lib("high", high, {"low"}, {low + "/low.h"})}),
                  Lines{});
        // For platform/win32 under engine/core/object this gives " (engine/core/object above
        // platform)", the ending that both lines below share.
        const std::string above = std::string(" (") + c.highRank + " above " + c.lowRank + ")";
        // The same two libraries with the use turned round. The link and the include are each
        // reported, the link first, so neither finding hides the other.
        EXPECT_EQ(CheckRankTree({Lib("low", low, {"high"}, {high + "/high.h"}), Lib("high", high)}),
                  (Lines{"rank: low links high, a higher rank" + above,
                         low + "/low.cpp:2: includes " + high + "/high.h, a higher rank" + above}));
    }
}

// The three edges against the guide that the layers alone let through: each fails as a link and
// as an include, and runs the other way.
TEST(IncludeGraph, TheEdgesAgainstTheGuideFail) {
    // Target names and folders are given apart here, since the names are those of the build's
    // targets and also name the files that Lib creates.
    struct Case {
        const char* from;
        const char* fromDir;
        const char* to;
        const char* toDir;
        const char* above;
    };
    // None of these pairs are neighbours in the order, unlike the pairs of the test above:
    // engine/animation and engine-ext, for one, have three ranks between them.
    const Case cases[] = {
        {"engine_animation", "engine/animation", "engine_ext", "engine-ext",
         " (engine-ext above engine/animation)"},
        {"client_shell", "client/shell", "client_characters", "client/characters",
         " (client/characters above client/shell)"},
        {"engine_ext", "engine-ext", "client_world_palette", "client/world/palette",
         " (client/world/palette above engine-ext)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const std::string fromDir(c.fromDir);
        const std::string toDir(c.toDir);
        const std::string toHeader = toDir + "/" + c.to + ".h";
        EXPECT_EQ(
            CheckRankTree({Lib(c.from, fromDir, {c.to}, {toHeader}), Lib(c.to, toDir)}),
            (Lines{std::string("rank: ") + c.from + " links " + c.to + ", a higher rank" + c.above,
                   fromDir + "/" + c.from + ".cpp:2: includes " + toHeader + ", a higher rank" +
                       c.above}));
        // The other way round the same two folders are fine, which shows that the order is at
        // fault in the first check and not the pair itself.
        EXPECT_EQ(CheckRankTree({Lib(c.from, fromDir),
                                 Lib(c.to, toDir, {c.from}, {fromDir + "/" + c.from + ".h"})}),
                  Lines{});
    }
}

// Two libraries of one rank: only the pairs the guide groups use each other, one way.
TEST(IncludeGraph, LibrariesOfOneRankUseEachOtherOnlyWhereTheGuideGroupsThem) {
    struct Case {
        const char* from;
        const char* to;
        const char* rank; // the table's folder of both; null when the use is allowed
    };
    // The first six are pairs of kSameRankUses, and several return below in reverse to show that a
    // permission runs one way. Permissions do not add up either: nsf and effect may both use nsb,
    // yet effect may not use nsf.
    const Case cases[] = {
        {"platform/d3dx9", "platform/d3d9", nullptr},
        {"platform/win32", "platform/gdi", nullptr},
        {"platform/webview", "platform/win32", nullptr},
        {"client/shell/login", "client/game", nullptr},
        {"engine/shaders/nsf", "engine/shaders/nsb", nullptr},
        {"engine/shaders/effect", "engine/shaders/nsb", nullptr},
        {"platform/d3d9", "platform/d3dx9", "platform"},
        {"engine/shaders/nsb", "engine/shaders/nsf", "engine/shaders"},
        {"engine/shaders/nsb", "engine/shaders/effect", "engine/shaders"},
        {"engine/shaders/effect", "engine/shaders/nsf", "engine/shaders"},
        {"platform/gdi", "platform/win32", "platform"},
        {"platform/net", "platform/sound", "platform"},
        {"engine/animation", "engine/collision", "engine/animation"},
        {"engine/renderer/dx9", "engine/app/audio", "engine/renderer"},
        {"engine/particles", "engine/shaders", "engine/particles"},
        {"client/world/effects", "client/world/headup", "client/world/effects"},
        {"client/windows/status", "client/windows/travel", "client/windows"},
        {"client/windows/social", "client/windows/status", "client/windows"},
        {"client/game", "client/shell/login", "client/game"},
        // Two libraries in one folder, as the world and its texture palette were.
        {"client/world", "client/world", "client/world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const std::string from(c.from);
        const std::string to(c.to);
        // A forbidden pair gives one line for the link and one for the include. When the two
        // folders have rows of their own, the message names the row that holds the user:
        // engine/animation using engine/collision reports engine/animation.
        const Lines expected =
            c.rank == nullptr
                ? Lines{}
                : Lines{std::string("rank: a links b, beside it in one rank (") + c.rank + ")",
                        from + "/a.cpp:2: library a includes " + to + "/b.h (owned by b), " +
                            "beside it in one rank (" + c.rank + ")"};
        // The libraries are called a and b whatever their folders, so the last case can put both
        // into client/world without their files colliding.
        EXPECT_EQ(CheckRankTree({Lib("a", from, {"b"}, {to + "/b.h"}), Lib("b", to)}), expected);
    }

    // One library over sibling folders, as the engine core, uses its own folders.
    RankTarget core = Lib("scene", "engine/core/scene", {}, {"engine/core/image/image.h"});
    // Lib set the folder to engine/core/scene; widening it to engine/core makes this one target
    // span scene and image.
    core.dir = "engine/core";
    // The second stem writes image.cpp and the image.h that the first source includes. Both files
    // belong to the same library, so the use inside one rank needs no row in kSameRankUses.
    core.sources.push_back("engine/core/image/image");
    EXPECT_EQ(CheckRankTree({core}), Lines{});
}

// Tests and programs: a test uses the rank of the library it tests and lower ones, the folders
// beside the order, and from the engine's lower ranks the engine's start-up; a program its own
// rank and lower ones; the folders beside the order use every rank, and nothing else uses them.
TEST(IncludeGraph, TestsAndProgramsUseTheirOwnRankAndBelow) {
    // Unlike the tables above, each case holds a whole fixture, since tests and programs need the
    // libraries around them.
    struct Case {
        const char* name;
        std::vector<RankTarget> targets;
        Lines expected;
    };
    // A test may use a neighbour in its rank where a library may not: status_tests links travel
    // without a row in kSameRankUses. Start-up is open only to tests from engine/core/object
    // upwards, so anim_tests passes, sound_tests in platform fails, and mover fails because it is
    // a library. The exception stops at start-up, so anim_app_tests still fails on engine/app.
    // Link lines come in the order of the targets and include lines after them by path, which puts
    // app/prog.cpp before client/ui/ui.cpp.
    const Case cases[] = {
        {"a test of a lower rank",
         {Lib("object", "engine/core/object"), Lib("scene", "engine/core/scene"),
          TestsOf("object_tests", "engine/core/object", "object", {"object", "scene"},
                  {"engine/core/scene/scene.h"})},
         {"rank: object_tests links scene, a higher rank (engine/core above engine/core/object)",
          "engine/core/object/tests/object_tests.cpp:1: includes engine/core/scene/scene.h, a "
          "higher rank (engine/core above engine/core/object)"}},
        {"a test of the rank",
         {Lib("status", "client/windows/status"), Lib("travel", "client/windows/travel"),
          TestsOf("status_tests", "client/windows/status", "status", {"status", "travel"},
                  {"client/windows/travel/travel.h"})},
         {}},
        {"the folders beside the order",
         {Lib("kit", "testkit"), Lib("ui", "client/ui", {"kit"}, {"testkit/kit.h"}),
          TestsOf("ui_tests", "client/ui", "ui", {"ui", "kit"}, {"testkit/kit.h"}),
          Prog("prog", "app", {"ui", "kit"}, {"testkit/kit.h"}),
          Lib("tool", "tools/tool", {"ui", "kit"}, {"client/ui/ui.h", "testkit/kit.h"})},
         {"rank: ui links kit, from a folder beside the order",
          "rank: prog links kit, from a folder beside the order",
          "app/prog.cpp:1: prog includes testkit/kit.h, from a folder beside the order",
          "client/ui/ui.cpp:2: ui includes testkit/kit.h, from a folder beside the order"}},
        {"the engine's start-up",
         {Lib("sound", "platform/sound"), Lib("anim", "engine/animation", {"sound"}),
          Lib("startup", "engine/startup", {"anim"}), Lib("app", "engine/app", {"startup"}),
          TestsOf("anim_tests", "engine/animation", "anim", {"anim", "startup"},
                  {"engine/startup/startup.h"}),
          TestsOf("anim_app_tests", "engine/animation", "anim", {"anim", "app"}),
          TestsOf("sound_tests", "platform/sound", "sound", {"sound", "startup"}),
          Lib("mover", "engine/collision", {"startup"})},
         {"rank: anim_app_tests links app, a higher rank (engine/app above engine/animation)",
          "rank: sound_tests links startup, a higher rank (engine/startup above platform)",
          "rank: mover links startup, a higher rank (engine/startup above engine/collision)"}},
        {"a program of the rank",
         {Lib("services", "client/services"), Lib("services_plain", "client/services"),
          Prog("crash_child", "client/services", {"services_plain"},
               {"client/services/services_plain.h"}),
          Prog("shell_tool", "client/services", {"services", "shell"}),
          Lib("shell", "client/shell", {"services"})},
         {"rank: shell_tool links shell, a higher rank (client/shell above client/services)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckRankTree(c.targets), c.expected);
    }
}

// foo and map fail because their folders lie in a layer but under no row; client/worldmap is not
// part of client/world, since folders are compared by whole components. The other three pass for
// different reasons: lib/x is in no folder the order knows, tools/y is beside the order, and
// engine-ext has a row of its own.
TEST(IncludeGraph, TargetsInTheLayerFoldersNeedARank) {
    EXPECT_EQ(
        CheckRankTree({Lib("foo", "engine/foo"), Lib("map", "client/worldmap"), Lib("lib", "lib/x"),
                       Lib("tool", "tools/y"), Lib("ext", "engine-ext")}),
        (Lines{"rank: foo in engine/foo has no rank", "rank: map in client/worldmap has no rank"}));
}

// The check IncludeGraph.OneWay runs, over the build's own manifest and this tree: every edge
// against the guide, put back as a link, fails it with its own line.
TEST(IncludeGraph, TheTreeFailsWithEachEdgeAgainstTheGuidePutBack) {
    // The paths of the manifest and the source root come in as macros from the build, so this test
    // needs a configured build and the source tree on disk.
    std::ifstream file(ZORVIK_INCLUDE_MANIFEST, std::ios::binary);
    ASSERT_TRUE(file) << ZORVIK_INCLUDE_MANIFEST;
    // The extra parentheses keep this from being read as the declaration of a function named text.
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::vector<GuardTarget> targets;
    std::string error;
    ASSERT_TRUE(ReadIncludeManifest(text, targets, error)) << error;
    // Taken before any link is added, so findings that the tree already has can be subtracted
    // below.
    Lines before = CheckIncludeGraph(ZORVIK_SOURCE_ROOT, targets).violations;

    struct Case {
        const char* from;
        const char* to;
        // The full line expected for the link itself; the cycles that a link closes are added
        // separately below.
        const char* line;
    };
    const Case cases[] = {
        {"engine_animation", "engine_ext",
         "rank: engine_animation links engine_ext, a higher rank (engine-ext above "
         "engine/animation)"},
        {"client_shell", "client_characters",
         "rank: client_shell links client_characters, a higher rank (client/characters above "
         "client/shell)"},
        {"engine_ext", "client_world_palette",
         "rank: engine_ext links client_world_palette, a higher rank (client/world/palette above "
         "engine-ext)"},
        // The item windows reached the skill list of the skill windows this way.
        {"client_windows_status", "client_windows_travel",
         "rank: client_windows_status links client_windows_travel, beside it in one rank "
         "(client/windows)"},
    };
    Lines expected;
    for (const Case& c : cases) {
        // Looked up by name, since the order of targets in the build's manifest is not fixed here.
        const auto from = std::find_if(targets.begin(), targets.end(),
                                       [&](const GuardTarget& t) { return t.name == c.from; });
        // Stops the test with the missing name when a target is renamed or removed; the next line
        // would otherwise write through the end iterator.
        ASSERT_NE(from, targets.end()) << c.from;
        // Only the link is put back and no file changes, so the edge has to be caught from the
        // manifest alone, without an include that uses it.
        from->links.push_back(c.to);
        expected.push_back(c.line);
    }
    // engine_ext links engine_animation (the fade node's controllers), so the first edge also
    // closes a cycle.
    expected.push_back("cycle: engine_animation -> engine_ext -> engine_animation");
    // client_characters links client_shell (the model cache's start-up and character select), so
    // the second edge closes one too.
    expected.push_back("cycle: client_characters -> client_shell -> client_characters");
    // One run with all four links in place. The last two close no cycle, so six new lines are
    // expected: four for ranks and two for cycles.
    Lines after = CheckIncludeGraph(ZORVIK_SOURCE_ROOT, targets).violations;

    // What the edges add, whatever else the tree holds at the moment.
    std::sort(before.begin(), before.end());
    // set_difference needs both lists sorted in the same order, and the check returns them in an
    // order of its own.
    std::sort(after.begin(), after.end());
    Lines added;
    // Keeps the lines that are in after but not in before. An edge that the tree already had would
    // be in both lists and so be missing from added, which fails the comparison.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(added));
    // added comes out sorted, so the expected lines are sorted too before the two are compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(added, expected);
}
