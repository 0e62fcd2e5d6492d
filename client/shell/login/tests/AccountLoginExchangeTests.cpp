// The login-server exchange of the account framework against a scripted login server: the
// bytes of every sender, each handler's effect, and the refusal of bodies that do not match
// their layout.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/services/DisplayText.h"
#include "client/shell/login/AccountWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/shell/login/tests/AccountTestSupport.h"
#include "client/ui/KtFrameWorkSet.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using namespace accounttest;
using net_test::Join;
using net_test::Payload;

constexpr std::uint16_t kSeed = 600; // scrambling starts at 600 mod 499 = 101

// The client's messages after the seed: 3/1, then 3/32 and 3/4 after the prompt.
Bytes VersionPayload() {
    return Payload(3, 1, {0xD6, 0x07, 4, 27, 0});
}

Bytes CredentialsPayload(const std::string& kToken, const std::string& kChannel) {
    Bytes kBody(85, 0);
    std::memcpy(kBody.data(), kToken.data(), kToken.size());
    std::memcpy(kBody.data() + 65, kChannel.data(), kChannel.size());
    return Payload(3, 32, kBody);
}

Bytes ClientKeyPayload() {
    Bytes kBody{29};
    const std::string kKey = AccountFrameWork::kDefaultClientVersionKey;
    kBody.insert(kBody.end(), kKey.begin(), kKey.end());
    kBody.push_back(0);
    return Payload(3, 4, kBody);
}

// The 3/12 body: status, address (16 bytes), port, session block (64 bytes of 0x40 + i).
Bytes WorldAnswer(std::uint8_t ucStatus, const std::string& kAddress, std::uint16_t usPort) {
    Bytes kBody{ucStatus};
    std::string kHost = kAddress;
    kHost.resize(16, '\0');
    kBody.insert(kBody.end(), kHost.begin(), kHost.end());
    kBody.push_back(static_cast<std::uint8_t>(usPort & 0xFF));
    kBody.push_back(static_cast<std::uint8_t>(usPort >> 8));
    for (std::uint8_t i = 0; i < 64; i++) {
        kBody.push_back(static_cast<std::uint8_t>(0x40 + i));
    }
    return kBody;
}

using AccountExchangeTest = AccountTest;

TEST_F(AccountExchangeTest, SeedAndPromptAreAnsweredWithVersionTokenChannelAndKey) {
    KtSessionInfo::Get().SetLauncherToken("TESTTOKEN0001");
    m_kPeer.Accept()
        .Send(net_test::Frame(2, 7, {kSeed & 0xFF, kSeed >> 8}))
        .SetScrambleIndex(kSeed % 499)
        .ExpectPayload(VersionPayload())
        .Send(net_test::Frame(3, 3))
        .ExpectPayload(CredentialsPayload("TESTTOKEN0001", "Original"))
        .ExpectPayload(ClientKeyPayload());
    ASSERT_TRUE(EnterConnected());
    UpdateUntil([&] { return m_kPeer.GetFrames().size() >= 3; });
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
}

TEST_F(AccountExchangeTest, AChannelOfTwentyCharactersGoesWithoutTerminatorAndTheKeyIsASetting) {
    const std::string kChannel = "ABCDEFGHIJKLMNOPQRST";
    m_spFrameWork->SetChannelName((kChannel + "UVW").c_str());
    EXPECT_EQ(std::string(m_spFrameWork->GetChannelName()), kChannel);
    m_spFrameWork->SetClientVersionKey("FEDCBA9876543210FEDCBA987654");
    Bytes kKeyBody{29};
    const std::string kKey = "FEDCBA9876543210FEDCBA987654";
    kKeyBody.insert(kKeyBody.end(), kKey.begin(), kKey.end());
    kKeyBody.push_back(0);
    m_kPeer.Accept()
        .ExpectPayload(CredentialsPayload("", kChannel))
        .ExpectPayload(Payload(3, 4, kKeyBody));
    ASSERT_TRUE(EnterConnected());
    EXPECT_EQ(Deliver(3, 3, {1, 2, 3}), 3u);
    Login()->CheckSend();
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    // Null and empty settings fall back to the defaults.
    m_spFrameWork->SetChannelName("");
    m_spFrameWork->SetClientVersionKey(nullptr);
    EXPECT_STREQ(m_spFrameWork->GetChannelName(), "Original");
    EXPECT_STREQ(m_spFrameWork->GetClientVersionKey(), "0123456789ABCDEF0123456789AB");
}

