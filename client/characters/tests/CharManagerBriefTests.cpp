// The character manager over the server's brief records: players, monsters, NPCs and doors made
// from bytes of the record builders, on small written tables and recording world, effect and
// social hooks; then the lookups and the removal forms.

#include "client/characters/CharManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/game/base/Directions.h"
#include "client/services/DataTableHolders.h"
#include "platform/system/LittleEndian.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;
using looktest::PutText;

// The mobs of the tables: a monster, an NPC (NPC byte set, view role 5) and a door model; an id
// without a row.
constexpr std::uint16_t kWolf = 100;
constexpr std::uint16_t kGuard = 200;
constexpr std::uint16_t kGate = 300;
constexpr std::uint16_t kNoRowMob = 400;

// The ground height the fake world gives every point.
constexpr float kGroundZ = 7.0f;

// The academy name the fake social data holds.
constexpr const char* kAcademyName = "Scholar";

// The world: the ground under (x, y) is (x, y, 7); the character nodes added and removed are
// recorded.
class RecordingWorld : public CharWorldHooks {
public:
    // Answering true for any point gives each character a known height, so the tests can compare
    // whole positions: a record at (1000, 2000) must stand at (1000, 2000, 7).
    bool GetGroundPoint(float fX, float fY, NiPoint3& kOut) override {
        kOut = NiPoint3(fX, fY, kGroundZ);
        return true;
    }
    // Both lists keep plain pointers in call order and own nothing. The tests compare a removed
    // pointer by address and do not read through it, since the character may be gone by then.
    void AddCharNode(Char* pkChar) override { m_kAdded.push_back(pkChar); }
    void RemoveCharNode(Char* pkChar) override { m_kRemoved.push_back(pkChar); }

    std::vector<Char*> m_kAdded;
    std::vector<Char*> m_kRemoved;
};

// The effects started on characters, by name.
class RecordingEffects : public CharEffectHooks {
public:
    struct Start {
        std::string m_kName;
        Char* m_pkChar;
    };
    // The id returned is the number of starts so far, counted after the push, so the first effect
    // gets 1 and zero is not handed out. A null name is recorded as an empty string, because a
    // std::string cannot be built from null.
    CharEffectId AddEffectOnChar(const char* pcName, Char* pkChar) override {
        m_kStarts.push_back({pcName != nullptr ? pcName : "", pkChar});
        return static_cast<CharEffectId>(m_kStarts.size());
    }
    std::vector<Start> m_kStarts;
};

// Gives the manager a fixed academy name to compare player names with, in the same 16-byte form
// the records use.
class AcademySocial : public CharSocialHooks {
public:
    bool GetAcademyName16(char (&acName)[16]) override {
        // The zero fill comes first because the copy leaves out the terminator: "Scholar" takes 7
        // bytes and the other 9 must be zero for a 16-byte compare to match.
        std::memset(acName, 0, sizeof(acName));
        std::memcpy(acName, kAcademyName, std::strlen(kAcademyName));
        return true;
    }
};

// One "MobInfo.brn" row: id at 0, name at 34, max HP at 70, walk and run speeds at 74 and 78,
// NPC byte at 82, kind at 99, range at 104.
Row MobRow(std::uint16_t usId, const std::string& kName, std::uint32_t uiMaxHP, bool bNpc) {
    // Both speeds are fixed at 30 and 90, so a test can tell a speed taken from the row from a
    // default one. The NPC byte is the part that later decides whether the direction is turned and
    // the map text is shown.
    return looktest::MobInfoRow({.id = usId,
                                 .name = kName,
                                 .maxHP = uiMaxHP,
                                 .walkSpeed = 30,
                                 .runSpeed = 90,
                                 .npc = static_cast<std::uint8_t>(bNpc ? 1 : 0),
                                 .kind = 1,
                                 .at104 = 40});
}

// The name 16 bytes as the four words FindByName16 takes.
struct Words16 {
    std::uint32_t w[4];
};
// Packs a name as it lies in a record: cut at 16 bytes, padded with zeros when shorter, and read
// as little-endian words. "ABCD" at the front gives the first word 0x44434241. A name of exactly
// 16 letters leaves no room for a terminator.
Words16 WordsOf(const std::string& kName) {
    std::uint8_t aucName[16] = {};
    std::memcpy(aucName, kName.data(), std::min<std::size_t>(kName.size(), 16));
    Words16 kWords;
    for (std::size_t i = 0; i < 4; i++) {
        kWords.w[i] = LittleEndian::LoadU32(aucName + 4 * i);
    }
    return kWords;
}

// The fixture: the tables written and loaded, the recording hooks installed, the manager empty
// before and after.
class CharManagerBriefTest : public testing::Test {
protected:
    // If a fatal assertion fails here or in Load, gtest does not run the test body, so the tests
    // can take the tables as loaded.
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        // Emptied before the recording hooks go in, so characters left over from elsewhere are not
        // counted in this test's removal list.
        Manager().RemoveEverything();
        // Each setter returns the hooks that were installed before; they are kept so that TearDown
        // can put them back.
        m_pkPreviousWorld = SetCharWorldHooks(&m_kWorld);
        m_pkPreviousEffects = SetCharEffectHooks(&m_kEffects);
        m_pkPreviousSocial = SetCharSocialHooks(&m_kSocial);

