#pragma once

#include <cstdint>

#include "engine/collision/NiCollisionRecord.h"
#include "engine/collision/NiCollisionSet.h"

class NiAVObject;

// The traversal of one pair of registered subtrees over a step [0, dt]: it walks both subtrees
// at once, tests each pair of objects that carry collision data by their collision modes (the
// triangle trees, the pair handlers of NiCollisionPairHandlers.h), reports contacts to the
// objects' callbacks and descends into children by the propagation modes. Every function
// answers 0 to go on or 1 when a callback asked to end the traversal, except where said. Child
// entries and records live on the stack of one call; nothing is kept between calls.
class NiCollisionTraversal {
public:
    // A triangle geometry without a model volume gets a box fitted to its vertices for the
    // pre-test of its pairs when it has more than this many vertices.
    static constexpr std::uint16_t BOX_VERTEX_THRESHOLD = 25;

    // Traverse
    //   The pair kA, kB: descends at once when either object has no collision data; otherwise
    //   tests the pair (unless either is NOTEST) and descends by the propagation modes. 1 when
    //   a callback answered 1, else 0 (a pair ended by 2 goes on with the descent).
    static std::int32_t Traverse(float fDt, NiCollisionGroupEntry& kA, NiCollisionGroupEntry& kB);

    // DescendWithoutData
    //   When A's object has no collision data and is a node: each child of A (of a switch node
    //   its active child only) against B; otherwise the same over B's children when B's object
    //   qualifies. 1 at the first child pair that answers 1; 0 otherwise and when neither
    //   object is a node without collision data.
    static std::int32_t DescendWithoutData(float fDt, NiCollisionGroupEntry& kA,
                                           NiCollisionGroupEntry& kB);

    // TestPair
    //   Tests the objects of kA and kB themselves by their collision case, filling kRecord
    //   (objects from the entries, then what the contact gives) and setting bFound on a
    //   contact. 0 to go on, 1 to end the traversal, 2 to end this pair; 0 when the pre-test
    //   (PrepareVolumes) rules the pair out.
    static std::int32_t TestPair(float fDt, NiCollisionGroupEntry& kA, NiCollisionGroupEntry& kB,
                                 NiCollisionRecord& kRecord, bool& bFound);

    // PrepareVolumes
    //   The pre-test of a pair of case iCase, supplying missing model volumes on the way: the
    //   USE_NIBOUND side of case 6 gets (or has refreshed) a model sphere of its world bound;
    //   a USE_OBB or USE_TRI geometry of more than BOX_VERTEX_THRESHOLD vertices without a model
    //   volume gets a box fitted to its vertices. True for case 7, false for case 10; when both
    //   sides have volumes, whether those meet during the step (TestVolumePair); true
    //   otherwise.
    static bool PrepareVolumes(float fDt, NiAVObject* pkA, NiAVObject* pkB, std::int32_t iCase);

    // Propagate
    //   The descent after the pair test, in two phases told apart by A's phase flag: first
    //   (flag clear) B's children against A, with the flag set for the time, then A's children
    //   against B, each as the propagation modes and bFound allow; with the flag set, only B's
    //   children. A first side with PROPAGATE_ON_SUCCESS or PROPAGATE_ON_FAILURE has its
    //   children tested against B whatever bFound says, and B is not descended.
    static std::int32_t Propagate(float fDt, NiCollisionGroupEntry& kA, NiCollisionGroupEntry& kB,
                                  bool bFound);

    // TestChildrenOfFirst / TestChildrenOfSecond
    //   Each non-null child of A's (or B's) object, in order, traversed against the other side;
    //   1 at the first that answers 1, else 0 (also for an object that is not a node).
    static std::int32_t TestChildrenOfFirst(float fDt, NiCollisionGroupEntry& kA,
                                            NiCollisionGroupEntry& kB);
    static std::int32_t TestChildrenOfSecond(float fDt, NiCollisionGroupEntry& kA,
                                             NiCollisionGroupEntry& kB);

    // DecidePropagation
    //   Whether an object's children are descended after its test: PROPAGATE_ON_SUCCESS
    //   answers bFound, PROPAGATE_ON_FAILURE !bFound, PROPAGATE_ALWAYS true, anything else
    //   false.
    static bool DecidePropagation(std::uint32_t uiPropagationMode, bool bFound);
};