TEST_F(AccountExchangeTest, TheWorldListShowsTheListAndKeepsSixteenCharacterNamesWhole) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    const Bytes kBody = WorldListBody({{1, "Aster", 6}, {7, "ABCDEFGHIJKLMNOP", 9}});
    EXPECT_EQ(Deliver(3, 10, kBody), kBody.size());
    const KtSessionInfo& kSession = KtSessionInfo::Get();
    ASSERT_EQ(kSession.GetWorldCount(), 2u);
    EXPECT_STREQ(kSession.GetWorld(1)->m_acName, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(kSession.GetWorld(1)->m_ucNumber, 7);
    EXPECT_EQ(kSession.GetWorld(1)->m_ucStatus, 9);
    EXPECT_TRUE(m_spFrameWork->GetWorldSelectWin()->IsShow());
    EXPECT_FALSE(m_spFrameWork->GetAccountWin()->IsShow());
    EXPECT_EQ(m_spFrameWork->GetWorldSelectWin()->GetShownStatusIcon(1),
              WorldSelectWin::ICON_NORMAL);

    // n = 0 empties the list and shows the window empty.
    Manager().HideWindow(m_spFrameWork->GetWorldSelectWin());
    EXPECT_EQ(Deliver(3, 10, {0}), 1u);
    EXPECT_EQ(kSession.GetWorldCount(), 0u);
    EXPECT_TRUE(m_spFrameWork->GetWorldSelectWin()->IsShow());
    EXPECT_EQ(m_spFrameWork->GetWorldSelectWin()->GetShownStatusIcon(0), WorldSelectWin::ICON_NONE);
}

TEST_F(AccountExchangeTest, AWorldListUpdateReplacesTheListAndRefreshesTheShownIcons) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    Deliver(3, 10, WorldListBody({{1, "Aster", 6}}));
    EXPECT_EQ(m_spFrameWork->GetWorldSelectWin()->GetShownStatusIcon(0), WorldSelectWin::ICON_GOOD);
    Deliver(3, 28, WorldListBody({{1, "Aster", 1}}));
    EXPECT_EQ(KtSessionInfo::Get().GetWorld(0)->m_ucStatus, 1);
    EXPECT_EQ(m_spFrameWork->GetWorldSelectWin()->GetShownStatusIcon(0),
              WorldSelectWin::ICON_CHECK);
}

TEST_F(AccountExchangeTest, AnAcceptedWorldHandsTheWorldManagerItsAddressAndStartsWorldSelect) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    DebugOutputCapture kLog;
    m_kPeer.ExpectClosed();
    EXPECT_EQ(Deliver(3, 12, WorldAnswer(6, "10.1.2.3", 9123)), 83u);
    EXPECT_STREQ(World()->GetHost(), "10.1.2.3");
    EXPECT_EQ(World()->GetPort(), 9123u);
    const std::uint8_t* pucBlock = PlayerData::Get().GetWorldLoginBlock();
    for (std::uint8_t i = 0; i < 64; i++) {
        EXPECT_EQ(pucBlock[i], 0x40 + i);
    }
    EXPECT_FALSE(Login()->IsConnected());
    EXPECT_FALSE(m_spFrameWork->IsWorldChoicePending());
    const KtFrameWorkRequest kRequest = LastRequest();
    EXPECT_EQ(kRequest.m_uiKind, KtFrameWorkManager::REQUEST_ACTIVATE);
    EXPECT_EQ(kRequest.m_kMessage.m_uiFrameWorkId, g_uiLoginWorldNetFrameWorkId);
    EXPECT_TRUE(m_spFrameWork->IsEntered());
    // The trace names the answer and never the session block's bytes.
    EXPECT_NE(kLog.Text().find("server_ack\n"), std::string::npos);
    EXPECT_EQ(kLog.Text().find("@AB"), std::string::npos);
}

