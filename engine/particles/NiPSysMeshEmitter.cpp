/*
 * Gives a new particle its start position and velocity from a randomly drawn emitter mesh.
 * ComputeInitialPositionAndVelocity draws the mesh, one of the EmitFrom methods fills a MeshPoint
 * in the mesh's own space, and PlaceInSystem carries it into the particle system's space and
 * settles the velocity. A skinned mesh goes through a skin partition, whose vertices are posed
 * from the bones at that moment. The draws come from a shared random sequence, so their number and
 * order are part of the behaviour. Linking and cloning rebuild the mesh list through
 * AddEmitterMesh, which prepares each entry.
 */
#include "engine/particles/NiPSysMeshEmitter.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriBasedGeom.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysObjectFrame.h"
#include "engine/particles/NiParticleInfo.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// The tries past degenerate triangles before the last one read is taken.
constexpr int TRIANGLE_TRIES = 6;

// The thirds and halves of the centroids and midpoints.
constexpr float ONE_THIRD = 0.33333334f;
constexpr float ONE_HALF = 0.5f;

// The bones a built partition may weight one vertex by.
constexpr std::uint8_t BUILT_BONES_PER_VERTEX = 4;

// PickIndex
//   trunc(draw x uiCount / 32767) for a draw of the shared sequence, at most uiCount - 1; -1
//   when there is nothing to pick. The product is exact, as the formula is written.
std::int32_t PickIndex(std::uint32_t uiCount) {
    // Drawn before the test for an empty range, so that a call with nothing to pick still advances
    // the sequence by one.
    const std::int64_t iDraw = NiRandom();
    if (uiCount == 0) {
        return -1;
    }
    // With 10 items, draw 16384 gives 163840 / 32767 = 5, while draw 32767 gives 10, which the
    // next line lowers to 9. In 64 bits the product cannot overflow.
    const std::int64_t iIndex = iDraw * uiCount / 32767;
    return static_cast<std::int32_t>(std::min<std::int64_t>(iIndex, uiCount - 1));
}

// PickBelow
//   trunc(draw x uiRange / 32767): a draw over the range 0 to uiRange (uiRange itself only for
//   the highest draw).
std::int32_t PickBelow(std::uint32_t uiRange) {
    // With a range of 3, draw 16384 gives 49152 / 32767 = 1 and draw 32767 gives 3. The widening
    // comes before the multiplication, so the product cannot overflow.
    return static_cast<std::int32_t>(std::int64_t{NiRandom()} * uiRange / 32767);
}

const char* EmissionTypeText(std::uint32_t uiType) {
    switch (uiType) {
    case NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES:
        return "NI_EMIT_FROM_VERTICES";
    case NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER:
        return "NI_EMIT_FROM_FACE_CENTER";
    case NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER:
        return "NI_EMIT_FROM_EDGE_CENTER";
    case NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE:
        return "NI_EMIT_FROM_FACE_SURFACE";
    case NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE:
        return "NI_EMIT_FROM_EDGE_SURFACE";
    default:
        return "UNKNOWN!!!";
    }
}

const char* VelocityTypeText(std::uint32_t uiType) {
    switch (uiType) {
    case NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS:
        return "NI_VELOCITY_USE_NORMALS";
    case NiPSysMeshEmitter::NI_VELOCITY_USE_RANDOM:
        return "NI_VELOCITY_USE_RANDOM";
    case NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION:
        return "NI_VELOCITY_USE_DIRECTION";
    default:
        return "UNKNOWN!!!";
    }
}

// Sorts the emission types together with IsEdge. A value in neither group, an unknown number from
// a record included, is handled as emission from vertices.
bool IsFace(std::uint32_t uiType) {
    return uiType == NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER ||
           uiType == NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE;
}

bool IsEdge(std::uint32_t uiType) {
    return uiType == NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER ||
           uiType == NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE;
}

// PickEdge
//   Of a triangle's corners, the edge chosen by a draw mod 3: (0, 1), (1, 2) or (0, 2).
void PickEdge(const std::uint16_t (&ausCorners)[3], std::uint16_t& usA, std::uint16_t& usB) {
    // Uses one draw. The results are whatever numbers the caller put in the corners: vertex
    // indices in EmitFromEdge, but places in local arrays in EmitFromSkinnedMesh.
    switch (NiRandom() % 3) {
    case 0:
        usA = ausCorners[0];
        usB = ausCorners[1];
        break;
    case 1:
        usA = ausCorners[1];
        usB = ausCorners[2];
        break;
    default:
        usA = ausCorners[0];
        usB = ausCorners[2];
        break;
    }
}

