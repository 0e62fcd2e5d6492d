// The zone login's 914 bytes: the handle, the selected character's name and the digests of the
// 28 tables in the registry's order, a table never loaded sending zeros; the refused table's
// name by index.

#include "client/shell/login/ZoneLoginBody.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Md5Context.h"
#include "client/shell/KtSessionInfo.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/testserver/road/ZoneDigests.h"

namespace {

// Thirty-two copies of one letter make the digest easy to tell from its zeroed neighbours, so a
// digest written one byte too early or too late fails the comparison.
TableDigestText DigestOf(char c) {
    TableDigestText kDigest;
    kDigest.fill(c);
    return kDigest;
}

bool IsZero(const std::uint8_t* puc, std::size_t uiLength) {
    for (std::size_t i = 0; i < uiLength; i++) {
        if (puc[i] != 0) {
            return false;
        }
    }
    return true;
}

// The program's digest registry starts empty for a test that loads tables, and is put back
// as it was afterwards, so tests in one process do not see each other's loads.
class EmptyDigestRegistry {
public:
    // The copy is taken in the initialiser list, before the body replaces the registry. Clearing
    // first would save an empty registry and lose what other tests had loaded.
    EmptyDigestRegistry() : m_kSaved(TableDigestRegistry::Instance()) {
        TableDigestRegistry::Instance() = TableDigestRegistry();
    }
    // Runs on an early return from a failed ASSERT as well, so the saved registry comes back
    // whichever way the test ends.
    ~EmptyDigestRegistry() { TableDigestRegistry::Instance() = m_kSaved; }
    // A copy would put the saved registry back a second time, perhaps after later loads.
    EmptyDigestRegistry(const EmptyDigestRegistry&) = delete;
    EmptyDigestRegistry& operator=(const EmptyDigestRegistry&) = delete;

private:
    TableDigestRegistry m_kSaved;
};

// Digests lie end to end after the 2-byte handle and the 16-byte name. Index 8 starts at 18 + 8 *
// 32 = 274, and index 27 starts at 882 and ends at 914, the end of the body. The index isn't
// checked, so callers keep it within 0 to 27.
const std::uint8_t* DigestField(const std::uint8_t* pucBody, std::int32_t iIndex) {
    return pucBody + kZoneLoginDigestOffset + static_cast<std::size_t>(iIndex) * kTableDigestLength;
}

TEST(ZoneLoginBody, HoldsHandleNameAndDigestsInRegistryOrder) {
    TableDigestRegistry kRegistry;
    // The names carry a folder and capitals on purpose: the registry has to find places 0 and 27
    // from the path as the client writes it.
    kRegistry.Record("ResSystem\\Abstate.brn", DigestOf('a'));
    kRegistry.Record("ResSystem\\MapWayPoint.brn", DigestOf('f'));
    std::uint8_t aucName[16];
    for (std::uint8_t i = 0; i < 16; i++) {
        // Sixteen different non-zero bytes, 'N' (78) to 93, with no terminator: a name that fills
        // its field must be copied whole, not as a C string.
        aucName[i] = static_cast<std::uint8_t>('N' + i);
    }
    std::uint8_t aucBody[kZoneLoginBodySize];
    // With the buffer full of 0xEE, a byte the builder forgets to write can't pass for a zero.
    std::memset(aucBody, 0xEE, sizeof(aucBody));
    BuildZoneLoginBody(0xBEEF, aucName, kRegistry, aucBody);

    EXPECT_EQ(LittleEndian::LoadU16(aucBody), 0xBEEF);
    EXPECT_EQ(std::memcmp(aucBody + 2, aucName, 16), 0);
    EXPECT_EQ(std::memcmp(DigestField(aucBody, 0), DigestOf('a').data(), 32), 0);
    EXPECT_EQ(std::memcmp(DigestField(aucBody, 27), DigestOf('f').data(), 32), 0);
    for (std::int32_t i = 1; i < 27; i++) {
        EXPECT_TRUE(IsZero(DigestField(aucBody, i), 32)) << i;
    }
}

TEST(ZoneLoginBody, NoNameGivesSixteenZeros) {
    TableDigestRegistry kRegistry;
    std::uint8_t aucBody[kZoneLoginBodySize];
    std::memset(aucBody, 0xEE, sizeof(aucBody));
    BuildZoneLoginBody(7, nullptr, kRegistry, aucBody);
    // Skips the 2 handle bytes. The other 912 are the name and the 28 digests, zero here because
    // there is no name and the registry is empty.
    EXPECT_TRUE(IsZero(aucBody + 2, sizeof(aucBody) - 2));
}

// The sample tables as the client loads them: the digest of each loaded table (the MD5 of its
// unscrambled bytes) in its place, the tables never loaded as zeros, and the name of the
// selected character's entry.
TEST(ZoneLoginBody, CarriesTheLoadedSampleTablesDigests) {
    EmptyDigestRegistry kRegistry;
    TempFolder kFolder;
    struct Loaded {
        TableId m_eId;
        const char* pcFile;
        std::int32_t m_iIndex;
        // Each holder has its own static Load, so the table row carries a pointer to the right
        // one.
        bool (*m_pfnLoad)(const char*);
    };
    const Loaded akTables[] = {
        {TableId::ItemInfo, "ItemInfo.brn", 8, &ItemInfoHolder::Load},
        {TableId::MapInfo, "MapInfo.brn", 9, &MapInfoHolder::Load},
    };
    std::string akExpected[2];
    for (std::size_t i = 0; i < 2; i++) {
        TableWriter kTable = BuildSampleTable(akTables[i].m_eId, 4);
        // Unscrambled, the bytes in the file are the very bytes the digest is taken over, so the
        // test can work out the MD5 from the file alone.
        kTable.SetScrambled(false);
        const std::string kPath = kFolder.Path() + "/" + akTables[i].pcFile;
        ASSERT_TRUE(kTable.Write(kPath));
        std::ifstream kFile(kPath, std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as a function
        // declaration.
        const std::vector<std::uint8_t> kBytes((std::istreambuf_iterator<char>(kFile)),
                                               std::istreambuf_iterator<char>());
        akExpected[i] = Md5HexDigest(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
        // Loading has a side effect the test relies on: it records the table's digest in the
        // program's registry, which MakeZoneLoginBody reads later.
        ASSERT_TRUE(akTables[i].m_pfnLoad(kPath.c_str()));
    }

    KtSessionInfo::Get().SetSelectedCharacterHandle(0x0203);
    std::uint8_t aucEntry[CharListEntry::kSize] = {};
    std::memcpy(aucEntry + CharListEntry::kNameOffset, "Hero", 4);
    // The entry is the first in the list but sits in slot 2, so the name is found only if the
    // lookup goes by slot and not by position.
    aucEntry[CharListEntry::kSlotOffset] = 2;
    PlayerData& kPlayer = PlayerData::Get();
    kPlayer.SetCharList(aucEntry, 1);
    kPlayer.SetSelectedSlot(2);

    std::uint8_t aucBody[kZoneLoginBodySize];
    MakeZoneLoginBody(aucBody);
    EXPECT_EQ(LittleEndian::LoadU16(aucBody), 0x0203);
    // "Hero" and 12 zeros make the 16 bytes. memcmp is needed because a string comparison would
    // stop at the first zero and miss rubbish in the padding.
    EXPECT_EQ(std::memcmp(aucBody + 2, "Hero\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
    for (std::size_t i = 0; i < 2; i++) {
        // The digest in the body has no terminator, so its length of 32 is given.
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(DigestField(aucBody, akTables[i].m_iIndex)),
                        32),
            akExpected[i]);
    }
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        if (i != 8 && i != 9) {
            EXPECT_TRUE(IsZero(DigestField(aucBody, i), 32)) << i;
        }
    }
    // The last ASSERT stands before the singletons are filled and a failed EXPECT doesn't return,
    // so these resets are reached once there is something to reset.
    kPlayer.Reset();
    KtSessionInfo::Get().Reset();
}

// The whole sample data folder read by the client's table reader: the zone login carries, in
// every one of the 28 places, the digest the test server expects of that folder.
TEST(ZoneLoginBody, CarriesTheDigestsTheTestServerExpects) {
    EmptyDigestRegistry kRegistry;
    TempFolder kFolder;
    std::string kError;
    ASSERT_TRUE(WriteSampleData(kFolder.Path(), 4, kError)) << kError;
    const std::filesystem::path kTables = std::filesystem::path(kFolder.Path()) / "ResSystem";
    std::int32_t iLoaded = 0;
    for (const auto& kFile : std::filesystem::directory_iterator(kTables)) {
        std::string kName = kFile.path().filename().string();
        for (char& c : kName) {
            // The registry's names are lower case. The cast to unsigned char matters because
            // tolower is undefined for negative char values.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        for (std::int32_t i = 0; i < kTableDigestCount; i++) {
            // The index stays below 28, so the name is never null here; comparing a std::string
            // with a null pointer would be undefined.
            if (kName == GetRefusedTableName(static_cast<std::uint8_t>(i))) {
                // The table goes at the end of this block. What the test needs from it is the
                // digest its load leaves in the registry.
                DataTable kTable;
                EXPECT_EQ(kTable.Load(kFile.path().string().c_str()), 1) << kName;
                iLoaded++;
            }
        }
    }
    // Keeps the comparison below from passing on a folder from which hardly any table was loaded.
    EXPECT_GT(iLoaded, 20);
    ZoneDigestSet kExpected;
    ASSERT_TRUE(LoadZoneDigests(kTables.string(), kExpected, kError)) << kError;

    std::uint8_t aucBody[kZoneLoginBodySize];
    MakeZoneLoginBody(aucBody);
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        EXPECT_EQ(std::memcmp(DigestField(aucBody, i),
                              kExpected.digests[static_cast<std::size_t>(i)].data(),
                              kTableDigestLength),
                  0)
            << GetRefusedTableName(static_cast<std::uint8_t>(i));
    }
}

TEST(ZoneLoginBody, RefusedTableNameByIndex) {
    EXPECT_STREQ(GetRefusedTableName(8), "iteminfo.brn");
    EXPECT_STREQ(GetRefusedTableName(0), "abstate.brn");
    EXPECT_STREQ(GetRefusedTableName(27), "mapwaypoint.brn");
    // 28 is the first index past the table and 255 the largest a byte can hold. Both must give
    // null, since the index comes from the server's refusal message.
    EXPECT_EQ(GetRefusedTableName(28), nullptr);
    EXPECT_EQ(GetRefusedTableName(255), nullptr);
}

} // namespace
