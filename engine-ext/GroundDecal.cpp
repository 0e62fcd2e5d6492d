/*
 * Fills an output node with meshes that repeat the ground under a rectangle. Test runs the
 * collision set made by Build; GatherTriangle collects one geometry's triangles at a time in three
 * parallel arrays, and Flush turns them into a mesh when the geometry changes or the pass ends.
 * NextMesh hands out the output node's children in order, so meshes are reused from one use to the
 * next. The terrain patch comes last, in a mesh of its own. Test does not move the probe; TestAt
 * does.
 */
#include "engine-ext/GroundDecal.h"

#include <algorithm>
#include <cmath>

#include "engine-ext/KtRdTerrain.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionProxies.h"
#include "engine/collision/NiCollisionRecord.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/target/NiPackingGroupManager.h"

namespace {

// The geometry group the decal meshes live in: the one for data that changes every frame.
constexpr std::uint32_t kDecalGroupKind = 2;

// Data of uiVertices positions, zeroed colours and one texture set, with uiTriangles
// triangles; nothing is active yet.
NiTriShapeDynamicData* NewMeshData(std::uint32_t uiVertices, std::uint32_t uiTriangles) {
    // NextMesh asks for at most 2 * 32766 = 65532 vertices and 65532 / 3 = 21844 triangles, so
    // neither cast loses bits.
    const std::uint16_t usVertices = static_cast<std::uint16_t>(uiVertices);
    const std::uint16_t usTriangles = static_cast<std::uint16_t>(uiTriangles);
    return new NiTriShapeDynamicData(usVertices, new NiPoint3[usVertices], nullptr,
                                     new NiColorRGBA[usVertices](), new NiPoint2[usVertices], 1, 0,
                                     usTriangles, new std::uint16_t[std::size_t(usTriangles) * 3](),
                                     0, 0);
}

// Puts pkData into the decal group of the engine's geometry-group manager, when there is one.
void AddToDecalGroup(NiGeometryData* pkData) {
    NiPackingGroupManager* pkManager = NiPackingGroupManager::GetManager();
    if (!pkManager) {
        return;
    }
    if (NiPackingGroupManager::PackingGroup* pkGroup =
            pkManager->GetPackingGroup(kDecalGroupKind)) {
        pkManager->AddModelData(pkGroup, pkData, nullptr);
    }
}

// Does nothing without a manager, just as AddToDecalGroup adds nothing then.
void RemoveFromGroup(NiGeometryData* pkData) {
    if (NiPackingGroupManager* pkManager = NiPackingGroupManager::GetManager()) {
        pkManager->ReleaseModelData(pkData, nullptr);
    }
}

} // namespace

GroundDecal::GroundDecal() = default;

// The collision set is a plain owned pointer, so it has to be deleted here; Reset does that along
// with dropping the references.
GroundDecal::~GroundDecal() {
    Reset();
}

void GroundDecal::Build() {
    m_spProbe = new NiNode(0);
    NiCollisionData* pkData = new NiCollisionData(m_spProbe);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    NiCollisionData::KeepGeometryData(m_spProbe, NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    // The default 20 x 20 gives half-extents of 10, 10 and 20: the box reaches 10 to each side of
    // the probe but 20 above and below it.
    pkData->SetModelVolume(new NiBoxBV(NiPoint3(m_fWidth * 0.5f, m_fDepth * 0.5f, m_fDepth),
                                       NiPoint3::ZERO, NiPoint3(1.0f, 0.0f, 0.0f),
                                       NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f)));
    const float afBlue[3] = {0.0f, 0.0f, 1.0f};
    NiBuildCollisionProxies(m_spProbe, afBlue, 1.0f, "WireABVTemp", false);
    m_spProbe->SetAppCulled(false);

    delete m_pkCollisionSet;
    m_pkCollisionSet = new NiCollisionSet;
    // GatherTriangle is static, so the decal it works for travels as callback data on the probe.
    pkData->SetCollideCallback(&GroundDecal::GatherTriangle);
    pkData->SetCollideCallbackData(this);
    m_pkCollisionSet->RemoveAll();
    m_pkCollisionSet->AddCollider(m_spProbe, true, -1, 1);
    if (m_spScene) {
        m_pkCollisionSet->AddCollidee(m_spScene, true, -1, 1);
    }
    m_spProbe->Update(0.0f, true);
}

void GroundDecal::SetTarget(NiAVObject* pkTarget) {
    // Build reads m_spScene, so it is set first. With null the new set gets no collidee and Test
    // can lay only the terrain patch.
    m_spScene = pkTarget;
    Build();
}

// GroundDecal::SetSize
//   The probe's box is made at Build, so only a built decal whose size changes builds again:
//   an owner sizing its decal every frame to the same size allocates nothing.
void GroundDecal::SetSize(float fWidth, float fDepth) {
    if (fWidth == m_fWidth && fDepth == m_fDepth) {
        return;
    }
    m_fWidth = fWidth;
    m_fDepth = fDepth;
    if (m_spProbe) {
        Build();
    }
}

