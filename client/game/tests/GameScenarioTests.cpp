// The department-27 messages on tables written in the test and characters made from brief
// records: the cases of the message table, the windows that wait, the area watches answered
// on the frames after them, doors and their blocks, roles, the ambient light, fog and view
// distance, a scene's action on a reset animator, NPC chat and announcements of "ScriptMsg.brn"
// rows with their keys' bounds, and the O/X sign with its sound and its overlay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/ScenarioAreaWatch.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/game/tests/GameDoorTestSupport.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/ZoneSend.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/world/ViewDistance.h"
#include "client/world/World.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiKFMFile.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/LittleEndian.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kOwnHandle = 77;
// The guide's handle has a zero low byte: a key read past its 17 bytes would end there.
constexpr std::uint16_t kGuideHandle = 0x0400;
constexpr std::uint16_t kDoorHandle = 2222;
constexpr std::uint16_t kUnknownHandle = 4321;
constexpr const char kGuideName[] = "Guide";

// Writer
//   A body put together field by field.
class Writer {
public:
    Writer& U8(std::uint8_t uc) {
        m_kBytes.push_back(uc);
        return *this;
    }
    Writer& U16(std::uint16_t us) {
        const std::size_t uiAt = m_kBytes.size();
        m_kBytes.resize(uiAt + 2);
        LittleEndian::StoreU16(m_kBytes.data() + uiAt, us);
        return *this;
    }
    Writer& U32(std::uint32_t ui) {
        const std::size_t uiAt = m_kBytes.size();
        m_kBytes.resize(uiAt + 4);
        LittleEndian::StoreU32(m_kBytes.data() + uiAt, ui);
        return *this;
    }
    Writer& Text(const std::string& kText, std::size_t uiSize) {
        const std::size_t uiAt = m_kBytes.size();
        m_kBytes.resize(uiAt + uiSize, 0);
        std::memcpy(m_kBytes.data() + uiAt, kText.data(), std::min(kText.size(), uiSize));
        return *this;
    }
    const Bytes& Get() const { return m_kBytes; }

private:
    Bytes m_kBytes;
};

// A map of rectangular areas by name, for the area watches.
class AreaWorld : public CharWorldHooks {
public:
    struct Rect {
        float fMinX, fMinY, fMaxX, fMaxY;
    };
    bool IsInArea(const char* pcAreaName, float fX, float fY) override {
        if (m_bEverywhere.has_value()) {
            return *m_bEverywhere;
        }
        const auto kFound = m_kAreas.find(pcAreaName);
        if (kFound == m_kAreas.end()) {
            return false;
        }
        const Rect& r = kFound->second;
        return fX >= r.fMinX && fX <= r.fMaxX && fY >= r.fMinY && fY <= r.fMaxY;
    }
    std::map<std::string, Rect> m_kAreas;
    // Set: every name is inside (true) or outside (false) wherever the player is.
    std::optional<bool> m_bEverywhere;
};

struct Sent {
    std::uint16_t usDepartment;
    std::uint16_t usCommand;
    Bytes kBody;
};

// A "ScriptMsg.brn" row: its key, text, announcement flag and colour.
struct ScriptRow {
    const char* pcKey;
    const char* pcText;
    std::uint8_t ucAnnounce;
    std::uint8_t aucColour[3];
};

// The rows of the test's table.
constexpr ScriptRow kScriptRows[] = {
    {"Welcome", "Welcome to the quiz", 1, {255, 0, 51}},
    {"Quiet", "Said to the chat only", 0, {10, 20, 30}},
    {"SeventeenCharsKey", "Never found", 1, {1, 2, 3}},
};

// Drain
//   Every watch of the one list answered (inside, then outside everywhere) and no framework
//   left to answer for, so that no test sees another's watches.
void Drain(AreaWorld& rkWorld, GameFrameWork& rkOwner) {
    ScenarioAreaWatch& rkWatch = ScenarioAreaWatch::Get();
    const ZoneSendHook kBefore =
        SetZoneSendHook([](std::uint16_t, std::uint16_t, const void*, std::uint32_t) {});
    rkWatch.SetFrameWork(&rkOwner);
    for (const bool bInside : {true, false}) {
        rkWorld.m_bEverywhere = bInside;
        rkWatch.Update();
    }
    rkWorld.m_bEverywhere.reset();
    rkWatch.SetFrameWork(nullptr);
    SetZoneSendHook(kBefore);
}

