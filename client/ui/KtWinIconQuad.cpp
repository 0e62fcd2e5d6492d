/*
 * Builds the skill slot from a background square, the icon quad, an optional overlay and four
 * gauge bars, and keeps it in step with the skill it shows. The constructor makes the quads, while
 * Create makes the bars and enters the slot in a shared list that the destructor leaves again.
 * SetSkill looks up the skill's row through the hooks, sets colour and icon, and for ids below
 * 20000 passes the current levels to SetLevels, which fills the bars. RefreshAll repeats that last
 * step for every listed slot.
 */
#include "client/ui/KtWinIconQuad.h"

#include <algorithm>

#include "client/services/IconTextures.h"
#include "client/ui/KtIconMaterial.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinGauge.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

constexpr std::uint32_t kSlotSize = 32;

// One empowerment bar: its place, size, rectangle on the sheet and fill direction.
struct BarSpec {
    std::int32_t m_iX;
    std::int32_t m_iY;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::int32_t m_iTexX;
    std::int32_t m_iTexY;
    std::uint32_t m_uiDirection;
};

// Each bar covers half of one edge, and the fill directions run clockwise: top to the right, right
// downwards, bottom to the left, left upwards. The row number is also the bar index and the level
// byte that SetLevels reads, so reordering rows moves levels to other bars.
constexpr BarSpec kBars[KtWinIconQuad::kBarCount] = {
    {0, 0, 16, 4, 0, 0, KtWinGauge::DIRECTION_FROM_LEFT},     // top
    {28, 0, 4, 16, 16, 0, KtWinGauge::DIRECTION_FROM_TOP},    // right
    {0, 16, 4, 16, 20, 0, KtWinGauge::DIRECTION_FROM_BOTTOM}, // left
    {16, 28, 16, 4, 0, 4, KtWinGauge::DIRECTION_FROM_RIGHT},  // bottom
};

// The bars' full amount: level 5 fills it.
constexpr float kBarMaximum = 16.0f;

// The live skill slots.
std::vector<KtWinIconQuad*>& LiveList() {
    // A function-local static is built on first use, so the list exists whenever the first slot
    // asks for it.
    static std::vector<KtWinIconQuad*> s_kList;
    return s_kList;
}

// MakeColorQuad
//   An untextured 32 x 32 quad of the colour, blending by its alpha and lit by its vertex
//   colours as emissive light only.
NiRefPtr<NiScreenElements> MakeColorQuad(const NiColorRGBA& kColor) {
    NiRefPtr<NiScreenElementsData> spData = KtScreenQuad::CreateRectQuad(kSlotSize, kSlotSize);
    spData->SetColors(0, kColor);
    spData->UpdateBound();
    NiRefPtr<NiScreenElements> spQuad = new NiScreenElements(spData);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    spQuad->AttachPropertyRef(spAlpha);
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spQuad->AttachPropertyRef(spColors);
    return spQuad;
}

// ColorQuad
//   Colours the quad with 0-255 components and updates it; nothing without a quad.
void ColorQuad(NiScreenElements* pkQuad, float fRed, float fGreen, float fBlue, float fAlpha) {
    if (pkQuad == nullptr) {
        return;
    }
    if (NiScreenElementsData* pkData = pkQuad->GetScreenElementsData()) {
        // NiColorRGBA takes components from 0 to 1, so 255 becomes 1.0 and 128 about 0.5.
        pkData->SetColors(
            0, NiColorRGBA(fRed / 255.0f, fGreen / 255.0f, fBlue / 255.0f, fAlpha / 255.0f));
    }
    pkQuad->Update(0.0f);
}

// ShowQuad
//   Clears (true) or sets the quad's hidden flag; nothing without a quad.
void ShowQuad(NiScreenElements* pkQuad, bool bShow) {
    if (pkQuad != nullptr) {
        pkQuad->SetAppCulled(!bShow);
    }
}

