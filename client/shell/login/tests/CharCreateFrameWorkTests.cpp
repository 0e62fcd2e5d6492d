// Character creation on the sample scenes and interface data: entering (the scene, the card
// actor, the effects, the previews, the windows) and failing to enter, the cards picked with the
// mouse through their states and animation codes, the gender switch, Escape and the right
// button, the confirmation with its effect, weapon, greeting and delay, Reset, the name rules,
// the create request against a scripted peer, the replies, the framework messages, a lost
// connection and the portrait camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/RenderToTexture.h"
#include "client/services/ShaderStartup.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharCreateOkCancelWin.h"
#include "client/shell/login/CharCreateViewCtrlWin.h"
#include "client/shell/login/CharCreateWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/MaskShader.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "client/world/effects/NodeAniTimer.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "platform/dinput8/InputScript.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/Sleep.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/ScriptedPeer.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/CharCreateScenes.h"

namespace {

using soundtest::SoundLayerScope;

using Bytes = std::vector<std::uint8_t>;
using Entry = std::array<std::uint8_t, CharListEntry::kSize>;

// The texts the framework shows, each in the table as "T<id>".
constexpr std::uint32_t kTextIds[] = {
    3941984070, 4207150896, 849182339,  2173753031, 374499920,  3474329675,
    3472754479, 3419190550, 2847923909, 210332305,  3334652119,
};

// The time step of the frames the tests run.
constexpr float kStep = 1.0f / 30.0f;

// Builds one zero-filled character entry holding a name, a slot and a first appearance byte of 4.
// The name is copied without its terminator, so the zero fill ends it. Nothing checks the length,
// so keep sample names shorter than the name field.
Entry MakeEntry(const char* pcName, std::uint8_t ucSlot) {
    Entry kEntry{};
    std::memcpy(kEntry.data() + CharListEntry::kNameOffset, pcName, std::strlen(pcName));
    kEntry[CharListEntry::kSlotOffset] = ucSlot;
    kEntry[CharListEntry::kAppearanceOffset] = static_cast<std::uint8_t>(1 << 2);
    return kEntry;
}

// Lays the entries end to end in one buffer and hands them to PlayerData as the account's
// character list, replacing what a test needs replaced before it enters the screen or feeds it a
// reply.
void SetList(const std::vector<Entry>& kEntries) {
    Bytes kBytes;
    for (const Entry& kEntry : kEntries) {
        kBytes.insert(kBytes.end(), kEntry.begin(), kEntry.end());
    }
    // The second argument is the number of entries, not the number of bytes.
    PlayerData::Get().SetCharList(kBytes.data(), static_cast<std::uint32_t>(kEntries.size()));
}

// Writes the value low byte first, the order the reply handlers expect. For example 1667, which is
// 0x0683, becomes the bytes 0x83 and 0x06.
Bytes U16(std::uint16_t usValue) {
    return {static_cast<std::uint8_t>(usValue & 0xFF), static_cast<std::uint8_t>(usValue >> 8)};
}

// Gives the same string for the table that WriteTexts builds and for the assertions, so a box's
// text tells which id was looked up: 374499920 is shown as "T374499920".
std::string TextOf(std::uint32_t uiId) {
    return "T" + std::to_string(uiId);
}

// An "ItemInfo.brn" row: id, index name, the shown field at 98 and the class at 102.
Bytes ItemRow(std::uint16_t usId, const char* pcName, std::uint32_t uiHidden) {
    // The row is 112 bytes of zeros, which also end the copied name. The 32-bit field at 98 stops
    // exactly where the next one starts at 102, so neither store touches the other.
    Bytes kRow(112, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    std::memcpy(kRow.data() + kItemNameOffset, pcName, std::strlen(pcName));
    LittleEndian::StoreU32(kRow.data() + 98, uiHidden);
    LittleEndian::StoreU32(kRow.data() + 102, 5);
    return kRow;
}

// A "HairInfo.brn" row: hair id, required grade and the availability of the four columns
// (Fighter, Archer, Cleric, Mage and Joker).
Bytes HairRow(std::uint8_t ucId, std::uint8_t ucGrade, std::uint32_t uiFighter,
              std::uint32_t uiArcher, std::uint32_t uiCleric, std::uint32_t uiMage) {
    // The four columns are 32-bit values at 66, 70, 74 and 78, and the row's last four bytes stay
    // zero. As the hair test shows, a column value of 1 offers the hair to males, 2 to females, 3
    // to both and 0 to neither; a required grade above 0 keeps it out of the list.
    Bytes kRow(86, 0);
    kRow[0] = ucId;
    kRow[65] = ucGrade;
    LittleEndian::StoreU32(kRow.data() + 66, uiFighter);
    LittleEndian::StoreU32(kRow.data() + 70, uiArcher);
    LittleEndian::StoreU32(kRow.data() + 74, uiCleric);
    LittleEndian::StoreU32(kRow.data() + 78, uiMage);
    return kRow;
}

// The fixture drives one CharCreateFrameWork without a game loop. Frame advances a clock owned by
// the fixture, ClickAt feeds the mouse through the input device, Reply passes message bodies
// straight to the handler, and LastSwitchTarget reads what the framework asked of the manager.
// EnterAndIdle and PickAndConfirm bring the screen to states 0 and 2, which most tests start from.
class CharCreateFrameWorkTest : public inputdlgtest::InputDlgTest {
protected:
    // Loads the tables and starts the services first and creates the framework last, so it finds
    // texts, item names, connections and sounds in place. What is changed globally here is put
    // back in TearDown; anything added to one needs its counterpart in the other.
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        // The previews build the sample data's class actors, found by the class names.
        ModelPartCache::GetInstance().ReleaseAll();
        ASSERT_TRUE(ClassNameHolder::Load(JoinPath(GetDataDir(), "ClassName.brn")));
        NiCollisionLibrary::Init();
        // The effect files' controllers need the animation library's loaders.
        m_bAnimationStarted = !NiAnimationLibrary::IsInitialized();
        NiAnimationLibrary::Init();
        // The two ids differ from each other and from 0, so LastSwitchTarget can tell the account
        // screen, character select and "no switch" apart.
        g_uiAccountFrameWorkId = 9001;
        g_uiCharSelectFrameWorkId = 9004;
        // Font slot 3 borrows the font of slot 0. TearDown sets the slot back to null before the
        // base class tears down, so the alias does not outlive the test.
        GetFontState().aspFonts[3] = GetFontState().aspFonts[0];
        WriteTexts();
        // The start weapons: the Cleric's is hidden by its field at 98, the Joker's missing.
        LoadRows<ItemInfoHolder>({ItemRow(501, "ShortSword", 0), ItemRow(502, "ShortMace", 1),
                                  ItemRow(503, "ShortBow", 0), ItemRow(504, "ShortStaff", 0)});
        // The index has to be built after the item rows are loaded, since it is what turns a name
        // such as "ShortSword" into the id 501 that the weapon test expects.
        BuildItemNameIndex();
        PlayerData::Get().Reset();
        KtSessionInfo::Get().SetKicked(false);
        m_kPreviousScreen = KtGetScreenSize();
        // This size has to agree with the 1024 by 768 passed to the card and gap point functions;
        // otherwise the computed pixels would fall beside the cards.
        KtSetScreenSize(1024, 768);
        // Connections left from an earlier test are dropped before new ones are made.
        KtNetManager::GetInstance().Shutdown();
        ASSERT_TRUE(KtNetManager::GetInstance().CreateConnections());
        // The interface sounds are written as files before the sound layer starts, so that the
        // tests can ask by number whether one is playing.
        ASSERT_TRUE(soundtest::SoundLayerScope::WriteInterfaceSounds());
        ASSERT_TRUE(m_kSound.Start());
        // Waits that go through this hook return at once, so the tests do not spend real time in
        // them. A direct std::this_thread::sleep_for, as in the lost connection test, still waits.
        m_kPreviousSleep = SetSleepHook([](DWORD) {});
        m_pkFrameWork = new CharCreateFrameWork;
        KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkFrameWork);
        // Marks how far the request ring is already filled; LastSwitchTarget looks only at
        // requests from this index on.
        m_uiRequestBase = KtFrameWorkManager::GetInstance().GetRequestRing().GetCount();
    }

