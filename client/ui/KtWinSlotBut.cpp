#include "client/ui/KtWinSlotBut.h"

#include <algorithm>
#include <cstdint>

#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"

namespace {

// The layout that holds the two highlight pictures, under the menu folder, and their nodes.
constexpr const char kItemPickFile[] = "Game\\ItemPick.nif";
constexpr const char kPressNodeName[] = "ItemClick";
constexpr const char kHoverNodeName[] = "ItemOver";

// The effect model of the end-of-cooldown flash.
constexpr const char kFlashEffectName[] = "WeaponTitle";

// The highlight sources every slot shares (one pair per program), loaded by the first slot
// that needs them.
struct SharedHighlights {
    NiRefPtr<NiAVObject> m_spHover;
    NiRefPtr<NiAVObject> m_spPress;
};

// GetSharedHighlights
//   The program's one pair (both null until a slot loads them, and again after the last
//   slot holding them has gone).
SharedHighlights& GetSharedHighlights() {
    // Lives as long as the process: the slots that a static keeps (the window manager's
    // windows, destroyed by a process exit after this function's statics) still let go of it.
    static SharedHighlights* const s_pkShared = new SharedHighlights;
    return *s_pkShared;
}

// TakeLayoutNode
//   The object named pcName in the layout, taken off its parent so that it outlives the
//   layout root on its own; null when the layout has none.
NiRefPtr<NiAVObject> TakeLayoutNode(NiNode* pkLayout, const char* pcName) {
    NiRefPtr<NiAVObject> spObject = pkLayout->FindObjectByName(pcName);
    if (spObject && spObject->GetParent()) {
        spObject->GetParent()->DetachChild(spObject);
    }
    return spObject;
}

// IsOnlySharedHolder
//   Whether the shared holder is the one reference left on the source (or there is none).
bool IsOnlySharedHolder(const NiAVObject* pkSource) {
    return !pkSource || pkSource->GetRefCount() <= 1;
}

// CloneHidden
//   A hidden clone of the source attached to pkParent; null for a null source or one whose
//   clone is not a scene object.
NiRefPtr<NiAVObject> CloneHidden(NiAVObject* pkSource, NiNode* pkParent) {
    if (!pkSource) {
        return nullptr;
    }
    NiRefPtr<NiObject> spCopy = pkSource->Clone();
    NiRefPtr<NiAVObject> spClone = NiDynamicCast<NiAVObject>(spCopy);
    if (spClone) {
        pkParent->AttachChild(spClone);
        spClone->SetAppCulled(true);
    }
    return spClone;
}

// ShowObject
//   Shows or hides an object; nothing for null.
void ShowObject(NiAVObject* pkObject, bool bShow) {
    if (pkObject) {
        pkObject->SetAppCulled(!bShow);
    }
}

// FindCell
//   The column and row of an atlas cell: false for a texture side of 0, a cell side of 0, an
//   atlas narrower or lower than one cell, or a negative index.
bool FindCell(const NiTexture* pkTexture, std::int32_t iIndex, std::uint32_t uiCellWidth,
              std::uint32_t uiCellHeight, std::uint32_t& ruiColumn, std::uint32_t& ruiRow) {
    const std::uint32_t uiWidth = pkTexture->GetWidth();
    const std::uint32_t uiHeight = pkTexture->GetHeight();
    if (iIndex < 0 || uiCellWidth == 0 || uiCellHeight == 0 || uiWidth < uiCellWidth ||
        uiHeight < uiCellHeight) {
        return false;
    }
    const std::uint32_t uiColumns = uiWidth / uiCellWidth;
    const std::uint32_t uiIndex = static_cast<std::uint32_t>(iIndex);
    ruiColumn = uiIndex % uiColumns;
    ruiRow = uiIndex / uiColumns;
    return true;
}

} // namespace

