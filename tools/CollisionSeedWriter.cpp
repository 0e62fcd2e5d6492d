// Writes small scene files that start the collision fuzz target off inside the format:
//   collision_seed_writer <folder>
// The files hold collision data on nodes and shapes with every volume kind, unions nested
// inside unions (down to the loader's limit), the obsolete type 3, and the collision records of
// old files (scene-object flags with a volume, and collision data that keeps both modes in one
// value), which the stream writer cannot write and which are therefore built byte by byte.
// Triangle shapes and strips (the strips joined by triangles with two equal indices) carry
// collision data in every collision mode, the volume mode with each kind, and every
// propagation mode, also under switch nodes and in the old form of 10.0.1.5.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/geometry/tests/GeometryDataBytes.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiSwitchNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "platform/system/ClientPath.h"
#include "testkit/ByteBuilder.h"

namespace {

using C = NiCollisionData;

// ---- Volumes -------------------------------------------------------------------------------

// A box of the given half-lengths turned by fAngle about kAxis (any length but zero).
NiBoxBV* MakeBox(const NiPoint3& kExtents, const NiPoint3& kCenter, float fAngle,
                 const NiPoint3& kAxis) {
    NiMatrix3 kRotate;
    kRotate.MakeRotation(fAngle, kAxis * (1.0f / kAxis.Length()));
    return new NiBoxBV(kExtents, kCenter, kRotate.GetCol(0), kRotate.GetCol(1), kRotate.GetCol(2));
}

// One volume of each kind, index 0 to 4: sphere, box, capsule, half-space, union.
NiBoundingVolume* MakeKind(int iKind) {
    switch (iKind) {
    case 0:
        return new NiSphereBV(1.5f, NiPoint3(0.5f, 0, 0));
    case 1:
        return MakeBox(NiPoint3(1, 0.5f, 2), NiPoint3(0, 1, 0), 0.6f, NiPoint3(1, 1, 0));
    case 2:
        return new NiCapsuleBV(0.5f, 2.0f, NiPoint3(0, 0, 1), NiPoint3(0, 0.6f, 0.8f));
    case 3:
        return new NiHalfSpaceBV(NiPoint3(0, -2, 0), NiPoint3(0, 1, 0.25f));
    default: {
        NiUnionBV* pkUnion = new NiUnionBV;
        pkUnion->AddBoundingVolume(new NiSphereBV(0.75f, NiPoint3(-1, 0, 0)));
        pkUnion->AddBoundingVolume(
            MakeBox(NiPoint3(0.5f, 0.5f, 0.5f), NiPoint3(1, 0, 0), 0.0f, NiPoint3::UNIT_Z));
        return pkUnion;
    }
    }
}

// A union of every kind with unions inside it: a sphere, a union of a box and of a union of a
// capsule and a half-space, an empty union, and a union of one union of one sphere.
NiUnionBV* MakeNestedUnion() {
    NiUnionBV* pkInner = new NiUnionBV;
    pkInner->AddBoundingVolume(new NiCapsuleBV(0.25f, 1.0f, NiPoint3(0, 2, 0), NiPoint3::UNIT_Y));
    pkInner->AddBoundingVolume(new NiHalfSpaceBV(NiPoint3(0, 0, -3), NiPoint3::UNIT_Z));
    NiUnionBV* pkMiddle = new NiUnionBV;
    pkMiddle->AddBoundingVolume(
        MakeBox(NiPoint3(2, 1, 0.5f), NiPoint3(3, 0, 0), 1.0f, NiPoint3(0, 0, 1)));
    pkMiddle->AddBoundingVolume(pkInner);
    NiUnionBV* pkOne = new NiUnionBV;
    pkOne->AddBoundingVolume(new NiSphereBV(0.5f, NiPoint3(0, 0, 4)));
    NiUnionBV* pkOfOne = new NiUnionBV;
    pkOfOne->AddBoundingVolume(pkOne);

    NiUnionBV* pkOuter = new NiUnionBV;
    pkOuter->AddBoundingVolume(new NiSphereBV(1.0f, NiPoint3(-2, 0, 0)));
    pkOuter->AddBoundingVolume(pkMiddle);
    pkOuter->AddBoundingVolume(new NiUnionBV);
    pkOuter->AddBoundingVolume(pkOfOne);
    return pkOuter;
}

// Unions nested uiDepth deep, the innermost holding a capsule and a sphere.
NiBoundingVolume* MakeDeepUnion(std::uint32_t uiDepth) {
    NiUnionBV* pkUnion = new NiUnionBV;
    pkUnion->AddBoundingVolume(new NiCapsuleBV(0.5f, 1.5f, NiPoint3::ZERO, NiPoint3::UNIT_Z));
    pkUnion->AddBoundingVolume(new NiSphereBV(0.5f, NiPoint3(0, 0, 2)));
    for (std::uint32_t ui = 1; ui < uiDepth; ui++) {
        NiUnionBV* pkOuter = new NiUnionBV;
        pkOuter->AddBoundingVolume(pkUnion);
        pkUnion = pkOuter;
    }
    return pkUnion;
}

// ---- Scenes the stream writer writes -------------------------------------------------------

// A node at kTranslate, turned by fAngle about z and scaled, carrying pkVolume (or none).
NiNode* MakeVolumeNode(const char* pcName, NiBoundingVolume* pkVolume, const NiPoint3& kTranslate,
                       float fAngle = 0.0f, float fScale = 1.0f,
                       C::CollisionMode eMode = C::USE_ABV) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(fAngle);
    pkNode->SetRotate(kRotate);
    pkNode->SetTranslate(kTranslate);
    pkNode->SetScale(fScale);
    NiCollisionData* pkData = new NiCollisionData(pkNode);
    pkData->SetCollisionMode(eMode);
    pkData->SetModelVolume(pkVolume);
    return pkNode;
}

