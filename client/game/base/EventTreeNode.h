#pragma once

// The game's event tree: one process-wide tree of small listener objects that live beside the
// windows while the player is in the world. Each node is started once, updated every frame and
// leaves the tree once it is finished and has no children left; UI events are broadcast to every
// node, and every network message of the game is offered to every node before its handler.
//
// A parent holds one counted reference to each child; a child knows its parent (not counted)
// and its own place in the parent's list, so it is unlinked without a search. The walks keep a
// reference to the node they are at and move on safely when the node after it leaves the list
// meanwhile, so a node may remove, move or make nodes from inside any of its operations: each
// node is visited at most once per pass, and a node made during a pass is first started by the
// next one.

#include <cstdint>

#include "client/ui/KtEventNode.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class EventTreeNode;
using EventTreeNodePtr = NiRefPtr<EventTreeNode>;

class EventTreeNode : public NiRefObject, public KtEventNode {
public:
    // The states of a node.
    static constexpr std::uint32_t kStateNew = 0;
    static constexpr std::uint32_t kStateStarted = 1;
    static constexpr std::uint32_t kStateFinished = 2;

    using ChildList = NiPointerList<EventTreeNodePtr>;

    // EventTreeNode
    //   An empty node in state 0, made a child of pkParent, or of the root when pkParent is null
    //   (AddChild).
    explicit EventTreeNode(EventTreeNode* pkParent = nullptr);

    // ~EventTreeNode
    //   Empties the children list (the children that live on elsewhere lose their parent).
    ~EventTreeNode() override;

    EventTreeNode(const EventTreeNode&) = delete;
    EventTreeNode& operator=(const EventTreeNode&) = delete;

    // OnStart / OnEnd / Update
    //   The node's life cycle: once when the first pass after its making reaches it, once when
    //   it leaves the tree, and on every pass with the pass's time in seconds. Nothing here.
    virtual void OnStart();
    virtual void OnEnd();
    virtual void Update(float fTime);

    // OnNetMessage
    //   A network message offered to the node (its department, command and body); true when
    //   the node took it. False here.
    virtual bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                              std::uint32_t uiLength, const std::uint8_t* pucBody);

    // BroadcastDown
    //   Every child in list order: its Notify, then its BroadcastDown, with the same sender.
    void BroadcastDown(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // BubbleUp
    //   Notify on the parent, then on the parent's parent, up to the node without a parent.
    void BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // AddChild
    //   The child leaves its current parent (SetParent) and is appended at the end of this
    //   node's children, which hold one reference to it. Nothing for null, for the root, for
    //   this node itself or for one of its ancestors (the tree would become a cycle).
    void AddChild(EventTreeNode* pkChild);

    // RemoveChild
    //   Unlinks the child, clears its parent and returns the reference the list held; an empty
    //   reference, nothing changed, when it is not a child of this node.
    EventTreeNodePtr RemoveChild(EventTreeNode* pkChild);

    // UpdateTree
    //   The pass over the nodes below this one: for each child in list order, the child's own
    //   UpdateTree first, then its start (state 0 becomes 1, OnStart), its Update, and, when it
    //   is finished with no children left, its OnEnd and its leaving the list.
    void UpdateTree(float fTime);

    // BroadcastNetMessage
    //   Offers the message to every node below this one, each parent before its children,
    //   children in list order; every node is asked whatever the others answer. The OR of the
    //   answers; this node itself is not asked.
    bool BroadcastNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                             std::uint32_t uiLength, const std::uint8_t* pucBody);

    // FinishSubtree
    //   Sets every node below this one to finished, children before their parent, then this
    //   node; the next pass ends them, leaves first.
    void FinishSubtree();

    // GetState / SetState
    //   The node's state; a node that is done sets kStateFinished.
    std::uint32_t GetState() const { return m_uiState; }
    void SetState(std::uint32_t uiState) { m_uiState = uiState; }

    // GetParent / GetChildren
    //   The node that holds this one (null outside the tree), the children in order.
    EventTreeNode* GetParent() const { return m_pkParent; }
    const ChildList& GetChildren() const { return m_kChildren; }

    // GetRoot
    //   The root of the tree: made before the program's main code runs, never released by a
    //   reference, destroyed at exit. It stays in state 0 until CloseAll sets it to 2.
    static EventTreeNode& GetRoot();

    // Broadcast
    //   BroadcastDown on the root with the root as sender: every node of the tree hears it.
    static void Broadcast(std::uint32_t uiCode, void* pvData);

    // FrameUpdate
    //   The per-frame pass: UpdateTree on the root.
    static void FrameUpdate(float fTime);

    // CloseAll
    //   The closing pass: every child of the root finished with its subtree (FinishSubtree),
    //   the root's state 2, then UpdateTree (0) on the root, so that every node gets one more
    //   Update (0) and its OnEnd and leaves the tree, leaves first.
    static void CloseAll();

    // BroadcastNetMessageFromRoot
    //   BroadcastNetMessage on the root.
    static bool BroadcastNetMessageFromRoot(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                            std::uint32_t uiLength, const std::uint8_t* pucBody);

protected:
    std::uint32_t m_uiReserved = 0; // kept at 0; the tree does not use it

private:
    struct RootTag {};
    explicit EventTreeNode(RootTag);

    // SetParent
    //   When the node has a parent, that parent removes it (RemoveChild) and its reference is
    //   dropped; then the parent pointer is pkParent. It appends the node nowhere; AddChild
    //   does.
    void SetParent(EventTreeNode* pkParent);

    // IsSelfOrAncestorOf
    //   Whether this node is pkNode or one of the nodes above it.
    bool IsSelfOrAncestorOf(const EventTreeNode* pkNode) const;

    // Unlink
    //   Takes the child's entry out of the list (moving any walk past it) and returns the
    //   reference it held.
    EventTreeNodePtr Unlink(EventTreeNode* pkChild);

    std::uint32_t m_uiState = kStateNew;
    EventTreeNode* m_pkParent = nullptr;
    ChildList m_kChildren;
    ChildList::Position m_kPlace = nullptr; // this node's entry in its parent's list
    std::uint64_t m_uiPass = 0;             // the last pass that visited or made the node
};