        Load<MobInfoHolder>({MobRow(kWolf, "Wolf", 500, false), MobRow(kGuard, "Guard", 900, true),
                             MobRow(kGate, "Gate", 1, false)});
        // Every monster, NPC and door is drawn with the one written actor.
        ASSERT_TRUE(m_kActors.WriteActor("Beast"));
        // The view row has its id at 0 and the view role at 170. The guard's role is 5, which goes
        // with the NPC byte of its MobInfo row.
        Row kView(182, 0);
        LittleEndian::StoreU16(kView.data(), kGuard);
        LittleEndian::StoreU32(kView.data() + 170, 5);
        LittleEndian::StoreU16(kView.data() + 174, 0xFFFF);
        looktest::MobViewModel(kView, "Beast");
        // The vector takes a copy of the row, so the loop below can go on changing kView without
        // touching the guard's row.
        std::vector<Row> kViews = {kView};
        // The wolf and the gate reuse the guard's row with another id and role 0; the actor name
        // written into it stays the same.
        for (std::uint16_t usId : {kWolf, kGate}) {
            LittleEndian::StoreU16(kView.data(), usId);
            LittleEndian::StoreU32(kView.data() + 170, 0);
            kViews.push_back(kView);
        }
        Load<MobViewInfoHolder>(kViews);
        // "MapInfo.brn": id at 0, the 12-byte name at 2, the display text at 14.
        Row kMap(80, 0);
        // A single map row. "Gate01" can be found by name and any other map name, such as
        // "Gate02", cannot, which the sub-name test relies on.
        LittleEndian::StoreU16(kMap.data(), 1);
        PutText(kMap, 2, "Gate01");
        PutText(kMap, 14, "Elderine Gate");
        Load<MapInfoHolder>({kMap});
        // "AbState.brn" rows (id at 0, kind 1 at 34) of the states the records carry: a state
        // without its row is not begun.
        std::vector<Row> kStates;
        // State 0 is an ordinary state here and needs its row like the others. A test that uses a
        // further state id must add it to this list, or the state will not begin.
        for (const std::uint16_t usId : {std::uint16_t{0}, std::uint16_t{3}, std::uint16_t{7},
                                         std::uint16_t{200}, std::uint16_t{492}}) {
            Row kState(260, 0);
            LittleEndian::StoreU16(kState.data(), usId);
            LittleEndian::StoreU32(kState.data() + 34, 1);
            kStates.push_back(kState);
        }
        Load<AbStateTableHolder>(kStates);
    }

    // The order matters. The characters go first, while the hooks and tables they may use are
    // still there; then the earlier hooks return, because the recording ones are members of this
    // fixture and die with it; the tables are released last.
    void TearDown() override {
        Manager().RemoveEverything();
        SetCharSocialHooks(m_pkPreviousSocial);
        SetCharEffectHooks(m_pkPreviousEffects);
        SetCharWorldHooks(m_pkPreviousWorld);
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        MapInfoHolder::ReleaseInstance();
        AbStateTableHolder::ReleaseInstance();
    }

    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        // Writes the rows to a file in the temporary folder and loads it through the holder, so
        // the tests run over the real table reader. An ASSERT leaves just this function, which is
        // why it returns void; the recorded failure still keeps the test body from running.
        TableWriter kWriter(Holder::kVersion);
        for (const Row& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    static CharManager& Manager() { return CharManager::GetInstance(); }

    // A player of class 1 with a handle and a name at (x, y).
    static PlayerBriefBuilder Player(std::uint16_t usHandle, const std::string& kName,
                                     std::uint32_t uiX = 1000, std::uint32_t uiY = 2000) {
        PlayerBriefBuilder kPlayer;
        // The builder is returned by value, so a test can chain further calls on it and override
        // what is set here, as with Direction(45).State(2).
        kPlayer.Handle(usHandle).Name(kName).Position(uiX, uiY).State(1).Class(1);
        return kPlayer;
    }

    static MobBriefBuilder Mob(std::uint16_t usHandle, std::uint16_t usMobId) {
        MobBriefBuilder kMob;
        kMob.Handle(usHandle).MobId(usMobId).Position(300, 400);
        return kMob;
    }

    static DoorBriefBuilder Door(std::uint16_t usHandle, std::uint8_t ucMode) {
        DoorBriefBuilder kDoor;
        // The scale is in thousandths: 1500 stands for a node scale of 1.5.
        kDoor.Handle(usHandle).MobId(kGate).Position(50, 60).Mode(ucMode).Scale(1500);
        return kDoor;
    }

    // A single-record body is the bare record, without the count that BriefList adds. Its length
    // has to match the record exactly.
    static Char* AddPlayer(const PlayerBriefBuilder& kPlayer) {
        return Manager().AddPlayerFromBody(kPlayer.Bytes().data(), kPlayer.Bytes().size());
    }
    static Char* AddMob(const MobBriefBuilder& kMob) {
        return Manager().CreateMobFromBody(kMob.Bytes().data(), kMob.Bytes().size());
    }
    static Char* AddDoor(const DoorBriefBuilder& kDoor) {
        return Manager().CreateDoorFromBody(kDoor.Bytes().data(), kDoor.Bytes().size());
    }

    // The player's own character under a handle of the zone.
    static MainChar* MakeMainChar(std::uint16_t usHandle) {
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. The
        // handle is set after the character was created and listed, so lookups by this handle
        // depend on the character's own field and not on the key it was first mapped under.
        EXPECT_TRUE(Manager().CreateMainChar());
        g_PKMAINCHAR->SetHandle(usHandle);
        return g_PKMAINCHAR;
    }

    // Compares the direction in the ground plane; z is left out. The wanted byte is the one after
    // any turn, so callers work out the NPC and door offset themselves.
    static void ExpectFacing(const Char* pkChar, std::uint8_t ucByte) {
        const NiPoint3 kWanted = GetDirectionFromByte(ucByte);
        const NiPoint3& kFacing = pkChar->GetDirectionRef();
        EXPECT_NEAR(kFacing.x, kWanted.x, 1e-5f) << "byte " << int(ucByte);
        EXPECT_NEAR(kFacing.y, kWanted.y, 1e-5f) << "byte " << int(ucByte);
    }

    TempFolder m_kFolder;
    looktest::MobActorFolder m_kActors;
    RecordingWorld m_kWorld;
    RecordingEffects m_kEffects;
    AcademySocial m_kSocial;

private:
    // Null when nothing was installed before, and TearDown then puts null back.
    CharWorldHooks* m_pkPreviousWorld = nullptr;
    CharEffectHooks* m_pkPreviousEffects = nullptr;
    CharSocialHooks* m_pkPreviousSocial = nullptr;
};

// The lookups and removals share the fixture.
using CharManagerLookupTest = CharManagerBriefTest;

} // namespace

// Players ------------------------------------------------------------------------------

