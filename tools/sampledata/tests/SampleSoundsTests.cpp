// The sample zone's sounds as the whole sample writer writes them (the WAV files' contents:
// SampleSoundsWavTests.cpp): the files, the ambience table through the client's table reader with
// its fields where the ambience channel reads them, the emitters on free ground around the start
// point, and map 1's music track in its view row.

#include "tools/sampledata/SampleSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/world/PathFinder.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleZone.h"

namespace {

// The sample folder, written once for the suite.
class SampleSoundsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pkFolder = new TempFolder;
        std::string kError;
        s_bWritten = s_pkFolder->IsValid() && WriteSampleData(s_pkFolder->Path(), 4, kError);
        EXPECT_TRUE(s_bWritten) << kError;
    }

    static void TearDownTestSuite() {
        delete s_pkFolder;
        s_pkFolder = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_bWritten);
        InitClientDirectories(ExecutablePath((s_pkFolder->Path() + "/zorvik").c_str()));
    }

    void TearDown() override {
        ReleaseAllDataTableHolders();
        InitClientDirectories();
    }

    // The path of a client-relative name (Windows separators) in the folder.
    static std::string PathOf(const std::string& kRelative) {
        std::string kPath = kRelative;
        for (char& c : kPath) {
            c = c == '\\' ? '/' : c;
        }
        return s_pkFolder->PathOf(kPath);
    }

    static TempFolder* s_pkFolder;
    static bool s_bWritten;
};

TempFolder* SampleSoundsTest::s_pkFolder = nullptr;
bool SampleSoundsTest::s_bWritten = false;

// An emitter as the table should hold it, in table order.
struct Emitter {
    const char* pcSound;
    float fX;
    float fY;
    float fRadius;
    std::uint32_t uiVolume;
    std::uint32_t uiKind;
};

const Emitter kEmitters[kSampleAmbienceEmitterCount] = {
    {kSampleAmbiencePlainSound, kSampleAmbiencePlainX, kSampleAmbiencePlainY,
     kSampleAmbiencePlainRadius, kSampleAmbiencePlainVolume, 0},
    {kSampleAmbiencePositionedSound, kSampleAmbiencePositionedX, kSampleAmbiencePositionedY,
     kSampleAmbiencePositionedRadius, kSampleAmbiencePositionedVolume, 1},
};

// The ambience table's path as the channel forms it from the data folder and the map's name.
std::string AmbienceTablePath() {
    char acPath[600];
    std::snprintf(acPath, sizeof(acPath), "%s\\AmbienceSound\\%s.brn", GetDataDir(),
                  kSampleZoneMapName);
    return acPath;
}

float FloatAt(const std::uint8_t* pucRecord, std::size_t uiOffset) {
    float fValue = 0.0f;
    std::memcpy(&fValue, pucRecord + uiOffset, sizeof(fValue));
    return fValue;
}

bool Inside(const Emitter& kEmitter, float fX, float fY) {
    const float fDx = fX - kEmitter.fX;
    const float fDy = fY - kEmitter.fY;
    return fDx * fDx + fDy * fDy < kEmitter.fRadius * kEmitter.fRadius;
}

} // namespace

// The table and the three WAV files are there and each stays a few KB.
TEST_F(SampleSoundsTest, TheFilesAreWrittenAndSmall) {
    const std::string kSounds = kSampleSoundFolder;
    const std::string kFiles[] = {kSampleAmbienceTable, kSounds + kSampleMusicTrack,
                                  kSounds + kSampleAmbiencePlainSound,
                                  kSounds + kSampleAmbiencePositionedSound};
    for (const std::string& kFile : kFiles) {
        std::error_code kFailure;
        const std::uintmax_t uiBytes = std::filesystem::file_size(PathOf(kFile), kFailure);
        EXPECT_FALSE(kFailure) << kFile;
        EXPECT_GT(uiBytes, 0u) << kFile;
        EXPECT_LT(uiBytes, 10u * 1024u) << kFile;
    }
}

// The table reads through the client's table reader at the path the ambience channel forms:
// version 1054, one record per emitter in order, the fields at their offsets.
TEST_F(SampleSoundsTest, TheAmbienceTableReadsWithItsEmittersAtTheirOffsets) {
    const std::string kPath = AmbienceTablePath();
    DataTable kTable;
    ASSERT_EQ(kTable.Load(kPath.c_str()), 1) << kPath;
    EXPECT_EQ(kTable.GetVersion(), 1054u);
    ASSERT_EQ(kTable.GetRecordCount(), kSampleAmbienceEmitterCount);
    for (std::uint32_t i = 0; i < kSampleAmbienceEmitterCount; i++) {
        SCOPED_TRACE(i);
        const Emitter& kEmitter = kEmitters[i];
        ASSERT_EQ(kTable.GetRecordDataSize(i), kSampleAmbienceRecordSize);
        const std::uint8_t* pucRecord = kTable.GetRecord(i);
        ASSERT_NE(pucRecord, nullptr);
        const char* pcName = reinterpret_cast<const char*>(pucRecord + 32);
        ASSERT_NE(std::memchr(pcName, 0, 128 - 32), nullptr);
        EXPECT_STREQ(pcName, kEmitter.pcSound);
        EXPECT_EQ(FloatAt(pucRecord, 128), kEmitter.fX);
        EXPECT_EQ(FloatAt(pucRecord, 132), kEmitter.fY);
        EXPECT_EQ(FloatAt(pucRecord, 136), kEmitter.fRadius);
        EXPECT_EQ(FloatAt(pucRecord, 140), 0.0f);
        EXPECT_EQ(LittleEndian::LoadU32(pucRecord + 148), kEmitter.uiVolume);
        EXPECT_EQ(LittleEndian::LoadU32(pucRecord + 152), kEmitter.uiKind);
    }
    EXPECT_EQ(kSampleAmbiencePlainKind, 0u);
    EXPECT_EQ(kSampleAmbiencePositionedKind, 1u);
}

