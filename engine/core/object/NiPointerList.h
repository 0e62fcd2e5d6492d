#pragma once

#include <cstdint>
#include <new>

#include "engine/core/object/NiItemPool.h"

// A doubly linked list of pointers or smart pointers whose nodes come from the process-wide item
// pool. A position is a node; null means there is no further node. Elements compare by value
// (smart pointers by address).
//
// A subclass that overrides DeleteNode must call RemoveAll in its own destructor: by the time
// this destructor runs, the override is gone.
template <class T>
class NiPointerList {
public:
    struct Node {
        Node* m_pkNext;
        Node* m_pkPrev;
        T m_element;
    };
    static_assert(sizeof(Node) <= NiItemPool::RECORD_SIZE, "a list node must fit a pool record");
    static_assert(alignof(Node) <= NiItemPool::RECORD_ALIGN);

    using Position = Node*;

    // NiPointerList
    //   Makes an empty list.
    NiPointerList() : m_pkHead(nullptr), m_pkTail(nullptr), m_uiCount(0) {}

    // ~NiPointerList
    //   Removes every node, releasing smart-pointer elements.
    virtual ~NiPointerList() { RemoveAll(); }

    NiPointerList(const NiPointerList&) = delete;
    NiPointerList& operator=(const NiPointerList&) = delete;

    // GetSize
    //   Returns the number of nodes.
    std::uint32_t GetSize() const { return m_uiCount; }

    // IsEmpty
    //   Returns true when the list has no node.
    bool IsEmpty() const { return m_uiCount == 0; }

    // GetHeadPos
    //   Returns the first node, or null for an empty list.
    Position GetHeadPos() const { return m_pkHead; }

    // GetTailPos
    //   Returns the last node, or null for an empty list.
    Position GetTailPos() const { return m_pkTail; }

    // GetHead
    //   Returns the first element, or an empty element for an empty list.
    T GetHead() const { return m_pkHead ? m_pkHead->m_element : T(); }

    // GetTail
    //   Returns the last element, or an empty element for an empty list.
    T GetTail() const { return m_pkTail ? m_pkTail->m_element : T(); }

    // GetNext
    //   Returns kPos's element and moves kPos to the next node (null after the tail); a null
    //   kPos gives an empty element.
    T GetNext(Position& kPos) const;

    // GetPrev
    //   Returns kPos's element and moves kPos to the previous node (null before the head); a
    //   null kPos gives an empty element.
    T GetPrev(Position& kPos) const;

    // Get
    //   Returns kPos's element, or an empty element for a null position.
    T Get(Position kPos) const { return kPos ? kPos->m_element : T(); }

    // AddHead
    //   Puts element before the head and returns its node.
    Position AddHead(const T& element);

    // AddTail
    //   Puts element after the tail and returns its node.
    Position AddTail(const T& element);

    // InsertBefore
    //   Puts element before kPos and returns its node; a null kPos puts it at the head.
    Position InsertBefore(Position kPos, const T& element);

    // InsertAfter
    //   Puts element after kPos and returns its node; a null kPos puts it at the tail.
    Position InsertAfter(Position kPos, const T& element);

    // RemoveHead
    //   Removes the first node and returns its element, or an empty element for an empty list.
    T RemoveHead();

    // RemoveTail
    //   Removes the last node and returns its element, or an empty element for an empty list.
    T RemoveTail();

    // RemovePos
    //   Removes kPos's node, moves kPos to the following node (null at the end) and returns the
    //   removed element; a null kPos removes nothing and gives an empty element.
    T RemovePos(Position& kPos);

    // Remove
    //   Removes the first node holding element and returns that element, or an empty element
    //   when none holds it.
    T Remove(const T& element);

    // RemoveAll
    //   Removes every node from head to tail; the list is empty afterwards.
    void RemoveAll();

    // FindPos
    //   Returns the first node holding element, searching from kStart (the head when null), or
    //   null when there is none.
    Position FindPos(const T& element, Position kStart = nullptr) const;

protected:
    // NewNode
    //   Returns an unlinked node with an empty element, taken from the item pool.
    virtual Node* NewNode();

    // DeleteNode
    //   Clears pkNode's element (releasing a smart pointer) and returns the node to the pool.
    virtual void DeleteNode(Node* pkNode);

    // LinkTail
    //   Puts element into pkNode (unlinked, from NewNode or the pool) after the tail and
    //   returns pkNode.
    Position LinkTail(Node* pkNode, const T& element);

    // UnlinkAll
    //   Empties the list without touching its nodes and returns the old head, whose nodes
    //   still chain through m_pkNext; the caller deletes them.
    Node* UnlinkAll() {
        Node* pkHead = m_pkHead;
        m_pkHead = nullptr;
        m_pkTail = nullptr;
        m_uiCount = 0;
        return pkHead;
    }

private:
    Node* m_pkHead;
    Node* m_pkTail;
    std::uint32_t m_uiCount;
};

template <class T>
T NiPointerList<T>::GetNext(Position& kPos) const {
    if (!kPos) {
        return T();
    }
    Node* pkNode = kPos;
    kPos = pkNode->m_pkNext;
    return pkNode->m_element;
}

template <class T>
T NiPointerList<T>::GetPrev(Position& kPos) const {
    if (!kPos) {
        return T();
    }
    Node* pkNode = kPos;
    kPos = pkNode->m_pkPrev;
    return pkNode->m_element;
}

template <class T>
typename NiPointerList<T>::Position NiPointerList<T>::AddHead(const T& element) {
    Node* pkNode = NewNode();
    pkNode->m_element = element;
    pkNode->m_pkNext = m_pkHead;
    if (m_pkHead) {
        m_pkHead->m_pkPrev = pkNode;
    } else {
        m_pkTail = pkNode;
    }
    m_pkHead = pkNode;
    m_uiCount++;
    return pkNode;
}