// PickTriangle
//   A triangle of kMesh drawn over its triangles; a degenerate one (two equal corners) passes
//   the choice to the next, wrapping, for up to 6 tries, after which the last one read is
//   taken. False without triangles.
bool PickTriangle(const NiTriBasedGeom& kMesh, std::uint16_t (&ausCorners)[3]) {
    const NiTriBasedGeomData* pkData = kMesh.GetTriBasedGeomData();
    const std::uint16_t usTriangles = kMesh.GetTriangleCount();
    // The draw is made before the data is tested, so a mesh without data uses up one draw too.
    const std::int32_t iPicked = PickIndex(usTriangles);
    if (!pkData || iPicked < 0) {
        return false;
    }
    auto usTriangle = static_cast<std::uint16_t>(iPicked);
    for (int iTry = 0; iTry < TRIANGLE_TRIES; iTry++) {
        // Reset before each read, so that a read which sets nothing counts as degenerate and does
        // not pass off the previous triangle's corners as its own.
        ausCorners[0] = ausCorners[1] = ausCorners[2] = 0;
        pkData->GetTriangleIndices(usTriangle, ausCorners[0], ausCorners[1], ausCorners[2]);
        if (ausCorners[0] != ausCorners[1] && ausCorners[1] != ausCorners[2] &&
            ausCorners[0] != ausCorners[2]) {
            break;
        }
        // Steps to the neighbour instead of drawing again, which keeps the cost at one draw
        // however many tries are needed. With 5 triangles, 4 is followed by 0.
        usTriangle = static_cast<std::uint16_t>(usTriangle + 1 == usTriangles ? 0 : usTriangle + 1);
    }
    // True even when the tries ran out on a degenerate triangle. The corners are not compared with
    // the vertex count here, so the callers have to do that.
    return true;
}

// FaceSurfacePoint
//   A point of the triangle drawn by two draws: P0 + (P1 - P0) a + (P2 - P0) b, with a = u and
//   b = (1 - a) u, so that a + b stays at most 1.
NiPoint3 FaceSurfacePoint(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2) {
    // Draws of 0.5 and 0.5 give a = 0.5 and b = 0.25, which leaves P0 a weight of 0.25. The first
    // draw must be finished before the second, as b depends on a.
    const float fA = NiUnitRandom();
    const float fB = (1.0f - fA) * NiUnitRandom();
    return kP0 + (kP1 - kP0) * fA + (kP2 - kP0) * fB;
}

// UnitTimes
//   The fast unit vector of kSum x fScale, times fSpeed.
NiPoint3 UnitTimes(const NiPoint3& kSum, float fScale, float fSpeed) {
    // The scale turns the sum into a mean; it does not alter the direction, just the length that
    // the fast routine starts from.
    NiPoint3 kUnit = kSum * fScale;
    NiPoint3::UnitizeFast(kUnit);
    return kUnit * fSpeed;
}

// A skinned mesh at the moment of an emission: what evaluating a partition vertex needs.
struct SkinPose {
    // Borrowed pointers, good for one emission. EmitFromSkinnedMesh fills them in and tests them
    // before SkinnedVertex reads through them.
    const NiGeometryData* m_pkData = nullptr;
    const NiSkinInstance* m_pkSkin = nullptr;
    const NiSkinData* m_pkSkinData = nullptr;
    const NiSkinPartition::Partition* m_pkPartition = nullptr;
    // The skin's transform after the inverse of the root parent's world transform.
    NiTransform m_kWorldToSkin;
};

