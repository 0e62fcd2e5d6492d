// The map department's messages on tables, ground items, area effects and object effects made
// in the test: the department's cases, objects leaving by the kind of their handle (the codes
// of no kind, a ground item not on the ground yet whose pending drop goes, kind 9 emptying the
// object-effect registry), the hostility announcements with their sound and bits, the result
// codes, and the mover's answers on the player's stages and flight end point.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"

#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameObjectEffects.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/ExecutablePath.h"
#include "client/services/GameEvent.h"
#include "client/services/GroundSkillEffects.h"
#include "client/services/HandleKind.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// The department number that both fixtures' Send puts before the command, so the cases name only
// the command. Drop and AddObjectEffect go to department 7 instead and call OnNetMessage
// themselves.
constexpr std::uint16_t kMapDepartment = 6;
// The low three bits of 0x0102 are 010, which the kind table further down lists as kind 2.
constexpr std::uint16_t kOwnHandle = 0x0102; // kind 2, as a player's
// HasFlightEffect builds the name of the model it looks for from this, so the player must keep
// this name for the effect to be found.
constexpr const char* kPlayerName = "Hero";
// The ground item every ground-item case drops, the monster that drops it, and the skill of
// the area effects.
constexpr std::uint16_t kItemId = 1302;
// The low two bits of 0x0204 are 00, a kind 5 handle. No case adds a character with it, so a drop
// that names it stays in the event queue until a message takes it out.
constexpr std::uint16_t kDropperHandle = 0x0204;
constexpr std::uint16_t kAreaSkillId = 77;
// The abnormal states that carry the player in and out on the mover.
constexpr std::uint16_t kEnterStateId = 41;
constexpr std::uint16_t kExitStateId = 42;

// Low byte first, as the messages carry it: 0x0102 becomes 02 01. The cast of the unshifted value
// keeps just its low eight bits.
Bytes U16(std::uint16_t us) {
    return {static_cast<std::uint8_t>(us), static_cast<std::uint8_t>(us >> 8)};
}

