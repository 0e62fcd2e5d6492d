#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math/NiMath.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/PortalTestSupport.h"

namespace {

using NiPortalCullTest = PortalTest;

// An object whose AppendVisible runs a test's step with the culler that reached it.
class StepObject : public NiAVObject {
public:
    template <class TStep>
    explicit StepObject(TStep kStep) : m_kStep(kStep) {}
    void UpdateWorldBound() override { m_kWorldBound = NiBound(NiPoint3(2, 0, 0), 0.5f); }
    void AppendVisible(NiFrustumPlaneSet& kCuller) override { m_kStep(kCuller); }
    std::function<void(NiFrustumPlaneSet&)> m_kStep;
};

// ClipWith
//   Runs kPortal's ClipFrustum with a culler set up for pkCamera; the frustum after it in
//   kNarrowed. Returns ClipFrustum's answer.
bool ClipWith(NiPortal& kPortal, NiCamera* pkCamera, NiFrustum& kNarrowed) {
    bool bVisible = false;
    NiRefPtr<StepObject> spStep = new StepObject([&](NiFrustumPlaneSet& kCuller) {
        bVisible = kPortal.ClipFrustum(kCuller);
        kNarrowed = kCuller.GetFrustum();
    });
    spStep->Update(0.0f);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    kCuller.Cull(pkCamera, spStep, &kArray);
    return bVisible;
}

TEST_F(NiPortalCullTest, ClipFrustumNarrowsToThePortalsScreenRectangle) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    // A square 2 wide at distance 5 covers 0.2 either way.
    NiRefPtr<NiPortal> spPortal = MakeSquarePortal(5.0f, 1.0f, true, nullptr);
    spPortal->Update(0.0f);
    NiFrustum kNarrowed;
    ASSERT_TRUE(ClipWith(*spPortal, spCamera, kNarrowed));
    EXPECT_FLOAT_EQ(kNarrowed.m_fLeft, -0.2f);
    EXPECT_FLOAT_EQ(kNarrowed.m_fRight, 0.2f);
    EXPECT_FLOAT_EQ(kNarrowed.m_fBottom, -0.2f);
    EXPECT_FLOAT_EQ(kNarrowed.m_fTop, 0.2f);
    EXPECT_EQ(kNarrowed.m_fNear, 1.0f);
    EXPECT_EQ(kNarrowed.m_fFar, 1000.0f);

    // Half off the right edge: only the part on screen is kept.
    NiRefPtr<NiPortal> spEdge = MakeSquarePortal(5.0f, 1.0f, true, nullptr, 5.0f);
    spEdge->Update(0.0f);
    ASSERT_TRUE(ClipWith(*spEdge, spCamera, kNarrowed));
    EXPECT_FLOAT_EQ(kNarrowed.m_fLeft, 0.8f);
    EXPECT_FLOAT_EQ(kNarrowed.m_fRight, 1.0f);
}

TEST_F(NiPortalCullTest, ClipFrustumRefusesWhatCannotBeLookedThrough) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiFrustum kNarrowed;
    const NiFrustum kFull = spCamera->GetViewFrustum();

    // Seen from its back.
    NiRefPtr<NiPortal> spBack = MakeSquarePortal(5.0f, 1.0f, false, nullptr);
    spBack->Update(0.0f);
    EXPECT_FALSE(ClipWith(*spBack, spCamera, kNarrowed));
    EXPECT_EQ(kNarrowed.m_fLeft, kFull.m_fLeft);

    // Off the side of the screen.
    NiRefPtr<NiPortal> spAside = MakeSquarePortal(5.0f, 1.0f, true, nullptr, 20.0f);
    spAside->Update(0.0f);
    EXPECT_FALSE(ClipWith(*spAside, spCamera, kNarrowed));
    EXPECT_EQ(kNarrowed.m_fRight, kFull.m_fRight);

    // Behind the camera, facing it.
    NiRefPtr<NiPortal> spBehind = MakeSquarePortal(-5.0f, 1.0f, false, nullptr);
    spBehind->Update(0.0f);
    EXPECT_FALSE(ClipWith(*spBehind, spCamera, kNarrowed));

    // Two vertices are no polygon.
    const NiPoint3 akLine[2] = {{5, 0, 0}, {5, 1, 0}};
    NiRefPtr<NiPortal> spLine = new NiPortal(2, akLine, nullptr);
    spLine->Update(0.0f);
    EXPECT_FALSE(ClipWith(*spLine, spCamera, kNarrowed));
}