TEST_F(CharManagerBriefTest, AListOfThreePlayersIsCreatedAtOnceAndBuiltTwoFramesApart) {
    // Adding a player has two steps: the character is created, listed and findable at once, while
    // its build waits in a queue that Update works off. Three players are used so that the spacing
    // between builds shows as well as the first one.
    PlayerBriefBuilder kFirst = Player(11, "Aria", 1000, 2000);
    PlayerBriefBuilder kSecond = Player(12, "Brem", 1100, 2100);
    kSecond.AbState(7);
    PlayerBriefBuilder kThird = Player(13, "Cato", 1200, 2200);
    const BriefBytes kBody = BriefList({kFirst.Bytes(), kSecond.Bytes(), kThird.Bytes()});
    ASSERT_TRUE(Manager().AddPlayersFromBriefList(kBody.data(), kBody.size()));

    // Both counts are 3 at this point: the characters exist, and none of them has been built yet.
    EXPECT_EQ(Manager().GetCharCount(), 3u);
    EXPECT_EQ(Manager().GetPendingBuildCount(), 3u);
    const std::uint16_t ausHandles[] = {11, 12, 13};
    const char* apcNames[] = {"Aria", "Brem", "Cato"};
    for (std::size_t i = 0; i < 3; i++) {
        Char* pkChar = Manager().FindByHandle(ausHandles[i]);
        ASSERT_NE(pkChar, nullptr) << i;
        EXPECT_STREQ(pkChar->GetName(), apcNames[i]);
        EXPECT_EQ(pkChar->GetPosition(), NiPoint3(static_cast<float>(1000 + 100 * i),
                                                  static_cast<float>(2000 + 100 * i), kGroundZ));
        EXPECT_EQ(pkChar->GetClassId(), 1);
        EXPECT_TRUE(pkChar->IsPlayer());
    }
    EXPECT_EQ(m_kWorld.m_kAdded.size(), 3u) << "each is in the world's character nodes";
    Char* pkSecond = Manager().FindByHandle(12);
    EXPECT_EQ(pkSecond->FindAbState(7), nullptr) << "the abnormal states come with the build";

    // The first build comes on the first frame whose counter reaches 2 (the counter goes on
    // from where earlier frames left it, wrapping above 1000), the next two frames apart.
    std::uint32_t uiCounter = Manager().GetBuildCounter();
    std::uint32_t uiFirstFrame = 0;
    do {
        uiCounter = uiCounter + 1 > CharManager::kBuildCounterWrap ? 0 : uiCounter + 1;
        uiFirstFrame++;
    } while (uiCounter < CharManager::kBuildEvery);
    // With a counter that starts at 0 the builds fall on frames 2, 4 and 6.
    const std::uint32_t auiBuildFrames[] = {uiFirstFrame, uiFirstFrame + 2, uiFirstFrame + 4};
    std::uint32_t uiPending = 3;
    // Starting from 0, the pending count after frames 1 to 8 is 3, 2, 2, 1, 1, 0, 0, 0. The two
    // frames after the last build show that an empty queue is left alone.
    for (std::uint32_t uiFrame = 1; uiFrame <= uiFirstFrame + 6; uiFrame++) {
        Manager().Update(0.1f * static_cast<float>(uiFrame));
        for (const std::uint32_t uiBuild : auiBuildFrames) {
            if (uiBuild == uiFrame) {
                uiPending--;
            }
        }
        EXPECT_EQ(Manager().GetPendingBuildCount(), uiPending) << "frame " << uiFrame;
        // State 7 belongs to the second record, so finding it on the second build frame also shows
        // that the queue is worked off in the order of the list.
        if (uiFrame == auiBuildFrames[1]) {
            EXPECT_NE(pkSecond->FindAbState(7), nullptr) << "the second player's build";
        }
    }
    // Building fills in characters that are already listed; it adds none.
    EXPECT_EQ(Manager().GetCharCount(), 3u);
}

// Runs with nothing waiting to be built, so the counter climbs undisturbed. The value 1000 is
// still reached; the step after it gives 0 and not 1001.
TEST_F(CharManagerBriefTest, TheBuildCounterWrapsAboveOneThousand) {
    std::uint32_t uiFrames = 0;
    // From 0 it takes 1000 updates to reach the wrap value. The bound on the frames ends the loop
    // if the counter never gets there, and the assertion below then reports it.
    while (Manager().GetBuildCounter() != CharManager::kBuildCounterWrap && uiFrames <= 1001) {
        Manager().Update(0.0f);
        uiFrames++;
    }
    ASSERT_EQ(Manager().GetBuildCounter(), 1000u);
    Manager().Update(0.0f);
    EXPECT_EQ(Manager().GetBuildCounter(), 0u);
    Manager().Update(0.0f);
    EXPECT_EQ(Manager().GetBuildCounter(), 1u);
}

// The pair of handle and name decides. When both match, the record is an update of the character
// in place; when the name differs, the handle now means someone else and the old character is
// removed first.
TEST_F(CharManagerBriefTest, TheSameHandleAndNameUpdatesAnotherNameReplaces) {
    Char* pkFirst = AddPlayer(Player(21, "Aria", 100, 200));
    ASSERT_NE(pkFirst, nullptr);

    // The same pointer must come back, because other code may hold it. Position, direction and
    // state are taken from the new record, and the player's direction byte 45 is used as it is,
    // without the turn that NPCs get.
    Char* pkAgain = AddPlayer(Player(21, "Aria", 500, 600).Direction(45).State(2));
    EXPECT_EQ(pkAgain, pkFirst) << "updated and returned";
    EXPECT_EQ(pkAgain->GetPosition(), NiPoint3(500.0f, 600.0f, kGroundZ));
    ExpectFacing(pkAgain, 45);
    EXPECT_EQ(pkAgain->GetState(), 2);
    EXPECT_TRUE(m_kWorld.m_kRemoved.empty());
    EXPECT_EQ(Manager().GetCharCount(), 1u);

    Char* pkOther = AddPlayer(Player(21, "Brem", 700, 800));
    ASSERT_NE(pkOther, nullptr);
    ASSERT_EQ(m_kWorld.m_kRemoved.size(), 1u) << "the old character left the world";
    EXPECT_EQ(m_kWorld.m_kRemoved[0], pkFirst);
    // The count stays at 1 because the removal and the creation cancel out; an old character left
    // in the list would make it 2.
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    EXPECT_EQ(Manager().FindByHandle(21), pkOther);
    EXPECT_STREQ(pkOther->GetName(), "Brem");
    EXPECT_EQ(pkOther->GetPosition(), NiPoint3(700.0f, 800.0f, kGroundZ));
    // The search by node must lead to the new character as well, not just the search by handle.
    EXPECT_EQ(Manager().FindByNode(pkOther->GetRootNode()), pkOther);
}