// A root whose children each carry one kind, the root a union of all of them.
NiRefPtr<NiNode> MakeEveryKindScene() {
    NiRefPtr<NiNode> spRoot = MakeVolumeNode("root", MakeNestedUnion(), NiPoint3::ZERO);
    const char* const apcNames[5] = {"sphere", "box", "capsule", "halfspace", "union"};
    for (int i = 0; i < 5; i++) {
        const float f = static_cast<float>(i);
        spRoot->AttachChild(MakeVolumeNode(
            apcNames[i], MakeKind(i), NiPoint3(f - 2.0f, 0.5f * f, 0), 0.3f * f, 1.0f + 0.25f * f));
    }
    return spRoot;
}

// Two nodes of the same kind, overlapping, and a third one apart.
NiRefPtr<NiNode> MakeSameKindScene(int iKind) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AttachChild(MakeVolumeNode("a", MakeKind(iKind), NiPoint3::ZERO));
    spRoot->AttachChild(MakeVolumeNode("b", MakeKind(iKind), NiPoint3(1, 0.5f, 0), 0.8f));
    spRoot->AttachChild(MakeVolumeNode("c", MakeKind(iKind), NiPoint3(8, 0, 3), 2.0f, 0.5f));
    return spRoot;
}

// A unit square as a triangle shape.
NiTriShape* MakeSquare() {
    return new NiTriShape(4, new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                          new NiPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, nullptr,
                          nullptr, 0, 0, 2, new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
}

// Shapes with collision data in the triangle modes and with a volume, under a node with one.
NiRefPtr<NiNode> MakeShapeScene() {
    NiRefPtr<NiNode> spRoot =
        MakeVolumeNode("shapes", new NiSphereBV(3.0f, NiPoint3(0.5f, 0.5f, 0)), NiPoint3::ZERO);
    const C::CollisionMode aeModes[3] = {C::USE_TRI, C::USE_OBB, C::USE_ABV};
    for (int i = 0; i < 3; i++) {
        NiTriShape* pkShape = MakeSquare();
        pkShape->SetTranslate(0, 0, static_cast<float>(i));
        NiCollisionData* pkData = new NiCollisionData(pkShape);
        pkData->SetCollisionMode(aeModes[i]);
        pkData->SetPropagationMode(C::PROPAGATE_ON_SUCCESS);
        pkData->SetModelVolume(i == 2 ? MakeKind(2)
                                      : MakeBox(NiPoint3(0.5f, 0.5f, 0.1f), NiPoint3(0.5f, 0.5f, 0),
                                                0.0f, NiPoint3::UNIT_Z));
        spRoot->AttachChild(pkShape);
    }
    return spRoot;
}

// Collision data with every propagation and collision mode, with and without a volume, and
// one collision data that belongs to no scene object.
std::vector<NiRefPtr<NiObject>> MakeModeObjects() {
    std::vector<NiRefPtr<NiObject>> kObjects;
    NiRefPtr<NiNode> spRoot = new NiNode;
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        NiNode* pkNode = MakeVolumeNode(
            "mode", ui % 2 == 0 ? MakeKind(static_cast<int>(ui)) : nullptr,
            NiPoint3(static_cast<float>(ui), 0, 0), 0.0f, 1.0f, static_cast<C::CollisionMode>(ui));
        NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkNode->GetCollisionObject());
        pkData->SetPropagationMode(static_cast<C::PropagationMode>(ui % 4));
        spRoot->AttachChild(pkNode);
    }
    kObjects.push_back(NiRefPtr<NiObject>(spRoot));
    NiRefPtr<NiCollisionData> spLoose = new NiCollisionData;
    spLoose->SetCollisionMode(C::USE_ABV);
    spLoose->SetModelVolume(MakeKind(1));
    kObjects.push_back(NiRefPtr<NiObject>(spLoose));
    return kObjects;
}

// ---- Triangle geometry in every collision mode -------------------------------------------