// The framework on the window manager, the player's character at (500, 500), the tables, the
// area map and the zone sends recorded.
class GameScenarioTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        // What an earlier suite of the program left in the world is not this test's to count.
        World::GetInstance().Shutdown();
        wmtest::WindowManagerTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        PublishFrameTime(50.0f);
        World::GetInstance().BuildLayers();
        m_pkPreviousHooks = SetCharWorldHooks(&m_kWorld);
        m_kPreviousSend =
            SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                   const void* pvBody, std::uint32_t uiLength) {
                const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
                m_kSent.push_back({usDepartment, usCommand, Bytes(pucBody, pucBody + uiLength)});
            });
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(kOwnHandle);
        g_PKMAINCHAR->SetPositionDirect(NiPoint3(500.0f, 500.0f, 0.0f));
        LoadTables();
    }

    void TearDown() override {
        Drain(m_kWorld, Game());
        HeadUpTextManager::GetInstance().RemoveAllChatBalloons();
        CharManager::GetInstance().RemoveAll();
        m_pkPlayerScope.reset();
        m_pkGame.reset();
        SetZoneSendHook(m_kPreviousSend);
        SetCharWorldHooks(m_pkPreviousHooks);
        World& kWorld = World::GetInstance();
        kWorld.SetScenarioView(false);
        kWorld.ClearBlockBitmap();
        kWorld.Shutdown();
        g_fViewDistance = m_fViewDistanceBefore;
        ReleaseAllDataTableHolders();
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        InitClientDirectories();
        wmtest::WindowManagerTest::TearDown();
    }

    // LoadTables
    //   The sample "MobInfo.brn" (monsters 1 to 4) and "ScriptMsg.brn" of kScriptRows (each
    //   row: id, key, 128-byte text, the flag, three spare bytes, the colour, a spare byte).
    void LoadTables() {
        {
            const std::string kPath = m_kFolder.PathOf(MobInfoHolder::kFileName);
            ASSERT_TRUE(BuildSampleTable(TableId::MobInfo, 4).Write(kPath));
            ASSERT_TRUE(MobInfoHolder::Load(kPath.c_str()));
        }
        TableWriter kWriter(ScriptMsgHolder::kVersion);
        std::uint16_t usId = 1;
        for (const ScriptRow& kRow : kScriptRows) {
            TableRecord kRecord;
            kRecord.U16(usId++).Text(kRow.pcKey, 32).Text(kRow.pcText, 128).U8(kRow.ucAnnounce);
            kRecord.Zeros(3).U8(kRow.aucColour[0]).U8(kRow.aucColour[1]).U8(kRow.aucColour[2]);
            kRecord.Zeros(1);
            ASSERT_TRUE(kWriter.AddRecord(kRecord));
        }
        const std::string kPath = m_kFolder.PathOf(ScriptMsgHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ScriptMsgHolder::Load(kPath.c_str()));
    }

    // AddPlayer
    //   Another player of the handle near the player.
    Char& AddPlayer(std::uint16_t usHandle, const char* pcName) {
        PlayerBriefBuilder kBrief;
        kBrief.Handle(usHandle).Name(pcName).Position(520, 500).State(1).Class(1);
        Char* pkChar = CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                                    kBrief.Bytes().size());
        EXPECT_NE(pkChar, nullptr);
        return *pkChar;
    }

    // GiveAnimator
    //   An animator over a one-node model whose actor file binds code 5 to a sequence.
    static NiKFMAnimator& GiveAnimator(Char& rkChar) {
        NiKFMFile* pkFile = new NiKFMFile;
        pkFile->SetModel("model.nif", "Root");
        pkFile->AddSequence(5, "clips.kf", 0);
        rkChar.m_spActorManager = new NiKFMAnimator(pkFile, false);
        NiNodePtr spModel = new NiNode;
        spModel->SetName("Root");
        NiKFMAnimator& rkAnimator = *rkChar.m_spActorManager;
        EXPECT_TRUE(rkAnimator.RebuildForModel(spModel));
        EXPECT_TRUE(rkAnimator.ChangeSequence(5, new NiControllerSequence));
        return rkAnimator;
    }

    // Send
    //   The message through the framework's dispatch, which must consume the whole body.
    void Send(std::uint16_t usCommand, const Bytes& kBody) {
        EXPECT_EQ(Game().OnNetMessage(27, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                      kBody.empty() ? nullptr : kBody.data()),
                  kBody.size())
            << "27/" << usCommand << ": the whole body is consumed";
    }

    // Lines
    //   The chat and system lines the framework holds.
    std::vector<std::string> Lines() {
        std::vector<std::string> kLines;
        for (const auto& kLine : Game().GetSystemMessages()) {
            kLines.push_back(kLine.m_kText);
        }
        return kLines;
    }

    static Bytes AreaName(const char* pcName) { return Writer().Text(pcName, 32).Get(); }

    GameFrameWork& Game() { return *m_pkGame; }

    TempFolder m_kFolder;
    std::unique_ptr<GameFrameWork> m_pkGame = std::make_unique<GameFrameWork>();
    AreaWorld m_kWorld;
    std::vector<Sent> m_kSent;
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    CharWorldHooks* m_pkPreviousHooks = nullptr;
    ZoneSendHook m_kPreviousSend;
    float m_fViewDistanceBefore = g_fViewDistance;
};

