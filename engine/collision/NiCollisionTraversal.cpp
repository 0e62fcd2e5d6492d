/*
 * Walks two object trees against each other and reports contacts between objects that carry
 * collision data. Traverse is the centre of the recursion: a pair lacking data on either side goes
 * to DescendWithoutData, any other goes through Propagate after an optional TestPair, and each
 * descent re-enters Traverse with a child entry built on the stack. TestPair lets PrepareVolumes
 * rule a pair out before it runs the finder for the collision case. An answer of 1 unwinds the
 * whole recursion, while bFound carries a test's outcome to the descent. Model volumes made on the
 * way are installed in the collision data and outlast the call.
 */
#include "engine/collision/NiCollisionTraversal.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionPairHandlers.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiSwitchNode.h"

namespace {

using C = NiCollisionData;

// DataOf
//   The collision data of pkObject, or null.
NiCollisionData* DataOf(NiAVObject* pkObject) {
    // A collision object of another class also gives null, so its owner is walked as an object
    // without data.
    return pkObject ? NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject()) : nullptr;
}

// ChildEntry
//   The entry of pkChild under kParent: the parent's registered object, depth and split
//   threshold, a clear phase flag.
NiCollisionGroupEntry ChildEntry(const NiCollisionGroupEntry& kParent, NiAVObject* pkChild) {
    NiCollisionGroupEntry kChild;
    // A clear flag lets a child of the first side begin with a first phase of its own, whatever
    // phase the parent is in.
    kChild.m_bPhase = false;
    // Copied down at each level so that a contact found deep in the subtree is still reported
    // under the object the game registered.
    kChild.m_pkRegistered = kParent.m_pkRegistered;
    kChild.m_pkCurrent = pkChild;
    kChild.m_iTreeDepth = kParent.m_iTreeDepth;
    kChild.m_iTreeSplit = kParent.m_iTreeSplit;
    return kChild;
}

// SearchTrees
//   Cases 0 and 1, and 2 when both sides have world vertices: both sides' world vertices made
//   and brought up to date, their trees built with their entries' split thresholds, then A's
//   tree searched against B's.
std::int32_t SearchTrees(float fDt, NiCollisionGroupEntry& kA, NiCollisionGroupEntry& kB,
                         NiCollisionData* pkDataA, NiCollisionData* pkDataB, bool& bFound) {
    // The order matters: the vertices must exist before they can be updated, and both trees must
    // be built before the search walks them.
    pkDataA->CreateWorldVertices();
    pkDataA->UpdateWorldVertices();
    pkDataB->CreateWorldVertices();
    pkDataB->UpdateWorldVertices();
    pkDataA->CreateOBBTree(kA.m_iTreeSplit);
    pkDataB->CreateOBBTree(kB.m_iTreeSplit);
    return pkDataA->FindTreeIntersections(fDt, pkDataB, kA.m_pkRegistered, kB.m_pkRegistered,
                                          kA.m_pkCurrent, kB.m_pkCurrent, kA.m_iTreeDepth,
                                          kB.m_iTreeDepth, bFound);
}

// PrepareBoundSphere
//   Case 6's USE_NIBOUND side: its world bound carried into model space becomes its model
//   sphere, written into the sphere an earlier call made (its world sphere refreshed with it)
//   or made and installed.
void PrepareBoundSphere(NiAVObject* pkObject, NiCollisionData* pkData) {
    // The inverse transform's scale undoes the object's own: with a world scale of 2 and a world
    // radius of 6, the model radius becomes 6 · 0.5 = 3.
    const NiTransform kInverse = pkObject->GetWorldTransform().Invert();
    const NiBound& kWorldBound = pkObject->GetWorldBound();
    const NiBound kModelBound(kInverse.TimesPoint(kWorldBound.GetCenter()),
                              kWorldBound.GetRadius() * kInverse.m_fScale);
    NiBoundingVolume* pkModel = pkData->GetModelVolume();
    if (pkModel && pkModel->GetType() == NiBoundingVolume::SPHERE_BV) {
        auto* pkSphere = static_cast<NiSphereBV*>(pkModel);
        pkSphere->SetCenter(kModelBound.GetCenter());
        pkSphere->SetRadius(kModelBound.GetRadius());
        // The bound may have changed since the sphere was made, so the world sphere is brought
        // into line with the new model sphere at once.
        if (NiBoundingVolume* pkWorld = pkData->GetWorldVolume()) {
            pkWorld->UpdateWorldData(*pkSphere, pkObject->GetWorldTransform());
        }
        return;
    }
    // No model volume yet (or one of another kind, set by hand): a sphere replaces it.
    pkData->SetModelVolume(NiBoundingVolume::CreateSphere(kModelBound));
}

