#pragma once

// What the tests of the slot buttons, buff icons, item and skill slots and icon views share:
// hooks standing in for the layers above the window library that record what they are asked
// and answer from tables the test fills (a cooldown sweep window whose running flag a test can
// end, a popup list, the item, skill, game, character and effect hooks), a client folder of the
// test's own holding the slot highlights "Game\ItemPick.nif", the slot textures, icon atlases
// the test writes and the second text table, with box font in font slot 0, and a fixture on the
// window manager's test that puts all of it in place and takes it away again.
//
//     class MySlotTest : public slottest::SlotTest {};
//     TEST_F(MySlotTest, ...) {
//         ASSERT_TRUE(Data().WriteIconAtlas("Sword", 256, 256));
//         Hooks().m_kGame.m_kActionViews[3] = slottest::ActionView("Sword", 10);
//         ...
//     }

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinSlotBut.h"
#include "client/ui/tests/TextTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/ItemPickLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace slottest {

// ---- Fake windows ----

// A cooldown sweep that records its calls. Start sets the running flag, Stop clears it and
// hides the window; End clears it as a cooldown running out would.
class FakeCooldownSweep : public KtWin, public KtCooldownSweep {
public:
    struct StartCall {
        float m_fNow;
        float m_fDuration;
        float m_fElapsed;
    };

    KtWin* GetWin() override { return this; }
    void Start(float fNow, float fDuration, float fElapsed) override {
        m_kStarts.push_back({fNow, fDuration, fElapsed});
        m_bRunning = true;
    }
    void Stop() override {
        m_uiStops++;
        m_bRunning = false;
        KtWin::SetShow(false);
    }
    void ReduceDuration(std::uint16_t usId) override { m_kReductions.push_back(usId); }
    bool IsRunning() const override { return m_bRunning; }
    void SetMayShow(bool bMayShow) override { m_bMayShow = bMayShow; }

    // End
    //   The cooldown has run out: the running flag clears.
    void End() { m_bRunning = false; }

    std::vector<StartCall> m_kStarts;
    std::uint32_t m_uiStops = 0;
    std::vector<std::uint16_t> m_kReductions;
    bool m_bRunning = false;
    bool m_bMayShow = true;
};

// A popup list that keeps its entries (at most 20) and records its calls; Choose raises the
// entry's command on the listener as the real list does (event 14, data the command id).
class FakePopupList : public KtWin, public KtPopupList {
public:
    static constexpr std::size_t kMaxItems = 20;
    static constexpr std::uint32_t kCommandEvent = 14;

    KtWin* GetWin() override { return this; }
    void SetListener(KtEventNode* pkListener) override { KtWin::SetListener(pkListener); }
    void ClearItems() override {
        m_uiClears++;
        m_kItems.clear();
    }
    bool AddItem(KtWin* pkEntry) override {
        if (!pkEntry || m_kItems.size() >= kMaxItems) {
            return false;
        }
        m_kItems.push_back(pkEntry);
        return true;
    }
    void LayoutItems() override { m_uiLayouts++; }

    // Choose
    //   Event 14 with a pointer to the command id, raised on the listener; nothing without
    //   one.
    void Choose(std::uint32_t uiCommandId) {
        if (KtEventNode* pkListener = GetListener()) {
            pkListener->Notify(kCommandEvent, &uiCommandId, this);
        }
    }

    std::vector<NiRefPtr<KtWin>> m_kItems;
    std::uint32_t m_uiClears = 0;
    std::uint32_t m_uiLayouts = 0;
};

// ---- Fake hooks ----

