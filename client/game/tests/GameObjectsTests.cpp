// The department-7 messages on the other objects of the field, on tables written in the test
// and characters made from brief records: the cases of the message table, the directions of
// the direction byte, weapon titles, characters leaving, the server's abnormal-state timing,
// doors and their blocks, object effects and the lists whose count runs past their body.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameObjectEffects.h"
#include "client/game/base/Directions.h"
#include "client/game/tests/GameBodyWriter.h"
#include "client/game/tests/GameDoorTestSupport.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/LevelTables.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMonsters.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The player, the other player and the door have three different handles, so a message applied to
// the wrong object shows up as an unchanged value on the right one. The tests use 4321 as the
// handle of a character that was never added.
constexpr std::uint16_t kOwnHandle = 77;
constexpr std::uint16_t kOtherHandle = 1234;
constexpr std::uint16_t kDoorHandle = 2222;
// The sample monster, the one with weapon titles, and another without.
constexpr std::uint16_t kOgreMobId = kSampleMonsterId;
// This monster has a row in the sample "MobInfo.brn" but no record in the title table, so a title
// lookup for it fails at the title. The id 99 used further down fails earlier, at the monster
// itself.
constexpr std::uint16_t kUntitledMobId = 2;
constexpr std::uint16_t kSwordId = 31;
// The abnormal state the other player carries, its kind, and the traced kind.
constexpr std::uint16_t kStateId = 40;
// The state-time message names the kind, not the state id. Ids 40 and 41 differ from kinds 300 and
// 459, so a handler that compared the key with the id would find no state.
constexpr std::uint32_t kStateKind = 300;
constexpr std::uint16_t kTracedStateId = 41;
// A state of this kind also writes a debug line when its time changes; kind 300 must leave the
// trace empty.
constexpr std::uint32_t kTracedStateKind = 459;

// The bodies are put together field by field.
using Writer = game_body_test::BodyWriter;

// ObjectEffect
//   A 48-byte object-effect record of the effect name, at (100, 100).
Bytes ObjectEffect(std::uint16_t usHandle, const char* pcName, std::uint8_t ucDirection,
                   std::uint16_t usViewId, std::uint16_t usDurationMs, std::uint8_t ucFlags) {
    // The calls follow the record's byte order: 2 + 32 + 4 + 4 + 1 + 2 + 2 + 1 = 48 bytes. A field
    // added, dropped or resized here breaks the 48 that the tests expect as the consumed size.
    return Writer()
        .U16(usHandle)
        .Text(pcName, 32)
        .U32(100)
        .U32(100)
        .U8(ucDirection)
        .U16(usViewId)
        .U16(usDurationMs)
        .U8(ucFlags)
        .Get();
}

