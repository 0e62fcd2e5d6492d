// The hair shop end to end: the whole client against the loopback test server runs the road to
// the game framework, which then switches to the hair shop as the game will; the shop is driven
// by clicks on its windows through the input layers, each held 0.15 s of the replaced clock, and
// checked against the server's log and the client's state: the price request and table, the
// coupon search from the change's tier up, the purchase and its coupon, the gender change with
// its second box and the reset to the first creation parts, the server's refusals, the Buy and
// command debounces, the colour and grade pages, and the way back to character select.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PreviewChar.h"
#include "client/game/GameFrameWork.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/app/KtGameApp.h"
#include "client/shell/app/tests/PoseActorsTestSupport.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/CHairShopOkCancelWin.h"
#include "client/shell/login/HairColorSlotBut.h"
#include "client/shell/login/HairShopWin.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinLayoutBut.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/SlideListWin.h"
#include "engine/app/NiAppWindow.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "platform/system/PerformanceCounter.h"
#include "platform/system/Sleep.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinWindow.h"
#include "tools/uilayout/HairShopLayouts.h"

namespace {

// The server's log lines of the shop's messages (body lengths: the 3/20 of the data file's two
// characters is 3 + 2 x 121 bytes).
constexpr const char* kPriceRequest = "worldmgr < 4/124 1";
constexpr const char* kPriceReply = "worldmgr > 4/125 26";
constexpr const char* kPurchase = "worldmgr < 4/120 4";
constexpr const char* kPurchaseResult = "worldmgr > 4/121 2";
constexpr const char* kLeaveRequest = "worldmgr < 3/31 1";
constexpr const char* kCharacterList = "worldmgr > 3/20 245";
// The zone server's log lines of the game's way into the shop and of a zone login.
constexpr const char* kBeautyShopRequest = "zone0 < 3/50 0";
constexpr const char* kZoneConnected = "zone0 connected";
constexpr const char* kZoneLogin = "zone0 < 6/1 914";
constexpr const char* kZoneAccepted = "zone0 > 6/2 238";

// How long a click holds the button down on the replaced clock.
constexpr double kClickHoldSeconds = 0.15;

// The sample items of the coupons (tools/sampledata SampleItems).
constexpr std::uint16_t kHairCoupon = 5001;
constexpr std::uint16_t kGenderCoupon = 5006;

// The data file's first character, Aldric: class 2 (the Fighter line), female, hair 1, colour
// 2, face 3 (08010203).
constexpr std::uint8_t kAldricLook[4] = {0x08, 0x01, 0x02, 0x03};

// The sample hair rows (tools/sampledata SampleLookTables) a female of the Fighter line is
// offered on each grade page (grades 0 and 1, 4, 5); rows 9 (grade 2) and 10 (grade 3) are on
// none, nor are the male-only and unavailable rows 4 to 6.
const std::vector<std::uint32_t> kHairPages[3] = {{0, 1, 2, 3, 7, 8}, {11, 12}, {13, 14}};
// The sample colour rows of each colour page.
const std::vector<std::uint8_t> kColorPages[3] = {{0, 1, 2, 3, 4, 5}, {6, 7}, {8, 9}};

// A display text as the boxes show it.
std::string Text(std::uint32_t uiId) {
    return GetTextData(uiId);
}

CHairShopFrameWork* Shop() {
    return NiDynamicCast<CHairShopFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiHairShopFrameWorkId));
}

HairShopWin* ShopWin() {
    return Shop() != nullptr ? Shop()->GetShopWin() : nullptr;
}

CHairShopOkCancelWin* Panel() {
    return Shop() != nullptr ? Shop()->GetOkCancelWin() : nullptr;
}

KtMsgBoxWin* ModalBox() {
    return NiDynamicCast<KtMsgBoxWin>(KtWindowManager::GetInstance().GetModalWindow());
}

