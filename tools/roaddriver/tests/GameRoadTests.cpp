/*
 * Checks the step table and the argument parser of the game road without starting a client or a
 * server. The first test compares the table with its lookup, its usage text and a fixed list of
 * names; the second runs the parser over a table of word lists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tools/roaddriver/GameRoad.h"

namespace {

TEST(GameRoadTest, TheStepTableNamesEachStepOnceAndTheUsageListsThem) {
    std::set<std::string> kNames;
    const std::string kUsage = GameRoadUsage();
    for (const GameRoadStep& kStep : GameRoadSteps()) {
        // The insert reports false for a name already in the set, which is how a duplicate row
        // shows.
        EXPECT_TRUE(kNames.insert(kStep.pcName).second) << kStep.pcName;
        EXPECT_NE(kStep.pfnRun, nullptr) << kStep.pcName;
        // Compares addresses: the lookup has to return the table's own row, not a copy of it.
        EXPECT_EQ(FindGameRoadStep(kStep.pcName), &kStep);
        // The space in front keeps a name from being found as the tail of a longer word.
        EXPECT_NE(kUsage.find(std::string(" ") + kStep.pcName), std::string::npos) << kUsage;
    }
    // A new row in the step table needs its name here too; the order does not matter, as both
    // sides are sets.
    EXPECT_EQ(kNames,
              (std::set<std::string>{"enter", "stamps", "stand", "return", "walk", "drop-zone",
                                     "keys", "select", "chat", "attack", "loot"}));
    // The lookup is case-sensitive, and an empty name finds nothing.
    EXPECT_EQ(FindGameRoadStep("Enter"), nullptr);
    EXPECT_EQ(FindGameRoadStep(""), nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(kUsage.rfind("usage: game_road DATA ACCOUNTS STEP...", 0), 0u);
    EXPECT_EQ(kUsage.back(), '\n');
}

TEST(GameRoadTest, ArgumentsGiveTheFoldersTheStepsAndTheFiles) {
    struct Case {
        const char* pcName;
        std::vector<std::string> kArguments;
        bool bGood;
        const char* pcError; // a part of the reason when not good
        std::vector<std::string> kSteps;
        const char* pcShot;
        const char* pcLog;
    };
    // Options may stand before, between or after the plain words, and a step named twice is kept
    // twice, in order. An empty file name is refused like a missing one.
    const Case akCases[] = {
        {"oneStep", {"data", "acc.txt", "enter"}, true, "", {"enter"}, "", ""},
        {"everyStepAndBothFiles",
         {"data", "acc.txt", "enter", "stamps", "drop-zone", "--shot", "s.png", "--server-log",
          "log.txt"},
         true,
         "",
         {"enter", "stamps", "drop-zone"},
         "s.png",
         "log.txt"},
        {"optionsFirst",
         {"--server-log", "log.txt", "data", "acc.txt", "stamps", "stamps"},
         true,
         "",
         {"stamps", "stamps"},
         "",
         "log.txt"},
        {"noStep", {"data", "acc.txt"}, false, "at least one step", {}, "", ""},
        {"nothing", {}, false, "at least one step", {}, "", ""},
        {"unknownStep", {"data", "acc.txt", "enter", "fly"}, false, "unknown step fly", {}, "", ""},
        {"shotWithoutFile",
         {"data", "acc.txt", "enter", "--shot"},
         false,
         "--shot needs a file",
         {},
         "",
         ""},
        {"emptyLogFile",
         {"data", "acc.txt", "enter", "--server-log", ""},
         false,
         "--server-log needs a file",
         {},
         "",
         ""},
        {"unknownOption",
         {"data", "acc.txt", "enter", "--fast"},
         false,
         "unknown option --fast",
         {},
         "",
         ""},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        GameRoadOptions kOptions;
        std::string kError;
        ASSERT_EQ(ParseGameRoadArguments(kCase.kArguments, kOptions, kError), kCase.bGood)
            << kError;
        if (!kCase.bGood) {
            EXPECT_NE(kError.find(kCase.pcError), std::string::npos) << kError;
            // After a refusal only the reason is checked; what the options then hold is left open.
            continue;
        }
        EXPECT_EQ(kOptions.kData, "data");
        EXPECT_EQ(kOptions.kAccounts, "acc.txt");
        EXPECT_EQ(kOptions.kSteps, kCase.kSteps);
        EXPECT_EQ(kOptions.kShot, kCase.pcShot);
        EXPECT_EQ(kOptions.kServerLog, kCase.pcLog);
    }
}

} // namespace