TEST_F(AccountExchangeTest, ARefusedWorldShowsItsStatusTextAndQuitsAfterConfirmation) {
    struct Case {
        std::uint8_t ucStatus;
        std::uint32_t uiText; // 0: an empty box
    };
    const Case akCases[] = {{0, 675106106},  {1, 696749970}, {2, 4031394134}, {3, 1752997481},
                            {4, 3806589466}, {5, 54013222},  {11, 0},         {200, 0}};
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.ucStatus));
        MsgBoxAcknowledged = true;
        Deliver(3, 12, WorldAnswer(kCase.ucStatus, "10.1.2.3", 9123));
        EXPECT_EQ(ModalBoxText(), kCase.uiText == 0 ? "" : GetTextData(kCase.uiText));
        EXPECT_TRUE(m_spFrameWork->IsQuitAfterConfirmation());
        // An older confirmation no longer counts: this box must be confirmed first.
        EXPECT_FALSE(MsgBoxAcknowledged);
        EXPECT_STRNE(World()->GetHost(), "10.1.2.3");
        EXPECT_EQ(LastRequest().m_uiKind, 0u);
        ModalBox()->Answer0();
        Manager().DispatchPostedMessages();
    }
    EXPECT_TRUE(MsgBoxAcknowledged);
    NextFrame();
    EXPECT_TRUE(KtFrameWorkManager::GetInstance().GetQuit());
    EXPECT_FALSE(m_spFrameWork->IsQuitAfterConfirmation());
}

TEST_F(AccountExchangeTest, ARefusedLoginShowsTheServerTextAndRoutesItsAnswersByLauncherFlag) {
    for (const bool bLauncher : {false, true}) {
        SCOPED_TRACE(bLauncher);
        KtSessionInfo::Get().SetLauncher(bLauncher);
        m_kPeer.Accept();
        ASSERT_TRUE(m_spFrameWork->Enter(nullptr));
        ASSERT_TRUE(Login()->IsConnected());
        MsgBoxAcknowledged = true;
        m_kPeer.ExpectClosed();
        EXPECT_EQ(Deliver(3, 9, {1, 0}), 2u);
        EXPECT_EQ(ModalBoxText(), GetServerErrorText(1));
        const KtMsgBoxWin* pkBox = ModalBox();
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(pkBox->GetTargetFrameWork(), m_spFrameWork.get());
        EXPECT_EQ(pkBox->GetAnswerRecord(0).m_uiMessage, bLauncher ? 14u : 20u);
        EXPECT_EQ(pkBox->GetAnswerRecord(1).m_uiMessage, bLauncher ? 14u : 0u);
        EXPECT_FALSE(Login()->IsConnected());
        EXPECT_TRUE(m_spFrameWork->IsQuitAfterConfirmation());
        EXPECT_FALSE(MsgBoxAcknowledged);
        EXPECT_FALSE(KtFrameWorkManager::GetInstance().GetQuit());
        m_spFrameWork->Leave();
        Manager().DestroyAllWindows();
    }
}

TEST_F(AccountExchangeTest, AVersionRefusalKeepsTheStampAndItsBoxLogsOutAndQuits) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    EXPECT_EQ(Deliver(3, 2, {0xD7, 0x07, 5, 1, 2}), 5u);
    EXPECT_EQ(KtSessionInfo::Get().GetLoginNoticeWord(), 2007);
    EXPECT_EQ(ModalBoxText(), GetTextData(AccountFrameWork::TEXT_VERSION_REFUSED));
    ASSERT_NE(ModalBox(), nullptr);
    EXPECT_EQ(ModalBox()->GetAnswerRecord(0).m_uiMessage, 18u);
}