// The vertices of a grid of usColumns by usRows unit squares in the xy plane, row by row, lifted
// along z by a gentle wave so that no node of a triangle tree is flat.
NiPoint3* MakeGridVertices(std::uint16_t usColumns, std::uint16_t usRows) {
    const std::uint32_t uiCount = (usColumns + 1u) * (usRows + 1u);
    NiPoint3* pkVertex = new NiPoint3[uiCount];
    for (std::uint32_t uiRow = 0; uiRow <= usRows; uiRow++) {
        for (std::uint32_t uiColumn = 0; uiColumn <= usColumns; uiColumn++) {
            const float fX = static_cast<float>(uiColumn);
            const float fY = static_cast<float>(uiRow);
            pkVertex[uiRow * (usColumns + 1u) + uiColumn] =
                NiPoint3(fX, fY, 0.25f * std::sin(fX) * std::cos(0.5f * fY));
        }
    }
    return pkVertex;
}

// The grid as a triangle list, two triangles per square.
NiTriShape* MakeGridShape(std::uint16_t usColumns, std::uint16_t usRows) {
    const std::uint16_t usVertices = static_cast<std::uint16_t>((usColumns + 1) * (usRows + 1));
    const std::uint16_t usTriangles = static_cast<std::uint16_t>(2 * usColumns * usRows);
    std::uint16_t* pusList = new std::uint16_t[3u * usTriangles];
    std::uint32_t uiNext = 0;
    for (std::uint16_t usRow = 0; usRow < usRows; usRow++) {
        for (std::uint16_t usColumn = 0; usColumn < usColumns; usColumn++) {
            const auto usA = static_cast<std::uint16_t>(usRow * (usColumns + 1) + usColumn);
            const auto usB = static_cast<std::uint16_t>(usA + 1);
            const auto usC = static_cast<std::uint16_t>(usA + usColumns + 1);
            const auto usD = static_cast<std::uint16_t>(usC + 1);
            for (std::uint16_t usIndex : {usA, usB, usD, usA, usD, usC}) {
                pusList[uiNext++] = usIndex;
            }
        }
    }
    return new NiTriShape(usVertices, MakeGridVertices(usColumns, usRows), nullptr, nullptr,
                          nullptr, 0, 0, usTriangles, pusList);
}

// The grid as two strips: the first runs over every row but the last, the rows joined by
// repeating the last index of one row and the first of the next (four triangles with two
// equal indices at each joint, which keeps the winding); the second strip is the last row.
NiTriStrips* MakeGridStrips(std::uint16_t usColumns, std::uint16_t usRows) {
    const std::uint16_t usVertices = static_cast<std::uint16_t>((usColumns + 1) * (usRows + 1));
    std::vector<std::uint16_t> kFirst;
    std::vector<std::uint16_t> kSecond;
    for (std::uint16_t usRow = 0; usRow < usRows; usRow++) {
        std::vector<std::uint16_t>& kStrip = usRow + 1 < usRows ? kFirst : kSecond;
        if (!kStrip.empty()) {
            const std::uint16_t usJoin = static_cast<std::uint16_t>(usRow * (usColumns + 1));
            kStrip.push_back(kStrip.back());
            kStrip.push_back(usJoin);
        }
        for (std::uint16_t usColumn = 0; usColumn <= usColumns; usColumn++) {
            kStrip.push_back(static_cast<std::uint16_t>(usRow * (usColumns + 1) + usColumn));
            kStrip.push_back(static_cast<std::uint16_t>((usRow + 1) * (usColumns + 1) + usColumn));
        }
    }
    std::vector<std::uint16_t> kLengths;
    std::vector<std::uint16_t> kLists;
    std::uint32_t uiTriangles = 0;
    for (const std::vector<std::uint16_t>* pkStrip : {&kFirst, &kSecond}) {
        if (pkStrip->size() >= 3) {
            kLengths.push_back(static_cast<std::uint16_t>(pkStrip->size()));
            kLists.insert(kLists.end(), pkStrip->begin(), pkStrip->end());
            uiTriangles += static_cast<std::uint32_t>(pkStrip->size()) - 2u;
        }
    }
    std::uint16_t* pusLengths = new std::uint16_t[kLengths.size()];
    std::copy(kLengths.begin(), kLengths.end(), pusLengths);
    std::uint16_t* pusLists = new std::uint16_t[kLists.size()];
    std::copy(kLists.begin(), kLists.end(), pusLists);
    return new NiTriStrips(
        new NiTriStripsData(usVertices, MakeGridVertices(usColumns, usRows), nullptr, nullptr,
                            nullptr, 0, 0, static_cast<std::uint16_t>(uiTriangles),
                            static_cast<std::uint16_t>(kLengths.size()), pusLengths, pusLists));
}

// One collision setting of a geometry: its collision mode and the kind of its volume (-1 for
// none).
struct GeometryMode {
    C::CollisionMode m_eMode;
    int m_iKind;
};

// Every collision mode, the volume mode with each volume kind, and the triangle modes with and
// without a volume.
const GeometryMode GEOMETRY_MODES[] = {
    {C::USE_OBB, -1}, {C::USE_OBB, 1}, {C::USE_TRI, -1},     {C::USE_TRI, 0},
    {C::USE_ABV, 0},  {C::USE_ABV, 1}, {C::USE_ABV, 2},      {C::USE_ABV, 3},
    {C::USE_ABV, 4},  {C::NOTEST, -1}, {C::USE_NIBOUND, -1},
};