// SkinnedVertex
//   The position and unit normal (zero when shorter than 1e-6) of partition vertex usVertex in
//   the mesh's own space, blended from its bones' current world transforms; bones a damaged
//   partition names past the skin are left out. False when the vertex names no mesh vertex.
bool SkinnedVertex(const SkinPose& kPose, std::uint16_t usVertex, NiPoint3& kPosition,
                   NiPoint3& kNormal) {
    // Nothing in the pose is tested for null from here on, apart from the normals, the palette and
    // the single bones; the caller must have done so.
    const NiSkinPartition::Partition& kPartition = *kPose.m_pkPartition;
    if (usVertex >= kPartition.m_usVertices) {
        return false;
    }
    // Partition vertices have their own numbering: with a map of {7, 9, 12}, partition vertex 2
    // stands for mesh vertex 12.
    const std::uint16_t usMeshVertex = kPartition.m_pusVertexMap[usVertex];
    if (usMeshVertex >= kPose.m_pkData->GetVertexCount()) {
        return false;
    }
    const NiPoint3 kBindPosition = kPose.m_pkData->GetVertices()[usMeshVertex];
    const NiPoint3* pkNormals = kPose.m_pkData->GetNormals();
    // Without normals the x axis is posed in their place. The face and edge paths then take their
    // direction from it, while the vertex path tests for normals itself.
    const NiPoint3 kBindNormal = pkNormals ? pkNormals[usMeshVertex] : NiPoint3::UNIT_X;

    const std::uint32_t uiBones = kPose.m_pkSkin->GetBoneCount();
    NiAVObject* const* ppkBones = kPose.m_pkSkin->GetBones();
    const NiSkinData::BoneData* pkBoneData = kPose.m_pkSkinData->GetBoneData();
    const std::uint32_t uiPerVertex = kPartition.m_usBonesPerVertex;
    kPosition = NiPoint3::ZERO;
    kNormal = NiPoint3::ZERO;
    for (std::uint32_t ui = 0; ui < uiPerVertex; ui++) {
        // Weights and palette entries stand per vertex, bones-per-vertex apart.
        const std::uint32_t uiEntry = std::uint32_t{usVertex} * uiPerVertex + ui;
        // With 4 bones per vertex, influence 2 of vertex 3 is entry 3 x 4 + 2 = 14. The palette
        // turns that entry into a place in the partition's bone list; without a palette the
        // influence number is the place, so all vertices share the same bones.
        const std::uint32_t uiListEntry =
            kPartition.m_pucBonePalette ? kPartition.m_pucBonePalette[uiEntry] : ui;
        if (uiListEntry >= kPartition.m_usBones) {
            continue;
        }
        // A second step leads from the partition's bone list to the skin's own bone number, which
        // indexes both the bone objects and their bind data.
        const std::uint16_t usBone = kPartition.m_pusBones[uiListEntry];
        NiAVObject* pkBone = usBone < uiBones ? ppkBones[usBone] : nullptr;
        if (!pkBone) {
            continue;
        }
        const float fWeight = kPartition.m_pfWeights[uiEntry];
        // Read from right to left: from the skin's bind pose into the bone's space, out to the
        // world by the bone's current placement, and back into the skin's space.
        const NiTransform kBlend =
            kPose.m_kWorldToSkin * pkBone->GetWorldTransform() * pkBoneData[usBone].m_kSkinToBone;
        kPosition += kBlend.TimesPoint(kBindPosition) * fWeight;
        // Just the rotation is applied, since a translation would bend a direction.
        kNormal += kBlend.m_kRotate.TimesPoint(kBindNormal) * fWeight;
    }
    // A weighted sum of unit vectors that differ is shorter than 1, so the length is restored
    // after the blending.
    kNormal.Normalize();
    return true;
}

} // namespace

NiPSysMeshEmitter::NiPSysMeshEmitter()
    : m_eInitVelocityType(NI_VELOCITY_USE_NORMALS), m_eEmissionType(NI_EMIT_FROM_VERTICES),
      m_kEmissionAxis(1.0f, 0.0f, 0.0f) {}

NiPSysMeshEmitter::~NiPSysMeshEmitter() {
    // Gives up all the partitions before the list lets go of the first mesh.
    for (EmitterMesh& kMesh : m_kMeshes) {
        kMesh.m_spPartition = nullptr;
    }
    m_kMeshes.clear();
}

NiObject* NiPSysMeshEmitter::CreateObject() {
    return new NiPSysMeshEmitter;
}

void NiPSysMeshEmitter::AddEmitterMesh(NiGeometry* pkMesh) {
    // ResolveLinks counts on this test: it passes on the result of a cast, which is null for a
    // link to anything but geometry.
    if (!pkMesh) {
        return;
    }
    EmitterMesh kMesh;
    kMesh.m_spMesh = pkMesh;
    // A skin without a partition leaves the entry's partition empty, and PreparePartition deals
    // with it at the first emission.
    if (NiSkinInstance* pkSkin = pkMesh->GetSkinInstance()) {
        kMesh.m_spPartition = pkSkin->GetSkinPartition();
    }
    if (NiGeometryData* pkData = pkMesh->GetModelData()) {
        // Joined to the flags already set, so that nothing another user of the data asked to keep
        // is given up.
        pkData->SetKeepFlags(
            static_cast<std::uint8_t>(pkData->GetKeepFlags() | EMITTER_KEEP_FLAGS));
    }
    // Duplicates are not filtered out: a mesh added twice has two entries and is drawn about twice
    // as often.
    m_kMeshes.push_back(kMesh);
}