// The text of a box's lines run together; empty without a box.
std::string BoxText(const KtMsgBoxWin* pkBox) {
    std::string kText;
    for (std::uint32_t ui = 0; pkBox != nullptr && ui < KtMsgBoxWin::kLineCount; ui++) {
        const KtWinText* pkLine = pkBox->GetLine(ui);
        const char* pcLine = pkLine != nullptr ? pkLine->GetText() : nullptr;
        kText += pcLine != nullptr ? pcLine : "";
    }
    return kText;
}

// The layout rectangle of a node of the shop window.
UiLayoutRect ShopWinNode(std::string_view kName) {
    for (const UiLayoutNode& kNode : kHairShopWinNodes) {
        if (kName == kNode.name) {
            return kNode.rect;
        }
    }
    ADD_FAILURE() << "no node " << kName;
    return UiLayoutRect{0, 0, 0, 0};
}

// The colour slot node of slot i (0-24).
UiLayoutRect ColorSlotNode(std::uint32_t uiSlot) {
    const std::string kName = (uiSlot < 9 ? "IconSlot0" : "IconSlot") + std::to_string(uiSlot + 1);
    return ShopWinNode(kName);
}

// The hair ids the shop's list shows, in row order.
std::vector<std::uint32_t> ListValues() {
    std::vector<std::uint32_t> kValues;
    SlideListWin* pkList = ShopWin()->GetList();
    for (std::uint32_t i = 0; i < pkList->GetItemCount(); i++) {
        std::uint32_t uiValue = 0;
        EXPECT_TRUE(pkList->GetItemData(static_cast<std::int32_t>(i), uiValue));
        kValues.push_back(uiValue);
    }
    return kValues;
}

// The colour indices the shown slots carry, in slot order, and whether every slot past them is
// hidden, disabled and empty.
std::vector<std::uint8_t> ShownColors(bool& rbRestHidden) {
    std::vector<std::uint8_t> kColors;
    rbRestHidden = true;
    for (std::uint32_t i = 0; i < HairShopWin::kColorSlotCount; i++) {
        const HairColorSlotBut* pkSlot = ShopWin()->GetColorSlot(i);
        if (pkSlot->IsShow() && pkSlot->IsEnable() && kColors.size() == i) {
            kColors.push_back(pkSlot->GetHairColorIndex());
        } else if (pkSlot->IsShow() || pkSlot->IsEnable() || !pkSlot->IsEmpty()) {
            rbRestHidden = false;
        }
    }
    return kColors;
}

CharAppearance Look(std::uint8_t ucByte0, std::uint8_t ucHair, std::uint8_t ucColor,
                    std::uint8_t ucFace) {
    const std::uint8_t aucBytes[4] = {ucByte0, ucHair, ucColor, ucFace};
    return CharAppearance::FromBytes(aucBytes);
}

class RoadHairShopTest : public RoadEndToEndTest {
protected:
    void SetUp() override {
        RoadEndToEndTest::SetUp();
        // The shop's debounces read the millisecond clock: it follows the replaced clock, and a
        // sleep of the client (the logout's wait) returns at once and moves it on.
        SetPerformanceCounterSource(
            [this] {
                return static_cast<std::int64_t>(std::llround(m_dClock * 1000.0)) +
                       static_cast<std::int64_t>(m_uiSleptMs.load());
            },
            1000);
        m_kPreviousSleep = SetSleepHook([this](DWORD uiMs) { m_uiSleptMs += uiMs; });
        HairShopWin::ResetCommandTimeForTesting();
    }

    void TearDown() override {
        RoadEndToEndTest::TearDown();
        SetSleepHook(m_kPreviousSleep);
        SetPerformanceCounterSource({}, 0);
        HairShopWin::ResetCommandTimeForTesting();
    }

    // ServerLog
    //   The server's log, a line each.
    std::string ServerLog() {
        std::string kLog;
        for (const std::string& kLine : m_kServer.Lines()) {
            kLog += "\n  " + kLine;
        }
        return kLog;
    }