// GiveCollisionData
//   New collision data on pkObject with the mode, the propagation mode and the volume of
//   iKind (none for -1).
void GiveCollisionData(NiAVObject* pkObject, const GeometryMode& kMode,
                       std::uint32_t uiPropagation) {
    NiCollisionData* pkData = new NiCollisionData(pkObject);
    pkData->SetCollisionMode(kMode.m_eMode);
    pkData->SetPropagationMode(static_cast<C::PropagationMode>(uiPropagation % 4));
    if (kMode.m_iKind >= 0) {
        pkData->SetModelVolume(MakeKind(kMode.m_iKind));
    }
}

// A root with one geometry per collision setting (shapes, or strips when bStrips), each in
// another propagation mode, placed so that each overlaps its neighbours, turned and scaled a
// little; grids of 3 by 2 up to 6 by 5 squares.
NiRefPtr<NiNode> MakeGeometryModeScene(bool bStrips) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName(bStrips ? "strips" : "shapes");
    GiveCollisionData(spRoot, {C::USE_ABV, 0}, C::PROPAGATE_ALWAYS);
    std::uint32_t ui = 0;
    for (const GeometryMode& kMode : GEOMETRY_MODES) {
        const auto usColumns = static_cast<std::uint16_t>(3 + ui % 4);
        const auto usRows = static_cast<std::uint16_t>(2 + ui % 4);
        NiTriBasedGeom* pkGeometry =
            bStrips ? static_cast<NiTriBasedGeom*>(MakeGridStrips(usColumns, usRows))
                    : MakeGridShape(usColumns, usRows);
        const float f = static_cast<float>(ui);
        NiMatrix3 kRotate;
        kRotate.MakeRotation(0.4f * f, NiPoint3(0.6f, 0.0f, 0.8f));
        pkGeometry->SetRotate(kRotate);
        pkGeometry->SetTranslate(NiPoint3(1.5f * f, 0.25f * f, 0.5f * std::sin(f)));
        pkGeometry->SetScale(1.0f + 0.125f * static_cast<float>(ui % 3));
        GiveCollisionData(pkGeometry, kMode, ui);
        spRoot->AttachChild(pkGeometry);
        ui++;
    }
    return spRoot;
}

// Geometry under switch nodes: a switch with collision data showing its second child, a switch
// without any showing none, a switch inside a switch, and a plain node without collision data
// between the root and its geometry.
NiRefPtr<NiNode> MakeSwitchScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("switches");
    GiveCollisionData(spRoot, {C::NOTEST, -1}, C::PROPAGATE_ALWAYS);

    NiSwitchNode* pkShown = new NiSwitchNode;
    pkShown->SetName("shows one");
    GiveCollisionData(pkShown, {C::USE_ABV, 1}, C::PROPAGATE_ON_SUCCESS);
    const GeometryMode akShown[3] = {{C::USE_OBB, -1}, {C::USE_TRI, -1}, {C::USE_ABV, 2}};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiTriBasedGeom* pkGeometry =
            ui == 1 ? static_cast<NiTriBasedGeom*>(MakeGridStrips(4, 3)) : MakeGridShape(3, 3);
        pkGeometry->SetTranslate(NiPoint3(0.5f * static_cast<float>(ui), 0, 0));
        GiveCollisionData(pkGeometry, akShown[ui], ui + 1);
        pkShown->AttachChild(pkGeometry);
    }
    pkShown->SetIndex(1);
    spRoot->AttachChild(pkShown);

    NiSwitchNode* pkNone = new NiSwitchNode;
    pkNone->SetName("shows none");
    pkNone->SetUpdateOnlyActiveChild(true);
    NiTriShape* pkHidden = MakeGridShape(2, 2);
    GiveCollisionData(pkHidden, {C::USE_OBB, -1}, C::PROPAGATE_NEVER);
    pkNone->AttachChild(pkHidden);
    pkNone->SetIndex(-1);
    spRoot->AttachChild(pkNone);

    NiSwitchNode* pkOuter = new NiSwitchNode;
    pkOuter->SetName("outer");
    GiveCollisionData(pkOuter, {C::USE_NIBOUND, -1}, C::PROPAGATE_ON_FAILURE);
    NiSwitchNode* pkInner = new NiSwitchNode;
    pkInner->SetName("inner");
    NiTriStrips* pkStrips = MakeGridStrips(5, 4);
    pkStrips->SetTranslate(NiPoint3(1, 1, 0));
    GiveCollisionData(pkStrips, {C::USE_OBB, 4}, C::PROPAGATE_ALWAYS);
    pkInner->AttachChild(MakeGridShape(2, 3));
    pkInner->AttachChild(pkStrips);
    pkInner->SetIndex(1);
    pkOuter->AttachChild(pkInner);
    pkOuter->SetIndex(0);
    spRoot->AttachChild(pkOuter);

    NiNode* pkPlain = new NiNode;
    pkPlain->SetName("no data");
    NiTriShape* pkUnder = MakeGridShape(4, 4);
    pkUnder->SetTranslate(NiPoint3(-1, 0.5f, 0.1f));
    GiveCollisionData(pkUnder, {C::USE_TRI, 3}, C::PROPAGATE_ON_SUCCESS);
    pkPlain->AttachChild(pkUnder);
    spRoot->AttachChild(pkPlain);
    return spRoot;
}

