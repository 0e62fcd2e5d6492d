#pragma once

// What the effect and manager tests share: effect models built in code (text-key nodes, nodes
// animated over a span), the tables the effects read ("ActionEffectInfo.brn",
// "EffectViewInfo.brn", "AbState.brn", "SubAbState.brn") written into a temporary folder and
// loaded, a registered test game framework, and a fixture that starts the engine, points the
// client's folders at a temporary folder with an effect folder and starts the manager. The
// table writer stays in the source, apart from the audio headers the tests include.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/TempFolder.h"

class NiTimeController;
class KtFrameWork;

namespace efftest {

// A text key as the artists write it: (time, text).
using Key = std::pair<float, std::string>;

// KeyNode
//   A node named pcName carrying one NiTextKeyExtraData per key list, added in list order.
NiNodePtr KeyNode(const char* pcName, const std::vector<std::vector<Key>>& kKeyLists);

// SpanNode
//   A node whose material property is driven by an alpha controller with key times fBegin to
//   fEnd; the controller is given in ppkController when that is not null.
NiNodePtr SpanNode(float fBegin, float fEnd, NiTimeController** ppkController = nullptr);

// Model
//   A node named "Model" holding the given children.
NiNodePtr Model(const std::vector<NiAVObject*>& kChildren);

// An "ActionEffectInfo.brn" row: the u32 key at 0, the sound name at 55.
struct SoundRow {
    std::uint32_t m_uiKey;
    std::string m_kSound;
};

// An "EffectViewInfo.brn" row: the id at 0, amplitude, period, decay (hundredths) and the
// extra value the oscillator keeps.
struct ViewRow {
    std::uint16_t m_usId;
    std::uint32_t m_uiExtra;
    std::uint32_t m_uiAmplitude = 300;
    std::uint32_t m_uiPeriod = 20;
    std::uint32_t m_uiDecay = 50;
};

// An "AbState.brn" row: the id at 0, the u32 key at 34, the SubAbState name at 212.
struct StateRow {
    std::uint16_t m_usId;
    std::uint32_t m_uiKey;
    std::string m_kSubState;
};

// A "SubAbState.brn" row: the name at 2, the sub-state value at 34, the duration (ms) at 43,
// the speed factor at 51.
struct SubStateRow {
    std::string m_kName;
    std::uint32_t m_uiValue;
    std::uint32_t m_uiDuration;
    std::uint32_t m_uiFactor;
};

// LoadSoundRows / LoadViewRows / LoadStateRows
//   Write the table(s) into kFolder and load them; false when one is not written or loaded.
bool LoadSoundRows(const TempFolder& kFolder, const std::vector<SoundRow>& kRows);
bool LoadViewRows(const TempFolder& kFolder, const std::vector<ViewRow>& kRows);
bool LoadStateRows(const TempFolder& kFolder, const std::vector<StateRow>& kStates,
                   const std::vector<SubStateRow>& kSubStates);

// ReleaseTables
//   Releases the four holders.
void ReleaseTables();

// GameFrameWorkScope
//   A test game framework registered and its id in g_uiGameFrameWorkId while the scope lives;
//   what it receives is in testframeworks::Log().
class GameFrameWorkScope {
public:
    GameFrameWorkScope();
    ~GameFrameWorkScope();
    GameFrameWorkScope(const GameFrameWorkScope&) = delete;
    GameFrameWorkScope& operator=(const GameFrameWorkScope&) = delete;

    // Delivered
    //   Delivers the queued messages and returns the log lines they gave.
    std::vector<std::string> Delivered();

private:
    KtFrameWork* m_pkFrameWork;
};

// EffectTest
//   The engine and its animation classes started (when the program has not), the client's folders
//   on a temporary folder with "ResEffect", the manager started, the "CameraShake" and "ChrAura"
//   options on, the World's camera oscillator idle, the frame clock at 0 and clones unnamed (the
//   engine's default). Everything is undone after.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // WriteModel
    //   Writes pkRoot as "ResEffect/<name>.nif"; false when it cannot be written.
    bool WriteModel(const char* pcName, NiNode* pkRoot);

    TempFolder m_kFolder;

private:
    bool m_bStartedEngine = false;
    bool m_bStartedAnimation = false;
    std::uint8_t m_ucCameraShake = 0;
    std::uint8_t m_ucCharacterAura = 0;
    std::uint32_t m_uiCloneNaming = 0;
};

} // namespace efftest