template <class T>
typename NiPointerList<T>::Position NiPointerList<T>::AddTail(const T& element) {
    return LinkTail(NewNode(), element);
}

template <class T>
typename NiPointerList<T>::Position NiPointerList<T>::LinkTail(Node* pkNode, const T& element) {
    pkNode->m_element = element;
    pkNode->m_pkPrev = m_pkTail;
    if (m_pkTail) {
        m_pkTail->m_pkNext = pkNode;
    } else {
        m_pkHead = pkNode;
    }
    m_pkTail = pkNode;
    m_uiCount++;
    return pkNode;
}

template <class T>
typename NiPointerList<T>::Position NiPointerList<T>::InsertBefore(Position kPos,
                                                                   const T& element) {
    if (!kPos || kPos == m_pkHead) {
        return AddHead(element);
    }
    Node* pkNode = NewNode();
    pkNode->m_element = element;
    pkNode->m_pkNext = kPos;
    pkNode->m_pkPrev = kPos->m_pkPrev;
    kPos->m_pkPrev->m_pkNext = pkNode;
    kPos->m_pkPrev = pkNode;
    m_uiCount++;
    return pkNode;
}

template <class T>
typename NiPointerList<T>::Position NiPointerList<T>::InsertAfter(Position kPos, const T& element) {
    if (!kPos || kPos == m_pkTail) {
        return AddTail(element);
    }
    Node* pkNode = NewNode();
    pkNode->m_element = element;
    pkNode->m_pkPrev = kPos;
    pkNode->m_pkNext = kPos->m_pkNext;
    kPos->m_pkNext->m_pkPrev = pkNode;
    kPos->m_pkNext = pkNode;
    m_uiCount++;
    return pkNode;
}

template <class T>
T NiPointerList<T>::RemoveHead() {
    Position kPos = m_pkHead;
    return RemovePos(kPos);
}

template <class T>
T NiPointerList<T>::RemoveTail() {
    Position kPos = m_pkTail;
    return RemovePos(kPos);
}

template <class T>
T NiPointerList<T>::RemovePos(Position& kPos) {
    Node* pkNode = kPos;
    if (!pkNode) {
        return T();
    }
    if (pkNode->m_pkPrev) {
        pkNode->m_pkPrev->m_pkNext = pkNode->m_pkNext;
    } else {
        m_pkHead = pkNode->m_pkNext;
    }
    if (pkNode->m_pkNext) {
        pkNode->m_pkNext->m_pkPrev = pkNode->m_pkPrev;
    } else {
        m_pkTail = pkNode->m_pkPrev;
    }
    kPos = pkNode->m_pkNext;
    // Taken before the node goes, so a smart-pointer element survives into the result.
    T element = pkNode->m_element;
    DeleteNode(pkNode);
    m_uiCount--;
    return element;
}

template <class T>
T NiPointerList<T>::Remove(const T& element) {
    Position kPos = FindPos(element);
    return RemovePos(kPos);
}

template <class T>
void NiPointerList<T>::RemoveAll() {
    // Unlinked first, so an element's destructor that walks this list finds it empty.
    Node* pkNode = UnlinkAll();
    while (pkNode) {
        Node* pkNext = pkNode->m_pkNext;
        DeleteNode(pkNode);
        pkNode = pkNext;
    }
}

template <class T>
typename NiPointerList<T>::Position NiPointerList<T>::FindPos(const T& element,
                                                              Position kStart) const {
    for (Node* pkNode = kStart ? kStart : m_pkHead; pkNode; pkNode = pkNode->m_pkNext) {
        if (pkNode->m_element == element) {
            return pkNode;
        }
    }
    return nullptr;
}

template <class T>
typename NiPointerList<T>::Node* NiPointerList<T>::NewNode() {
    return ::new (NiItemPool::TakeRecord()) Node{};
}

template <class T>
void NiPointerList<T>::DeleteNode(Node* pkNode) {
    pkNode->m_element = T();
    pkNode->~Node();
    NiItemPool::ReturnRecord(pkNode);
}

// A pointer list that keeps the pool's own nodes (it cannot be derived from, so no DeleteNode
// differs): RemoveAll clears the elements head first as NiPointerList's does, then returns all
// the nodes to the pool under one lock, leaving the pool's free list as node-by-node returns
// would. For lists emptied every frame.
template <class T>
class NiPoolPointerList final : public NiPointerList<T> {
public:
    using Node = typename NiPointerList<T>::Node;
    using Position = typename NiPointerList<T>::Position;
    using NiPointerList<T>::AddTail;

    // AddTail
    //   Puts element after the tail in a node made from a record of kReserve, and returns it;
    //   the list is as AddTail(element) would leave it.
    Position AddTail(const T& element, NiItemReserve& kReserve) {
        return this->LinkTail(::new (kReserve.Take()) Node{}, element);
    }

    // RemoveAll
    //   Removes every node from head to tail; the list is empty afterwards.
    void RemoveAll() {
        Node* pkNode = this->UnlinkAll();
        void* pvChain = nullptr;
        void** ppvLast = &pvChain;
        while (pkNode) {
            Node* pkNext = pkNode->m_pkNext;
            pkNode->m_element = T();
            pkNode->~Node();
            // The dead node's first word names the next record of the chain.
            *ppvLast = pkNode;
            ppvLast = ::new (static_cast<void*>(pkNode)) void*(nullptr);
            pkNode = pkNext;
        }
        NiItemPool::ReturnRecords(pvChain);
    }
};