    // Takes things down from the framework outwards: first the screen, then the managers it uses,
    // then the tables and libraries, and the base fixture last.
    void TearDown() override {
        // Leave runs while the window, character and network managers are still up, because the
        // screen has windows, previews and a connection to give back to them.
        if (m_pkFrameWork->IsEntered()) {
            m_pkFrameWork->Leave();
        }
        Manager().Shutdown();
        // The portrait's shared shaders are made on first use.
        ReleaseMaskShaders();
        KtFrameWorkManager::GetInstance().Shutdown();
        // The peers go before the network manager shuts down. Clearing the vector destroys them
        // here instead of with the fixture.
        m_aspPeers.clear();
        KtNetManager::GetInstance().Shutdown();
        CharManager::GetInstance().RemoveAll();
        m_kSound.Stop();
        SetSleepHook(m_kPreviousSleep);
        KtSetScreenSize(m_kPreviousScreen.m_uiWidth, m_kPreviousScreen.m_uiHeight);
        PlayerData::Get().Reset();
        KtSessionInfo::Get().SetKicked(false);
        ItemInfoHolder::ReleaseInstance();
        // With the rows released, the index is built again so that it no longer reflects this
        // test's items.
        BuildItemNameIndex();
        ModelPartCache::GetInstance().ReleaseAll();
        ClassNameHolder::ReleaseInstance();
        HairInfoHolder::ReleaseInstance();
        GetFontState().aspFonts[3] = nullptr;
        NiCollisionLibrary::Shutdown();
        // The library is shut down only when SetUp found it not initialized, so a start made
        // elsewhere is left alone.
        if (m_bAnimationStarted) {
            NiAnimationLibrary::Shutdown();
        }
        g_uiAccountFrameWorkId = 0;
        g_uiCharSelectFrameWorkId = 0;
        inputdlgtest::InputDlgTest::TearDown();
    }