bool WriteScene(const std::string& kPath, const std::vector<NiObject*>& kObjects) {
    NiObjectStream kStream;
    for (NiObject* pkObject : kObjects) {
        kStream.InsertObject(pkObject);
    }
    if (!kStream.Save(kPath.c_str())) {
        std::fprintf(stderr, "collision_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    return true;
}

bool WriteStreamSeeds(const std::string& kFolder) {
    bool bOk = WriteScene(kFolder + "/every_kind.nif", {MakeEveryKindScene()});
    const char* const apcKinds[5] = {"sphere", "box", "capsule", "halfspace", "union"};
    for (int i = 0; i < 5; i++) {
        NiRefPtr<NiNode> spScene = MakeSameKindScene(i);
        bOk &= WriteScene(kFolder + "/kind_" + apcKinds[i] + ".nif", {spScene});
    }
    bOk &= WriteScene(kFolder + "/shapes.nif", {MakeShapeScene()});

    NiRefPtr<NiNode> spNested = MakeVolumeNode("nested", MakeNestedUnion(), NiPoint3(0, 0, 1));
    spNested->AttachChild(MakeVolumeNode("deep", MakeDeepUnion(NiUnionBV::MAX_STREAM_DEPTH),
                                         NiPoint3(1, 1, 0), 0.5f, 2.0f));
    bOk &= WriteScene(kFolder + "/nested_unions.nif", {spNested});

    const std::vector<NiRefPtr<NiObject>> kModes = MakeModeObjects();
    bOk &= WriteScene(kFolder + "/modes.nif", {kModes[0], kModes[1]});
    return bOk;
}

bool WriteGeometrySeeds(const std::string& kFolder) {
    bool bOk = WriteScene(kFolder + "/tri_shape_modes.nif", {MakeGeometryModeScene(false)});
    bOk &= WriteScene(kFolder + "/tri_strips_modes.nif", {MakeGeometryModeScene(true)});
    bOk &= WriteScene(kFolder + "/switch_geometry.nif", {MakeSwitchScene()});
    return bOk;
}

// ---- Scenes built byte by byte -------------------------------------------------------------

// AppendVolume
//   The stream form of a volume: its type number and its kind's fields (a union: the count of
//   its children, then each child).
void AppendVolume(ByteBuilder& kBytes, const NiBoundingVolume& kVolume) {
    kBytes.U32(static_cast<std::uint32_t>(kVolume.GetType()));
    switch (kVolume.GetType()) {
    case NiBoundingVolume::SPHERE_BV: {
        const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kVolume);
        AppendPoint(kBytes, kSphere.GetCenter());
        kBytes.Float(kSphere.GetRadius());
        break;
    }
    case NiBoundingVolume::BOX_BV: {
        const NiBox& kBox = static_cast<const NiBoxBV&>(kVolume).GetBox();
        AppendPoint(kBytes, kBox.m_kCenter);
        for (const NiPoint3& kAxis : kBox.m_akAxis) {
            AppendPoint(kBytes, kAxis);
        }
        kBytes.Float(kBox.m_afExtent[0]).Float(kBox.m_afExtent[1]).Float(kBox.m_afExtent[2]);
        break;
    }
    case NiBoundingVolume::CAPSULE_BV: {
        const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kVolume);
        AppendPoint(kBytes, kCapsule.GetCenter());
        AppendPoint(kBytes, kCapsule.GetAxis());
        kBytes.Float(kCapsule.GetExtent()).Float(kCapsule.GetRadius());
        break;
    }
    case NiBoundingVolume::HALFSPACE_BV: {
        const NiHalfSpaceBV& kHalfSpace = static_cast<const NiHalfSpaceBV&>(kVolume);
        AppendPoint(kBytes, kHalfSpace.GetPlane().GetNormal());
        kBytes.Float(kHalfSpace.GetPlane().GetConstant());
        AppendPoint(kBytes, kHalfSpace.GetCenter());
        break;
    }
    case NiBoundingVolume::UNION_BV: {
        const NiUnionBV& kUnion = static_cast<const NiUnionBV&>(kVolume);
        std::uint32_t uiCount = 0;
        for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
            uiCount += kUnion.GetBoundingVolume(ui) ? 1u : 0u;
        }
        kBytes.U32(uiCount);
        for (std::uint32_t ui = 0; ui < kUnion.GetSize(); ui++) {
            if (const NiBoundingVolume* pkChild = kUnion.GetBoundingVolume(ui)) {
                AppendVolume(kBytes, *pkChild);
            }
        }
        break;
    }
    default:
        break;
    }
}