// Appends the parts in the order given with no padding or length between them, so a body's layout
// is exactly the order of the arguments.
Bytes Join(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

Bytes U32(std::uint32_t ui) {
    Bytes kBytes(4);
    LittleEndian::StoreU32(kBytes.data(), ui);
    return kBytes;
}

// MoveAck
//   6/36: the result and the target.
Bytes MoveAck(std::uint16_t usResult, std::uint32_t uiX, std::uint32_t uiY) {
    // Two bytes of result and two four-byte coordinates make 10 bytes, the least body the table
    // test expects of command 36.
    return Join({U16(usResult), U32(uiX), U32(uiY)});
}

// The framework with a player, the world's layers, the effect manager, the handle kinds and
// the tables the objects need.
class GameMapTest : public ::testing::Test {
protected:
    // Whatever this replaces for the whole process is remembered here and put back by TearDown.
    // The hooks are in place before the player scope is made, and the handle, name and flags are
    // set afterwards because they need the player that the scope provides.
    void SetUp() override {
        // True only when this fixture is the one to start the library. TearDown shuts it down on
        // the same flag, so a library that was already running stays up.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
        // The temporary folder takes the place of the folder that holds the client's executable,
        // so the client's directories lead into it and not into a real installation.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        InitHandleKinds();
        World& kWorld = World::GetInstance();
        ASSERT_TRUE(kWorld.BuildLayers());
        ASSERT_TRUE(EffectManager::Init());
        m_pkPreviousHooks = SetCharWorldHooks(&CharWorldAnswers::Instance());
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(kOwnHandle);
        g_PKMAINCHAR->SetName(kPlayerName);
        g_PKMAINCHAR->m_ucPvpFlags = 0;
        LoadAbStates();
    }

    // Everything made on the engine's objects goes before the library may be shut down at the end.
    // The player scope ends before the previous hooks return, the reverse of the order in SetUp.
    void TearDown() override {
        ClearGameEvents();
        GetObjectEffectRegistry().Clear();
        // Each pass looks up one id and removes that effect. The count is tested first because
        // FirstAreaId does not return when there is no effect to find.
        while (GetGroundSkillEffects().GetCount() != 0) {
            RemoveGroundSkillEffect(FirstAreaId());
        }
        CharManager::GetInstance().RemoveAll();
        EffectManager::Clear();
        m_pkPlayerScope.reset();
        SetCharWorldHooks(m_pkPreviousHooks);
        World::GetInstance().ClearCharNodes();
        ReleaseAllDataTableHolders();
        InitClientDirectories();
        // GameMapMoverTest moves the clock to 5.0, so it goes back to zero for the tests that
        // follow.
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // LoadAbStates
    //   "AbState.brn" with the mover's two states of kinds 459 and 460.
    void LoadAbStates() {
        // Each row is the state's id in two bytes, a 32-byte name, the kind in four bytes and
        // eight zero bytes, 46 bytes in all. The kinds come from GameFrameWork's own constants, so
        // the rows follow them if they change.
        TableWriter kWriter(AbStateTableHolder::kVersion);
        for (const auto& kState : {std::pair{kEnterStateId, GameFrameWork::kMoverEnterStateKind},
                                   std::pair{kExitStateId, GameFrameWork::kMoverExitStateKind}}) {
            TableRecord kRecord;
            kRecord.U16(kState.first).Text("Mover", 32).U32(kState.second).Zeros(8);
            ASSERT_TRUE(kWriter.AddRecord(kRecord));
        }
        const std::string kPath = m_kFolder.PathOf(AbStateTableHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(AbStateTableHolder::Load(kPath.c_str()));
    }

    // Returns what OnNetMessage returns, which the cases expect to be the size of the body, even
    // for a body too short for its handler. An empty body goes as a null pointer with length 0.
    std::uint32_t Send(std::uint16_t usCommand, const Bytes& kBody) {
        return m_kGame.OnNetMessage(kMapDepartment, usCommand,
                                    static_cast<std::uint32_t>(kBody.size()),
                                    kBody.empty() ? nullptr : kBody.data());
    }

    // AddPlayer
    //   Another player of the handle; its character.
    Char* AddPlayer(std::uint16_t usHandle) {
        PlayerBriefBuilder kBrief;
        kBrief.Handle(usHandle).Name("Other").Position(100, 100).State(1).Class(1);
        return CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                            kBrief.Bytes().size());
    }

    // Tries the ids upward from 0 and returns the lowest one in use. At least one area effect must
    // exist: with none, the counter wraps from 65535 to 0 and the loop never ends.
    static std::uint16_t FirstAreaId() {
        for (std::uint16_t us = 0;; us++) {
            if (GetGroundSkillEffects().Find(us) != nullptr) {
                return us;
            }
        }
    }

    TempFolder m_kFolder;
    GameFrameWork m_kGame;
    // Held by pointer so that the player can be made once the engine library runs and be gone
    // before it stops. A plain member would live on until after TearDown.
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    // What SetCharWorldHooks returned in SetUp, handed back to it in TearDown.
    CharWorldHooks* m_pkPreviousHooks = nullptr;
    bool m_bStartedEngine = false;
};

TEST(GameMapTableTest, EachCommandOfTheDepartmentHasItsCaseWithTheLeastBodyOfItsFields) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    // The least body is the sum of the fields a handler reads: 2 for a lone handle or result code,
    // 2 + 4 + 4 = 10 for the mover's answer with its target, and 0 for the commands that carry
    // nothing.
    const struct {
        std::uint16_t usCommand;
        std::uint32_t uiLeastBody;
        GameMessageHandler pfnHandler;
    } akHandlers[] = {
        {5, 2, &GameFrameWork::OnMapObjectRemove},
        {18, 0, &GameFrameWork::OnMapPvpAllHostile},
        {24, 0, &GameFrameWork::OnMapPvpPartyHostile},
        {27, 2, &GameFrameWork::OnMapResult27},
        {29, 2, &GameFrameWork::OnMapResult29},
        {34, 0, &GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_MOUNT_ACK},
        {36, 10, &GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_ACK},
        {38, 0, &GameFrameWork::On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_DISMOUNT_ACK},
    };
    for (const auto& kCase : akHandlers) {
        SCOPED_TRACE(kCase.usCommand);
        const GameMessageCase* pkCase = kTable.Find(kMapDepartment, kCase.usCommand);
        ASSERT_NE(pkCase, nullptr);
        EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER);
        EXPECT_EQ(pkCase->m_uiLeastBody, kCase.uiLeastBody);
        EXPECT_TRUE(pkCase->m_pfnHandler == kCase.pfnHandler);
    }
    // The hostility's ends stay the dispatcher's own; the wing-stone and gate channel answers
    // wait for their windows.
    for (std::uint16_t usCommand : {std::uint16_t{19}, std::uint16_t{25}}) {
        // Asserted, not just expected, because the next line reads through the pointer.
        ASSERT_NE(kTable.Find(kMapDepartment, usCommand), nullptr);
        EXPECT_EQ(kTable.Find(kMapDepartment, usCommand)->m_eKind, GameMessageCase::KIND_INLINE);
    }
    for (std::uint16_t usCommand :
         {std::uint16_t{21}, std::uint16_t{23}, std::uint16_t{31}, std::uint16_t{32}}) {
        EXPECT_EQ(kTable.Find(kMapDepartment, usCommand), nullptr) << usCommand;
    }
}