// Gives each test a running engine library, a world, an effect manager, the player's own character
// and small tables loaded from a temporary folder. Tests push raw bodies into m_kGame through Send
// and then read the results from the managers. Most of that state is global to the process, so
// TearDown has to empty or restore what SetUp and the test filled.
class GameObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembers who started the engine library. If it was already running, TearDown leaves it
        // running for its other users.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
        // The directories are worked out from the path of an executable. A name inside the
        // temporary folder is enough, and no file "zorvik" is written; effect models are then
        // found under the folder's "ResEffect".
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        World::GetInstance().BuildLayers();
        ASSERT_TRUE(EffectManager::Init());
        // The hooks are installed before the player scope and the other characters exist, and the
        // earlier ones are kept so that TearDown can put them back.
        m_pkPreviousHooks = SetCharWorldHooks(&CharWorldAnswers::Instance());
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(kOwnHandle);
        // Must stay the last step, or be followed by a check: a failed ASSERT inside LoadTables
        // returns from LoadTables alone, and SetUp would carry on without the tables.
        LoadTables();
    }

    // The order matters. The object-effect registry is emptied before the effect manager clears
    // its effects. The characters and the player scope go while the test's hooks are still
    // installed, and the earlier hooks come back afterwards. The engine library is shut down last,
    // when the objects built on it in the world and the managers have been released.
    void TearDown() override {
        GetObjectEffectRegistry().Clear();
        CharManager::GetInstance().RemoveAll();
        EffectManager::Clear();
        m_pkPlayerScope.reset();
        SetCharWorldHooks(m_pkPreviousHooks);
        World& kWorld = World::GetInstance();
        kWorld.ClearCharNodes();
        kWorld.ClearBlockBitmap();
        GetWeaponTitleTable().Release();
        ReleaseAllDataTableHolders();
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // LoadTables
    //   The sample "MobInfo.brn" (monsters 1 to 4), "ItemInfo.brn" with a sword of the weapon
    //   class, "AbState.brn" with two states of their kinds and "WeaponTitleData.brn" with the
    //   sample monster's levels 0 (no prefix) and 1 (prefixed).
    void LoadTables() {
        {
            const std::string kPath = m_kFolder.PathOf(MobInfoHolder::kFileName);
            ASSERT_TRUE(BuildSampleTable(TableId::MobInfo, 4).Write(kPath));
            ASSERT_TRUE(MobInfoHolder::Load(kPath.c_str()));
        }
        {
            TableWriter kWriter(ItemInfoHolder::kVersion);
            TableRecord kRecord;
            // The item class comes 100 zeros after the id, and the rest of the row stays zero. The
            // id and the class are the only values set in it, so sword 31 is a weapon by its class
            // alone.
            kRecord.U16(kSwordId).Zeros(100).U32(GameFrameWork::kWeaponItemClass).Zeros(40);
            ASSERT_TRUE(kWriter.AddRecord(kRecord));
            const std::string kPath = m_kFolder.PathOf(ItemInfoHolder::kFileName);
            ASSERT_TRUE(kWriter.Write(kPath));
            ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
        }
        {
            TableWriter kWriter(AbStateTableHolder::kVersion);
            // Both rows carry the same name, so a state can be told from the other by its id and
            // kind only.
            for (const auto& kState :
                 {std::pair{kStateId, kStateKind}, std::pair{kTracedStateId, kTracedStateKind}}) {
                TableRecord kRecord;
                kRecord.U16(kState.first).Text("State", 32).U32(kState.second).Zeros(8);
                ASSERT_TRUE(kWriter.AddRecord(kRecord));
            }
            const std::string kPath = m_kFolder.PathOf(AbStateTableHolder::kFileName);
            ASSERT_TRUE(kWriter.Write(kPath));
            ASSERT_TRUE(AbStateTableHolder::Load(kPath.c_str()));
        }
        {
            TableWriter kWriter(kWeaponTitleDataVersion);
            // The size is stated by hand: two bytes for the monster id that starts the record,
            // then the data part. The fields written below have to add up to it.
            kWriter.SetRecordSize(2 + kWeaponTitleDataRecordDataSize);
            const struct {
                std::uint8_t ucLevel;
                const char* pcPrefix;
            } kLevels[] = {{0, ""}, {1, "Grand"}};
            for (const auto& kLevel : kLevels) {
                TableRecord kRecord;
                // Both records start with the same monster id, so the id alone does not pick a
                // title and the level has to match too. The number after the two texts is 100 for
                // level 0 and 200 for level 1.
                kRecord.U16(kOgreMobId)
                    .U8(kLevel.ucLevel)
                    .Text(kLevel.pcPrefix, 16)
                    .Text("Slayer", 16)
                    .U32(100u * (kLevel.ucLevel + 1u))
                    .Zeros(25);
                ASSERT_TRUE(kWriter.AddRecord(kRecord));
            }
            const std::string kPath = m_kFolder.PathOf("WeaponTitleData.brn");
            ASSERT_TRUE(kWriter.Write(kPath));
            ASSERT_TRUE(LoadWeaponTitleData(kPath.c_str()));
        }
    }

    // AddOther
    //   Another player near the player, with the title kind.
    Char& AddOther(std::uint8_t ucTitleKind = 0) {
        PlayerBriefBuilder kBrief;
        kBrief.Handle(kOtherHandle)
            .Name("Other")
            .Position(100, 100)
            .State(1)
            .Class(1)
            .Title(ucTitleKind, 0);
        Char* pkChar = CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                                    kBrief.Bytes().size());
        // An EXPECT, because gtest's ASSERT macros compile only in functions that return void.
        EXPECT_NE(pkChar, nullptr);
        return *pkChar;
    }

    // Sends one department-7 message and returns the number of bytes the game reports as consumed.
    // The tests compare that with the size of the body, also where the message changes nothing. An
    // empty body goes in as a null pointer with size 0.
    std::uint32_t Send(std::uint16_t usCommand, const Bytes& kBody) {
        return m_kGame.OnNetMessage(7, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                    kBody.empty() ? nullptr : kBody.data());
    }

    // Saves a root node with one empty child as "ResEffect/<name>.nif", which is the least a
    // by-name effect needs in these tests. The smart pointer owns the root and the root owns the
    // child, so neither is deleted by hand. The folder must already exist; SetUp creates it.
    void WriteEffectModel(const char* pcName) {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName(pcName);
        spRoot->AttachChild(new NiNode);
        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        const std::string kPath = m_kFolder.PathOf(std::string("ResEffect/") + pcName + ".nif");
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    TempFolder m_kFolder;
    // As a member it is constructed before SetUp and destroyed after TearDown. When this fixture
    // starts the engine library itself, the constructor and destructor therefore run while the
    // library is down.
    GameFrameWork m_kGame;
    // Held by pointer so that the scope can begin after the hooks are installed and end before
    // they are replaced.
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    CharWorldHooks* m_pkPreviousHooks = nullptr;
    bool m_bStartedEngine = false;
};