void NiPSysMeshEmitter::PreparePartition(EmitterMesh& kMesh) {
    NiTriBasedGeom* pkTriMesh = NiDynamicCast<NiTriBasedGeom>(kMesh.m_spMesh);
    NiSkinInstance* pkSkin = pkTriMesh ? pkTriMesh->GetSkinInstance() : nullptr;
    // Runs at each emission from a skinned mesh, so the usual case of a partition already at hand
    // leaves at once.
    if (!pkSkin || kMesh.m_spPartition) {
        return;
    }
    // Picks up a partition that the skin has been given since the mesh was added, before building
    // one of its own.
    if (pkSkin->GetSkinPartition()) {
        kMesh.m_spPartition = pkSkin->GetSkinPartition();
        return;
    }
    const NiSkinData* pkSkinData = pkSkin->GetSkinData();
    const NiTriBasedGeomData* pkData = pkTriMesh->GetTriBasedGeomData();
    if (!pkSkinData || !pkData || kMesh.m_bPartitionBuilt) {
        return;
    }
    // Built once: a skin that cannot be partitioned is not tried at every emission.
    kMesh.m_bPartitionBuilt = true;
    // The bone limit is kept within 4 to 255: a skin of 2 bones passes 4, one of 60 passes 60, and
    // one of 300 passes 255, where the bare cast to 8 bits would give 44.
    const std::uint32_t uiBones = std::max<std::uint32_t>(pkSkinData->GetBoneCount(), 4);
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    if (spPartition->MakePartitions(
            pkData, pkSkinData, static_cast<std::uint8_t>(std::min<std::uint32_t>(uiBones, 255)),
            BUILT_BONES_PER_VERTEX, false)) {
        // Stored in the entry and not handed to the skin. After a failure the entry stays empty,
        // and emissions from this mesh end at the origin.
        kMesh.m_spPartition = spPartition;
    }
}

void NiPSysMeshEmitter::ComputeInitialPositionAndVelocity(NiPoint3* pkPosition,
                                                          NiParticleInfo* pkInfo) {
    // An empty list takes no draw here, as PickIndex is not called at all.
    const std::int32_t iMesh = m_kMeshes.empty() ? -1 : PickIndex(GetEmitterMeshCount());
    EmitterMesh* pkEntry = iMesh >= 0 ? &m_kMeshes[static_cast<std::size_t>(iMesh)] : nullptr;
    NiGeometry* pkMesh = pkEntry ? static_cast<NiGeometry*>(pkEntry->m_spMesh) : nullptr;
    if (!pkMesh) {
        *pkPosition = NiPoint3::ZERO;
        return;
    }

    const bool bSkinned = pkMesh->GetSkinInstance() != nullptr;
    if (bSkinned) {
        PreparePartition(*pkEntry);
    }

    // The caller must have set a velocity beforehand: its length becomes the speed along the
    // mesh's normals.
    const float fSpeed = pkInfo->m_kVelocity.Length();
    MeshPoint kPoint;
    // Preset, so that an emission that finds no normals to use still hands a velocity on to
    // PlaceInSystem.
    kPoint.m_kVelocity = pkInfo->m_kVelocity;
    bool bPlaced = false;
    if (bSkinned) {
        // A skinned mesh without a partition is not placed; it does not fall back to the unposed
        // vertices of its bind pose.
        bPlaced = pkEntry->m_spPartition &&
                  EmitFromSkinnedMesh(*pkMesh, *pkEntry->m_spPartition, fSpeed, kPoint);
    } else if (IsFace(m_eEmissionType)) {
        bPlaced = EmitFromFace(*pkMesh, fSpeed, kPoint);
    } else if (IsEdge(m_eEmissionType)) {
        bPlaced = EmitFromEdge(*pkMesh, fSpeed, kPoint);
    } else {
        bPlaced = EmitFromVertex(*pkMesh, fSpeed, kPoint);
    }
    if (!bPlaced) {
        // The slot would otherwise keep a dead particle's position.
        *pkPosition = NiPoint3::ZERO;
        return;
    }
    PlaceInSystem(*pkMesh, kPoint, pkPosition, pkInfo);
}

bool NiPSysMeshEmitter::EmitFromVertex(NiGeometry& kMesh, float fSpeed, MeshPoint& kPoint) const {
    const NiGeometryData* pkData = kMesh.GetModelData();
    const std::uint16_t usVertices = pkData ? pkData->GetVertexCount() : 0;
    // The test for 0 keeps usVertices - 1u from wrapping round to 4294967295. The draw is made
    // even when the test below then gives up.
    const std::int32_t iVertex = PickBelow(usVertices ? usVertices - 1u : 0u);
    if (!pkData || !pkData->GetVertices() || usVertices == 0) {
        return false;
    }
    kPoint.m_kPosition = pkData->GetVertices()[iVertex];
    if (m_eInitVelocityType == NI_VELOCITY_USE_NORMALS && pkData->GetNormals()) {
        // The normal is used as it is stored, so one that is not of unit length changes the speed
        // in proportion.
        kPoint.m_kVelocity = pkData->GetNormals()[iVertex] * fSpeed;
    }
    return true;
}