    // ShopData
    //   The data file's text with the lines added under the first account's coupon lines.
    static std::string ShopData(const std::string& kExtra) {
        std::string kData = DefaultServerData();
        const std::string kAnchor = "coupon 5 5006 1\n";
        const std::size_t uiAt = kData.find(kAnchor);
        if (uiAt == std::string::npos) {
            ADD_FAILURE() << "the data file's first account has no tier-5 coupon line";
            return kData;
        }
        kData.insert(uiAt + kAnchor.size(), kExtra);
        return kData;
    }

    // ReachShop
    //   The road on the data text to the game framework (Aldric, slot 0, clicked twice), then
    //   the game's switch to the hair shop through the framework manager, until the shop runs
    //   and its price table has come.
    void ReachShop(const std::string& kData, const std::vector<std::string>& kFaults = {}) {
        ASSERT_TRUE(StartServerWithData(kData, kFaults));
        ASSERT_TRUE(StartClient());
        ASSERT_TRUE(RunUntilServerLine("login > 3/10 73"));
        Frames(5);
        PressKey(DIK_DOWN);
        PressKey(DIK_RETURN);
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); })) << ServerLog();
        Frames(5);
        ASSERT_TRUE(DoubleClickStand(0));
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); })) << ServerLog();
        Frames(5);

        ASSERT_EQ(CountServerLines(kPriceRequest), 0);
        SwitchToShop();
        ASSERT_TRUE(RunUntilServerLine(kBeautyShopRequest)) << ServerLog();
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiHairShopFrameWorkId); })) << ServerLog();
        EXPECT_FALSE(IsRunning(g_uiGameFrameWorkId));
        ASSERT_NE(ShopWin(), nullptr);
        ASSERT_NE(Panel(), nullptr);
        ASSERT_TRUE(RunUntilServerLine(kPriceReply));
        // The table is taken in a frame after the server has answered.
        ASSERT_TRUE(RunUntil([] {
            for (std::uint32_t i = 0; i < CHairShopFrameWork::kTierCount; i++) {
                if (Shop()->GetPriceEntry(i).usCouponId != CHairShopFrameWork::kNoCoupon) {
                    return true;
                }
            }
            return false;
        })) << ServerLog();
        EXPECT_EQ(CountServerLines(kPriceRequest), 1);
        EXPECT_EQ(Shop()->GetAppearance(), CharAppearance::FromBytes(kAldricLook));
        Frames(3);
    }

    // SwitchToShop
    //   The game framework's way into the hair shop (the beauty shop of the game's admin
    //   command and NPC script).
    static void SwitchToShop() {
        auto* pkGame = NiDynamicCast<GameFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId));
        ASSERT_NE(pkGame, nullptr);
        pkGame->OpenBeautyShop();
    }

    // Frames
    //   Runs iCount frames.
    void Frames(int iCount) {
        for (int i = 0; i < iCount; i++) {
            Frame();
        }
    }

    // RunFor
    //   Frames until dSeconds of the replaced clock have passed.
    void RunFor(double dSeconds) {
        const double dEnd = FrameTime() + dSeconds;
        while (FrameTime() < dEnd) {
            Frame();
        }
    }

    // Click
    //   The mouse to the client-area pixel (a frame), the left button held down for 0.15 s of
    //   the replaced clock, then released (a frame).
    void Click(std::int32_t iX, std::int32_t iY) {
        POINT kPoint = {iX, iY};
        ClientToScreen(KtGameApp::ms_pkGameApp->GetAppWindow()->GetRenderWindowReference(),
                       &kPoint);
        SetCursorPos(kPoint.x, kPoint.y);
        Frame();
        dinput8::SetMouseButton(0, true);
        const double dDown = FrameTime();
        do {
            Frame();
        } while (FrameTime() - dDown < kClickHoldSeconds);
        dinput8::SetMouseButton(0, false);
        Frame();
    }

    // ClickIn
    //   Click at the middle of a layout rectangle of the window whose frame node is at the
    //   layout's origin (both shop layouts put it there).
    void ClickIn(const KtWin* pkFrame, const UiLayoutRect& kRect) {
        ASSERT_NE(pkFrame, nullptr);
        KtWinRect kScreen{};
        pkFrame->GetScreenRect(kScreen);
        Click(kScreen.m_iLeft + kRect.x + kRect.width / 2,
              kScreen.m_iTop + kRect.y + kRect.height / 2);
    }

    // ClickWin
    //   Click at the middle of the window's screen rectangle.
    void ClickWin(const KtWin* pkWin) {
        ASSERT_NE(pkWin, nullptr);
        KtWinRect kRect{};
        pkWin->GetScreenRect(kRect);
        Click((kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2);
    }

    // The panel's buttons and the shop window's controls by their layout nodes.
    void ClickBuy() { ClickIn(Panel(), kShopPanelBuyRect); }
    void ClickRestore() { ClickIn(Panel(), kShopPanelRestoreRect); }
    void ClickLeave() { ClickIn(Panel(), kShopPanelLeaveRect); }
    // Tab place 0-3: the category buttons (mode 0) or the grade pages, and Back (place 3).
    void ClickTab(std::uint32_t uiPlace) { ClickIn(ShopWin(), kHairShopWinTabRects[uiPlace]); }
    void ClickColorTab(std::uint32_t uiPage) {
        ClickIn(ShopWin(), kHairShopWinColorTabRects[uiPage]);
    }
    void ClickColorSlot(std::uint32_t uiSlot) { ClickIn(ShopWin(), ColorSlotNode(uiSlot)); }
    void ClickListRow(std::int32_t iRow) { ClickWin(ShopWin()->GetList()->GetRowWin(iRow)); }

    // ClickShop
    //   A shop-window command click after the window's 500 ms have passed since the last one.
    void ClickShop(const std::function<void()>& kClick) {
        RunFor(0.5);
        kClick();
    }

    // AnswerBox
    //   The modal box shows kText (kind iKind); its button of the answer is clicked and the box
    //   goes (another may follow).
    void AnswerBox(std::int32_t iKind, const std::string& kText, std::uint32_t uiAnswer = 0) {
        ASSERT_TRUE(RunUntil([] { return ModalBox() != nullptr; }, 60)) << "no box for " << kText;
        KtMsgBoxWin* pkBox = ModalBox();
        EXPECT_EQ(pkBox->GetKind(), iKind);
        EXPECT_EQ(BoxText(pkBox), kText);
        ClickWin(FindChildButton(pkBox, uiAnswer));
        // A box that follows from the answer may take its place at once.
        ASSERT_TRUE(RunUntil([pkBox] { return ModalBox() != pkBox; }, 60)) << "the box stays";
    }

    // BuyAnswered
    //   After the Buy button's second: Buy, and the box it shows answered.
    void BuyAnswered(std::int32_t iKind, const std::string& kText, std::uint32_t uiAnswer = 0) {
        ASSERT_TRUE(RunUntil([] { return Panel()->GetBuyButton()->IsEnable(); }, 60));
        ClickBuy();
        AnswerBox(iKind, kText, uiAnswer);
    }

    // Confirmation
    //   The confirmation's text naming the coupon.
    static std::string Confirmation(const char* pcCoupon) {
        std::string kText = Text(CHairShopFrameWork::kConfirmText);
        const std::size_t uiAt = kText.find("%s");
        if (uiAt != std::string::npos) {
            kText.replace(uiAt, 2, pcCoupon);
        }
        return kText;
    }

    // ChooseHair
    //   Category 1 (from mode 0), grade page uiPage and list row iRow, each after the
    //   window's 500 ms.
    void ChooseHair(std::uint32_t uiPage, std::int32_t iRow) {
        ClickShop([&] { ClickTab(0); });
        ASSERT_EQ(ShopWin()->GetMode(), HairShopWin::kModeHairStyle);
        ClickShop([&] { ClickTab(uiPage); });
        ASSERT_TRUE(ShopWin()->GetGradeTab(uiPage)->IsSelected());
        ClickShop([&] { ClickListRow(iRow); });
    }

    std::atomic<std::uint64_t> m_uiSleptMs{0};
    SleepHook m_kPreviousSleep;
};

