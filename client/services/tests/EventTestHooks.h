/*
 * Lets a test drive code that works through the character, world and chat hooks and then inspect
 * the results. A test creates ScriptedEventHooks, fills its character map, runs the code, and
 * reads public records such as m_kCalls and m_kLines. The hooks only append to these lists, so a
 * test that compares them in stages must clear them or expect earlier entries too.
 */
#pragma once

// Scripted characters, world and chat for the deferred-event and ground-effect tests: the
// characters are looked up in a map the test fills, every world call is written down.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/services/CharacterHooks.h"
#include "client/services/ChatSink.h"
#include "client/services/WorldHooks.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

// Answers each query from a public field, so a test can change a character, for example its HP,
// between two steps. The root node is held by a counted reference and stays alive while the
// character refers to it.
class TestChar final : public EventChar {
public:
    TestChar(std::int32_t iHP, bool bPlayer, bool bNpc, bool bMobActive, std::string kName);

    std::int32_t GetEventHP() const override { return m_iHP; }
    bool IsPlayer() const override { return m_bPlayer; }
    bool IsNpc() const override { return m_bNpc; }
    bool IsMobActive() const override { return m_bMobActive; }
    const char* GetName() const override { return m_acName; }
    NiPoint3 GetPosition() const override { return m_kPosition; }
    NiNode* GetRootNode() const override { return m_spRoot; }

    std::int32_t m_iHP;
    bool m_bPlayer;
    bool m_bNpc;
    bool m_bMobActive;
    char m_acName[16]; // as characters keep it: not terminated when 16 bytes long
    NiPoint3 m_kPosition;
    NiRefPtr<NiNode> m_spRoot;
};

class TestCharacterHooks final : public CharacterHooks {
public:
    EventChar* FindCharByHandle(std::uint16_t usHandle) override;
    EventChar* GetMainChar() override { return m_pkMainChar; }
    void SetPlayerLevel(std::uint8_t ucLevel) override { m_iLevel = ucLevel; }
    void AddPlayerExperience(std::uint32_t uiAmount) override;
    std::uint32_t GetPlayerParameter(std::size_t uiIndex) override;
    void SetPlayerParameterBlock(const std::uint8_t* pucBlock) override;
    void AddGroundItem(const std::uint8_t* pucRecord, std::size_t uiSize) override;

    // Not owned: the characters must outlive their use through this map.
    std::map<std::uint16_t, TestChar*> m_kChars;
    EventChar* m_pkMainChar = nullptr;
    // -1 means no level was set, which no uint8_t level can be mistaken for.
    int m_iLevel = -1;
    std::uint64_t m_ullExperience = 0;
    // Tells one grant of 30 from two of 15, which leave the same total.
    int m_iExperienceCalls = 0;
    std::vector<std::uint8_t> m_kBlock = std::vector<std::uint8_t>(kParameterBlockSize, 0);
    std::vector<std::string> m_kGroundItems;
};

class TestWorldHooks final : public WorldHooks {
public:
    void AddEffectOnNode(const char* pcName, NiNode* pkNode, NiNode* pkParent) override;
    WorldEffect* AddEffectAtPosition(const char* pcName, const NiPoint3& kPosition) override;
    void FlagEffect(WorldEffect* pkEffect) override;
    void LinkEffects(WorldEffect* pkFirst, WorldEffect* pkSecond) override;
    void StartEffect(WorldEffect* pkEffect) override;
    void RemoveEffect(WorldEffect* pkEffect) override;
    NiPoint3 GetGroundPosition(float fX, float fY) override;
    void PlayItemDropSound(std::uint16_t usItemId, const NiPoint3& kPosition) override;
    void PlayPoolSound(std::uint32_t uiEntry) override;

    // The effect number of a placed effect (1 for the first placed).
    static int EffectNumber(const WorldEffect* pkEffect);

    std::vector<std::string> m_kCalls;
    // Gets an entry only from AddEffectOnNode, so its positions do not match those in m_kCalls
    // once other calls are recorded.
    std::vector<NiNode*> m_kEffectNodes;

private:
    int m_iPlaced = 0;
};

class TestChatSink final : public ChatSink {
public:
    void AddLine(std::uint32_t uiCategory, const char* pcText, std::uint32_t uiValue) override;

    std::vector<std::pair<std::uint32_t, std::string>> m_kLines;
};

// Installs the scripted characters and world while it lives and clears the queue and list.
class ScriptedEventHooks {
public:
    ScriptedEventHooks();
    ~ScriptedEventHooks();

    // A copy would restore the old hooks a second time when destroyed.
    ScriptedEventHooks(const ScriptedEventHooks&) = delete;
    ScriptedEventHooks& operator=(const ScriptedEventHooks&) = delete;

    TestCharacterHooks m_kChars;
    TestWorldHooks m_kWorld;
    // Not installed by the constructor, unlike the two above; code that writes chat lines has to
    // be given it.
    TestChatSink m_kChat;

private:
    CharacterHooks* m_pkOldChars;
    WorldHooks* m_pkOldWorld;
};
