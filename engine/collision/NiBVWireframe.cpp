/*
 * Turns a bounding volume into a small scene node that draws it as a wireframe of one colour.
 * CreateFromBoundingVolume picks a builder by the volume's type; the builder fills a Mesh with
 * positions and triangle indices, and MakeShape copies that into a NiTriShape. Unions recurse
 * through AddUnionChildren, which makes a node for each nested union. The static casts rely on
 * GetType naming the real class of the volume. The shapes are built from the volume's values at
 * the time of the call, so a volume that changes later needs a new node.
 */
#include "engine/collision/NiBVWireframe.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/math/NiMath.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"

namespace {

// How far the sphere's outline stands off the volume, so it is not hidden by what it encloses.
constexpr float SPHERE_MARGIN = 1.05f;
// Points per capsule ring.
constexpr std::uint16_t RING_POINTS = 16;

// A mesh under construction.
struct Mesh {
    std::vector<NiPoint3> m_kVertices;
    std::vector<std::uint16_t> m_kTriangles;

    // Indices are stored in 16 bits, so they must stay below 65536; the largest used here is 71.
    // The vertices need not exist yet: SphereMesh adds its triangles first and its positions last.
    void Triangle(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC) {
        m_kTriangles.push_back(static_cast<std::uint16_t>(uiA));
        m_kTriangles.push_back(static_cast<std::uint16_t>(uiB));
        m_kTriangles.push_back(static_cast<std::uint16_t>(uiC));
    }
};

// MakeShape
//   A shape holding the mesh's positions and triangle list (no other vertex data).
NiRefPtr<NiTriShape> MakeShape(const Mesh& kMesh) {
    const std::size_t uiVertices = kMesh.m_kVertices.size();
    const std::size_t uiIndices = kMesh.m_kTriangles.size();
    // The shape's data takes both arrays over.
    std::unique_ptr<NiPoint3[]> spVertices = std::make_unique<NiPoint3[]>(uiVertices);
    std::unique_ptr<std::uint16_t[]> spList = std::make_unique<std::uint16_t[]>(uiIndices);
    for (std::size_t ui = 0; ui < uiVertices; ui++) {
        spVertices[ui] = kMesh.m_kVertices[ui];
    }
    for (std::size_t ui = 0; ui < uiIndices; ui++) {
        spList[ui] = kMesh.m_kTriangles[ui];
    }
    // The arrays are released only here, so a failed allocation of the second one still frees the
    // first. Dividing by 3 turns the index count into a triangle count, for example 240 indices
    // into 80 triangles.
    return new NiTriShape(static_cast<std::uint16_t>(uiVertices), spVertices.release(), nullptr,
                          nullptr, nullptr, 0, NiGeometryData::NBT_METHOD_NONE,
                          static_cast<std::uint16_t>(uiIndices / 3), spList.release());
}

// Normalized
//   kPoint at unit length; zero when its length is at most 1e-6.
NiPoint3 Normalized(const NiPoint3& kPoint) {
    NiPoint3 kUnit = kPoint;
    kUnit.Normalize();
    return kUnit;
}

// Perpendicular
//   A unit vector at right angles to kDirection, made from its two largest components.
NiPoint3 Perpendicular(const NiPoint3& kDirection) {
    const float afAbs[3] = {std::fabs(kDirection.x), std::fabs(kDirection.y),
                            std::fabs(kDirection.z)};
    // The smallest component is left out.
    std::uint32_t uiSmallest = 0;
    // The strict comparison keeps the lowest index on a tie: for (0, 0, 1) x is left out and the
    // result is (0, -1, 0).
    for (std::uint32_t ui = 1; ui < 3; ui++) {
        if (afAbs[ui] < afAbs[uiSmallest]) {
            uiSmallest = ui;
        }
    }
    NiPoint3 kPerpendicular;
    // Swapping the two kept components and negating one makes the dot product with kDirection
    // cancel; with x left out it is -z*y + y*z = 0. Because the smallest is dropped, a unit
    // kDirection leaves a vector at least 0.816 long, which normalises well.
    switch (uiSmallest) {
    case 0:
        kPerpendicular = NiPoint3(0.0f, -kDirection.z, kDirection.y);
        break;
    case 1:
        kPerpendicular = NiPoint3(-kDirection.z, 0.0f, kDirection.x);
        break;
    default:
        kPerpendicular = NiPoint3(-kDirection.y, kDirection.x, 0.0f);
        break;
    }
    return Normalized(kPerpendicular);
}

// The icosahedron: its 12 base directions and its 20 faces, each wound outwards.
struct Icosahedron {
    std::array<NiPoint3, 12> m_akDirections;
    // Each entry holds three indices into m_akDirections.
    std::array<std::array<std::uint32_t, 3>, 20> m_akFaces;
};

// MakeIcosahedron
//   The directions in the order of the cyclic permutations of (0, +-1, +-phi), and the faces
//   found as the triples of mutual neighbours.
Icosahedron MakeIcosahedron() {
    // The golden ratio, about 1.618, which makes all edges of the solid equally long.
    const float fPhi = (std::sqrt(5.0f) + 1.0f) * 0.5f;
    Icosahedron kIco;
    std::uint32_t uiCount = 0;
    // The cyclic permutations of (0, +-1, +-phi).
    for (float fOne : {1.0f, -1.0f}) {
        for (float fPhiSign : {1.0f, -1.0f}) {
            // The first pass stores (0, 1, phi) and (1, phi, 0) as directions 0 and 1. They are
            // neighbours, and the edge length below is measured between them, so this order
            // matters.
            kIco.m_akDirections[uiCount++] = Normalized(NiPoint3(0.0f, fOne, fPhiSign * fPhi));
            kIco.m_akDirections[uiCount++] = Normalized(NiPoint3(fOne, fPhiSign * fPhi, 0.0f));
            kIco.m_akDirections[uiCount++] = Normalized(NiPoint3(fPhiSign * fPhi, 0.0f, fOne));
        }
    }
    // Neighbours lie one edge apart; every triple of mutual neighbours is a face.
    const float fEdge = (kIco.m_akDirections[0] - kIco.m_akDirections[1]).Length();
    // On the unit sphere neighbours are about 1.051 apart and the next nearest pairs about 1.701,
    // so the tolerance absorbs rounding without joining other pairs.
    auto bNeighbours = [&](std::uint32_t uiA, std::uint32_t uiB) {
        const float fLength = (kIco.m_akDirections[uiA] - kIco.m_akDirections[uiB]).Length();
        return std::fabs(fLength - fEdge) < 1e-3f;
    };
    std::uint32_t uiFaces = 0;
    for (std::uint32_t uiA = 0; uiA < 12; uiA++) {
        for (std::uint32_t uiB = uiA + 1; uiB < 12; uiB++) {
            // Ascending indices visit each triple once. An icosahedron has exactly 20 such
            // triples, and the bound on uiFaces keeps the writes inside the array.
            for (std::uint32_t uiC = uiB + 1; uiC < 12 && uiFaces < 20; uiC++) {
                if (!bNeighbours(uiA, uiB) || !bNeighbours(uiB, uiC) || !bNeighbours(uiA, uiC)) {
                    continue;
                }
                const NiPoint3& kA = kIco.m_akDirections[uiA];
                const NiPoint3 kNormal =
                    NiPoint3::Cross(kIco.m_akDirections[uiB] - kA, kIco.m_akDirections[uiC] - kA);
                // The solid surrounds the origin, so the outward normal of a face has a positive
                // dot product with its corners. A negative one means the winding is reversed, and
                // swapping the last two corners turns it.
                if (kNormal.Dot(kA) >= 0.0f) {
                    kIco.m_akFaces[uiFaces++] = {uiA, uiB, uiC};
                } else {
                    kIco.m_akFaces[uiFaces++] = {uiA, uiC, uiB};
                }
            }
        }
    }
    return kIco;
}

// SphereMesh
//   The subdivided icosahedron about kCenter with radius fRadius.
Mesh SphereMesh(const NiPoint3& kCenter, float fRadius) {
    const Icosahedron kIco = MakeIcosahedron();
    // The base directions keep their indices 0 to 11, which the face list refers to; the mid-edge
    // directions follow from 12 on.
    std::vector<NiPoint3> kDirections(kIco.m_akDirections.begin(), kIco.m_akDirections.end());
    Mesh kMesh;
    std::vector<std::array<std::uint32_t, 4>> kFaces;
    for (const std::array<std::uint32_t, 3>& kFace : kIco.m_akFaces) {
        const NiPoint3& kA = kIco.m_akDirections[kFace[0]];
        const NiPoint3& kB = kIco.m_akDirections[kFace[1]];
        const NiPoint3& kC = kIco.m_akDirections[kFace[2]];
        // Each face makes its own three mid-edge directions.
        const std::uint32_t uiAB = static_cast<std::uint32_t>(kDirections.size());
        // The midpoint of an edge lies at only about 0.85 of the sphere's radius, so it is
        // normalised back onto the surface. The first face gets the indices 12, 13 and 14.
        kDirections.push_back(Normalized(kA + kB));
        kDirections.push_back(Normalized(kB + kC));
        kDirections.push_back(Normalized(kC + kA));
        const std::uint32_t uiBC = uiAB + 1;
        const std::uint32_t uiCA = uiAB + 2;
        // Three corner triangles and a middle one, all wound like the parent face; 20 faces thus
        // give 80 triangles.
        kMesh.Triangle(kFace[0], uiAB, uiCA);
        kMesh.Triangle(kFace[1], uiBC, uiAB);
        kMesh.Triangle(kFace[2], uiCA, uiBC);
        kMesh.Triangle(uiAB, uiBC, uiCA);
    }
    for (const NiPoint3& kDirection : kDirections) {
        kMesh.m_kVertices.push_back(kCenter + kDirection * fRadius);
    }
    return kMesh;
}

// AttachStandardProperties
//   Wireframe on, vertex colours ignored and emissive-only lighting, an emissive material of
//   the given colour.
void AttachStandardProperties(NiNode& kNode, const float* afColor) {
    NiRefPtr<NiWireframeProperty> spWireframe = new NiWireframeProperty;
    spWireframe->SetWireframe(true);
    kNode.AttachPropertyRef(spWireframe);

    NiRefPtr<NiVertexColorProperty> spVertexColor = new NiVertexColorProperty;
    // With vertex colours ignored and only emission used, the colour comes from the material
    // alone, so the shapes need neither colours nor normals.
    spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    kNode.AttachPropertyRef(spVertexColor);

    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    // A non-null afColor must point to at least three floats.
    spMaterial->SetEmittance(afColor ? NiColor(afColor[0], afColor[1], afColor[2])
                                     : NiColor(1.0f, 1.0f, 1.0f));
    kNode.AttachPropertyRef(spMaterial);
}

// ShapeFor
//   The shape of a sphere, box or capsule; null for any other kind.
NiRefPtr<NiTriShape> ShapeFor(const NiBoundingVolume& kVolume, float fScale) {
    // Half-spaces and unions end in the default branch: the first needs a transform and the second
    // a node of its own, neither of which fits this signature.
    switch (kVolume.GetType()) {
    case NiBoundingVolume::SPHERE_BV:
        return NiBVWireframe::CreateSphere(static_cast<const NiSphereBV&>(kVolume), fScale);
    case NiBoundingVolume::BOX_BV:
        return NiBVWireframe::CreateBox(static_cast<const NiBoxBV&>(kVolume), fScale);
    case NiBoundingVolume::CAPSULE_BV:
        return NiBVWireframe::CreateCapsule(static_cast<const NiCapsuleBV&>(kVolume), fScale);
    default:
        return nullptr;
    }
}

} // namespace