// Runs without the fixture, since the table is looked up but no message is sent. Of the 32
// commands, 18 have a handler (2 to 11, 13 to 18, 24 and 25), command 12 is handled inline and the
// other 13 must have no case at all.
TEST(GameObjectsTableTest, EveryCommandOfTheDepartmentHasItsOneCase) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    for (std::uint16_t usCommand = 0; usCommand < 32; usCommand++) {
        SCOPED_TRACE(usCommand);
        const GameMessageCase* pkCase = kTable.Find(7, usCommand);
        const bool bHandler = (usCommand >= 2 && usCommand <= 11) ||
                              (usCommand >= 13 && usCommand <= 18) || usCommand == 24 ||
                              usCommand == 25;
        if (bHandler) {
            ASSERT_NE(pkCase, nullptr);
            EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER);
        } else if (usCommand == 12) {
            ASSERT_NE(pkCase, nullptr);
            EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_INLINE) << "the area effect";
        } else {
            EXPECT_EQ(pkCase, nullptr) << "the MiniHouse objects wait for their map";
        }
    }
}

TEST(GameObjectsDirectionTest, TheByteTurnsTheYAxisInStepsOfTwoDegreesByTheEnginesZRotation) {
    const struct {
        std::uint8_t ucByte;
        float fX;
        float fY;
    } kCases[] = {{0, 0.0f, 1.0f}, {45, 1.0f, 0.0f}, {90, 0.0f, -1.0f}, {135, -1.0f, 0.0f}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(int{kCase.ucByte});
        const NiPoint3 kDirection = GetDirectionFromByte(kCase.ucByte);
        // Float sine and cosine do not give exact zeros at these angles, hence the tolerance. The
        // z part is not computed from the angle and is compared exactly.
        EXPECT_NEAR(kDirection.x, kCase.fX, 1e-6f);
        EXPECT_NEAR(kDirection.y, kCase.fY, 1e-6f);
        EXPECT_EQ(kDirection.z, 0.0f);
    }
}

TEST_F(GameObjectsTest, AWeaponTitleNamesTheMonsterWithItsPrefixWhenTheRecordHasOne) {
    // The text is prefix, monster name and title joined by spaces. Level 1 gives "Grand" + "Grey
    // Wolf" + "Slayer"; level 0 has an empty prefix and must not begin with a space.
    const struct {
        std::uint16_t usMobId;
        std::uint8_t ucLevel;
        const char* pcText;
    } kCases[] = {
        {kOgreMobId, 0, "Grey Wolf Slayer"},
        {kOgreMobId, 1, "Grand Grey Wolf Slayer"},
        {kOgreMobId, 2, ""},     // no record of the level
        {kOgreMobId, 12, ""},    // beyond the levels: never another monster's record
        {kUntitledMobId, 0, ""}, // a monster without titles
        {99, 0, ""},             // no monster row
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.usMobId << " level " << int{kCase.ucLevel});
        EXPECT_EQ(GameFrameWork::GetWeaponTitleText(kCase.usMobId, kCase.ucLevel), kCase.pcText);
    }
}