TEST_F(GameMapTest, ACharacterLeavesByTheKindOfItsHandleAndOtherKindsStay) {
    // The kind is read from the low bits, and the patterns differ in length: 0x000A ends in 010
    // and is kind 2, while 0x0033 needs five bits, 10011, to be kind 10. Every row adds a player
    // under the handle, even where the kind is not a character's, so that only the kind can decide
    // whether it leaves.
    const struct {
        std::uint16_t usHandle;
        const char* pcKind;
        bool bRemoved;
    } kCases[] = {
        {0x000A, "kind 2 (..010)", true},   {0x001D, "kind 4 (.1101)", true},
        {0x0008, "kind 5 (...00)", true},   {0x001B, "kind 8 (.1011)", true},
        {0x0033, "kind 10 (10011)", true},  {0x0015, "kind 0 (.0101)", false},
        {0x000E, "kind 3 (..110)", false},  {0x002F, "kind 7 (01111)", false},
        {0x0417, "no kind (10111)", false}, {0x001F, "no kind (11111)", false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcKind);
        ASSERT_NE(AddPlayer(kCase.usHandle), nullptr);
        // The message is taken whole, two bytes, whether or not anything was removed.
        EXPECT_EQ(Send(5, U16(kCase.usHandle)), 2u);
        EXPECT_EQ(CharManager::GetInstance().FindByHandle(kCase.usHandle) == nullptr,
                  kCase.bRemoved);
    }
    // The player's own handle is of kind 2 like the first row's, so its staying shows that removal
    // goes by the exact handle and not by the kind alone.
    EXPECT_EQ(CharManager::GetInstance().FindByHandle(kOwnHandle), g_PKMAINCHAR);
    // A character the manager does not hold is skipped without a word.
    DebugOutputCapture kTrace;
    // 0x0402 ends in 010, so it is of a character's kind and gets as far as the search by handle,
    // which finds nothing.
    EXPECT_EQ(Send(5, U16(0x0402)), 2u);
    EXPECT_EQ(kTrace.Text(), "");
}