// Both emitters lie on free ground west of the wall, apart from each other; the start point and
// the zone's good spots are outside both, so the player walks into and out of them.
TEST_F(SampleSoundsTest, TheEmittersLieOnFreeGroundAwayFromTheStart) {
    auto spFinder = std::make_unique<PathFinder>();
    ASSERT_TRUE(
        spFinder->LoadBlockFile(PathOf(std::string(kSampleZoneFolder) + "Village01.brbd").c_str()));
    for (const Emitter& kEmitter : kEmitters) {
        SCOPED_TRACE(kEmitter.pcSound);
        EXPECT_LT(kEmitter.fX + kEmitter.fRadius,
                  static_cast<float>(kSampleZoneWallColumn) * 6.25f);
        EXPECT_FALSE(spFinder->IsBlockedAt(kEmitter.fX, kEmitter.fY));
        for (int iStep = 0; iStep < 16; iStep++) {
            const float fAngle = static_cast<float>(iStep) * 3.14159265f / 8.0f;
            for (const float fShare : {0.5f, 0.95f}) {
                const float fX = kEmitter.fX + std::cos(fAngle) * kEmitter.fRadius * fShare;
                const float fY = kEmitter.fY + std::sin(fAngle) * kEmitter.fRadius * fShare;
                EXPECT_FALSE(spFinder->IsBlockedAt(fX, fY)) << fX << ", " << fY;
            }
        }
        const struct {
            const char* pcWhat;
            float fX;
            float fY;
        } akOutside[] = {
            {"start", kSampleZoneStartX, kSampleZoneStartY},
            {"npc", kSampleZoneNpcX, kSampleZoneNpcY},
            {"monster", kSampleZoneMonsterX, kSampleZoneMonsterY},
            {"item", kSampleZoneItemX, kSampleZoneItemY},
        };
        for (const auto& kSpot : akOutside) {
            EXPECT_FALSE(Inside(kEmitter, kSpot.fX, kSpot.fY)) << kSpot.pcWhat;
        }
        EXPECT_TRUE(Inside(kEmitter, kEmitter.fX, kEmitter.fY));
        // On the terrain, and reached from the start point in a straight walk.
        EXPECT_GE(kEmitter.fX - kEmitter.fRadius, 0.0f);
        EXPECT_GE(kEmitter.fY - kEmitter.fRadius, 0.0f);
        EXPECT_LE(kEmitter.fY + kEmitter.fRadius, 256.0f);
        for (int iStep = 0; iStep <= 32; iStep++) {
            const float fShare = static_cast<float>(iStep) / 32.0f;
            const float fX = kSampleZoneStartX + (kEmitter.fX - kSampleZoneStartX) * fShare;
            const float fY = kSampleZoneStartY + (kEmitter.fY - kSampleZoneStartY) * fShare;
            EXPECT_FALSE(spFinder->IsBlockedAt(fX, fY)) << fX << ", " << fY;
        }
    }
    // The positioned sound is silent from its radius on: the world camera's nearest distance
    // (40) keeps the listener inside it while the player stands at the centre.
    EXPECT_GT(kSampleAmbiencePositionedRadius, 40.0f);
    const Emitter& kPlain = kEmitters[0];
    const Emitter& kPositioned = kEmitters[1];
    EXPECT_GT(std::hypot(kPlain.fX - kPositioned.fX, kPlain.fY - kPositioned.fY),
              kPlain.fRadius + kPositioned.fRadius);
}

// Map 1's view row names the music track first and ends its list at the second ("-"); map 2
// has no music; both play at full volume (the u32 at 164).
TEST_F(SampleSoundsTest, TheFirstMapsViewRowNamesItsMusicTrack) {
    const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(TableId::MapViewInfo);
    ASSERT_TRUE(kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName)));
    const IndexedDataTableHolder* pkViews = kInfo.indexed();
    ASSERT_NE(pkViews, nullptr);
    const std::uint8_t* pucFirst = pkViews->FindById(1);
    const std::uint8_t* pucSecond = pkViews->FindById(2);
    ASSERT_NE(pucFirst, nullptr);
    ASSERT_NE(pucSecond, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(pucFirst + 14), kSampleMusicTrack);
    EXPECT_EQ(pucFirst[46], '-');
    EXPECT_EQ(pucFirst[78], '-');
    EXPECT_EQ(pucSecond[14], '-');
    EXPECT_EQ(LittleEndian::LoadU32(pucFirst + 164), 100u);
    EXPECT_EQ(LittleEndian::LoadU16(pucFirst + 110), 0u);
}