// The price table, a purchase paid from the change's tier up, the gender change with its second
// box and its reset, and the new look in the character list that brings character select back.
TEST_F(RoadHairShopTest, EndToEndPurchasesUseTheCouponFromTheirTierUpAndLeaveBringsTheList) {
    // Tier 0 and tier 5 as in the data file; tier 3 names a coupon of which none is held, tier
    // 4 holds one.
    ReachShop(ShopData("coupon 3 5001 0\ncoupon 4 5001 1\n"));
    if (HasFatalFailure()) {
        return;
    }
    CHairShopFrameWork* pkShop = Shop();
    {
        SCOPED_TRACE("the 4/125 price table");
        const CHairShopFrameWork::PriceEntry akWanted[6] = {{kHairCoupon, 2}, {0xFFFF, 0},
                                                            {0xFFFF, 0},      {kHairCoupon, 0},
                                                            {kHairCoupon, 1}, {kGenderCoupon, 1}};
        for (std::uint32_t i = 0; i < 6; i++) {
            EXPECT_EQ(pkShop->GetPriceEntry(i).usCouponId, akWanted[i].usCouponId) << i;
            EXPECT_EQ(pkShop->GetPriceEntry(i).usCount, akWanted[i].usCount) << i;
        }
    }
    {
        SCOPED_TRACE("Buy with nothing changed");
        BuyAnswered(1, Text(CHairShopFrameWork::kNothingChangedText));
        EXPECT_EQ(CountServerLines(kPurchase), 0);
    }
    {
        SCOPED_TRACE("a grade-4 hair (tier 3) pays with the tier-4 coupon");
        ChooseHair(1, 0);
        ASSERT_EQ(pkShop->GetAppearance(), Look(0x08, 11, 2, 3));
        EXPECT_EQ(pkShop->GetPriceTier().ucTier, 3);
        BuyAnswered(2, Confirmation("Hair Coupon"));
        EXPECT_EQ(pkShop->GetPendingPriceEntry(), 4);
        ASSERT_TRUE(RunUntilServerLine(kPurchaseResult));
        EXPECT_EQ(CountServerLines(kPurchase), 1);
        AnswerBox(1, Text(CHairShopFrameWork::kPurchasedText));
        EXPECT_EQ(pkShop->GetPriceEntry(4).usCount, 0);
        EXPECT_EQ(pkShop->GetPriceEntry(0).usCount, 2);
        EXPECT_EQ(pkShop->GetEntryAppearance(), Look(0x08, 11, 2, 3));
    }
    {
        SCOPED_TRACE("a second Buy finds nothing changed");
        BuyAnswered(1, Text(CHairShopFrameWork::kNothingChangedText));
        EXPECT_EQ(CountServerLines(kPurchase), 1);
    }
    {
        SCOPED_TRACE("a gender change costs tier 5, asks twice and resets the parts");
        // Back to the categories, the gender category, the male row; then a colour tried on.
        ClickShop([&] { ClickTab(3); });
        Frames(1);
        ASSERT_EQ(ShopWin()->GetMode(), HairShopWin::kModeCategory);
        ClickShop([&] { ClickTab(2); });
        ASSERT_EQ(ShopWin()->GetMode(), HairShopWin::kModeGender);
        EXPECT_EQ(ListValues(), (std::vector<std::uint32_t>{1, 0}));
        EXPECT_EQ(ShopWin()->GetList()->GetCellText(0, 0), Text(HairShopWin::kMaleRowText));
        ClickShop([&] { ClickListRow(0); });
        EXPECT_EQ(pkShop->GetAppearance(), Look(0x88, 0, 0, 0));
        ClickShop([&] { ClickColorSlot(3); });
        ASSERT_EQ(pkShop->GetAppearance(), Look(0x88, 0, 3, 0));
        EXPECT_EQ(pkShop->GetPriceTier().ucTier, CHairShopFrameWork::kGenderTier);

        BuyAnswered(2, Confirmation("Gender Coupon"));
        EXPECT_EQ(pkShop->GetPendingPriceEntry(), 5);
        Frames(3);
        EXPECT_EQ(CountServerLines(kPurchase), 1);
        AnswerBox(2, Text(CHairShopFrameWork::kGenderConfirmText));
        ASSERT_TRUE(RunUntil([&] { return CountServerLines(kPurchaseResult) == 2; }))
            << ServerLog();
        EXPECT_EQ(CountServerLines(kPurchase), 2);
        // What was sent: the first creation parts of the male Fighter line.
        EXPECT_EQ(pkShop->GetAppearance(), Look(0x88, 0, 0, 0));
        AnswerBox(1, Text(CHairShopFrameWork::kPurchasedText));
        EXPECT_EQ(pkShop->GetPriceEntry(5).usCount, 0);
        EXPECT_EQ(pkShop->GetEntryAppearance(), Look(0x88, 0, 0, 0));
    }
    {
        SCOPED_TRACE("Leave: 3/31, then character select with the server's list");
        // The world login has sent the list and 2/13 once already.
        ClickLeave();
        ASSERT_TRUE(RunUntil([&] { return CountServerLines(kCharacterList) == 2; })) << ServerLog();
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); })) << ServerLog();
        EXPECT_FALSE(IsRunning(g_uiHairShopFrameWorkId));
        EXPECT_EQ(CountServerLines(kLeaveRequest), 1);
        ASSERT_TRUE(RunUntil([&] { return CountServerLines("worldmgr < 2/13 0") == 2; }))
            << ServerLog();
        const CharListEntry* pkAldric = PlayerData::Get().FindCharBySlot(0);
        ASSERT_NE(pkAldric, nullptr);
        EXPECT_EQ(CharAppearance::FromBytes(pkAldric->GetAppearance()), Look(0x88, 0, 0, 0));
    }
    {
        SCOPED_TRACE("Aldric chosen again enters the game on a fresh zone login");
        // The game closed the zone connection when it left for the shop: the second zone
        // login connects afresh and hears its seed.
        Frames(5);
        ASSERT_TRUE(DoubleClickStand(0));
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); })) << ServerLog();
        EXPECT_EQ(CountServerLines(kZoneConnected), 2);
        EXPECT_EQ(CountServerLines(kZoneLogin), 2);
        EXPECT_EQ(CountServerLines(kZoneAccepted), 2);
    }
}