// The item windows: sweeps made on request (registered, 32 x 32, under the parent; none while
// m_bFailSweeps), and rows and tooltip calls from the tables.
class FakeItemWinHooks : public KtItemWinHooks {
public:
    KtCooldownSweep* CreateCooldownOverlay(std::int32_t iX, std::int32_t iY,
                                           KtWin* pkParent) override {
        if (m_bFailSweeps) {
            return nullptr;
        }
        FakeCooldownSweep* pkSweep = KtCreateWin<FakeCooldownSweep>([&](FakeCooldownSweep& kWin) {
            return kWin.Create(iX, iY, 32, 32, pkParent, nullptr, 0);
        });
        if (pkSweep) {
            m_kSweeps.push_back(pkSweep);
        }
        return pkSweep;
    }
    KtWin* GetItemToolTipWin() override { return m_pkToolTipWin; }
    void SetToolTipItem(CountedItem* pkItem) override { m_kToolTipItems.push_back(pkItem); }
    bool GetItemViewInfo(std::uint16_t usItemId, KtItemViewInfo& rkInfo) override {
        auto kFound = m_kItemViews.find(usItemId);
        if (kFound == m_kItemViews.end()) {
            return false;
        }
        rkInfo = kFound->second;
        return true;
    }
    bool GetItemShopViewEntry(std::int32_t iId, KtItemShopViewInfo& rkInfo) override {
        auto kFound = m_kShopViews.find(iId);
        if (kFound == m_kShopViews.end()) {
            return false;
        }
        rkInfo = kFound->second;
        return true;
    }

    bool m_bFailSweeps = false;
    std::vector<FakeCooldownSweep*> m_kSweeps; // registered windows, in creation order
    KtWin* m_pkToolTipWin = nullptr;
    std::vector<CountedItem*> m_kToolTipItems;
    std::map<std::uint16_t, KtItemViewInfo> m_kItemViews;
    std::map<std::int32_t, KtItemShopViewInfo> m_kShopViews;
};

// The skill windows: empowerment levels and skill view rows from the tables, popups and text
// labels made on request (none while m_bFailPopups) with the arguments recorded.
class FakeSkillWinHooks : public KtSkillWinHooks {
public:
    struct PopupCall {
        NiTexture* m_pkSkin;
        std::uint32_t m_uiBorderWidth;
        std::uint32_t m_uiBorderHeight;
        KtWin* m_pkParent;
    };

    std::uint32_t GetEmpowerLevels(std::uint16_t usSkillId) override {
        auto kFound = m_kEmpowerLevels.find(usSkillId);
        return kFound == m_kEmpowerLevels.end() ? 0 : kFound->second;
    }
    bool GetActiveSkillViewInfo(std::uint16_t usSkillId, KtActiveSkillViewInfo& rkInfo) override {
        auto kFound = m_kSkillViews.find(usSkillId);
        if (kFound == m_kSkillViews.end()) {
            return false;
        }
        rkInfo = kFound->second;
        return true;
    }
    KtPopupList* CreatePopupListWin(NiTexture* pkSkin, std::uint32_t uiBorderWidth,
                                    std::uint32_t uiBorderHeight, KtWin* pkParent) override {
        m_kPopupCalls.push_back({pkSkin, uiBorderWidth, uiBorderHeight, pkParent});
        if (m_bFailPopups) {
            return nullptr;
        }
        FakePopupList* pkPopup = KtCreateWin<FakePopupList>(
            [&](FakePopupList& kWin) { return kWin.Create(0, 0, 80, 20, pkParent, nullptr, 0); });
        if (pkPopup) {
            m_kPopups.push_back(pkPopup);
        }
        return pkPopup;
    }
    KtWinBut* CreateTextLabel(const char* pcText) override {
        m_kLabelTexts.emplace_back(pcText ? pcText : "");
        KtWinBut* pkLabel =
            KtWinBut::CreateButtonNoImage(0, 0, 80, 16, nullptr, 0, pcText ? pcText : "", 0);
        if (pkLabel) {
            m_kLabels.push_back(pkLabel);
        }
        return pkLabel;
    }

    bool m_bFailPopups = false;
    std::map<std::uint16_t, std::uint32_t> m_kEmpowerLevels;
    std::map<std::uint16_t, KtActiveSkillViewInfo> m_kSkillViews;
    std::vector<PopupCall> m_kPopupCalls;
    std::vector<FakePopupList*> m_kPopups; // registered windows, in creation order
    std::vector<std::string> m_kLabelTexts;
    std::vector<KtWinBut*> m_kLabels; // registered windows, in creation order
};

