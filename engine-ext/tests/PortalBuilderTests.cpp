// The portal and room builder: the two collectors, rooms moved into the group with their world
// transforms, the part taken from the node two levels above the last room, and link rooms
// merged by name (duplicates, no match, several marks, fixtures re-expressed).

#include "engine-ext/PortalBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPortal.h"
#include "platform/system/MessageBox.h"

namespace {

NiNode* NamedNode(const char* pcName) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

NiRoom* NamedRoom(const char* pcName) {
    NiRoom* pkRoom = new NiRoom;
    pkRoom->SetName(pcName);
    return pkRoom;
}

std::vector<std::string> NamesOf(const NiRoomGroup::RoomList& kList) {
    std::vector<std::string> kNames;
    for (auto kPos = kList.GetHeadPos(); kPos != nullptr;) {
        NiRoom* pkRoom = kList.GetNext(kPos);
        kNames.push_back(pkRoom && pkRoom->GetName() ? pkRoom->GetName() : "");
    }
    return kNames;
}

template <class TList>
bool InList(const TList& kList, const NiAVObject* pkObject) {
    for (auto kPos = kList.GetHeadPos(); kPos != nullptr;) {
        const NiAVObject* pkMember = kList.GetNext(kPos);
        if (pkMember == pkObject) {
            return true;
        }
    }
    return false;
}

NiMatrix3 ZRotation(float fDegrees) {
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(fDegrees * 3.14159265f / 180.0f);
    return kRotate;
}

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-4f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-4f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-4f);
}

void ExpectNear(const NiMatrix3& kActual, const NiMatrix3& kExpected) {
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            EXPECT_NEAR(kActual.GetEntry(uiRow, uiCol), kExpected.GetEntry(uiRow, uiCol), 1e-5f)
                << uiRow << ", " << uiCol;
        }
    }
}

// A world scene, an initialised builder and the message boxes shown.
class PortalBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        m_spWorld = NamedNode("world");
        ASSERT_TRUE(m_kBuilder.Init());
        m_kPrevious = SetMessageBoxHook([this](HWND, LPCSTR pcText, LPCSTR pcCaption, UINT) {
            m_kShown.push_back(std::string(pcText) + "|" + pcCaption);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxHook(m_kPrevious); }

    // AttachPart
    //   Attaches a new part root to the world scene and returns it.
    NiNode* AttachPart(const char* pcName) {
        NiNode* pkPart = NamedNode(pcName);
        m_spWorld->AttachChild(pkPart);
        return pkPart;
    }

    // BuildPart
    //   Updates the world scene (world transforms current) and builds the part.
    void BuildPart(NiNode* pkPart) {
        m_spWorld->Update(0.0f);
        m_kBuilder.Build(pkPart);
    }

    NiRefPtr<NiNode> m_spWorld;
    PortalBuilder m_kBuilder;
    MessageBoxHook m_kPrevious;
    std::vector<std::string> m_kShown;
};

TEST(PortalBuilderLifeTest, InitMakesANewGroupAndResetReleasesIt) {
    PortalBuilder kBuilder;
    EXPECT_FALSE(kBuilder.m_spRoomGroup);
    EXPECT_TRUE(kBuilder.m_kRooms.IsEmpty());
    EXPECT_TRUE(kBuilder.m_kLinkRooms.IsEmpty());
    // Before Init nothing is built.
    NiRefPtr<NiNode> spPart = NamedNode("part");
    spPart->AttachChild(NamedRoom("Hall"));
    kBuilder.Build(spPart);
    EXPECT_TRUE(kBuilder.m_kRooms.IsEmpty());
    EXPECT_TRUE(kBuilder.Init());
    NiRefPtr<NiRoomGroup> spFirst = kBuilder.m_spRoomGroup;
    ASSERT_TRUE(spFirst);
    EXPECT_TRUE(spFirst->GetRooms().IsEmpty());
    EXPECT_TRUE(kBuilder.Init());
    EXPECT_NE(kBuilder.m_spRoomGroup, spFirst);
    kBuilder.Reset();
    EXPECT_FALSE(kBuilder.m_spRoomGroup);
    kBuilder.Build(nullptr);
}

