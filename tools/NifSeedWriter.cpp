// Writes the scene files that start the scene-file fuzz target off inside the format:
//   nif_seed_writer <folder>
// Each file holds top-level objects of the classes the core library registers; large.nif is
// larger than the 32 KiB buffer files are read through, so a load from a file refills it and
// takes the path for reads larger than it. These are the named seeds in fuzz/seeds/nif_stream
// (a test checks that the two agree).

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine-ext/QKTR_ISShader_v2.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/app/audio/NiAudioSystem.h"
#include "engine/app/audio/NiMilesListener.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiParticleMeshes.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenGeometry.h"
#include "engine/core/geometry/NiScreenSpaceCamera.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/object/NiBlockGroup.h"
#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiIntegersExtraData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/object/NiStringsExtraData.h"
#include "engine/core/object/NiSwitchStringExtraData.h"
#include "engine/core/object/NiVectorExtraData.h"
#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/core/scene/NiBSPNode.h"
#include "engine/core/scene/NiBillboardNode.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPortal.h"
#include "engine/core/scene/NiRoom.h"
#include "engine/core/scene/NiRoomGroup.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/ClientPath.h"

namespace {

// A unit square's arrays, each a new array that the data object given it takes over:
// positions, normals, colours and two texture sets.
NiPoint3* NewSquareVertices() {
    // The corners run counter-clockwise seen from +z, which the index lists in this file rely on:
    // {0, 1, 2, 0, 2, 3} cuts the square along the diagonal 0-2, and the strip {0, 1, 3, 2} covers
    // the same square cut along 1-3.
    return new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
}
NiPoint3* NewSquareNormals() {
    return new NiPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
}
NiColorRGBA* NewSquareColors() {
    return new NiColorRGBA[4]{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
}
NiPoint2* NewSquareTextures() {
    // The two sets lie one after the other, four entries each: 0 to 3 span the range 0 to 1, and 4
    // to 7 span 0 to 2. Data objects given this array must therefore be told 2 sets for 4
    // vertices; those without textures pass a null pointer and 0.
    return new NiPoint2[8]{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}};
}

// A node holding a triangle shape (shared normals, additional data, a shader name), triangle
// strips whose data lies in a block group, and a shape of dynamic data.
NiRefPtr<NiNode> MakeGeometryScene() {
    // The order in which the three shapes are attached matters: main takes children 0, 1 and 2 of
    // this node and saves them as trishape.nif, tristrips.nif and dynamicshape.nif.
    NiRefPtr<NiNode> spRoot = new NiNode;

    NiRefPtr<NiTriShapeData> spShapeData =
        new NiTriShapeData(4, NewSquareVertices(), NewSquareNormals(), NewSquareColors(),
                           NewSquareTextures(), 2, 0, 2, new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
    // There is one group per vertex, so the group array needs 4 entries. Just vertex 1 has a group
    // with a member, naming vertex 3; the empty groups beside it put counts of zero next to a
    // count of one.
    std::uint16_t ausShared[1] = {3};
    NiTriShapeData::SharedNormalArray akGroups[4] = {{}, {1, ausShared}, {}, {}};
    spShapeData->SetSharedNormals(4, akGroups);
    spShapeData->SetConsistency(NiGeometryData::STATIC);
    NiRefPtr<NiAdditionalGeometryData> spExtra = new NiAdditionalGeometryData;
    spExtra->SetVertexCount(4);
    spExtra->SetDataStreamCount(1);
    // Two blocks are counted but block 0 alone is set here, so the data has a filled and an
    // unfilled slot. The sizes depend on each other: 4 vertices of 4 bytes each give the 16 bytes
    // of both the stream and block 0, so a change of the vertex count has to change them too.
    spExtra->SetDataBlockCount(2);
    spExtra->SetDataBlock(0, 16, nullptr);
    spExtra->SetDataStream(0, NiAdditionalGeometryData::AGD_NITYPE_UBYTE4, 4, 16, 4, 0, 0, true,
                           NiAdditionalGeometryData::DataStream::AGD_MUTABLE);
    spShapeData->SetAdditionalGeometryData(spExtra);
    NiRefPtr<NiTriShape> spShape = new NiTriShape(spShapeData);
    NiRefPtr<NiShader> spShader = new NiShader;
    spShader->SetName("Default");
    spShape->SetShader(spShader);
    spRoot->AttachChild(spShape);

    // The strip lengths 4 and 3 must add up to the 7 indices. A strip of n indices gives n - 2
    // triangles, so the triangle count passed is 2 + 1 = 3, followed by the strip count 2.
    NiRefPtr<NiTriStripsData> spStripData = new NiTriStripsData(
        4, NewSquareVertices(), nullptr, NewSquareColors(), NewSquareTextures(), 2, 0, 3, 2,
        new std::uint16_t[2]{4, 3}, new std::uint16_t[7]{0, 1, 3, 2, 2, 1, 0});
    // The data is given the group before ReleaseUse gives up this function's own use of it. In the
    // opposite order the group could be gone before the data holds it.
    NiBlockGroup* pkGroup = NiBlockGroup::Create(0);
    spStripData->SetBlockGroup(pkGroup);
    NiBlockGroup::ReleaseUse(pkGroup);
    spRoot->AttachChild(new NiTriStrips(spStripData));

    // The last two arguments keep 3 vertices and 1 triangle active, fewer than the 4 and 2 the
    // arrays hold. They fit together because the first triangle, 0 1 2, uses just the first three
    // vertices.
    spRoot->AttachChild(new NiTriShape(new NiTriShapeDynamicData(
        4, NewSquareVertices(), NewSquareNormals(), NewSquareColors(), NewSquareTextures(), 2, 0, 2,
        new std::uint16_t[6]{0, 1, 2, 0, 2, 3}, 3, 1)));
    return spRoot;
}

// A node holding screen elements (two textured quads), an older screen shape and a
// screen-space camera; screen polygons go into a file of their own.
NiRefPtr<NiNode> MakeScreenScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    // The starting capacities fit a single quad (one polygon, 4 vertices, 2 triangles), so the
    // second Insert in the loop below has to grow the arrays.
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    for (int i = 0; i < 2; i++) {
        // Insert returns the index of the new polygon, and the calls after it address the quad by
        // that index rather than by i. The left edges are 16 * 0 = 0 and 16 * 1 = 16, so the two
        // quads of width 16 touch side by side.
        const int iQuad = spData->Insert(4);
        spData->SetRectangle(iQuad, 16.0f * static_cast<float>(i), 0, 16, 16);
        spData->SetTextureRect(iQuad, 0, 0, 0, 1, 1);
        spData->SetColors(iQuad, NiColorRGBA(1, 1, 1, 1));
    }
    // The bound is worked out after the loop because it depends on the rectangles set there.
    spData->UpdateBound();
    spRoot->AttachChild(new NiScreenElements(spData));

    NiRefPtr<NiScreenGeometryData> spOld = new NiScreenGeometryData;
    // The object starts out empty, so Replace supplies the four vertices first and SetTriangles
    // then adds indices that refer to them.
    spOld->Replace(4, NewSquareVertices(), nullptr, NewSquareColors(), nullptr, 0, 0);
    spOld->SetTriangles(2, new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
    spOld->SetPixelAccurate(true);
    spRoot->AttachChild(new NiScreenGeometry(spOld));
    spRoot->AttachChild(new NiScreenSpaceCamera);
    return spRoot;
}

// A node holding particles with every per-particle array, particles drawn as meshes, and
// lines.
NiRefPtr<NiNode> MakeParticleScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiParticlesData> spData = new NiParticlesData(
        4, NewSquareVertices(), NewSquareNormals(), NewSquareColors(), nullptr, 0, 0);
    // Each per-particle array below needs 4 entries, the vertex count given to the constructor.
    // The active count set at the end is 3, so slot 3 has values in every array without being a
    // live particle.
    spData->SetRadii(new float[4]{1, 2, 3, 4});
    spData->SetSizes(new float[4]{1, 1, 0.5f, 0.5f});
    spData->SetRotations(
        new NiQuaternion[4]{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}});
    spData->SetRotationAngles(new float[4]{0, 1, 2, 3});
    spData->SetRotationAxes(new NiPoint3[4]{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    spData->SetActiveVertexCount(3);
    spRoot->AttachChild(new NiParticles(spData));

    // The count of 2 covers the first two of the four corners in the array. Both particles are
    // active, but a mesh is set at index 0 alone.
    NiRefPtr<NiParticleMeshesData> spMeshData =
        new NiParticleMeshesData(2, NewSquareVertices(), nullptr, nullptr, nullptr, 0, 0);
    spMeshData->SetActiveVertexCount(2);
    spMeshData->SetMeshAt(0, new NiTriShape(4, NewSquareVertices(), nullptr, nullptr, nullptr, 0, 0,
                                            2, new std::uint16_t[6]{0, 1, 2, 0, 2, 3}));
    spRoot->AttachChild(new NiParticleMeshes(spMeshData));

    // A flag of 1 joins a point to the next one, so {1, 1, 1, 0} draws the segments 0-1, 1-2 and
    // 2-3. The last point has no successor and keeps 0, which leaves the square open on one side.
    spRoot->AttachChild(new NiLines(new NiLinesData(4, NewSquareVertices(), NewSquareColors(),
                                                    nullptr, 0, new std::uint8_t[4]{1, 1, 1, 0})));
    return spRoot;
}

// A node holding a two-bone skeleton and two skinned squares sharing its skin data: a shape
// with indexed-blending partitions and strips with one weight per partition bone.
NiRefPtr<NiNode> MakeSkinnedScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spSkeleton = new NiNode;
    spSkeleton->SetName("Bip01");
    spRoot->AttachChild(spSkeleton);
    // These are plain pointers that own nothing. Each bone outlives its smart pointer in the loop
    // because the skeleton node holds it as a child, so the AttachChild call has to stay inside
    // the loop body.
    NiAVObject* apkBones[2] = {};
    for (int i = 0; i < 2; i++) {
        NiRefPtr<NiNode> spBone = new NiNode;
        spBone->SetName(i == 0 ? "Bip01 Spine" : "Bip01 Head");
        spBone->SetTranslate(0.0f, static_cast<float>(i), 0.0f);
        spSkeleton->AttachChild(spBone);
        apkBones[i] = spBone;
    }

    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(2);
    // The weights of each vertex add up to 1 over both bones: vertices 0 and 1 follow bone 0,
    // vertex 3 follows bone 1, and vertex 2 is shared as 0.25 + 0.75. The last entry of bone 1
    // only fills up the row.
    const NiSkinData::BoneVertData akWeights[2][3] = {{{0, 1.0f}, {1, 1.0f}, {2, 0.25f}},
                                                      {{2, 0.75f}, {3, 1.0f}, {0, 0.0f}}};
    for (int i = 0; i < 2; i++) {
        NiSkinData::BoneData& kBone = spBoneData[static_cast<std::size_t>(i)];
        // The skin-to-bone offset cancels the bone's own position, so the skeleton as built leaves
        // the square undeformed: bone 1 stands at y = 1 and its offset is y = -1.
        kBone.m_kSkinToBone.m_kTranslate = NiPoint3(0.0f, -static_cast<float>(i), 0.0f);
        kBone.m_kBound = NiBound(NiPoint3(0.5f, 0.5f, 0.0f), 1.0f);
        // Both bones allocate and copy 3 entries, but bone 1 counts 2, which keeps its filler
        // entry out of use. Raising the count would give vertex 0 a second entry of weight 0.
        kBone.m_usVerts = i == 0 ? 3 : 2;
        kBone.m_pkBoneVertData = std::make_unique<NiSkinData::BoneVertData[]>(3);
        std::copy(akWeights[i], akWeights[i] + 3, kBone.m_pkBoneVertData.get());
    }
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(2, std::move(spBoneData), NiTransform());

    NiRefPtr<NiTriShapeData> spShapeData =
        new NiTriShapeData(4, NewSquareVertices(), NewSquareNormals(), nullptr, nullptr, 0, 0, 2,
                           new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
    NiRefPtr<NiTriStripsData> spStripsData =
        new NiTriStripsData(4, NewSquareVertices(), NewSquareNormals(), nullptr, nullptr, 0, 0, 2,
                            1, new std::uint16_t[1]{4}, new std::uint16_t[4]{0, 1, 3, 2});
    NiRefPtr<NiTriBasedGeom> aspGeometry[2] = {new NiTriShape(spShapeData),
                                               new NiTriStrips(spStripsData)};
    // The entry for each geometry is its number of weights per vertex, while both allow 4 bones in
    // a partition. With 2 weights the shape has to say which of the partition's bones they belong
    // to, hence the indexed blending; with 4 the strips have one weight for every bone slot.
    const std::uint8_t aucBonesPerVertex[2] = {2, 4};
    for (int i = 0; i < 2; i++) {
        // Every skin instance takes over its own bone array, so a new one is made on each pass.
        // The skin data and the skeleton are shared by both instances.
        auto spBones = std::make_unique<NiAVObject*[]>(2);
        spBones[0] = apkBones[0];
        spBones[1] = apkBones[1];
        NiRefPtr<NiSkinInstance> spSkin =
            new NiSkinInstance(spSkinData, spSkeleton, std::move(spBones));
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        NiTriBasedGeomData* pkData =
            NiDynamicCast<NiTriBasedGeomData>(aspGeometry[i]->GetModelData());
        // The partition is attached only when it could be made. Otherwise the geometry still gets
        // its skin instance and goes into the file without partitions, and no message is printed.
        if (spPartition->MakePartitions(pkData, spSkinData, 4, aucBonesPerVertex[i], true)) {
            spSkin->SetSkinPartition(spPartition);
        }
        aspGeometry[i]->SetSkinInstance(spSkin);
        spRoot->AttachChild(aspGeometry[i]);
    }
    return spRoot;
}

// A node holding a directional 3D source, a streamed 2D source and the audio system's listener
// (which takes the audio system into the file).
NiRefPtr<NiNode> MakeAudioScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiMilesSource> spHit = new NiMilesSource(NiAudioSource::TYPE_3D);
    spHit->SetName("hit");
    spHit->SetFilename("sound\\fx\\hit.wav");
    spHit->SetCone(60.0f, 120.0f, 0.25f);
    spHit->SetMinMaxDistance(2.0f, 500.0f);
    spHit->SetGain(0.8f);
    spHit->SetLoopCount(0);
    spHit->SetVelocity(NiPoint3(1.0f, 0.0f, -1.0f));
    spHit->FadeGain(0.0f, 3.0f, 1.5f);
    spRoot->AttachChild(spHit);
    NiRefPtr<NiMilesSource> spMusic = new NiMilesSource(NiAudioSource::TYPE_2D);
    spMusic->SetFilename("sound\\bgm\\town.mp3");
    spMusic->SetStreamed(true);
    spMusic->SetGain(0.5f);
    spRoot->AttachChild(spMusic);
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    // The listener belongs to the audio system and is not made here, so it is attached only when
    // the system exists and has one. Without it the scene still holds the two sources and is still
    // written.
    if (pkSystem && pkSystem->GetListener()) {
        NiAudioListener* pkListener = pkSystem->GetListener();
        pkListener->SetDirection(NiPoint3(0.0f, 0.0f, 1.0f));
        spRoot->AttachChild(pkListener);
    }
    return spRoot;
}

// A square triangle shape of its own arrays.
NiRefPtr<NiTriShape> MakeSquare() {
    // Every call builds a new shape with new arrays. Callers cannot reuse one square in several
    // places, because an object in the scene graph has a single parent and the data object owns
    // its arrays.
    return new NiTriShape(new NiTriShapeData(4, NewSquareVertices(), NewSquareNormals(), nullptr,
                                             nullptr, 0, 0, 2,
                                             new std::uint16_t[6]{0, 1, 2, 0, 2, 3}));
}

// A room group of two box rooms joined by a portal each way, a square inside each room and a
// square outside them all.
NiRefPtr<NiRoomGroup> MakeRoomScene() {
    NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
    NiRefPtr<NiRoom> aspRooms[2] = {new NiRoom, new NiRoom};
    for (int i = 0; i < 2; i++) {
        // The two facing walls bound a slab 10 wide along x: room 0 lies between x = 0 and x = 10,
        // room 1 between x = 10 and x = 20. The second wall has its normal reversed, so its
        // constant is negated too: -x = -20 is the plane x = 20. The third wall is the floor z =
        // 0.
        const float fLow = 10.0f * static_cast<float>(i);
        aspRooms[i]->AddWall(NiPlane(NiPoint3(1, 0, 0), fLow));
        aspRooms[i]->AddWall(NiPlane(NiPoint3(-1, 0, 0), -(fLow + 10.0f)));
        aspRooms[i]->AddWall(NiPlane(NiPoint3(0, 0, 1), 0.0f));
        aspRooms[i]->AddContent(MakeSquare());
    }
    // Both portals use the same 4 by 4 opening in the plane x = 10 that the rooms share, with the
    // corners listed in opposite orders. By the right-hand rule akDoor faces -x, towards room 0,
    // and akBack faces +x, towards room 1: each faces the room it is left from.
    const NiPoint3 akDoor[4] = {{10, 0, 0}, {10, 0, 4}, {10, 4, 4}, {10, 4, 0}};
    const NiPoint3 akBack[4] = {{10, 0, 0}, {10, 4, 0}, {10, 4, 4}, {10, 0, 4}};
    NiRefPtr<NiPortal> spInto = new NiPortal(4, akDoor, aspRooms[1]);
    spInto->SetActive(true);
    NiRefPtr<NiPortal> spBack = new NiPortal(4, akBack, aspRooms[0]);
    // Each portal is registered twice, as an exit of the room it leaves and as an entry of the
    // room it leads to. That adjoining room must match the one given to the portal's constructor:
    // spInto leads to room 1, spBack to room 0. The links form a cycle that the saved file has to
    // express.
    aspRooms[0]->AddExitPortal(spInto);
    aspRooms[1]->AddEntryPortal(spInto);
    aspRooms[1]->AddExitPortal(spBack);
    aspRooms[0]->AddEntryPortal(spBack);
    spGroup->AddRoom(aspRooms[0]);
    spGroup->AddRoom(aspRooms[1]);
    spGroup->SetOutside(MakeSquare());
    return spGroup;
}

// A node holding a billboard node, a BSP node and a sort-adjust node, each over a square.
NiRefPtr<NiNode> MakeSpecialNodeScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiBillboardNode> spBillboard = new NiBillboardNode;
    spBillboard->SetMode(NiBillboardNode::RIGID_FACE_CENTER);
    spBillboard->AttachChild(MakeSquare());
    spRoot->AttachChild(spBillboard);
    NiRefPtr<NiBSPNode> spBSP = new NiBSPNode;
    // The plane y = 0.5 runs through the middle of both squares attached below, so neither child
    // lies wholly on one side of it.
    spBSP->SetModelPlane(NiPlane(NiPoint3(0, 1, 0), 0.5f));
    spBSP->AttachChild(MakeSquare());
    spBSP->AttachChild(MakeSquare());
    spRoot->AttachChild(spBSP);
    NiRefPtr<NiSortAdjustNode> spSort = new NiSortAdjustNode;
    spSort->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    spSort->AttachChild(MakeSquare());
    spRoot->AttachChild(spSort);
    return spRoot;
}

