#include "client/game/base/EventTreeNode.h"

namespace {

using Position = EventTreeNode::ChildList::Position;

// The walks over children lists running now, innermost first: each knows the entry it goes to
// next, which an entry leaving a list moves past.
struct WalkCursor {
    Position kNext;
    WalkCursor* pkOuter;
};
WalkCursor* g_pkWalks = nullptr;

// One walk over a children list, from head to tail; the next entry is taken before the child
// is handled, and each child comes with a reference that keeps it alive while it is handled.
class ChildWalk {
public:
    explicit ChildWalk(const EventTreeNode::ChildList& kList)
        : m_kCursor{kList.GetHeadPos(), g_pkWalks} {
        g_pkWalks = &m_kCursor;
    }
    ~ChildWalk() { g_pkWalks = m_kCursor.pkOuter; }

    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

    // Next
    //   The next child, or null at the end of the list.
    EventTreeNodePtr Next() {
        const Position kEntry = m_kCursor.kNext;
        if (kEntry == nullptr) {
            return nullptr;
        }
        m_kCursor.kNext = kEntry->m_pkNext;
        return kEntry->m_element;
    }

private:
    WalkCursor m_kCursor;
};

// StepWalksPast
//   Runs before an entry leaves its list: a walk that would go to it goes to the one after it.
void StepWalksPast(Position kEntry) {
    for (WalkCursor* pkWalk = g_pkWalks; pkWalk != nullptr; pkWalk = pkWalk->pkOuter) {
        if (pkWalk->kNext == kEntry) {
            pkWalk->kNext = kEntry->m_pkNext;
        }
    }
}

// The update passes: each outermost pass (and each closing pass) has a serial of its own, which
// marks the nodes it visited and the nodes made while it runs.
std::uint64_t g_uiPassCount = 0;
std::uint64_t g_uiCurrentPass = 0;
std::uint32_t g_uiPassDepth = 0;

class PassScope {
public:
    explicit PassScope(bool bNewPass) : m_uiOuterPass(g_uiCurrentPass) {
        if (bNewPass || g_uiPassDepth == 0) {
            g_uiCurrentPass = ++g_uiPassCount;
        }
        g_uiPassDepth++;
    }
    ~PassScope() {
        g_uiPassDepth--;
        g_uiCurrentPass = m_uiOuterPass;
    }

    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    std::uint64_t m_uiOuterPass;
};

// The root, made before the program's main code runs.
[[maybe_unused]] const EventTreeNode& g_kRootAtStart = EventTreeNode::GetRoot();

} // namespace

EventTreeNode::EventTreeNode(EventTreeNode* pkParent)
    : m_uiPass(g_uiPassDepth > 0 ? g_uiCurrentPass : 0) {
    (pkParent != nullptr ? *pkParent : GetRoot()).AddChild(this);
}

EventTreeNode::EventTreeNode(RootTag) {
    // A reference nobody drops: the root lives in static storage and is never deleted by one.
    IncRefCount();
}

EventTreeNode::~EventTreeNode() {
    while (!m_kChildren.IsEmpty()) {
        Unlink(m_kChildren.GetHead());
    }
}

void EventTreeNode::OnStart() {}

void EventTreeNode::OnEnd() {}

void EventTreeNode::Update(float) {}

bool EventTreeNode::OnNetMessage(std::uint32_t, std::uint32_t, std::uint32_t, const std::uint8_t*) {
    return false;
}

void EventTreeNode::BroadcastDown(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    ChildWalk kWalk(m_kChildren);
    while (const EventTreeNodePtr spChild = kWalk.Next()) {
        spChild->Notify(uiCode, pvData, pkSender);
        spChild->BroadcastDown(uiCode, pvData, pkSender);
    }
}

void EventTreeNode::BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    for (EventTreeNodePtr spNode = m_pkParent; spNode != nullptr; spNode = spNode->m_pkParent) {
        spNode->Notify(uiCode, pvData, pkSender);
    }
}

void EventTreeNode::AddChild(EventTreeNode* pkChild) {
    if (pkChild == nullptr || pkChild == &GetRoot() || pkChild->IsSelfOrAncestorOf(this)) {
        return;
    }
    const EventTreeNodePtr spChild = pkChild;
    pkChild->SetParent(this);
    pkChild->m_kPlace = m_kChildren.AddTail(spChild);
}