// SideReady
//   Step 3 of PrepareVolumes for one side: whether it has a model volume for the pre-test,
//   fitting a box to a USE_OBB or USE_TRI geometry of enough vertices that has none.
bool SideReady(NiAVObject* pkObject, NiCollisionData* pkData) {
    const C::CollisionMode eMode = pkData->GetCollisionMode();
    if (eMode == C::USE_OBB || eMode == C::USE_TRI) {
        if (pkData->GetModelVolume()) {
            return true;
        }
        NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
        // The limit itself does not qualify: 25 vertices get no box, 26 do. Answering false leaves
        // out the pre-test, not the pair.
        if (!pkGeometry || !pkGeometry->GetModelData() ||
            pkGeometry->GetVertexCount() <= NiCollisionTraversal::BOX_VERTEX_THRESHOLD) {
            return false;
        }
        NiBoundingVolume* pkBox = NiBoundingVolume::CreateBoxFromPoints(
            pkGeometry->GetVertexCount(), pkGeometry->GetVertices());
        if (!pkBox) {
            return false;
        }
        // The box stays with the collision data, so later calls take the early return above and do
        // not fit it again.
        pkData->SetModelVolume(pkBox);
        return true;
    }
    if (eMode == C::USE_ABV) {
        return pkData->GetModelVolume() != nullptr;
    }
    // The remaining modes offer no volume here; a USE_NIBOUND side is readied by
    // PrepareBoundSphere in case 6 instead.
    return false;
}

} // namespace

std::int32_t NiCollisionTraversal::Traverse(float fDt, NiCollisionGroupEntry& kA,
                                            NiCollisionGroupEntry& kB) {
    NiCollisionData* pkDataA = DataOf(kA.m_pkCurrent);
    NiCollisionData* pkDataB = DataOf(kB.m_pkCurrent);
    if (!pkDataA || !pkDataB) {
        return DescendWithoutData(fDt, kA, kB);
    }
    bool bFound = false;
    // With either side NOTEST no test runs and bFound stays false, which the propagation modes
    // read as no contact.
    if (pkDataA->GetCollisionMode() != C::NOTEST && pkDataB->GetCollisionMode() != C::NOTEST) {
        NiCollisionRecord kRecord;
        // Only 1 stops the walk here; after a 2 the children of the pair are still considered.
        if (TestPair(fDt, kA, kB, kRecord, bFound) == 1) {
            return 1;
        }
    }
    return Propagate(fDt, kA, kB, bFound);
}

std::int32_t NiCollisionTraversal::DescendWithoutData(float fDt, NiCollisionGroupEntry& kA,
                                                      NiCollisionGroupEntry& kB) {
    // B qualifies only when A does not, so one call opens one side. With two nodes lacking data,
    // A's children are each paired with B, and B is opened in a nested call once the A side no
    // longer qualifies.
    const bool bSideA = !DataOf(kA.m_pkCurrent) && NiDynamicCast<NiNode>(kA.m_pkCurrent);
    const bool bSideB = !bSideA && !DataOf(kB.m_pkCurrent) && NiDynamicCast<NiNode>(kB.m_pkCurrent);
    if (!bSideA && !bSideB) {
        return 0;
    }
    NiCollisionGroupEntry& kParent = bSideA ? kA : kB;
    const auto kTraverseChild = [&](NiAVObject* pkChild) {
        NiCollisionGroupEntry kChild = ChildEntry(kParent, pkChild);
        // The side that is not opened goes down as the same entry, not a copy, so a phase flag set
        // on kA still holds in the nested calls.
        return bSideA ? Traverse(fDt, kChild, kB) : Traverse(fDt, kA, kChild);
    };
    // A switch node stands for its active child alone.
    if (NiSwitchNode* pkSwitch = NiDynamicCast<NiSwitchNode>(kParent.m_pkCurrent)) {
        NiAVObject* pkActive = pkSwitch->GetActiveChild();
        return pkActive ? kTraverseChild(pkActive) : 0;
    }
    // The cast needs no check, because bSideA or bSideB is set only after a dynamic cast to NiNode
    // has succeeded.
    NiNode* pkNode = static_cast<NiNode*>(kParent.m_pkCurrent);
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkNode->GetAt(ui);
        if (pkChild && kTraverseChild(pkChild) == 1) {
            return 1;
        }
    }
    return 0;
}