// The player's own character is not driven by brief records. If one with its handle were treated
// like any other, the name "Intruder" would replace it and g_PKMAINCHAR would be lost, so the
// three single forms and both list forms must refuse.
TEST_F(CharManagerBriefTest, ARecordWithTheOwnHandleIsIgnored) {
    MainChar* pkMain = MakeMainChar(42);
    PlayerBriefBuilder kPlayer = Player(42, "Intruder");
    MobBriefBuilder kMob = Mob(42, kWolf);
    DoorBriefBuilder kDoor = Door(42, 0);
    EXPECT_EQ(AddPlayer(kPlayer), nullptr);
    EXPECT_EQ(AddMob(kMob), nullptr);
    EXPECT_EQ(AddDoor(kDoor), nullptr);
    const BriefBytes kPlayers = BriefList({kPlayer.Bytes()});
    // In a list, the own handle makes the whole call return false, as a bad record does.
    EXPECT_FALSE(Manager().AddPlayersFromBriefList(kPlayers.data(), kPlayers.size()));
    const BriefBytes kMobs = BriefList({kMob.Bytes()});
    EXPECT_FALSE(Manager().CreateMobsFromBriefList(kMobs.data(), kMobs.size()));

    EXPECT_EQ(g_PKMAINCHAR, pkMain);
    EXPECT_TRUE(Manager().IsListed(pkMain));
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    EXPECT_EQ(Manager().FindByHandle(42), pkMain);
    EXPECT_STRNE(pkMain->GetName(), "Intruder");
    EXPECT_TRUE(m_kWorld.m_kRemoved.empty());
    EXPECT_EQ(Manager().GetPendingBuildCount(), 0u);
}

// A list is worked through record by record, and the first bad record ends it. What was created
// before it stays; nothing is rolled back.
TEST_F(CharManagerBriefTest, ClassBitsThatDisagreeFailWithoutTouchingTheMessage) {
    PlayerBriefBuilder kBad = Player(32, "Brem");
    // The class is set to 5 while the first appearance value is 1 << 2, which is 4 and does not
    // stand for class 5. That disagreement is the one thing wrong with the record.
    kBad.Class(5, false).Appearance(1 << 2, 0, 0, 0);
    const BriefBytes kBody =
        BriefList({Player(31, "Aria").Bytes(), kBad.Bytes(), Player(33, "Cato").Bytes()});
    // The call is given a copy, so the compare with kBody below shows any byte that was changed in
    // place while reading.
    BriefBytes kMessage = kBody;
    EXPECT_FALSE(Manager().AddPlayersFromBriefList(kMessage.data(), kMessage.size()));
    EXPECT_EQ(kMessage, kBody) << "the message bytes are unchanged";
    EXPECT_NE(Manager().FindByHandle(31), nullptr) << "the records before it stand";
    EXPECT_EQ(Manager().FindByHandle(32), nullptr) << "no character is left behind";
    EXPECT_EQ(Manager().FindByHandle(33), nullptr) << "the records after it are not read";
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    // The one waiting build is Aria's; the refused record left none in the queue.
    EXPECT_EQ(Manager().GetPendingBuildCount(), 1u);

    BriefBytes kSingle = kBad.Bytes();
    EXPECT_EQ(AddPlayer(kBad), nullptr);
    EXPECT_EQ(kSingle, kBad.Bytes());
    EXPECT_EQ(Manager().GetCharCount(), 1u);
}

TEST_F(CharManagerBriefTest, TheAcademyNameStartsTheAcademyEffectOnThatCharacter) {
    MakeMainChar(1);
    Char* pkScholar = AddPlayer(Player(41, kAcademyName));
    // "Scholars" begins with the whole academy name but has an eighth letter. A compare over just
    // the 7 letters would start the effect on this player too, and the count of starts below would
    // be 2.
    Char* pkOther = AddPlayer(Player(42, "Scholars"));
    ASSERT_NE(pkScholar, nullptr);
    ASSERT_NE(pkOther, nullptr);
    ASSERT_EQ(m_kEffects.m_kStarts.size(), 1u);
    EXPECT_EQ(m_kEffects.m_kStarts[0].m_kName, "GuildAcademyBuff");
    EXPECT_EQ(m_kEffects.m_kStarts[0].m_pkChar, pkScholar);
}

TEST_F(CharManagerBriefTest, TheMiniPetByteAndTheTitleKinds) {
    struct Case {
        std::uint8_t ucMiniPet;
        std::uint8_t ucTitleKind;
        std::uint8_t ucPetActive;
        std::uint8_t ucTitleShown;
    };
    // Without a title table a special title (10) finds no text and stays hidden.
    const Case akCases[] = {{0, 0, 0, 0}, {1, 3, 1, 1}, {200, 1, 1, 1}, {0, 10, 0, 0}};
    std::uint16_t usHandle = 50;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(usHandle);
        PlayerBriefBuilder kPlayer = Player(usHandle, "P" + std::to_string(usHandle));
        kPlayer.MiniPet(kCase.ucMiniPet).Title(kCase.ucTitleKind, 2, 7);
        Char* pkChar = AddPlayer(kPlayer);
        ASSERT_NE(pkChar, nullptr);
        EXPECT_EQ(pkChar->m_kLook.m_bPetActive, kCase.ucPetActive);
        // The kind is kept even when the title stays hidden: the last case holds kind 10 with the
        // shown flag at 0.
        EXPECT_EQ(pkChar->m_uiTitleKind, kCase.ucTitleKind);
        EXPECT_EQ(pkChar->m_bTitleShown, kCase.ucTitleShown);
        EXPECT_STREQ(pkChar->m_szTitle, "");
        usHandle++;
    }
}

// Monsters and NPCs --------------------------------------------------------------------