TEST(PortalCollectorTest, RoomsAndLinkRoomsInWalkOrder) {
    // part: holder (room R1 (room R1in, "#LINK01")), room R2 ("#LINK", "x#LINKy"),
    // plain ("#LINK" (room R3 ("#LINK02"))).
    NiRefPtr<NiNode> spPart = NamedNode("part");
    NiNode* pkHolder = NamedNode("holder");
    NiRoom* pkR1 = NamedRoom("R1");
    pkR1->AttachChild(NamedRoom("R1in"));
    pkR1->AttachChild(NamedNode("#LINK01"));
    pkHolder->AttachChild(pkR1);
    spPart->AttachChild(pkHolder);
    NiRoom* pkR2 = NamedRoom("R2");
    pkR2->AttachChild(NamedNode("#LINK"));
    pkR2->AttachChild(NamedNode("x#LINKy"));
    spPart->AttachChild(pkR2);
    NiNode* pkPlain = NamedNode("plain");
    NiNode* pkMark = NamedNode("#LINK");
    NiRoom* pkR3 = NamedRoom("R3");
    pkR3->AttachChild(NamedNode("#LINK02"));
    pkMark->AttachChild(pkR3);
    pkPlain->AttachChild(pkMark);
    spPart->AttachChild(pkPlain);

    NiRoomGroup::RoomList kRooms;
    RoomCollector kRoomCollector;
    EXPECT_TRUE(kRoomCollector.Traverse(spPart, NiAVObject::GetStaticTypeRecord(), &kRooms));
    EXPECT_EQ(NamesOf(kRooms), (std::vector<std::string>{"R1", "R2", "R3"}));

    NiRoomGroup::RoomList kLinkRooms;
    LinkRoomCollector kLinkCollector;
    EXPECT_TRUE(kLinkCollector.Traverse(spPart, NiAVObject::GetStaticTypeRecord(), &kLinkRooms));
    // Once per mark; a mark whose parent is no room adds nothing and hides R3's mark.
    EXPECT_EQ(NamesOf(kLinkRooms), (std::vector<std::string>{"R1", "R2", "R2"}));
}

TEST_F(PortalBuilderTest, APartWithoutRoomsStaysAttached) {
    NiNode* pkPart = AttachPart("part");
    NiNode* pkHolder = NamedNode("holder");
    pkHolder->AttachChild(NamedNode("#LINK"));
    pkPart->AttachChild(pkHolder);
    BuildPart(pkPart);
    EXPECT_EQ(pkPart->GetParent(), m_spWorld);
    EXPECT_TRUE(m_kBuilder.m_kRooms.IsEmpty());
    EXPECT_TRUE(m_kBuilder.m_kLinkRooms.IsEmpty());
    EXPECT_TRUE(m_kBuilder.m_spRoomGroup->GetRooms().IsEmpty());
    EXPECT_EQ(m_kBuilder.m_spRoomGroup->GetChildCount(), 0u);
}

