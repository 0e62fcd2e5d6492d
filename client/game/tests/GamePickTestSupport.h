#pragma once

// What the target, command and click tests share: the player's character on the stack as the
// game's player, its name on the player's record, the refusal texts, the framework's line
// record, and the world's block bitmap (every cell free unless a test walls some in). The
// request tests' capturing connections check what is sent.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CurrentCharRecord.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/characters/SystemMessageHook.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace game_pick_test {

using game_request_test::Bytes;

// The refusal lines of the texts the tests load.
constexpr const char* kRefusedLine = "You cannot target that";
constexpr const char* kBlockedLine = "You cannot go there";
constexpr const char* kCannotMoveLine = "You cannot move now";
constexpr const char* kGlowLine = "Not while glowing";
constexpr const char* kBagFullLine = "Your bag is full";
constexpr const char* kAutoRunOnLine = "Auto-run on";
constexpr const char* kAutoRunOffLine = "Auto-run off";

// SetOwnName
//   The player's current record with the name, which the requests that name the player first
//   carry.
inline void SetOwnName(const char* pcName) {
    CurrentCharRecord kRecord;
    kRecord.SetName(pcName);
    PlayerData::Get().SetCurrentRecord(kRecord.GetBytes());
}

// Lines
//   The texts of the framework's line record, oldest first.
inline std::vector<std::string> Lines(const GameFrameWork& rkGame) {
    std::vector<std::string> kLines;
    for (const auto& kRecord : rkGame.GetSystemMessages()) {
        kLines.push_back(kRecord.m_kText);
    }
    return kLines;
}

// The block bitmap: 512 x 512 cells of 6.25 units.
constexpr std::uint32_t kBitmapCells = 512;

// PositionBytes
//   x and y, cut toward zero, as the stop and walk requests carry them.
inline Bytes PositionBytes(float x, float y) {
    Bytes kBytes(8, 0);
    LittleEndian::StoreU32(kBytes.data(), static_cast<std::uint32_t>(x));
    LittleEndian::StoreU32(kBytes.data() + 4, static_cast<std::uint32_t>(y));
    return kBytes;
}

// HandleBytes
//   A u16 handle.
inline Bytes HandleBytes(std::uint16_t usHandle) {
    return Bytes{static_cast<std::uint8_t>(usHandle & 0xFF),
                 static_cast<std::uint8_t>(usHandle >> 8)};
}

// Place
//   The character stands at (x, y, 0) facing +x.
inline void Place(Char& rkChar, float x, float y) {
    rkChar.SetPosition(NiPoint3(x, y, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
}

// MakeMonster / MakeNpc
//   A monster the player is hostile to, and an NPC, each with a handle.
inline void MakeMonster(Char& rkChar, std::uint16_t usHandle) {
    rkChar.m_bIsPlayer = 0;
    rkChar.m_ucPlayerKind = 5;
    rkChar.SetHandle(usHandle);
}

inline void MakeNpc(Char& rkChar, std::uint16_t usHandle) {
    rkChar.m_bIsPlayer = 0;
    rkChar.m_ucPlayerKind = Char::kPlayerKindNpc;
    rkChar.SetHandle(usHandle);
}

// SetBlocked
//   Every cell blocked (bBlocked) or free.
inline void SetBlocked(bool bBlocked) {
    std::vector<std::uint8_t> kRows(kBitmapCells / 8 * kBitmapCells, bBlocked ? 0xFF : 0x00);
    ASSERT_TRUE(World::GetInstance().SetBlockBitmap(kBitmapCells / 8, kBitmapCells, kRows));
}

// SetOnlyFreeCell
//   Every cell blocked but (uiX, uiY).
inline void SetOnlyFreeCell(std::uint32_t uiX, std::uint32_t uiY) {
    std::vector<std::uint8_t> kRows(kBitmapCells / 8 * kBitmapCells, 0xFF);
    kRows[uiY * (kBitmapCells / 8) + uiX / 8] &= static_cast<std::uint8_t>(~(1u << (uiX % 8)));
    ASSERT_TRUE(World::GetInstance().SetBlockBitmap(kBitmapCells / 8, kBitmapCells, kRows));
}

class GamePickTest : public game_request_test::GameRequestTest {
protected:
    void SetUp() override {
        game_request_test::GameRequestTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{GameFrameWork::kBlockedDestinationText, kBlockedLine},
                        {GameFrameWork::kBagFullText, kBagFullLine}}));
        ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
            m_kFolder, {{GameFrameWork::kTargetRefusedText2, kRefusedLine},
                        {GameFrameWork::kCannotMoveText2, kCannotMoveLine},
                        {GameFrameWork::kPickUpGlowText2, kGlowLine},
                        {MoveState::kAutoRunOnText, kAutoRunOnLine},
                        {MoveState::kAutoRunOffText, kAutoRunOffLine}}));
        // The movement state's texts go out through the characters' system-message hook.
        SystemLines().clear();
        m_pfnPreviousLine = SetSystemMessageHook(RecordSystemLine);
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        m_kPlayer.SetHandle(1);
        m_kPlayer.m_bIsMainChar = 1;
        Place(m_kPlayer, 600.0f, 500.0f);
        SetBlocked(false);
    }

    void TearDown() override {
        SetSystemMessageHook(m_pfnPreviousLine);
        g_PKMAINCHAR = m_pkPlayerBefore;
        World::GetInstance().ClearBlockBitmap();
        ReleaseAllDataTableHolders();
        game_request_test::GameRequestTest::TearDown();
    }

    // SystemLines
    //   The lines the characters' system-message hook was given.
    static std::vector<std::string>& SystemLines() {
        static std::vector<std::string> s_kLines;
        return s_kLines;
    }
    static void RecordSystemLine(const char* pcText) {
        SystemLines().emplace_back(pcText != nullptr ? pcText : "");
    }

    TempFolder m_kFolder;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
    SystemMessageHook m_pfnPreviousLine = nullptr;
};

} // namespace game_pick_test