// SetEmissiveOnly
//   Gives the node a vertex-colour property that ignores vertex colours and lights by
//   emissive only, and a material of that emissive colour; updates its properties.
void SetEmissiveOnly(NiAVObject* pkNode, const NiColor& kEmissive) {
    if (pkNode == nullptr) {
        return;
    }
    // The old property of each type comes off before the new one goes on, so repeated calls
    // replace the lighting instead of piling up properties.
    pkNode->RemoveProperty(NiProperty::VERTEX_COLOR);
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkNode->AttachPropertyRef(spColors);
    pkNode->RemoveProperty(NiProperty::MATERIAL);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(kEmissive);
    pkNode->AttachPropertyRef(spMaterial);
    pkNode->UpdateProperties();
}

} // namespace

// The attach order matters: the background goes in before the icon quad is made and the overlay
// after it. The overlay exists only when the icon material could be applied, so code using it has
// to allow for null.
KtWinIconQuad::KtWinIconQuad() : m_uiLevels(0), m_usSkillId(kNoSkillId) {
    m_spBackgroundQuad = MakeColorQuad(NiColorRGBA(1.0f, 1.0f, 0.0f, 128.0f / 255.0f));
    AttachChild(m_spBackgroundQuad);
    CreateSlotQuad(kSlotSize, kSlotSize);
    if (KtIconMaterial::ApplyFromLayout(this)) {
        m_spOverlayQuad = MakeColorQuad(NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
        AttachChild(m_spOverlayQuad);
    }
}

KtWinIconQuad::~KtWinIconQuad() {
    std::vector<KtWinIconQuad*>& kList = LiveList();
    // A slot whose Create failed was never listed, and the erase then removes nothing. For a
    // listed slot this keeps RefreshAll from reaching a destroyed object.
    kList.erase(std::remove(kList.begin(), kList.end(), this), kList.end());
    m_spBackgroundQuad = nullptr;
    m_spOverlayQuad = nullptr;
}

bool KtWinIconQuad::Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    if (!CreateEmpty(iX, iY, kSlotSize, kSlotSize, pkParent, 0, 0)) {
        return false;
    }
    NiTexture* pkSheet = GetSlotTexture(kBarTextureSlot);
    if (pkSheet == nullptr) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < kBarCount; ui++) {
        const BarSpec& kSpec = kBars[ui];
        KtWinGauge* pkBar = KtWinGauge::CreateGaugeFromTextureRect(
            kSpec.m_iX, kSpec.m_iY, pkSheet, false, kSpec.m_iTexX, kSpec.m_iTexY, kSpec.m_uiWidth,
            kSpec.m_uiHeight, this, kSpec.m_uiDirection, nullptr, 0);
        if (pkBar == nullptr) {
            return false;
        }
        pkBar->SetEnable(false);
        // The gauge starts at 100 of 100. These numbers differ from that, so SetFill does
        // recompute and crops the bar to nothing until levels arrive.
        pkBar->SetFill(0.0f, 1.0f);
        m_aspBars[ui] = pkBar;
    }
    // Joining comes last, so the list holds only slots with all four bars.
    LiveList().push_back(this);
    return true;
}

KtWinIconQuad* KtWinIconQuad::CreateSkillSlot(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    return KtCreateWin<KtWinIconQuad>(
        [&](KtWinIconQuad& kSlot) { return kSlot.Create(iX, iY, pkParent); });
}

// The two quads are scene objects, not windows, so they are switched through their culling flag,
// while the bars are windows with a SetShow of their own.
void KtWinIconQuad::SetShow(bool bShow) {
    KtWinSlotBut::SetShow(bShow);
    ShowQuad(m_spBackgroundQuad, bShow);
    ShowQuad(m_spOverlayQuad, bShow);
    ShowBars(bShow);
}

void KtWinIconQuad::ShowBars(bool bShow) {
    for (KtWinGauge* pkBar : m_aspBars) {
        if (pkBar != nullptr) {
            pkBar->SetShow(bShow);
        }
    }
}

KtWinGauge* KtWinIconQuad::GetBar(std::uint32_t uiBar) const {
    return uiBar < kBarCount ? m_aspBars[uiBar] : nullptr;
}