bool NiPSysMeshEmitter::EmitFromEdge(NiGeometry& kMesh, float fSpeed, MeshPoint& kPoint) const {
    const NiGeometryData* pkData = kMesh.GetModelData();
    std::uint16_t usA = 0;
    std::uint16_t usB = 0;
    if (NiTriBasedGeom* pkTriMesh = NiDynamicCast<NiTriBasedGeom>(&kMesh)) {
        std::uint16_t ausCorners[3] = {0, 0, 0};
        if (!PickTriangle(*pkTriMesh, ausCorners)) {
            return false;
        }
        PickEdge(ausCorners, usA, usB);
    } else if (NiIsKindOf(NiLines::GetStaticTypeRecord(), &kMesh)) {
        // The edge's first vertex stays below the last one, so that both ends are vertices.
        const std::uint16_t usVertices = pkData ? pkData->GetVertexCount() : 0;
        if (usVertices < 2) {
            return false;
        }
        // Two neighbouring vertices form the edge. With 5 vertices the range is 4, and draw 32767
        // would give 4; the limit lowers it to 3, for the edge (3, 4).
        usA = static_cast<std::uint16_t>(
            std::min<std::int32_t>(PickBelow(usVertices - 1u), usVertices - 2));
        usB = static_cast<std::uint16_t>(usA + 1);
    } else {
        return false;
    }
    const NiPoint3* pkPositions = pkData ? pkData->GetVertices() : nullptr;
    // Corners read from the triangle data may name vertices that the mesh does not have, so both
    // ends are tested before the arrays are indexed.
    if (!pkPositions || usA >= pkData->GetVertexCount() || usB >= pkData->GetVertexCount()) {
        return false;
    }

    kPoint.m_kPosition = (pkPositions[usA] + pkPositions[usB]) * ONE_HALF;
    const NiPoint3* pkNormals = pkData->GetNormals();
    if (m_eInitVelocityType == NI_VELOCITY_USE_NORMALS && pkNormals) {
        kPoint.m_kVelocity = UnitTimes(pkNormals[usA] + pkNormals[usB], ONE_HALF, fSpeed);
    }
    // The midpoint is replaced by a point anywhere along the edge, at the cost of one more draw.
    // The velocity keeps the mean normal of both ends wherever the point falls.
    if (m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE) {
        kPoint.m_kPosition =
            pkPositions[usA] + (pkPositions[usB] - pkPositions[usA]) * NiUnitRandom();
    }
    return true;
}

bool NiPSysMeshEmitter::EmitFromFace(NiGeometry& kMesh, float fSpeed, MeshPoint& kPoint) const {
    NiTriBasedGeom* pkTriMesh = NiDynamicCast<NiTriBasedGeom>(&kMesh);
    if (!pkTriMesh) {
        // Lines have no faces: their edges stand in.
        return NiIsKindOf(NiLines::GetStaticTypeRecord(), &kMesh) &&
               EmitFromEdge(kMesh, fSpeed, kPoint);
    }
    std::uint16_t ausCorners[3] = {0, 0, 0};
    if (!PickTriangle(*pkTriMesh, ausCorners)) {
        return false;
    }
    const NiGeometryData* pkData = kMesh.GetModelData();
    const NiPoint3* pkPositions = pkData ? pkData->GetVertices() : nullptr;
    if (!pkPositions) {
        return false;
    }
    const std::uint16_t usVertices = pkData->GetVertexCount();
    // All three corners are tested before the references below are formed from them.
    for (std::uint16_t usCorner : ausCorners) {
        if (usCorner >= usVertices) {
            return false;
        }
    }
    const NiPoint3& kP0 = pkPositions[ausCorners[0]];
    const NiPoint3& kP1 = pkPositions[ausCorners[1]];
    const NiPoint3& kP2 = pkPositions[ausCorners[2]];
    kPoint.m_kPosition = (kP0 + kP1 + kP2) * ONE_THIRD;
    const NiPoint3* pkNormals = pkData->GetNormals();
    if (m_eInitVelocityType == NI_VELOCITY_USE_NORMALS && pkNormals) {
        kPoint.m_kVelocity = UnitTimes(pkNormals[ausCorners[0]] + pkNormals[ausCorners[1]] +
                                           pkNormals[ausCorners[2]],
                                       ONE_THIRD, fSpeed);
    }
    // Two further draws replace the centroid for this type alone; the velocity stays on the mean
    // of the corner normals.
    if (m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE) {
        kPoint.m_kPosition = FaceSurfacePoint(kP0, kP1, kP2);
    }
    return true;
}