TEST(GameScenarioTableTest, EveryCommandOfTheDepartmentHasItsOneCase) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    for (std::uint16_t usCommand = 0; usCommand < 32; usCommand++) {
        SCOPED_TRACE(usCommand);
        const GameMessageCase* pkCase = kTable.Find(27, usCommand);
        if (usCommand == 1 || usCommand == 2) {
            ASSERT_NE(pkCase, nullptr);
            EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_IGNORE);
        } else if (usCommand == 0 || usCommand == 3 || usCommand == 4 || usCommand == 6 ||
                   (usCommand >= 8 && usCommand <= 17)) {
            ASSERT_NE(pkCase, nullptr);
            EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER);
        } else {
            EXPECT_EQ(pkCase, nullptr) << "the client's own reports, or nothing";
        }
    }
}

TEST_F(GameScenarioTest, TheNoticeAndTheDialogueWaitForTheirWindowsAndChangeNothing) {
    // 27/3 of a code with a text and of one without (0x2024 only shows the window again), and
    // 27/11 with an empty text, a stated one and one whose length runs past the body.
    Send(3, Writer().U32(0x2020).Get());
    Send(3, Writer().U32(0x2024).Get());
    Send(11, Writer().U16(1).U8(0).Get());
    Send(11, Writer().U16(1).U8(5).Text("Hello", 5).Get());
    Send(11, Writer().U16(1).U8(200).Text("Cut", 3).Get());
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Game().GetAnnounceCount(), 0u);
    EXPECT_TRUE(m_kSent.empty());
}

TEST_F(GameScenarioTest, AreaWatchesAnswerOnTheFramesAfterThemOnceEach) {
    m_kWorld.m_kAreas["Arena"] = {0.0f, 0.0f, 100.0f, 100.0f};
    // The player stands outside the arena: a leaving watch fires on the next frame, an
    // entering one waits until the player is in.
    Send(6, AreaName("Arena"));
    Send(4, AreaName("Arena"));
    EXPECT_TRUE(m_kSent.empty()) << "nothing before the frame";
    Game().Update(51.0f);
    ASSERT_EQ(m_kSent.size(), 1u);
    EXPECT_EQ(m_kSent[0].usDepartment, 27);
    EXPECT_EQ(m_kSent[0].usCommand, 8) << "left";
    EXPECT_EQ(m_kSent[0].kBody, AreaName("Arena"));
    Game().Update(52.0f);
    EXPECT_EQ(m_kSent.size(), 1u) << "answered once";

    g_PKMAINCHAR->SetPositionDirect(NiPoint3(50.0f, 50.0f, 0.0f));
    Game().Update(53.0f);
    ASSERT_EQ(m_kSent.size(), 2u);
    EXPECT_EQ(m_kSent[1].usCommand, 6) << "entered";
    EXPECT_EQ(m_kSent[1].kBody, AreaName("Arena"));
    EXPECT_TRUE(ScenarioAreaWatch::Get().GetRecords().empty());

    // A name filling all 32 bytes stays the field it came as, and bytes past it are not part
    // of it; a shorter body is dropped with the dispatch's trace line.
    const Bytes kFull(32, 'A');
    Bytes kLonger = kFull;
    kLonger.push_back('B');
    Send(6, kLonger);
    DebugOutputCapture kTrace;
    Send(4, Bytes(31, 'C'));
    EXPECT_EQ(kTrace.Text(), "game message 27/4 dropped: needs 32 bytes, has 31\n");
    Game().Update(54.0f);
    ASSERT_EQ(m_kSent.size(), 3u);
    EXPECT_EQ(m_kSent[2].usCommand, 8);
    EXPECT_EQ(m_kSent[2].kBody, kFull);
    EXPECT_TRUE(ScenarioAreaWatch::Get().GetRecords().empty());
}

