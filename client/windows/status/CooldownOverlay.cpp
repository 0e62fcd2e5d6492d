#include "client/windows/status/CooldownOverlay.h"

#include <array>
#include <cmath>

#include "client/ui/KtWinFactory.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// pi in single precision, as the sweep's angles are reckoned.
const float kPi = static_cast<float>(4.0 * std::atan(1.0));

// The centre and the far edge of the square, in window pixels.
constexpr float kCentre = 16.0f;
constexpr float kEdge = 32.0f;

// The fraction of the turn past which triangles 0 to 3 are fully swept (triangle 3 already at
// its value); triangle 4 ends with the cooldown.
constexpr float kCollapseAt[4] = {0.125f, 0.375f, 0.625f, 0.875f};

// The shape's look: the blend flags word (source alpha onto inverse source alpha) and the
// dark fan's opacity.
constexpr std::uint16_t kAlphaFlags = 0xEC;
constexpr float kFanAlpha = 0.75f;

// EdgeOffset
//   Where the sweep crosses a side of the square, measured from its start, for the angle fD
//   past the corner before that side (0 to pi/2): 0 at that corner, 16 halfway, 32 at the next
//   corner.
float EdgeOffset(float fD) {
    const float fQuarter = kPi / 4.0f;
    if (fD <= fQuarter) {
        return kCentre - kCentre * std::tan(fQuarter - fD);
    }
    return kCentre + kCentre * std::tan(fD - fQuarter);
}

} // namespace

CooldownOverlay::~CooldownOverlay() {
    m_spGeometry = nullptr;
}

const NiPoint3* CooldownOverlay::GetTemplate() {
    // Each triangle: its moving vertex where its stretch of edge starts, the centre, the end
    // of the stretch; clockwise from twelve o'clock.
    static const std::array<NiPoint3, kVertices> s_akTemplate = [] {
        constexpr float akCorners[kTriangles + 1][2] = {{kCentre, 0.0f}, {kEdge, 0.0f},
                                                        {kEdge, kEdge},  {0.0f, kEdge},
                                                        {0.0f, 0.0f},    {kCentre, 0.0f}};
        std::array<NiPoint3, kVertices> akVertices;
        for (std::uint32_t ui = 0; ui < kTriangles; ui++) {
            akVertices[ui * 3] = NiPoint3(akCorners[ui][0], akCorners[ui][1], 0.0f);
            akVertices[ui * 3 + 1] = NiPoint3(kCentre, kCentre, 0.0f);
            akVertices[ui * 3 + 2] = NiPoint3(akCorners[ui + 1][0], akCorners[ui + 1][1], 0.0f);
        }
        return akVertices;
    }();
    return s_akTemplate.data();
}

void CooldownOverlay::Start(float fStartTime, float fDuration, float fElapsed) {
    m_ucActive = 1;
    m_fDuration = fDuration;
    m_fStartTime = fStartTime - fElapsed;
    if (m_spGeometry) {
        NiPoint3* pkVertices = m_spGeometry->GetVertices();
        const NiPoint3* pkTemplate = GetTemplate();
        for (std::uint32_t ui = 0; ui < kVertices; ui++) {
            pkVertices[ui] = pkTemplate[ui];
        }
        m_spGeometry->GetModelData()->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    }
}

void CooldownOverlay::Stop() {
    SetShow(false);
    m_ucActive = 0;
}

void CooldownOverlay::ReduceDuration(std::uint16_t usId) {
    m_usCooldownId = usId;
    if (m_fDuration != 0.0f) {
        m_fDuration -= 1.0f;
        if (m_fDuration == 0.0f) {
            GetSkillWinHooks().RemoveCooldown(usId);
        }
    }
}

void CooldownOverlay::SetMayShow(bool bMayShow) {
    m_ucShow = bMayShow ? 1 : 0;
    if (m_ucActive != 0) {
        SetShow(bMayShow);
    }
}

void CooldownOverlay::EndCooldownEntry() {
    if (m_usCooldownId == kNoCooldownId) {
        return;
    }
    m_fDuration = 0.0f;
    GetSkillWinHooks().RemoveCooldown(m_usCooldownId);
    m_usCooldownId = kNoCooldownId;
}