    // Writes a text table with one record for each id in kTextIds and loads it. A test that
    // expects a further text needs its id added to that array, or TextOf would name a string the
    // table does not hold.
    void WriteTexts() {
        TableWriter kWriter(TextDataHolder::kVersion);
        for (std::uint32_t uiId : kTextIds) {
            const std::string kText = TextOf(uiId);
            TableRecord kRecord;
            // The last field is one byte longer than the text, leaving room for the terminator:
            // "T374499920" has 10 characters and gets 11 bytes.
            kRecord.U32(uiId).Text("None", 32).Text("None", 32).Text(kText, kText.size() + 1);
            ASSERT_TRUE(kWriter.AddRecord(kRecord));
        }
        const std::string kPath = m_kData->Folder().PathOf("ResSystem/TextData.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(TextDataHolder::Load(kPath.c_str()));
    }

    // Writes the rows as a table file of the holder's own version and name, then loads it. A
    // second call replaces the first table, which the hair test relies on. A failed ASSERT_TRUE
    // here, as in the other helpers, marks the test as failed but returns only from the helper.
    template <typename Holder>
    void LoadRows(const std::vector<Bytes>& kRows) {
        TableWriter kWriter(Holder::kVersion);
        for (const Bytes& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kData->Folder().PathOf(Holder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // MenuPath
    //   A file of the sample menu folder.
    std::string MenuPath(const char* pcName) const {
        return m_kData->Folder().PathOf(std::string("ResMenu/") + pcName);
    }

    // Starts a peer and connects the world connection to it over loopback. Accept comes first so
    // that the port is open before the connection is tried. EXPECT_TRUE is used because the ASSERT
    // macros cannot stand in a function that returns a value.
    ScriptedPeer& ConnectWorld() {
        m_aspPeers.push_back(std::make_unique<ScriptedPeer>(net_test::ScrambleTable()));
        ScriptedPeer& kPeer = *m_aspPeers.back();
        kPeer.Accept();
        EXPECT_TRUE(net_test::ConnectLoopback(*KtNetManager::GetInstance().GetWorldConnection(),
                                              kPeer.GetPort()));
        return kPeer;
    }

    // Joins the non-empty lines of the top message box without a separator, so a text wrapped over
    // several lines loses nothing but its breaks. The result is empty when there is no modal
    // window or when it is not a KtMsgBoxWin, and tests use that as "no box".
    static std::string ModalText() {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        std::string kText;
        for (std::uint32_t ui = 0; pkBox != nullptr && ui < KtMsgBoxWin::kLineCount; ui++) {
            const char* pcLine = pkBox->GetLine(ui) ? pkBox->GetLine(ui)->GetText() : nullptr;
            if (pcLine != nullptr && pcLine[0] != '\0') {
                kText += pcLine;
            }
        }
        return kText;
    }

    // Destroys modal windows until none is left, without answering them. Use Answer0 instead where
    // the effect of the button is part of the test.
    static void CloseModal() {
        while (KtWin* pkModal = Manager().GetModalWindow()) {
            Manager().DestroyWindow(pkModal);
        }
    }

    // Frame
    //   One frame of the framework one step after the previous.
    void Frame() {
        // The time is published before Update so that code reading the shared frame clock sees the
        // same step as the argument it is given.
        m_fNow += kStep;
        PublishFrameTime(m_fNow);
        m_pkFrameWork->Update(m_fNow);
    }

    // RunFor
    //   Frames for fSeconds.
    void RunFor(float fSeconds) {
        // The end is fixed before the first frame, and whole frames run until it is reached, so
        // the run may go past the end by up to one step.
        const float fEnd = m_fNow + fSeconds;
        while (m_fNow < fEnd) {
            Frame();
        }
    }

    // ClickAt
    //   A frame with the left (or right) button going down at the pixel, then one with it up.
    void ClickAt(std::int32_t iX, std::int32_t iY, unsigned uiButton = 0) {
        // The cursor moves before the button goes down, so the press is picked at the new pixel. A
        // click costs two frames, about 0.067 seconds of test time, and what a test reads
        // afterwards is the state after the release frame.
        m_spCursor->SetPosition(0.0f, iX, iY);
        dinput8::SetMouseButton(uiButton, true);
        // The scripted button state reaches the framework only through a device update, so each
        // change of the button is followed by one before its frame.
        ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
        Frame();
        dinput8::SetMouseButton(uiButton, false);
        ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
        Frame();
    }

    // Clicks the screen point where the sample scene shows the card. In state 0 this picks the
    // card; in state 1 a hit on a card switches the gender instead.
    void ClickCard(std::uint32_t uiCard) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        CharCreateCardScreenPoint(uiCard, 1024, 768, iX, iY);
        ClickAt(iX, iY);
    }

    // EnterAndIdle
    //   Enters and lets the idle animation play to its end.
    void EnterAndIdle() {
        // Clicks are ignored while the idle code plays, so tests wait here before picking. The
        // extra 0.3 seconds, about nine frames, covers the frame that starts the code and rounding
        // in the summed time.
        ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
        RunFor(kCharCreateIdleLength + 0.3f);
        ASSERT_FALSE(m_pkFrameWork->IsCardBusy());
    }

    // PickAndConfirm
    //   Picks the card, lets its animation end, confirms and lets the confirmation end.
    void PickAndConfirm(std::uint32_t uiCard) {
        // Needs state 0 with no card playing. It goes through states 1 and 2 and returns once the
        // confirmation has ended and the information window is open. It clicks once, so the
        // character stays male.
        ClickCard(uiCard);
        ASSERT_EQ(m_pkFrameWork->GetCardState(), 1);
        RunFor(kCharCreatePickLength + 0.3f);
        // OnOk has two meanings depending on the state: in state 1 it confirms the card, in state
        // 2 it submits the name.
        m_pkFrameWork->OnOk();
        ASSERT_EQ(m_pkFrameWork->GetCardState(), 2);
        RunFor(kCharCreateConfirmLength + 0.3f);
        ASSERT_FALSE(m_pkFrameWork->IsCardBusy());
    }

    // Sets the text of the box directly instead of sending keys, so a test can enter bytes that
    // typing might not produce. It needs an entered framework.
    void TypeName(const char* pcName) {
        ASSERT_NE(m_pkFrameWork->GetInfoWin(), nullptr);
        m_pkFrameWork->GetInfoWin()->GetNameBox()->SetText(pcName);
    }

    // Hands the body straight to the message handler without a socket. The returned number matches
    // the length of the body in the cases tested here. For an empty body the data pointer may be
    // null, so the handler has to go by the size.
    std::uint32_t Reply(std::uint32_t uiDepartment, std::uint32_t uiCommand, const Bytes& kBody) {
        return m_pkFrameWork->OnNetMessage(uiDepartment, uiCommand,
                                           static_cast<std::uint32_t>(kBody.size()), kBody.data());
    }

    // LastSwitchTarget
    //   The target of the newest switch request queued since the test began; 0 without one.
    std::uint32_t LastSwitchTarget() const {
        // Goes through the ring from m_uiRequestBase and lets later switches overwrite earlier
        // ones, which leaves the newest. A test that checks a second switch moves the base up
        // first, or the earlier request would satisfy the check.
        const KtRing<KtFrameWorkRequest>& kRing =
            KtFrameWorkManager::GetInstance().GetRequestRing();
        std::uint32_t uiTarget = 0;
        for (std::uint32_t ui = m_uiRequestBase; ui < kRing.GetCount(); ui++) {
            const KtFrameWorkRequest* pkRequest = kRing.At(ui);
            if (pkRequest->m_uiKind == KtFrameWorkManager::REQUEST_SWITCH) {
                uiTarget = pkRequest->m_kMessage.m_uiSpare;
            }
        }
        return uiTarget;
    }

    // Shown
    //   Whether the window is in the window manager's shown list.
    static bool Shown(const KtWin* pkWin) {
        // A null window counts as not shown, so a negative check with this also holds when the
        // window was not created; tests that need the window assert it separately.
        const std::vector<KtWin*>& kShown = Manager().GetShownWindows();
        return pkWin != nullptr && std::find(kShown.begin(), kShown.end(), pkWin) != kShown.end();
    }

    // The OK/Cancel window exists only while the screen is entered, so call this between Enter and
    // Leave. A missing button counts as disabled.
    bool OkEnabled() const {
        KtWinBut* pkOk = m_pkFrameWork->GetOkCancelWin()->GetOkButton();
        return pkOk != nullptr && pkOk->IsEnable();
    }

    // Created and registered in SetUp. The fixture does not delete it; TearDown has it leave and
    // then shuts the framework manager down.
    CharCreateFrameWork* m_pkFrameWork = nullptr;
    // True when SetUp found the animation library not initialized, which makes TearDown
    // responsible for shutting it down.
    bool m_bAnimationStarted = false;
    // The test clock in seconds. It starts at 1 and moves only in Frame, so results do not depend
    // on how fast the machine runs.
    float m_fNow = 1.0f;
    std::uint32_t m_uiRequestBase = 0;
    KtScreenSize m_kPreviousScreen{};
    SleepHook m_kPreviousSleep;
    soundtest::SoundLayerScope m_kSound;
    // Constructed with the fixture, before SetUp makes connections. Members are destroyed in
    // reverse order, so it also outlives m_aspPeers, declared below it.
    net_test::SocketLayer m_kSockets;
    // Held by pointer so that the reference ConnectWorld returns stays valid when another peer is
    // added and the vector moves its elements.
    std::vector<std::unique_ptr<ScriptedPeer>> m_aspPeers;
};

// Checks the static functions alone, so it needs neither the fixture nor a scene.
TEST(CharCreateTables, CardNamesEffectsVoicesAndTheRequestBytes) {
    for (std::int32_t i = 0; i < 5; i++) {
        EXPECT_EQ(CharCreateFrameWork::CardIndexOfName(kCharCreateCardNames[i]), i);
    }
    // Null and names that are not in the card table give -1, so a pick that hits some other object
    // of the scene does not count as a card.
    EXPECT_EQ(CharCreateFrameWork::CardIndexOfName(nullptr), -1);
    EXPECT_EQ(CharCreateFrameWork::CardIndexOfName("Fighter_Card"), -1);
    EXPECT_EQ(CharCreateFrameWork::CardIndexOfName("Dummy_Fighter_F_Mov"), -1);

    // Load order: Archer F, M, Cleric F, M, Fighter F, M, Mage F, M, Joker M, F.
    const struct {
        std::uint32_t uiCard;
        bool bMale;
        std::uint32_t uiIndex;
    } akEffects[] = {{0, false, 4}, {0, true, 5},  {1, false, 2}, {1, true, 3}, {2, false, 0},
                     {2, true, 1},  {3, false, 6}, {3, true, 7},  {4, true, 8}, {4, false, 9}};
    // For cards 0 to 3 the male effect follows the female one, but card 4 is loaded the other way
    // round, male at 8 and female at 9. A formula that just adds one for males would swap the
    // Joker's effects.
    for (const auto& kCase : akEffects) {
        EXPECT_EQ(CharCreateFrameWork::EffectIndex(kCase.uiCard, kCase.bMale), kCase.uiIndex);
    }

    // Each card covers five class ids, so both ends of a range are tested: 1 and 5 share voice 21,
    // and 21 and 25 share voice 62. The ids just outside, 0 and 26, have no voice and give 0.
    const struct {
        std::uint8_t ucClass;
        std::uint32_t uiVoice;
    } akVoices[] = {{1, 21},  {5, 21},  {6, 20}, {11, 18}, {16, 22},
                    {21, 62}, {25, 62}, {0, 0},  {26, 0}};
    for (const auto& kCase : akVoices) {
        // The cast makes a failure print the class as a number; a std::uint8_t would be streamed
        // as a character.
        EXPECT_EQ(CharCreateFrameWork::GreetingVoice(kCase.ucClass), kCase.uiVoice)
            << int(kCase.ucClass);
    }

    // The name fills all 16 bytes and has no terminator. The body is 1 slot byte, 16 name bytes
    // and 4 appearance bytes, 21 in all, so the look starts at index 17 and ends at 20.
    std::uint8_t aucName[16];
    std::memcpy(aucName, "ABCDEFGHIJKLMNOP", 16);
    CharAppearance kLook;
    kLook.m_aucBytes[0] = 0x2D;
    kLook.m_aucBytes[1] = 7;
    kLook.m_aucBytes[2] = 2;
    kLook.m_aucBytes[3] = 3;
    std::uint8_t aucBody[21];
    CharCreateFrameWork::WriteCreateRequest(4, aucName, kLook, aucBody);
    EXPECT_EQ(aucBody[0], 4);
    EXPECT_EQ(std::memcmp(aucBody + 1, "ABCDEFGHIJKLMNOP", 16), 0);
    EXPECT_EQ(aucBody[17], 0x2D);
    EXPECT_EQ(aucBody[20], 3);
}

// Follows one visit from Enter through two frames to Leave, and checks that the settings shared
// with the rest of the client, the toon camera and line size, are changed on the way in and set
// again on the way out.
TEST_F(CharCreateFrameWorkTest, EnterBuildsTheSceneAndPreviewsAndLeaveReleasesThem) {
    // The toon settings exist once the shaders have started; the test starts them with a
    // camera of its own, which creation takes over and gives back.
    NiCameraPtr spOldCamera = new NiCamera;
    {
        MessageBoxCapture kShaderBoxes(1);
        ASSERT_TRUE(InitShaders(spOldCamera));
    }
    // A local object releases the shaders also when an ASSERT ends the test early. It is declared
    // after spOldCamera and so destroyed before it, while the camera the shaders were started with
    // still exists.
    struct ShaderRelease {
        ~ShaderRelease() { ReleaseShaders(); }
    } kReleaseShaders;
    RdKtToonExtraData* pkToon = GetToonExtraData();
    ASSERT_NE(pkToon, nullptr);

    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    EXPECT_EQ(pkToon->m_pCamera, m_pkFrameWork->GetSceneCamera());
    EXPECT_FLOAT_EQ(pkToon->m_fLineSize, 0.0008f);
    EXPECT_TRUE(m_pkFrameWork->IsEntered());
    ASSERT_NE(m_pkFrameWork->GetSceneRoot(), nullptr);
    ASSERT_NE(m_pkFrameWork->GetSceneCamera(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetCardRoot()->GetParent(), m_pkFrameWork->GetSceneRoot());
    EXPECT_FLOAT_EQ(m_pkFrameWork->GetCardRoot()->GetScale(), 0.18f);
    for (NiNode* pkStand : {m_pkFrameWork->GetBodyNode(), m_pkFrameWork->GetFaceNode()}) {
        ASSERT_NE(pkStand, nullptr);
        EXPECT_EQ(pkStand->GetParent(), m_pkFrameWork->GetCharRoot());
        EXPECT_FLOAT_EQ(pkStand->GetScale(), 1.5f);
    }
    // Only the face preview stands in the scene before the confirmation.
    ASSERT_NE(m_pkFrameWork->GetBodyPreview(), nullptr);
    ASSERT_NE(m_pkFrameWork->GetFacePreview(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetFacePreview()->GetRootNode()->GetParent(),
              m_pkFrameWork->GetFaceNode());
    // The body preview is already built but has no parent; confirming a card attaches it to its
    // stand.
    EXPECT_EQ(m_pkFrameWork->GetBodyPreview()->GetRootNode()->GetParent(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetBodyPreview()->GetPreviewKind(), 2u);
    EXPECT_EQ(m_pkFrameWork->GetAppearance(), CharAppearance::MakeCreationStart());
    // The card model starts hidden and is shown from the frame after the reset.
    ASSERT_NE(m_pkFrameWork->GetCardActor(), nullptr);
    NiAVObject* pkCards = m_pkFrameWork->GetCardActor()->GetModelRoot();
    EXPECT_EQ(pkCards->GetParent(), m_pkFrameWork->GetCardRoot());
    EXPECT_TRUE(pkCards->GetAppCulled());
    // Ten effects are two for each of the five cards. They share the 0.18 scale of the card root,
    // so the effects and the cards agree in size.
    for (std::uint32_t ui = 0; ui < 10; ui++) {
        ASSERT_NE(m_pkFrameWork->GetEffect(ui), nullptr);
        EXPECT_FLOAT_EQ(m_pkFrameWork->GetEffect(ui)->GetNode()->GetScale(), 0.18f);
    }
    ASSERT_NE(m_pkFrameWork->GetInfoWin(), nullptr);
    ASSERT_NE(m_pkFrameWork->GetViewCtrlWin(), nullptr);
    ASSERT_NE(m_pkFrameWork->GetOkCancelWin(), nullptr);
    EXPECT_TRUE(Shown(m_pkFrameWork->GetOkCancelWin()));
    // The information window is created on Enter but stays hidden until the confirmation has
    // played to its end.
    EXPECT_FALSE(Shown(m_pkFrameWork->GetInfoWin()));
    EXPECT_EQ(m_pkFrameWork->GetConnection(), KtNetManager::GetInstance().GetWorldConnection());
    EXPECT_EQ(m_pkFrameWork->GetCardState(), 0);
    // A slot is chosen when a request is made, so it stays at -1 until then.
    EXPECT_EQ(m_pkFrameWork->GetSlot(), -1);
    EXPECT_EQ(m_pkFrameWork->GetPortraitCamera(), nullptr);

    // The first frame starts the idle code, which counts as playing.
    Frame();
    EXPECT_TRUE(m_pkFrameWork->IsCardBusy());
    EXPECT_EQ(m_pkFrameWork->GetCardCode(), 0);
    EXPECT_EQ(m_pkFrameWork->GetCardActor()->GetTargetCode(), 0u);
    Frame();
    EXPECT_FALSE(pkCards->GetAppCulled());

    // Leave gives up the scene and its actors, so pkCards is not used past this point. pkToon was
    // not obtained from the framework and can still be read.
    m_pkFrameWork->Leave();
    EXPECT_FALSE(m_pkFrameWork->IsEntered());
    EXPECT_EQ(pkToon->m_pCamera, spOldCamera);
    EXPECT_FLOAT_EQ(pkToon->m_fLineSize, 0.00175f);
    EXPECT_EQ(m_pkFrameWork->GetSceneRoot(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetCardActor(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetEffect(0), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetInfoWin(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetConnection(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetBodyPreview(), nullptr);
    // The previews are characters of the shared CharManager, so a count of 0 shows that both were
    // taken out of it.
    EXPECT_EQ(CharManager::GetInstance().GetCharCount(), 0u);
    EXPECT_TRUE(Manager().GetShownWindows().empty());
}

TEST_F(CharCreateFrameWorkTest, TheCardsDrawWithTheirMaterialsAfterEnterAndReset) {
    // The card model joins the scene after its properties were gathered; each card must still
    // carry its material into drawing, and so must the model Reset makes anew.
    EnterAndIdle();
    // The reset at the end of the first pass produces the model that the second pass looks at. The
    // root is fetched anew in each pass, because the pointer from before the reset belongs to the
    // old model.
    for (int iPass = 0; iPass < 2; iPass++) {
        SCOPED_TRACE(iPass == 0 ? "after Enter" : "after Reset");
        NiAVObject* pkCards = m_pkFrameWork->GetCardActor()->GetModelRoot();
        for (const char* pcCard : kCharCreateClassNames) {
            const std::string kFace = std::string(pcCard) + "_CardFace";
            auto* pkFace = NiDynamicCast<NiGeometry>(pkCards->FindObjectByName(kFace.c_str()));
            ASSERT_NE(pkFace, nullptr) << kFace;
            // A property state comes from the properties being gathered along the scene graph. A
            // card attached without a new gathering would fail here or on the material below.
            ASSERT_NE(pkFace->GetPropertyState(), nullptr) << kFace;
            EXPECT_NE(pkFace->GetPropertyState()->GetMaterial(), nullptr) << kFace;
        }
        m_pkFrameWork->OnReset();
        // Two frames, as after Enter: the first starts the idle code, and by the second the new
        // model is shown.
        Frame();
        Frame();
    }
}

// Breaks one file at a time, expects Enter to fail without leaving anything behind, and restores
// the files before the next case. All the cases run on the same framework object.
TEST_F(CharCreateFrameWorkTest, EnterFailsWithoutTheSceneItsCameraOrAnEffect) {
    const std::string kScene = MenuPath("CharCreate/CreatBack.nif");
    const std::string kEffect = MenuPath("CharCreate/Effects/Effect_Mage_M.nif");
    ASSERT_TRUE(std::filesystem::exists(kScene));
    ASSERT_TRUE(std::filesystem::exists(kEffect));
    const std::string kSceneCopy = kScene + ".keep";
    const std::string kEffectCopy = kEffect + ".keep";
    std::filesystem::copy_file(kScene, kSceneCopy);
    std::filesystem::copy_file(kEffect, kEffectCopy);
    // An empty replacement leaves the file missing. The middle case puts the copy of an effect
    // file in the scene's place, which loads as a scene file but has no camera.
    const struct {
        const char* pcWhat;
        std::string kRemoved;
        std::string kReplacement;
    } akCases[] = {
        {"no scene", kScene, ""},
        {"a scene without a camera", kScene, kEffectCopy},
        {"no effect", kEffect, ""},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        std::filesystem::remove(kCase.kRemoved);
        if (!kCase.kReplacement.empty()) {
            std::filesystem::copy_file(kCase.kReplacement, kCase.kRemoved);
        }
        EXPECT_FALSE(m_pkFrameWork->Enter(nullptr));
        EXPECT_FALSE(m_pkFrameWork->IsEntered());
        EXPECT_EQ(m_pkFrameWork->GetSceneRoot(), nullptr);
        EXPECT_EQ(m_pkFrameWork->GetOkCancelWin(), nullptr);
        EXPECT_EQ(CharManager::GetInstance().GetCharCount(), 0u);
        // Both files are removed first, whichever case ran, because copy_file reports an error
        // when its target already exists.
        std::filesystem::remove(kScene);
        std::filesystem::remove(kEffect);
        std::filesystem::copy_file(kSceneCopy, kScene);
        std::filesystem::copy_file(kEffectCopy, kEffect);
    }
    // With the files back, Enter succeeds on the same object, so the failed attempts left no state
    // that blocks a later one.
    EXPECT_TRUE(m_pkFrameWork->Enter(nullptr));
}

// Runs the whole path for each card on one entered screen: pick, gender switch, confirm, reset.
// The loop depends on each pass ending in state 0 with the idle code played out, or the next
// card's click would be ignored.
TEST_F(CharCreateFrameWorkTest, EveryCardRunsItsCodesThroughTheThreeStates) {
    EnterAndIdle();
    for (std::uint32_t uiCard = 0; uiCard < 5; uiCard++) {
        SCOPED_TRACE(uiCard);
        // The hundreds give the card and the last two digits the step. Card 2 has 300 for the
        // pick, 310 for the switch to female, 320 for the switch back, and 311 or 321 for the
        // confirmation as female or male.
        const std::int32_t iBase = static_cast<std::int32_t>(uiCard + 1) * 100;
        // Silences what still sounds from earlier steps, so the check after the click can be met
        // only by a sound the click started.
        SoundLayerScope::Quiet();
        ClickCard(uiCard);
        EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(19));
        EXPECT_EQ(m_pkFrameWork->GetCardState(), 1);
        EXPECT_EQ(m_pkFrameWork->GetCardCode(), iBase);
        EXPECT_EQ(m_pkFrameWork->GetCardIndex(), static_cast<std::int32_t>(uiCard));
        // Class ids go up in fives from 1, so card 3 gives 16.
        EXPECT_EQ(m_pkFrameWork->GetAppearance().GetClassId(), 1 + 5 * uiCard);
        EXPECT_EQ(m_pkFrameWork->GetOkCancelWin()->GetClassIndex(),
                  static_cast<std::int32_t>(uiCard));
        EXPECT_TRUE(m_pkFrameWork->IsCardBusy());
        EXPECT_FALSE(OkEnabled());
        RunFor(kCharCreatePickLength + 0.3f);
        EXPECT_FALSE(m_pkFrameWork->IsCardBusy());
        EXPECT_TRUE(OkEnabled()); // stage 1

        // Male to female (+ 10), back to male (+ 20), to female again.
        const bool bConfirmFemale = uiCard % 2 == 0;
        SoundLayerScope::Quiet();
        // Clicks a different card on purpose: for card 4 it is card 1. In state 1 any card that is
        // hit switches the gender of the picked one; it does not change the pick, as the code
        // still belongs to the first card.
        ClickCard((uiCard + 2) % 5);
        EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(23));
        EXPECT_EQ(m_pkFrameWork->GetCardCode(), iBase + 10);
        EXPECT_FALSE(m_pkFrameWork->IsMale());
        EXPECT_EQ(m_pkFrameWork->GetAppearance().GetGender(), 0);
        RunFor(kCharCreateGenderLength + 0.3f);
        if (!bConfirmFemale) {
            // A click on the picked card itself switches the gender just the same.
            ClickCard(uiCard);
            EXPECT_EQ(m_pkFrameWork->GetCardCode(), iBase + 20);
            EXPECT_TRUE(m_pkFrameWork->IsMale());
            EXPECT_EQ(m_pkFrameWork->GetAppearance().GetGender(), 1);
            RunFor(kCharCreateGenderLength + 0.3f);
        }

        SoundLayerScope::Quiet();
        m_pkFrameWork->OnOk();
        EXPECT_EQ(m_pkFrameWork->GetCardState(), 2);
        EXPECT_EQ(m_pkFrameWork->GetCardCode(), iBase + (bConfirmFemale ? 11 : 21));
        // EffectIndex takes a male flag, so the female flag is negated.
        NodeAniTimer* pkEffect =
            m_pkFrameWork->GetEffect(CharCreateFrameWork::EffectIndex(uiCard, !bConfirmFemale));
        EXPECT_TRUE(pkEffect->IsRunning());
        EXPECT_EQ(pkEffect->GetNode()->GetParent(), m_pkFrameWork->GetSceneRoot());
        // The body preview stands on its pedestal and greets with its class's voice.
        PreviewChar* pkBody = m_pkFrameWork->GetBodyPreview();
        EXPECT_EQ(pkBody->GetRootNode()->GetParent(), m_pkFrameWork->GetBodyNode());
        EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(
            CharCreateFrameWork::GreetingVoice(static_cast<std::uint8_t>(1 + 5 * uiCard))));
        // A preview without the greeting sequence has greeted at once and idles.
        Frame();
        EXPECT_FALSE(m_pkFrameWork->IsGreetingPending());
        // The window must stay hidden while the confirmation plays; the run below lets it end, and
        // then the window is shown.
        EXPECT_FALSE(Shown(m_pkFrameWork->GetInfoWin()));
        RunFor(kCharCreateConfirmLength + 0.3f);
        EXPECT_FALSE(m_pkFrameWork->IsCardBusy());
        EXPECT_TRUE(Shown(m_pkFrameWork->GetInfoWin()));
        EXPECT_TRUE(Shown(m_pkFrameWork->GetViewCtrlWin()));
        EXPECT_TRUE(m_pkFrameWork->IsPortraitOn());
        // Clicks on the cards do nothing in state 2.
        ClickCard(uiCard);
        EXPECT_EQ(m_pkFrameWork->GetCardCode(), iBase + (bConfirmFemale ? 11 : 21));

        SoundLayerScope::Quiet();
        m_pkFrameWork->OnReset();
        EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(17));
        // Reset detaches the body preview but keeps the object, so pkBody can still be asked for
        // its parent.
        EXPECT_EQ(pkBody->GetRootNode()->GetParent(), nullptr);
        // After Reset the idle code plays again: a click waits for its end.
        Frame();
        EXPECT_TRUE(m_pkFrameWork->IsCardBusy());
        ClickCard(uiCard);
        EXPECT_EQ(m_pkFrameWork->GetCardState(), 0);
        // Lets the idle code end so that the next card's click is accepted.
        RunFor(kCharCreateIdleLength + 0.3f);
    }
}

// Enters and leaves once for each card, so a weapon found in the preview was put there by the
// confirmation just made and not by an earlier case.
TEST_F(CharCreateFrameWorkTest, TheStartWeaponGoesIntoTheBodyPreviewWhenShown) {
    // Card 1 has none because its row 502 carries 1 in the field at 98, and card 4 because SetUp
    // writes no row for it. The other three get the ids of their rows.
    const struct {
        std::uint32_t uiCard;
        std::uint16_t usItem; // 0: none
    } akCases[] = {{0, 501}, {1, 0}, {2, 503}, {3, 504}, {4, 0}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.uiCard);
        EnterAndIdle();
        PickAndConfirm(kCase.uiCard);
        Item* pkWeapon = m_pkFrameWork->GetBodyPreview()->GetStartWeapon();
        if (kCase.usItem == 0) {
            EXPECT_EQ(pkWeapon, nullptr);
        } else {
            ASSERT_NE(pkWeapon, nullptr);
            EXPECT_EQ(pkWeapon->GetItemId(), kCase.usItem);
        }
        // A rebuild takes the body preview off its pedestal.
        ASSERT_EQ(m_pkFrameWork->GetBodyPreview()->GetRootNode()->GetParent(),
                  m_pkFrameWork->GetBodyNode());
        // The node check before this call makes sure that there was a parent to lose.
        m_pkFrameWork->RebuildPreviews();
        EXPECT_EQ(m_pkFrameWork->GetBodyPreview()->GetRootNode()->GetParent(), nullptr);
        m_pkFrameWork->Leave();
    }
}

// Covers a press that is swallowed because a card is playing, and shows that Escape arriving in
// the same frame as a click is passed over as well.
TEST_F(CharCreateFrameWorkTest, AClickWhileACardPlaysAndEscapeInItsFrameAreIgnored) {
    EnterAndIdle();
    ClickCard(1);
    ASSERT_TRUE(m_pkFrameWork->IsCardBusy());
    // The click and Escape in one frame while the pick plays.
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    CharCreateCardScreenPoint(3, 1024, 768, iX, iY);
    m_spCursor->SetPosition(0.0f, iX, iY);
    dinput8::SetMouseButton(0, true);
    dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, true);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Frame();
    // Code 200 is the pick of card 1. Had the click on card 3 been taken, the gender would have
    // switched and the code would be 210.
    EXPECT_EQ(m_pkFrameWork->GetCardCode(), 200);
    EXPECT_TRUE(m_pkFrameWork->IsMale());
    EXPECT_EQ(LastSwitchTarget(), 0u);
    // Both are released and the devices updated before the next step, so that Escape goes down
    // again as a new press instead of being a key still held.
    dinput8::SetMouseButton(0, false);
    dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, false);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Frame();
    // Escape on its own leaves for character select.
    dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, true);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Frame();
    EXPECT_EQ(LastSwitchTarget(), g_uiCharSelectFrameWorkId);
}

// The same gap pixel is used throughout, so the outcome depends on the state, the button and the
// modal box, not on where the click lands.
TEST_F(CharCreateFrameWorkTest, AGapClickPicksNothingAndTheRightButtonResets) {
    EnterAndIdle();
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // A point between the cards where picking hits none of them.
    CharCreateGapScreenPoint(1, 1024, 768, iX, iY);
    ClickAt(iX, iY);
    EXPECT_EQ(m_pkFrameWork->GetCardState(), 0);
    EXPECT_FALSE(m_pkFrameWork->IsCardBusy());
    ClickCard(2);
    ASSERT_EQ(m_pkFrameWork->GetCardState(), 1);
    RunFor(kCharCreatePickLength + 0.3f);
    // In state 1 a miss does not switch the gender.
    ClickAt(iX, iY);
    EXPECT_TRUE(m_pkFrameWork->IsMale());
    // A modal box takes the clicks beside it and Escape.
    ASSERT_NE(KtMsgBoxWin::ShowModal(1, "A box."), nullptr);
    // The last argument 1 is the right button. Without the box it would reset the screen to state
    // 0, as the end of this test shows.
    ClickAt(iX, iY, 1);
    dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, true);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Frame();
    dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, false);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    EXPECT_EQ(m_pkFrameWork->GetCardState(), 1);
    EXPECT_EQ(LastSwitchTarget(), 0u);
    // The box is closed and a frame passes without input before the same right click is tried
    // again.
    CloseModal();
    Frame();
    SoundLayerScope::Quiet();
    ClickAt(iX, iY, 1);
    // The right button resets although the point hits no card, so it does not depend on picking.
    EXPECT_EQ(m_pkFrameWork->GetCardState(), 0);
    EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(17));
}