// AppendKind
//   The stream form of MakeKind(iKind).
void AppendKind(ByteBuilder& kBytes, int iKind) {
    const std::unique_ptr<NiBoundingVolume> spVolume(MakeKind(iKind));
    AppendVolume(kBytes, *spVolume);
}

// AppendObsolete
//   An obsolete volume (type 3): three points and three floats, read back as the sphere of the
//   first point and the last float.
void AppendObsolete(ByteBuilder& kBytes, const NiPoint3& kCenter, float fRadius) {
    kBytes.U32(NiBoundingVolume::OBSOLETE_BV);
    AppendPoint(kBytes, kCenter);
    AppendPoint(kBytes, NiPoint3(9, 9, 9));
    AppendPoint(kBytes, NiPoint3(-1, 0.5f, 2));
    kBytes.Float(0.5f).Float(0.25f).Float(fRadius);
}

// The obsolete kind alone and inside a union, each a volume of the current form.
void AppendObsoleteVolume(ByteBuilder& kBytes, int iWhich) {
    if (iWhich == 0) {
        AppendObsolete(kBytes, NiPoint3(1, 2, 3), 2.0f);
        return;
    }
    kBytes.U32(NiBoundingVolume::UNION_BV).U32(3);
    AppendObsolete(kBytes, NiPoint3(0, 0, 0), 1.0f);
    AppendKind(kBytes, 2);
    AppendObsolete(kBytes, NiPoint3(0, 3, 0), 0.5f);
}

bool WriteBytes(const std::string& kPath, const ByteBuilder& kBytes) {
    std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile) {
        std::fprintf(stderr, "collision_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(kBytes.Data(), 1, kBytes.Size(), pkFile) == kBytes.Size();
    return std::fclose(pkFile) == 0 && bWritten;
}

// CountVolumes
//   The number of model volumes in the collision data of pkObject and its descendants.
std::uint32_t CountVolumes(NiAVObject* pkObject) {
    std::uint32_t uiCount = 0;
    const C* pkData = NiDynamicCast<C>(pkObject->GetCollisionObject());
    if (pkData && pkData->GetModelVolume()) {
        uiCount++;
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                uiCount += CountVolumes(pkChild);
            }
        }
    }
    return uiCount;
}

// WriteAndCheck
//   Ends the file, makes sure the loader takes it and finds uiVolumes volumes under its root,
//   and writes it.
bool WriteAndCheck(const std::string& kPath, SceneFile& kFile, std::uint32_t uiVolumes) {
    kFile.Finish();
    NiObjectStream kStream;
    const bool bLoaded = kStream.Load(reinterpret_cast<const char*>(kFile.Bytes().Data()),
                                      static_cast<std::uint32_t>(kFile.Bytes().Size()));
    NiAVObject* pkRoot = bLoaded ? NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0)) : nullptr;
    const std::uint32_t uiFound = pkRoot ? CountVolumes(pkRoot) : 0;
    if (uiFound != uiVolumes) {
        std::fprintf(stderr, "collision_seed_writer: %s loads with %u volumes, not %u: %s\n",
                     kPath.c_str(), uiFound, uiVolumes, kStream.GetErrorText());
        return false;
    }
    return WriteBytes(kPath, kFile.Bytes());
}

// The flags of an old scene object that keep propagation value usPropagation (0 to 4) in bits
// 1 to 3 (below the high byte, which files before 5.0.0.1 lay out differently).
std::uint16_t OldFlags(std::uint16_t usPropagation) {
    return static_cast<std::uint16_t>(usPropagation << 1);
}

// Old scene objects that keep their collision settings in their flags, each followed by its
// volume: a root node and one child per kind (the obsolete kind and a nested union among them),
// one child without a volume, and a collision switch.
bool WriteOldFlagSeed(const std::string& kPath, std::uint32_t uiVersion) {
    constexpr int KINDS = 8;
    std::vector<std::string> kClasses(KINDS + 2, "NiNode");
    kClasses[KINDS + 1] = "NiCollisionSwitch";
    SceneFile kFile(uiVersion, kClasses);

    std::vector<std::uint32_t> kChildren;
    for (std::uint32_t ui = 1; ui <= KINDS + 1; ui++) {
        kChildren.push_back(ui);
    }
    SceneFile::AVFields kRoot;
    kRoot.m_usFlags = OldFlags(3);
    kRoot.m_uiHasVolume = 1;
    kFile.BeginObjectNET(0, "root").AVObject(kRoot);
    AppendKind(kFile.Bytes(), 4);
    kFile.Node(kChildren);

    for (int i = 0; i < KINDS; i++) {
        SceneFile::AVFields kChild;
        kChild.m_usFlags = OldFlags(static_cast<std::uint16_t>(i % 5));
        kChild.m_kTranslate = NiPoint3(static_cast<float>(i), 0, 0);
        kChild.m_fScale = 1.0f + 0.5f * static_cast<float>(i % 3);
        kChild.m_kVelocity = NiPoint3(0, i % 2 == 0 ? 1.0f : 0.0f, 0);
        kChild.m_uiHasVolume = i == 7 ? 0 : 1;
        kFile.BeginObjectNET(static_cast<std::size_t>(i + 1), "child").AVObject(kChild);
        if (i < 5) {
            AppendKind(kFile.Bytes(), i);
        } else if (i < 7) {
            AppendObsoleteVolume(kFile.Bytes(), i - 5);
        }
        kFile.Node({});
    }

    SceneFile::AVFields kSwitch;
    kSwitch.m_usFlags = OldFlags(2);
    kSwitch.m_uiHasVolume = 1;
    kFile.BeginObjectNET(KINDS + 1, "switch").AVObject(kSwitch);
    const std::unique_ptr<NiBoundingVolume> spNested(MakeNestedUnion());
    AppendVolume(kFile.Bytes(), *spNested);
    kFile.Node({});
    // The root, seven children and the switch; the last child keeps the default settings and
    // gets no collision data.
    return WriteAndCheck(kPath, kFile, KINDS + 1);
}