TEST_F(GameScenarioTest, DoorStatesOpenOrCloseTheDoorAndItsBlocksAndOthersChangeNothing) {
    game_door_test::GateDoor kGate;
    ASSERT_TRUE(kGate.Load(m_kFolder));
    const auto Cells = &game_door_test::GateDoor::Cells;
    const auto Reset = [] { ASSERT_TRUE(game_door_test::GateDoor::Reset()); };
    const std::string& kUnchanged = kGate.Unchanged();
    const std::string& kSet = kGate.Set();
    const std::string& kCleared = kGate.Cleared();

    // The door's character: its blocks are registered under the name its record gave it.
    Char* pkDoor = &AddPlayer(kDoorHandle, "Keeper");
    std::strcpy(pkDoor->m_szDoorName, "Gate");
    constexpr std::uint32_t kUntouched = 7;
    const struct {
        std::uint8_t ucState;
        std::uint32_t uiMode;
        const std::string& kCells;
    } kCases[] = {{0, 1, kSet},
                  {1, 0, kCleared},
                  {2, 0, kCleared},
                  {3, kUntouched, kUnchanged},
                  {255, kUntouched, kUnchanged}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(int{kCase.ucState});
        Reset();
        pkDoor->m_uiPendingPose = kUntouched;
        Send(8, Writer().U16(kDoorHandle).U8(kCase.ucState).Get());
        EXPECT_EQ(pkDoor->m_uiPendingPose, kCase.uiMode) << "the door mode";
        EXPECT_EQ(Cells(), kCase.kCells);
    }

    // A door the client does not hold: nothing changes (it is asked for).
    Reset();
    Send(8, Writer().U16(kUnknownHandle).U8(0).Get());
    EXPECT_EQ(Cells(), kUnchanged);
}

TEST_F(GameScenarioTest, TheRoleByteOfAKnownCharacterDecidesWhetherItCountsAsAnNpc) {
    Char& kGuide = AddPlayer(kGuideHandle, kGuideName);
    EXPECT_FALSE(kGuide.IsNpc());
    Send(10, Writer().U16(kGuideHandle).U8(Char::kPlayerKindNpc).Get());
    EXPECT_EQ(kGuide.m_ucPlayerKind, Char::kPlayerKindNpc);
    EXPECT_TRUE(kGuide.IsNpc());
    Send(10, Writer().U16(kGuideHandle).U8(0).Get());
    EXPECT_FALSE(kGuide.IsNpc());
    Send(10, Writer().U16(kUnknownHandle).U8(Char::kPlayerKindNpc).Get());
    EXPECT_EQ(CharManager::GetInstance().FindByHandle(kUnknownHandle), nullptr);
}