// Pins the delay down from both sides. OnOk only arms it; the next update starts it, and its
// length is measured from that update's time.
TEST_F(CharCreateFrameWorkTest, TheConfirmationDelayRunsForMoreThanEightTenths) {
    EnterAndIdle();
    ClickCard(0);
    RunFor(kCharCreatePickLength + 0.3f);
    m_pkFrameWork->OnOk();
    EXPECT_TRUE(m_pkFrameWork->IsDelayArmed());
    // Holds the time the next Frame will run at, which is when the delay starts, and so has to be
    // taken before Frame moves m_fNow.
    const float fStart = m_fNow + kStep;
    Frame();
    EXPECT_FALSE(m_pkFrameWork->IsDelayArmed());
    EXPECT_FALSE(m_pkFrameWork->IsDelayDone());
    // Update is called directly with chosen times, 0.79 and 0.81 seconds after the start, because
    // steps of 1/30 second would not land this close on both sides of the limit. m_fNow itself
    // does not move.
    m_pkFrameWork->Update(fStart + 0.79f);
    EXPECT_FALSE(m_pkFrameWork->IsDelayDone());
    m_pkFrameWork->Update(fStart + 0.81f);
    EXPECT_TRUE(m_pkFrameWork->IsDelayDone());
}

// Separates what Reset clears, such as the turning, the windows, the portrait and the rotation of
// the stands, from what it keeps: the typed name and the last class.
TEST_F(CharCreateFrameWorkTest, ResetInStateTwoHidesTheWindowsAndKeepsTheName) {
    EnterAndIdle();
    PickAndConfirm(3);
    TypeName("Merla");
    m_pkFrameWork->SetTurning(true);
    m_pkFrameWork->SetTurnLeft(true);
    // Copied by value, since a reference would follow the node and show no difference after the
    // frame.
    const NiMatrix3 kBefore = m_pkFrameWork->GetBodyNode()->GetRotate();
    Frame();
    EXPECT_NE(m_pkFrameWork->GetBodyNode()->GetRotate(), kBefore);
    EXPECT_EQ(m_pkFrameWork->GetFaceNode()->GetRotate(), m_pkFrameWork->GetBodyNode()->GetRotate());

    m_pkFrameWork->OnReset();
    EXPECT_EQ(m_pkFrameWork->GetCardState(), 0);
    EXPECT_TRUE(m_pkFrameWork->IsMale());
    EXPECT_FALSE(m_pkFrameWork->IsTurning());
    EXPECT_FALSE(m_pkFrameWork->IsPortraitOn());
    EXPECT_FALSE(Shown(m_pkFrameWork->GetInfoWin()));
    EXPECT_FALSE(Shown(m_pkFrameWork->GetViewCtrlWin()));
    EXPECT_FALSE(OkEnabled()); // stage 0
    EXPECT_EQ(m_pkFrameWork->GetBodyNode()->GetRotate(), NiMatrix3::IDENTITY);
    EXPECT_EQ(m_pkFrameWork->GetFaceNode()->GetRotate(), NiMatrix3::IDENTITY);
    EXPECT_STREQ(m_pkFrameWork->GetInfoWin()->GetNameText(), "Merla");
    // The class keeps the last pick until a card is picked again.
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetClassId(), 16);
    // The gender goes back to male while the class stays at 16, the one picked with card 3.
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetGender(), 1);
}

