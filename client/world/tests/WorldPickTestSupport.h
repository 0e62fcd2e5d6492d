#pragma once

// What the camera's and the segment pick's tests share: the engine with its collision library
// around each test, the world's skeleton and camera for a 1024 x 768 screen, and the small
// pieces of scene they place in the layers: triangles, and nodes that the sorted casts meet by
// a collision volume.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/startup/tests/CoreLibraryTest.h"

namespace world_pick_test {

// MakeTriangle
//   One triangle with the corners in that order (its front is counter-clockwise seen from the
//   ray's side).
inline NiRefPtr<NiTriShape> MakeTriangle(const NiPoint3& kA, const NiPoint3& kB,
                                         const NiPoint3& kC) {
    NiPoint3* pkVertex = new NiPoint3[3]{kA, kB, kC};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

// MakeVolumeNode
//   A node at kAt that the sorted casts meet by its volume (taken over; the node's model
//   space), with a small triangle inside it so that its parents' bounds reach it.
inline NiRefPtr<NiNode> MakeVolumeNode(const NiPoint3& kAt, NiBoundingVolume* pkVolume) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(kAt);
    NiCollisionData* pkData = new NiCollisionData(spNode);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetModelVolume(pkVolume);
    spNode->AttachChild(MakeTriangle(NiPoint3(-1.0f, -1.0f, 0.0f), NiPoint3(1.0f, -1.0f, 0.0f),
                                     NiPoint3(0.0f, 1.0f, 0.0f)));
    return spNode;
}

// An axis-aligned box volume of half-extents (fX, fY, fZ) around the model origin.
inline NiBoundingVolume* Box(float fX, float fY, float fZ) {
    return new NiBoxBV(NiPoint3(fX, fY, fZ), NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                       NiPoint3::UNIT_Z);
}

// A sphere volume of that radius around the model origin: its hits carry no normal.
inline NiBoundingVolume* Sphere(float fRadius) {
    return new NiSphereBV(fRadius);
}

// The world's skeleton (built before the leak count, as it lives on), then a new camera for a
// 1024 x 768 screen with a fresh orbit; everything the test placed goes again at its end.
class WorldPickTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override {
        NiCollisionLibrary::Init();
        World::GetInstance().BuildLayers();
        World::GetInstance().ClearLayers(true);
        // The picks cast with the world's picker, which a shut-down before let go of.
        if (World::GetInstance().GetPicker() == nullptr) {
            World::GetInstance().CreatePicker();
        }
        // The last cast of a test before may still hold its target and results: let go of
        // them before the live objects are counted.
        World::GetInstance().GetPicker()->m_spTarget = nullptr;
        World::GetInstance().GetPicker()->ClearResults();
    }
    void StopTestLibraries() override { NiCollisionLibrary::Shutdown(); }

    void SetUp() override {
        CoreLibraryTest::SetUp();
        PublishFrameTime(0.0f);
        TheWorld().GetOrbitCamera() = KtOrbitCamera();
        TheWorld().SetCameraLocked(0);
        ASSERT_TRUE(TheWorld().CreateCamera(1024.0f, 768.0f));
    }

    void TearDown() override {
        World& kWorld = TheWorld();
        kWorld.ClearOccluders();
        kWorld.ReleaseCamera();
        kWorld.ClearLayers(true);
        kWorld.SetCameraOffset(NiPoint3(0.0f, 0.0f, 0.0f));
        kWorld.SetCameraLocked(0);
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        CoreLibraryTest::TearDown();
    }

    // UpdateScene
    //   The layers' world data and bounds at fTime, as the world's update leaves them for the
    //   picks.
    void UpdateScene(float fTime = 0.0f) {
        TheWorld().GetSceneRoot()->Update(fTime);
        TheWorld().GetCollisionLayer()->Update(fTime);
        TheWorld().GetCollisionLayer2()->Update(fTime);
    }

    World& TheWorld() { return World::GetInstance(); }
};

} // namespace world_pick_test