std::int32_t NiCollisionTraversal::TestPair(float fDt, NiCollisionGroupEntry& kA,
                                            NiCollisionGroupEntry& kB, NiCollisionRecord& kRecord,
                                            bool& bFound) {
    // Cleared before any early return, so a pair ruled out by the pre-test counts as not found and
    // PROPAGATE_ON_FAILURE can still descend.
    bFound = false;
    kRecord.m_pkRegisteredA = kA.m_pkRegistered;
    kRecord.m_pkRegisteredB = kB.m_pkRegistered;
    kRecord.m_pkGeometryA = kA.m_pkCurrent;
    kRecord.m_pkGeometryB = kB.m_pkCurrent;

    NiAVObject* pkA = kA.m_pkCurrent;
    NiAVObject* pkB = kB.m_pkCurrent;
    const std::int32_t iCase = NiCollisionData::GetCollisionCase(pkA, pkB);
    if (!PrepareVolumes(fDt, pkA, pkB, iCase)) {
        return 0;
    }
    NiCollisionData* pkDataA = DataOf(pkA);
    NiCollisionData* pkDataB = DataOf(pkB);
    if (!pkDataA || !pkDataB) {
        return 0;
    }

    switch (iCase) {
    case 0:
    case 1:
        return SearchTrees(fDt, kA, kB, pkDataA, pkDataB, bFound);
    case 2:
        // The tree needs world vertices on both sides; a volume object seldom has them.
        if (pkDataA->GetWorldVertices() && pkDataB->GetWorldVertices()) {
            return SearchTrees(fDt, kA, kB, pkDataA, pkDataB, bFound);
        }
        return FindTrianglesAgainstVolume(fDt, pkA, pkB, true, kRecord, bFound);
    case 3:
    case 7:
    case 8:
    case 9:
        if (!FindVolumePair(fDt, pkA, pkB, kRecord.m_fTime, kRecord.m_kPoint, true,
                            kRecord.m_kNormalA, kRecord.m_kNormalB)) {
            return 0;
        }
        // Set before the callback and independent of its answer, so the descent sees a contact
        // even when the callback answers 0 or 2.
        bFound = true;
        return pkDataA->ReportCollision(kRecord, pkDataA->GetPropagationMode(),
                                        pkDataB->GetPropagationMode());
    case 4:
        pkDataA->CreateWorldVertices();
        pkDataA->UpdateWorldVertices();
        pkDataB->CreateWorldVertices();
        pkDataB->UpdateWorldVertices();
        return FindTrianglePairs(fDt, pkA, pkB, true, kRecord, bFound);
    case 5:
    case 6:
        return FindTrianglesAgainstVolume(fDt, pkA, pkB, true, kRecord, bFound);
    default:
        return 0;
    }
}

bool NiCollisionTraversal::PrepareVolumes(float fDt, NiAVObject* pkA, NiAVObject* pkB,
                                          std::int32_t iCase) {
    NiCollisionData* pkDataA = DataOf(pkA);
    NiCollisionData* pkDataB = DataOf(pkB);
    if (iCase == 10 || !pkDataA || !pkDataB) {
        return false;
    }
    bool bReadyA = false;
    bool bReadyB = false;
    if (iCase == 6) {
        if (pkDataA->GetCollisionMode() == C::USE_NIBOUND) {
            PrepareBoundSphere(pkA, pkDataA);
            bReadyA = true;
        } else {
            PrepareBoundSphere(pkB, pkDataB);
            bReadyB = true;
        }
    }
    // Case 7 takes neither a fitted box nor TestVolumePair; TestPair sends it straight to
    // FindVolumePair.
    if (iCase == 7) {
        return true;
    }
    // SideReady answers false for USE_NIBOUND, so the flag set in case 6 is what brings the fresh
    // sphere into the pre-test.
    bReadyA = bReadyA || SideReady(pkA, pkDataA);
    // Evaluated even when A is not ready, so B may be given its box now and have it for later
    // pairs.
    bReadyB = bReadyB || SideReady(pkB, pkDataB);
    if (bReadyA && bReadyB) {
        return TestVolumePair(fDt, pkA, pkB);
    }
    // A missing volume is no evidence against a contact, so the full test goes ahead.
    return true;
}