// The ground items: the sample ground model with money's view row, and the effects of the
// area skill and the object effects.
class GameMapObjectsTest : public GameMapTest {
protected:
    void SetUp() override {
        GameMapTest::SetUp();
        std::string kError;
        ASSERT_TRUE(WriteSampleGroundItems(m_kFolder.Path(), kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // Keeps a reference to the converter in use before it is replaced, so that it stays alive
        // until TearDown sets it again.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        {
            TableWriter kWriter(ItemViewInfoHolder::kVersion);
            TableRecord kRow;
            const Bytes kView = SampleGroundItemViewRow(kItemId, 1, kSampleIconSheet, 1.0f);
            kRow.Bytes(kView.data(), kView.size());
            ASSERT_TRUE(kWriter.AddRecord(kRow));
            const std::string kPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
            ASSERT_TRUE(kWriter.Write(kPath) && ItemViewInfoHolder::Load(kPath.c_str()));
        }
        {
            // An "ActiveSkillView.brn" row long enough for both effect names.
            TableWriter kWriter(ActiveSkillViewHolder::kVersion);
            TableRecord kRow;
            // After the two-byte id and 453 zero bytes the first name starts at byte 455 and the
            // second at 455 + 64 = 519, which makes a row of 583 bytes.
            kRow.U16(kAreaSkillId).Zeros(453).Text("AreaFire", 64).Text("AreaFireEnd", 64);
            ASSERT_TRUE(kWriter.AddRecord(kRow));
            const std::string kPath = m_kFolder.PathOf(ActiveSkillViewHolder::kFileName);
            ASSERT_TRUE(kWriter.Write(kPath) && ActiveSkillViewHolder::Load(kPath.c_str()));
        }
        // A node with one empty child is all the model the object effects need. Its file name must
        // match the name AddObjectEffect sends.
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("Smoke");
        spRoot->AttachChild(new NiNode);
        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        ASSERT_TRUE(kStream.Save(m_kFolder.PathOf("ResEffect/Smoke.nif").c_str()));
    }

    void TearDown() override {
        // The ground items go while the engine library still runs, since the base TearDown may
        // shut it down.
        g_kGroundItems.Clear();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        // Drops this fixture's reference before the base TearDown, so that no engine object is
        // held here past the library's shutdown.
        m_spPreviousConverter = nullptr;
        GameMapTest::TearDown();
    }

    // Lay / Drop / AddArea / AddObjectEffect
    //   A ground item of the handle lying at (100, 100); its drop pending (7/10), waiting for its
    //   dropper; an area effect of the id (7/12); an object effect for the handle
    //   (7/17).
    void Lay(std::uint16_t usHandle) {
        // A failed assertion leaves only this helper, not the test that called it; the same holds
        // for the other helpers here that assert.
        ASSERT_TRUE(
            g_kGroundItems.Add(kItemId, usHandle, false, NiPoint3(100.0f, 100.0f, 0.0f), false));
    }
    void Drop(std::uint16_t usHandle) {
        // The body is 2 + 2 + 4 + 4 + 2 + 1 = 15 bytes. Bytes{0} is a single zero byte, because
        // braces give the vector its elements and not its size.
        const Bytes kBody =
            Join({U16(usHandle), U16(kItemId), U32(100), U32(100), U16(kDropperHandle), Bytes{0}});
        ASSERT_EQ(
            m_kGame.OnNetMessage(7, 10, static_cast<std::uint32_t>(kBody.size()), kBody.data()),
            kBody.size());
    }
    void AddArea(std::uint16_t usAreaId) {
        const Bytes kBody =
            Join({U16(usAreaId), U16(0), U16(kAreaSkillId), U32(100), U32(100), U16(0)});
        // Given straight to the ground skill effects and not sent as a message, so the result
        // tells at once whether the effect was made.
        ASSERT_TRUE(AddGroundSkillEffect(kBody.data(), kBody.size()));
    }
    void AddObjectEffect(std::uint16_t usHandle) {
        // The name's field has a fixed 32 bytes. It starts as all zeros, so the 27 bytes after the
        // five letters stay zero and end the name.
        Bytes kName(32, 0);
        std::memcpy(kName.data(), "Smoke", 5);
        const Bytes kBody = Join({U16(usHandle), kName, U32(100), U32(100), Bytes{0},
                                  U16(GameFrameWork::kEffectByName), U16(0), Bytes{0}});
        ASSERT_EQ(
            m_kGame.OnNetMessage(7, 17, static_cast<std::uint32_t>(kBody.size()), kBody.data()),
            kBody.size());
        // The message counts as taken even if no effect came of it, so the registry is asked as
        // well.
        ASSERT_NE(GetObjectEffectRegistry().Find(usHandle), nullptr);
    }

    static bool IsDropPending(std::uint16_t usHandle) {
        // With false the call only asks and leaves the events where they are: the pending-drop
        // test makes three such queries and still counts two events afterwards.
        return RemoveQueuedEvents(GameEvent::kItemDrop, usHandle, false);
    }

    NiRefPtr<NiImageConverter> m_spPreviousConverter;
};

TEST_F(GameMapObjectsTest, TheCodesOfNoKindRemoveNothingWhateverHoldsTheHandle) {
    // The low five bits are 10111 and 11111, the two patterns that belong to no kind. For each
    // one, every holder the test can fill gets an entry under the same handle, so a handler that
    // fell back to any of them would show.
    for (std::uint16_t usHandle : {std::uint16_t{0x0017}, std::uint16_t{0x001F}}) {
        SCOPED_TRACE(usHandle);
        Lay(usHandle);
        Drop(usHandle);
        AddArea(usHandle);
        AddObjectEffect(usHandle);
        ASSERT_NE(AddPlayer(usHandle), nullptr);
        std::uint16_t usSerial = 0;
        // Confirms the premise: -1 is the decoder's answer for a handle without a kind.
        ASSERT_EQ(DecodeHandleKind(&usHandle, &usSerial), -1);

        EXPECT_EQ(Send(5, U16(usHandle)), 2u);
        EXPECT_NE(g_kGroundItems.FindByHandle(usHandle), nullptr);
        EXPECT_TRUE(IsDropPending(usHandle));
        EXPECT_NE(GetGroundSkillEffects().Find(usHandle), nullptr);
        EXPECT_NE(GetObjectEffectRegistry().Find(usHandle), nullptr);
        EXPECT_NE(CharManager::GetInstance().FindByHandle(usHandle), nullptr);
    }
}

TEST_F(GameMapObjectsTest, AGroundItemLeavesTheGroundOrElseItsPendingDropGoes) {
    constexpr std::uint16_t kLying = 0x0009;   // kind 1, on the ground
    constexpr std::uint16_t kDropped = 0x0011; // kind 1, its drop waiting for the death
    constexpr std::uint16_t kOther = 0x0019;   // kind 1, another drop waiting
    // kLying is both on the ground and in the queue, while the other two are only in the queue.
    // That separates the two places a removal can look, the ground first and the queue only when
    // the ground has nothing.
    Lay(kLying);
    Drop(kLying);
    Drop(kDropped);
    Drop(kOther);
    ASSERT_EQ(GetGameEventQueue().GetCount(), 3u);

    EXPECT_EQ(Send(5, U16(kLying)), 2u);
    EXPECT_EQ(g_kGroundItems.FindByHandle(kLying), nullptr);
    EXPECT_TRUE(IsDropPending(kLying)) << "an item on the ground leaves only the ground";

    EXPECT_EQ(Send(5, U16(kDropped)), 2u);
    EXPECT_FALSE(IsDropPending(kDropped));
    EXPECT_TRUE(IsDropPending(kOther));
    // Three drops were queued and only kDropped's is gone, so the earlier removal of kLying took
    // nothing from the queue.
    EXPECT_EQ(GetGameEventQueue().GetCount(), 2u);
}

TEST_F(GameMapObjectsTest, AnAreaEffectLeavesByItsHandleAndKind9EmptiesTheObjectEffects) {
    constexpr std::uint16_t kArea = 0x0027;   // kind 6
    constexpr std::uint16_t kKept = 0x0047;   // kind 6 too
    constexpr std::uint16_t kObject = 0x0023; // kind 9
    AddArea(kArea);
    AddArea(kKept);
    EXPECT_EQ(Send(5, U16(kArea)), 2u);
    EXPECT_EQ(GetGroundSkillEffects().Find(kArea), nullptr);
    EXPECT_NE(GetGroundSkillEffects().Find(kKept), nullptr);

    // Counted while kKept is still there, so that whatever it holds in the manager is on both
    // sides of the comparison.
    const std::uint32_t uiBefore = EffectManager::GetCount();
    // The handles 5 and 6 have nothing in common with kObject, and both effects still go: for kind
    // 9 the handle's value picks nothing out.
    AddObjectEffect(5);
    AddObjectEffect(6);
    ASSERT_EQ(EffectManager::GetCount(), uiBefore + 2);
    EXPECT_EQ(Send(5, U16(kObject)), 2u);
    EXPECT_EQ(GetObjectEffectRegistry().GetCount(), 0u) << "whatever the handle";
    EXPECT_EQ(EffectManager::GetCount(), uiBefore) << "their effects end";
}

// The hostility announcements on the sound layer and the texts of the results.
class GameMapSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(soundtest::SoundLayerScope::WriteInterfaceSounds());
        ASSERT_TRUE(m_kSound.Start());
        m_pkPlayerBefore = g_PKMAINCHAR;
        // The handlers reach the player through this global. It points into the fixture, so
        // TearDown has to put the old one back before the fixture is destroyed.
        g_PKMAINCHAR = &m_kPlayer;
    }
    void TearDown() override {
        g_PKMAINCHAR = m_pkPlayerBefore;
        m_kSound.Stop();
        ReleaseAllDataTableHolders();
        InitClientDirectories();
    }

    // Returns only the system messages this one call added, by noting the list's length
    // beforehand. The size is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    Lines Send(std::uint16_t usCommand, const Bytes& kBody) {
        const std::size_t uiFrom = m_kGame.GetSystemMessages().size();
        EXPECT_EQ(m_kGame.OnNetMessage(kMapDepartment, usCommand,
                                       static_cast<std::uint32_t>(kBody.size()),
                                       kBody.empty() ? nullptr : kBody.data()),
                  kBody.size());
        Lines kLines;
        const auto& kAll = m_kGame.GetSystemMessages();
        for (std::size_t ui = uiFrom; ui < kAll.size(); ui++) {
            kLines.push_back(kAll[ui].m_kText);
        }
        return kLines;
    }

    TempFolder m_kFolder;
    soundtest::SoundLayerScope m_kSound;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
    GameFrameWork m_kGame;
};