TEST_F(AccountExchangeTest, TheLoggedInElsewhereNoticeMarksTheSessionKicked) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    EXPECT_EQ(Deliver(3, 23, {0x83, 0x06}), 2u); // 1667
    EXPECT_TRUE(KtSessionInfo::Get().IsKicked());
    KtSessionInfo::Get().SetKicked(false);
    EXPECT_EQ(Deliver(3, 23, {0x82, 0x06}), 2u);
    EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
}

TEST_F(AccountExchangeTest, TakenAndUnknownMessages) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    EXPECT_EQ(Deliver(3, 5, {1, 2, 3}), 3u);
    EXPECT_EQ(Deliver(8, 17, {1}), 1u);
    EXPECT_EQ(Deliver(3, 99, {1, 2}), 0u);
    EXPECT_EQ(Deliver(8, 16, {1}), 0u);
    EXPECT_EQ(Deliver(2, 8, {1}), 0u);
    EXPECT_EQ(Deliver(5, 1, {1}), 0u);
    EXPECT_TRUE(Login()->IsConnected());
    EXPECT_EQ(ModalBoxText(), "<none>");
}

TEST_F(AccountExchangeTest, BodiesNotMatchingTheirLayoutAreRefusedAndChangeNothing) {
    struct Case {
        std::uint16_t usDepartment;
        std::uint16_t usCommand;
        Bytes kBody;
        const char* pcLogged;
    };
    Bytes kLongAnswer = WorldAnswer(6, "10.1.2.3", 9123);
    kLongAnswer.push_back(0);
    Bytes kShortAnswer = WorldAnswer(6, "10.1.2.3", 9123);
    kShortAnswer.pop_back();
    Bytes kShortList = WorldListBody({{1, "Aster", 6}, {2, "Brindle", 6}});
    kShortList.pop_back();
    Bytes kLongList = WorldListBody({{1, "Aster", 6}});
    kLongList.push_back(0);
    const Case akCases[] = {
        {2, 7, {1}, "refused 2/7 (1 bytes)"},
        {2, 7, {1, 2, 3}, "refused 2/7 (3 bytes)"},
        {3, 2, {1, 2, 3, 4}, "refused 3/2 (4 bytes)"},
        {3, 9, {}, "refused 3/9 (0 bytes)"},
        {3, 9, {1, 0, 0}, "refused 3/9 (3 bytes)"},
        {3, 10, {}, "refused 3/10 (0 bytes)"},
        {3, 10, kShortList, "refused 3/10 (36 bytes)"},
        {3, 10, kLongList, "refused 3/10 (20 bytes)"},
        {3, 28, kShortList, "refused 3/28 (36 bytes)"},
        {3, 12, kShortAnswer, "refused 3/12 (82 bytes)"},
        {3, 12, kLongAnswer, "refused 3/12 (84 bytes)"},
        {3, 23, {0x83}, "refused 3/23 (1 bytes)"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcLogged);
        KtSessionInfo::Get().Reset();
        KtSessionInfo::Get().SetLoginServerAddress("127.0.0.1");
        KtSessionInfo::Get().SetLoginServerPort(m_kPeer.GetPort());
        World()->SetHost("");
        m_kPeer.Accept();
        ASSERT_TRUE(m_spFrameWork->Enter(nullptr));
        ASSERT_TRUE(Login()->IsConnected());
        DebugOutputCapture kLog;
        EXPECT_EQ(Deliver(kCase.usDepartment, kCase.usCommand, kCase.kBody), kCase.kBody.size());
        EXPECT_NE(kLog.Text().find(kCase.pcLogged), std::string::npos) << kLog.Text();
        EXPECT_TRUE(Login()->IsDisconnected());
        EXPECT_FALSE(Login()->IsConnected());
        // Nothing applied: no list, no box, no stamp, no address, no request, no reply.
        EXPECT_EQ(KtSessionInfo::Get().GetWorldCount(), 0u);
        EXPECT_EQ(KtSessionInfo::Get().GetLoginNoticeWord(), 0u);
        EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
        EXPECT_STREQ(World()->GetHost(), "");
        EXPECT_EQ(ModalBoxText(), "<none>");
        EXPECT_EQ(LastRequest().m_uiKind, 0u);
        EXPECT_FALSE(m_spFrameWork->GetWorldSelectWin()->IsShow());
        // The loss path then shows the login connection's box.
        NextFrame();
        EXPECT_EQ(ModalBoxText(), GetTextData(AccountFrameWork::TEXT_LOGIN_LOST));
        m_spFrameWork->Leave();
        Manager().DestroyAllWindows();
    }
}