void KtWinIconQuad::SetSkill(std::uint16_t usId) {
    // The id is stored before the lookup, so GetCurrentLevels and RefreshAll ask about the new
    // skill even when no row is found and the old picture stays.
    m_usSkillId = usId;
    if (usId == kNoSkillId) {
        SetIcon(nullptr, -1, kSlotSize, kSlotSize);
        SetAppCulled(true);
        SetEnable(false);
        return;
    }
    KtActiveSkillViewInfo kRow;
    if (!GetSkillWinHooks().GetActiveSkillViewInfo(usId, kRow)) {
        return;
    }
    SetIconColor(static_cast<float>(kRow.m_auiColor[0]), static_cast<float>(kRow.m_auiColor[1]),
                 static_cast<float>(kRow.m_auiColor[2]), 255.0f);
    SetIcon(LoadIconTexture(kRow.m_acIconName), kRow.m_iIconIndex, kSlotSize, kSlotSize);
    SetAppCulled(false);
    SetEnable(true);
    // Id 19999 still takes the path with empowerment levels; 20000 is the first plain one.
    if (usId >= kPlainSkillId) {
        ShowQuad(m_spBackgroundQuad, false);
        ShowQuad(m_spOverlayQuad, false);
        KtIconMaterial::ApplyAlphaOnly(this);
        return;
    }
    // The slot may have shown a plain skill before, which left it with the alpha-only material, so
    // the icon material is applied again each time.
    KtIconMaterial::ApplyFromLayout(this);
    ShowQuad(m_spBackgroundQuad, true);
    ShowQuad(m_spOverlayQuad, true);
    SetLevels(GetCurrentLevels());
}

void KtWinIconQuad::SetLevels(std::uint32_t uiLevels) {
    m_uiLevels = uiLevels;
    for (std::uint32_t ui = 0; ui < kBarCount; ui++) {
        KtWinGauge* pkBar = m_aspBars[ui];
        if (pkBar == nullptr) {
            continue;
        }
        // Each level is one byte, shifted down by 8 bits per bar. With levels 0x0205, bar 0 gets
        // level 5 and value 16, a full bar; bar 1 gets level 2 and value 7; bars 2 and 3 get 0.
        // The bars are 16 pixels long, so one unit is one pixel. A byte of 0xFF reads as -1 and
        // gives -2, which the gauge shows as empty.
        const auto cLevel = static_cast<std::int8_t>((uiLevels >> (8 * ui)) & 0xFF);
        const float fValue = static_cast<float>(cLevel * 3 + (cLevel != 0 ? 1 : 0));
        // SetFill recomputes the bar only when the value or the maximum changes.
        pkBar->SetFill(fValue, kBarMaximum);
    }
}

// The list is walked directly, so nothing called from this loop may create or destroy a skill
// slot. Slots without a skill are included and ask for the levels of id 65535.
void KtWinIconQuad::RefreshAll() {
    for (KtWinIconQuad* pkSlot : LiveList()) {
        pkSlot->SetLevels(pkSlot->GetCurrentLevels());
    }
}

std::uint32_t KtWinIconQuad::GetCurrentLevels() const {
    return GetSkillWinHooks().GetEmpowerLevels(m_usSkillId);
}

void KtWinIconQuad::SetIconColor(float fRed, float fGreen, float fBlue, float fAlpha) {
    if (m_spBackgroundQuad == nullptr) {
        return;
    }
    ColorQuad(m_spBackgroundQuad, fRed, fGreen, fBlue, fAlpha);
    // The qualified call runs NiAVObject's own Update on the slot, bypassing any override.
    NiAVObject::Update(0.0f, false);
}

void KtWinIconQuad::SetOverlayColor(float fRed, float fGreen, float fBlue, float fAlpha) {
    if (m_spOverlayQuad == nullptr) {
        return;
    }
    ColorQuad(m_spOverlayQuad, fRed, fGreen, fBlue, fAlpha);
    NiAVObject::Update(0.0f, false);
}

void KtWinIconQuad::SetDimmed(NiAVObject* pkNode, bool bDim) {
    // Full white takes the place of the grey, so calling with false undoes an earlier dimming.
    SetEmissiveOnly(pkNode, bDim ? NiColor(0.4f, 0.4f, 0.4f) : NiColor(1.0f, 1.0f, 1.0f));
}

void KtWinIconQuad::SetTint(NiAVObject* pkNode, float fRed, float fGreen, float fBlue) {
    SetEmissiveOnly(pkNode, NiColor(fRed, fGreen, fBlue));
}

const std::vector<KtWinIconQuad*>& KtWinIconQuad::GetLiveList() {
    return LiveList();
}