// A node whose binary extra data (70,000 bytes, one read) is larger than the read buffer,
// followed by a shape of 600 vertices whose arrays cross a buffer boundary.
NiRefPtr<NiNode> MakeLargeScene() {
    // The payload alone is more than twice the 32,768 bytes of the read buffer. The 600 vertices
    // add 600 * 12 = 7,200 bytes of positions and as many of normals.
    constexpr std::uint32_t BINARY_SIZE = 70000;
    constexpr std::uint16_t VERTICES = 600;
    NiRefPtr<NiNode> spRoot = new NiNode;
    auto spBytes = std::make_unique<char[]>(BINARY_SIZE);
    for (std::uint32_t ui = 0; ui < BINARY_SIZE; ui++) {
        // The mask keeps every value between 0 and 127, so the bytes are the same whether char is
        // signed or not. The pattern is fixed, which makes the file repeatable: byte 4 is 148 &
        // 127 = 20, and the sequence starts again every 128 bytes.
        spBytes[ui] = static_cast<char>((ui * 37u) & 0x7Fu);
    }
    spRoot->AddExtraData("Payload", new NiBinaryExtraData(BINARY_SIZE, std::move(spBytes)));
    NiPoint3* pkVertices = new NiPoint3[VERTICES];
    NiPoint3* pkNormals = new NiPoint3[VERTICES];
    for (std::uint16_t us = 0; us < VERTICES; us++) {
        // The vertices fill a grid 40 wide and 15 high: vertex 41 lands at (1, 1) and the last
        // one, 599, at (39, 14).
        pkVertices[us] = NiPoint3(static_cast<float>(us % 40), static_cast<float>(us / 40), 0);
        pkNormals[us] = NiPoint3(0, 0, 1);
    }
    // Each triangle takes three consecutive vertices, so there are two fewer triangles than
    // vertices. The last, number 597, uses 597, 598 and 599; one more would refer to a vertex past
    // the end.
    constexpr std::uint16_t TRIANGLES = VERTICES - 2;
    auto* pusList = new std::uint16_t[3 * TRIANGLES];
    for (std::uint16_t us = 0; us < TRIANGLES; us++) {
        pusList[3 * us] = us;
        pusList[3 * us + 1] = static_cast<std::uint16_t>(us + 1);
        pusList[3 * us + 2] = static_cast<std::uint16_t>(us + 2);
    }
    spRoot->AttachChild(new NiTriShape(new NiTriShapeData(VERTICES, pkVertices, pkNormals, nullptr,
                                                          nullptr, 0, 0, TRIANGLES, pusList)));
    return spRoot;
}