TEST_F(GameMapSoundTest, EachHostilityIsAnnouncedWithItsSoundAndSetsOnlyItsBit) {
    ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
        m_kFolder, {{GameFrameWork::kPvpAnnounceText2, "Every player is your foe"}}));
    // The bits are added to what was there: 1 and 2 together give 3, and 0xF0 with
    // kOutsidePartyHostile gives 0xF1, so the upper four bits must come through untouched.
    const struct {
        std::uint16_t usCommand;
        std::uint8_t ucBefore;
        std::uint8_t ucAfter;
    } kCases[] = {
        {18, 0, GameFrameWork::kAllPlayersHostile},
        {18, GameFrameWork::kOutsidePartyHostile, 3},
        {24, 0, GameFrameWork::kOutsidePartyHostile},
        {24, GameFrameWork::kAllPlayersHostile, 3},
        {24, 0xF0, 0xF1},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.usCommand << " over " << int{kCase.ucBefore});
        // Stops what the case before started; otherwise its sound could still be playing and pass
        // for this one's.
        soundtest::SoundLayerScope::Quiet();
        m_kPlayer.m_ucPvpFlags = kCase.ucBefore;
        const std::uint32_t uiAnnounced = m_kGame.GetAnnounceCount();
        // The announcement has its own counter and text and must not show up among the system
        // messages as well.
        EXPECT_TRUE(Send(kCase.usCommand, {}).empty());
        EXPECT_EQ(m_kPlayer.m_ucPvpFlags, kCase.ucAfter);
        EXPECT_EQ(m_kGame.GetAnnounceCount(), uiAnnounced + 1);
        EXPECT_EQ(m_kGame.GetLastAnnounceText(), "Every player is your foe");
        EXPECT_TRUE(soundtest::SoundLayerScope::IsInterfacePlaying(GameFrameWork::kPvpSound));
    }
    // 6/19 and 6/25 take their bit back.
    m_kPlayer.m_ucPvpFlags = 3;
    Send(19, {});
    EXPECT_EQ(m_kPlayer.m_ucPvpFlags, GameFrameWork::kOutsidePartyHostile);
    Send(25, {});
    EXPECT_EQ(m_kPlayer.m_ucPvpFlags, 0);

    // Without its text the announcement says so; without a player only the bits are skipped.
    ReleaseAllDataTableHolders();
    g_PKMAINCHAR = nullptr;
    Send(18, {});
    EXPECT_EQ(m_kGame.GetLastAnnounceText(), GameFrameWork::kUnknownText);
    EXPECT_EQ(m_kPlayer.m_ucPvpFlags, 0);
}

