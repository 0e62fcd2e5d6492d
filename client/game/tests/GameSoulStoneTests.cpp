// The skill and soul-stone messages of departments 18 and 20: the fixed texts, the revival of
// the player and of another character, the skill moves, the stone counts and their use (a
// count of 0 stays 0 and the effect still plays), the stone effects on others, and bodies
// shorter than their fields.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameBodyWriter.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

// The three handles must stay different: 77 goes to the player's character, 1234 to the second
// character, and 999 is given to nobody, so a message naming it must find no one.
constexpr std::uint16_t kOwnHandle = 77;
constexpr std::uint16_t kOtherHandle = 1234;
constexpr std::uint16_t kUnknownHandle = 999;

// The bodies are put together field by field.
using Body = game_body_test::BodyWriter;

// A player's character that records the skill moves the server orders.
class SkillMovePlayer : public MainChar {
public:
    // The defaulted comparison lets a test check the whole recorded list, order included, against
    // a literal vector.
    struct Move {
        std::uint32_t m_uiX;
        std::uint32_t m_uiY;
        std::uint16_t m_usSkillId;
        bool operator==(const Move&) const = default;
    };
    // Only records the call and does not pass it on to MainChar, so a test sees exactly the point
    // and skill id the message handler handed over.
    void OnSkillMoveTarget(std::uint32_t uiX, std::uint32_t uiY, std::uint16_t usSkillId) override {
        m_kMoves.push_back({uiX, uiY, usSkillId});
    }
    std::vector<Move> m_kMoves;
};