// Each name breaks one rule after the screen has reached state 2, where OK submits the name. The
// box is closed after each case so that the next check does not read the previous text.
TEST_F(CharCreateFrameWorkTest, TheNameRulesShowTheirTextsAndSendNothing) {
    EnterAndIdle();
    PickAndConfirm(0);
    // "abc" fails on its length. The names below it are four or five bytes long, so they pass that
    // check and fail on a character: a space, a hyphen, or bytes above 0x7F. "Ab1_x" in the tests
    // below is accepted, so letters, digits and the underscore are allowed.
    const struct {
        const char* pcName;
        std::uint32_t uiText;
    } akCases[] = {
        {"", 3941984070},
        {"abc", 4207150896},
        {"ab c1", 849182339},
        {"Ab-12", 849182339},
        {"\xB0\xA1\xB0\xA1", 849182339},
        {"Ab\xC3\xA1x", 849182339},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        TypeName(kCase.pcName);
        m_pkFrameWork->OnOk();
        EXPECT_EQ(ModalText(), TextOf(kCase.uiText));
        // OK stays enabled after a refused name, so the player can correct it and submit again.
        EXPECT_TRUE(OkEnabled());
        CloseModal();
    }
}

// The name is valid here, so the check gets past the name rules and reaches the slots. With 0 to 4
// all taken there is none to give, and the slot stays at -1.
TEST_F(CharCreateFrameWorkTest, FiveCharactersShowTheFullTextAndKeepThePanelUsable) {
    SetList({MakeEntry("Aa01", 0), MakeEntry("Bb02", 1), MakeEntry("Cc03", 2), MakeEntry("Dd04", 3),
             MakeEntry("Ee05", 4)});
    EnterAndIdle();
    PickAndConfirm(0);
    TypeName("Ab1_x");
    m_pkFrameWork->OnOk();
    EXPECT_EQ(ModalText(), TextOf(LoginText::kAllSlotsUsed));
    EXPECT_EQ(m_pkFrameWork->GetSlot(), -1);
    EXPECT_TRUE(OkEnabled());
}

