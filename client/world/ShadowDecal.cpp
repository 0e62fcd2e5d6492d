#include "client/world/ShadowDecal.h"

#include <string_view>

#include "engine-ext/RayPicker.h"
#include "engine/collision/NiBVWireframe.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/scene/NiNode.h"

namespace {

// The name of the model's volume wire, rebuilt with every size.
constexpr const char* kWireName = "WireABVTemp";

// MakeSquare
//   A flat square of that size around the origin in the xy plane, facing up, with its texture
//   spanning it once.
NiRefPtr<NiTriShape> MakeSquare(float fWidth, float fHeight) {
    const float fX = fWidth * 0.5f;
    const float fY = fHeight * 0.5f;
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(-fX, -fY, 0.0f), NiPoint3(fX, -fY, 0.0f),
                                         NiPoint3(fX, fY, 0.0f), NiPoint3(-fX, fY, 0.0f)};
    NiPoint3* pkNormal = new NiPoint3[4]{NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                         NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f)};
    NiPoint2* pkTexture = new NiPoint2[4]{NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f),
                                          NiPoint2(1.0f, 0.0f), NiPoint2(0.0f, 0.0f)};
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiRefPtr<NiTriShape> spSquare = new NiTriShape(
        new NiTriShapeData(4, pkVertex, pkNormal, nullptr, pkTexture, 1, 0, 2, pusList));
    spSquare->SetName("ShadowDecalSquare");
    return spSquare;
}

} // namespace

ShadowDecal::ShadowDecal(const NiPoint3& kVector, std::int32_t iKind)
    : m_pkCollisionSet(nullptr), m_kOffset(kVector), m_iKind(iKind), m_fWidth(kDefaultSize),
      m_fHeight(kDefaultSize), m_uiProjects(0) {
    m_spModel = new NiNode;
    m_spModel->SetName("ShadowDecal");
    m_spModel->SetAppCulled(true);
    NiCollisionData* pkData = new NiCollisionData(m_spModel);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    BuildModel();
}

ShadowDecal::~ShadowDecal() = default;

void ShadowDecal::SetReceiver(NiNode* pkNode) {
    if (m_pkCollisionSet) {
        if (m_spReceiver) {
            m_pkCollisionSet->RemoveCollidee(m_spReceiver);
        }
        if (pkNode) {
            m_pkCollisionSet->AddCollidee(pkNode, false, -1, 1);
        }
    }
    m_spReceiver = pkNode;
}

void ShadowDecal::SetSize(float fWidth, float fHeight) {
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    BuildModel();
}

// ShadowDecal::BuildModel
//   The square and the wire are replaced whole; the box reaches as far as the decal projects
//   along its vertical axis (half the larger side).
void ShadowDecal::BuildModel() {
    if (m_spSquare) {
        m_spModel->DetachChild(m_spSquare);
    }
    m_spSquare = MakeSquare(m_fWidth, m_fHeight);
    m_spModel->AttachChild(m_spSquare, true);

    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(m_spModel->GetCollisionObject());
    if (pkData == nullptr) {
        return;
    }
    const float fDepth = (m_fWidth > m_fHeight ? m_fWidth : m_fHeight) * 0.5f;
    pkData->SetModelVolume(new NiBoxBV(NiPoint3(m_fWidth * 0.5f, m_fHeight * 0.5f, fDepth),
                                       NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                                       NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f)));
    for (std::uint32_t ui = m_spModel->GetChildCount(); ui > 0; ui--) {
        NiAVObject* pkChild = m_spModel->GetAt(ui - 1);
        if (pkChild != nullptr && pkChild->GetName() != nullptr &&
            std::string_view(pkChild->GetName()) == kWireName) {
            m_spModel->DetachChildAt(ui - 1);
        }
    }
    const float afWhite[3] = {1.0f, 1.0f, 1.0f};
    NiRefPtr<NiNode> spWire = NiBVWireframe::CreateFromBoundingVolume(
        pkData->GetModelVolume(), afWhite, 1.0f, m_spModel->GetWorldTransform());
    if (spWire) {
        spWire->SetName(kWireName);
        // The wire shows the volume to a developer; it is not part of the shadow's look.
        spWire->SetAppCulled(true);
        m_spModel->AttachChild(spWire, true);
    }
}

// ShadowDecal::Project
//   The decal's own model is hidden during the cast, so a model hung under its receiver never
//   catches its own ray.
bool ShadowDecal::Project(const NiPoint3& kPoint) {
    m_uiProjects++;
    if (!m_spReceiver) {
        return false;
    }
    RayPicker kPicker;
    kPicker.m_spTarget = static_cast<NiNode*>(m_spReceiver);
    kPicker.m_ePickType = 1;
    kPicker.m_eSortType = 0;
    kPicker.m_eIntersectType = 1;
    kPicker.m_bObserveAppCull = 1;
    const bool bWasCulled = m_spModel->GetAppCulled();
    m_spModel->SetAppCulled(true);
    const bool bHit = kPicker.Pick(kPoint + m_kOffset, NiPoint3(0.0f, 0.0f, -1.0f), false);
    m_spModel->SetAppCulled(bWasCulled);
    const PickResult* pkResult = kPicker.GetResult(0);
    if (!bHit || pkResult == nullptr) {
        return false;
    }
    m_spModel->SetTranslate(pkResult->m_kIntersection);
    return true;
}

void ShadowDecal::SetShown(bool bShown) {
    m_spModel->SetAppCulled(!bShown);
}

bool ShadowDecal::IsShown() const {
    return !m_spModel->GetAppCulled();
}