// The colour and grade pages, the window's 500 ms and the Buy button's second, every purchase
// result the server can send, and Leave pressed three times sending its request once.
TEST_F(RoadHairShopTest, EndToEndPagesDebouncesAndRefusedPurchases) {
    // Every purchase is refused in turn.
    ReachShop(ShopData("purchaserefusal 4742\npurchaserefusal 4737\npurchaserefusal 4738\n"
                       "purchaserefusal 4739\npurchaserefusal 4740\npurchaserefusal 4741\n"
                       "purchaserefusal 4743\n"));
    if (HasFatalFailure()) {
        return;
    }
    CHairShopFrameWork* pkShop = Shop();
    HairShopWin* pkWin = ShopWin();
    for (std::uint32_t uiPage = 0; uiPage < 3; uiPage++) {
        SCOPED_TRACE("colour page " + std::to_string(uiPage + 1));
        if (uiPage > 0) {
            ClickShop([&] { ClickColorTab(uiPage); });
        }
        EXPECT_TRUE(pkWin->GetColorTab(uiPage)->IsSelected());
        bool bRestHidden = false;
        EXPECT_EQ(ShownColors(bRestHidden), kColorPages[uiPage]);
        EXPECT_TRUE(bRestHidden);
    }
    {
        SCOPED_TRACE("a colour slot chooses its colour");
        ClickShop([&] { ClickColorSlot(1); });
        EXPECT_EQ(pkShop->GetAppearance(), Look(0x08, 1, 9, 3));
    }
    {
        SCOPED_TRACE("the grade pages: grades 2 and 3 on none");
        ClickShop([&] { ClickTab(0); });
        Frames(1);
        ASSERT_EQ(pkWin->GetMode(), HairShopWin::kModeHairStyle);
        for (std::uint32_t uiPage = 0; uiPage < 3; uiPage++) {
            SCOPED_TRACE("grade page " + std::to_string(uiPage + 1));
            if (uiPage > 0) {
                ClickShop([&] { ClickTab(uiPage); });
            }
            EXPECT_TRUE(pkWin->GetGradeTab(uiPage)->IsSelected());
            EXPECT_EQ(ListValues(), kHairPages[uiPage]);
        }
    }
    {
        SCOPED_TRACE("a command within 500 ms of the last is dropped");
        ClickShop([&] { ClickTab(0); });
        ASSERT_TRUE(pkWin->GetGradeTab(0)->IsSelected());
        ClickTab(1);
        EXPECT_TRUE(pkWin->GetGradeTab(0)->IsSelected());
        EXPECT_FALSE(pkWin->GetGradeTab(1)->IsSelected());
        EXPECT_EQ(ListValues(), kHairPages[0]);
        // The row clicked within the time is not taken either; after it, it is.
        ClickListRow(4);
        EXPECT_EQ(pkShop->GetAppearance().GetHairId(), 1);
        ClickShop([&] { ClickListRow(4); });
        EXPECT_EQ(pkShop->GetAppearance(), Look(0x08, 7, 9, 3));
    }
    {
        SCOPED_TRACE("Buy counts once a second");
        // Curls (grade 1) and Gold (grade 5): tier 4, no coupon held from tier 4 up.
        BuyAnswered(1, Text(CHairShopFrameWork::kNoCouponText));
        const std::uint32_t uiPressed = Panel()->GetBuyPressTime();
        ClickBuy();
        Frames(3);
        EXPECT_EQ(ModalBox(), nullptr);
        EXPECT_FALSE(Panel()->GetBuyButton()->IsEnable());
        EXPECT_EQ(Panel()->GetBuyPressTime(), uiPressed);
        // The button comes back in the first frame past the second.
        ASSERT_TRUE(RunUntil([] { return Panel()->GetBuyButton()->IsEnable(); }, 60));
        const double dHeldMs = FrameTime() * 1000.0 - uiPressed;
        EXPECT_GT(dHeldMs, 1000.0);
        EXPECT_LT(dHeldMs, 1000.0 + 1000.0 * kFrameStep + 1.0);
        // Violet is grade 5 too; Black is grade 0: tier 0 then.
        ClickShop([&] { ClickColorTab(0); });
        ClickShop([&] { ClickColorSlot(0); });
        ASSERT_EQ(pkShop->GetAppearance(), Look(0x08, 7, 0, 3));
        EXPECT_EQ(pkShop->GetPriceTier().ucTier, 0);
        BuyAnswered(2, Confirmation("Hair Coupon"), 1);
        EXPECT_EQ(CountServerLines(kPurchase), 0);
    }
    struct Refusal {
        std::uint16_t usCode;
        std::string kText; // empty: no box
    };
    const Refusal akRefusals[] = {
        {4742, Text(CHairShopFrameWork::kPurchaseBusyText)},
        {4737, Text(CHairShopFrameWork::kPurchaseRefusedText) + "(4737)"},
        {4738, Text(CHairShopFrameWork::kPurchaseRefusedText) + "(4738)"},
        {4739, Text(CHairShopFrameWork::kNoCouponText)},
        {4740, Text(CHairShopFrameWork::kPurchaseFailedText) + "(4740)"},
        {4741, ""},
        {4743, ""},
    };
    int iPurchases = 0;
    for (const Refusal& kRefusal : akRefusals) {
        SCOPED_TRACE("purchase refused with " + std::to_string(kRefusal.usCode));
        BuyAnswered(2, Confirmation("Hair Coupon"));
        iPurchases++;
        ASSERT_TRUE(RunUntil([&] { return CountServerLines(kPurchaseResult) == iPurchases; }))
            << ServerLog();
        EXPECT_EQ(CountServerLines(kPurchase), iPurchases);
        if (kRefusal.kText.empty()) {
            // A box would come in the frame that takes the result.
            Frames(5);
            EXPECT_EQ(ModalBox(), nullptr);
        } else {
            AnswerBox(1, kRefusal.kText);
        }
        EXPECT_EQ(pkShop->GetPriceEntry(0).usCount, 2);
        EXPECT_EQ(pkShop->GetEntryAppearance(), CharAppearance::FromBytes(kAldricLook));
    }
    {
        SCOPED_TRACE("Restore puts the entry look back");
        ClickRestore();
        EXPECT_EQ(pkShop->GetAppearance(), CharAppearance::FromBytes(kAldricLook));
    }
    {
        SCOPED_TRACE("Leave pressed three times sends 3/31 once");
        // The client holds the server's messages meanwhile, as a slow answer would.
        KtGameConnection* pkWorld = pkShop->GetConnection();
        ASSERT_NE(pkWorld, nullptr);
        pkWorld->PauseDispatch();
        ClickLeave();
        ASSERT_TRUE(RunUntilServerLine(kLeaveRequest));
        ClickLeave();
        ClickLeave();
        ASSERT_TRUE(RunUntil([&] { return CountServerLines(kCharacterList) == 2; })) << ServerLog();
        RunFor(0.5);
        EXPECT_TRUE(IsRunning(g_uiHairShopFrameWorkId));
        EXPECT_EQ(CountServerLines(kLeaveRequest), 1);
        pkWorld->ResumeDispatch();
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); })) << ServerLog();
        EXPECT_EQ(CountServerLines(kLeaveRequest), 1);
        EXPECT_EQ(CountServerLines(kCharacterList), 2);
        const CharListEntry* pkAldric = PlayerData::Get().FindCharBySlot(0);
        ASSERT_NE(pkAldric, nullptr);
        EXPECT_EQ(CharAppearance::FromBytes(pkAldric->GetAppearance()),
                  CharAppearance::FromBytes(kAldricLook));
    }
}