TEST_F(GameMapSoundTest, TheResultCodesShowTheirTextsExceptTheSilentOnes) {
    ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
        m_kFolder, {{GameFrameWork::kMapResult29Text2, "The gate is closed"}}));
    // The text is fetched when the test runs and not written out here. The assertion that it is
    // not empty keeps the comparison below from passing on nothing.
    const std::string kDbError = GetServerErrorText(67);
    ASSERT_FALSE(kDbError.empty());
    // An empty list means the code shows nothing. For command 29 the codes 7745 and 7746 share one
    // text, while their neighbours 7744 and 7747 stay silent, which pins both ends of the range.
    const struct {
        std::uint16_t usCommand;
        std::uint16_t usCode;
        Lines kLines;
    } kCases[] = {
        {27, 6593, {}},
        {27, 67, {kDbError}},
        {29, 7744, {}},
        {29, 7745, {"The gate is closed"}},
        {29, 7746, {"The gate is closed"}},
        {29, 7747, {}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.usCommand << " " << kCase.usCode);
        EXPECT_EQ(Send(kCase.usCommand, U16(kCase.usCode)), kCase.kLines);
    }
    ReleaseAllDataTableHolders();
    EXPECT_EQ(Send(29, U16(7745)), Lines{GameFrameWork::kUnknownText});
    // A code cut short never reaches its handler.
    DebugOutputCapture kTrace;
    // One byte against a least body of two. Send still expects the size back, so a dropped message
    // counts as taken.
    EXPECT_TRUE(Send(27, Bytes{1}).empty());
    EXPECT_NE(kTrace.Text().find("dropped"), std::string::npos) << kTrace.Text();
}

// The mover's answers on the player of the first fixture: its "QldEff" effect, its stages and
// the flight's end point.
class GameMapMoverTest : public GameMapTest {
protected:
    void SetUp() override {
        GameMapTest::SetUp();
        PublishFrameTime(5.0f);
    }
    void TearDown() override {
        // The mover's stage is static and outlives this fixture's GameFrameWork, so a stage left
        // standing would carry over into the next test. The call comes first because it needs the
        // player, which the base TearDown removes.
        m_kGame.EndMoverEffect(g_PKMAINCHAR, 0);
        GameMapTest::TearDown();
    }