TEST_F(CharManagerBriefTest, MonstersAndNpcsTakeTheirRowsModeAndDirection) {
    struct Case {
        std::uint16_t usMobId;
        std::uint8_t ucMode;
        std::uint8_t ucDirection;
        bool bAlive;
        std::uint8_t ucFacing;
        const char* pcName;
        std::uint32_t uiMaxHP;
    };
    // A monster faces the byte of its record, while an NPC is turned by 90 with a wrap at 180: 30
    // gives 120, 100 gives 190 - 180 = 10, and 179 gives 269 - 180 = 89. Mode 3 makes the
    // character a corpse for monsters and NPCs alike.
    const Case akCases[] = {
        {kWolf, 0, 30, true, 30, "Wolf", 500},     {kWolf, 3, 100, false, 100, "Wolf", 500},
        {kGuard, 0, 30, true, 120, "Guard", 900},  {kGuard, 0, 100, true, 10, "Guard", 900},
        {kGuard, 3, 179, false, 89, "Guard", 900},
    };
    std::uint16_t usHandle = 60;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(usHandle);
        // Each case has its own handle, 60 to 64, so no record replaces the character of the case
        // before. The handle also shifts x, which gives positions 360 to 364.
        Char* pkChar = AddMob(Mob(usHandle, kCase.usMobId)
                                  .Mode(kCase.ucMode)
                                  .Direction(kCase.ucDirection)
                                  .Position(300 + usHandle, 400));
        ASSERT_NE(pkChar, nullptr);
        EXPECT_EQ(pkChar->IsAlive(), kCase.bAlive);
        ExpectFacing(pkChar, kCase.ucFacing);
        EXPECT_EQ(pkChar->GetPosition(),
                  NiPoint3(static_cast<float>(300 + usHandle), 400.0f, kGroundZ));
        EXPECT_STREQ(pkChar->GetName(), kCase.pcName);
        EXPECT_EQ(pkChar->GetMaxHP(), kCase.uiMaxHP);
        // The row's speeds; a corpse's death restored the default speeds.
        EXPECT_FLOAT_EQ(pkChar->GetWalkSpeed(), kCase.bAlive ? 30.0f : g_fDefaultWalkSpeed);
        EXPECT_FLOAT_EQ(pkChar->GetRunSpeed(), kCase.bAlive ? 90.0f : g_fDefaultRunSpeed);
        EXPECT_FALSE(pkChar->IsPlayer());
        EXPECT_EQ(pkChar->IsNpc(), kCase.usMobId == kGuard);
        // Monsters and NPCs have the pose flag at 0; doors, tested further down, have it at 1.
        EXPECT_EQ(pkChar->m_bPoseFlag, 0);
        EXPECT_EQ(Manager().FindByHandle(usHandle), pkChar);
        usHandle++;
    }
    EXPECT_EQ(Manager().GetPendingBuildCount(), 0u) << "monsters are built at once";
}

// The handle alone must not make this an update: the old character is a player and the new record
// a monster, so the player leaves the world and a new character takes the handle.
TEST_F(CharManagerBriefTest, AMonsterOnAHandleInUseReplacesTheOldCharacter) {
    Char* pkOld = AddPlayer(Player(70, "Aria"));
    ASSERT_NE(pkOld, nullptr);
    Char* pkWolf = AddMob(Mob(70, kWolf));
    ASSERT_NE(pkWolf, nullptr);
    ASSERT_EQ(m_kWorld.m_kRemoved.size(), 1u);
    EXPECT_EQ(m_kWorld.m_kRemoved[0], pkOld);
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    EXPECT_STREQ(Manager().FindByHandle(70)->GetName(), "Wolf");
    EXPECT_EQ(Manager().GetPendingBuildCount(), 0u) << "the old player's build went with it";
}

TEST_F(CharManagerBriefTest, TailKindOneGivesAnNpcTheMapsDisplayText) {
    struct Case {
        std::uint16_t usMobId;
        const char* pcMap;
        const char* pcSubName;
    };
    // The text needs both an NPC and a map row with that name. The guard with "Gate02" finds no
    // row and the wolf is no NPC, so both keep an empty sub name and are still created.
    const Case akCases[] = {
        {kGuard, "Gate01", "Elderine Gate"},
        {kGuard, "Gate02", ""},
        {kWolf, "Gate01", ""},
    };
    std::uint16_t usHandle = 80;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(usHandle);
        MobBriefBuilder kMob = Mob(usHandle, kCase.usMobId);
        kMob.TailKind(1).MapName(kCase.pcMap);
        Char* pkChar = AddMob(kMob);
        ASSERT_NE(pkChar, nullptr);
        EXPECT_STREQ(pkChar->GetSubName(), kCase.pcSubName);
        // The tail kind says how the bytes at the end of the record are read. Taken as a state
        // set, the letters of the map name would begin states that were not sent.
        EXPECT_TRUE(pkChar->GetAbStateList().empty()) << "the map name is not a state set";
        usHandle++;
    }
}

TEST_F(CharManagerBriefTest, TailKindZeroBeginsEveryAbnormalStateOfTheSet) {
    MobBriefBuilder kMob = Mob(90, kWolf);
    // States 0 and 492 are there for the ends of the set: a loop that starts at 1 or stops too
    // early would lose one of them.
    kMob.TailKind(0).AbState(0).AbState(7).AbState(492);
    Char* pkChar = AddMob(kMob);
    ASSERT_NE(pkChar, nullptr);
    std::vector<std::uint16_t> kIds;
    for (const AbStateEntry& kEntry : pkChar->GetAbStateList()) {
        kIds.push_back(kEntry.m_usId);
        EXPECT_LT(kEntry.m_fRemainingTime, 0.0f) << "no countdown";
        EXPECT_EQ(kEntry.m_ucFlag, 0);
    }
    // The whole list is compared, so the states must begin in rising order of id, and none may
    // begin that the record did not carry.
    EXPECT_EQ(kIds, (std::vector<std::uint16_t>{0, 7, 492}));
    EXPECT_STREQ(pkChar->GetSubName(), "");
}

// A mob id that means none and a mob id without a table row are both refused, for monsters and
// doors, before a character is listed or put into the world.
TEST_F(CharManagerBriefTest, MobIdNoneAndMobsWithoutARowCreateNothing) {
    EXPECT_EQ(AddMob(Mob(95, kBriefNoMobId)), nullptr);
    EXPECT_EQ(AddMob(Mob(96, kNoRowMob)), nullptr);
    EXPECT_EQ(AddDoor(Door(97, 0).MobId(kBriefNoMobId)), nullptr);
    EXPECT_EQ(AddDoor(Door(98, 0).MobId(kNoRowMob)), nullptr);
    // The bad record stands in the middle: handle 99 is created, handle 100 ends the call with
    // false, and handle 101 is not reached.
    const BriefBytes kBody = BriefList(
        {Mob(99, kWolf).Bytes(), Mob(100, kBriefNoMobId).Bytes(), Mob(101, kWolf).Bytes()});
    EXPECT_FALSE(Manager().CreateMobsFromBriefList(kBody.data(), kBody.size()));
    EXPECT_EQ(Manager().GetCharCount(), 1u) << "only the record before it";
    EXPECT_NE(Manager().FindByHandle(99), nullptr);
    EXPECT_EQ(Manager().FindByHandle(101), nullptr);
    // The one node added is the wolf's with handle 99, so none of the refused records got as far
    // as the world.
    EXPECT_EQ(m_kWorld.m_kAdded.size(), 1u);
}

// Doors --------------------------------------------------------------------------------

