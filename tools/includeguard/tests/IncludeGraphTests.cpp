#include "tools/includeguard/IncludeGraph.h"

#include <gtest/gtest.h>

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
    for (std::size_t at = text.find("{root}"); at != std::string::npos; at = text.find("{root}")) {
        text.replace(at, 6, folder.Path());
    }
    std::vector<GuardTarget> targets;
    std::string error;
    EXPECT_TRUE(ReadIncludeManifest(text, targets, error)) << error;
    return targets;
}

// Writes the clean tree with changes written over it.
void WriteTree(const TempFolder& folder, const Files& changes) {
    for (const Files* files : {&kCleanTree, &changes}) {
        for (const auto& [path, text] : *files) {
            ASSERT_TRUE(folder.WriteFile(path, text)) << path;
        }
    }
}

} // namespace

TEST(IncludeGraph, CleanTreePassesAndCountsWhatItChecked) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteTree(folder, {});
    const IncludeGraphReport report = CheckIncludeGraph(folder.Path(), ReadTargets(folder));
    EXPECT_EQ(report.violations, Lines{});
    EXPECT_EQ(report.targets, 10u);
    EXPECT_EQ(report.files, 16u); // 9 sources and 7 headers
    EXPECT_EQ(report.includes, 16u);
}

TEST(IncludeGraph, IncludesFollowTheLinks) {
    struct Case {
        const char* name;
        Files changes;
        Lines expected;
    };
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
        TempFolder folder;
        ASSERT_TRUE(folder.IsValid());
        WriteTree(folder, c.changes);
        EXPECT_EQ(CheckIncludeGraph(folder.Path(), ReadTargets(folder)).violations, c.expected);
    }
}

TEST(IncludeGraph, LinkCyclesFail) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteTree(folder, {});
    std::vector<GuardTarget> targets = ReadTargets(folder);
    ASSERT_EQ(targets[0].name, "low");
    targets[0].links.push_back("high");
    targets[2].links.push_back("mid_tool"); // mid_tool links itself
    EXPECT_EQ(CheckIncludeGraph(folder.Path(), targets).violations,
              (Lines{"cycle: high -> mid -> low -> high", "cycle: high -> side -> low -> high",
                     "cycle: mid_tool -> mid_tool"}));
}

TEST(IncludeGraph, LayersRunOneWay) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const Files files = {
        {"platform/p/P.h", "#pragma once\n"},
        {"platform/p/P.cpp", "#include \"platform/p/P.h\"\n#include \"engine/e/E.h\"\n"},
        {"engine/e/E.h", "#pragma once\n#include \"platform/p/P.h\"\n"},
        {"engine/e/E.cpp", "#include \"engine/e/E.h\"\n#include \"client/c/C.h\"\n"},
        {"client/c/C.h", "#pragma once\n"},
        {"client/c/C.cpp", "#include \"client/c/C.h\"\n"},
        {"app/Main.cpp", "#include \"client/c/C.h\"\n#include \"platform/p/P.h\"\n"},
    };
    for (const auto& [path, text] : files) {
        ASSERT_TRUE(folder.WriteFile(path, text)) << path;
    }
    // The engine library lists the client one: the links allow its include, the layers do not.
    const auto Target = [&](const char* name, TargetKind kind, const char* dir, const char* source,
                            std::vector<std::string> links) {
        GuardTarget target;
        target.name = name;
        target.kind = kind;
        target.sourceDir = folder.PathOf(dir);
        target.sources = {folder.PathOf(source)};
        target.links = std::move(links);
        return target;
    };
    const std::vector<GuardTarget> targets = {
        Target("p", TargetKind::Library, "platform/p", "platform/p/P.cpp", {}),
        Target("e", TargetKind::Library, "engine/e", "engine/e/E.cpp", {"p", "c_low"}),
        Target("c_low", TargetKind::Library, "client/c", "client/c/C.cpp", {}),
        Target("app", TargetKind::Program, "app", "app/Main.cpp", {"c_low", "e"}),
    };
    EXPECT_EQ(CheckIncludeGraph(folder.Path(), targets).violations,
              (Lines{"layer: e links c_low, a higher layer",
                     "engine/e/E.cpp:2: includes client/c/C.h, a higher layer",
                     "platform/p/P.cpp:2: includes engine/e/E.h, a higher layer"}));
}