// The in-game framework: rows from the tables, system messages and cancel requests recorded.
class FakeGameHooks : public KtGameHooks {
public:
    bool GetActionViewInfo(std::uint32_t uiActionId, KtActionViewInfo& rkInfo) override {
        return Find(m_kActionViews, uiActionId, rkInfo);
    }
    bool GetAbStateViewInfo(std::uint16_t usStateId, KtAbStateViewInfo& rkInfo) override {
        return Find(m_kAbStateViews, usStateId, rkInfo);
    }
    bool GetAbStateInfo(std::uint16_t usStateId, KtAbStateInfo& rkInfo) override {
        return Find(m_kAbStates, usStateId, rkInfo);
    }
    bool GetItemMaxStack(std::uint16_t usItemId, std::uint32_t& ruiMaxStack) override {
        return Find(m_kMaxStacks, usItemId, ruiMaxStack);
    }
    void AddSystemMessage(const char* pcText) override {
        m_kSystemMessages.emplace_back(pcText ? pcText : "");
    }
    void RequestAbStateCancel(std::uint16_t usKind) override {
        m_kCancelRequests.push_back(usKind);
    }

    std::map<std::uint32_t, KtActionViewInfo> m_kActionViews;
    std::map<std::uint16_t, KtAbStateViewInfo> m_kAbStateViews;
    std::map<std::uint16_t, KtAbStateInfo> m_kAbStates;
    std::map<std::uint16_t, std::uint32_t> m_kMaxStacks;
    std::vector<std::string> m_kSystemMessages;
    std::vector<std::uint16_t> m_kCancelRequests;

private:
    template <class TKey, class TValue, class TArg>
    static bool Find(const std::map<TKey, TValue>& kTable, TArg kKey, TValue& rkValue) {
        auto kFound = kTable.find(static_cast<TKey>(kKey));
        if (kFound == kTable.end()) {
            return false;
        }
        rkValue = kFound->second;
        return true;
    }
};

// The characters: the main character's handle and name-tag points from the table.
class FakeCharHooks : public KtCharHooks {
public:
    std::uint16_t GetMainCharHandle() override { return m_usMainHandle; }
    bool GetNameTagPosition(std::uint16_t usHandle, NiPoint3& rkPoint) override {
        auto kFound = m_kNameTags.find(usHandle);
        if (kFound == m_kNameTags.end()) {
            return false;
        }
        rkPoint = kFound->second;
        return true;
    }

    std::uint16_t m_usMainHandle = 0xFFFF;
    std::map<std::uint16_t, NiPoint3> m_kNameTags;
};

// What the effect timers made by FakeEffectHooks did: each start with its parent, each update
// with its time, and how many timers were made and destroyed.
struct EffectTimerLog {
    std::vector<NiNode*> m_kStarts;
    std::vector<float> m_kUpdates;
    std::uint32_t m_uiMade = 0;
    std::uint32_t m_uiDestroyed = 0;
};

// An effect timer that writes what it does into a log.
class FakeNodeAniTimer : public KtNodeAniTimer {
public:
    explicit FakeNodeAniTimer(EffectTimerLog& kLog) : m_kLog(kLog) { m_kLog.m_uiMade++; }
    ~FakeNodeAniTimer() override { m_kLog.m_uiDestroyed++; }
    FakeNodeAniTimer(const FakeNodeAniTimer&) = delete;
    FakeNodeAniTimer& operator=(const FakeNodeAniTimer&) = delete;
    void Start(NiNode* pkParent) override { m_kLog.m_kStarts.push_back(pkParent); }
    void Update(float fTime) override { m_kLog.m_kUpdates.push_back(fTime); }

private:
    EffectTimerLog& m_kLog;
};

// The effects: every name asked for is recorded; a timer comes back for the names in
// m_kLoadable only (the others do not load).
class FakeEffectHooks : public KtEffectHooks {
public:
    std::unique_ptr<KtNodeAniTimer> CreateEffectTimer(const char* pcEffectName) override {
        const std::string kName = pcEffectName ? pcEffectName : "";
        m_kRequests.push_back(kName);
        if (m_kLoadable.count(kName) == 0) {
            return nullptr;
        }
        return std::make_unique<FakeNodeAniTimer>(m_kLog);
    }

    std::set<std::string> m_kLoadable;
    std::vector<std::string> m_kRequests;
    EffectTimerLog m_kLog;
};