TEST_F(CharManagerBriefTest, DoorsTakeTheirScaleNameTurnAndPose) {
    struct Case {
        std::uint8_t ucMode;
        std::uint32_t uiSitting;
    };
    // Modes 1 and 2 set the sitting value to 1. Mode 0 and mode 7 leave it at 0, so it is not a
    // plain test for nonzero.
    const Case akCases[] = {{0, 0}, {1, 1}, {2, 1}, {7, 0}};
    // 32 letters fill the name so that no terminator follows in the record. The character must
    // still hold all of them plus its own closing zero, so its buffer has to be larger than the
    // name.
    const std::string kLongName = "DoorOfTheNorthernWallGateNumber1";
    ASSERT_EQ(kLongName.size(), 32u);
    std::uint16_t usHandle = 110;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(int(kCase.ucMode));
        DoorBriefBuilder kDoor = Door(usHandle, kCase.ucMode);
        // Direction and scale both follow the handle, so a value from another case would show.
        // Handle 110 gives the scale 1610 * 0.001 = 1.61 and the facing (110 + 90) % 180 = 20.
        kDoor.Direction(static_cast<std::uint8_t>(usHandle)).Scale(1500 + usHandle);
        kDoor.Name(kCase.ucMode == 7 ? kLongName : "Door" + std::to_string(kCase.ucMode));
        Char* pkDoor = AddDoor(kDoor);
        ASSERT_NE(pkDoor, nullptr);
        EXPECT_FLOAT_EQ(pkDoor->GetRootNode()->GetScale(),
                        static_cast<float>(1500 + usHandle) * 0.001f);
        EXPECT_STREQ(pkDoor->m_szDoorName, kCase.ucMode == 7
                                               ? kLongName.c_str()
                                               : ("Door" + std::to_string(kCase.ucMode)).c_str());
        EXPECT_EQ(pkDoor->m_szDoorName[Char::kDoorNameSize - 1], '\0');
        EXPECT_EQ(pkDoor->m_uiSitting, kCase.uiSitting);
        // Doors get the same turn of 90 as NPCs, although the gate's table row has no NPC byte
        // set.
        ExpectFacing(pkDoor, static_cast<std::uint8_t>((usHandle + 90) % 180));
        EXPECT_EQ(pkDoor->m_bPoseFlag, 1) << "doors take player poses";
        EXPECT_TRUE(pkDoor->HasPlayerPoses());
        EXPECT_FALSE(pkDoor->GetRootNode()->GetAppCulled());
        EXPECT_TRUE(pkDoor->IsAlive());
        EXPECT_EQ(pkDoor->GetPosition(), NiPoint3(50.0f, 60.0f, kGroundZ));
        usHandle++;
    }
}

// Lengths ------------------------------------------------------------------------------

TEST_F(CharManagerBriefTest, ShortAndLongListsAreRefusedWithNothingCreated) {
    const BriefBytes kPlayer = Player(120, "Aria").Bytes();
    const BriefBytes kMob = Mob(121, kWolf).Bytes();
    struct Case {
        const char* pcName;
        bool bPlayers;
        BriefBytes kBody;
    };
    // The first argument of BriefList is the count written into the body, given apart from the
    // records so that the two can disagree. The body length must be exactly what the count calls
    // for: one byte less, one byte more, or a whole record too many or too few is refused.
    const Case akCases[] = {
        {"players short", true, BriefList(2, {kPlayer})},
        {"players long", true, BriefList(1, {kPlayer, kPlayer})},
        {"players cut", true,
         [&] {
             BriefBytes k = BriefList({kPlayer});
             k.pop_back();
             return k;
         }()},
        {"mobs short", false, BriefList(3, {kMob, kMob})},
        {"mobs long", false, BriefList(0, {kMob})},
        {"mobs extra byte", false,
         [&] {
             BriefBytes k = BriefList({kMob});
             k.push_back(0);
             return k;
         }()},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // A fresh capture for each case, so a report left from the case before cannot satisfy the
        // search for the record's name.
        DebugOutputCapture kCapture;
        const bool bDone =
            kCase.bPlayers
                ? Manager().AddPlayersFromBriefList(kCase.kBody.data(), kCase.kBody.size())
                : Manager().CreateMobsFromBriefList(kCase.kBody.data(), kCase.kBody.size());
        EXPECT_FALSE(bDone);
        EXPECT_NE(kCapture.Text().find(kCase.bPlayers ? "PlayerBriefInfo" : "MobBriefInfo"),
                  std::string::npos)
            << kCapture.Text();
        // The count must be 0 even where the body starts with a whole valid record, as in "players
        // short". The length is therefore checked before the first record is used, unlike a bad
        // record inside a list of the right length, where the earlier ones stay.
        EXPECT_EQ(Manager().GetCharCount(), 0u);
        EXPECT_TRUE(m_kWorld.m_kAdded.empty());
    }
    EXPECT_FALSE(Manager().AddPlayersFromBriefList(nullptr, 0));
    EXPECT_FALSE(Manager().CreateMobsFromBriefList(nullptr, 0));
    // A count of zero with no records is a valid message and returns true; a null body is refused.
    const BriefBytes kEmpty = BriefList({});
    EXPECT_TRUE(Manager().AddPlayersFromBriefList(kEmpty.data(), kEmpty.size()));
    EXPECT_TRUE(Manager().CreateMobsFromBriefList(kEmpty.data(), kEmpty.size()));
}