// Collision data objects of files that keep one value for both modes (before 10.0.1.6) or both
// values (from 10.0.1.6): a root node with one, and one child per kind with one each.
bool WriteCollisionObjectSeed(const std::string& kPath, std::uint32_t uiVersion) {
    constexpr std::uint32_t NODES = 8;
    std::vector<std::string> kClasses(NODES, "NiNode");
    kClasses.resize(2 * NODES, "NiCollisionData");
    SceneFile kFile(uiVersion, kClasses);
    const bool bBothModes = uiVersion >= NiStreamVersion(10, 0, 1, 6);

    for (std::uint32_t ui = 0; ui < NODES; ui++) {
        SceneFile::AVFields kNode;
        kNode.m_kTranslate = NiPoint3(static_cast<float>(ui), 0.5f * static_cast<float>(ui), 0);
        kNode.m_uiCollision = NODES + ui;
        kFile.BeginObjectNET(ui, ui == 0 ? "root" : "child").AVObject(kNode);
        std::vector<std::uint32_t> kChildren;
        for (std::uint32_t uiChild = 1; ui == 0 && uiChild < NODES; uiChild++) {
            kChildren.push_back(uiChild);
        }
        kFile.Node(kChildren);
    }
    for (std::uint32_t ui = 0; ui < NODES; ui++) {
        ByteBuilder& kBytes = kFile.BeginObject(NODES + ui).Bytes();
        kBytes.U32(ui).U32(ui % 5);
        if (bBothModes) {
            kBytes.U32(ui == 3 ? C::USE_TRI : C::USE_ABV);
        }
        kBytes.U8(ui == 7 ? 0 : 1);
        if (ui == 0) {
            const std::unique_ptr<NiBoundingVolume> spNested(MakeNestedUnion());
            AppendVolume(kBytes, *spNested);
        } else if (ui <= 5) {
            AppendKind(kBytes, static_cast<int>(ui - 1));
        } else if (ui == 6) {
            AppendObsoleteVolume(kBytes, 1);
        }
    }
    // Every node but the last has a volume.
    return WriteAndCheck(kPath, kFile, NODES - 1);
}

// GridFields
//   The positions of a grid of usColumns by usRows squares (MakeGridVertices) as data fields.
GeometryFields GridFields(std::uint16_t usColumns, std::uint16_t usRows) {
    const std::unique_ptr<NiPoint3[]> spVertices(MakeGridVertices(usColumns, usRows));
    GeometryFields kFields;
    kFields.m_kVertices.assign(spVertices.get(),
                               spVertices.get() + (usColumns + 1u) * (usRows + 1u));
    return kFields;
}

// AppendGeometry
//   A shape's or strips' fields in a file of uiVersion (before 10.1.0.102, after 5.0.0.21):
//   the scene object with its collision link, the data link, no skin and no shader.
void AppendGeometry(SceneFile& kFile, std::size_t uiIndex, const char* pcName,
                    const NiPoint3& kTranslate, std::uint32_t uiData, std::uint32_t uiCollision) {
    SceneFile::AVFields kFields;
    kFields.m_kTranslate = kTranslate;
    kFields.m_uiCollision = uiCollision;
    kFile.BeginObjectNET(uiIndex, pcName).AVObject(kFields);
    kFile.Bytes().U32(uiData).U32(NULL_LINK).U8(0);
}