TEST_F(AccountExchangeTest, AChoiceIsSentOnceUntilItsAnswerAndNotAtAllWithoutACheckedWorld) {
    m_kPeer.Accept().SetScrambleIndex(0).ExpectPayload(Payload(3, 11, {2}));
    ASSERT_TRUE(EnterConnected());
    Deliver(3, 10, WorldListBody({{1, "Aster", 6}, {2, "Brindle", 10}}));
    WorldSelectWin* pkList = m_spFrameWork->GetWorldSelectWin();
    // No row checked: nothing goes out and nothing is pending.
    ASSERT_EQ(pkList->GetSelectedWorldNumber(), -1);
    m_spFrameWork->SendWorldChoice();
    EXPECT_FALSE(m_spFrameWork->IsWorldChoicePending());
    pkList->SelectRow(1);
    m_spFrameWork->SendWorldChoice();
    m_spFrameWork->SendWorldChoice();
    EXPECT_TRUE(m_spFrameWork->IsWorldChoicePending());
    Login()->CheckSend();
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_EQ(m_kPeer.GetFrames().size(), 1u);
}

TEST_F(AccountExchangeTest, F5AndTheMessageAskForTheWorldList) {
    m_kPeer.Accept()
        .SetScrambleIndex(0)
        .ExpectPayload(Payload(3, 27))
        .ExpectPayload(Payload(3, 27));
    ASSERT_TRUE(EnterConnected());
    m_spFrameWork->OnFrameWorkMessage(AccountFrameWork::MSG_REFRESH_WORLD_LIST, 0, 0);
    Deliver(3, 10, WorldListBody({{1, "Aster", 6}}));
    PressOnly(AccountFrameWork::REFRESH_KEY);
    NextFrame(); // the key map posts 19
    ReleaseAll();
    NextFrame(); // 19 is delivered: one request
    NextFrame();
    Login()->CheckSend();
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_EQ(m_kPeer.GetFrames().size(), 2u);
}

TEST_F(AccountExchangeTest, TheNoticeThenADropShowsTheKickedTextOnceAndThenTheLossText) {
    m_kPeer.Accept().Send(net_test::Frame(3, 23, {0x83, 0x06})).Close();
    ASSERT_TRUE(EnterConnected());
    ASSERT_TRUE(UpdateUntil([&] { return ModalBox() != nullptr; }));
    EXPECT_EQ(ModalBoxText(), GetTextData(LoginText::kDuplicateLogin));
    EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
    EXPECT_EQ(ModalBox()->GetAnswerRecord(0).m_uiMessage, 20u);
    ModalBox()->Answer0();
    Manager().DispatchPostedMessages();
    NextFrame(); // message 20: back to the login panel
    EXPECT_TRUE(m_spFrameWork->GetAccountWin()->IsShow());
    EXPECT_EQ(ModalBoxText(), "<none>");

    // The next loss shows the ordinary text.
    m_kPeer.Accept().Close();
    m_spFrameWork->Login("tester", "secret");
    ASSERT_TRUE(UpdateUntil([&] { return ModalBox() != nullptr; }));
    EXPECT_EQ(ModalBoxText(), GetTextData(AccountFrameWork::TEXT_LOGIN_LOST));
}

} // namespace
