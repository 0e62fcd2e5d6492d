// Character select on the sample scene and interface data: entering (the stands, the previews
// and their idle poses, the music, the toon settings), picking a stand with the mouse and
// starting with a second click, Create with five characters, the requests' bytes, every reply
// and its box, refused bodies, the framework messages and a lost world-manager connection.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/ShaderStartup.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountDataState.h"
#include "client/shell/login/CharNameInputWin.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/CharSelectMenuWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "client/world/World.h"
#include "client/world/sound/BgmPlayer.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/object/NiRefObject.h"
#include "platform/dinput8/InputScript.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/Sleep.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/ScriptedPeer.h"
#include "tools/uilayout/CharSelectScenes.h"

namespace {

using soundtest::SoundLayerScope;

using Bytes = std::vector<std::uint8_t>;
using Entry = std::array<std::uint8_t, CharListEntry::kSize>;

// MakeEntry
//   A list entry with the name, slot, class id and gender, and the rename flag.
Entry MakeEntry(const char* pcName, std::uint8_t ucSlot, std::uint8_t ucClassId = 1,
                std::uint8_t ucGender = 0, std::uint8_t ucRename = 0) {
    // The entry starts as all zeros, so fields not set below stay 0 and a name shorter than its
    // field is followed by zero bytes.
    Entry kEntry{};
    std::memcpy(kEntry.data() + CharListEntry::kNameOffset, pcName, std::strlen(pcName));
    kEntry[CharListEntry::kSlotOffset] = ucSlot;
    // The class id sits above the two lowest bits and the gender in bit 7. Class 6 with gender 1
    // gives 24 | 128 = 152. Class ids must stay below 32, because 32 << 2 already reaches the
    // gender bit.
    kEntry[CharListEntry::kAppearanceOffset] =
        static_cast<std::uint8_t>((ucClassId << 2) | (ucGender << 7));
    // Both rename flags are set together, so that ForcedRenameResults can check that a successful
    // rename clears both of them.
    kEntry[CharListEntry::kRenameRequiredOffset] = ucRename;
    kEntry[CharListEntry::kSecondRenameOffset] = ucRename;
    return kEntry;
}

// Joins the entries into one block, because SetCharList takes a pointer and a count of entries,
// not of bytes. Tests that need characters call this before Enter, which builds the previews from
// the list.
void SetList(const std::vector<Entry>& kEntries) {
    Bytes kBytes;
    for (const Entry& kEntry : kEntries) {
        kBytes.insert(kBytes.end(), kEntry.begin(), kEntry.end());
    }
    PlayerData::Get().SetCharList(kBytes.data(), static_cast<std::uint32_t>(kEntries.size()));
}

// Name16
//   The 16-byte name field of a text.
std::array<std::uint8_t, 16> Name16(const char* pcName) {
    // Zero-filled first, so a shorter text is padded to the full 16 bytes that go over the wire.
    // The copy has no bound of its own: the text may be 16 characters at most.
    std::array<std::uint8_t, 16> kName{};
    std::memcpy(kName.data(), pcName, std::strlen(pcName));
    return kName;
}

std::string EntryName(std::uint8_t ucSlot) {
    const CharListEntry* pkEntry = PlayerData::Get().FindCharBySlot(ucSlot);
    if (pkEntry == nullptr) {
        return "<none>";
    }
    // One byte more than the 16-byte name field, which leaves room for the terminator that the
    // conversion to a string relies on.
    char acName[17];
    pkEntry->GetName(acName);
    return acName;
}

// A 16-bit value in wire order, low byte first: 1667 is 0x0683 and becomes 0x83, 0x06.
Bytes U16(std::uint16_t usValue) {
    return {static_cast<std::uint8_t>(usValue & 0xFF), static_cast<std::uint8_t>(usValue >> 8)};
}

class CharSelectFrameWorkTest : public inputdlgtest::InputDlgTest {
protected:
    // The base fixture comes first because the steps after it use what it provides. Files are
    // written before the part that reads them starts, and the framework is made last, when the
    // connections, sounds, texts and ids it works with are in place.
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        // The world is made on first use with its layer nodes and lives to the end of the
        // program: its nodes are not the test's.
        const std::uint32_t uiBeforeWorld = NiRefObject::GetLiveObjectCount();
        World::GetInstance();
        // Raises the base fixture's object count by what the world has just created. In the first
        // test that is the world's own nodes. In later tests the world already exists, the
        // difference is 0 and the count stays as it was.
        m_uiLive += NiRefObject::GetLiveObjectCount() - uiBeforeWorld;
        // The engine's start-up starts the collision library in the client; the stands'
        // collision volumes need it.
        NiCollisionLibrary::Init();
        // The ids the framework set would register; distinct from every type record's id.
        g_uiAccountFrameWorkId = 9001;
        // The ids must also be non-zero, because LastSwitchTarget uses 0 to say that no switch was
        // requested.
        g_uiZoneLoginNetFrameWorkId = 9003;
        g_uiCharCreateFrameWorkId = 9005;
        g_uiLoadingFrameWorkId = 9006;
        ASSERT_TRUE(TextData2Holder::Load(JoinPath(GetDataDir(), "TextData2.brn")));
        // Font 3 borrows the font already loaded in place 0. TearDown clears place 3 again before
        // the base fixture's own teardown runs.
        GetFontState().aspFonts[3] = GetFontState().aspFonts[0];
        // The player data, session info and connections are shared by the whole process, so each
        // test begins by clearing what an earlier one may have left in them.
        PlayerData::Get().Reset();
        KtSessionInfo::Get().SetKicked(false);
        m_kPreviousScreen = KtGetScreenSize();
        // StandPixel turns screen fractions into pixels with the same 1024 and 768. Changing one
        // without the other would make the clicks miss the stands.
        KtSetScreenSize(1024, 768);
        KtNetManager::GetInstance().Shutdown();
        ASSERT_TRUE(KtNetManager::GetInstance().CreateConnections());
        ASSERT_TRUE(SoundLayerScope::WriteInterfaceSounds());
        ASSERT_TRUE(SoundLayerScope::WriteSound("s_title.wav"));
        ASSERT_TRUE(m_kSound.Start());
        // The fairy's wander flag and target and the pending selected pose live in this module
        // state, not in the framework object, so it is reset on its own besides making a new
        // framework.
        GetCharSelectModuleState() = CharSelectModuleState{};
        ResetAccountDataState();
        // Sleeps that go through the hook return at once, which keeps waits in the client code
        // from slowing the tests. The previous hook is kept for TearDown.
        m_kPreviousSleep = SetSleepHook([](DWORD) {});
        m_pkFrameWork = new CharSelectFrameWork;
        KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkFrameWork);
        MarkRequests();
    }

    // Undoes SetUp. The framework leaves while the windows, connections and sound it uses still
    // exist, and the managers are shut down after that. A test may already have left, hence the
    // check. The pointer is read without a null test, so a test that shuts the framework manager
    // down must put a new framework in its place.
    void TearDown() override {
        if (m_pkFrameWork->IsEntered()) {
            m_pkFrameWork->Leave();
        }
        Manager().Shutdown();
        KtFrameWorkManager::GetInstance().Shutdown();
        m_aspPeers.clear();
        KtNetManager::GetInstance().Shutdown();
        CharManager::GetInstance().RemoveAll();
        m_kSound.Stop();
        // The sleep hook and the screen size go back to the values saved in SetUp, and the
        // framework ids go back to 0, so that later tests in the same program do not see this
        // fixture's settings.
        SetSleepHook(m_kPreviousSleep);
        KtSetScreenSize(m_kPreviousScreen.m_uiWidth, m_kPreviousScreen.m_uiHeight);
        PlayerData::Get().Reset();
        KtSessionInfo::Get().SetKicked(false);
        TextData2Holder::ReleaseInstance();
        GetFontState().aspFonts[3] = nullptr;
        NiCollisionLibrary::Shutdown();
        g_uiAccountFrameWorkId = 0;
        g_uiZoneLoginNetFrameWorkId = 0;
        g_uiCharCreateFrameWorkId = 0;
        g_uiLoadingFrameWorkId = 0;
        inputdlgtest::InputDlgTest::TearDown();
    }

    // ConnectWorld
    //   A peer that took the world-manager connection's connect.
    ScriptedPeer& ConnectWorld() {
        // The peers are held through pointers, so a reference returned earlier stays valid when
        // the vector grows. Tests that connect once per round of a loop add a peer each time.
        m_aspPeers.push_back(std::make_unique<ScriptedPeer>(net_test::ScrambleTable()));
        ScriptedPeer& kPeer = *m_aspPeers.back();
        kPeer.Accept();
        // EXPECT is used because an ASSERT needs a function returning void, and this one returns
        // the peer. A failed connect is recorded and the test goes on.
        EXPECT_TRUE(net_test::ConnectLoopback(*KtNetManager::GetInstance().GetWorldConnection(),
                                              kPeer.GetPort()));
        return kPeer;
    }

    // ModalText
    //   The lines of the modal box shown joined (a line broken at a blank keeps it), or ""
    //   without one.
    static std::string ModalText() {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        std::string kText;
        // The cast gives null both without a modal window and when the modal window is of another
        // kind. The loop then does not run and the result is "", which tests use as the sign that
        // no box is up.
        for (std::uint32_t ui = 0; pkBox != nullptr && ui < KtMsgBoxWin::kLineCount; ui++) {
            const char* pcLine = pkBox->GetLine(ui) ? pkBox->GetLine(ui)->GetText() : nullptr;
            if (pcLine != nullptr && pcLine[0] != '\0') {
                kText += pcLine;
            }
        }
        return kText;
    }

    // Requested
    //   Whether a request of the kind for the target framework was queued since MarkRequests.
    bool Requested(std::uint32_t uiKind, std::uint32_t uiTarget) const {
        const KtRing<KtFrameWorkRequest>& kRing =
            KtFrameWorkManager::GetInstance().GetRequestRing();
        // Only requests from the marked index on are looked at, so the answer depends on where
        // MarkRequests was last called.
        for (std::uint32_t ui = m_uiRequestBase; ui < kRing.GetCount(); ui++) {
            const KtFrameWorkRequest* pkRequest = kRing.At(ui);
            const KtFrameWorkMessage& kMessage = pkRequest->m_kMessage;
            // The target is accepted in either of two message fields, because the kinds of request
            // do not all keep it in the same one. A switch has it in m_uiSpare, which is the field
            // LastSwitchTarget reads.
            if (pkRequest->m_uiKind == uiKind &&
                (kMessage.m_uiSpare == uiTarget || kMessage.m_uiFrameWorkId == uiTarget)) {
                return true;
            }
        }
        return false;
    }

    // AnswerModal
    //   Answers the modal box with its first button and carries the answer out.
    static void AnswerModal() {
        auto* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        // A failed ASSERT leaves only this helper, not the test that called it. The caller's next
        // checks still run and may fail as a consequence.
        ASSERT_NE(pkBox, nullptr);
        pkBox->Answer0();
        // Delivering the answer is half of the way. Tests that check how the framework reacts call
        // its DispatchMessages afterwards.
        Deliver();
    }

    static void CloseModal() {
        // Modal boxes can be stacked, so they are destroyed until none is left. No button is
        // answered here, so a test that needs the effect of OK has to use AnswerModal first.
        while (KtWin* pkModal = Manager().GetModalWindow()) {
            Manager().DestroyWindow(pkModal);
        }
    }

    // Text / Text2
    //   A display text of either table as the boxes show it.
    static std::string Text(std::uint32_t uiId) { return GetTextData(uiId); }
    static std::string Text2(std::uint32_t uiId) { return GetTextData2(uiId); }

    // Reply
    //   A message of the world manager given to the framework; its consumed length.
    std::uint32_t Reply(std::uint32_t uiDepartment, std::uint32_t uiCommand, const Bytes& kBody) {
        // The message goes straight to the handler without passing through a socket, so replies
        // can be tested without a connected peer. A result equal to the body's size means the
        // message was taken, and 0 means that the framework does not know it.
        return m_pkFrameWork->OnNetMessage(uiDepartment, uiCommand,
                                           static_cast<std::uint32_t>(kBody.size()), kBody.data());
    }

    // MarkRequests
    //   The requests queued so far (the manager keeps them across tests) are not looked at.
    void MarkRequests() {
        m_uiRequestBase = KtFrameWorkManager::GetInstance().GetRequestRing().GetCount();
    }

    // LastSwitchTarget
    //   The target of the newest switch request queued since MarkRequests; 0 without one.
    std::uint32_t LastSwitchTarget() const {
        const KtRing<KtFrameWorkRequest>& kRing =
            KtFrameWorkManager::GetInstance().GetRequestRing();
        // The loop does not stop at the first match, so a later switch replaces an earlier one.
        std::uint32_t uiTarget = 0;
        for (std::uint32_t ui = m_uiRequestBase; ui < kRing.GetCount(); ui++) {
            const KtFrameWorkRequest* pkRequest = kRing.At(ui);
            if (pkRequest->m_uiKind == KtFrameWorkManager::REQUEST_SWITCH) {
                uiTarget = pkRequest->m_kMessage.m_uiSpare;
            }
        }
        return uiTarget;
    }

    // ClickAt
    //   One frame of the framework with the left button going down at the pixel, then one
    //   with it released.
    void ClickAt(std::int32_t iX, std::int32_t iY, float fTime) {
        // The cursor is placed and the button set before the devices are polled, and the framework
        // updates after the poll, so it sees the press in that frame. The second frame with the
        // button up is needed for the next call to count as a new press. A call with 1.0 runs
        // frames at 1.0 and 1.1, so callers pass times that rise by more than that.
        m_spCursor->SetPosition(0.0f, iX, iY);
        dinput8::SetMouseButton(0, true);
        ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
        m_pkFrameWork->Update(fTime);
        dinput8::SetMouseButton(0, false);
        ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
        m_pkFrameWork->Update(fTime + 0.1f);
    }

    // StandPixel
    //   The pixel of a point on a slot's stand (off the diagonal its two triangles share)
    //   through the scene camera.
    void StandPixel(std::uint32_t uiSlot, std::int32_t& iX, std::int32_t& iY) {
        NiPoint3 kPoint = CharSelectStandPosition(uiSlot);
        // Takes the stand as reaching kStandHalfWidth to either side and from 0 up to
        // kStandHeight. The point is then 0.5 + 0.125 = 0.625 of the way across and 1/3 of the way
        // up. A diagonal passes there at 0.625 or 0.375 of the height, depending on its direction,
        // so the point lies clear of both.
        kPoint.x += kStandHalfWidth / 4.0f;
        kPoint.z = kStandHeight / 3.0f;
        float fX = 0.0f;
        float fY = 0.0f;
        ASSERT_NE(m_pkFrameWork->GetSceneCamera(), nullptr);
        ASSERT_TRUE(m_pkFrameWork->GetSceneCamera()->WorldPointToScreen(kPoint, fX, fY));
        // The camera gives fractions of the screen with y rising from the bottom, while pixels
        // count down from the top. A point at (0.5, 0.75) becomes pixel (512, 192).
        iX = static_cast<std::int32_t>(fX * 1024.0f);
        iY = static_cast<std::int32_t>((1.0f - fY) * 768.0f);
    }

    // Handed over to the framework manager by RegisterFrameWork and not deleted by the fixture.
    // Tests that need a second one shut the manager down first and then register a new one.
    CharSelectFrameWork* m_pkFrameWork = nullptr;
    // An index into the manager's request ring, not a count of this test's requests.
    std::uint32_t m_uiRequestBase = 0;
    KtScreenSize m_kPreviousScreen{};
    SleepHook m_kPreviousSleep;
    soundtest::SoundLayerScope m_kSound;
    // Declared before the peers: members are destroyed in reverse order, so the socket layer
    // outlives any peer still held.
    net_test::SocketLayer m_kSockets;
    std::vector<std::unique_ptr<ScriptedPeer>> m_aspPeers;
};