// Triangle geometry of a file that keeps one value for both modes (10.0.1.5): a root node, a
// shape, strips with degenerate joints (of MakeGridStrips), a switch node showing a second shape
// on the shape's data and a third shape; each carries collision data, the old value of each
// (0 to 4) with and without a volume.
bool WriteOldGeometrySeed(const std::string& kPath) {
    const std::uint32_t uiVersion = NiStreamVersion(10, 0, 1, 5);
    const std::vector<std::string> kClasses = {
        "NiNode",          "NiTriShape",      "NiTriShapeData",  "NiTriStrips",
        "NiTriStripsData", "NiSwitchNode",    "NiTriShape",      "NiTriShape",
        "NiCollisionData", "NiCollisionData", "NiCollisionData", "NiCollisionData",
        "NiCollisionData", "NiCollisionData"};
    SceneFile kFile(uiVersion, kClasses);
    constexpr std::uint32_t DATA = 8;

    SceneFile::AVFields kRoot;
    kRoot.m_uiCollision = DATA;
    kFile.BeginObjectNET(0, "old root").AVObject(kRoot).Node({1, 3, 5, 7});

    AppendGeometry(kFile, 1, "old shape", NiPoint3::ZERO, 2, DATA + 1);
    // The data writers start with the object's own fields (BeginObject's).
    std::vector<std::uint16_t> kList;
    {
        NiRefPtr<NiTriShape> spShape = MakeGridShape(3, 3);
        kList.assign(spShape->GetTriList(), spShape->GetTriList() + spShape->GetTriListLength());
    }
    AppendTriShapeData(kFile.Bytes(), uiVersion, GridFields(3, 3), kList);

    AppendGeometry(kFile, 3, "old strips", NiPoint3(0.5f, 0.5f, 0), 4, DATA + 2);
    {
        NiRefPtr<NiTriStrips> spStrips = MakeGridStrips(4, 3);
        const NiTriStripsData* pkData =
            static_cast<const NiTriStripsData*>(spStrips->GetTriBasedGeomData());
        AppendGeometryData(kFile.Bytes(), uiVersion, GridFields(4, 3));
        ByteBuilder& kBytes = kFile.Bytes();
        kBytes.U16(pkData->GetTriangleCount()).U16(pkData->GetStripCount());
        for (std::uint16_t us = 0; us < pkData->GetStripCount(); us++) {
            kBytes.U16(pkData->GetStripLengths()[us]);
        }
        for (std::uint32_t ui = 0; ui < pkData->GetStripLengthSum(); ui++) {
            kBytes.U16(pkData->GetStripLists()[ui]);
        }
    }

    // A switch showing its only child, updating only that one.
    SceneFile::AVFields kSwitch;
    kSwitch.m_uiCollision = DATA + 3;
    kFile.BeginObjectNET(5, "old switch").AVObject(kSwitch).Node({6});
    kFile.Bytes().U16(NiSwitchNode::UPDATE_ONLY_ACTIVE_MASK).U32(0);
    AppendGeometry(kFile, 6, "old shared shape", NiPoint3(0, 0, 0.125f), 2, DATA + 4);
    AppendGeometry(kFile, 7, "old third shape", NiPoint3(1, 0, 0), 2, DATA + 5);

    // Scene object, old value, volume kind (-1: none).
    const int aaiData[6][3] = {{0, 3, 0}, {1, 0, -1}, {3, 2, -1}, {5, 4, -1}, {6, 1, 1}, {7, 0, 2}};
    for (std::uint32_t ui = 0; ui < 6; ui++) {
        ByteBuilder& kBytes = kFile.BeginObject(DATA + ui).Bytes();
        kBytes.U32(static_cast<std::uint32_t>(aaiData[ui][0]))
            .U32(static_cast<std::uint32_t>(aaiData[ui][1]));
        kBytes.U8(aaiData[ui][2] >= 0 ? 1 : 0);
        if (aaiData[ui][2] >= 0) {
            AppendKind(kBytes, aaiData[ui][2]);
        }
    }
    // The root and the last two shapes carry volumes.
    return WriteAndCheck(kPath, kFile, 3);
}

bool WriteByteSeeds(const std::string& kFolder) {
    bool bOk = true;
    bOk &= WriteCollisionObjectSeed(kFolder + "/obsolete.nif", NiObjectStream::WRITE_VERSION);
    bOk &= WriteOldFlagSeed(kFolder + "/old_flags_4.2.1.0.nif", NiStreamVersion(4, 2, 1, 0));
    bOk &= WriteOldFlagSeed(kFolder + "/old_flags_5.0.0.1.nif", NiStreamVersion(5, 0, 0, 1));
    bOk &= WriteOldFlagSeed(kFolder + "/old_flags_5.0.0.18.nif", NiStreamVersion(5, 0, 0, 18));
    bOk &=
        WriteCollisionObjectSeed(kFolder + "/old_data_10.0.1.5.nif", NiStreamVersion(10, 0, 1, 5));
    bOk &=
        WriteCollisionObjectSeed(kFolder + "/old_data_10.0.1.6.nif", NiStreamVersion(10, 0, 1, 6));
    bOk &= WriteOldGeometrySeed(kFolder + "/old_geometry_10.0.1.5.nif");
    return bOk;
}

} // namespace

int main(int iArgc, char** ppcArgv) {
    if (iArgc != 2) {
        std::fprintf(stderr, "usage: collision_seed_writer <folder>\n");
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    AddClientRoot(kFolder.c_str());
    NiInit();
    NiCollisionLibrary::Init();
    bool bOk = true;
    {
        bOk &= WriteStreamSeeds(kFolder);
        bOk &= WriteByteSeeds(kFolder);
        bOk &= WriteGeometrySeeds(kFolder);
    }
    NiCollisionLibrary::Shutdown();
    NiShutdown();
    return bOk ? 0 : 1;
}