NiRefPtr<NiNode> NiBVWireframe::CreateFromBoundingVolume(const NiBoundingVolume* pkVolume,
                                                         const float* afColor, float fScale,
                                                         const NiTransform& kTransform) {
    if (!pkVolume) {
        return nullptr;
    }
    // The smart pointer holds the node from the start, so the default branch below can return null
    // without further clean-up.
    NiRefPtr<NiNode> spNode = new NiNode;
    // The display itself is never collided with. The node takes the data as its collision
    // object.
    NiCollisionData* pkData = new NiCollisionData(spNode);
    pkData->SetCollisionMode(NiCollisionData::NOTEST);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);

    switch (pkVolume->GetType()) {
    case NiBoundingVolume::SPHERE_BV:
    case NiBoundingVolume::BOX_BV:
    case NiBoundingVolume::CAPSULE_BV:
        spNode->AttachChild(ShapeFor(*pkVolume, fScale));
        break;
    case NiBoundingVolume::HALFSPACE_BV:
        spNode->AttachChild(CreateHalfSpace(*pkVolume, fScale, kTransform));
        break;
    case NiBoundingVolume::UNION_BV:
        AddUnionChildren(static_cast<const NiUnionBV&>(*pkVolume), *spNode, fScale);
        break;
    default:
        return nullptr;
    }
    // The properties go on the top node only; shapes and nested union nodes get none of their own.
    AttachStandardProperties(*spNode, afColor);
    return spNode;
}