TEST_F(PortalBuilderTest, RoomsMoveIntoTheGroupWithTheirWorldTransforms) {
    // part (at (5, 0, 0), scale 2): room A (at (1, 0, 0)), holder (at (0, 10, 0)): room B
    // (scale -1, turned 90 degrees).
    NiRefPtr<NiNode> spPart = AttachPart("part");
    spPart->SetTranslate(5.0f, 0.0f, 0.0f);
    spPart->SetScale(2.0f);
    NiRoom* pkA = NamedRoom("A");
    pkA->SetTranslate(1.0f, 0.0f, 0.0f);
    spPart->AttachChild(pkA);
    NiNode* pkHolder = NamedNode("holder");
    pkHolder->SetTranslate(0.0f, 10.0f, 0.0f);
    NiRoom* pkB = NamedRoom("B");
    pkB->SetScale(-1.0f);
    pkB->SetRotate(ZRotation(90.0f));
    pkHolder->AttachChild(pkB);
    spPart->AttachChild(pkHolder);
    BuildPart(spPart);

    NiRoomGroup* pkGroup = m_kBuilder.m_spRoomGroup;
    EXPECT_EQ(NamesOf(pkGroup->GetRooms()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(pkA->GetParent(), pkGroup);
    EXPECT_EQ(pkB->GetParent(), pkGroup);
    EXPECT_TRUE(m_kBuilder.m_kRooms.IsEmpty());
    ExpectNear(pkA->GetTranslate(), NiPoint3(7.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(pkA->GetScale(), 2.0f);
    ExpectNear(pkB->GetTranslate(), NiPoint3(5.0f, 20.0f, 0.0f));
    ExpectNear(pkB->GetRotate(), ZRotation(90.0f));
    // The world scale -2 becomes 2.
    EXPECT_FLOAT_EQ(pkB->GetScale(), 2.0f);
    // B's former parent is the holder; two levels up is the part itself, which does not hold
    // itself: the part stays in the world scene.
    EXPECT_EQ(spPart->GetParent(), m_spWorld);
    EXPECT_EQ(pkHolder->GetEffectiveChildCount(), 0u);
}

TEST_F(PortalBuilderTest, APartWhoseRoomsAreItsChildrenLeavesTheWorldScene) {
    NiRefPtr<NiNode> spPart = AttachPart("part");
    NiRoom* pkHall = NamedRoom("Hall");
    spPart->AttachChild(pkHall);
    BuildPart(spPart);
    EXPECT_EQ(spPart->GetParent(), nullptr);
    EXPECT_EQ(m_spWorld->GetEffectiveChildCount(), 0u);
    EXPECT_EQ(pkHall->GetParent(), m_kBuilder.m_spRoomGroup);

    // A part outside any scene has no node two levels above its rooms: it stays as it is.
    NiRefPtr<NiNode> spLoose = NamedNode("loose");
    NiRoom* pkCellar = NamedRoom("Cellar");
    spLoose->AttachChild(pkCellar);
    spLoose->Update(0.0f);
    m_kBuilder.Build(spLoose);
    EXPECT_EQ(pkCellar->GetParent(), m_kBuilder.m_spRoomGroup);
    EXPECT_EQ(spLoose->GetParent(), nullptr);
    EXPECT_EQ(NamesOf(m_kBuilder.m_spRoomGroup->GetRooms()),
              (std::vector<std::string>{"Hall", "Cellar"}));
}

// The pieces of a second scene file: room "Yard" with portal P out of it into link room L,
// which holds its mark, the fixture F and the entry portal P.
struct LinkPart {
    NiNode* m_pkPart;
    NiRoom* m_pkYard;
    NiRefPtr<NiRoom> m_spLink;
    NiRefPtr<NiPortal> m_spPortal;
    NiRefPtr<NiNode> m_spFixture;
};

LinkPart MakeLinkPart(NiNode* pkPart, const char* pcLinkName, std::uint32_t uiMarks) {
    LinkPart kPart;
    kPart.m_pkPart = pkPart;
    kPart.m_pkYard = NamedRoom("Yard");
    kPart.m_spLink = NamedRoom(pcLinkName);
    kPart.m_spPortal = new NiPortal;
    kPart.m_spPortal->SetDestination(kPart.m_spLink);
    kPart.m_pkYard->AddExitPortal(kPart.m_spPortal);
    kPart.m_spLink->AddEntryPortal(kPart.m_spPortal);
    for (std::uint32_t ui = 0; ui < uiMarks; ui++) {
        kPart.m_spLink->AddContent(NamedNode("#LINK"));
    }
    kPart.m_spFixture = NamedNode("lamp");
    kPart.m_spFixture->SetTranslate(110.0f, 5.0f, 0.0f);
    kPart.m_spLink->AddContent(kPart.m_spFixture);
    pkPart->AttachChild(kPart.m_pkYard);
    pkPart->AttachChild(kPart.m_spLink);
    return kPart;
}

TEST_F(PortalBuilderTest, LinkRoomsMergeIntoTheFirstRoomContainingTheirName) {
    const struct {
        std::vector<const char*> m_kRooms;
        const char* m_pcLinkName;
        int m_iTarget; // index into m_kRooms, -1 for none
        bool m_bDuplicate;
    } akCases[] = {
        {{"Hall", "Cellar"}, "Hall", 0, false},
        {{"Cellar", "Hall"}, "Hall", 1, false},
        // A substring: the longer name holds it.
        {{"Cellar", "BigHall"}, "Hall", 1, false},
        // Two rooms contain it: the message, and the first in walk order.
        {{"Hall_East", "Hall"}, "Hall", 0, true},
        {{"Hall", "Hall_East"}, "Hall", 0, true},
        // Names are case sensitive; no match drops the link room.
        {{"hall", "Cellar"}, "Hall", -1, false},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLinkName + std::string(" into ") + kCase.m_kRooms[0] + ", " +
                     kCase.m_kRooms[1]);
        ASSERT_TRUE(m_kBuilder.Init());
        m_kShown.clear();
        NiNode* pkFirst = AttachPart("first");
        std::vector<NiRoom*> kRooms;
        for (const char* pcName : kCase.m_kRooms) {
            kRooms.push_back(NamedRoom(pcName));
            pkFirst->AttachChild(kRooms.back());
        }
        BuildPart(pkFirst);
        LinkPart kLink = MakeLinkPart(AttachPart("second"), kCase.m_pcLinkName, 1);
        BuildPart(kLink.m_pkPart);

        NiRoomGroup* pkGroup = m_kBuilder.m_spRoomGroup;
        EXPECT_TRUE(m_kBuilder.m_kLinkRooms.IsEmpty());
        // The link room is no room of the group any more and is out of the scene.
        EXPECT_EQ(NamesOf(pkGroup->GetRooms()),
                  (std::vector<std::string>{kCase.m_kRooms[0], kCase.m_kRooms[1], "Yard"}));
        EXPECT_EQ(kLink.m_spLink->GetParent(), nullptr);
        EXPECT_EQ(m_kShown, kCase.m_bDuplicate
                                ? std::vector<std::string>{"Same Name Room is |portal"}
                                : std::vector<std::string>{});
        // The portal out of the yard stays there.
        EXPECT_TRUE(InList(kLink.m_pkYard->GetExitPortals(), kLink.m_spPortal));
        if (kCase.m_iTarget < 0) {
            EXPECT_EQ(kLink.m_spPortal->GetDestination(), nullptr);
            EXPECT_EQ(kLink.m_spFixture->GetParent(), kLink.m_spLink);
            continue;
        }
        NiRoom* pkTarget = kRooms[static_cast<std::size_t>(kCase.m_iTarget)];
        EXPECT_EQ(kLink.m_spPortal->GetDestination(), pkTarget);
        EXPECT_TRUE(InList(pkTarget->GetEntryPortals(), kLink.m_spPortal));
        EXPECT_TRUE(InList(pkTarget->GetContents(), kLink.m_spFixture));
        EXPECT_EQ(kLink.m_spFixture->GetParent(), pkTarget);
        NiRoom* pkOther = kRooms[static_cast<std::size_t>(1 - kCase.m_iTarget)];
        EXPECT_TRUE(pkOther->GetEntryPortals().IsEmpty());
        EXPECT_TRUE(pkOther->GetContents().IsEmpty());
    }
}

TEST_F(PortalBuilderTest, SeveralMarksMergeALinkRoomOnce) {
    NiNode* pkFirst = AttachPart("first");
    NiRoom* pkHall = NamedRoom("Hall");
    pkFirst->AttachChild(pkHall);
    BuildPart(pkFirst);
    LinkPart kLink = MakeLinkPart(AttachPart("second"), "Hall", 3);
    BuildPart(kLink.m_pkPart);
    EXPECT_EQ(pkHall->GetEntryPortals().GetSize(), 1u);
    // The fixture and the three marks, each once.
    EXPECT_EQ(pkHall->GetContents().GetSize(), 4u);
    EXPECT_EQ(pkHall->GetChildCount(), 4u);
    EXPECT_TRUE(m_kShown.empty());
}

TEST_F(PortalBuilderTest, FixturesAreReExpressedUnderTheTargetRoom) {
    const struct {
        const char* m_pcName;
        NiMatrix3 m_kRoomRotate;
        float m_fRoomScale;
        NiMatrix3 m_kFixtureRotate;
        float m_fFixtureScale;
    } akCases[] = {
        {"identity", NiMatrix3::IDENTITY, 1.0f, NiMatrix3::IDENTITY, 1.0f},
        {"turned and scaled", ZRotation(90.0f), 2.0f, ZRotation(30.0f), -4.0f},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        ASSERT_TRUE(m_kBuilder.Init());
        NiNode* pkFirst = AttachPart("first");
        NiRoom* pkHall = NamedRoom("Hall");
        pkHall->SetTranslate(100.0f, 0.0f, 0.0f);
        pkHall->SetRotate(kCase.m_kRoomRotate);
        pkHall->SetScale(kCase.m_fRoomScale);
        pkFirst->AttachChild(pkHall);
        BuildPart(pkFirst);
        LinkPart kLink = MakeLinkPart(AttachPart("second"), "Hall", 1);
        kLink.m_spFixture->SetRotate(kCase.m_kFixtureRotate);
        kLink.m_spFixture->SetScale(kCase.m_fFixtureScale);
        BuildPart(kLink.m_pkPart);

        NiAVObject* pkFixture = kLink.m_spFixture;
        ASSERT_EQ(pkFixture->GetParent(), pkHall);
        EXPECT_FLOAT_EQ(pkFixture->GetScale(),
                        std::fabs(kCase.m_fFixtureScale / kCase.m_fRoomScale));
        ExpectNear(pkFixture->GetRotate(),
                   kCase.m_kRoomRotate.Transpose() * kCase.m_kFixtureRotate);
        // The offset from the room in world terms, not turned into the room's frame.
        ExpectNear(pkFixture->GetTranslate(), NiPoint3(10.0f, 5.0f, 0.0f));

        // In the group the fixture keeps its world rotation (and, with an unturned room of
        // unit scale, its world position).
        m_kBuilder.m_spRoomGroup->Update(0.0f);
        ExpectNear(pkFixture->GetWorldRotate(), kCase.m_kFixtureRotate);
        if (kCase.m_fRoomScale == 1.0f) {
            ExpectNear(pkFixture->GetWorldTranslate(), NiPoint3(110.0f, 5.0f, 0.0f));
        }
    }
}

} // namespace
