// The map, player and option steps of entering: the player's collision callback, the player's
// character placed again from the zone login's record, and the game options applied.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/services/OptionSettings.h"
#include "client/world/World.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionRecord.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/LittleEndian.h"

namespace {

// A scene object with collision data; its world volume is the given one (owned by the data).
NiRefPtr<NiNode> WithVolume(NiBoundingVolume* pkVolume) {
    NiRefPtr<NiNode> spNode = new NiNode;
    // The data attaches itself to the node it is built with, which is how DataOf finds it again.
    // The pointer is needed here only to set the volume.
    auto* pkData = new NiCollisionData(spNode);
    pkData->SetModelVolume(pkVolume);
    return spNode;
}

// Gives null when the object carries no collision data of this type. The tests use the result
// unchecked because their objects all come from WithVolume.
NiCollisionData* DataOf(NiAVObject* pkObject) {
    return NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
}

TEST(GameEnteringContactTest, TheFirstBoxContactFillsTheRecordAndLaterOnesStop) {
    GameFrameWork::MainCharContact kContact;
    NiRefPtr<NiNode> spOwn = WithVolume(nullptr);
    // The callback reaches its contact through the data of the record's geometry A, so this has to
    // be set before the first call.
    DataOf(spOwn)->SetCollideCallbackData(&kContact);
    // A box lying on its side: axis 1 points down, so the other two are turned over.
    NiRefPtr<NiNode> spBox =
        WithVolume(new NiBoxBV(NiPoint3(1, 1, 1), NiPoint3(0, 0, 0), NiPoint3(0.6f, 0.0f, 0.8f),
                               NiPoint3(0.0f, 0.0f, -1.0f), NiPoint3(0.0f, 1.0f, 0.0f)));
    NiRefPtr<NiNode> spBall = WithVolume(new NiSphereBV);

    NiCollisionRecord kRecord;
    kRecord.m_pkGeometryA = spOwn;
    kRecord.m_pkGeometryB = spBall;
    // 0 lets the collision test go on. A sphere is passed over without being counted.
    EXPECT_EQ(OnMainCharContact(kRecord), 0);
    EXPECT_EQ(kContact.m_uiCount, 0u) << "only a box counts";

    kRecord.m_pkGeometryB = spBox;
    EXPECT_EQ(OnMainCharContact(kRecord), 0);
    EXPECT_EQ(kContact.m_uiCount, 1u);
    // The contact keeps a pointer to the box's world volume, not a copy, so it is valid only as
    // long as the box's collision data.
    EXPECT_EQ(kContact.m_pkVolume, DataOf(spBox)->GetWorldVolume());
    // Axis 1, (0, 0, -1), is turned over to give the up direction. Axis 0 becomes (-0.6, 0, -0.8),
    // loses its height and is brought back to length 1: (-1, 0, 0). Axis 2 becomes (0, -1, 0).
    EXPECT_EQ(kContact.m_kPlaneA, NiPoint3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(kContact.m_kPlaneB, NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(kContact.m_kUp, NiPoint3(0.0f, 0.0f, 1.0f));

    // A value no box would give, so any writing by the second contact would show.
    kContact.m_kPlaneA = NiPoint3(9, 9, 9);
    EXPECT_EQ(OnMainCharContact(kRecord), 1) << "the second contact ends the test";
    // The second contact is counted although nothing of it is stored.
    EXPECT_EQ(kContact.m_uiCount, 2u);
    EXPECT_EQ(kContact.m_kPlaneA, NiPoint3(9, 9, 9)) << "only the first is kept";
}

class GameEnteringPlayerTest : public testing::Test {
protected:
    // Creates the character that g_PKMAINCHAR points to. If this fails, the test body doesn't run,
    // so it can use the pointer unchecked.
    void SetUp() override { ASSERT_TRUE(CharManager::GetInstance().CreateMainChar()); }
    void TearDown() override {
        // The world's character nodes go first, then the characters themselves.
        World::GetInstance().ClearCharNodes();
        CharManager::GetInstance().RemoveEverything();
        PlayerData::Get().Reset();
    }
};

TEST_F(GameEnteringPlayerTest, ThePlayerIsPlacedAgainFromTheZoneLoginsRecord) {
    GameFrameWork kGame;
    EXPECT_FALSE(kGame.PlaceMainChar()) << "no record yet";

    std::vector<std::uint8_t> kRecord(PlayerData::kZoneCharRecordSize);
    // The record begins with the handle as two little-endian bytes, 03 02, read back below as
    // 0x0203.
    LittleEndian::StoreU16(kRecord.data(), 0x0203);
    LittleEndian::StoreU32(kRecord.data() + 2, 77);
    ASSERT_TRUE(PlayerData::Get().SetZoneCharRecord(kRecord.data(), kRecord.size()));
    // A record one byte short is refused and leaves the stored one in place: the placement below
    // still finds handle 0x0203.
    EXPECT_FALSE(PlayerData::Get().SetZoneCharRecord(kRecord.data(), kRecord.size() - 1));
    // Both values differ from what placing must set, so standing and flag 1 can't be left over
    // from creation.
    g_PKMAINCHAR->SetState(Char::kStateDead);
    g_PKMAINCHAR->SetMoveFlags(0);

    ASSERT_TRUE(kGame.PlaceMainChar());
    EXPECT_EQ(g_PKMAINCHAR->GetHandle(), 0x0203);
    EXPECT_EQ(g_PKMAINCHAR->GetState(), Char::kStateStanding);
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 1u);
    EXPECT_EQ(World::GetInstance().GetCharNodeCount(), 1u);

    PlayerData::Get().Reset();
    EXPECT_EQ(PlayerData::Get().GetZoneCharRecord(), nullptr);
}

TEST(GameEnteringOptionsTest, TheOptionsAreCopiedAndTheirScreenSizeRecorded) {
    // A reference to the shared block, so the checks below see what the framework wrote into it.
    // kBefore is a real copy, put back at the end for the tests that follow.
    OptionBlock& kBlock = GetGraphicOptionBlock();
    const OptionBlock kBefore = kBlock;
    OptionBlock kStored;
    kStored.m_uiScreenWidth = 1280;
    kStored.m_uiScreenHeight = 1024;
    kStored.m_fGamma = 1.5f;
    // The options are handed over in their written byte form of kSize bytes, not as an
    // OptionBlock.
    std::uint8_t aucStored[OptionBlock::kSize];
    kStored.Write(aucStored);

    GameFrameWork kGame;
    kGame.ApplyGameOptions(aucStored);
    EXPECT_EQ(kBlock.m_uiScreenWidth, 1280u);
    EXPECT_FLOAT_EQ(kBlock.m_fGamma, 1.5f);
    EXPECT_EQ(kGame.GetAppliedScreenWidth(), 1280u);
    EXPECT_EQ(kGame.GetAppliedScreenHeight(), 1024u);

    // Applying the block itself changes nothing but records its size again.
    kBlock.m_uiScreenWidth = 800;
    std::uint8_t aucOwn[OptionBlock::kSize];
    // Written after the width was changed to 800, so the bytes match the block and only the
    // recorded size moves, from 1280 to 800.
    kBlock.Write(aucOwn);
    kGame.ApplyGameOptions(aucOwn);
    EXPECT_EQ(kGame.GetAppliedScreenWidth(), 800u);
    kBlock = kBefore;
}

} // namespace
