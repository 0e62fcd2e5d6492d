#include "engine-ext/PortalBuilder.h"

#include <cmath>

#include "engine-ext/RouteQuery.h"
#include "engine-ext/SceneNameSearch.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPortal.h"
#include "platform/system/MessageBox.h"

namespace {

// The mark of an object whose parent room is a link room.
constexpr const char* kLinkMark = "#LINK";

} // namespace

RoomCollector::RoomCollector() : NodeVisitor(nullptr) {}

RoomCollector::~RoomCollector() = default;

std::int32_t RoomCollector::Visit(NiAVObject* pkObject, void* pvArgument) {
    NiRoom* pkRoom = NiDynamicCast<NiRoom>(pkObject);
    if (pkRoom == nullptr) {
        return CONTINUE;
    }
    static_cast<NiRoomGroup::RoomList*>(pvArgument)->AddTail(pkRoom);
    return SKIP;
}

LinkRoomCollector::LinkRoomCollector() : NodeVisitor(nullptr) {}

LinkRoomCollector::~LinkRoomCollector() = default;

std::int32_t LinkRoomCollector::Visit(NiAVObject* pkObject, void* pvArgument) {
    if (FindAfterInName(pkObject, kLinkMark) == nullptr) {
        return CONTINUE;
    }
    if (NiRoom* pkRoom = NiDynamicCast<NiRoom>(pkObject->GetParent())) {
        static_cast<NiRoomGroup::RoomList*>(pvArgument)->AddTail(pkRoom);
    }
    return SKIP;
}

PortalBuilder::PortalBuilder() = default;

PortalBuilder::~PortalBuilder() {
    Reset();
}

void PortalBuilder::Reset() {
    m_spRoomGroup = nullptr;
    m_kRooms.RemoveAll();
    m_kLinkRooms.RemoveAll();
}

bool PortalBuilder::Init() {
    Reset();
    m_spRoomGroup = new NiRoomGroup;
    return true;
}

void PortalBuilder::Build(NiNode* pkPartRoot) {
    if (pkPartRoot == nullptr || !m_spRoomGroup) {
        return;
    }
    // The part may lose its last reference when it leaves the world scene.
    NiRefPtr<NiNode> spPartRoot = pkPartRoot;

    LinkRoomCollector kLinkRooms;
    kLinkRooms.m_iDepth = -1;
    kLinkRooms.Traverse(pkPartRoot, NiAVObject::GetStaticTypeRecord(), &m_kLinkRooms);
    RoomCollector kRooms;
    kRooms.m_iDepth = -1;
    kRooms.Traverse(pkPartRoot, NiAVObject::GetStaticTypeRecord(), &m_kRooms);
    if (m_kRooms.IsEmpty()) {
        return;
    }

    NiNode* pkLastParent = nullptr;
    while (!m_kRooms.IsEmpty()) {
        NiRoomPtr spRoom = m_kRooms.RemoveHead();
        if (!spRoom) {
            continue;
        }
        pkLastParent = spRoom->GetParent();
        const NiTransform& kWorld = spRoom->GetWorldTransform();
        spRoom->SetTranslate(kWorld.m_kTranslate);
        spRoom->SetRotate(kWorld.m_kRotate);
        spRoom->SetScale(std::fabs(kWorld.m_fScale));
        m_spRoomGroup->AddRoom(spRoom);
    }

    // Rooms that were the part's own children take the part out of the world scene with
    // them; without a node two levels up the part stays where it is.
    NiNode* pkGrandParent = pkLastParent != nullptr ? pkLastParent->GetParent() : nullptr;
    if (pkGrandParent != nullptr) {
        pkGrandParent->DetachChild(pkPartRoot);
    }

    while (!m_kLinkRooms.IsEmpty()) {
        NiRoomPtr spLink = m_kLinkRooms.GetHead();
        if (spLink) {
            MergeLinkRoom(spLink);
        }
        m_kLinkRooms.RemoveHead();
    }
}

void PortalBuilder::MergeLinkRoom(NiRoom* pkLink) {
    if (NiNode* pkParent = pkLink->GetParent()) {
        pkParent->DetachChild(pkLink);
    }
    m_spRoomGroup->RemoveRoom(pkLink);

    RouteQuery kQuery;
    NiRoom* pkTarget = nullptr;
    if (kQuery.Find(m_spRoomGroup, pkLink->GetName())) {
        if (kQuery.m_uiResultCount > 1) {
            MessageBoxA(nullptr, "Same Name Room is ", "portal", MB_OK);
        }
        pkTarget = NiDynamicCast<NiRoom>(kQuery.GetPoint(0));
    }

    const NiRoom::PortalList& kPortals = pkLink->GetEntryPortals();
    if (pkTarget == nullptr) {
        // The link room goes with its fixtures. Its portals do not hold it: they must not
        // lead into it once it is gone.
        for (auto kPos = kPortals.GetHeadPos(); kPos != nullptr;) {
            NiPortal* pkPortal = kPortals.GetNext(kPos);
            if (pkPortal != nullptr && pkPortal->GetDestination() == pkLink) {
                pkPortal->SetDestination(nullptr);
            }
        }
        return;
    }

    for (auto kPos = kPortals.GetHeadPos(); kPos != nullptr;) {
        NiPortal* pkPortal = kPortals.GetNext(kPos);
        if (pkPortal != nullptr) {
            pkPortal->SetDestination(pkTarget);
            pkTarget->AddEntryPortal(pkPortal);
        }
    }

    // Fixtures keep their world rotation and scale under the target; the offset of the
    // translation is kept as it is in the world, neither unrotated nor unscaled.
    const NiTransform& kTarget = pkTarget->GetWorldTransform();
    const NiRoom::ObjectList& kFixtures = pkLink->GetContents();
    for (auto kPos = kFixtures.GetHeadPos(); kPos != nullptr;) {
        NiAVObject* pkFixture = kFixtures.GetNext(kPos);
        if (pkFixture == nullptr) {
            continue;
        }
        const NiTransform& kWorld = pkFixture->GetWorldTransform();
        pkFixture->SetScale(std::fabs(kWorld.m_fScale / kTarget.m_fScale));
        pkFixture->SetRotate(kTarget.m_kRotate.TransposeTimes(kWorld.m_kRotate));
        pkFixture->SetTranslate(kWorld.m_kTranslate - kTarget.m_kTranslate);
        pkTarget->AddContent(pkFixture);
    }
}
