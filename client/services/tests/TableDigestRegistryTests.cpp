#include "client/services/TableDigestRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TableDigestText DigestOf(char fill) {
    TableDigestText digest;
    digest.fill(fill);
    return digest;
}

std::string DigestAt(const TableDigestRegistry& registry, std::int32_t index) {
    return std::string(registry.GetDigest(index), kTableDigestLength);
}

const std::string kZeroDigest(kTableDigestLength, '\0');

} // namespace

TEST(TableDigestRegistry, HoldsTheTwentyEightNamesInTheirOrder) {
    const char* const expected[kTableDigestCount] = {
        "abstate.brn",         "activeskill.brn",     "charactertitledata.brn",
        "chargedeffect.brn",   "classname.brn",       "gather.brn",
        "gradeitemoption.brn", "itemdismantle.brn",   "iteminfo.brn",
        "mapinfo.brn",         "minihouse.brn",       "minihousefurniture.brn",
        "minihouseobjani.brn", "mobinfo.brn",         "passiveskill.brn",
        "riding.brn",          "subabstate.brn",      "upgradeinfo.brn",
        "weaponattrib.brn",    "weapontitledata.brn", "minihousefurnitureobjeffect.brn",
        "setitem.brn",         "setitemeffect.brn",   "minihouseendure.brn",
        "dicedividind.brn",    "actionviewinfo.brn",  "maplinkpoint.brn",
        "mapwaypoint.brn",
    };
    const TableDigestRegistry registry;
    EXPECT_EQ(registry.GetRecordedCount(), 0);
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        ASSERT_NE(registry.GetName(i), nullptr) << i;
        EXPECT_STREQ(registry.GetName(i), expected[i]) << i;
        EXPECT_EQ(DigestAt(registry, i), kZeroDigest) << i;
        EXPECT_FALSE(registry.IsRecorded(i)) << i;
    }
    // The longest name fills its 32-byte field with its terminator.
    EXPECT_EQ(std::strlen(registry.GetName(20)), 31u);
}

TEST(TableDigestRegistry, IndexesOutsideTheListGiveNull) {
    const TableDigestRegistry registry;
    for (const std::int32_t index : {-1, 28, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(registry.GetDigest(index), nullptr) << index;
        EXPECT_EQ(registry.GetName(index), nullptr) << index;
        EXPECT_FALSE(registry.IsRecorded(index)) << index;
    }
}

TEST(TableDigestRegistry, RecordsTheEntryThePathNames) {
    struct Case {
        std::string path;
        std::int32_t entry; // -1: nothing recorded
    };
    const std::string longFolder = "/srv/" + std::string(300, 'd') + "/ResSystem/";
    const Case cases[] = {
        {"C:\\Game\\ResSystem\\ItemInfo.brn", 8},
        {"c:/game/ressystem/ITEMINFO.BRN", 8},
        {"D:\\Client\\ResSystem\\AbState.brn", 0},
        {"ResSystem\\SubAbState.brn", 16},
        {"MapWayPoint.brn", 27},
        {"\\\\server\\\\share//MiniHouseFurnitureObjEffect.brn", 20},
        {"C:\\Game\\ResSystem\\ColorInfo.brn", -1},
        {"C:\\Game\\ResSystem\\TextData.brn", -1},
        {"C:\\Game\\ResSystem\\XAbstate.brn", -1},
        {"C:\\Game\\ResSystem\\Abstate.brn.bak", -1},
        {"C:\\Game\\ResSystem\\Abstate.br", -1},
        {"", -1},
        {"\\\\//", -1},
        // Paths far beyond 128 characters.
        {longFolder + "Riding.brn", 15},
        {longFolder + std::string(200, 'x') + ".brn", -1},
        // A directory that bears a table's name decides before the file name does.
        {"C:\\Game\\MobInfo.brn\\ItemInfo.brn", 13},
    };
    for (const Case& test : cases) {
        TableDigestRegistry registry;
        EXPECT_TRUE(registry.Record(test.path.c_str(), DigestOf('7'))) << test.path;
        for (std::int32_t i = 0; i < kTableDigestCount; i++) {
            const bool expected = i == test.entry;
            EXPECT_EQ(registry.IsRecorded(i), expected) << test.path << " entry " << i;
            EXPECT_EQ(DigestAt(registry, i), expected ? std::string(32, '7') : kZeroDigest)
                << test.path << " entry " << i;
        }
        EXPECT_EQ(registry.GetRecordedCount(), test.entry >= 0 ? 1 : 0) << test.path;
    }
}

TEST(TableDigestRegistry, NullPathRecordsNothing) {
    TableDigestRegistry registry;
    EXPECT_TRUE(registry.Record(nullptr, DigestOf('1')));
    EXPECT_EQ(registry.GetRecordedCount(), 0);
}

TEST(TableDigestRegistry, SecondRecordingOverwritesAndCountsAgain) {
    TableDigestRegistry registry;
    registry.Record("ResSystem\\MapInfo.brn", DigestOf('a'));
    registry.Record("ResSystem/mapinfo.BRN", DigestOf('b'));
    EXPECT_EQ(DigestAt(registry, 9), std::string(32, 'b'));
    EXPECT_EQ(registry.GetRecordedCount(), 2);
}

TEST(TableDigestRegistry, KeepsTheDigestBytesAsGiven) {
    TableDigestRegistry registry;
    TableDigestText digest;
    const char* text = "0123456789abcdef0123456789abcdef";
    std::memcpy(digest.data(), text, digest.size());
    registry.Record("ActionViewInfo.brn", digest);
    EXPECT_EQ(DigestAt(registry, 25), text);
}

TEST(TableDigestRegistry, ProgramInstanceIsOneObject) {
    EXPECT_EQ(&TableDigestRegistry::Instance(), &TableDigestRegistry::Instance());
}