bool NiPSysMeshEmitter::EmitFromSkinnedMesh(NiGeometry& kMesh, const NiSkinPartition& kPartitions,
                                            float fSpeed, MeshPoint& kPoint) const {
    const NiSkinInstance* pkSkin = kMesh.GetSkinInstance();
    // Partitions describe triangles, so skinned geometry of another kind, such as lines, is not
    // placed.
    if (!NiDynamicCast<NiTriBasedGeom>(&kMesh) || !pkSkin) {
        return false;
    }
    // Partitions are drawn by number and not by size, so a small one comes up about as often as a
    // large one.
    const std::int32_t iPartition = PickIndex(kPartitions.GetPartitionCount());
    if (iPartition < 0 || !kPartitions.GetPartitions()) {
        return false;
    }

    SkinPose kPose;
    kPose.m_pkData = kMesh.GetModelData();
    kPose.m_pkSkin = pkSkin;
    kPose.m_pkSkinData = pkSkin->GetSkinData();
    kPose.m_pkPartition = &kPartitions.GetPartitions()[iPartition];
    const NiAVObject* pkRootParent = pkSkin->GetRootParent();
    const NiSkinPartition::Partition& kPartition = *kPose.m_pkPartition;
    // Covers in one place the pointers that SkinnedVertex reads without testing. The palette is
    // not among them, since a partition may do without one.
    if (!kPose.m_pkData || !kPose.m_pkData->GetVertices() || !kPose.m_pkSkinData ||
        !kPose.m_pkSkinData->GetBoneData() || !pkRootParent || !pkSkin->GetBones() ||
        !kPartition.m_pusVertexMap || !kPartition.m_pusBones || !kPartition.m_pfWeights) {
        return false;
    }
    // Read from right to left: out of the world into the root parent's space, then into the
    // skin's. Together with the bones' world transforms this cancels the root's own placement,
    // which leaves the point in the mesh's space, as PlaceInSystem expects.
    kPose.m_kWorldToSkin =
        kPose.m_pkSkinData->GetRootParentToSkin() * pkRootParent->GetWorldTransform().Invert();

    const bool bNormals = m_eInitVelocityType == NI_VELOCITY_USE_NORMALS;
    const bool bFace = IsFace(m_eEmissionType);
    const bool bEdge = IsEdge(m_eEmissionType);
    // A partition without triangles emits from its vertices, even when a face or an edge was asked
    // for.
    if ((!bFace && !bEdge) || kPartition.m_usTriangles == 0) {
        const std::int32_t iVertex =
            PickBelow(kPartition.m_usVertices ? kPartition.m_usVertices - 1u : 0u);
        NiPoint3 kNormal;
        // The test for an empty partition stands first, so that SkinnedVertex is not called for a
        // vertex that does not exist.
        if (kPartition.m_usVertices == 0 ||
            !SkinnedVertex(kPose, static_cast<std::uint16_t>(iVertex), kPoint.m_kPosition,
                           kNormal)) {
            return false;
        }
        if (bNormals && kPose.m_pkData->GetNormals()) {
            kPoint.m_kVelocity = kNormal * fSpeed;
        }
        return true;
    }

    // Triangle t: three entries of the strip indices from t on, or of the list from 3t on.
    const std::uint32_t uiTriangle =
        static_cast<std::uint32_t>(PickIndex(kPartition.m_usTriangles));
    // Triangle 5 reads entries 5, 6 and 7 of a strip, but 15, 16 and 17 of a list.
    const std::uint32_t uiFirst = kPartition.m_usStrips > 0 ? uiTriangle : 3 * uiTriangle;
    if (!kPartition.m_pusTriList || uiFirst + 2 >= kPartition.GetIndexCount()) {
        return false;
    }
    std::uint16_t ausCorners[3];
    NiPoint3 akPositions[3];
    NiPoint3 akNormals[3];
    for (std::uint16_t us = 0; us < 3; us++) {
        // The corners are numbered 0 to 2 instead of by vertex, so that PickEdge returns places in
        // the two local arrays.
        ausCorners[us] = us;
        // Posing the corners takes no draws, so a corner that fails here leaves the sequence where
        // the triangle's draw put it.
        if (!SkinnedVertex(kPose, kPartition.m_pusTriList[uiFirst + us], akPositions[us],
                           akNormals[us])) {
            return false;
        }
    }

    if (bFace) {
        kPoint.m_kPosition = (akPositions[0] + akPositions[1] + akPositions[2]) * ONE_THIRD;
        if (bNormals) {
            kPoint.m_kVelocity =
                UnitTimes(akNormals[0] + akNormals[1] + akNormals[2], ONE_THIRD, fSpeed);
        }
        if (m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE) {
            kPoint.m_kPosition = FaceSurfacePoint(akPositions[0], akPositions[1], akPositions[2]);
        }
        return true;
    }
    std::uint16_t usA = 0;
    std::uint16_t usB = 0;
    PickEdge(ausCorners, usA, usB);
    kPoint.m_kPosition = (akPositions[usA] + akPositions[usB]) * ONE_HALF;
    if (bNormals) {
        kPoint.m_kVelocity = UnitTimes(akNormals[usA] + akNormals[usB], ONE_HALF, fSpeed);
    }
    // The extra draw comes last, as in EmitFromEdge, and moves the position without touching the
    // velocity.
    if (m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE) {
        kPoint.m_kPosition =
            akPositions[usA] + (akPositions[usB] - akPositions[usA]) * NiUnitRandom();
    }
    return true;
}

