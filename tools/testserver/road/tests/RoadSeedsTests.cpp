#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tools/testserver/road/RoadSeeds.h"

namespace {

TEST(RoadSeeds, CoverEveryReplyWithUniqueFileNames) {
    const std::vector<RoadSeed> seeds = BuildRoadSeeds();
    std::set<std::string> names;
    std::set<std::pair<int, int>> ids;
    for (const RoadSeed& seed : seeds) {
        EXPECT_TRUE(names.insert(seed.name).second) << seed.name;
        for (char c : seed.name) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << seed.name;
        }
        ids.insert({seed.reply.department, seed.reply.command});
        const std::vector<std::uint8_t> payload = ReplyPayload(seed.reply);
        ASSERT_EQ(payload.size(), seed.reply.body.size() + 2);
        EXPECT_EQ(payload[0] | payload[1] << 8, seed.reply.department << 10 | seed.reply.command);
    }
    const std::pair<int, int> every[] = {
        {3, 20},  {4, 2},   {4, 3},   {5, 10},  {5, 12}, {5, 16},  {45, 12}, {28, 3},
        {28, 5},  {28, 11}, {28, 13}, {28, 15}, {31, 7}, {5, 4},   {5, 6},   {4, 125},
        {4, 121}, {6, 2},   {6, 4},   {4, 56},  {4, 57}, {4, 58},  {4, 59},  {4, 60},
        {4, 61},  {4, 62},  {4, 71},  {4, 73},  {4, 74}, {4, 222}, {2, 19},  {2, 73},
    };
    for (const auto& id : every) {
        EXPECT_EQ(ids.count(id), 1u) << id.first << "/" << id.second;
    }
    EXPECT_EQ(ids.size(), std::size(every));
}

} // namespace