// All five fakes, installed while the scope lives; the hooks before them come back after.
class FakeHooksScope {
public:
    FakeHooksScope()
        : m_pkItem(SetItemWinHooks(&m_kItem)), m_pkSkill(SetSkillWinHooks(&m_kSkill)),
          m_pkGame(SetGameHooks(&m_kGame)), m_pkChar(SetCharHooks(&m_kChar)),
          m_pkEffect(SetEffectHooks(&m_kEffect)) {}
    ~FakeHooksScope() {
        SetItemWinHooks(m_pkItem);
        SetSkillWinHooks(m_pkSkill);
        SetGameHooks(m_pkGame);
        SetCharHooks(m_pkChar);
        SetEffectHooks(m_pkEffect);
    }
    FakeHooksScope(const FakeHooksScope&) = delete;
    FakeHooksScope& operator=(const FakeHooksScope&) = delete;

    FakeItemWinHooks m_kItem;
    FakeSkillWinHooks m_kSkill;
    FakeGameHooks m_kGame;
    FakeCharHooks m_kChar;
    FakeEffectHooks m_kEffect;

private:
    KtItemWinHooks* m_pkItem;
    KtSkillWinHooks* m_pkSkill;
    KtGameHooks* m_pkGame;
    KtCharHooks* m_pkChar;
    KtEffectHooks* m_pkEffect;
};

// ---- Row builders ----

// CopyName
//   Copies a name into a row's name field, cut to fit and terminated.
template <std::size_t N>
void CopyName(char (&acField)[N], const char* pcName) {
    std::size_t ui = 0;
    for (; pcName && pcName[ui] != '\0' && ui + 1 < N; ui++) {
        acField[ui] = pcName[ui];
    }
    acField[ui] = '\0';
}

inline KtActionViewInfo ActionView(const char* pcIcon, std::uint16_t usIndex) {
    KtActionViewInfo kInfo;
    CopyName(kInfo.m_acIconName, pcIcon);
    kInfo.m_usIconIndex = usIndex;
    return kInfo;
}

inline KtAbStateViewInfo AbStateView(const char* pcIcon, std::int32_t iIndex,
                                     std::uint32_t uiCategory) {
    KtAbStateViewInfo kInfo;
    CopyName(kInfo.m_acIconName, pcIcon);
    kInfo.m_iIconIndex = iIndex;
    kInfo.m_uiCategory = uiCategory;
    return kInfo;
}

// ---- The client folder ----

// One row of the second text table.
struct SecondText {
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// A client folder of the test's own pointed at as the client root, with the full image
// converter, "Game\ItemPick.nif" and the slot textures written, the icon cache empty and the
// box font in font slot 0. Everything is put back (caches emptied, tables released) when the
// scope ends.
class SlotDataScope {
public:
    SlotDataScope() : m_kFontScope(DefaultBoxFont()) {
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        ClearIconCache();
        ReleaseAllSlotTextures();
        std::string kError;
        m_bWritten = m_kFolder.IsValid() && WriteItemPickLayout(m_kFolder.Path(), kError) &&
                     WriteUiSlotTextures(m_kFolder.Path(), kError);
        EXPECT_TRUE(m_bWritten) << kError;
        m_spFont = MakeBoxKtFont(m_kFontScope);
        EXPECT_NE(m_spFont, nullptr);
        if (m_spFont) {
            m_spFont->SetNominalSize(m_kFontScope.Desc().PixelSize);
        }
        m_spPreviousFont = GetFontState().aspFonts[0];
        GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(m_spFont);
    }

    ~SlotDataScope() {
        GetFontState().aspFonts[0] = m_spPreviousFont;
        m_spPreviousFont = nullptr;
        m_spFont = nullptr;
        ClearIconCache();
        ReleaseAllSlotTextures();
        TextData2Holder::ReleaseInstance();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        InitClientDirectories();
    }

    SlotDataScope(const SlotDataScope&) = delete;
    SlotDataScope& operator=(const SlotDataScope&) = delete;

    bool IsReady() const { return m_bWritten && m_spFont != nullptr; }
    const TempFolder& Folder() const { return m_kFolder; }
    KtFont* Font() const { return m_spFont; }