void NiPSysMeshEmitter::PlaceInSystem(const NiGeometry& kMesh, const MeshPoint& kPoint,
                                      NiPoint3* pkPosition, NiParticleInfo* pkInfo) const {
    NiPSysObjectFrame kFrame;
    // Without a system the frame stays as its constructor made it, and the mesh's placement plays
    // no part.
    if (m_pkSystem) {
        kFrame.Compute(*m_pkSystem, kMesh);
    }
    *pkPosition = kFrame.TransformPoint(kPoint.m_kPosition);

    switch (m_eInitVelocityType) {
    case NI_VELOCITY_USE_NORMALS:
        // Turned but not moved, since a velocity is a direction with a length and not a point.
        pkInfo->m_kVelocity = kFrame.RotateVector(kPoint.m_kVelocity);
        break;
    case NI_VELOCITY_USE_RANDOM: {
        // Maps a draw from 0 to 1 onto -1 to 1. The three statements fix the order of the draws as
        // x, y, z, and the speed's draw follows them.
        const float fX = 2.0f * NiUnitRandom() - 1.0f;
        const float fY = 2.0f * NiUnitRandom() - 1.0f;
        const float fZ = 2.0f * NiUnitRandom() - 1.0f;
        NiPoint3 kDirection(fX, fY, fZ);
        kDirection.Normalize();
        // The variation is the full width of the spread: speed 10 with variation 4 gives 8 to 12,
        // and a draw of 0.75 gives 11. The velocity that the caller passed in is replaced.
        const float fSpeed = (NiUnitRandom() - 0.5f) * m_fSpeedVar + m_fSpeed;
        pkInfo->m_kVelocity = kDirection * fSpeed;
        break;
    }
    case NI_VELOCITY_USE_DIRECTION: {
        // The axis is given in the mesh's space, so the emission direction turns with the mesh.
        NiPoint3 kDirection = kFrame.RotateVector(m_kEmissionAxis);
        const float fSpeed = (NiUnitRandom() - 0.5f) * m_fSpeedVar + m_fSpeed;
        kDirection.Normalize();
        pkInfo->m_kVelocity = kDirection * fSpeed;
        break;
    }
    // An unknown type leaves pkInfo's velocity as the caller set it; the one in kPoint is not
    // used.
    default:
        break;
    }
}

NiObject* NiPSysMeshEmitter::MakeClone(NiCloneContext& kCloning) {
    NiPSysMeshEmitter* pkClone = new NiPSysMeshEmitter;
    // The meshes are left out here, because their clones may not exist yet; FinishClone adds them.
    CopyMembers(pkClone, kCloning);
    pkClone->m_eInitVelocityType = m_eInitVelocityType;
    pkClone->m_eEmissionType = m_eEmissionType;
    pkClone->m_kEmissionAxis = m_kEmissionAxis;
    return pkClone;
}

void NiPSysMeshEmitter::FinishClone(NiCloneContext& kCloning) {
    NiPSysEmitter::FinishClone(kCloning);
    NiPSysMeshEmitter* pkClone = GetClonedObject<NiPSysMeshEmitter>(kCloning, this);
    if (!pkClone) {
        return;
    }
    for (const EmitterMesh& kMesh : m_kMeshes) {
        NiGeometry* pkMeshClone = GetClonedObject<NiGeometry>(kCloning, kMesh.m_spMesh);
        // A mesh that was not cloned is shared with the original. Going through AddEmitterMesh
        // gives the clone fresh entries, so a partition built for the original is not carried
        // over.
        pkClone->AddEmitterMesh(pkMeshClone ? pkMeshClone
                                            : static_cast<NiGeometry*>(kMesh.m_spMesh));
    }
}