// Slots 0 and 2 are taken, so the request should use the gap at 1 instead of the number of
// characters, which would be 2.
TEST_F(CharCreateFrameWorkTest, TheCreateRequestCarriesSlotSixteenNameBytesAndTheLook) {
    SetList({MakeEntry("Aa01", 0), MakeEntry("Bb02", 2)});
    EnterAndIdle();
    PickAndConfirm(2);
    const CharAppearance kLook = m_pkFrameWork->GetAppearance();
    // The slot, then the name bytes (reserved whole, so no growth step copies a lone byte).
    Bytes kBody;
    kBody.reserve(21);
    kBody.push_back(1);
    const char* pcName = "Abcdefghij_12345";
    // The name is exactly 16 characters, the whole field, so no terminator is sent. This covers
    // the longest name the request can carry.
    kBody.insert(kBody.end(), pcName, pcName + 16);
    kBody.insert(kBody.end(), kLook.GetBytes(), kLook.GetBytes() + 4);
    ASSERT_EQ(kBody.size(), 21u);
    ScriptedPeer& kPeer = ConnectWorld();
    // The expected payload is given to the peer before OnOk, so the script is ready when the
    // request arrives.
    kPeer.ExpectPayload(net_test::Payload(5, 1, kBody));
    TypeName(pcName);
    m_pkFrameWork->OnOk();
    EXPECT_EQ(ModalText(), "");
    EXPECT_EQ(m_pkFrameWork->GetSlot(), 1);
    // Compared as 16 raw bytes, because a name of full length is not terminated.
    EXPECT_EQ(std::memcmp(m_pkFrameWork->GetRequestName(), pcName, 16), 0);
    // The buttons stay off while the request waits for its reply, so the same character cannot be
    // requested twice by pressing OK again.
    EXPECT_FALSE(OkEnabled());
    Frame();
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();
    EXPECT_EQ(kLook.GetLookField(), 1);
    EXPECT_EQ(kLook.GetClassId(), 11);
}