bool GroundDecal::TestAt(float fTime, NiNode* pkOutput, const NiPoint3& kPosition) {
    // The height of kPosition matters only for placing the box; the texture is projected from x
    // and y alone.
    if (m_spProbe) {
        m_spProbe->SetTranslate(kPosition);
        m_spProbe->Update(fTime, true);
    }
    return Test(fTime, pkOutput, kPosition.x, kPosition.y);
}

bool GroundDecal::Test(float fTime, NiNode* pkOutput, float fX, float fY) {
    if (!pkOutput) {
        return false;
    }
    m_pkOutput = pkOutput;
    m_uiNextMesh = 0;
    m_pkCurrentMesh = nullptr;
    // With no last geometry the first gathered triangle counts as a new geometry and clears the
    // arrays, so nothing left by an earlier test gets in.
    m_pkLastGeometry = nullptr;
    m_uiGeometryCount = 0;
    m_kCentre = NiPoint2(fX, fY);
    m_fTime = fTime;
    if (m_pkCollisionSet) {
        m_pkCollisionSet->TestCollisions(fTime);
    }
    // GatherTriangle flushes a geometry only when the next one appears, so the last one of the
    // pass is still waiting here.
    if (m_uiGeometryCount > 0 && m_pkLastGeometry) {
        Flush(m_pkLastGeometry);
    }
    // The terrain mesh is taken even without a terrain; its active counts are then 0. Passing 0
    // asks for the default room of 24 vertices.
    NiTriShape* pkMesh = NextMesh(0);
    if (pkMesh) {
        // A reused mesh may still carry the transform Flush gave it, while the terrain's positions
        // are already in grid coordinates.
        pkMesh->SetLocalTransform(NiTransform());
        // A mesh taken from an earlier decal keeps nothing of it, filled or not.
        auto* pkData = static_cast<NiTriShapeDynamicData*>(pkMesh->GetModelData());
        pkData->SetActiveTriangleCount(0);
        pkData->SetActiveVertexCount(0);
        pkData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
        if (m_pkTerrain) {
            m_pkTerrain->BuildDecalMesh(fX, fY, m_fWidth, m_fDepth, pkMesh);
        }
    }
    // NextMesh left m_uiNextMesh just past the last mesh in use, so what follows belongs to an
    // earlier, larger decal.
    for (std::uint32_t i = m_uiNextMesh; i < pkOutput->GetChildCount(); i++) {
        if (NiAVObject* pkChild = pkOutput->GetAt(i)) {
            pkChild->SetAppCulled(true);
        }
    }
    return true;
}

// The size and the gathered arrays are kept. A new probe and collision set come with the next
// Build.
void GroundDecal::Reset() {
    m_pkTerrain = nullptr;
    m_spScene = nullptr;
    m_spProbe = nullptr;
    delete m_pkCollisionSet;
    m_pkCollisionSet = nullptr;
    m_pkOutput = nullptr;
    m_uiNextMesh = 0;
    m_pkCurrentMesh = nullptr;
    m_pkLastGeometry = nullptr;
    m_uiGeometryCount = 0;
    m_kCentre = NiPoint2(0.0f, 0.0f);
}