TEST_F(GameScenarioTest, TheLightColourGoesToTheAmbientLightByteOver255) {
    World& kWorld = World::GetInstance();
    ASSERT_TRUE(kWorld.CreateLights());
    NiAmbientLight* pkLight = kWorld.GetAmbientLight();
    ASSERT_NE(pkLight, nullptr);
    const struct {
        std::uint8_t aucColour[3];
        NiColor kColour;
    } kCases[] = {
        {{255, 0, 51}, NiColor(1.0f, 0.0f, 0.2f)},
        {{0, 0, 0}, NiColor(0.0f, 0.0f, 0.0f)},
    };
    for (const auto& kCase : kCases) {
        Send(9, Bytes(kCase.aucColour, kCase.aucColour + 3));
        const NiColor& kAmbient = pkLight->GetAmbientColor();
        EXPECT_FLOAT_EQ(kAmbient.r, kCase.kColour.r);
        EXPECT_FLOAT_EQ(kAmbient.g, kCase.kColour.g);
        EXPECT_FLOAT_EQ(kAmbient.b, kCase.kColour.b);
    }
}

TEST_F(GameScenarioTest, FogAndViewDistanceSetTheScenarioViewForTheRun) {
    World& kWorld = World::GetInstance();
    const struct {
        std::uint8_t ucPercent;
        std::uint16_t usDistance;
        float fDepth;
    } kCases[] = {{0, 120, 0.0f}, {50, 3000, 0.5f}, {255, 65535, 2.55f}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(int{kCase.ucPercent});
        kWorld.SetScenarioView(false);
        kWorld.SetFogDepth(0.75f);
        Send(13, Writer().U8(kCase.ucPercent).U16(kCase.usDistance).Get());
        EXPECT_FLOAT_EQ(kWorld.GetFogProperty()->GetDepth(), kCase.fDepth);
        EXPECT_EQ(g_fViewDistance, static_cast<float>(kCase.usDistance));
        EXPECT_TRUE(kWorld.IsScenarioView());
    }

    // Before a map the world has no scene to fog, and none is made for it.
    kWorld.Shutdown();
    kWorld.SetScenarioView(false);
    Send(13, Writer().U8(30).U16(900).Get());
    EXPECT_FALSE(kWorld.AreLayersBuilt());
    EXPECT_EQ(g_fViewDistance, 900.0f);
    EXPECT_TRUE(kWorld.IsScenarioView());
}

TEST_F(GameScenarioTest, AScenesActionStartsOnAResetAnimator) {
    Char& kGuide = AddPlayer(kGuideHandle, kGuideName);
    NiKFMAnimator& kAnimator = GiveAnimator(kGuide);
    ASSERT_TRUE(kAnimator.SetTargetAnimation(5));

    // An action the character has no record of starts nothing after the reset.
    Send(12, Writer().U16(kGuideHandle).Text("Bow", 32).Get());
    EXPECT_EQ(kAnimator.GetTargetCode(), NiKFMAnimator::NO_CODE);

    // An unknown handle leaves every animator alone.
    ASSERT_TRUE(kAnimator.SetTargetAnimation(5));
    Send(12, Writer().U16(kUnknownHandle).Text("Bow", 32).Get());
    EXPECT_EQ(kAnimator.GetTargetCode(), 5u);
    kGuide.m_spActorManager = nullptr;
}

TEST_F(GameScenarioTest, AMobSequencePlaysOnTheFirstCharacterOfTheMobIdUnlessItPlaysIt) {
    constexpr std::uint16_t kMobId = 9;
    Char& kFirst = AddPlayer(kGuideHandle, kGuideName);
    Char& kSecond = AddPlayer(kDoorHandle, "Twin");
    for (Char* pkChar : {&kFirst, &kSecond}) {
        GiveAnimator(*pkChar);
        pkChar->m_kLook.m_usMobId = kMobId;
        pkChar->m_uiActionSequence = 0;
    }
    Send(14, Writer().U16(kMobId).U32(5).U8(1).Get());
    EXPECT_EQ(kFirst.m_uiActionSequence, 5u);
    EXPECT_EQ(kFirst.m_bIdleActReplay, 1) << "the option byte";
    EXPECT_EQ(kSecond.m_uiActionSequence, 0u) << "only the first";

    // The sequence it plays already, or a mob id no character has: nothing starts.
    kFirst.m_iSequenceId = 5;
    kFirst.m_uiActionSequence = 0;
    Send(14, Writer().U16(kMobId).U32(5).U8(0).Get());
    Send(14, Writer().U16(kMobId + 1).U32(6).U8(0).Get());
    EXPECT_EQ(kFirst.m_uiActionSequence, 0u);
    EXPECT_EQ(kSecond.m_uiActionSequence, 0u);
    kFirst.m_spActorManager = nullptr;
    kSecond.m_spActorManager = nullptr;
}