TEST_F(CharManagerBriefTest, SingleRecordBodiesOfAnotherLengthAreRefused) {
    struct Case {
        const char* pcKind;
        BriefBytes kRecord;
        // The lambdas below capture nothing, so they convert to this plain function pointer and
        // one loop can run all three single-record forms.
        Char* (*pfnCreate)(const std::uint8_t*, std::size_t);
    };
    const Case akCases[] = {
        {"PlayerBriefInfo", Player(130, "Aria").Bytes(),
         [](const std::uint8_t* puc, std::size_t ui) {
             return Manager().AddPlayerFromBody(puc, ui);
         }},
        {"MobBriefInfo", Mob(131, kWolf).Bytes(),
         [](const std::uint8_t* puc, std::size_t ui) {
             return Manager().CreateMobFromBody(puc, ui);
         }},
        {"DoorBriefInfo", Door(132, 1).Bytes(),
         [](const std::uint8_t* puc, std::size_t ui) {
             return Manager().CreateDoorFromBody(puc, ui);
         }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcKind);
        const std::uint32_t uiBefore = Manager().GetCharCount();
        // One buffer, a byte longer than the record, serves all the wrong lengths: 0, one byte
        // short and one byte over. The longest length passed still lies inside the buffer.
        BriefBytes kLonger = kCase.kRecord;
        kLonger.push_back(0);
        for (const std::size_t uiLength :
             {std::size_t{0}, kCase.kRecord.size() - 1, kLonger.size()}) {
            DebugOutputCapture kCapture;
            EXPECT_EQ(kCase.pfnCreate(kLonger.data(), uiLength), nullptr) << uiLength;
            EXPECT_NE(kCapture.Text().find(kCase.pcKind), std::string::npos) << uiLength;
        }
        EXPECT_EQ(kCase.pfnCreate(nullptr, kCase.kRecord.size()), nullptr);
        EXPECT_EQ(Manager().GetCharCount(), uiBefore);
        // The same bytes succeed at their exact length, which shows that the calls above failed
        // because of the length and not the content. The character stays, so uiBefore is 0, 1 and
        // 2 over the three cases.
        EXPECT_NE(kCase.pfnCreate(kCase.kRecord.data(), kCase.kRecord.size()), nullptr)
            << "the exact length is taken";
    }
    EXPECT_EQ(Manager().GetCharCount(), 3u);
}

// Lookups and removals -----------------------------------------------------------------

TEST_F(CharManagerLookupTest, TheOwnCharacterIsFoundUnderItsNewHandle) {
    MainChar* pkMain = MakeMainChar(Char::kNoHandle);
    Char* pkWolf = AddMob(Mob(140, kWolf));
    ASSERT_NE(pkWolf, nullptr);
    // The own character carries this value at the moment, yet the lookup must not return it:
    // kNoHandle means no handle and matches nobody.
    EXPECT_EQ(Manager().FindByHandle(Char::kNoHandle), nullptr);
    // The new handle is set on the character without telling the manager, so the map still has the
    // old key.
    pkMain->SetHandle(141);
    EXPECT_EQ(Manager().FindByHandle(141), pkMain) << "mapped under 65535, found by its field";
    EXPECT_EQ(Manager().FindByHandle(140), pkWolf);
    EXPECT_EQ(Manager().FindByHandle(142), nullptr);
    // A character whose handle changed after it was mapped is found by the list.
    pkWolf->SetHandle(143);
    EXPECT_EQ(Manager().FindByHandle(143), pkWolf);
}

// RemoveAll clears the others together with what waits for them, the builds and the deferred
// removals, and leaves the own character listed. RemoveEverything takes that one too and sets
// g_PKMAINCHAR to null.
TEST_F(CharManagerLookupTest, RemoveAllKeepsTheOwnCharacterRemoveEverythingDoesNot) {
    MainChar* pkMain = MakeMainChar(150);
    ASSERT_NE(AddPlayer(Player(151, "Aria")), nullptr);
    ASSERT_NE(AddMob(Mob(152, kWolf)), nullptr);
    ASSERT_NE(AddDoor(Door(153, 1)), nullptr);
    // No character has handle 154. A deferred removal is kept by handle, so it can be noted
    // without one and must still be cleared by RemoveAll.
    Manager().DeferRemoval(154);
    // The one waiting build is the player's; the monster and the door were built when they were
    // created.
    EXPECT_EQ(Manager().GetPendingBuildCount(), 1u);

    Manager().RemoveAll();
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    EXPECT_EQ(g_PKMAINCHAR, pkMain);
    EXPECT_EQ(Manager().FindByHandle(150), pkMain);
    EXPECT_EQ(Manager().FindByHandle(151), nullptr);
    EXPECT_EQ(Manager().GetPendingBuildCount(), 0u);
    EXPECT_FALSE(Manager().IsRemovalDeferred(154));
    // The player, the monster and the door each left the world through the hook. The own character
    // becomes the fourth entry further down.
    EXPECT_EQ(m_kWorld.m_kRemoved.size(), 3u);

    Manager().RemoveEverything();
    EXPECT_EQ(Manager().GetCharCount(), 0u);
    EXPECT_EQ(g_PKMAINCHAR, nullptr);
    EXPECT_EQ(Manager().FindByHandle(150), nullptr);
    ASSERT_EQ(m_kWorld.m_kRemoved.size(), 4u);
    EXPECT_EQ(m_kWorld.m_kRemoved[3], pkMain);
}

TEST_F(CharManagerLookupTest, DeferredRemovalsGoAtTheNextUpdateUnlessThePlayerCameBack) {
    ASSERT_NE(AddMob(Mob(160, kWolf)), nullptr);
    ASSERT_NE(AddPlayer(Player(161, "Aria")), nullptr);
    // Deferring just notes the handle. The character stays listed and findable until Update
    // carries the removal out.
    Manager().DeferRemoval(160);
    Manager().DeferRemoval(161);
    EXPECT_TRUE(Manager().IsRemovalDeferred(160));
    EXPECT_NE(Manager().FindByHandle(160), nullptr) << "still there until the update";

    // A record for a handle with a noted removal takes the note back. Without that, the next
    // update would remove a player who is in view again.
    ASSERT_NE(AddPlayer(Player(161, "Aria")), nullptr);
    EXPECT_FALSE(Manager().IsRemovalDeferred(161)) << "the player came back into view";

    Manager().Update(1.0f);
    EXPECT_EQ(Manager().FindByHandle(160), nullptr);
    EXPECT_FALSE(Manager().IsRemovalDeferred(160));
    EXPECT_NE(Manager().FindByHandle(161), nullptr);
    EXPECT_EQ(Manager().GetCharCount(), 1u);
}

// The own character holds a plain pointer to its target, which would dangle once the target is
// removed. Both ways of removing must look at it, and must clear it just when the removed
// character is the target.
TEST_F(CharManagerLookupTest, ARemovedTargetIsCleared) {
    MainChar* pkMain = MakeMainChar(170);
    Char* pkWolf = AddMob(Mob(171, kWolf));
    Char* pkGuard = AddMob(Mob(172, kGuard));
    ASSERT_NE(pkWolf, nullptr);
    ASSERT_NE(pkGuard, nullptr);
    pkMain->SelectTarget(pkWolf);
    ASSERT_EQ(pkMain->m_pTargetChar, pkWolf);

    Manager().Remove(pkGuard);
    EXPECT_EQ(pkMain->m_pTargetChar, pkWolf) << "another character leaves the target";
    const std::uint16_t usWolf = 171;
    EXPECT_TRUE(Manager().RemoveByHandle(&usWolf));
    EXPECT_EQ(pkMain->m_pTargetChar, nullptr) << "no pointer to the removed character is kept";
    // The target's handle is reset along with the pointer; a handle left behind could later match
    // a new character that was given the same one.
    EXPECT_EQ(pkMain->m_usTargetHandle, Char::kNoHandle);
}