// Feeds replies to the handler directly, so no peer and no picked card are needed. It covers a
// free list, a full list and a body of the wrong length.
TEST_F(CharCreateFrameWorkTest, TheCreatedReplyAddsTheEntryAndGoesBack) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // Builds a body of one zero byte and one entry. The 122 returned below is that byte and the
    // 121 bytes of the entry.
    const auto Created = [](const char* pcName, std::uint8_t ucSlot) {
        Bytes kBody = {0};
        const Entry kEntry = MakeEntry(pcName, ucSlot);
        kBody.insert(kBody.end(), kEntry.begin(), kEntry.end());
        return kBody;
    };
    EXPECT_EQ(Reply(5, 6, Created("Newt", 3)), 122u);
    ASSERT_NE(PlayerData::Get().FindCharBySlot(3), nullptr);
    EXPECT_EQ(LastSwitchTarget(), g_uiCharSelectFrameWorkId);

    // A sixth entry is not added; the screen goes back all the same.
    SetList({MakeEntry("Aa01", 0), MakeEntry("Bb02", 1), MakeEntry("Cc03", 2), MakeEntry("Dd04", 3),
             MakeEntry("Ee05", 4)});
    // Moves the base past the switch already queued, so the next check needs a new one.
    m_uiRequestBase = KtFrameWorkManager::GetInstance().GetRequestRing().GetCount();
    EXPECT_EQ(Reply(5, 6, Created("Sixth", 0)), 122u);
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 5u);
    EXPECT_EQ(LastSwitchTarget(), g_uiCharSelectFrameWorkId);

    // A body of the wrong length adds nothing.
    PlayerData::Get().Reset();
    m_uiRequestBase = KtFrameWorkManager::GetInstance().GetRequestRing().GetCount();
    Bytes kShort = Created("Short", 1);
    kShort.pop_back();
    // One byte short: the handler still returns the length it was given, but adds no entry and
    // asks for no switch.
    EXPECT_EQ(Reply(5, 6, kShort), 121u);
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 0u);
    EXPECT_EQ(LastSwitchTarget(), 0u);
    // A message of another department has its length returned too, and one with an empty body
    // gives 0.
    EXPECT_EQ(Reply(8, 17, {1, 2, 3}), 3u);
    EXPECT_EQ(Reply(5, 5, {}), 0u);
}

// Each refusal is a two-byte code. A known code shows a box and keeps the panel locked until the
// box is answered; an unknown one shows nothing and unlocks it at once.
TEST_F(CharCreateFrameWorkTest, RefusalsShowTheirTextsAndMessageTenRestoresThePanel) {
    EnterAndIdle();
    PickAndConfirm(4);
    const struct {
        std::uint16_t usCode;
        std::uint32_t uiText; // 0: no box
    } akCases[] = {{130, 3472754479}, {131, 3419190550}, {132, 2847923909},
                   {133, 210332305},  {385, 3334652119}, {999, 0}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.usCode);
        TypeName("Ab1_x");
        // Puts the buttons into the state a sent request leaves them in, so that turning them on
        // again is visible.
        m_pkFrameWork->GetOkCancelWin()->SetEnableButtons(false);
        EXPECT_EQ(Reply(5, 4, U16(kCase.usCode)), 2u);
        // Code 999 has no text. The panel must still be restored, or the player would be left with
        // disabled buttons and no box to answer.
        if (kCase.uiText == 0) {
            EXPECT_EQ(Manager().GetModalWindow(), nullptr);
            EXPECT_TRUE(OkEnabled());
            continue;
        }
        EXPECT_EQ(ModalText(), TextOf(kCase.uiText));
        EXPECT_FALSE(OkEnabled());
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        ASSERT_NE(pkBox, nullptr);
        // The answer takes two hops: Deliver passes on what the box queued, and DispatchMessages
        // lets the framework handle its message. OK is enabled only after both.
        pkBox->Answer0();
        Deliver();
        m_pkFrameWork->DispatchMessages();
        EXPECT_TRUE(OkEnabled());
        // The refused name is cleared, which is why the loop types it again for each code.
        EXPECT_STREQ(m_pkFrameWork->GetInfoWin()->GetNameText(), "");
        CloseModal();
    }
    // A short body is refused before its code is read.
    EXPECT_EQ(Reply(5, 4, {0x82}), 1u);
    EXPECT_EQ(Manager().GetModalWindow(), nullptr);
}

// The kick notice only sets a flag in the session. When the connection is then found lost, the
// flag decides which text is shown, and it is cleared so that the text appears once.
TEST_F(CharCreateFrameWorkTest, ADuplicateLoginNoticeThenALossShowsItsTextOnce) {
    ScriptedPeer& kPeer = ConnectWorld();
    kPeer.Close();
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // The code 1666 is next to the one that matters and must leave the flag alone; 1667 sets it.
    EXPECT_EQ(Reply(3, 23, U16(1666)), 2u);
    EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
    EXPECT_EQ(Reply(3, 23, U16(1667)), 2u);
    EXPECT_TRUE(KtSessionInfo::Get().IsKicked());
    KtGameConnection* pkWorld = KtNetManager::GetInstance().GetWorldConnection();
    // The loss comes through a real socket, so it needs real time. The loop waits up to 200 times
    // 5 milliseconds, about one second, and stops as soon as a box shows.
    for (int i = 0; i < 200 && ModalText().empty(); i++) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ModalText(), TextOf(374499920));
    EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
    // The disconnected state is cleared along with the flag. Otherwise the next frame would find
    // the loss again and stack a second box.
    EXPECT_FALSE(pkWorld->IsDisconnected());
    Frame();
    EXPECT_EQ(Manager().GetModalStack().size(), 1u);
    auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
    ASSERT_NE(pkBox, nullptr);
    // Answering this box ends the client instead of returning to a screen, which the quit check
    // below confirms.
    pkBox->Answer0();
    Deliver();
    m_pkFrameWork->DispatchMessages();
    EXPECT_TRUE(KtFrameWorkManager::GetInstance().GetQuit());
    kPeer.Finish();
}

// Message 9 and Cancel leave for different screens, so the base is moved between them and each
// switch is judged on its own.
TEST_F(CharCreateFrameWorkTest, MessageNineGoesToTheAccountScreen) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    m_pkFrameWork->OnFrameWorkMessage(9, 0, 0);
    EXPECT_EQ(LastSwitchTarget(), g_uiAccountFrameWorkId);
    m_uiRequestBase = KtFrameWorkManager::GetInstance().GetRequestRing().GetCount();
    m_pkFrameWork->OnCancel();
    EXPECT_EQ(LastSwitchTarget(), g_uiCharSelectFrameWorkId);
}

TEST_F(CharCreateFrameWorkTest, ThePortraitCameraKeepsTheModelsVerticalExtent) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // Without "Haduri01" in the face model nothing is set up.
    m_pkFrameWork->RebuildPreviews();
    EXPECT_EQ(m_pkFrameWork->GetPortraitCamera(), nullptr);

    // The sample face model has no such node, so the test builds one: a named node with a camera
    // as its child, hung under the preview's root and found by the next rebuild.
    NiNodePtr spRig = new NiNode;
    spRig->SetName("Haduri01");
    spRig->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetViewFrustum(-0.2f, 0.2f, 0.3f, -0.3f, 1.0f, 100.0f, false);
    spRig->AttachChild(spCamera);
    m_pkFrameWork->GetFacePreview()->GetRootNode()->AttachChild(spRig);
    m_pkFrameWork->RebuildPreviews();
    NiCamera* pkPortrait = m_pkFrameWork->GetPortraitCamera();
    ASSERT_NE(pkPortrait, nullptr);
    // The portrait works on a copy, so fitting it to the window does not change the camera in the
    // model.
    EXPECT_NE(pkPortrait, spCamera);
    KtPortraitWin* pkWin = m_pkFrameWork->GetInfoWin()->GetPortraitWin();
    ASSERT_NE(pkWin, nullptr);
    // The height of the view is kept and the width follows the window. With a square window the
    // sides would be at 0.3 and -0.3 instead of the model's 0.2 and -0.2.
    const float fAspect =
        static_cast<float>(pkWin->GetWidth()) / static_cast<float>(pkWin->GetHeight());
    const NiFrustum& kFrustum = pkPortrait->GetViewFrustum();
    EXPECT_FLOAT_EQ(kFrustum.m_fTop, 0.3f);
    EXPECT_FLOAT_EQ(kFrustum.m_fBottom, -0.3f);
    EXPECT_FLOAT_EQ(kFrustum.m_fRight, fAspect * 0.3f);
    EXPECT_FLOAT_EQ(kFrustum.m_fLeft, -fAspect * 0.3f);
    NiNode* pkClone = m_pkFrameWork->GetPortraitRig();
    ASSERT_NE(pkClone, nullptr);
    // The copied rig hangs under the scene root and no longer inherits the face model's
    // transforms, so it has to carry the world translation of the source as its own.
    EXPECT_EQ(pkClone->GetParent(), m_pkFrameWork->GetSceneRoot());
    EXPECT_EQ(pkClone->GetTranslate(), spRig->GetWorldTranslate());
    ASSERT_NE(m_pkFrameWork->GetRenderTarget(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetRenderTarget()->GetCamera(), pkPortrait);

    // Losing the node keeps the camera made before.
    m_pkFrameWork->GetFacePreview()->GetRootNode()->DetachChild(spRig);
    m_pkFrameWork->RebuildPreviews();
    EXPECT_EQ(m_pkFrameWork->GetPortraitCamera(), pkPortrait);
}