TEST_F(GameScenarioTest, AnEffectStartsAtThePlayerWithTheBodysValueAndItsWholeName) {
    std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
    ASSERT_TRUE(EffectManager::Init());
    // A name of all 16 bytes has no terminator in the body.
    for (const char* pcName : {"Quake", "QuakeOfSixteenCh"}) {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName(pcName);
        spRoot->AttachChild(new NiNode);
        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        const std::string kPath = m_kFolder.PathOf(std::string("ResEffect/") + pcName + ".nif");
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }
    g_PKMAINCHAR->SetPositionDirect(NiPoint3(300.0f, 400.0f, 0.0f));
    Send(0, Writer().Text("Quake", 16).U32(7).Get());
    Send(0, Writer().Text("QuakeOfSixteenCh", 16).U32(0xFFFFFFFF).Get());
    Send(0, Writer().Text("NoSuchEffect", 16).U32(7).Get());
    const auto& kEffects = EffectManager::GetEffects();
    ASSERT_EQ(kEffects.size(), 2u);
    const float afStarts[2] = {7.0f, 4294967295.0f};
    std::size_t i = 0;
    for (const Effect* pkEffect : kEffects) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(pkEffect->GetPosition().x, 300.0f);
        EXPECT_FLOAT_EQ(pkEffect->GetPosition().y, 400.0f);
        EXPECT_EQ(pkEffect->GetDirection(), NiPoint3(0.0f, 1.0f, 0.0f));
        EXPECT_FLOAT_EQ(pkEffect->GetStartTime(), afStarts[i]) << "the value as unsigned";
        i++;
    }
    EffectManager::Clear();
}

TEST_F(GameScenarioTest, NpcChatAddsTheLineAndBalloonOfAKnownNpcAndATerminatedKey) {
    AddPlayer(kGuideHandle, kGuideName);
    // The balloons stand within the show range of the world's camera.
    ASSERT_TRUE(World::GetInstance().CreateCamera(800.0f, 600.0f));
    HeadUpTextManager& kHeadUp = HeadUpTextManager::GetInstance();
    kHeadUp.CreateChatBalloonResources();
    const auto Body = [](const Bytes& kKey, std::uint16_t usHandle) {
        Bytes kBody = kKey;
        kBody.resize(17, 0);
        Writer kHandle;
        kHandle.U16(usHandle);
        kBody.insert(kBody.end(), kHandle.Get().begin(), kHandle.Get().end());
        return kBody;
    };
    const auto Key = [](const char* pcKey) { return Bytes(pcKey, pcKey + std::strlen(pcKey)); };
    const struct {
        const char* pcName;
        Bytes kBody;
        bool bKnownNpc;
        const char* pcLine; // null: no line and no balloon
    } kCases[] = {
        {"a known key", Body(Key("Welcome"), kGuideHandle), true, "[Guide] : Welcome to the quiz"},
        {"an unknown NPC", Body(Key("Welcome"), kUnknownHandle), false, nullptr},
        {"a key no row has", Body(Key("Nobody"), kGuideHandle), true, nullptr},
        // 17 bytes without a zero: the field holds no key, whatever the rows say.
        {"an unterminated key", Body(Key("SeventeenCharsKey"), kGuideHandle), true, nullptr},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        kHeadUp.RemoveAllChatBalloons();
        const std::size_t uiLines = Lines().size();
        DebugOutputCapture kTrace;
        Send(16, kCase.kBody);
        EXPECT_EQ(kTrace.Text().rfind("RCV :On_NC_SCENARIO_NPCCHAT_CMD\n", 0), 0u);
        EXPECT_EQ(kTrace.Text().find("There's no NpcHandle") != std::string::npos,
                  !kCase.bKnownNpc);
        const std::vector<std::string> kLines = Lines();
        const ChatBalloon* pkBalloon = kHeadUp.FindChatBalloon(kGuideHandle);
        if (kCase.pcLine == nullptr) {
            EXPECT_EQ(kLines.size(), uiLines);
            EXPECT_EQ(pkBalloon, nullptr);
            EXPECT_EQ(kHeadUp.GetChatBalloons().size(), 0u);
        } else {
            // Another character's line goes to the tabbed window and the system messages.
            ASSERT_EQ(kLines.size(), uiLines + 2);
            EXPECT_EQ(kLines[uiLines], kCase.pcLine);
            EXPECT_EQ(kLines[uiLines + 1], kCase.pcLine);
            EXPECT_NE(pkBalloon, nullptr);
        }
    }
    kHeadUp.RemoveAllChatBalloons();
    kHeadUp.ReleaseChatBalloonResources();
}