void EventTreeNode::SetParent(EventTreeNode* pkParent) {
    // The reference the old list held goes when this scope ends, after the parent is written.
    EventTreeNodePtr spOld;
    if (m_pkParent != nullptr) {
        spOld = m_pkParent->RemoveChild(this);
    }
    m_pkParent = pkParent;
}

EventTreeNodePtr EventTreeNode::RemoveChild(EventTreeNode* pkChild) {
    if (pkChild == nullptr || pkChild->m_pkParent != this || pkChild->m_kPlace == nullptr) {
        return nullptr;
    }
    return Unlink(pkChild);
}

EventTreeNodePtr EventTreeNode::Unlink(EventTreeNode* pkChild) {
    Position kEntry = pkChild->m_kPlace;
    StepWalksPast(kEntry);
    pkChild->m_kPlace = nullptr;
    pkChild->m_pkParent = nullptr;
    return m_kChildren.RemovePos(kEntry);
}

bool EventTreeNode::IsSelfOrAncestorOf(const EventTreeNode* pkNode) const {
    for (; pkNode != nullptr; pkNode = pkNode->m_pkParent) {
        if (pkNode == this) {
            return true;
        }
    }
    return false;
}

void EventTreeNode::UpdateTree(float fTime) {
    const PassScope kPass(false);
    ChildWalk kWalk(m_kChildren);
    while (const EventTreeNodePtr spChild = kWalk.Next()) {
        EventTreeNode& kChild = *spChild;
        if (kChild.m_uiPass == g_uiCurrentPass) {
            continue; // visited already, or made during this pass
        }
        kChild.m_uiPass = g_uiCurrentPass;
        kChild.UpdateTree(fTime);
        if (kChild.m_uiState == kStateNew) {
            kChild.m_uiState = kStateStarted;
            kChild.OnStart();
        }
        kChild.Update(fTime);
        if (kChild.m_uiState == kStateFinished && kChild.m_kChildren.IsEmpty() &&
            kChild.m_pkParent == this) {
            kChild.OnEnd();
            // OnEnd may have moved it already.
            RemoveChild(&kChild);
        }
    }
}

bool EventTreeNode::BroadcastNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                        std::uint32_t uiLength, const std::uint8_t* pucBody) {
    bool bTaken = false;
    ChildWalk kWalk(m_kChildren);
    while (const EventTreeNodePtr spChild = kWalk.Next()) {
        const bool bChildTook = spChild->OnNetMessage(uiDepartment, uiCommand, uiLength, pucBody);
        const bool bBelowTook =
            spChild->BroadcastNetMessage(uiDepartment, uiCommand, uiLength, pucBody);
        bTaken = bTaken || bChildTook || bBelowTook;
    }
    return bTaken;
}

void EventTreeNode::FinishSubtree() {
    {
        ChildWalk kWalk(m_kChildren);
        while (const EventTreeNodePtr spChild = kWalk.Next()) {
            spChild->FinishSubtree();
        }
    }
    m_uiState = kStateFinished;
}

EventTreeNode& EventTreeNode::GetRoot() {
    static EventTreeNode s_kRoot{RootTag{}};
    return s_kRoot;
}

void EventTreeNode::Broadcast(std::uint32_t uiCode, void* pvData) {
    EventTreeNode& kRoot = GetRoot();
    kRoot.BroadcastDown(uiCode, pvData, &kRoot);
}

void EventTreeNode::FrameUpdate(float fTime) {
    GetRoot().UpdateTree(fTime);
}

void EventTreeNode::CloseAll() {
    EventTreeNode& kRoot = GetRoot();
    kRoot.FinishSubtree();
    // A pass of its own, also when it runs inside another: every node ends in it.
    const PassScope kPass(true);
    kRoot.UpdateTree(0.0f);
}

bool EventTreeNode::BroadcastNetMessageFromRoot(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                                std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    return GetRoot().BroadcastNetMessage(uiDepartment, uiCommand, uiLength, pucBody);
}