// Keeps two numbers apart: the position within the list offered for the current class and gender,
// and the value that position maps to, which goes into the appearance. The position survives class
// changes and resets; the value is looked up again.
TEST_F(CharCreateFrameWorkTest, TheHairFollowsItsPositionInTheNewList) {
    // Ids 10 to 14 at positions 0 to 4: male Fighter [0, 2, 4], male Joker (Mage column)
    // [0, 4], female Joker [0, 1]. The position is what goes into the look.
    LoadRows<HairInfoHolder>({HairRow(10, 0, 3, 3, 3, 3), HairRow(11, 0, 2, 2, 2, 2),
                              HairRow(12, 0, 1, 0, 0, 0), HairRow(13, 1, 3, 3, 3, 3),
                              HairRow(14, 0, 3, 0, 0, 1)});
    EnterAndIdle();
    CharCreateWin* pkInfo = m_pkFrameWork->GetInfoWin();
    ClickCard(0);
    RunFor(kCharCreatePickLength + 0.3f);
    // One step moves from position 0 to 1 in the male Fighter's list [0, 2, 4], which puts 2 into
    // the look.
    pkInfo->OnCommand(CharCreateWin::kHairNextCommand, 0);
    EXPECT_EQ(pkInfo->GetHairPosition(), 1);
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetHairId(), 2);
    // Position 1 of the male Joker's list is another hair.
    m_pkFrameWork->OnReset();
    RunFor(kCharCreateIdleLength + 0.3f);
    ClickCard(4);
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetClassId(), 21);
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetHairId(), 4);
    RunFor(kCharCreatePickLength + 0.3f);
    // Female Joker: [0, 1].
    ClickCard(4);
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetGender(), 0);
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetHairId(), 1);
    RunFor(kCharCreateGenderLength + 0.3f);
    // Position 2 of the male Fighter's list, then past the male Joker's: the first entry.
    m_pkFrameWork->OnReset();
    RunFor(kCharCreateIdleLength + 0.3f);
    ClickCard(0);
    RunFor(kCharCreatePickLength + 0.3f);
    // The position 1 is kept through the Reset: one step gives position 2.
    pkInfo->OnCommand(CharCreateWin::kHairNextCommand, 0);
    ASSERT_EQ(pkInfo->GetHairPosition(), 2);
    ASSERT_EQ(m_pkFrameWork->GetAppearance().GetHairId(), 4);
    m_pkFrameWork->OnReset();
    // The reset starts the idle code again, so the pick of the next card has to wait until it has
    // ended.
    RunFor(kCharCreateIdleLength + 0.3f);
    ClickCard(4);
    // Position 2 does not exist in the male Joker's list [0, 4], so the first entry, 0, is used.
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetHairId(), 0);

    // No hair offered: hair 0.
    m_pkFrameWork->Leave();
    // The one row requires grade 2 and is not offered, which leaves the list empty. pkInfo belongs
    // to the visit just left and is not used again.
    LoadRows<HairInfoHolder>({HairRow(10, 2, 3, 3, 3, 3)});
    EnterAndIdle();
    ClickCard(2);
    EXPECT_EQ(m_pkFrameWork->GetAppearance().GetHairId(), 0);
}

// Unlike the scene or an effect, the card actor is optional: Enter succeeds without it. The test
// then tries each input that would touch the actor: a frame, a left click, a right click and
// Escape.
TEST_F(CharCreateFrameWorkTest, WithoutTheCardActorTheScreenRunsWithoutCards) {
    std::filesystem::remove(MenuPath("CharCreate/Effects/card.kfm"));
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    EXPECT_EQ(m_pkFrameWork->GetCardActor(), nullptr);
    Frame();
    EXPECT_FALSE(m_pkFrameWork->IsCardBusy());
    ClickCard(1);
    EXPECT_EQ(m_pkFrameWork->GetCardState(), 0);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    CharCreateCardScreenPoint(1, 1024, 768, iX, iY);
    SoundLayerScope::Quiet();
    // The reset still runs and plays its sound, but it does not create an actor that could not be
    // loaded on Enter.
    ClickAt(iX, iY, 1);
    EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(17));
    EXPECT_EQ(m_pkFrameWork->GetCardActor(), nullptr);
    dinput8::SetKey(NiInputKeyboard::KEY_ESCAPE, true);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Frame();
    EXPECT_EQ(LastSwitchTarget(), g_uiCharSelectFrameWorkId);
}

// The stands are looked up in the background scene and may be missing. The rest of the path,
// confirming, turning and resetting, has to work with both nodes null.
TEST_F(CharCreateFrameWorkTest, WithoutTheStandsThePreviewsAreNotAttached) {
    // A background of a camera only.
    NiNodePtr spScene = new NiNode;
    // The camera has to be there, because Enter fails for a scene without one.
    spScene->AttachChild(NiCameraPtr(new NiCamera));
    NiObjectStream kStream;
    kStream.InsertObject(spScene);
    ASSERT_TRUE(kStream.Save(MenuPath("CharCreate/CreatBack.nif").c_str()));
    EnterAndIdle();
    EXPECT_EQ(m_pkFrameWork->GetBodyNode(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetFaceNode(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetFacePreview()->GetRootNode()->GetParent(), nullptr);
    PickAndConfirm(1);
    EXPECT_EQ(m_pkFrameWork->GetBodyPreview()->GetRootNode()->GetParent(), nullptr);
    // Turns for a frame with no stands to rotate, so the update has to check for them.
    m_pkFrameWork->SetTurning(true);
    Frame();
    m_pkFrameWork->OnReset();
    EXPECT_EQ(m_pkFrameWork->GetCardState(), 0);
}

// Checks the turning speed in both directions by comparing one frame's rotation with a matrix
// built from the published frame time.
TEST_F(CharCreateFrameWorkTest, TurningRotatesBothStandsByTwoRadiansASecond) {
    EnterAndIdle();
    PickAndConfirm(2);
    for (const bool bLeft : {true, false}) {
        SCOPED_TRACE(bLeft);
        // Starts each direction from no rotation, so the matrix after the frame is the turn of
        // that frame alone.
        m_pkFrameWork->GetBodyNode()->SetRotate(NiMatrix3::IDENTITY);
        m_pkFrameWork->SetTurnLeft(bLeft);
        m_pkFrameWork->StartTurn();
        m_pkFrameWork->SetTurning(true);
        EXPECT_TRUE(m_pkFrameWork->IsPortraitOn());
        Frame();
        NiMatrix3 kExpected;
        // Left is the positive direction. At a step of 1/30 second the angle is 2 / 30, about
        // 0.067 radians, and the same with a minus sign to the right.
        kExpected.MakeZRotation((bLeft ? 2.0f : -2.0f) * GetFrameClock().m_fDelta);
        const NiMatrix3& kBody = m_pkFrameWork->GetBodyNode()->GetRotate();
        for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
            for (std::uint32_t uiColumn = 0; uiColumn < 3; uiColumn++) {
                // Compared entry by entry with a small tolerance, since the two matrices may be
                // reached by different float steps. The two stands are compared exactly below, as
                // both should receive the same matrix.
                EXPECT_NEAR(kBody.GetEntry(uiRow, uiColumn), kExpected.GetEntry(uiRow, uiColumn),
                            1e-5f);
            }
        }
        EXPECT_EQ(m_pkFrameWork->GetFaceNode()->GetRotate(), kBody);
        m_pkFrameWork->SetTurning(false);
        m_pkFrameWork->StopTurn();
    }
    // The portrait shows the render target's picture while it is rendered.
    RenderToTexture* pkTarget = m_pkFrameWork->GetRenderTarget();
    ASSERT_NE(pkTarget, nullptr);
    EXPECT_EQ(pkTarget->GetScene(), m_pkFrameWork->GetSceneRoot());
    EXPECT_EQ(m_pkFrameWork->GetInfoWin()->GetPortraitWin()->GetCurrentTexture(),
              pkTarget->GetTexture());
}

} // namespace
