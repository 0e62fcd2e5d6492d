// The inventory window drawn by the window manager through the Direct3D 9 renderer on the
// headless device, on the interface data the writer makes ("Game\ChrInv.nif", the item icon
// sheet) and the box font: the first bag page holding three hair coupons, a gauge charm and the
// blade suit, the short sword and the suit worn, the money, and the item tooltip of the coupons
// shown beside their slot as a hover shows it. Compared with the reviewed picture
// tests/reference/inventory_page.png (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdint>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/ItemWinHooks.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace {

constexpr UINT kScreenWidth = 480;
constexpr UINT kScreenHeight = 512;
constexpr std::int32_t kBorder = 7;
constexpr int kFontSlots[] = {1, 2, 7, ItemToolTipWin::kAmountFontSlot};

class InventoryWinPicture : public HeadlessRendererTest {
protected:
    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        g_kInventory.ClearAll();
        PlayerData::Get().SetMoney(0);
        for (int iSlot : kFontSlots) {
            GetFontState().aspFonts[iSlot] = nullptr;
        }
        SetItemWinHooks(m_pkItemHooksBefore);
        SetWinAccess(m_pkAccessBefore);
        SetLayoutFactory(m_pkFactoryBefore);
        for (const TableId eId : {TableId::ItemInfo, TableId::ItemViewInfo}) {
            GetDataTableHolderInfo(eId).releaseInstance();
        }
        HeadlessRendererTest::TearDown();
    }

    // Put
    //   A new item of the id into the storage's slot, with the count when it stacks.
    static void Put(std::uint8_t ucType, std::uint32_t uiSlot, std::uint16_t usId,
                    std::uint8_t ucCount = 1) {
        Item* pkItem = Item::CreateById(usId);
        ASSERT_NE(pkItem, nullptr) << usId;
        pkItem->SetCount(ucCount);
        g_kInventory.SetItem(ucType, pkItem, uiSlot);
        pkItem->DecRefCount();
    }

    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkFactoryBefore = nullptr;
    KtWinAccess* m_pkAccessBefore = nullptr;
    KtItemWinHooks* m_pkItemHooksBefore = nullptr;
};

TEST_F(InventoryWinPicture, AFilledBagPageWithItsTooltipMatchesItsReviewedPicture) {
    MakeRenderer(kScreenWidth, kScreenHeight);
    MsgBoxDataScope kData;
    ASSERT_TRUE(kData.IsReady());
    for (int iSlot : kFontSlots) {
        GetFontState().aspFonts[iSlot] = static_cast<KtSlotFont*>(kData.Font());
    }
    m_pkFactoryBefore = SetLayoutFactory(&m_kFactory);
    m_pkAccessBefore = SetWinAccess(&KtUiWinAccess::Instance());
    m_pkItemHooksBefore = SetItemWinHooks(&ItemWinHooks::Instance());
    for (const TableId eId : {TableId::ItemInfo, TableId::ItemViewInfo}) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        ASSERT_TRUE(kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName)));
    }
    Put(Inventory::kTypeBag, 0, 5001, 3); // hair coupons
    Put(Inventory::kTypeBag, 1, 5104);    // a gauge charm
    Put(Inventory::kTypeBag, 7, 5102);    // a blade suit in the second row
    Put(Inventory::kTypeEquip, 12, 101);  // the short sword
    Put(Inventory::kTypeEquip, 13, 5102); // the suit worn
    PlayerData::Get().SetMoney(1203004005006LL);

    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    KtSetScreenSize(kScreenWidth, kScreenHeight);
    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));
    ItemToolTipWin* pkTip =
        ItemToolTipWin::CreateItemToolTipWin(GetSlotTexture(1), kBorder, kBorder);
    ASSERT_NE(pkTip, nullptr);
    InventoryWin* pkWin = CreateInventoryWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->ResetPages();
    pkWin->SetPosition(172, 8);
    ASSERT_TRUE(kManager.ShowWindow(pkWin));
    PublishFrameTime(1.0f);
    kManager.Update(1.0f);

    // The coupons' slot shows its tooltip as the hover does.
    InvWin* pkCoupons = pkWin->GetSlotButton(0);
    ASSERT_NE(pkCoupons, nullptr);
    ASSERT_NE(pkCoupons->GetItem(), nullptr) << "the slot shows the coupons";
    pkCoupons->ShowToolTip();
    ASSERT_TRUE(pkTip->IsShow());
    EXPECT_STREQ(pkTip->GetLineText(0), "Hair Coupon");
    // The tooltip window the framework keeps in the shown list, drawn over the inventory.
    ASSERT_TRUE(kManager.ShowWindow(pkTip));
    kManager.Update(1.0f);

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "inventory_page"));
}

} // namespace