TEST_F(CharManagerLookupTest, FindByName16ComparesAllSixteenBytes) {
    // The two names agree in their first 15 bytes. The first three words are equal and the last
    // one differs, "MNOP" against "MNO" and a zero, so a lookup that skipped the last word or byte
    // could return the wrong player.
    Char* pkFull = AddPlayer(Player(180, "ABCDEFGHIJKLMNOP"));
    Char* pkShort = AddPlayer(Player(181, "ABCDEFGHIJKLMNO"));
    ASSERT_NE(pkFull, nullptr);
    ASSERT_NE(pkShort, nullptr);
    // With 16 letters the name has no terminator in the record, so the copy has to stop at 16
    // bytes and add its own.
    EXPECT_STREQ(pkFull->GetName(), "ABCDEFGHIJKLMNOP") << "copied bounded and terminated";
    const Words16 kFull = WordsOf("ABCDEFGHIJKLMNOP");
    const Words16 kShort = WordsOf("ABCDEFGHIJKLMNO");
    const Words16 kNobody = WordsOf("Nobody");
    EXPECT_EQ(Manager().FindByName16(kFull.w[0], kFull.w[1], kFull.w[2], kFull.w[3]), pkFull);
    EXPECT_EQ(Manager().FindByName16(kShort.w[0], kShort.w[1], kShort.w[2], kShort.w[3]), pkShort);
    EXPECT_EQ(Manager().FindByName16(kNobody.w[0], kNobody.w[1], kNobody.w[2], kNobody.w[3]),
              nullptr);
    EXPECT_EQ(Manager().FindByName("ABCDEFGHIJKLMNO"), pkShort);
    EXPECT_EQ(Manager().FindByName(nullptr), nullptr);
}

TEST_F(CharManagerLookupTest, FindByNodeAndRemoveByHandle) {
    Char* pkWolf = AddMob(Mob(190, kWolf));
    Char* pkDoor = AddDoor(Door(191, 0));
    ASSERT_NE(pkWolf, nullptr);
    ASSERT_NE(pkDoor, nullptr);
    // The node's address is taken before the removal and later used just as a search key, since
    // the node may be gone by then.
    NiNode* pkWolfRoot = pkWolf->GetRootNode();
    EXPECT_EQ(Manager().FindByNode(pkWolfRoot), pkWolf);
    EXPECT_EQ(Manager().FindByNode(pkDoor->GetRootNode()), pkDoor);
    // A node that belongs to no character. The smart pointer holds the reference that keeps it
    // alive during the lookup and releases it at the end.
    NiNodePtr spStranger = new NiNode;
    EXPECT_EQ(Manager().FindByNode(spStranger), nullptr);
    EXPECT_EQ(Manager().FindByNode(nullptr), nullptr);

    const std::uint16_t usWolf = 190;
    EXPECT_TRUE(Manager().RemoveByHandle(&usWolf));
    ASSERT_EQ(m_kWorld.m_kRemoved.size(), 1u) << "the world's character nodes lose it";
    EXPECT_EQ(m_kWorld.m_kRemoved[0], pkWolf);
    EXPECT_EQ(Manager().FindByNode(pkWolfRoot), nullptr);
    EXPECT_EQ(Manager().FindByHandle(190), nullptr);
    // Removing the same handle again finds nothing and returns false, as does a null pointer;
    // neither changes the count.
    EXPECT_FALSE(Manager().RemoveByHandle(&usWolf));
    EXPECT_FALSE(Manager().RemoveByHandle(nullptr));
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    // Contains gives back the character itself when it is listed, not a bool.
    EXPECT_EQ(Manager().Contains(pkDoor), pkDoor);
}

// Flushing builds one chosen character without waiting for the frame counter and out of turn: the
// second player is built while the first is still in the queue.
TEST_F(CharManagerLookupTest, FlushPendingBuildBuildsOnePlayerAtOnce) {
    PlayerBriefBuilder kFirst = Player(200, "Aria");
    PlayerBriefBuilder kSecond = Player(201, "Brem");
    kSecond.AbState(3).AbState(200);
    Char* pkFirst = AddPlayer(kFirst);
    Char* pkSecond = AddPlayer(kSecond);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(Manager().GetPendingBuildCount(), 2u);
    EXPECT_TRUE(pkSecond->GetAbStateList().empty());

    EXPECT_TRUE(Manager().FlushPendingBuild(pkSecond));
    EXPECT_EQ(Manager().GetPendingBuildCount(), 1u) << "the other waits";
    EXPECT_NE(pkSecond->FindAbState(3), nullptr);
    EXPECT_NE(pkSecond->FindAbState(200), nullptr);
    // The flush took the entry out of the queue, so a second one returns false and the build is
    // not run twice.
    EXPECT_FALSE(Manager().FlushPendingBuild(pkSecond)) << "nothing waits for it any more";
    EXPECT_FALSE(Manager().FlushPendingBuild(nullptr));
    EXPECT_TRUE(Manager().FlushPendingBuild(pkFirst));
    EXPECT_EQ(Manager().GetPendingBuildCount(), 0u);
}

// The queue must not keep an entry for a removed character, or a later update would build one that
// no longer exists.
TEST_F(CharManagerLookupTest, ARemovedPlayersPendingBuildIsDropped) {
    Char* pkFirst = AddPlayer(Player(210, "Aria"));
    ASSERT_NE(AddPlayer(Player(211, "Brem")), nullptr);
    ASSERT_NE(pkFirst, nullptr);
    Manager().Remove(pkFirst);
    EXPECT_EQ(Manager().GetPendingBuildCount(), 1u);
    // Wherever the counter stands, it reaches 2 after at most three updates (1000, then 0, 1, 2),
    // so four are enough for the one build that is left.
    for (int i = 0; i < 4; i++) {
        Manager().Update(0.1f * static_cast<float>(i));
    }
    EXPECT_EQ(Manager().GetPendingBuildCount(), 0u);
    EXPECT_EQ(Manager().GetCharCount(), 1u);
}