std::int32_t GroundDecal::GatherTriangle(NiCollisionRecord& kRecord) {
    NiCollisionData* pkProbeData =
        kRecord.m_pkGeometryA
            ? NiDynamicCast<NiCollisionData>(kRecord.m_pkGeometryA->GetCollisionObject())
            : nullptr;
    NiCollisionData* pkData =
        kRecord.m_pkGeometryB
            ? NiDynamicCast<NiCollisionData>(kRecord.m_pkGeometryB->GetCollisionObject())
            : nullptr;
    if (!pkProbeData || !pkData || pkData->GetCollisionMode() != NiCollisionData::USE_OBB ||
        !kRecord.m_ppkTriangleB || !kRecord.m_ppkModelTriangleB) {
        return 0;
    }
    GroundDecal& kDecal = *static_cast<GroundDecal*>(pkProbeData->GetCollideCallbackData());
    // A mesh holds one geometry's triangles because it takes that geometry's transform. If a
    // geometry turns up again after another one, it starts a second mesh.
    if (kRecord.m_pkGeometryB != kDecal.m_pkLastGeometry) {
        if (kDecal.m_pkLastGeometry && !kDecal.Flush(kDecal.m_pkLastGeometry)) {
            return 1;
        }
        kDecal.m_kPositions.clear();
        kDecal.m_kTexCoords.clear();
        kDecal.m_kColors.clear();
        kDecal.m_uiGeometryCount++;
        kDecal.m_pkLastGeometry = kRecord.m_pkGeometryB;
    }
    // The limit is 10922 whole triangles, so no triangle is ever split; later ones of this
    // geometry are dropped and the pass goes on.
    if (kDecal.m_kPositions.size() + 3 > kMaxGatheredVertices) {
        return 0;
    }
    for (int i = 0; i < 3; i++) {
        const NiPoint3& kWorld = *kRecord.m_ppkTriangleB[i];
        kDecal.m_kPositions.push_back(*kRecord.m_ppkModelTriangleB[i]);
        // World positions give the projection while model positions are stored. With the centre at
        // x = 100 and a width of 20, x = 90 gives u = 0 and x = 110 gives u = 1; corners outside
        // the rectangle fall outside 0 to 1.
        kDecal.m_kTexCoords.emplace_back((kWorld.x - kDecal.m_kCentre.x) / kDecal.m_fWidth + 0.5f,
                                         (kWorld.y - kDecal.m_kCentre.y) / kDecal.m_fDepth + 0.5f);
        kDecal.m_kColors.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return 0;
}

bool GroundDecal::Flush(NiAVObject* pkGeometry) {
    const std::uint32_t n = static_cast<std::uint32_t>(m_kPositions.size());
    NiTriShape* pkMesh = NextMesh(n);
    if (!pkMesh) {
        return false;
    }
    auto* pkData = static_cast<NiTriShapeDynamicData*>(pkMesh->GetModelData());
    std::copy(m_kPositions.begin(), m_kPositions.end(), pkData->GetVertices());
    std::copy(m_kTexCoords.begin(), m_kTexCoords.end(), pkData->GetTextures());
    std::copy(m_kColors.begin(), m_kColors.end(), pkData->GetColors());
    std::uint16_t* pusList = pkData->GetTriList();
    // Gathered triangles share no vertices, so the index list is simply 0, 1, 2 and so on.
    for (std::uint32_t i = 0; i < n; i++) {
        pusList[i] = static_cast<std::uint16_t>(i);
    }
    // The copied positions are in the geometry's model space, so its world transform becomes the
    // mesh's local one. The copy lies on the original as long as the output node adds no transform
    // of its own.
    NiTransform kLocal = pkGeometry->GetWorldTransform();
    kLocal.m_fScale = std::fabs(kLocal.m_fScale);
    pkMesh->SetLocalTransform(kLocal);
    // The data usually has room for more than n, so the active counts limit what is used of it.
    pkData->SetActiveTriangleCount(static_cast<std::uint16_t>(n / 3));
    pkData->SetActiveVertexCount(static_cast<std::uint16_t>(n));
    pkData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
    NiBound kBound;
    kBound.ComputeFromData(static_cast<int>(n), pkData->GetVertices());
    pkData->SetBound(kBound);
    pkMesh->Update(m_fTime, true);
    return true;
}

NiTriShape* GroundDecal::NextMesh(std::uint32_t uiVertices) {
    if (!m_pkOutput) {
        return nullptr;
    }
    // New data gets twice this room: a request for 30 makes 60 vertices and 20 triangles, which
    // still serve a later request for 60 but not one for 63.
    const std::uint32_t n = uiVertices == 0 ? 24 : std::min(uiVertices, kMaxGatheredVertices);
    NiTriShape* pkMesh = nullptr;
    // Children that are not NiTriShape are stepped over and left as they are.
    while (m_uiNextMesh < m_pkOutput->GetChildCount() && !pkMesh) {
        pkMesh = NiDynamicCast<NiTriShape>(m_pkOutput->GetAt(m_uiNextMesh));
        m_uiNextMesh++;
    }
    if (!pkMesh) {
        pkMesh = new NiTriShape(NewMeshData(2 * n, 2 * n / 3));
        m_pkOutput->AttachChild(pkMesh);
        pkMesh->GetModelData()->SetBound(NiBound(NiPoint3::ZERO, 10.0f));
        pkMesh->Update(m_fTime, true);
        AddToDecalGroup(pkMesh->GetModelData());
        m_pkOutput->UpdateProperties();
        m_pkOutput->UpdateEffects();
        // The position is looked up instead of assumed to be the last, and the next call then
        // starts just past the new mesh.
        for (std::uint32_t i = 0; i < m_pkOutput->GetChildCount(); i++) {
            if (m_pkOutput->GetAt(i) == pkMesh) {
                m_uiNextMesh = i + 1;
                break;
            }
        }
    } else {
        NiGeometryData* pkOld = pkMesh->GetModelData();
        auto* pkOldData = NiDynamicCast<NiTriShapeDynamicData>(pkOld);
        if (!pkOldData || pkOldData->GetVertexCount() < n ||
            std::uint32_t(pkOldData->GetTriangleCount()) * 3 < n) {
            // The old data leaves its group while the mesh still holds it, before SetModelData
            // replaces it.
            if (pkOld) {
                RemoveFromGroup(pkOld);
            }
            pkMesh->SetModelData(NewMeshData(2 * n, 2 * n / 3));
            AddToDecalGroup(pkMesh->GetModelData());
        }
    }
    pkMesh->SetAppCulled(false);
    m_pkCurrentMesh = pkMesh;
    return pkMesh;
}