TEST_F(GameObjectsTest, AWeaponShownWithATitleShowsItOnlyWhenItsRecordExists) {
    Char& kOther = AddOther(GameFrameWork::kWeaponTitleKind);
    ASSERT_EQ(kOther.m_uiTitleKind, GameFrameWork::kWeaponTitleKind);
    // The 7/5 body is handle, item, one byte, monster and level: 2 + 2 + 1 + 2 + 1 = 8 bytes, the
    // size each call must report.
    const auto Body = [](std::uint16_t usMob, std::uint8_t ucLevel) {
        return Writer().U16(kOtherHandle).U16(kSwordId).U8(3).U16(usMob).U8(ucLevel).Get();
    };
    kOther.SetTitleShown(false);
    EXPECT_EQ(Send(5, Body(kUntitledMobId, 0)), 8u);
    EXPECT_EQ(kOther.m_bTitleShown, 0) << "no record: no title";

    EXPECT_EQ(Send(5, Body(kOgreMobId, 1)), 8u);
    EXPECT_EQ(kOther.m_bTitleShown, 1);
    EXPECT_STREQ(kOther.m_szTitle, "Grand Grey Wolf Slayer");

    // Taking off another slot than 12, or a slot beyond the 29, leaves the title.
    for (std::uint8_t ucSlot : {std::uint8_t{11}, std::uint8_t{29}, std::uint8_t{255}}) {
        EXPECT_EQ(Send(4, Writer().U16(kOtherHandle).U8(ucSlot).Get()), 3u);
        EXPECT_EQ(kOther.m_bTitleShown, 1) << int{ucSlot};
    }
    EXPECT_EQ(Send(4, Writer().U16(kOtherHandle).U8(GameFrameWork::kWeaponTitleSlot).Get()), 3u);
    EXPECT_EQ(kOther.m_bTitleShown, 0) << "the weapon slot empties the title";

    // Puts the title back after the weapon was taken off. The 0 checked after the next message is
    // then the work of the monster id 65535, not a leftover of the emptied slot.
    EXPECT_EQ(Send(5, Body(kOgreMobId, 0)), 8u);
    EXPECT_STREQ(kOther.m_szTitle, "Grey Wolf Slayer");
    EXPECT_EQ(Send(5, Body(GameFrameWork::kNoTitleMob, 0)), 8u);
    EXPECT_EQ(kOther.m_bTitleShown, 0) << "65535 hides it";
}

TEST_F(GameObjectsTest, ACharacterLeavingIsNotedWhetherOrNotItIsKnown) {
    CharManager& rkManager = CharManager::GetInstance();
    AddOther();
    // The unknown handle comes first. Both must go from not noted to noted, which shows that the
    // note is kept by handle and needs no character behind it.
    for (std::uint16_t usHandle : {std::uint16_t{4321}, kOtherHandle}) {
        SCOPED_TRACE(usHandle);
        EXPECT_FALSE(rkManager.IsRemovalDeferred(usHandle));
        EXPECT_EQ(Send(14, Writer().U16(usHandle).Get()), 2u);
        EXPECT_TRUE(rkManager.IsRemovalDeferred(usHandle));
    }
}

