/*
 * Turns calls to the character, world and chat hooks into plain data a test can compare. World
 * calls that act on effects or sounds become text lines in one shared list, which keeps the order
 * between different kinds of call. ScriptedEventHooks connects the character and world parts to
 * the game code and takes them out again.
 */
#include "client/services/tests/EventTestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "client/services/GameEvent.h"
#include "platform/system/LittleEndian.h"

TestChar::TestChar(std::int32_t iHP, bool bPlayer, bool bNpc, bool bMobActive, std::string kName)
    : m_iHP(iHP), m_bPlayer(bPlayer), m_bNpc(bNpc), m_bMobActive(bMobActive), m_acName{},
      m_kPosition(1.0f, 2.0f, 3.0f), m_spRoot(new NiNode) {
    // At most 16 bytes are copied into the zero-filled array: a shorter name is ended by the zeros
    // left over, while a name of 16 or more fills it and has no terminator.
    std::memcpy(m_acName, kName.data(), std::min(kName.size(), sizeof(m_acName)));
}

EventChar* TestCharacterHooks::FindCharByHandle(std::uint16_t usHandle) {
    const auto kFound = m_kChars.find(usHandle);
    return kFound != m_kChars.end() ? kFound->second : nullptr;
}

void TestCharacterHooks::AddPlayerExperience(std::uint32_t uiAmount) {
    m_ullExperience += uiAmount;
    m_iExperienceCalls++;
}

std::uint32_t TestCharacterHooks::GetPlayerParameter(std::size_t uiIndex) {
    // An index past the last parameter reads as 0 instead of reaching beyond the offset table.
    return uiIndex < kParameterCount
               ? LittleEndian::LoadU32(m_kBlock.data() + kParameterOffsets[uiIndex])
               : 0;
}

void TestCharacterHooks::SetPlayerParameterBlock(const std::uint8_t* pucBlock) {
    // Reads exactly kParameterBlockSize bytes, so the caller's buffer must be at least that long.
    m_kBlock.assign(pucBlock, pucBlock + kParameterBlockSize);
}

void TestCharacterHooks::AddGroundItem(const std::uint8_t* pucRecord, std::size_t uiSize) {
    // Built with an explicit size so that zero bytes inside the record are kept.
    m_kGroundItems.emplace_back(reinterpret_cast<const char*>(pucRecord), uiSize);
}

void TestWorldHooks::AddEffectOnNode(const char* pcName, NiNode* pkNode, NiNode* pkParent) {
    m_kCalls.push_back(std::string("node ") + pcName + (pkParent == nullptr ? "" : " parent"));
    m_kEffectNodes.push_back(pkNode);
}

WorldEffect* TestWorldHooks::AddEffectAtPosition(const char* pcName, const NiPoint3& kPosition) {
    char acCall[160];
    std::snprintf(acCall, sizeof(acCall), "place %s at %g %g %g", pcName,
                  static_cast<double>(kPosition.x), static_cast<double>(kPosition.y),
                  static_cast<double>(kPosition.z));
    m_kCalls.push_back(acCall);
    // Placed effects are numbered, not real: the services only hold and hand them back.
    return reinterpret_cast<WorldEffect*>(static_cast<std::uintptr_t>(++m_iPlaced));
}

int TestWorldHooks::EffectNumber(const WorldEffect* pkEffect) {
    // A null effect gives 0, a number no placed effect has, as counting starts at 1.
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(pkEffect));
}

void TestWorldHooks::FlagEffect(WorldEffect* pkEffect) {
    m_kCalls.push_back("flag " + std::to_string(EffectNumber(pkEffect)));
}

void TestWorldHooks::LinkEffects(WorldEffect* pkFirst, WorldEffect* pkSecond) {
    m_kCalls.push_back("link " + std::to_string(EffectNumber(pkFirst)) + " " +
                       std::to_string(EffectNumber(pkSecond)));
}

void TestWorldHooks::StartEffect(WorldEffect* pkEffect) {
    m_kCalls.push_back("start " + std::to_string(EffectNumber(pkEffect)));
}

void TestWorldHooks::RemoveEffect(WorldEffect* pkEffect) {
    m_kCalls.push_back("remove " + std::to_string(EffectNumber(pkEffect)));
}

NiPoint3 TestWorldHooks::GetGroundPosition(float fX, float fY) {
    // The fixed height lets a test tell a grounded position from one passed through unchanged.
    return NiPoint3(fX, fY, 7.5f);
}

void TestWorldHooks::PlayItemDropSound(std::uint16_t usItemId, const NiPoint3& kPosition) {
    char acCall[96];
    std::snprintf(acCall, sizeof(acCall), "drop sound %u at %g %g %g", usItemId,
                  static_cast<double>(kPosition.x), static_cast<double>(kPosition.y),
                  static_cast<double>(kPosition.z));
    m_kCalls.push_back(acCall);
}

void TestWorldHooks::PlayPoolSound(std::uint32_t uiEntry) {
    m_kCalls.push_back("pool sound " + std::to_string(uiEntry));
}

void TestChatSink::AddLine(std::uint32_t uiCategory, const char* pcText, std::uint32_t uiValue) {
    // A value other than 0 fails the test here, as it is not kept in the line.
    EXPECT_EQ(uiValue, 0u);
    m_kLines.emplace_back(uiCategory, pcText);
}

ScriptedEventHooks::ScriptedEventHooks()
    : m_pkOldChars(SetCharacterHooks(&m_kChars)), m_pkOldWorld(SetWorldHooks(&m_kWorld)) {
    ClearGameEvents();
}

ScriptedEventHooks::~ScriptedEventHooks() {
    // Cleared while the scripted hooks are still installed, so any hook call made during clearing
    // reaches them and not the restored ones.
    ClearGameEvents();
    SetCharacterHooks(m_pkOldChars);
    SetWorldHooks(m_pkOldWorld);
}