// The phase flag makes each pair come up once. Take A with child a1 and B with children b1 and b2,
// all with data and PROPAGATE_ALWAYS. After A-B, the flagged pass gives A-b1 and A-b2; the pass
// over A's children then gives a1-B and, inside it, a1-b1 and a1-b2: six pairs, 2 · 3. Without the
// flag, A-b1 would open A as well, and a1-b1 would be tested twice.
std::int32_t NiCollisionTraversal::Propagate(float fDt, NiCollisionGroupEntry& kA,
                                             NiCollisionGroupEntry& kB, bool bFound) {
    if (kA.m_bPhase) {
        // Second phase: B's children against A.
        NiCollisionData* pkDataB = DataOf(kB.m_pkCurrent);
        if (!NiDynamicCast<NiNode>(kB.m_pkCurrent) || !pkDataB) {
            return 0;
        }
        // No test ran for a NOTEST object, so bFound is false and PROPAGATE_ON_FAILURE would pass
        // DecidePropagation; this branch lets only PROPAGATE_ALWAYS through.
        if (pkDataB->GetCollisionMode() == C::NOTEST) {
            if (pkDataB->GetPropagationMode() != C::PROPAGATE_ALWAYS) {
                return 0;
            }
        } else if (!DecidePropagation(pkDataB->GetPropagationMode(), bFound)) {
            return 0;
        }
        return TestChildrenOfSecond(fDt, kA, kB);
    }

    // First phase.
    NiCollisionData* pkDataA = DataOf(kA.m_pkCurrent);
    if (pkDataA && (pkDataA->GetPropagationMode() == C::PROPAGATE_ON_SUCCESS ||
                    pkDataA->GetPropagationMode() == C::PROPAGATE_ON_FAILURE)) {
        return TestChildrenOfFirst(fDt, kA, kB);
    }
    // B's children against A, with the flag telling the nested descents to stay on B's side.
    kA.m_bPhase = true;
    const std::int32_t iResult = Propagate(fDt, kA, kB, bFound);
    // Cleared before the result is looked at, so the entry is back in its first phase even when a
    // callback ends the traversal, and can be used for the next pair.
    kA.m_bPhase = false;
    if (iResult == 1) {
        return 1;
    }
    if (!NiDynamicCast<NiNode>(kA.m_pkCurrent)) {
        return 0;
    }
    if (pkDataA) {
        // The two modes that depend on bFound have already returned above, so A's children are
        // opened from here only for PROPAGATE_ALWAYS.
        if (pkDataA->GetCollisionMode() == C::NOTEST) {
            if (pkDataA->GetPropagationMode() != C::PROPAGATE_ALWAYS) {
                return 0;
            }
        } else if (!DecidePropagation(pkDataA->GetPropagationMode(), bFound)) {
            return 0;
        }
    }
    return TestChildrenOfFirst(fDt, kA, kB);
}

std::int32_t NiCollisionTraversal::TestChildrenOfFirst(float fDt, NiCollisionGroupEntry& kA,
                                                       NiCollisionGroupEntry& kB) {
    NiNode* pkNode = NiDynamicCast<NiNode>(kA.m_pkCurrent);
    if (!pkNode) {
        return 0;
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkNode->GetAt(ui);
        if (!pkChild) {
            continue;
        }
        NiCollisionGroupEntry kChild = ChildEntry(kA, pkChild);
        if (Traverse(fDt, kChild, kB) == 1) {
            return 1;
        }
    }
    return 0;
}

std::int32_t NiCollisionTraversal::TestChildrenOfSecond(float fDt, NiCollisionGroupEntry& kA,
                                                        NiCollisionGroupEntry& kB) {
    NiNode* pkNode = NiDynamicCast<NiNode>(kB.m_pkCurrent);
    if (!pkNode) {
        return 0;
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkNode->GetAt(ui);
        if (!pkChild) {
            continue;
        }
        NiCollisionGroupEntry kChild = ChildEntry(kB, pkChild);
        // kA itself goes down with its flag set, which keeps the nested Propagate on B's side.
        if (Traverse(fDt, kA, kChild) == 1) {
            return 1;
        }
    }
    return 0;
}

bool NiCollisionTraversal::DecidePropagation(std::uint32_t uiPropagationMode, bool bFound) {
    switch (uiPropagationMode) {
    case C::PROPAGATE_ON_SUCCESS:
        return bFound;
    case C::PROPAGATE_ON_FAILURE:
        return !bFound;
    case C::PROPAGATE_ALWAYS:
        return true;
    // PROPAGATE_NEVER and any unlisted value end the descent.
    default:
        return false;
    }
}