    // AddFlightEffect
    //   The player's "QldEff" effect, as boarding starts it.
    void AddFlightEffect() {
        NiNodePtr spNode = new NiNode;
        ASSERT_NE(EffectManager::AddNamedEffect(g_PKMAINCHAR, GameFrameWork::kMoverEffectPrefix, 0,
                                                spNode, GameFrameWork::kMoverEffectValue),
                  nullptr);
        // Makes sure the search can see the effect, so that a later EXPECT_FALSE means it was
        // removed and not that its name did not match.
        ASSERT_TRUE(HasFlightEffect());
    }
    static bool HasFlightEffect() {
        // The effect is known by its model's name, the prefix followed by the player's name, here
        // "QldEffHero". The prefix is written out, so a change of the constant in GameFrameWork
        // would show up here.
        const std::string kName = std::string("QldEff") + kPlayerName;
        for (Effect* pkEffect : EffectManager::GetEffects()) {
            const AttachEff* pkAttached = NiDynamicCast<AttachEff>(pkEffect);
            // Effects of another type come out of the cast as null, and a model may be missing or
            // have no name. Each pointer is tested before the next step uses it, and the name
            // last, because comparing a string with a null pointer is undefined.
            if (pkAttached != nullptr && pkAttached->GetModel() != nullptr &&
                pkAttached->GetModel()->GetName() != nullptr &&
                kName == pkAttached->GetModel()->GetName()) {
                return true;
            }
        }
        return false;
    }
    void Carry(std::uint16_t usStateId) {
        ASSERT_TRUE(g_PKMAINCHAR->AddAbState(usStateId, 60.0f, 1));
    }
};

TEST_F(GameMapMoverTest, BoardingStartsTheTakeOffOfTheWayTheStateCarries) {
    // The last row adds the exit state before the enter state and still expects stage 1, so it is
    // not the order of adding that decides.
    const struct {
        const char* pcName;
        std::vector<std::uint16_t> kStates;
        std::uint32_t uiStage;
    } kCases[] = {
        {"no state", {}, 0},
        {"in", {kEnterStateId}, 1},
        {"out", {kExitStateId}, 3},
        {"both: in first", {kExitStateId, kEnterStateId}, 1},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        for (std::uint16_t usState : kCase.kStates) {
            Carry(usState);
        }
        DebugOutputCapture kTrace;
        EXPECT_EQ(Send(34, {}), 0u);
        EXPECT_EQ(GameFrameWork::GetMoverStage(), kCase.uiStage);
        // rfind with position 0 looks only at the start, so a result of 0 means the trace begins
        // with this line, whatever follows it.
        EXPECT_EQ(kTrace.Text().rfind("RCV :On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_MOUNT_ACK \n", 0),
                  0u);
        m_kGame.EndMoverEffect(g_PKMAINCHAR, 0);
        // The states must go before the next row. With the enter state left on, the "out" row
        // would carry both and come to stage 1, not 3.
        for (std::uint16_t usState : kCase.kStates) {
            g_PKMAINCHAR->RemoveAbState(usState, true);
        }
    }
}

TEST_F(GameMapMoverTest, ASuccessWithoutAFlightStateOnlyStoresTheEndAndRemovesTheEffect) {
    AddFlightEffect();
    // A position far from the target, so that the check below can tell a player who stayed from
    // one who was moved.
    g_PKMAINCHAR->SetPositionDirect(NiPoint3(10.0f, 20.0f, 0.0f));
    DebugOutputCapture kTrace;
    EXPECT_EQ(Send(36, MoveAck(GameFrameWork::kMoverMoveSuccess, 3000, 4000)), 10u);
    EXPECT_EQ(g_PKMAINCHAR->m_kModeReturnPoint, NiPoint3(3000.0f, 4000.0f, 0.0f))
        << "no ground: the point as sent";
    EXPECT_FALSE(HasFlightEffect());
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
    EXPECT_EQ(g_PKMAINCHAR->GetPositionRef(), NiPoint3(10.0f, 20.0f, 0.0f)) << "not moved";
    // Compared as a whole, so this path must not trace anything else.
    EXPECT_EQ(kTrace.Text(), "-START-RCV :On_NC_MAP_QELDORA_MAP_MOVETO_ACK \n");
}