TEST_F(GameObjectsTest, TheStateTimeSetsWholeSecondsAndTheValueOnTheStatesOfItsKind) {
    Char& kOther = AddOther();
    // Both states start at 30 seconds, so a message that reaches the wrong one is visible on
    // either side.
    kOther.AddAbState(kStateId, 30.0f, 1);
    kOther.AddAbState(kTracedStateId, 30.0f, 1);
    const auto Body = [](std::uint16_t usHandle, std::uint32_t uiKey, std::uint32_t uiMs) {
        return Writer().U16(usHandle).U32(uiKey).U32(uiMs).U32(42).Get();
    };
    DebugOutputCapture kTrace;
    EXPECT_EQ(Send(24, Body(kOtherHandle, kStateKind, 1999)), 14u);
    // This pointer is read again near the end of the test, so the messages in between must not add
    // or remove a state of the character.
    const AbStateEntry* pkEntry = kOther.FindAbState(kStateId);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->m_fRemainingTime, 1.0f) << "1999 ms are 1 s";
    EXPECT_EQ(pkEntry->m_uiStackCount, 42u);
    EXPECT_EQ(kOther.FindAbState(kTracedStateId)->m_fRemainingTime, 30.0f) << "another kind";
    EXPECT_EQ(kTrace.Text(), "");
    // A reference to the manager's own list, so back() is the newest entry after each message. The
    // manager keeps the full 1999 ms, while the character's state holds the whole second.
    const std::vector<AbStateTiming>& kTimings = EffectManager::GetAbStateTimings();
    ASSERT_FALSE(kTimings.empty());
    EXPECT_EQ(kTimings.back().m_uiStateKey, kStateKind);
    EXPECT_EQ(kTimings.back().m_uiRemainingMs, 1999u);
    EXPECT_EQ(kTimings.back().m_usHandle, kOtherHandle);

    EXPECT_EQ(Send(24, Body(kOtherHandle, kTracedStateKind, 500)), 14u);
    // 500 ms are 0 whole seconds. The state stays on the character with no time left instead of
    // being removed.
    EXPECT_EQ(kOther.FindAbState(kTracedStateId)->m_fRemainingTime, 0.0f);
    // rfind with position 0 can match only at the start, so this asks whether the trace begins
    // with the text.
    EXPECT_EQ(kTrace.Text().rfind("11ABSTATE_CHANGE: Other", 0), 0u) << kTrace.Text();

    // A character without the kind, or none at all: only the effect manager's timing.
    const std::size_t uiTimings = kTimings.size();
    EXPECT_EQ(Send(24, Body(kOtherHandle, 999, 5000)), 14u);
    EXPECT_EQ(Send(24, Body(4321, kStateKind, 5000)), 14u);
    EXPECT_EQ(pkEntry->m_fRemainingTime, 1.0f);
    EXPECT_EQ(EffectManager::GetAbStateTimings().size(), uiTimings + 2);
}

TEST_F(GameObjectsTest, DoorStatesOpenOrCloseTheBlockAndOthersLeaveIt) {
    game_door_test::GateDoor kGate;
    ASSERT_TRUE(kGate.Load(m_kFolder));
    World& kWorld = World::GetInstance();
    const auto Cells = &game_door_test::GateDoor::Cells;
    // An ASSERT in a lambda ends the lambda, not the test.
    const auto Reset = [] { ASSERT_TRUE(game_door_test::GateDoor::Reset()); };
    const std::string& kUnchanged = kGate.Unchanged();
    const std::string& kSet = kGate.Set();
    const std::string& kCleared = kGate.Cleared();

    const struct {
        std::uint8_t ucState;
        // Refers to a string owned by kGate, which therefore has to outlive the table.
        const std::string& kCells;
    } kCases[] = {{0, kSet}, {1, kCleared}, {2, kCleared}, {3, kUnchanged}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(int{kCase.ucState});
        // Each state starts from fresh cells. Without this, state 3 would show the cells that
        // state 2 cleared and could not prove that it leaves them alone.
        Reset();
        DoorBriefBuilder kDoor;
        kDoor.Handle(kDoorHandle)
            .MobId(kOgreMobId)
            .Position(60, 60)
            .Mode(kCase.ucState)
            .Name("Gate")
            .Scale(1000);
        EXPECT_EQ(Send(15, kDoor.Bytes()), DoorBriefInfo::kSize);
        EXPECT_EQ(Cells(), kCase.kCells);
    }
    // The list form, the player's own handle only setting the block.
    Reset();
    DoorBriefBuilder kOwn;
    kOwn.Handle(kOwnHandle).MobId(kOgreMobId).Mode(0).Name("Gate");
    const Bytes kList = BriefList({kOwn.Bytes()});
    EXPECT_EQ(Send(16, kList), kList.size());
    EXPECT_EQ(Cells(), kSet);
    EXPECT_EQ(CharManager::GetInstance().FindByHandle(kOwnHandle), g_PKMAINCHAR)
        << "the player's own handle makes no door";
    kWorld.LoadDoorFile(m_kFolder.PathOf("None.sbi").c_str());
}