void CooldownOverlay::Update(float fTime) {
    const float fElapsed = fTime - m_fStartTime;
    if (m_ucActive == 0 || !(fElapsed < m_fDuration)) {
        SetShow(false);
        m_ucActive = 0;
        EndCooldownEntry();
        return;
    }

    // The fully swept triangles collapse onto their third vertex; the first one left is the
    // one being swept.
    const float fT = fElapsed / m_fDuration;
    NiPoint3* pkVertices = m_spGeometry ? m_spGeometry->GetVertices() : nullptr;
    std::uint32_t uiSwept = 0;
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        const bool bSwept = ui < 3 ? fT > kCollapseAt[ui] : fT >= kCollapseAt[ui];
        if (bSwept) {
            if (pkVertices) {
                pkVertices[ui * 3] = pkVertices[ui * 3 + 2];
            }
            uiSwept++;
        }
    }
    if (fT >= 1.0f) {
        SetShow(false);
        return;
    }
    SetShow(m_ucShow != 0);

    // The sweep's angle clockwise from twelve o'clock, and where it meets the square's edge.
    const float fA = 2.0f * kPi * fT;
    float fX = 0.0f;
    float fY = 0.0f;
    switch (uiSwept) {
    case 0:
        fX = kCentre + kCentre * std::tan(fA);
        fY = 0.0f;
        break;
    case 1:
        fX = kEdge;
        fY = EdgeOffset(fA - kPi / 4.0f);
        break;
    case 2:
        fX = kEdge - EdgeOffset(fA - 3.0f * kPi / 4.0f);
        fY = kEdge;
        break;
    case 3:
        fX = 0.0f;
        fY = kEdge - EdgeOffset(fA - 5.0f * kPi / 4.0f);
        break;
    default:
        fX = kCentre - kCentre * std::tan(kPi / 4.0f - (fA - 7.0f * kPi / 4.0f));
        fY = 0.0f;
        break;
    }
    SetSweepVertex(uiSwept, fX, fY);
}

void CooldownOverlay::SetSweepVertex(std::uint32_t uiTriangle, float fX, float fY) {
    if (uiTriangle >= kTriangles || !m_spGeometry) {
        return;
    }
    NiPoint3& kVertex = m_spGeometry->GetVertices()[uiTriangle * 3];
    kVertex.x = fX;
    kVertex.y = fY;
    m_spGeometry->GetModelData()->MarkAsChanged(NiGeometryData::VERTEX_MASK);
}

void CooldownOverlay::BuildGeometry() {
    // Positions only; the data takes the arrays over and computes the model bound from the
    // template's points, once.
    NiPoint3* pkVertices = new NiPoint3[kVertices];
    std::uint16_t* pusList = new std::uint16_t[kVertices];
    const NiPoint3* pkTemplate = GetTemplate();
    for (std::uint32_t ui = 0; ui < kVertices; ui++) {
        pkVertices[ui] = pkTemplate[ui];
        pusList[ui] = static_cast<std::uint16_t>(ui);
    }
    m_spGeometry =
        new NiTriShape(static_cast<std::uint16_t>(kVertices), pkVertices, nullptr, nullptr, nullptr,
                       0, 0, static_cast<std::uint16_t>(kTriangles), pusList);

    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetFlags(kAlphaFlags);
    pkAlpha->SetAlphaBlending(true);
    m_spGeometry->AttachPropertyRef(pkAlpha);

    NiVertexColorProperty* pkVertexColour = new NiVertexColorProperty;
    pkVertexColour->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    pkVertexColour->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spGeometry->AttachPropertyRef(pkVertexColour);

    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetAlpha(kFanAlpha);
    m_spGeometry->AttachPropertyRef(pkMaterial);

    AttachChild(m_spGeometry, true);
    m_spGeometry->Update(0.0f);
    m_spGeometry->UpdateProperties();
    m_spGeometry->UpdateEffects();
}

bool CooldownOverlay::Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    if (!KtWin::Create(iX, iY, kSize, kSize, pkParent, nullptr, 0)) {
        return false;
    }
    BuildGeometry();
    SetEnable(false);
    SetShow(false);
    return true;
}

CooldownOverlay* CreateCooldownOverlay(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    return KtCreateWin<CooldownOverlay>(
        [&](CooldownOverlay& kWin) { return kWin.Create(iX, iY, pkParent); });
}