KtWinSlotBut::KtWinSlotBut()
    : m_iIconIndex(-1), m_bHighlightOn(false), m_usCooldownId(kNoCooldownId),
      m_pkCooldownSweep(nullptr), m_bSweepRunning(false), m_bIdAssigned(false) {
    SetAcceptDrop(true);
    SetClickSound(false);
}

KtWinSlotBut::~KtWinSlotBut() {
    std::vector<KtWinSlotBut*>& kList = GetCooldownList();
    kList.erase(std::remove(kList.begin(), kList.end(), this), kList.end());

    // The flash's node hangs under this slot while it plays; it goes while the slot is whole.
    m_pkCooldownFlash.reset();
    if (m_spHoverHighlight) {
        DetachChild(m_spHoverHighlight);
        m_spHoverHighlight = nullptr;
    }
    if (m_spPressHighlight) {
        DetachChild(m_spPressHighlight);
        m_spPressHighlight = nullptr;
    }
    m_spIconQuad = nullptr;
    m_spIconTexturing = nullptr;

    m_spHoverSource = nullptr;
    m_spPressSource = nullptr;
    SharedHighlights& kShared = GetSharedHighlights();
    if (IsOnlySharedHolder(kShared.m_spHover) && IsOnlySharedHolder(kShared.m_spPress)) {
        kShared.m_spHover = nullptr;
        kShared.m_spPress = nullptr;
    }

    m_pkCooldownSweep = nullptr;
    m_spCooldownSweepWin = nullptr;
}

void KtWinSlotBut::SetShow(bool bShow) {
    ShowObject(m_spIconQuad, bShow);
    if (m_pkCooldownSweep) {
        m_pkCooldownSweep->SetMayShow(bShow);
    }
}

bool KtWinSlotBut::IsShow() const {
    return m_spIconQuad && !m_spIconQuad->GetAppCulled();
}

void KtWinSlotBut::ProcessMouse(bool& rbHit) {
    if (m_bHighlightOn && HitTest(g_kMousePos.x, g_kMousePos.y)) {
        const bool bHeld = IsMouseEvent(KT_MOUSE_LEFT_HELD);
        ShowObject(m_spPressHighlight, bHeld);
        ShowObject(m_spHoverHighlight, !bHeld);
    } else {
        ShowObject(m_spPressHighlight, false);
        ShowObject(m_spHoverHighlight, false);
    }
    KtWinRClickBut::ProcessMouse(rbHit);
}

void KtWinSlotBut::Update(float fTime) {
    KtWinRClickBut::Update(fTime);
    const bool bRunning = m_pkCooldownSweep && m_pkCooldownSweep->IsRunning();
    if (m_pkCooldownSweep && m_bSweepRunning && !bRunning) {
        if (!m_pkCooldownFlash) {
            m_pkCooldownFlash = GetEffectHooks().CreateEffectTimer(kFlashEffectName);
        }
        if (m_pkCooldownFlash) {
            m_pkCooldownFlash->Start(this);
        }
    }
    m_bSweepRunning = bRunning;
    if (m_pkCooldownFlash) {
        m_pkCooldownFlash->Update(fTime);
    }
}

void KtWinSlotBut::SetIcon(NiTexture* pkTexture, std::int32_t iIndex, std::uint32_t uiCellWidth,
                           std::uint32_t uiCellHeight) {
    // An atlas narrower or lower than its cell (or a bad cell) has nothing to show: the quad
    // shows no texture rather than the whole atlas.
    std::uint32_t uiColumn = 0;
    std::uint32_t uiRow = 0;
    const bool bNoCell = pkTexture && iIndex != -1 &&
                         !FindCell(pkTexture, iIndex, uiCellWidth, uiCellHeight, uiColumn, uiRow);
    SetIconTexture(bNoCell ? nullptr : pkTexture);
    if (iIndex != m_iIconIndex && iIndex != -1) {
        SetIconCell(pkTexture, iIndex, uiCellWidth, uiCellHeight);
    }
    m_iIconIndex = iIndex;
}