TEST_F(NiPortalCullTest, APolygonCrossingTheCameraPlaneIsCutThere) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    // A floor strip at y = -1 from x = -2 (behind the camera) to x = 4, facing up.
    const NiPoint3 akFloor[4] = {{-2, -1, -1}, {-2, -1, 1}, {4, -1, 1}, {4, -1, -1}};
    NiRefPtr<NiPortal> spFloor = new NiPortal(4, akFloor, nullptr);
    spFloor->Update(0.0f);
    NiFrustum kNarrowed;
    ASSERT_TRUE(ClipWith(*spFloor, spCamera, kNarrowed));
    // The cut edges run off to either side and downwards; the near edge ends at -1 / 4.
    EXPECT_EQ(kNarrowed.m_fLeft, -1.0f);
    EXPECT_EQ(kNarrowed.m_fRight, 1.0f);
    EXPECT_EQ(kNarrowed.m_fBottom, -1.0f);
    EXPECT_FLOAT_EQ(kNarrowed.m_fTop, -0.25f);

    // The same strip started at the front vertex walks the cut edges in the other order.
    const NiPoint3 akTurned[4] = {{4, -1, 1}, {4, -1, -1}, {-2, -1, -1}, {-2, -1, 1}};
    NiRefPtr<NiPortal> spTurned = new NiPortal(4, akTurned, nullptr);
    spTurned->Update(0.0f);
    ASSERT_TRUE(ClipWith(*spTurned, spCamera, kNarrowed));
    EXPECT_FLOAT_EQ(kNarrowed.m_fTop, -0.25f);
    EXPECT_EQ(kNarrowed.m_fLeft, -1.0f);
}

TEST_F(NiPortalCullTest, OrthographicFrustumUsesCameraSpaceDistances) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    spCamera->SetViewFrustum(NiFrustum(-10, 10, 10, -10, 1, 100, true));
    spCamera->Update(0.0f);
    NiRefPtr<NiPortal> spPortal = MakeSquarePortal(5.0f, 2.0f, true, nullptr, 1.0f);
    spPortal->Update(0.0f);
    NiFrustum kNarrowed;
    ASSERT_TRUE(ClipWith(*spPortal, spCamera, kNarrowed));
    EXPECT_EQ(kNarrowed.m_fLeft, -1.0f);
    EXPECT_EQ(kNarrowed.m_fRight, 3.0f);
    EXPECT_EQ(kNarrowed.m_fBottom, -2.0f);
    EXPECT_EQ(kNarrowed.m_fTop, 2.0f);
    EXPECT_TRUE(kNarrowed.GetOrtho());
}

TEST_F(NiPortalCullTest, TheNeighbourIsCulledAgainstThePortalsRectangle) {
    TwoRooms kRooms;
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    NiDrawScene(spCamera, kRooms.m_spGroup, kCuller);
    // The exit portal comes first in the room, so B's ball is appended before A's.
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"seen", "a"}));
    EXPECT_EQ(kRooms.m_spGroup->GetCurrentRoom(), kRooms.m_spA);
    EXPECT_TRUE(kRooms.m_spAToB->GetActive());
    EXPECT_TRUE(kRooms.m_spBToA->GetActive());
    EXPECT_FALSE(kRooms.m_spAToB->GetInTraversal());
    EXPECT_FALSE(kRooms.m_spA->GetInTraversal());
    // The caller's culler has its camera's frustum back.
    EXPECT_EQ(kCuller.GetFrustum().m_fLeft, -1.0f);
}

TEST_F(NiPortalCullTest, ThePortalsIntoARoomAreClosedWhileItIsCulled) {
    TwoRooms kRooms;
    NiRefPtr<PortalProbe> spProbe = new PortalProbe({15, 0, 0});
    spProbe->m_kWatched = {kRooms.m_spAToB, kRooms.m_spBToA};
    kRooms.m_spB->AddContent(spProbe);
    // An inactive entry portal stays inactive afterwards.
    NiRefPtr<NiPortal> spClosed = MakeSquarePortal(25.0f, 1.0f, true, kRooms.m_spA);
    spClosed->SetActive(false);
    kRooms.m_spA->AddEntryPortal(spClosed);
    Prepare(kRooms.m_spGroup);

    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    NiDrawScene(spCamera, kRooms.m_spGroup, kCuller);
    // Inside B both A's entry portal (B to A) and B's (A to B) are shut: A is not entered again.
    EXPECT_EQ(spProbe->m_kSeen, (std::vector<std::string>{"00"}));
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"seen", "a"}));
    EXPECT_TRUE(kRooms.m_spAToB->GetActive());
    EXPECT_TRUE(kRooms.m_spBToA->GetActive());
    EXPECT_FALSE(spClosed->GetActive());
}

TEST_F(NiPortalCullTest, GeometrySeenThroughTwoPortalsIsAppendedOnce) {
    TwoRooms kRooms;
    NiRefPtr<NiPortal> spSecond = MakeSquarePortal(5.0f, 1.0f, true, kRooms.m_spB, 0.5f);
    kRooms.m_spA->AddExitPortal(spSecond);
    kRooms.m_spB->AddEntryPortal(spSecond);
    Prepare(kRooms.m_spGroup);
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    NiDrawScene(spCamera, kRooms.m_spGroup, kCuller);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"seen", "a"}));
    EXPECT_EQ(kRooms.m_spGroup->GetPortalCuller().GetAppendedCount(), 2u);
}