// A character's toon records: a node whose shape carries the toon settings (the application's
// values, under "KTSEV2") and the marker "QKTR_IS"; the settings also stand alone.
NiRefPtr<NiNode> MakeToonScene(RdKtToonExtraData* pkSettings) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiTriShape* pkShape = new NiTriShape(
        new NiTriShapeData(4, NewSquareVertices(), NewSquareNormals(), nullptr, NewSquareTextures(),
                           2, 0, 2, new std::uint16_t[6]{0, 1, 2, 0, 2, 3}));
    QKTR_ISShader_v2* pkMarker = new QKTR_ISShader_v2;
    // The name is set before the marker is added, since the one-argument AddExtraData files it
    // under the name it already has. The settings are given their key in the call instead.
    pkMarker->SetName("QKTR_IS");
    pkShape->AddExtraData(pkMarker);
    pkShape->AddExtraData("KTSEV2", pkSettings);
    spRoot->AttachChild(pkShape);
    return spRoot;
}

// Saves the given objects as top-level objects of one file, in array order. A fresh stream for
// each call keeps objects of earlier files out. With a count of 0 the array is not read and the
// file has no objects. A failed save prints the path and returns false, leaving it to the caller
// to go on.
bool WriteScene(const std::string& kPath, NiObject* const* ppkObjects, int iCount) {
    NiObjectStream kStream;
    for (int i = 0; i < iCount; i++) {
        kStream.InsertObject(ppkObjects[i]);
    }
    if (!kStream.Save(kPath.c_str())) {
        std::fprintf(stderr, "nif_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    return true;
}

} // namespace

// The exit code is 2 for a wrong number of arguments, 1 when at least one file could not be
// written and 0 when all were.
int main(int iArgc, char** ppcArgv) {
    if (iArgc != 2) {
        std::fprintf(stderr, "usage: nif_seed_writer <folder>\n");
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    AddClientRoot(kFolder.c_str());
    NiInit();
    // Results are gathered with &=, which, unlike &&, still runs the call on its right after a
    // failure, so one file that cannot be written does not hold back the others. The braces that
    // follow end the life of all the smart pointers before NiShutdown, so the objects are released
    // while the library is still up.
    bool bOk = true;
    {
        // An array cannot have zero elements, so this one holds an unused null; the count of 0 is
        // what makes the file empty.
        NiObject* apkNone[1] = {nullptr};
        bOk &= WriteScene(kFolder + "/empty.nif", apkNone, 0);

        NiRefPtr<NiStringExtraData> spText = new NiStringExtraData("Texture path");
        spText->SetName("Name");
        NiRefPtr<NiIntegerExtraData> spInt = new NiIntegerExtraData(42);
        NiRefPtr<NiBooleanExtraData> spBool = new NiBooleanExtraData(true);
        NiObject* apkValues[3] = {spText, spInt, spBool};
        bOk &= WriteScene(kFolder + "/values.nif", apkValues, 3);

        const std::int32_t aiValues[4] = {1, -2, 3, -4};
        const float afValues[3] = {0.5f, 1.5f, -2.5f};
        // The null text in the middle puts a missing string between two present ones. It serves
        // both string classes below, and SetIndex(1) makes the switch select exactly that missing
        // entry.
        const char* apcTexts[3] = {"One", nullptr, "Three"};
        NiRefPtr<NiIntegersExtraData> spInts = new NiIntegersExtraData(4, aiValues);
        NiRefPtr<NiFloatsExtraData> spFloats = new NiFloatsExtraData(3, afValues);
        NiRefPtr<NiStringsExtraData> spTexts = new NiStringsExtraData(3, apcTexts);
        NiRefPtr<NiSwitchStringExtraData> spSwitch = new NiSwitchStringExtraData(3, apcTexts);
        spSwitch->SetIndex(1);
        NiObject* apkArrays[4] = {spInts, spFloats, spTexts, spSwitch};
        bOk &= WriteScene(kFolder + "/arrays.nif", apkArrays, 4);

        NiRefPtr<NiColorExtraData> spColor = new NiColorExtraData();
        spColor->SetValue(1.0f, 0.5f, 0.25f, 1.0f);
        NiRefPtr<NiVectorExtraData> spVector = new NiVectorExtraData();
        NiRefPtr<NiBinaryExtraData> spBinary = new NiBinaryExtraData();
        // The colour object is listed at both ends, so the stream is handed the same object twice,
        // not two equal ones. The vector and binary objects keep the state their default
        // constructors give them.
        NiObject* apkOthers[4] = {spColor, spVector, spBinary, spColor};
        bOk &= WriteScene(kFolder + "/shared.nif", apkOthers, 4);

        NiRefPtr<NiNode> spGeometry = MakeGeometryScene();
        NiObject* apkGeometry[1] = {spGeometry};
        bOk &= WriteScene(kFolder + "/geometry.nif", apkGeometry, 1);
        // The names follow the order in which MakeGeometryScene attaches its children. Each child
        // is saved while still attached to the node, this time as the top-level object of its own
        // file.
        const char* const apcGeometryFiles[3] = {"/trishape.nif", "/tristrips.nif",
                                                 "/dynamicshape.nif"};
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            NiObject* apkLeaf[1] = {spGeometry->GetAt(ui)};
            bOk &= WriteScene(kFolder + apcGeometryFiles[ui], apkLeaf, 1);
        }

        NiRefPtr<NiNode> spScreen = MakeScreenScene();
        NiObject* apkScreen[1] = {spScreen};
        bOk &= WriteScene(kFolder + "/screen.nif", apkScreen, 1);
        const NiPoint3 akCorners[3] = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}};
        const NiColorRGBA akColors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        NiRefPtr<NiScreenPolygon> spPolygon = new NiScreenPolygon(3, akCorners, nullptr, akColors);
        NiObject* apkPolygon[1] = {spPolygon};
        bOk &= WriteScene(kFolder + "/screenpolygon.nif", apkPolygon, 1);
        NiRefPtr<NiNode> spParticles = MakeParticleScene();
        NiObject* apkParticles[1] = {spParticles};
        bOk &= WriteScene(kFolder + "/particles.nif", apkParticles, 1);
        NiRefPtr<NiNode> spSkinned = MakeSkinnedScene();
        NiObject* apkSkinned[1] = {spSkinned};
        bOk &= WriteScene(kFolder + "/skinned.nif", apkSkinned, 1);
        NiRefPtr<NiNode> spAudio = MakeAudioScene();
        NiObject* apkAudio[1] = {spAudio};
        bOk &= WriteScene(kFolder + "/audio.nif", apkAudio, 1);

        NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
        spAccumulator->SetSortByNearestPoint(true);
        NiObject* apkAccumulator[1] = {spAccumulator};
        bOk &= WriteScene(kFolder + "/accumulator.nif", apkAccumulator, 1);
        NiRefPtr<NiRoomGroup> spRooms = MakeRoomScene();
        NiObject* apkRooms[1] = {spRooms};
        bOk &= WriteScene(kFolder + "/rooms.nif", apkRooms, 1);
        NiRefPtr<NiNode> spSpecial = MakeSpecialNodeScene();
        NiObject* apkSpecial[1] = {spSpecial};
        bOk &= WriteScene(kFolder + "/special_nodes.nif", apkSpecial, 1);
        // The settings are held by a smart pointer here because two owners need them: the shape
        // inside spToon and the second top-level entry of the file. Both refer to this one object,
        // so the values set below appear through either.
        NiRefPtr<RdKtToonExtraData> spToonData = new RdKtToonExtraData;
        spToonData->m_fRevisionNear = 40.0f;
        spToonData->m_fRevisionFar = 800.0f;
        spToonData->m_bLineSizeRevision = true;
        spToonData->m_bSelfTexture = true;
        spToonData->m_kLineColor = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.8f);
        spToonData->m_fLineSize = 0.00175f;
        spToonData->m_fLineEnableLength = 800.0f;
        NiRefPtr<NiNode> spToon = MakeToonScene(spToonData);
        NiObject* apkToon[2] = {spToon, spToonData};
        bOk &= WriteScene(kFolder + "/toon.nif", apkToon, 2);
        NiRefPtr<NiNode> spLarge = MakeLargeScene();
        NiObject* apkLarge[1] = {spLarge};
        bOk &= WriteScene(kFolder + "/large.nif", apkLarge, 1);
    }
    NiShutdown();
    return bOk ? 0 : 1;
}