void NiPSysMeshEmitter::LoadBinary(NiObjectStream& kStream) {
    NiPSysEmitter::LoadBinary(kStream);
    // Matches SaveBinary, which writes the number of meshes ahead of their links.
    kStream.ReadMultipleLinkIDs();
    kStream.LoadBinary(m_eInitVelocityType);
    kStream.LoadBinary(m_eEmissionType);
    m_kEmissionAxis.LoadBinary(kStream);
}

void NiPSysMeshEmitter::ResolveLinks(NiObjectStream& kStream) {
    // The base class takes its links first, in the order in which they were read; the mesh links
    // follow.
    NiPSysEmitter::ResolveLinks(kStream);
    // Emptied first, so that meshes added before the load do not stay next to the loaded ones.
    m_kMeshes.clear();
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        AddEmitterMesh(NiDynamicCast<NiGeometry>(kStream.GetObjectFromLinkID()));
    }
}

void NiPSysMeshEmitter::AfterLink(NiObjectStream& kStream) {
    NiPSysEmitter::AfterLink(kStream);
    std::vector<EmitterMesh> kLinked;
    // The swap empties the member for rebuilding, while kLinked keeps the references until the
    // method ends, so no mesh is released during the loop.
    kLinked.swap(m_kMeshes);
    for (const EmitterMesh& kMesh : kLinked) {
        // Leaves out the meshes that HoldsObject reports for the emitter's own system; without a
        // system all of them stay.
        if (!m_pkSystem || !NiMeshParticleSystem::HoldsObject(kMesh.m_spMesh, m_pkSystem)) {
            AddEmitterMesh(kMesh.m_spMesh);
        }
    }
}

void NiPSysMeshEmitter::SaveBinary(NiObjectStream& kStream) {
    NiPSysEmitter::SaveBinary(kStream);
    kStream.SaveBinary(GetEmitterMeshCount());
    for (const EmitterMesh& kMesh : m_kMeshes) {
        kStream.SaveLinkID(kMesh.m_spMesh);
    }
    kStream.SaveBinary(m_eInitVelocityType);
    kStream.SaveBinary(m_eEmissionType);
    m_kEmissionAxis.SaveBinary(kStream);
}

bool NiPSysMeshEmitter::IsEqual(NiObject* pkObject) {
    if (!NiPSysEmitter::IsEqual(pkObject)) {
        return false;
    }
    NiPSysMeshEmitter* pkOther = NiDynamicCast<NiPSysMeshEmitter>(pkObject);
    // The sizes must agree before the loop below, which indexes both lists with one counter.
    if (!pkOther || m_kMeshes.size() != pkOther->m_kMeshes.size() ||
        m_eInitVelocityType != pkOther->m_eInitVelocityType ||
        m_eEmissionType != pkOther->m_eEmissionType ||
        m_kEmissionAxis != pkOther->m_kEmissionAxis) {
        return false;
    }
    // Meshes are compared pair by pair, so the same meshes in another order are not equal.
    // Partitions are not looked at, as they are derived from the skin.
    for (std::size_t ui = 0; ui < m_kMeshes.size(); ui++) {
        NiGeometry* pkMesh = m_kMeshes[ui].m_spMesh;
        NiGeometry* pkOtherMesh = pkOther->m_kMeshes[ui].m_spMesh;
        if (!pkMesh || !pkOtherMesh) {
            if (pkMesh || pkOtherMesh) {
                return false;
            }
        } else if (!pkMesh->IsEqual(pkOtherMesh)) {
            return false;
        }
    }
    return true;
}

void NiPSysMeshEmitter::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysEmitter::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysMeshEmitter::ms_kTypeRecord.GetName()));
    for (const EmitterMesh& kMesh : m_kMeshes) {
        // Reads the mesh without a test, which relies on AddEmitterMesh letting no null into the
        // list.
        kStrings.Add(NiMakeTextString("Emitter Object", kMesh.m_spMesh->GetName()));
    }
    kStrings.Add(NiMakeTextString("m_eEmissionType", EmissionTypeText(m_eEmissionType)));
    kStrings.Add(NiMakeTextString("m_eInitVelocityType", VelocityTypeText(m_eInitVelocityType)));
    kStrings.Add(NiMakeFloatString("m_kEmissionAxis.x", m_kEmissionAxis.x));
    kStrings.Add(NiMakeFloatString("m_kEmissionAxis.y", m_kEmissionAxis.y));
    kStrings.Add(NiMakeFloatString("m_kEmissionAxis.z", m_kEmissionAxis.z));
}