TEST_F(GameObjectsTest, AnObjectEffectReplacesTheOneItsObjectHad) {
    WriteEffectModel("Smoke");
    EXPECT_EQ(Send(17, ObjectEffect(5, "Smoke", 45, GameFrameWork::kEffectByName, 2500, 1)), 48u);
    Effect* pkFirst = GetObjectEffectRegistry().Find(5);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_TRUE(pkFirst->GetLoop());
    // The id is kept because the next message ends the first effect. After that pkFirst must not
    // be dereferenced, while a lookup by id simply finds nothing.
    const std::uint32_t uiFirst = EffectManager::GetEffectId(pkFirst);

    EXPECT_EQ(Send(17, ObjectEffect(5, "Smoke", 0, GameFrameWork::kEffectByName, 0, 0)), 48u);
    Effect* pkSecond = GetObjectEffectRegistry().Find(5);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_FALSE(pkSecond->GetLoop());
    EXPECT_EQ(EffectManager::FindEffectById(uiFirst), nullptr) << "the first one is ended";
    EXPECT_EQ(EffectManager::GetCount(), 1u);

    // No model, or a view row that does not exist: nothing is made, the old one stays.
    EXPECT_EQ(Send(17, ObjectEffect(5, "Missing", 0, GameFrameWork::kEffectByName, 0, 0)), 48u);
    // The model "Smoke" exists, but view id 3 asks for a view row instead of the name, so the good
    // name does not help.
    EXPECT_EQ(Send(17, ObjectEffect(5, "Smoke", 0, 3, 0, 0)), 48u);
    EXPECT_EQ(GetObjectEffectRegistry().Find(5), pkSecond);
}

TEST_F(GameObjectsTest, ListsApplyTheWholeEntriesTheirBodyHoldsAndTraceTheRest) {
    WriteEffectModel("Smoke");
    AddOther();
    const Bytes kEffects = [] {
        // The count byte says 3, followed by two whole records and 20 bytes of a third: 1 + 2 * 48
        // + 20 = 117 bytes.
        Bytes kBody{3};
        for (std::uint16_t usHandle : {std::uint16_t{5}, std::uint16_t{6}}) {
            const Bytes kRecord =
                ObjectEffect(usHandle, "Smoke", 0, GameFrameWork::kEffectByName, 0, 0);
            kBody.insert(kBody.end(), kRecord.begin(), kRecord.end());
        }
        kBody.resize(kBody.size() + 20, 0); // a third record cut short
        return kBody;
    }();
    // Handle and count take 3 bytes, then come entries of kind, milliseconds and value with 12
    // bytes each. Two are whole and the third has its kind alone, so the body ends after 31 bytes.
    const Bytes kValues = Writer()
                              .U16(kOtherHandle)
                              .U8(3)
                              .U32(kStateKind)
                              .U32(1000)
                              .U32(1)
                              .U32(kTracedStateKind)
                              .U32(2000)
                              .U32(2)
                              .U32(7)
                              .Get();
    const Bytes kAreas = [] {
        Bytes kBody{2};
        // After the count byte there is one whole entry of 16 bytes and 5 bytes of the second.
        kBody.resize(1 + 16 + 5, 0);
        return kBody;
    }();
    const struct {
        std::uint16_t usCommand;
        const Bytes& kBody;
        const char* pcTrace;
    } kCases[] = {
        {18, kEffects, "object effect list 7/18: 1 of 3 records beyond the body\n"},
        {25, kValues, "brief list 7/25: 1 of 3 entries beyond the body\n"},
        {13, kAreas, "brief list 7/13: 1 of 2 entries beyond the body\n"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usCommand);
        const std::size_t uiTimings = EffectManager::GetAbStateTimings().size();
        DebugOutputCapture kTrace;
        // The cut tail counts as consumed as well: the handler reports the full body size, not the
        // end of the last whole entry.
        EXPECT_EQ(Send(kCase.usCommand, kCase.kBody), kCase.kBody.size());
        EXPECT_NE(kTrace.Text().find(kCase.pcTrace), std::string::npos) << kTrace.Text();
        if (kCase.usCommand == 18) {
            EXPECT_NE(GetObjectEffectRegistry().Find(5), nullptr);
            EXPECT_NE(GetObjectEffectRegistry().Find(6), nullptr);
            // Exactly two, so the cut record has registered nothing, not even under the handle 0
            // that its zero bytes would give.
            EXPECT_EQ(GetObjectEffectRegistry().GetCount(), 2u);
        } else if (kCase.usCommand == 25) {
            EXPECT_EQ(EffectManager::GetAbStateTimings().size(), uiTimings + 2);
        }
    }
}

} // namespace