void KtWinSlotBut::CreateIconQuad(NiTexture* pkTexture, std::int32_t iIndex,
                                  std::uint32_t uiCellWidth, std::uint32_t uiCellHeight) {
    std::uint32_t uiColumn = 0;
    std::uint32_t uiRow = 0;
    if (!pkTexture || !FindCell(pkTexture, iIndex, uiCellWidth, uiCellHeight, uiColumn, uiRow)) {
        return;
    }
    // A row so far below the atlas that its top does not fit 32 bits would wrap back into it.
    const std::uint64_t ullTop = static_cast<std::uint64_t>(uiRow) * uiCellHeight;
    if (ullTop > UINT32_MAX) {
        return;
    }
    NiRefPtr<NiScreenElementsData> spData = KtScreenQuad::CreateTexturedQuad(
        pkTexture->GetWidth(), pkTexture->GetHeight(), uiColumn * uiCellWidth,
        static_cast<std::uint32_t>(ullTop), uiCellWidth, uiCellHeight);
    AttachIconQuad(new NiScreenElements(spData));
    UpdateProperties();
    NiAVObject::Update(0.0f);
}

void KtWinSlotBut::CreateSlotQuad(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    NiRefPtr<NiScreenElementsData> spData =
        KtScreenQuad::CreateTexturedQuad(uiWidth, uiHeight, 0, 0, uiWidth, uiHeight);
    AttachIconQuad(new NiScreenElements(spData));

    SharedHighlights& kShared = GetSharedHighlights();
    if (!kShared.m_spHover && !kShared.m_spPress) {
        NiNodePtr spLayout;
        if (KtLayout::LoadNif(JoinPath(GetMenuDir(), kItemPickFile), spLayout,
                              KtWindowManager::GetInstance().GetTexturePalette())) {
            kShared.m_spPress = TakeLayoutNode(spLayout, kPressNodeName);
            kShared.m_spHover = TakeLayoutNode(spLayout, kHoverNodeName);
        }
    }

    // Without the file the slot goes on without highlights.
    if (kShared.m_spHover || kShared.m_spPress) {
        m_spHoverSource = kShared.m_spHover;
        m_spPressSource = kShared.m_spPress;
        if (!m_spHoverHighlight) {
            m_spHoverHighlight = CloneHidden(m_spHoverSource, this);
        }
        if (!m_spPressHighlight) {
            m_spPressHighlight = CloneHidden(m_spPressSource, this);
        }
    }
    UpdateProperties();
    NiAVObject::Update(0.0f);
}

void KtWinSlotBut::SetIconTexture(NiTexture* pkTexture) {
    if (m_spIconTexturing) {
        m_spIconTexturing->SetBaseTexture(pkTexture);
    }
}

void KtWinSlotBut::SetIconCell(NiTexture* pkTexture, std::int32_t iIndex, std::uint32_t uiCellWidth,
                               std::uint32_t uiCellHeight) {
    NiScreenElementsData* pkData = m_spIconQuad ? m_spIconQuad->GetScreenElementsData() : nullptr;
    std::uint32_t uiColumn = 0;
    std::uint32_t uiRow = 0;
    if (!pkTexture || !pkData ||
        !FindCell(pkTexture, iIndex, uiCellWidth, uiCellHeight, uiColumn, uiRow)) {
        return;
    }
    const float fWidth = static_cast<float>(pkTexture->GetWidth());
    const float fHeight = static_cast<float>(pkTexture->GetHeight());
    // In floats: a large index far below the atlas must not wrap back into it.
    const float fLeft = static_cast<float>(uiColumn) * static_cast<float>(uiCellWidth);
    const float fTop = static_cast<float>(uiRow) * static_cast<float>(uiCellHeight);
    pkData->SetTextureRect(0, 0, fLeft / fWidth, fTop / fHeight,
                           (fLeft + static_cast<float>(uiCellWidth)) / fWidth,
                           (fTop + static_cast<float>(uiCellHeight)) / fHeight);
    pkData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    m_spIconQuad->Update(0.0f);
}