// ---- The model of the preview -------------------------------------------------------------------

TEST_F(RoadHairShopTest, EndToEndThePreviewHoldsTheCharactersModelIdlingAndWearsTheHairTried) {
    // The creation actors (the shop's preview is built from them) with the idle it plays.
    std::string kError;
    ASSERT_TRUE(WritePoseActors(m_kFolder.Path(), "ResMenu\\CharCreate\\CharCreateAni\\",
                                CreationPoses, kError))
        << kError;
    ReachShop(ShopData(""));
    if (HasFatalFailure()) {
        return;
    }
    CHairShopFrameWork* pkShop = Shop();
    PreviewChar* pkPreview = pkShop->GetPreviewChar();
    ASSERT_TRUE(HoldsAssembledModel(pkPreview));
    const CharAppearance kAldric = CharAppearance::FromBytes(kAldricLook);
    EXPECT_EQ(pkPreview->GetClassId(), kAldric.GetClassId());
    EXPECT_EQ(pkPreview->GetGender(), kAldric.GetGender());
    EXPECT_EQ(pkPreview->m_iSequenceId, 102010);
    Frames(20);
    EXPECT_GE(PoseBoneHeight(pkPreview), kCreationIdleLow - 1e-3f) << "the idle sways";
    EXPECT_LE(PoseBoneHeight(pkPreview), kCreationIdleHigh + 1e-3f) << "the idle sways";

    // A hair tried on goes onto the same model.
    NiAVObject* pkModel = pkPreview->m_spModelNode->GetAt(0);
    ChooseHair(1, 0);
    ASSERT_EQ(pkShop->GetAppearance(), Look(0x08, 11, 2, 3));
    EXPECT_TRUE(HoldsAssembledModel(pkPreview));
    EXPECT_EQ(pkPreview->m_spModelNode->GetAt(0), pkModel);
    EXPECT_EQ(pkPreview->m_kLook.m_ucHairId, 11);
    EXPECT_EQ(pkPreview->m_kLook.m_ucHairColour, 2);
}

} // namespace