TEST_F(GameScenarioTest, AMessageAnnouncesAFlaggedRowInItsColourAndAKeyMustEndInTheBody) {
    const auto Key = [](const char* pcKey, bool bTerminated) {
        Bytes kBody(pcKey, pcKey + std::strlen(pcKey));
        if (bTerminated) {
            kBody.push_back(0);
        }
        return kBody;
    };
    const struct {
        const char* pcName;
        Bytes kBody;
        const char* pcShown; // null: nothing announced
    } kCases[] = {
        {"a flagged row", Key("Welcome", true), "Welcome to the quiz"},
        {"an unflagged row", Key("Quiet", false), nullptr},
        {"the key without its terminator", Key("Welcome", false), nullptr},
        {"a key no row has", Key("Nobody", true), nullptr},
        {"an empty body", Bytes(), nullptr},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        const std::uint32_t uiBefore = Game().GetAnnounceCount();
        DebugOutputCapture kTrace;
        Send(17, kCase.kBody);
        EXPECT_EQ(kTrace.Text(), "RCV :On_NC_SCENARIO_MESSAGE_CMD\n");
        if (kCase.pcShown == nullptr) {
            EXPECT_EQ(Game().GetAnnounceCount(), uiBefore);
            continue;
        }
        ASSERT_EQ(Game().GetAnnounceCount(), uiBefore + 1);
        EXPECT_EQ(Game().GetLastAnnounceText(), kCase.pcShown);
        EXPECT_EQ(Game().GetLastAnnounceColour(), NiColorRGBA(1.0f, 0.0f, 0.2f, 1.0f));
    }

    // The sample table's rows end before the flag: none is announced.
    const std::string kPath = m_kFolder.PathOf(ScriptMsgHolder::kFileName);
    ASSERT_TRUE(BuildSampleTable(TableId::ScriptMsg, 2).Write(kPath));
    ASSERT_TRUE(ScriptMsgHolder::Load(kPath.c_str()));
    ASSERT_NE(FindScriptMsg("ScriptMsg 1"), nullptr);
    const std::uint32_t uiBefore = Game().GetAnnounceCount();
    Send(17, Key("ScriptMsg 1", true));
    EXPECT_EQ(Game().GetAnnounceCount(), uiBefore);
}

// The O/X sign with the window manager's overlay and the sound layer: sound 30 with every
// sign that is to be shown, none otherwise.
class GameScenarioOxTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(soundtest::SoundLayerScope::WriteInterfaceSounds());
        ASSERT_TRUE(m_kSound.Start());
    }

    void TearDown() override {
        m_kSound.Stop();
        CharManager::GetInstance().RemoveEverything();
        World::GetInstance().Shutdown();
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        InitClientDirectories();
        wmtest::WindowManagerTest::TearDown();
    }

    // WriteSign
    //   The scene file of a sign in the data folder.
    void WriteSign(const char* pcFile) {
        NiNodePtr spSign = new NiNode;
        spSign->SetName(pcFile);
        std::string kError;
        ASSERT_TRUE(
            WriteSceneFile(m_kFolder.Path(), std::string("ResSystem\\") + pcFile, {spSign}, kError))
            << kError;
    }

    // Sign
    //   27/15 of the sign at game time fTime; the whole body is consumed.
    static void Sign(GameFrameWork& rkGame, std::uint8_t ucSign, float fTime) {
        PublishFrameTime(fTime);
        const std::uint8_t aucBody[1] = {ucSign};
        EXPECT_EQ(rkGame.OnNetMessage(27, 15, 1, aucBody), 1u);
    }

    std::vector<NiAVObject*> Overlay() {
        std::vector<NiAVObject*> kChildren;
        NiNode* pkOverlay = Manager().GetOverlayRoot();
        for (std::uint32_t i = 0; pkOverlay != nullptr && i < pkOverlay->GetChildCount(); i++) {
            if (NiAVObject* pkChild = pkOverlay->GetAt(i)) {
                kChildren.push_back(pkChild);
            }
        }
        return kChildren;
    }

    TempFolder m_kFolder;
    soundtest::SoundLayerScope m_kSound;
};