class GameSoulStoneTest : public ::testing::Test {
protected:
    // The engine library comes up before any node is created or saved, and the models and text
    // rows are in place before a message can ask for them. A failed ASSERT here ends the setup and
    // the test body is not run, but TearDown still is.
    void SetUp() override {
        // Remembers who started the library, so that TearDown shuts it down only if this fixture
        // started it and leaves a library that was already running alone.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        // The folder has to exist before WriteModel saves into it.
        std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(EffectManager::Init());
        // Each model's root node carries the same name as its file, which is how Effects can later
        // tell which model an effect was made from.
        for (const char* pcName : {"RevivalTarget", "HPSoulStone", "SPSoulStone"}) {
            WriteModel(pcName);
        }
        // Each text gets its own wording, so a handler that looks up the wrong row shows up as a
        // wrong line and not just as a missing one.
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{GameFrameWork::kSkillLearnFailedText, "Cannot learn"},
                        {GameFrameWork::kSkillText14, "Skill text 14"},
                        {GameFrameWork::kSkillResult35Text, "Result 2820"},
                        {GameFrameWork::kSoulStoneText5, "Stone text 5"},
                        {GameFrameWork::kSoulStoneText6, "Stone text 6"}}));
        PublishFrameTime(10.0f);
        // The scope has to be made before the handle is set, since g_PKMAINCHAR is checked and
        // used straight after it.
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(kOwnHandle);
        PlayerBriefBuilder kBrief;
        kBrief.Handle(kOtherHandle).Name("Other").Position(150, 100).State(1).Class(1);
        m_pkOther = CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                                 kBrief.Bytes().size());
        ASSERT_NE(m_pkOther, nullptr);
        // PlayerData is shared by the whole process and the tests overwrite both counts, so the
        // old values are kept here and written back in TearDown.
        m_usHPStonesBefore = PlayerData::Get().GetHPStoneCount();
        m_usSPStonesBefore = PlayerData::Get().GetSPStoneCount();
    }

    // Effects go first, then the characters, and the engine library last, so that scene objects
    // are released while the library still runs. The stone counts, data tables, frame time and
    // client directories are shared state and are reset for the next test.
    void TearDown() override {
        EffectManager::Clear();
        CharManager::GetInstance().Remove(m_pkOther);
        m_pkPlayerScope.reset();
        PlayerData::Get().SetHPStoneCount(m_usHPStonesBefore);
        PlayerData::Get().SetSPStoneCount(m_usSPStonesBefore);
        ReleaseAllDataTableHolders();
        PublishFrameTime(0.0f);
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // Saves a small scene, a named root with one unnamed child, as ResEffect/<name>.nif in the
    // temporary folder. A failed ASSERT leaves only this method, so SetUp goes on with the next
    // model, though the test is already marked as failed.
    void WriteModel(const char* pcName) {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName(pcName);
        spRoot->AttachChild(new NiNode);
        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        const std::string kPath = m_kFolder.PathOf(std::string("ResEffect/") + pcName + ".nif");
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    // Send
    //   The message through the framework's dispatch; the system lines it added. Every body is
    //   consumed whole.
    std::vector<std::string> Send(std::uint16_t usDepartment, std::uint16_t usCommand,
                                  const Bytes& kBody) {
        // The framework keeps lines from earlier messages, so the size before the dispatch marks
        // where this message's own lines begin.
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        // The returned count must equal the body size even for a body that is too short for its
        // fields. An empty body is passed as a null pointer with size 0.
        EXPECT_EQ(m_kGame.OnNetMessage(usDepartment, usCommand,
                                       static_cast<std::uint32_t>(kBody.size()),
                                       kBody.empty() ? nullptr : kBody.data()),
                  kBody.size())
            << usDepartment << "/" << usCommand;
        std::vector<std::string> kLines;
        const auto& kAll = m_kGame.GetSystemMessages();
        for (std::size_t ui = uiBefore; ui < kAll.size(); ui++) {
            // Lines meant for other chat windows are left out, so an empty result means no system
            // line, not necessarily no line at all.
            if (kAll[ui].m_eWindow == GameFrameWork::ChatLineWindow::SystemMessages) {
                kLines.push_back(kAll[ui].m_kText);
            }
        }
        return kLines;
    }

    // NameBelow
    //   The first name met going down the first children (the effect's clone of its model lies
    //   under the effect's own root); empty without one.
    static std::string NameBelow(NiAVObject* pkObject) {
        while (pkObject != nullptr) {
            if (pkObject->GetName() != nullptr && pkObject->GetName()[0] != '\0') {
                return pkObject->GetName();
            }
            // The cast gives null for an object that is not a node, which ends the walk just as a
            // node without children does.
            NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
            pkObject =
                pkNode != nullptr && pkNode->GetChildCount() > 0 ? pkNode->GetAt(0) : nullptr;
        }
        return std::string();
    }

    // Effects
    //   The names of the registered effects, in order.
    static Names Effects() {
        Names kNames;
        for (Effect* pkEffect : EffectManager::GetEffects()) {
            kNames.push_back(NameBelow(pkEffect->GetModel()));
        }
        return kNames;
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
    GameFrameWork m_kGame;
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    // Not owned here: the character manager holds it until TearDown removes it.
    Char* m_pkOther = nullptr;
    std::uint16_t m_usHPStonesBefore = 0;
    std::uint16_t m_usSPStonesBefore = 0;
};

TEST_F(GameSoulStoneTest, FixedTextsAndTheResultCodeOf18_35) {
    struct Case {
        const char* m_pcWhat;
        std::uint16_t m_usDepartment;
        std::uint16_t m_usCommand;
        Bytes m_kBody;
        std::vector<std::string> m_kLines;
    };
    // For 18/35 the body is two 16-bit values and the second is the code. The "another code" row
    // puts 2820 in the first and 2821 in the second, so reading the wrong field would produce a
    // line. The "cut short" row has 3 of the 4 bytes.
    const Case akCases[] = {
        {"18/5", 18, 5, {}, {"Cannot learn"}},
        {"18/14", 18, 14, {}, {"Skill text 14"}},
        {"20/5", 20, 5, {}, {"Stone text 5"}},
        {"20/6", 20, 6, {}, {"Stone text 6"}},
        {"18/35 code 2820", 18, 35, Body().U16(1).U16(2820).Get(), {"Result 2820"}},
        {"18/35 another code", 18, 35, Body().U16(2820).U16(2821).Get(), {}},
        {"18/35 cut short", 18, 35, Body().U16(0).U8(4).Get(), {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        EXPECT_EQ(Send(kCase.m_usDepartment, kCase.m_usCommand, kCase.m_kBody), kCase.m_kLines);
    }
}

TEST_F(GameSoulStoneTest, StoneCountsFollowTheServerAndAShortBodyChangesNothing) {
    PlayerData& kPlayer = PlayerData::Get();
    kPlayer.SetHPStoneCount(1);
    kPlayer.SetSPStoneCount(2);
    // 300 does not fit in one byte, so this also shows that both bytes of the count are read;
    // 65535 below is the largest count the field can carry.
    Send(20, 3, Body().U16(300).Get());
    EXPECT_EQ(kPlayer.GetHPStoneCount(), 300);
    EXPECT_EQ(kPlayer.GetSPStoneCount(), 2);
    Send(20, 4, Body().U16(65535).Get());
    EXPECT_EQ(kPlayer.GetSPStoneCount(), 65535);
    // One byte of two, then none: both counts must keep the values set above.
    Send(20, 3, Body().U8(9).Get());
    Send(20, 4, {});
    EXPECT_EQ(kPlayer.GetHPStoneCount(), 300);
    EXPECT_EQ(kPlayer.GetSPStoneCount(), 65535);
}

TEST_F(GameSoulStoneTest, AStoneUsedLowersItsCountDownToZeroAndAlwaysPlaysItsEffect) {
    struct Case {
        const char* m_pcWhat;
        std::uint16_t m_usCommand;
        std::uint16_t m_usHPBefore;
        std::uint16_t m_usSPBefore;
        std::uint16_t m_usHPAfter;
        std::uint16_t m_usSPAfter;
        const char* m_pcEffect;
    };
    // Command 8 uses an HP stone and command 10 an SP stone, and the other count must not move.
    // The rows starting at 0 guard against a 16-bit decrement wrapping to 65535.
    const Case akCases[] = {
        {"an HP stone of 5", 8, 5, 5, 4, 5, "HPSoulStone"},
        {"an HP stone of 0", 8, 0, 5, 0, 5, "HPSoulStone"},
        {"an SP stone of 1", 10, 3, 1, 3, 0, "SPSoulStone"},
        {"an SP stone of 0", 10, 3, 0, 3, 0, "SPSoulStone"},
    };
    PlayerData& kPlayer = PlayerData::Get();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // The effect list outlives each row, so without clearing it the second row would find two
        // names instead of one.
        EffectManager::ClearAll();
        kPlayer.SetHPStoneCount(kCase.m_usHPBefore);
        kPlayer.SetSPStoneCount(kCase.m_usSPBefore);
        Send(20, kCase.m_usCommand, {});
        EXPECT_EQ(kPlayer.GetHPStoneCount(), kCase.m_usHPAfter);
        EXPECT_EQ(kPlayer.GetSPStoneCount(), kCase.m_usSPAfter);
        EXPECT_EQ(Effects(), Names({kCase.m_pcEffect}));
    }
}

TEST_F(GameSoulStoneTest, AnotherCharactersStoneShowsOnlyOnAKnownCharacter) {
    Send(20, 11, Body().U16(kOtherHandle).Get());
    Send(20, 12, Body().U16(kOtherHandle).Get());
    Send(20, 11, Body().U16(kUnknownHandle).Get());
    Send(20, 12, Body().U8(1).Get());
    // Four messages, two effects: handle 999 matches nobody, and the last body has one byte of the
    // two a handle needs.
    EXPECT_EQ(Effects(), Names({"HPSoulStone", "SPSoulStone"}));
}

TEST_F(GameSoulStoneTest, ThePlayerAndAnotherCharacterReviveWithTheirValues) {
    MainChar& kPlayer = *g_PKMAINCHAR;
    // Starting from dead makes the change to state 1 visible.
    kPlayer.SetState(Char::kStateDead);
    Send(18, 30, Body().U32(500).U32(120).Get());
    EXPECT_EQ(kPlayer.GetState(), 1);
    EXPECT_EQ(kPlayer.GetHP(), 500u);
    EXPECT_EQ(kPlayer.GetSP(), 120u);
    // The player's values are held twice, in the character and in PlayerData, and the revival has
    // to update both.
    EXPECT_EQ(PlayerData::Get().GetHP(), 500u);
    EXPECT_EQ(PlayerData::Get().GetSP(), 120u);
    EXPECT_EQ(Effects(), Names({"RevivalTarget"}));

    m_pkOther->SetState(Char::kStateDead);
    // 70000 is above 65535, so the value would come out wrong if it were cut to 16 bits.
    Send(18, 31, Body().U16(kOtherHandle).U32(70000).U32(3).Get());
    EXPECT_EQ(m_pkOther->GetState(), 1);
    EXPECT_EQ(m_pkOther->GetHP(), 70000u);
    EXPECT_EQ(m_pkOther->GetSP(), 3u);
    Send(18, 31, Body().U16(kUnknownHandle).U32(1).U32(1).Get());
    // The first name is left from the player's own revival and the second is from the other
    // character; the message for handle 999 adds none.
    EXPECT_EQ(Effects(), Names({"RevivalTarget", "RevivalTarget"}));
}

TEST_F(GameSoulStoneTest, BodiesShorterThanTheirFieldsChangeNothing) {
    MainChar& kPlayer = *g_PKMAINCHAR;
    kPlayer.SetState(Char::kStateDead);
    m_pkOther->SetState(Char::kStateDead);
    // A copy, not a reference, as a reference would follow any change and the comparison at the
    // end could never fail.
    const NiPoint3 kDirection = m_pkOther->GetDirectionRef();
    Send(18, 30, Body().U32(500).U16(1).Get());
    Send(18, 31, Body().U16(kOtherHandle).U32(500).Get());
    // The full body of 18/40 is 20 bytes and that of 18/45 is 21; these two have 19 and 20, so
    // only the last byte of the skill id is missing.
    Send(18, 40, Body().U16(kOtherHandle).Zeros(8).U32(100).U32(100).U8(1).Get());
    Send(18, 45, Body().U16(kOtherHandle).U32(0).U32(0).U32(0).U32(100).U8(0).U8(1).Get());
    EXPECT_EQ(kPlayer.GetState(), Char::kStateDead);
    EXPECT_EQ(m_pkOther->GetState(), Char::kStateDead);
    EXPECT_EQ(m_pkOther->GetDirectionRef(), kDirection);
    EXPECT_TRUE(Effects().empty());
}

// In 32-bit unsigned arithmetic 100 - 400 wraps to 4294966996, which would face the character
// along +x; the difference has to come out as -300.
TEST_F(GameSoulStoneTest, ASkillMoveFromAPointFacesAlongTheMove) {
    // From (400, 100) to (100, 100): the unsigned coordinates' difference points along -x.
    Send(18, 45, Body().U16(kOtherHandle).U32(400).U32(100).U32(100).U32(100).U8(0).U16(7).Get());
    const NiPoint3& kDirection = m_pkOther->GetDirectionRef();
    EXPECT_LT(kDirection.x, 0.0f);
    EXPECT_NEAR(kDirection.y, 0.0f, 1e-4f);
}

TEST_F(GameSoulStoneTest, SkillMovesTakeTheirPointAndValueAndPassUnknownCharactersBy) {
    SkillMovePlayer kPlayer;
    kPlayer.SetHandle(kOwnHandle);
    MainChar* pkBefore = g_PKMAINCHAR;
    // The local player stands in for the real one so that its override is reached. The old pointer
    // must go back before this function ends, because kPlayer dies with it and TearDown works with
    // the fixture's own player.
    g_PKMAINCHAR = &kPlayer;
    Send(18, 40, Body().U16(kOwnHandle).U32(1).U32(2).U32(150).U32(300).U16(7).Get());
    Send(18, 45, Body().U16(kOwnHandle).U32(0).U32(0).U32(4000000000u).U32(20).U8(9).U16(8).Get());
    Send(18, 40, Body().U16(kUnknownHandle).Zeros(18).Get());
    Send(18, 45, Body().U16(kUnknownHandle).Zeros(19).Get());
    g_PKMAINCHAR = pkBefore;
    using Move = SkillMovePlayer::Move;
    // The recorded point is the second pair of coordinates: the first message yields (150, 300),
    // not (1, 2). The two messages for handle 999 record nothing. Read as signed, 4000000000 would
    // be -294967296 and turn the player the other way.
    EXPECT_EQ(kPlayer.m_kMoves, (std::vector<Move>{{150, 300, 7}, {4000000000u, 20, 8}}));
    // The end point's x beyond 2^31 stays a positive distance: the player faces along +x.
    EXPECT_GT(kPlayer.GetDirectionRef().x, 0.0f);
}

} // namespace