void KtWinSlotBut::SetOverlayVisible(bool bOn) {
    m_bHighlightOn = bOn;
    if (!bOn) {
        ShowObject(m_spHoverHighlight, false);
        ShowObject(m_spPressHighlight, false);
    }
}

void KtWinSlotBut::StartCooldown(float fNow, float fDuration, float fElapsed) {
    if (!m_pkCooldownSweep) {
        KtCooldownSweep* pkSweep = GetItemWinHooks().CreateCooldownOverlay(0, 0, this);
        if (!pkSweep || !pkSweep->GetWin()) {
            return;
        }
        m_pkCooldownSweep = pkSweep;
        m_spCooldownSweepWin = pkSweep->GetWin();
        m_spCooldownSweepWin->SetEnable(false);
        pkSweep->SetMayShow(IsShow());
    }
    m_pkCooldownSweep->Start(fNow, fDuration, fElapsed);
}

void KtWinSlotBut::SetCooldownId(std::uint16_t usId) {
    if (m_pkCooldownSweep && m_pkCooldownSweep->IsRunning()) {
        m_pkCooldownSweep->Stop();
    }
    m_bSweepRunning = false;
    m_usCooldownId = usId;
    if (usId < kNoCooldownId) {
        m_bIdAssigned = true;
    }
}

bool KtWinSlotBut::IsCoolingDown() const {
    return m_pkCooldownSweep && m_pkCooldownSweep->IsRunning();
}

void KtWinSlotBut::TickCooldown(std::uint16_t usId) {
    if (m_pkCooldownSweep) {
        m_pkCooldownSweep->ReduceDuration(usId);
    }
}

void KtWinSlotBut::StartCooldownFor(std::uint16_t usId, float fNow, float fDuration,
                                    float fElapsed) {
    // By index: a sweep made on the way registers a window, never a slot, but the list is
    // read afresh each step all the same.
    std::vector<KtWinSlotBut*>& kList = GetCooldownList();
    for (std::size_t ui = 0; ui < kList.size(); ui++) {
        KtWinSlotBut* pkSlot = kList[ui];
        if (pkSlot->GetCooldownId() == usId && pkSlot->IsShow()) {
            pkSlot->StartCooldown(fNow, fDuration, fElapsed);
        }
    }
}

std::vector<KtWinSlotBut*>& KtWinSlotBut::GetCooldownList() {
    // Lives as long as the process, as the shared highlights do.
    static std::vector<KtWinSlotBut*>* const s_pkList = new std::vector<KtWinSlotBut*>;
    return *s_pkList;
}

void KtWinSlotBut::ClearCooldownList() {
    GetCooldownList().clear();
}

KtWinSlotBut* KtWinSlotBut::CreateSlotBut(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                          std::uint32_t uiHeight, KtWin* pkParent) {
    return KtCreateWin<KtWinSlotBut>([&](KtWinSlotBut& kSlot) {
        if (!kSlot.CreateEmpty(iX, iY, uiWidth, uiHeight, pkParent, 0, 0)) {
            return false;
        }
        kSlot.CreateSlotQuad(uiWidth, uiHeight);
        return true;
    });
}

void KtWinSlotBut::AttachIconQuad(NiScreenElements* pkQuad) {
    NiRefPtr<NiScreenElements> spQuad = pkQuad;
    m_spIconTexturing = new NiTexturingProperty;
    m_spIconTexturing->SetBaseMapMode(NiTexturingProperty::FILTER_NEAREST);
    m_spIconTexturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    m_spIconTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spQuad->AttachPropertyRef(m_spIconTexturing);

    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    spQuad->AttachPropertyRef(spAlpha);

    // The new quad takes the old one's child slot, so that the highlights stay above it.
    if (m_spIconQuad) {
        DetachChild(m_spIconQuad);
    }
    m_spIconQuad = spQuad;
    AttachChild(m_spIconQuad, true);
}