TEST_F(NiPortalCullTest, PortalsThatCannotBeLookedThroughHideTheirNeighbour) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    const struct {
        const char* m_pcName;
        bool m_bActive;
        bool m_bTraverse;
    } akCases[] = {{"inactive", false, true}, {"traversal off", true, false}};
    for (const auto& kCase : akCases) {
        m_kRenderer.Forget();
        TwoRooms kRooms;
        kRooms.m_spAToB->SetActive(kCase.m_bActive);
        NiPortal::ms_bTraversePortals = kCase.m_bTraverse;
        NiDrawScene(spCamera, kRooms.m_spGroup, kCuller);
        EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"a"})) << kCase.m_pcName;
        NiPortal::ms_bTraversePortals = true;
    }

    // From inside B looking back at A through a portal that faces away: nothing of A.
    m_kRenderer.Forget();
    TwoRooms kOneWay(false);
    kOneWay.m_spB->AddExitPortal(MakeSquarePortal(5.0f, 1.0f, true, kOneWay.m_spA));
    Prepare(kOneWay.m_spGroup);
    NiRefPtr<NiCamera> spInB = MakeCamera({20, 0, 0});
    NiMatrix3 kTurn;
    kTurn.MakeYRotation(NI_PI);
    spInB->SetRotate(kTurn);
    spInB->Update(0.0f);
    NiDrawScene(spInB, kOneWay.m_spGroup, kCuller);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"seen", "hidden"}));
    EXPECT_EQ(kOneWay.m_spGroup->GetCurrentRoom(), kOneWay.m_spB);
}

TEST_F(NiPortalCullTest, DrawAllRoomsCullsEveryRoomAgainstTheWholeFrustum) {
    TwoRooms kRooms;
    NiRoomGroup::ms_bDrawAllRooms = true;
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    NiDrawScene(spCamera, kRooms.m_spGroup, kCuller);
    // Room A first: its portal shows "seen" through the narrowed frustum, then B whole; each
    // room's cull starts a new set, so "seen" comes twice.
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"seen", "a", "seen", "hidden"}));
}

TEST_F(NiPortalCullTest, ACameraInNoRoomSeesTheOutsideOrTheLastRoom) {
    TwoRooms kRooms;
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiDrawScene(spCamera, kRooms.m_spGroup, kCuller);
    ASSERT_EQ(kRooms.m_spGroup->GetCurrentRoom(), kRooms.m_spA);

    // Outside both rooms, without an outside object: the last room is culled with the
    // caller's culler.
    m_kRenderer.Forget();
    NiRefPtr<NiCamera> spOutside = MakeCamera({-20, 0, 0});
    NiDrawScene(spOutside, kRooms.m_spGroup, kCuller);
    EXPECT_EQ(kRooms.m_spGroup->GetCurrentRoom(), kRooms.m_spA);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"seen", "a"}));

    // With an outside object, it is drawn instead and no room is current.
    m_kRenderer.Forget();
    kRooms.m_spGroup->SetOutside(MakeBall("outside", {-10, 0, 0}, 0.5f));
    Prepare(kRooms.m_spGroup);
    NiDrawScene(spOutside, kRooms.m_spGroup, kCuller);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"outside"}));
    EXPECT_EQ(kRooms.m_spGroup->GetCurrentRoom(), nullptr);
    EXPECT_EQ(kRooms.m_spGroup->GetAt(0), kRooms.m_spGroup->GetOutside());
}

TEST_F(NiPortalCullTest, TheCurrentRoomIsTriedFirst) {
    // W, first in the list, holds x from 0 to 50; A holds x from -5 to 5.
    NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
    NiRefPtr<NiRoom> spW = new NiRoom;
    AddBoxWalls(*spW, NiPoint3(0, -5, -5), NiPoint3(50, 5, 5));
    spW->AddContent(MakeBall("w", {20, 0, 0}, 0.5f));
    NiRefPtr<NiRoom> spA = new NiRoom;
    AddBoxWalls(*spA, NiPoint3(-5, -5, -5), NiPoint3(5, 5, 5));
    spA->AddContent(MakeBall("a", {4, 0, 0}, 0.5f));
    spGroup->AddRoom(spW);
    spGroup->AddRoom(spA);
    Prepare(spGroup);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);

    NiDrawScene(MakeCamera({-2, 0, 0}), spGroup, kCuller);
    EXPECT_EQ(spGroup->GetCurrentRoom(), spA);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"a"}));

    // Where both rooms hold the camera, the current one wins over the list order.
    m_kRenderer.Forget();
    EXPECT_EQ(spGroup->FindRoomContaining(NiPoint3(2, 0, 0)), spW);
    NiDrawScene(MakeCamera({2, 0, 0}), spGroup, kCuller);
    EXPECT_EQ(spGroup->GetCurrentRoom(), spA);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"a"}));

    // Out of A, the list decides again.
    m_kRenderer.Forget();
    NiDrawScene(MakeCamera({8, 0, 0}), spGroup, kCuller);
    EXPECT_EQ(spGroup->GetCurrentRoom(), spW);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"w"}));
}

} // namespace