    // WriteIconAtlas
    //   "ResMenu\Icon\<name>.dds": uiWidth x uiHeight 32-bit pixels with alpha, each pixel's
    //   red its column and green its row (both modulo 256), blue 0x80, alpha 255. False when
    //   it cannot be written.
    bool WriteIconAtlas(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) const {
        DdsWriteOptions kOptions;
        kOptions.width = uiWidth;
        kOptions.height = uiHeight;
        kOptions.pixelFormatFlags = 0x41; // RGB with alpha
        kOptions.bitCount = 32;
        kOptions.masks[0] = 0xFF0000;
        kOptions.masks[1] = 0xFF00;
        kOptions.masks[2] = 0xFF;
        kOptions.masks[3] = 0xFF000000;
        kOptions.data.reserve(static_cast<std::size_t>(uiWidth) * uiHeight * 4);
        for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
            for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++) {
                // Stored little-endian: blue, green, red, alpha.
                kOptions.data.insert(kOptions.data.end(),
                                     {0x80, static_cast<std::uint8_t>(uiY & 0xFF),
                                      static_cast<std::uint8_t>(uiX & 0xFF), 0xFF});
            }
        }
        return m_kFolder.WriteFile(std::string("ResMenu/Icon/") + pcName + ".dds",
                                   WriteDds(kOptions));
    }

    // RemoveItemPickLayout / RewriteItemPickLayout
    //   Takes "Game\ItemPick.nif" away, or writes it again; false on failure.
    bool RemoveItemPickLayout() const {
        std::error_code kError;
        return std::filesystem::remove(ItemPickPath(), kError);
    }
    bool RewriteItemPickLayout() const {
        std::string kError;
        return WriteItemPickLayout(m_kFolder.Path(), kError);
    }

    // WriteSecondTexts
    //   "TextData2.brn" of the rows (no voice, no sound), loaded as the second text table.
    bool WriteSecondTexts(std::initializer_list<SecondText> kRows) const {
        TableWriter kWriter(TextData2Holder::kVersion);
        for (const SecondText& kRow : kRows) {
            TableRecord kRecord;
            const std::string kText = kRow.m_pcText;
            kRecord.U32(kRow.m_uiId)
                .Text("None", 32)
                .Text("None", 32)
                .Text(kText, kText.size() + 1);
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("ResSystem/TextData2.brn");
        return m_kFolder.MakeFolder("ResSystem") && kWriter.Write(kPath) &&
               TextData2Holder::Load(kPath.c_str());
    }

private:
    std::string ItemPickPath() const {
        std::string kRelative = std::string("ResMenu/") + kItemPickLayoutFile;
        for (char& c : kRelative) {
            if (c == '\\') {
                c = '/';
            }
        }
        return m_kFolder.PathOf(kRelative);
    }

    TempFolder m_kFolder;
    BoxFontScope m_kFontScope;
    NiRefPtr<KtFont> m_spFont;
    KtSlotFontPtr m_spPreviousFont;
    NiImageConverterPtr m_spPreviousConverter;
    bool m_bWritten = false;
};

// ---- The fixture ----

// The window manager's test with the client folder and the fake hooks; the windows go first
// at the end, then the cooldown list, the data and the hooks.
class SlotTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        m_kHooks.emplace();
        KtWinSlotBut::ClearCooldownList();
    }

    void TearDown() override {
        Manager().Shutdown();
        KtWinSlotBut::ClearCooldownList();
        m_kHooks.reset();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    SlotDataScope& Data() { return *m_kData; }
    FakeHooksScope& Hooks() { return *m_kHooks; }

    // Parent
    //   A shown top-level window at (x, y) of uiWidth x uiHeight to hold slots.
    static wmtest::MgrWin* Parent(std::int32_t iX = 100, std::int32_t iY = 100,
                                  std::uint32_t uiWidth = 200, std::uint32_t uiHeight = 200) {
        return Shown(iX, iY, uiWidth, uiHeight);
    }

    std::optional<SlotDataScope> m_kData;
    std::optional<FakeHooksScope> m_kHooks;
};

} // namespace slottest