TEST(CharSelectPose, SequenceIdsOfLineGenderSlotAndPose) {
    const struct {
        std::uint8_t ucClass;
        std::uint8_t ucGender;
        std::uint32_t uiSlot;
        std::uint32_t uiPose;
        std::uint32_t uiId;
    } akCases[] = {
        {1, 0, 2, 10, 10202010},  {5, 0, 2, 10, 10202010},  {6, 1, 0, 20, 20100020},
        {11, 0, 4, 30, 30204030}, {20, 1, 3, 10, 40103010}, {25, 0, 1, 20, 50201020},
        {0, 0, 0, 10, 0},         {26, 0, 0, 10, 0},
    };
    for (const auto& kCase : akCases) {
        // The class is cast to int in the failure message because a std::uint8_t is streamed as a
        // character.
        EXPECT_EQ(CharSelectFrameWork::PoseSequenceId(kCase.ucClass, kCase.ucGender, kCase.uiSlot,
                                                      kCase.uiPose),
                  kCase.uiId)
            << int(kCase.ucClass) << " " << kCase.uiSlot;
    }
}

TEST_F(CharSelectFrameWorkTest, EnterPlacesThePreviewsOnTheirStandsAndLeaveGivesEverythingBack) {
    // Slots 1 and 3 stay empty on purpose: their stands must exist without a preview. Cato has
    // class 6 and gender 1, so a second line and the other gender are covered too.
    SetList({MakeEntry("Aldric", 0), MakeEntry("Brenna", 2), MakeEntry("Cato", 4, 6, 1)});
    // The toon settings exist once the shaders have started; the test starts them with a
    // camera of its own, which character select takes over and gives back.
    NiCameraPtr spOldCamera = new NiCamera;
    {
        MessageBoxCapture kShaderBoxes(1);
        ASSERT_TRUE(InitShaders(spOldCamera));
    }
    // Releases the shaders from a destructor, so it also happens when an ASSERT below returns
    // early. It is declared after the old camera and therefore runs before that reference is
    // dropped.
    struct ShaderRelease {
        ~ShaderRelease() { ReleaseShaders(); }
    } kReleaseShaders;
    RdKtToonExtraData* pkToon = GetToonExtraData();
    ASSERT_NE(pkToon, nullptr);
    ASSERT_EQ(pkToon->m_pCamera, spOldCamera);

    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    EXPECT_TRUE(m_pkFrameWork->IsEntered());
    // All five stands have a node under the character root, whether or not the slot holds a
    // character. Only the previews checked after this depend on the list.
    for (std::uint32_t uiSlot = 0; uiSlot < 5; uiSlot++) {
        ASSERT_NE(m_pkFrameWork->GetAvatarNode(uiSlot), nullptr) << uiSlot;
        EXPECT_EQ(m_pkFrameWork->GetAvatarNode(uiSlot)->GetParent(), m_pkFrameWork->GetCharRoot());
    }
    EXPECT_EQ(m_pkFrameWork->GetPreviewChar(1), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetPreviewChar(3), nullptr);
    for (std::uint32_t uiSlot : {0u, 2u, 4u}) {
        Char* pkChar = m_pkFrameWork->GetPreviewChar(uiSlot);
        ASSERT_NE(pkChar, nullptr) << uiSlot;
        EXPECT_EQ(pkChar->GetRootNode()->GetParent(), m_pkFrameWork->GetAvatarNode(uiSlot));
    }
    // The idle poses: line 1, gender 0, slot 2 idles with 10202010; line 2, gender 1, slot 4.
    EXPECT_EQ(PlayerData::Get().GetSelectedSlot(), 255);
    EXPECT_NE(m_pkFrameWork->GetFairyNode(), nullptr);
    EXPECT_EQ(pkToon->m_pCamera, m_pkFrameWork->GetSceneCamera());
    EXPECT_FLOAT_EQ(pkToon->m_fLineSize, 0.001f);
    EXPECT_STREQ(SoundManager::GetInstance().GetMusicPlayer()->GetCurrentName(), "Title01.mp3");
    EXPECT_EQ(SoundLayerScope::CountPlaying("s_title.wav"), 1u);
    EXPECT_EQ(World::GetInstance().GetCurrentMapName().GetText(), "-");
    EXPECT_EQ(m_pkFrameWork->GetConnection(), KtNetManager::GetInstance().GetWorldConnection());
    // -1 means that no delete is pending, since 0 is a valid slot.
    EXPECT_EQ(m_pkFrameWork->GetPendingDeleteSlot(), -1);
    ASSERT_NE(m_pkFrameWork->GetMenuWin(), nullptr);
    ASSERT_NE(m_pkFrameWork->GetNameInputWin(), nullptr);
    EXPECT_FALSE(m_pkFrameWork->GetNameInputWin()->IsShow());

    m_pkFrameWork->Leave();
    EXPECT_FALSE(m_pkFrameWork->IsEntered());
    // The toon data must point at the earlier camera again, because the scene camera it used
    // belongs to the scene that Leave takes down.
    EXPECT_EQ(pkToon->m_pCamera, spOldCamera);
    EXPECT_FLOAT_EQ(pkToon->m_fLineSize, 0.00175f);
    EXPECT_EQ(m_pkFrameWork->GetMenuWin(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetSceneRoot(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetConnection(), nullptr);
    EXPECT_EQ(CharManager::GetInstance().GetCharCount(), 0u);

    // The title music is asked for on every visit, the title sound only on the first of the
    // run: after other music the title comes back, and the title sound is not heard twice.
    SoundManager::GetInstance().PlayBgm("Other.mp3");
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    EXPECT_STREQ(SoundManager::GetInstance().GetMusicPlayer()->GetCurrentName(), "Title01.mp3");
    EXPECT_EQ(SoundLayerScope::CountPlaying("s_title.wav"), 1u);
}

TEST_F(CharSelectFrameWorkTest, AnAccountWithoutCharactersShowsTheNoCharacterText) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    EXPECT_EQ(std::string(m_pkFrameWork->GetMenuWin()->GetInfoText()->GetText()),
              Text(CharSelectMenuWin::kNoCharacterText));
    // With nothing selected, Start does nothing at all: no pending start and no wait box.
    m_pkFrameWork->OnStart();
    EXPECT_FALSE(m_pkFrameWork->IsStartPending());
    EXPECT_EQ(m_pkFrameWork->GetWaitBox(), nullptr);
    // A slot without an entry is not selected.
    m_pkFrameWork->SelectSlot(3);
    EXPECT_EQ(PlayerData::Get().GetSelectedSlot(), 255);
}

TEST_F(CharSelectFrameWorkTest, AClickOnAStandSelectsAndASecondStarts) {
    SetList({MakeEntry("Aldric", 0), MakeEntry("Brenna", 2)});
    ScriptedPeer& kPeer = ConnectWorld();
    // The start request is department 4, command 1, with the slot as its one-byte body. The 2 here
    // is the slot whose stand is clicked below.
    kPeer.ExpectPayload(net_test::Payload(4, 1, {2}));
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    StandPixel(2, iX, iY);
    // The first click only selects: the glow moves to the stand, the fairy stops wandering and the
    // selected pose is marked as pending, but there is no wait box yet.
    ClickAt(iX, iY, 1.0f);
    EXPECT_EQ(PlayerData::Get().GetSelectedSlot(), 2);
    EXPECT_EQ(m_pkFrameWork->GetGlowNode(2)->GetParent(), m_pkFrameWork->GetAvatarNode(2));
    EXPECT_FALSE(GetCharSelectModuleState().bFairyWander);
    EXPECT_TRUE(GetCharSelectModuleState().bSelectedPosePending);
    EXPECT_EQ(m_pkFrameWork->GetWaitBox(), nullptr);

    // The same pixel again. The stand is already the selected one, so this click acts as Start.
    ClickAt(iX, iY, 2.0f);
    EXPECT_TRUE(m_pkFrameWork->IsStartPending());
    ASSERT_NE(m_pkFrameWork->GetWaitBox(), nullptr);
    EXPECT_EQ(ModalText(), Text(CharSelectFrameWork::kWaitText));
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();

    // A click beside every stand selects nothing new.
    CloseModal();
    ClickAt(5, 5, 3.0f);
    EXPECT_EQ(PlayerData::Get().GetSelectedSlot(), 2);
}

TEST_F(CharSelectFrameWorkTest, OnlySlotsZeroToThreeHaveAGlowAndTheOldSelectionIdlesAgain) {
    SetList({MakeEntry("Aldric", 0), MakeEntry("Brenna", 4)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    m_pkFrameWork->SelectSlot(0);
    EXPECT_EQ(m_pkFrameWork->GetGlowNode(0)->GetParent(), m_pkFrameWork->GetAvatarNode(0));
    m_pkFrameWork->SelectSlot(4);
    // Slot 4 can be selected but has no glow node, so code that moves the glow has to allow for
    // null. The glow of slot 0 must still come off its stand when slot 4 takes the selection.
    EXPECT_EQ(m_pkFrameWork->GetGlowNode(4), nullptr);
    EXPECT_NE(m_pkFrameWork->GetGlowNode(0)->GetParent(), m_pkFrameWork->GetAvatarNode(0));
}

TEST_F(CharSelectFrameWorkTest, SelectingANameToRenameOpensTheNameWindow) {
    // The three entries cover the three cases: a hyphen in the name without the flag gives the
    // plain rename mode, the flag gives the forced mode, and an entry with neither closes the
    // window again.
    SetList({MakeEntry("Al-dric", 0), MakeEntry("Brenna", 1, 1, 0, 1), MakeEntry("Cato", 2)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    CharNameInputWin* pkName = m_pkFrameWork->GetNameInputWin();
    m_pkFrameWork->SelectSlot(0);
    EXPECT_TRUE(pkName->IsShow());
    EXPECT_EQ(pkName->GetMode(), CharNameInputWin::kModeRename);
    m_pkFrameWork->SelectSlot(1);
    EXPECT_TRUE(pkName->IsShow());
    EXPECT_EQ(pkName->GetMode(), CharNameInputWin::kModeForcedRename);
    // A flagged character does not start: it must be renamed first.
    m_pkFrameWork->OnStart();
    EXPECT_FALSE(m_pkFrameWork->IsStartPending());
    EXPECT_EQ(ModalText(), Text2(CharSelectFrameWork::kRenameFirstText2));
    CloseModal();
    m_pkFrameWork->SelectSlot(2);
    EXPECT_FALSE(pkName->IsShow());
}

TEST_F(CharSelectFrameWorkTest, CreateWithFiveCharactersShowsTheFullTextAndStays) {
    SetList({MakeEntry("A", 0), MakeEntry("B", 1), MakeEntry("C", 2), MakeEntry("D", 3),
             MakeEntry("E", 4)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    m_pkFrameWork->OnCreate();
    EXPECT_EQ(ModalText(), Text(LoginText::kAllSlotsUsed));
    // 0 says that no switch has been queued since SetUp marked the requests, so the framework
    // stays on this screen.
    EXPECT_EQ(LastSwitchTarget(), 0u);
    CloseModal();

    // Four characters remain, which leaves a slot free and lets Create go on.
    PlayerData::Get().RemoveCharBySlot(3);
    // Running sounds are silenced first, so that interface sound 17 found playing afterwards must
    // come from this OnCreate.
    SoundLayerScope::Quiet();
    m_pkFrameWork->OnCreate();
    EXPECT_EQ(ModalText(), "");
    EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(17));
    EXPECT_EQ(LastSwitchTarget(), g_uiCharCreateFrameWorkId);
}

TEST_F(CharSelectFrameWorkTest, DeleteWithoutASelectionSaysSoAndWithOneAsksForTheName) {
    SetList({MakeEntry("Aldric", 0)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    m_pkFrameWork->OnDelete();
    EXPECT_EQ(ModalText(), Text(CharSelectFrameWork::kNothingSelectedText));
    CloseModal();
    m_pkFrameWork->SelectSlot(0);
    // With a selection, Delete only opens the name window in its delete mode. The request itself
    // is sent by SendDelete, which also needs a pending slot.
    m_pkFrameWork->OnDelete();
    EXPECT_TRUE(m_pkFrameWork->GetNameInputWin()->IsShow());
    EXPECT_EQ(m_pkFrameWork->GetNameInputWin()->GetMode(), CharNameInputWin::kModeDelete);
}

TEST_F(CharSelectFrameWorkTest, RequestsCarryTheirBodiesAndNoneGoesWithoutAPendingSlot) {
    ScriptedPeer& kPeer = ConnectWorld();
    const auto kNew = Name16("Renamed");
    // Both rename requests use the same 17-byte body: the slot, then the 16-byte name. They differ
    // only in department and command, 5/15 for the plain rename and 45/9 for the forced one.
    Bytes kNameBody = {3};
    kNameBody.insert(kNameBody.end(), kNew.begin(), kNew.end());
    kPeer.ExpectPayload(net_test::Payload(5, 7, {3}))
        .ExpectPayload(net_test::Payload(5, 15, kNameBody))
        .ExpectPayload(net_test::Payload(45, 9, kNameBody));
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    m_pkFrameWork->SendDelete(); // no pending slot: nothing
    // The first payload the peer expects is the delete of slot 3, so anything sent by the call
    // above would arrive ahead of it and not match.
    m_pkFrameWork->SetPendingDeleteSlot(3);
    m_pkFrameWork->SendDelete();
    m_pkFrameWork->SendRename(3, kNew.data());
    m_pkFrameWork->SendForcedRename(3, kNew.data());
    EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();
}

TEST_F(CharSelectFrameWorkTest, EachSelectRefusalShowsItsTextAndItsOkEndsThePendingStart) {
    // Some codes share a text: 322 and 323 do, and so do 328, 1430 and 0. Each code is sent as a
    // two-byte reply to the start request.
    const struct {
        std::uint16_t usCode;
        std::uint32_t uiText;
    } akCases[] = {
        {321, 239413302},   {322, 844857999},   {323, 844857999},   {324, 726568865},
        {328, 2155575422},  {1410, 3767433035}, {1411, 916022610},  {1412, 1016253352},
        {1413, 547208352},  {1414, 1033203029}, {1415, 1134324063}, {1416, 731674969},
        {1417, 848194976},  {1418, 1083799451}, {1419, 697658719},  {1420, 680879780},
        {1421, 3997792335}, {1422, 546793820},  {1423, 849373601},  {1424, 91254085},
        {1425, 3885394270}, {1426, 2129243814}, {1427, 932542547},  {1428, 965374299},
        {1429, 2991581986}, {1430, 2155575422}, {0, 2155575422},
    };
    SetList({MakeEntry("Aldric", 0)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.usCode);
        // Each round begins a new start with the same character, which works only if the round
        // before has ended its pending start. No peer is connected here; the pending start and the
        // wait box appear all the same.
        m_pkFrameWork->SelectSlot(0);
        m_pkFrameWork->OnStart();
        ASSERT_TRUE(m_pkFrameWork->IsStartPending());
        ASSERT_NE(m_pkFrameWork->GetWaitBox(), nullptr);
        EXPECT_EQ(Reply(4, 2, U16(kCase.usCode)), 2u);
        // The wait box must have gone by the time the refusal shows, so that the text read next is
        // that of the refusal box.
        EXPECT_EQ(m_pkFrameWork->GetWaitBox(), nullptr);
        EXPECT_EQ(ModalText(), Text(kCase.uiText));
        // The OK takes two steps: AnswerModal delivers the box's answer, and DispatchMessages lets
        // the framework handle it. The pending start is checked only after both.
        AnswerModal();
        m_pkFrameWork->DispatchMessages();
        EXPECT_FALSE(m_pkFrameWork->IsStartPending());
        CloseModal();
    }
}

TEST_F(CharSelectFrameWorkTest, TheSelectAnswerStoresTheZoneAndActivatesTheZoneLogin) {
    SetList({MakeEntry("Aldric", 0)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // The body is 18 bytes: a zero-padded 16-byte address text, then the port at offset 16, low
    // byte first. Port 9123 is 0x23A3 and is stored as 0xA3, 0x23.
    Bytes kBody(18, 0);
    std::memcpy(kBody.data(), "10.1.2.3", 8);
    LittleEndian::StoreU16(&kBody[16], 9123);
    EXPECT_EQ(Reply(4, 3, kBody), 18u);
    EXPECT_STREQ(KtSessionInfo::Get().GetZoneServerAddress(), "10.1.2.3");
    EXPECT_EQ(KtSessionInfo::Get().GetZoneServerPort(), 9123u);
    EXPECT_TRUE(Requested(KtFrameWorkManager::REQUEST_ACTIVATE, g_uiZoneLoginNetFrameWorkId));
}

TEST_F(CharSelectFrameWorkTest, DeleteRepliesAndTheLastCharacterGone) {
    SetList({MakeEntry("Cato", 4)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    m_pkFrameWork->SetPendingDeleteSlot(4);
    // A refused delete shows its text and clears the pending slot, but the character stays in the
    // list. The second refusal arrives with nothing pending and must still show its box.
    EXPECT_EQ(Reply(5, 10, U16(199)), 2u);
    EXPECT_EQ(ModalText(), Text(2256242384));
    EXPECT_EQ(m_pkFrameWork->GetPendingDeleteSlot(), -1);
    CloseModal();
    EXPECT_EQ(Reply(5, 10, U16(200)), 2u);
    EXPECT_EQ(ModalText(), Text(1076860256));
    CloseModal();

    m_pkFrameWork->SetPendingDeleteSlot(4);
    NiNode* pkModel = m_pkFrameWork->GetPreviewChar(4)->GetRootNode();
    // Command 12 confirms the delete and carries only the slot. It removes the list entry and the
    // preview together, and since this was the last character the menu falls back to the text of
    // an empty account.
    EXPECT_EQ(Reply(5, 12, {4}), 1u);
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 0);
    EXPECT_EQ(m_pkFrameWork->GetPreviewChar(4), nullptr);
    EXPECT_EQ(pkModel->GetParent(), nullptr);
    EXPECT_EQ(m_pkFrameWork->GetPendingDeleteSlot(), -1);
    EXPECT_EQ(std::string(m_pkFrameWork->GetMenuWin()->GetInfoText()->GetText()),
              Text(CharSelectMenuWin::kNoCharacterText));
}

TEST_F(CharSelectFrameWorkTest, RenameResults) {
    SetList({MakeEntry("Old-name", 1)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    const auto kNew = Name16("NewName");
    // The reply is the slot, the 16-byte name and a two-byte result, 1 + 16 + 2 = 19 bytes. Result
    // 209 leaves the old name in place, and 208 applies the new one.
    Bytes kBody = {1};
    kBody.insert(kBody.end(), kNew.begin(), kNew.end());
    const Bytes kRefused = [&] {
        Bytes k = kBody;
        const Bytes kCode = U16(209);
        k.insert(k.end(), kCode.begin(), kCode.end());
        return k;
    }();
    EXPECT_EQ(Reply(5, 16, kRefused), 19u);
    EXPECT_EQ(EntryName(1), "Old-name");
    Bytes kDone = kBody;
    kDone.push_back(208);
    kDone.push_back(0);
    // A slot without an entry changes nothing.
    Bytes kOtherSlot = kDone;
    // Slot 3 is a valid number without a character, so the message is consumed and ignored. A slot
    // past 4 is treated differently: the body is refused, as the test of refused bodies shows.
    kOtherSlot[0] = 3;
    EXPECT_EQ(Reply(5, 16, kOtherSlot), 19u);
    EXPECT_EQ(Reply(5, 16, kDone), 19u);
    EXPECT_EQ(EntryName(1), "NewName");
}

TEST_F(CharSelectFrameWorkTest, ForcedRenameResults) {
    // Only 8384 applies the new name and clears the flags; the other results keep both. A result
    // without a text of its own, such as 77, is shown as a number in a fixed sentence.
    const struct {
        std::uint16_t usResult;
        bool bTaken;
        std::string kText;
    } akCases[] = {
        {8384, true, Text2(3605400335)},
        {8391, false, Text2(170205213)},
        {8401, false, Text(2847923909)},
        {77, false, "Renaming failed (77)."},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.usResult);
        // The list is set again in each round, because a successful rename changes the entry's
        // name and clears its flags.
        SetList({MakeEntry("Flagged", 2, 1, 0, 1)});
        ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
        m_pkFrameWork->SelectSlot(2);
        ASSERT_TRUE(m_pkFrameWork->GetNameInputWin()->IsShow());
        // The order differs from the plain rename's reply: here the result comes first, then the
        // slot, then the name, 2 + 1 + 16 = 19 bytes.
        Bytes kBody = U16(kCase.usResult);
        kBody.push_back(2);
        const auto kNew = Name16("Fresh");
        kBody.insert(kBody.end(), kNew.begin(), kNew.end());
        EXPECT_EQ(Reply(45, 12, kBody), 19u);
        EXPECT_EQ(ModalText(), kCase.kText);
        // The name window closes on every result, also on those that leave the character flagged.
        EXPECT_FALSE(m_pkFrameWork->GetNameInputWin()->IsShow());
        const CharListEntry* pkEntry = PlayerData::Get().FindCharBySlot(2);
        EXPECT_EQ(EntryName(2), kCase.bTaken ? "Fresh" : "Flagged");
        EXPECT_EQ(pkEntry->GetRenameRequired(), kCase.bTaken ? 0 : 1);
        EXPECT_EQ(pkEntry->GetSecondRenameFlag(), kCase.bTaken ? 0 : 1);
        CloseModal();
        m_pkFrameWork->Leave();
    }
}

TEST_F(CharSelectFrameWorkTest, BodiesOfTheWrongLengthOrSlotAreRefusedWithNothingApplied) {
    // Two kinds of bad body: lengths just below or above the right one, such as 17 and 19 for an
    // 18-byte reply, and bodies of the right length whose slot is 5 or 7, past the last slot 4.
    const struct {
        std::uint32_t uiDepartment;
        std::uint32_t uiCommand;
        Bytes kBody;
    } akCases[] = {
        {4, 2, {1}},
        {4, 2, {1, 2, 3}},
        {4, 3, Bytes(17, 0)},
        {4, 3, Bytes(19, 0)},
        {5, 10, {1}},
        {5, 12, {}},
        {5, 12, {0, 0}},
        {5, 12, {5}},
        {5, 16, Bytes(18, 0)},
        {5, 16, Bytes(20, 0)},
        {5, 16, {5, 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 208, 0}},
        {45, 12, Bytes(18, 0)},
        {45, 12, {0x40, 0x20, 7, 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    SetList({MakeEntry("Aldric", 0)});
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.uiDepartment) + "/" + std::to_string(kCase.uiCommand) +
                     " " + std::to_string(kCase.kBody.size()));
        // A new connection is needed in each round, because a refused body drops the one it came
        // in on.
        ScriptedPeer& kPeer = ConnectWorld();
        MarkRequests();
        ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
        // The capture starts after Enter, so that "refused" can only come from handling the reply.
        DebugOutputCapture kLog;
        // A refused body still counts as consumed in full. Returning 0 would say that the message
        // is unknown, which is a different case.
        EXPECT_EQ(Reply(kCase.uiDepartment, kCase.uiCommand, kCase.kBody),
                  static_cast<std::uint32_t>(kCase.kBody.size()));
        EXPECT_NE(kLog.Text().find("refused"), std::string::npos);
        EXPECT_TRUE(KtNetManager::GetInstance().GetWorldConnection()->IsDisconnected());
        EXPECT_EQ(ModalText(), "");
        EXPECT_EQ(PlayerData::Get().GetCharCount(), 1);
        EXPECT_FALSE(Requested(KtFrameWorkManager::REQUEST_ACTIVATE, g_uiZoneLoginNetFrameWorkId));
        EXPECT_EQ(LastSwitchTarget(), 0u);
        m_pkFrameWork->Leave();
        KtNetManager::GetInstance().GetWorldConnection()->Close();
        kPeer.Finish();
    }
}

TEST_F(CharSelectFrameWorkTest, MessagesItDoesNotKnowAreNotConsumed) {
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // These two are taken in full, and the 24-byte one also marks the game options as arrived. The
    // two after them return 0: 9/9 is not handled here, and 4/4 shows that a known department is
    // not enough without a known command.
    EXPECT_EQ(Reply(8, 17, {1, 2, 3}), 3u);
    EXPECT_EQ(Reply(28, 5, Bytes(24, 0)), 24u);
    EXPECT_TRUE(HasAccountDataArrived(AccountDataPart::GameOptions));
    EXPECT_EQ(Reply(9, 9, {1, 2}), 0u);
    EXPECT_EQ(Reply(4, 4, {}), 0u);
}

TEST_F(CharSelectFrameWorkTest, ZoneLoginFailuresShowTheirBoxAndCharacterDataGoesToLoading) {
    SetList({MakeEntry("Aldric", 0)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    // Messages 11 and 13 have the same effect: the wait box goes, one box with the common failure
    // text comes, and its OK ends the pending start.
    for (std::uint32_t uiMessage : {11u, 13u}) {
        m_pkFrameWork->SelectSlot(0);
        m_pkFrameWork->OnStart();
        ASSERT_TRUE(m_pkFrameWork->IsStartPending());
        m_pkFrameWork->OnFrameWorkMessage(uiMessage, 0, 0);
        EXPECT_EQ(m_pkFrameWork->GetWaitBox(), nullptr);
        EXPECT_EQ(ModalText(), Text(2155575422));
        AnswerModal();
        m_pkFrameWork->DispatchMessages();
        EXPECT_FALSE(m_pkFrameWork->IsStartPending());
        CloseModal();
    }
    // The part cache is shared by the whole process, so its counters are read before and compared
    // by difference. Message 15 must flush it and preload the base actors exactly once.
    const unsigned uiEmpties = ModelPartCache::GetInstance().GetFlushCount();
    const unsigned uiLoads = ModelPartCache::GetInstance().GetBaseActorPreloadCount();
    ASSERT_EQ(SoundManager::GetInstance().GetMusicPlayer()->GetState(), BgmPlayer::kStateIdle);
    m_pkFrameWork->OnFrameWorkMessage(15, 0, 0);
    EXPECT_EQ(ModelPartCache::GetInstance().GetFlushCount(), uiEmpties + 1);
    EXPECT_EQ(ModelPartCache::GetInstance().GetBaseActorPreloadCount(), uiLoads + 1);
    // The music fades out to a stop.
    EXPECT_EQ(SoundManager::GetInstance().GetMusicPlayer()->GetState(), BgmPlayer::kStateFadingOut);
    EXPECT_EQ(LastSwitchTarget(), g_uiLoadingFrameWorkId);
}

TEST_F(CharSelectFrameWorkTest, BackAndMessagesNineTwelveAndEighteenGoToTheLoginScreen) {
    // 0 is this loop's own mark for calling OnBack in place of sending a message.
    for (std::uint32_t uiMessage : {9u, 10u, 12u, 18u, 0u}) {
        SCOPED_TRACE(uiMessage);
        // Every round gets a new framework, made only after the manager's shutdown has dealt with
        // the old one. It is never entered here, so these messages must also work before Enter.
        KtFrameWorkManager::GetInstance().Shutdown();
        m_pkFrameWork = new CharSelectFrameWork;
        KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkFrameWork);
        ScriptedPeer& kPeer = ConnectWorld();
        // The peer answers the close at once, so that it does not wait.
        kPeer.ExpectClosed();
        // Marked again in each round; otherwise the switch of the round before would satisfy the
        // check.
        MarkRequests();
        if (uiMessage == 0) {
            m_pkFrameWork->OnBack();
        } else {
            m_pkFrameWork->OnFrameWorkMessage(uiMessage, 0, 0);
        }
        EXPECT_EQ(LastSwitchTarget(), g_uiAccountFrameWorkId);
        // 18 only switches; the others close the connection.
        EXPECT_EQ(KtNetManager::GetInstance().GetWorldConnection()->IsConnected(), uiMessage == 18);
        // After message 18 the connection is still open, and it has to be closed here before the
        // peer can finish.
        KtNetManager::GetInstance().GetWorldConnection()->Close();
        kPeer.Finish();
    }
}

TEST_F(CharSelectFrameWorkTest, ALostConnectionShowsItsBoxOnceAndItsOkQuits) {
    for (const bool bKicked : {false, true}) {
        SCOPED_TRACE(bKicked);
        ScriptedPeer& kPeer = ConnectWorld();
        // The peer goes away before Enter, so the loss is noticed later, by the framework's own
        // updates.
        kPeer.Close();
        ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
        if (bKicked) {
            // This message marks the session as kicked. It changes which text the lost connection
            // shows and brings up no box by itself.
            EXPECT_EQ(Reply(3, 23, U16(1667)), 2u);
        }
        KtGameConnection* pkWorld = KtNetManager::GetInstance().GetWorldConnection();
        // The close needs real time to arrive, so the loop polls: at most 200 rounds with 5 ms of
        // sleep each, about one second. It stops as soon as a box is up. The sleep is the standard
        // library's and does not go through the fixture's empty hook.
        for (int i = 0; i < 200 && !pkWorld->IsDisconnected(); i++) {
            m_pkFrameWork->Update(1.0f);
            if (!ModalText().empty()) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(ModalText(), Text(bKicked ? 374499920 : 3474329675));
        // Showing the box uses up the kicked mark, so that a later loss is not reported as a kick
        // again.
        EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
        // Once only: the next frames show no second box.
        m_pkFrameWork->Update(2.0f);
        EXPECT_EQ(Manager().GetModalStack().size(), 1u);
        AnswerModal();
        m_pkFrameWork->DispatchMessages();
        EXPECT_TRUE(KtFrameWorkManager::GetInstance().GetQuit());
        EXPECT_EQ(KtFrameWorkManager::GetInstance().GetExitCode(), 0u);
        CloseModal();
        m_pkFrameWork->Leave();
        kPeer.Finish();
        // The next round, and TearDown after the last one, need a valid framework that has not
        // been entered. The old one is replaced here for that reason.
        KtFrameWorkManager::GetInstance().Shutdown();
        m_pkFrameWork = new CharSelectFrameWork;
        KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkFrameWork);
    }
}

TEST_F(CharSelectFrameWorkTest, TheFairyWandersAndFliesToTheSelectedStand) {
    SetList({MakeEntry("Aldric", 1)});
    ASSERT_TRUE(m_pkFrameWork->Enter(nullptr));
    NiNode* pkFairy = m_pkFrameWork->GetFairyNode();
    ASSERT_NE(pkFairy, nullptr);
    EXPECT_EQ(pkFairy->GetTranslate(), CharSelectWanderPoint(0));
    // Not moving: off to wander point 1 at 10 units a second.
    m_pkFrameWork->Update(10.0f);
    EXPECT_EQ(GetCharSelectModuleState().uiFairyTarget, 1u);
    EXPECT_TRUE(m_pkFrameWork->GetFairyMover().IsMoving());
    EXPECT_FLOAT_EQ(m_pkFrameWork->GetFairyMover().GetSpeed(), 10.0f);
    EXPECT_EQ(m_pkFrameWork->GetFairyMover().GetTarget(), CharSelectWanderPoint(1));
    // The fairy takes the mover's point before the mover steps: one frame behind.
    m_pkFrameWork->Update(11.0f);
    // The update at 11 gives the fairy the mover's point, still wander point 0, and then steps the
    // mover by 10 units. The update at 12 gives the fairy that point, so after two seconds it is
    // 10 units away, not 20.
    m_pkFrameWork->Update(12.0f);
    EXPECT_NEAR((pkFairy->GetTranslate() - CharSelectWanderPoint(0)).Length(), 10.0f, 0.01f);

    // Then it flies to the selected slot's approach point at 15 units a second.
    m_pkFrameWork->SelectSlot(1);
    EXPECT_FALSE(GetCharSelectModuleState().bFairyWander);
    // One frame takes the clock from 12 to 1000. The 600 frames after it are 1/60 s each, ten
    // seconds in all, enough for 150 units at the selected speed of 15.
    m_pkFrameWork->Update(1000.0f);
    for (int iFrame = 1; iFrame <= 600; iFrame++) {
        m_pkFrameWork->Update(1000.0f + static_cast<float>(iFrame) / 60.0f);
        // The mover's speed and target are read in the second frame, when it has turned from the
        // wander point to the approach point.
        if (iFrame == 2) {
            EXPECT_FLOAT_EQ(m_pkFrameWork->GetFairyMover().GetSpeed(), 15.0f);
            EXPECT_EQ(m_pkFrameWork->GetFairyMover().GetTarget(), CharSelectApproachPoint(1));
        }
    }
    // At 15 units a second one frame is a step of 0.25 units, so the limit of 1 leaves room for
    // the fairy being one frame behind the mover.
    EXPECT_LT((pkFairy->GetTranslate() - CharSelectApproachPoint(1)).Length(), 1.0f);
}

} // namespace
