#pragma once

// What the portal tests share: a fixture that also runs the portal library, box-shaped rooms,
// square portals, and an object that records what the portals it watches looked like when it
// was culled.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene/NiPortal.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/core/scene/NiRoom.h"
#include "engine/core/scene/NiRoomGroup.h"
#include "engine/core/scene/tests/DrawingTestSupport.h"

// The drawing fixture with the portal library's names registered.
class PortalTest : public DrawTest {
protected:
    void StartTestLibraries() override {
        DrawTest::StartTestLibraries();
        NiPortalLibrary::Init();
    }
    void StopTestLibraries() override {
        NiRoomGroup::ms_bDrawAllRooms = false;
        NiPortal::ms_bTraversePortals = true;
        NiPortalLibrary::Shutdown();
        DrawTest::StopTestLibraries();
    }
};

// AddBoxWalls
//   Six walls facing into the box from kMin to kMax.
inline void AddBoxWalls(NiRoom& kRoom, const NiPoint3& kMin, const NiPoint3& kMax) {
    kRoom.AddWall(NiPlane(NiPoint3(1, 0, 0), kMin.x));
    kRoom.AddWall(NiPlane(NiPoint3(-1, 0, 0), -kMax.x));
    kRoom.AddWall(NiPlane(NiPoint3(0, 1, 0), kMin.y));
    kRoom.AddWall(NiPlane(NiPoint3(0, -1, 0), -kMax.y));
    kRoom.AddWall(NiPlane(NiPoint3(0, 0, 1), kMin.z));
    kRoom.AddWall(NiPlane(NiPoint3(0, 0, -1), -kMax.z));
}

// MakeSquarePortal
//   An active portal in the plane x = fX covering y and z from -fHalf to fHalf (shifted by
//   fShiftZ along z), facing -X (bFacingMinusX) or +X, leading to pkDestination.
inline NiRefPtr<NiPortal> MakeSquarePortal(float fX, float fHalf, bool bFacingMinusX,
                                           NiAVObject* pkDestination, float fShiftZ = 0.0f) {
    const float fLow = -fHalf + fShiftZ;
    const float fHigh = fHalf + fShiftZ;
    NiPoint3 akVertices[4] = {
        {fX, -fHalf, fLow}, {fX, -fHalf, fHigh}, {fX, fHalf, fHigh}, {fX, fHalf, fLow}};
    if (!bFacingMinusX) {
        std::swap(akVertices[1], akVertices[3]);
    }
    NiRefPtr<NiPortal> spPortal = new NiPortal(4, akVertices, pkDestination);
    spPortal->SetActive(true);
    return spPortal;
}

// An object that, when culled, records the active bits of the portals it watches.
class PortalProbe : public NiAVObject {
public:
    explicit PortalProbe(const NiPoint3& kCenter) { SetTranslate(kCenter); }

    void UpdateWorldBound() override { m_kWorldBound = NiBound(m_kWorld.m_kTranslate, 0.5f); }

    void AppendVisible(NiFrustumPlaneSet& /*kCuller*/) override {
        std::string kSeen;
        for (const NiPortal* pkPortal : m_kWatched) {
            kSeen += pkPortal->GetActive() ? '1' : '0';
        }
        m_kSeen.push_back(kSeen);
    }

    std::vector<const NiPortal*> m_kWatched;
    std::vector<std::string> m_kSeen;
};

// Two box rooms side by side along +X: A from -5 to 5 and B from 5 to 25 (y and z from -5 to
// 5), joined at x = 5 by a portal from A into B (facing A) and one from B back into A (facing
// B). A holds a ball at x = 3; B holds a ball straight ahead at x = 15 and one at x = 15,
// y = 4.5, inside the camera's frustum but outside the portal's rectangle.
struct TwoRooms {
    explicit TwoRooms(bool bBackPortal = true)
        : m_spGroup(new NiRoomGroup), m_spA(new NiRoom), m_spB(new NiRoom) {
        m_spA->SetName("A");
        m_spB->SetName("B");
        AddBoxWalls(*m_spA, NiPoint3(-5, -5, -5), NiPoint3(5, 5, 5));
        AddBoxWalls(*m_spB, NiPoint3(5, -5, -5), NiPoint3(25, 5, 5));
        m_spAToB = MakeSquarePortal(5.0f, 1.0f, true, m_spB);
        m_spA->AddExitPortal(m_spAToB);
        m_spB->AddEntryPortal(m_spAToB);
        if (bBackPortal) {
            m_spBToA = MakeSquarePortal(5.0f, 1.0f, false, m_spA);
            m_spB->AddExitPortal(m_spBToA);
            m_spA->AddEntryPortal(m_spBToA);
        }
        m_spA->AddContent(MakeBall("a", {3, 0, 0}, 0.5f));
        m_spB->AddContent(MakeBall("seen", {15, 0, 0}, 0.5f));
        m_spB->AddContent(MakeBall("hidden", {15, 4.5f, 0}, 0.5f));
        m_spGroup->AddRoom(m_spA);
        m_spGroup->AddRoom(m_spB);
        Prepare(m_spGroup);
    }

    NiRefPtr<NiRoomGroup> m_spGroup;
    NiRefPtr<NiRoom> m_spA;
    NiRefPtr<NiRoom> m_spB;
    NiRefPtr<NiPortal> m_spAToB;
    NiRefPtr<NiPortal> m_spBToA;
};