TEST_F(GameScenarioOxTest, ASignWhoseSceneDidNotLoadRestartsTheTimerAndShowsNothing) {
    // Only the X sign's scene is in the data folder.
    WriteSign(GameFrameWork::kOxXFile);
    GameFrameWork kGame;
    kGame.LoadSceneNodes();
    ASSERT_EQ(kGame.GetOxONode(), nullptr);
    ASSERT_NE(kGame.GetOxXNode(), nullptr);
    kGame.Update(10.0f);
    for (const std::uint8_t ucSign : {GameFrameWork::kOxSignO, std::uint8_t{3}, std::uint8_t{0}}) {
        SCOPED_TRACE(int{ucSign});
        soundtest::SoundLayerScope::Quiet();
        const float fAt = 10.0f + ucSign;
        Sign(kGame, ucSign, fAt);
        EXPECT_FLOAT_EQ(kGame.GetOxTimer().m_fStartTime, fAt) << "restarted";
        EXPECT_FLOAT_EQ(kGame.GetOxTimer().m_fInterval, GameFrameWork::kOxSignDelay);
        EXPECT_FALSE(kGame.IsOxSignPending());
        EXPECT_FALSE(soundtest::SoundLayerScope::IsInterfacePlaying(GameFrameWork::kOxSignSound));
        kGame.Update(fAt + 4.0f);
        EXPECT_TRUE(Overlay().empty());
    }
}

TEST_F(GameScenarioOxTest, ALoadedSignIsShownOnceFourSecondsLaterWithItsSound) {
    WriteSign(GameFrameWork::kOxOFile);
    WriteSign(GameFrameWork::kOxXFile);
    GameFrameWork kGame;
    kGame.LoadSceneNodes();
    ASSERT_NE(kGame.GetOxONode(), nullptr);
    kGame.Update(10.0f);
    Sign(kGame, GameFrameWork::kOxSignO, 10.0f);
    EXPECT_TRUE(kGame.IsOxSignPending());
    EXPECT_TRUE(soundtest::SoundLayerScope::IsInterfacePlaying(GameFrameWork::kOxSignSound));
    kGame.Update(13.9f);
    EXPECT_TRUE(Overlay().empty()) << "not before 4.0 seconds";
    kGame.Update(14.0f);
    EXPECT_EQ(Overlay(), std::vector<NiAVObject*>{kGame.GetOxONode()});
    EXPECT_EQ(kGame.GetOxONode()->GetTranslate(), NiPoint3(500.0f, -500.0f, 0.0f));
    EXPECT_FALSE(kGame.IsOxSignPending());
    NiNode* pkOverlay = Manager().GetOverlayRoot();
    for (std::uint32_t i = 0; i < pkOverlay->GetChildCount(); i++) {
        pkOverlay->DetachChildAt(i);
    }
    kGame.Update(18.0f);
    kGame.Update(22.0f);
    EXPECT_TRUE(Overlay().empty()) << "shown once";

    // A second sign within the delay restarts the timer and replaces the first.
    Sign(kGame, GameFrameWork::kOxSignO, 30.0f);
    Sign(kGame, GameFrameWork::kOxSignX, 32.0f);
    kGame.Update(34.0f);
    EXPECT_TRUE(Overlay().empty());
    kGame.Update(36.0f);
    EXPECT_EQ(Overlay(), std::vector<NiAVObject*>{kGame.GetOxXNode()});
    for (std::uint32_t i = 0; i < pkOverlay->GetChildCount(); i++) {
        pkOverlay->DetachChildAt(i);
    }
}

} // namespace