TEST_F(GameMapMoverTest, ASuccessTurnsTheTakeOffIntoTheLandingAndARefusalPutsThePlayerThere) {
    // In: stage 1 gives way to 2, the player facing the landing's direction.
    Carry(kEnterStateId);
    ASSERT_EQ(Send(34, {}), 0u);
    ASSERT_EQ(GameFrameWork::GetMoverStage(), 1u);
    EXPECT_EQ(Send(36, MoveAck(GameFrameWork::kMoverMoveSuccess, 300, 400)), 10u);
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 2u);
    const NiPoint3& kFacing = g_PKMAINCHAR->GetDirectionRef();
    // The bits are compared, so the direction must match exactly and not within a tolerance. They
    // are about -0.2383 and -0.9712, which with z at 0 make a vector of length one.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kFacing.x), 0xBE73FA6Eu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kFacing.y), 0xBF78A0A1u);
    EXPECT_EQ(kFacing.z, 0.0f);
    m_kGame.EndMoverEffect(g_PKMAINCHAR, 2);
    // The enter state wins when both are carried, so it has to go before the second half can take
    // off at stage 3.
    g_PKMAINCHAR->RemoveAbState(kEnterStateId, true);

    // Out: stage 3 gives way to 4.
    Carry(kExitStateId);
    ASSERT_EQ(Send(34, {}), 0u);
    EXPECT_EQ(Send(36, MoveAck(GameFrameWork::kMoverMoveSuccess, 300, 400)), 10u);
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 4u);

    // A refusal puts the player at the end point at once, with the trace of the target.
    m_kGame.EndMoverEffect(g_PKMAINCHAR, 4);
    // Put on anew, so that the refusal has an effect to remove.
    AddFlightEffect();
    DebugOutputCapture kTrace;
    EXPECT_EQ(Send(36, MoveAck(10649, 700, 800)), 10u);
    EXPECT_EQ(g_PKMAINCHAR->GetPositionRef(), NiPoint3(700.0f, 800.0f, 0.0f));
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
    EXPECT_FALSE(HasFlightEffect());
    EXPECT_NE(kTrace.Text().find("Error :PROTO_NC_MAP_QELDORA_MAP_MOVETO_ACK: 700 800 \n"),
              std::string::npos)
        << kTrace.Text();

    // Cut short, the answer never reaches the handler.
    EXPECT_EQ(Send(36, Bytes(9, 0)), 9u);
    EXPECT_EQ(g_PKMAINCHAR->m_kModeReturnPoint, NiPoint3(700.0f, 800.0f, 0.0f));
}

TEST_F(GameMapMoverTest, GettingOffPutsThePlayerAtTheEndAndTheMapsMiniMapBack) {
    // A height other than 0 shows that all three coordinates are used as stored, with no new
    // height taken for the landing.
    g_PKMAINCHAR->m_kModeReturnPoint = NiPoint3(1500.0f, 2500.0f, 12.0f);
    AddFlightEffect();
    World& kWorld = World::GetInstance();
    // Taken away first, so that a texture found after the message can only have come from it.
    kWorld.ReleaseMiniMapTexture();
    DebugOutputCapture kTrace;
    EXPECT_EQ(Send(38, {}), 0u);
    EXPECT_EQ(g_PKMAINCHAR->GetPositionRef(), NiPoint3(1500.0f, 2500.0f, 12.0f));
    EXPECT_FALSE(HasFlightEffect());
    EXPECT_NE(kWorld.GetMiniMapTexture(), nullptr) << "a map without a minimap shows the blank";
    EXPECT_EQ(kTrace.Text().rfind(" -- PROTO_NC_MAP_QELDORA_MAP_MOVETO_MOVER_DISMOUNT_ACK \n", 0),
              0u);

    // Without a player the map's minimap and music still come back.
    MainChar* pkBefore = g_PKMAINCHAR;
    // The three mover commands must all cope with having no player. Only EXPECT is used until the
    // pointer is put back, so a failed check cannot leave the function early and hand TearDown a
    // null player.
    g_PKMAINCHAR = nullptr;
    kWorld.ReleaseMiniMapTexture();
    EXPECT_EQ(Send(34, {}), 0u);
    EXPECT_EQ(Send(36, MoveAck(GameFrameWork::kMoverMoveSuccess, 1, 1)), 10u);
    EXPECT_EQ(Send(38, {}), 0u);
    EXPECT_NE(kWorld.GetMiniMapTexture(), nullptr);
    g_PKMAINCHAR = pkBefore;
}

} // namespace