// Visits the children in index order and skips null entries. fScale is handed down unchanged, so
// it is applied once to each shape however deep the nesting is.
void NiBVWireframe::AddUnionChildren(const NiUnionBV& kUnion, NiNode& kParent, float fScale) {
    for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
        const NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui);
        if (!pkChild) {
            continue;
        }
        if (pkChild->GetType() == NiBoundingVolume::UNION_BV) {
            NiRefPtr<NiNode> spNode = new NiNode;
            AddUnionChildren(static_cast<const NiUnionBV&>(*pkChild), *spNode, fScale);
            kParent.AttachChild(spNode);
        } else {
            // ShapeFor returns null for a half-space or type 3, so no shape is built for one
            // inside a union.
            kParent.AttachChild(ShapeFor(*pkChild, fScale));
        }
    }
}

// The margin multiplies the scaled radius: radius 2 with fScale 1 is drawn at 2.1.
NiRefPtr<NiTriShape> NiBVWireframe::CreateSphere(const NiSphereBV& kSphere, float fScale) {
    return MakeShape(SphereMesh(kSphere.GetCenter(), kSphere.GetRadius() * fScale * SPHERE_MARGIN));
}

NiRefPtr<NiTriShape> NiBVWireframe::CreateBox(const NiBoxBV& kBox, float fScale) {
    const NiBox& kData = kBox.GetBox();
    const NiPoint3 kE0 = kData.m_akAxis[0] * (fScale * kData.m_afExtent[0]);
    const NiPoint3 kE1 = kData.m_akAxis[1] * (fScale * kData.m_afExtent[1]);
    const NiPoint3 kE2 = kData.m_akAxis[2] * (fScale * kData.m_afExtent[2]);
    const NiPoint3& kC = kData.m_kCenter;
    Mesh kMesh;
    // Corners 0 to 3 lie on the -kE2 side and 4 to 7 on the +kE2 side in the same order, so corner
    // i + 4 faces corner i. Corner 6, for example, is kC - kE0 + kE1 + kE2.
    for (float fSide : {-1.0f, 1.0f}) {
        const NiPoint3 kLayer = kC + kE2 * fSide;
        kMesh.m_kVertices.push_back(kLayer + kE0 - kE1);
        kMesh.m_kVertices.push_back(kLayer + kE0 + kE1);
        kMesh.m_kVertices.push_back(kLayer - kE0 + kE1);
        kMesh.m_kVertices.push_back(kLayer - kE0 - kE1);
    }
    // Two triangles for each face, in the order -kE2, +kE0, +kE2, -kE0, +kE1, -kE1, wound outwards
    // when the axes are right-handed. The numbers depend on the corner order above.
    static const std::uint32_t s_auiTriangles[36] = {3, 2, 1, 3, 1, 0, 0, 1, 5, 0, 5, 4,
                                                     4, 5, 6, 4, 6, 7, 7, 6, 2, 7, 2, 3,
                                                     1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    for (std::uint32_t ui = 0; ui < 36; ui += 3) {
        kMesh.Triangle(s_auiTriangles[ui], s_auiTriangles[ui + 1], s_auiTriangles[ui + 2]);
    }
    return MakeShape(kMesh);
}

NiRefPtr<NiTriShape> NiBVWireframe::CreateCapsule(const NiCapsuleBV& kCapsule, float fScale) {
    const NiSegment& kSegment = kCapsule.GetCapsule().m_kSegment;
    const float fRadius = kCapsule.GetRadius() * fScale;
    // A zero direction gives no axis to build rings around. The unscaled radius is passed on
    // because CreateSphere applies fScale itself: radius 2 and fScale 3 give 6 x 1.05 = 6.3, while
    // fRadius would bring the scale in twice.
    if (kSegment.m_kDirection == NiPoint3::ZERO) {
        NiSphereBV kSphere(kCapsule.GetRadius(), kSegment.m_kOrigin);
        return CreateSphere(kSphere, fScale);
    }
    const NiPoint3 kAxis = Normalized(kSegment.m_kDirection);
    const NiPoint3 kSide = Perpendicular(kAxis);
    const NiPoint3 kOther = NiPoint3::Cross(kAxis, kSide);
    const NiPoint3 kStart = kSegment.m_kOrigin;
    // The unnormalised direction spans the whole segment, so adding it to the origin reaches the
    // far end.
    const NiPoint3 kEnd = kSegment.m_kOrigin + kSegment.m_kDirection;

    // The outer rings sit half way up each cap (45 degrees), the apexes at its tip.
    const float fHalf = std::sqrt(0.5f);
    struct Ring {
        NiPoint3 m_kCenter;
        float m_fRadius;
    };
    // Listed from start to end, because the walls below join each ring to the next. An outer ring
    // is moved out by fRadius x 0.7071 and has that same radius, which puts it exactly on the cap;
    // for fRadius 10 both are about 7.07.
    const Ring akRings[4] = {{kStart - kAxis * (fRadius * fHalf), fRadius * fHalf},
                             {kStart, fRadius},
                             {kEnd, fRadius},
                             {kEnd + kAxis * (fRadius * fHalf), fRadius * fHalf}};
    Mesh kMesh;
    for (const Ring& kRing : akRings) {
        for (std::uint16_t us = 0; us < RING_POINTS; us++) {
            // The step of NI_PI / 8 is a full turn divided by 16, so it must change together with
            // RING_POINTS.
            const float fAngle = static_cast<float>(us) * (NI_PI / 8.0f);
            kMesh.m_kVertices.push_back(kRing.m_kCenter +
                                        (kSide * std::cos(fAngle) + kOther * std::sin(fAngle)) *
                                            kRing.m_fRadius);
        }
    }
    // Point i of ring r has index r x 16 + i, so the rings fill 0 to 63 and the apexes get 64 and
    // 65.
    const std::uint32_t uiStartApex = static_cast<std::uint32_t>(kMesh.m_kVertices.size());
    kMesh.m_kVertices.push_back(kStart - kAxis * fRadius);
    kMesh.m_kVertices.push_back(kEnd + kAxis * fRadius);

    for (std::uint32_t ui = 0; ui < RING_POINTS; ui++) {
        // The modulo closes the seam: for ui 15 the first wall gets the triangles (15, 31, 16) and
        // (15, 16, 0).
        const std::uint32_t uiNext = (ui + 1) % RING_POINTS;
        for (std::uint32_t uiRing = 0; uiRing < 3; uiRing++) {
            const std::uint32_t uiLow = uiRing * RING_POINTS;
            const std::uint32_t uiHigh = uiLow + RING_POINTS;
            kMesh.Triangle(uiLow + ui, uiHigh + ui, uiHigh + uiNext);
            kMesh.Triangle(uiLow + ui, uiHigh + uiNext, uiLow + uiNext);
        }
        // Fans close the two ends. The ring points are taken in reverse order at the far end, so
        // that both fans are wound consistently with the walls.
        kMesh.Triangle(uiStartApex, ui, uiNext);
        kMesh.Triangle(uiStartApex + 1, 3 * RING_POINTS + uiNext, 3 * RING_POINTS + ui);
    }
    return MakeShape(kMesh);
}

NiRefPtr<NiTriShape> NiBVWireframe::CreateHalfSpace(const NiBoundingVolume& kVolume, float fScale,
                                                    const NiTransform& kTransform) {
    // The parameter has the base type, and the cast below is valid only for a half-space.
    if (kVolume.GetType() != NiBoundingVolume::HALFSPACE_BV) {
        return nullptr;
    }
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kVolume).GetPlane();
    const NiPoint3 kNormal = Normalized(kPlane.GetNormal());
    const float fSize = kTransform.m_fScale * fScale;
    const NiPoint3 kAxis0 = Perpendicular(kNormal);
    // kAxis1 already carries the transform's scale, so kV needs only fScale, while kU gets both
    // factors through fSize. With a transform scale of 2 and fScale 3, kU and kV are both 6 long
    // and kRise is 3.
    const NiPoint3 kAxis1 = NiPoint3::Cross(kNormal, kAxis0) * kTransform.m_fScale;
    // The constant serves as the distance from the origin along the normal, so the patch is
    // centred on the plane's point nearest the origin.
    const NiPoint3 kCenter = kNormal * kPlane.GetConstant();
    const NiPoint3 kU = kAxis0 * fSize;
    const NiPoint3 kV = kAxis1 * fScale;
    const NiPoint3 kRise = kNormal * (0.5f * fSize);

    Mesh kMesh;
    // The patch in the plane.
    kMesh.m_kVertices.push_back(kCenter - kU - kV);
    kMesh.m_kVertices.push_back(kCenter + kU - kV);
    kMesh.m_kVertices.push_back(kCenter + kU + kV);
    kMesh.m_kVertices.push_back(kCenter - kU + kV);
    kMesh.Triangle(0, 1, 2);
    kMesh.Triangle(0, 2, 3);
    // Two thin strips along the normal, across each other.
    for (const NiPoint3& kWidth : {kU * 0.05f, kV * 0.05f}) {
        // The patch took indices 0 to 3, so the strips start at 4 and 8. Each strip is a twentieth
        // of the patch's side in width.
        const std::uint32_t uiFirst = static_cast<std::uint32_t>(kMesh.m_kVertices.size());
        kMesh.m_kVertices.push_back(kCenter - kWidth);
        kMesh.m_kVertices.push_back(kCenter + kWidth);
        kMesh.m_kVertices.push_back(kCenter + kWidth + kRise);
        kMesh.m_kVertices.push_back(kCenter - kWidth + kRise);
        kMesh.Triangle(uiFirst, uiFirst + 1, uiFirst + 2);
        kMesh.Triangle(uiFirst, uiFirst + 2, uiFirst + 3);
    }
    return MakeShape(kMesh);
}

// fValue is passed on as the scale factor. The transform is read once, so a later change of the
// object's scale does not resize a half-space already built.
NiRefPtr<NiNode> NiCreateCollisionWireMesh(const NiBoundingVolume* pkVolume, const float* afColor,
                                           float fValue, const NiAVObject* pkObject) {
    const NiTransform kTransform = pkObject ? pkObject->GetWorldTransform() : NiTransform();
    return NiBVWireframe::CreateFromBoundingVolume(pkVolume, afColor, fValue, kTransform);
}
