/*
 * Builds a tree of oriented boxes over a triangle list and searches it for overlaps, contacts and
 * ray hits. Building works from the top down: each range of triangles is fitted with a box,
 * partitioned and queued as two children, and the nodes are placed one after another in a single
 * block owned by the root. A search keeps its pending nodes on an explicit stack, and each step
 * drops its node, pushes children or settles the answer. World boxes are refreshed only when a
 * visited node's stamp differs from the search's, so a changed transform must come with a new
 * stamp.
 */
#include "engine/collision/NiOBBTree.h"

#include <cmath>
#include <new>
#include <utility>

#include "engine/collision/NiOBBPickSink.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/scene/NiAVObject.h"

// What the fitting of every node shares during one build. The areas and centroids are indexed by
// triangle number, not by position in the partitioned index array. All four pointers are borrowed,
// and the last two arrays go when Build returns.
struct NiOBBNode::BuildInput {
    const std::uint16_t* m_pusTriList;
    NiPoint3* m_pkModelVertex;
    const float* m_pfArea;
    const NiPoint3* m_pkCentroid;
};

// What stays the same through all steps of one search, while the stack carries only the nodes and
// depths. Test fills the stamps and geometries, Find adds the registered objects and the contact
// flag, and Pick uses side A alone with the ray, sink and hit flag. The pointers refer to the
// caller's arguments, so the struct must not outlive the call.
struct NiOBBNode::SearchInput {
    std::uint32_t m_uiStampA = 0;
    std::uint32_t m_uiStampB = 0;
    NiAVObject* m_pkRegisteredA = nullptr;
    NiAVObject* m_pkRegisteredB = nullptr;
    NiAVObject* m_pkGeometryA = nullptr;
    NiAVObject* m_pkGeometryB = nullptr;
    bool* m_pbContact = nullptr;
    const NiPoint3* m_pkOrigin = nullptr;
    const NiPoint3* m_pkDirection = nullptr;
    NiOBBPickSink* m_pkSink = nullptr;
    bool* m_pbHit = nullptr;
};

namespace {

// The factor of the centroid of three points.
constexpr float ONE_THIRD = 0.33333334f;

// Deeper
//   The depth left one level further down: a positive depth counts down, a negative one (no
//   limit) stays as it is.
std::int32_t Deeper(std::int32_t iDepth) {
    // Zero also stays zero, which the steps read as the end of the descent: 2 becomes 1, then 0,
    // while -1 stays -1 on every level. A limited depth therefore cannot turn into an unlimited
    // one.
    return iDepth > 0 ? iDepth - 1 : iDepth;
}

// Corner
//   Vertex iCorner of triangle uiTriangle of the list.
const NiPoint3& Corner(const std::uint16_t* pusTriList, const NiPoint3* pkVertex,
                       std::uint32_t uiTriangle, std::uint32_t uiCorner) {
    return pkVertex[pusTriList[3 * uiTriangle + uiCorner]];
}

// FitAlongAxes
//   Sets kBox's axes, and its extents and centre from the projections of the points' offsets
//   from kOrigin onto them, each range starting at 0.
template <class PointSource>
void FitAlongAxes(NiBox& kBox, const NiPoint3& kOrigin, const NiPoint3 (&akAxis)[3],
                  std::uint32_t uiCount, PointSource&& kPointAt) {
    // Starting at 0 keeps kOrigin inside every range, so the minimum is at most 0 and the maximum
    // at least 0. That is why one projection can move only one of the two ends and the else-if
    // below loses nothing.
    float afMin[3] = {0.0f, 0.0f, 0.0f};
    float afMax[3] = {0.0f, 0.0f, 0.0f};
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const NiPoint3 kDiff = kPointAt(ui) - kOrigin;
        for (int k = 0; k < 3; k++) {
            const float fProj = kDiff.Dot(akAxis[k]);
            if (fProj < afMin[k]) {
                afMin[k] = fProj;
            } else if (fProj > afMax[k]) {
                afMax[k] = fProj;
            }
        }
    }
    // The ranges are relative to kOrigin, so the centre moves from there to the middle of each
    // range. A range from -1 to 3 gives an extent of 2 and moves the centre by 1 along that axis.
    kBox.m_kCenter = kOrigin;
    for (int k = 0; k < 3; k++) {
        kBox.m_akAxis[k] = akAxis[k];
        kBox.m_afExtent[k] = (afMax[k] - afMin[k]) * 0.5f;
        kBox.m_kCenter += ((afMin[k] + afMax[k]) * 0.5f) * akAxis[k];
    }
}

// PrefetchNode
//   Starts loading what a ray step reads of pkNode (its kind, world box, stamp and children, or
//   a leaf's vertex pointers) as soon as it is pushed: a descent otherwise waits on each node's
//   memory in turn, the next address coming from the node before, and child 1 lies past child
//   0's whole subtree in the block.
void PrefetchNode(const NiOBBNode* pkNode) {
    // The size of a leaf is used for both kinds, because asking the node for its kind would itself
    // wait on the memory being fetched. A prefetch is only a hint, so reaching past a smaller node
    // at the end of the block does no harm.
    const char* pcNode = reinterpret_cast<const char*>(pkNode);
    for (std::size_t ui = 0; ui < sizeof(NiOBBLeaf); ui += 64) {
        __builtin_prefetch(pcNode + ui);
    }
}

} // namespace

// Build and the leaves index the vertex arrays without checks of their own, so the list has to
// pass here first. The vertex pointers are only compared with null; that both arrays hold
// usVertices points is up to the caller.
bool NiOBBTreeRoot::IsValidInput(std::uint16_t usTriangles, const std::uint16_t* pusTriList,
                                 std::uint16_t usVertices, const NiPoint3* pkModelVertex,
                                 const NiPoint3* pkWorldVertex) {
    if (usTriangles == 0 || !pusTriList || !pkModelVertex || !pkWorldVertex) {
        return false;
    }
    // Counted in 32 bits, since 65535 triangles have 196605 indices, more than 16 bits can hold.
    // With usVertices 0 the first index already fails.
    for (std::uint32_t ui = 0; ui < 3u * usTriangles; ui++) {
        if (pusTriList[ui] >= usVertices) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<NiOBBTreeRoot>
NiOBBTreeRoot::Create(std::uint16_t usTriangles, const std::uint16_t* pusTriList,
                      std::uint16_t usVertices, NiPoint3* pkModelVertex, NiPoint3* pkWorldVertex,
                      std::int32_t iSplitThreshold) {
    return Create(usTriangles, pusTriList, usVertices, pkModelVertex, pkWorldVertex,
                  iSplitThreshold, nullptr);
}

std::unique_ptr<NiOBBTreeRoot>
NiOBBTreeRoot::Create(std::uint16_t usTriangles, const std::uint16_t* pusTriList,
                      std::uint16_t usVertices, NiPoint3* pkModelVertex, NiPoint3* pkWorldVertex,
                      std::int32_t iSplitThreshold, std::unique_ptr<NiOBBTreeRoot> spOld) {
    // spOld was taken by value, so a rejected input still destroys the old tree; the caller cannot
    // fall back on it.
    if (!IsValidInput(usTriangles, pusTriList, usVertices, pkModelVertex, pkWorldVertex)) {
        return nullptr;
    }
    return Build(usTriangles, pusTriList, pkModelVertex, pkWorldVertex, iSplitThreshold,
                 &NiOBBNode::SplitTriangles, std::move(spOld));
}

// Needs at least one triangle, because the subtraction is unsigned and 0 would wrap around. One
// triangle takes a single leaf, and three take at most two inner nodes and three leaves.
std::size_t NiOBBTreeRoot::BlockBytesFor(std::uint32_t uiTriangles) {
    // Every range of two or more triangles that is split has two children, so a tree over n
    // triangles has at most n leaves and n - 1 inner nodes (fewer of both when ranges stay
    // unsplit, each childless inner node standing for two leaves and the node above them).
    return static_cast<std::size_t>(uiTriangles - 1) * sizeof(NiOBBNode) +
           uiTriangles * sizeof(NiOBBLeaf);
}

// Expects input that IsValidInput has accepted. The leaves keep pointers into both vertex arrays,
// so these must stay in place as long as the tree is used. pfnSplit must write the whole range to
// the second array, with two parts that are not empty and meet without a gap; an empty part would
// queue a range with no triangles. A null result means that memory ran out, and spOld is gone then
// too.
std::unique_ptr<NiOBBTreeRoot>
NiOBBTreeRoot::Build(std::uint16_t usTriangles, const std::uint16_t* pusTriList,
                     NiPoint3* pkModelVertex, NiPoint3* pkWorldVertex, std::int32_t iSplitThreshold,
                     SplitFunction pfnSplit, std::unique_ptr<NiOBBTreeRoot> spOld) {
    const std::uint32_t uiCount = usTriangles;
    const std::size_t uiBytes = BlockBytesFor(uiCount);
    std::unique_ptr<NiOBBTreeRoot> spRoot;
    // A root this build made (it has a block; a root put together otherwise has none) is
    // taken again, its block too when it fits; its old nodes go before anything is built.
    if (spOld && spOld->m_spBlock) {
        // The nodes live inside the block, so they have to be destroyed before the block may be
        // released or written again.
        spOld->DestroyNodes();
        // A block is kept when it is large enough and not more than about twice the need. One of
        // 1000 bytes serves a tree of 500 to 1000 bytes, but for 400 it is replaced, so a small
        // tree does not hold on to a large block.
        if (spOld->m_uiBlockSize < uiBytes || spOld->m_uiBlockSize / 2 > uiBytes) {
            spOld->m_spBlock.reset();
            spOld->m_uiBlockSize = 0;
        }
        // These belong to the root and not to its nodes, so DestroyNodes leaves them alone.
        // Without the reset the new tree would start with the motion, placement and stamp of the
        // old one.
        spOld->m_fInterval = 0.0f;
        spOld->m_kVelocity = NiPoint3::ZERO;
        spOld->m_kWorld = NiTransform();
        spOld->m_uiUpdateStamp = 0;
        spRoot = std::move(spOld);
    } else {
        spOld.reset();
        spRoot.reset(new (std::nothrow) NiOBBTreeRoot);
        if (!spRoot) {
            return nullptr;
        }
    }
    // Reached without a block by a new root and by one whose old block did not fit. The size is
    // recorded only after the allocation succeeds, so a later build never reads a size without a
    // block behind it.
    if (!spRoot->m_spBlock) {
        spRoot->m_spBlock.reset(new (std::nothrow) unsigned char[uiBytes]);
        if (!spRoot->m_spBlock) {
            return nullptr;
        }
        spRoot->m_uiBlockSize = uiBytes;
    }
    // A lone triangle makes the leaf itself the top node, so nothing is fitted or split and the
    // work arrays below are not needed.
    if (usTriangles == 1) {
        spRoot->m_pkTop = spRoot->NewLeaf(pusTriList, pkModelVertex, pkWorldVertex, 0);
        return spRoot;
    }

    // Areas and centroids of every triangle, the index array and its scratch twin.
    std::unique_ptr<float[]> spArea(new (std::nothrow) float[uiCount]);
    std::unique_ptr<NiPoint3[]> spCentroid(new (std::nothrow) NiPoint3[uiCount]);
    std::unique_ptr<std::uint16_t[]> spIndex(new (std::nothrow) std::uint16_t[uiCount]);
    std::unique_ptr<std::uint16_t[]> spScratch(new (std::nothrow) std::uint16_t[uiCount]);
    // No node has been made yet, so returning here only releases the root with its block and
    // whichever arrays were obtained.
    if (!spArea || !spCentroid || !spIndex || !spScratch) {
        return nullptr;
    }
    // The area is half the length of the cross product of two edges: legs of 3 and 4 at a right
    // angle give 12, so 6. The cast of the index loses nothing, as the count came in as 16 bits.
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const NiPoint3& kA = Corner(pusTriList, pkModelVertex, ui, 0);
        const NiPoint3& kB = Corner(pusTriList, pkModelVertex, ui, 1);
        const NiPoint3& kC = Corner(pusTriList, pkModelVertex, ui, 2);
        spArea[ui] = 0.5f * NiPoint3::Cross(kB - kA, kC - kA).Length();
        spCentroid[ui] = (kA + kB + kC) * ONE_THIRD;
        spIndex[ui] = static_cast<std::uint16_t>(ui);
    }
    const NiOBBNode::BuildInput kInput{pusTriList, pkModelVertex, spArea.get(), spCentroid.get()};

    // Each pending build is a node still to be made as child m_iChild of m_pkParent (the top
    // node for a null parent): a leaf for a range of one triangle, else an inner node whose
    // range is fitted and split, with the array that holds its triangles and the one it
    // partitions into. Child 1 is pushed before child 0, so the nodes are made, and laid in
    // the block, in descent order; each build reads and writes its own range of the two
    // arrays only, so the order does not change what a node gets.
    struct PendingBuild {
        NiOBBNode* m_pkParent;
        std::int32_t m_iChild;
        std::int32_t m_iFirst;
        std::int32_t m_iLast;
        std::uint16_t* m_pusIndex;
        std::uint16_t* m_pusScratch;
    };
    // An explicit stack instead of recursion keeps the call depth constant even when the splits
    // are lopsided and the tree grows deep.
    std::vector<PendingBuild> kPending;
    kPending.push_back(
        {nullptr, 0, 0, static_cast<std::int32_t>(uiCount) - 1, spIndex.get(), spScratch.get()});
    while (!kPending.empty()) {
        const PendingBuild kBuild = kPending.back();
        kPending.pop_back();
        const std::int32_t iFirst = kBuild.m_iFirst;
        const std::int32_t iLast = kBuild.m_iLast;
        std::uint16_t* pusIndex = kBuild.m_pusIndex;
        std::uint16_t* pusScratch = kBuild.m_pusScratch;
        NiOBBNode* pkNode = nullptr;
        if (iFirst == iLast && kBuild.m_pkParent) {
            pkNode = spRoot->NewLeaf(pusTriList, pkModelVertex, pkWorldVertex, pusIndex[iFirst]);
        } else {
            pkNode = spRoot->NewNode();
            pkNode->FitToTriangles(kInput, iFirst, iLast, pusIndex);
        }
        // A parent is made before its children are queued, so its address is known here, and nodes
        // do not move within the block afterwards.
        if (kBuild.m_pkParent) {
            kBuild.m_pkParent->m_apkChild[kBuild.m_iChild] = pkNode;
        } else {
            spRoot->m_pkTop = pkNode;
        }
        // The comparison uses one less than the number of triangles. With a threshold of 2 a range
        // of two triangles (1 < 2) stays a childless inner node; with 1 or less every range is
        // split down to single leaves.
        if (pkNode->IsLeaf() || iLast - iFirst < iSplitThreshold) {
            continue;
        }
        std::int32_t iLeftEnd = 0;
        std::int32_t iRightStart = 0;
        pfnSplit(pkNode->m_kModelBox, spCentroid.get(), iFirst, iLast, pusIndex, pusScratch,
                 iLeftEnd, iRightStart);
        // The partition output holds both parts; the old index array becomes their scratch.
        kPending.push_back({pkNode, 1, iRightStart, iLast, pusScratch, pusIndex});
        kPending.push_back({pkNode, 0, iFirst, iLeftEnd, pusScratch, pusIndex});
    }
    // For a root taken again, whose own stamp went back to 0, this marks the top box as current:
    // it keeps the copy of the model box until the stamp moves on.
    spRoot->m_pkTop->m_uiWorldStamp = 0;
    return spRoot;
}

NiOBBTreeRoot::NiOBBTreeRoot() = default;

// The block is an array of plain bytes, so releasing it would run no node destructor. They are run
// here, before the members and with them the block are destroyed.
NiOBBTreeRoot::~NiOBBTreeRoot() {
    DestroyNodes();
}

void NiOBBTreeRoot::DestroyNodes() {
    // The nodes lie one after another; each one's kind tells its size.
    std::size_t uiOffset = 0;
    // The walk mirrors the order and sizes with which NewNode and NewLeaf filled the block. The
    // offset is advanced before the destructor runs, because the kind can only be asked of a
    // living node.
    for (std::uint32_t ui = 0; ui < m_uiNodeCount; ui++) {
        auto* pkNode = reinterpret_cast<NiOBBNode*>(m_spBlock.get() + uiOffset);
        uiOffset += pkNode->IsLeaf() ? sizeof(NiOBBLeaf) : sizeof(NiOBBNode);
        pkNode->~NiOBBNode();
    }
    // With the count and the used bytes at zero a second call does nothing, and the next build
    // fills the block from its start.
    m_pkTop = nullptr;
    m_uiNodeCount = 0;
    m_uiBlockUsed = 0;
}

// Constructs in place without checking for room; it relies on BlockBytesFor having sized the block
// for the largest possible tree. The node must be counted, or DestroyNodes would stop before
// reaching the last ones.
NiOBBNode* NiOBBTreeRoot::NewNode() {
    NiOBBNode* pkNode = new (m_spBlock.get() + m_uiBlockUsed) NiOBBNode(this);
    m_uiBlockUsed += sizeof(NiOBBNode);
    m_uiNodeCount++;
    return pkNode;
}

NiOBBLeaf* NiOBBTreeRoot::NewLeaf(const std::uint16_t* pusTriList, NiPoint3* pkModelVertex,
                                  NiPoint3* pkWorldVertex, std::uint16_t usTriangle) {
    NiOBBLeaf* pkLeaf = new (m_spBlock.get() + m_uiBlockUsed)
        NiOBBLeaf(this, pusTriList, pkModelVertex, pkWorldVertex, usTriangle);
    // The step must be the size of a leaf, matching what DestroyNodes adds for this kind;
    // otherwise every later node would be looked for at a wrong address.
    m_uiBlockUsed += sizeof(NiOBBLeaf);
    m_uiNodeCount++;
    return pkLeaf;
}

// A tree is not tested against itself, and a missing partner counts as no overlap. Neither tree's
// placement is brought up to date here: if a transform has changed, the stamps must have moved on
// before the call, or boxes already refreshed under the current stamp are used as they are.
bool NiOBBTreeRoot::Test(NiOBBTreeRoot* pkOther, NiAVObject* pkGeometryA, NiAVObject* pkGeometryB,
                         std::int32_t iDepthA, std::int32_t iDepthB) {
    if (!pkOther || pkOther == this) {
        return false;
    }
    return m_pkTop->Test(pkOther->m_pkTop, m_uiUpdateStamp, pkOther->m_uiUpdateStamp, pkGeometryA,
                         pkGeometryB, iDepthA, iDepthB);
}

std::int32_t NiOBBTreeRoot::Find(NiOBBTreeRoot* pkOther, NiAVObject* pkRegisteredA,
                                 NiAVObject* pkRegisteredB, NiAVObject* pkGeometryA,
                                 NiAVObject* pkGeometryB, std::int32_t iDepthA,
                                 std::int32_t iDepthB, bool& bContact) {
    // No search takes place in this case, so bContact keeps the value the caller gave it.
    if (!pkOther || pkOther == this) {
        return 0;
    }
    return m_pkTop->Find(pkOther->m_pkTop, m_uiUpdateStamp, pkOther->m_uiUpdateStamp, pkRegisteredA,
                         pkRegisteredB, pkGeometryA, pkGeometryB, iDepthA, iDepthB, bContact);
}

// Unlike Test and Find, this takes over the geometry's transform first, so the stamp handed on
// already reflects a move. Without a geometry the root's stored transform stays in force. Only
// boxes are refreshed on the way: the leaves read the world vertices as they stand, so these must
// be current before the call.
std::int32_t NiOBBTreeRoot::Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                 NiOBBPickSink& kSink, NiAVObject* pkGeometry, bool& bHit) {
    if (pkGeometry) {
        SetWorldTransform(pkGeometry->GetWorldTransform());
    }
    return m_pkTop->Pick(kOrigin, kDirection, kSink, pkGeometry, m_uiUpdateStamp, bHit);
}

void NiOBBTreeRoot::SetWorldTransform(const NiTransform& kWorld) {
    // Setting the same transform again leaves the stamp alone, so the world boxes computed so far
    // remain valid. A change costs nothing here beyond the copy, as each node recomputes its box
    // when a search next reaches it.
    if (kWorld != m_kWorld) {
        m_kWorld = kWorld;
        m_uiUpdateStamp++;
    }
}

NiOBBNode::NiOBBNode(NiOBBTreeRoot* pkRoot) : m_pkRoot(pkRoot) {}

NiOBBNode::~NiOBBNode() = default;

// Weights each triangle by its area, so many small triangles do not outweigh a few large ones:
// areas 1 and 3 with centroids at x = 0 and x = 4 give a mean of 3. The matrix is the weighted
// average of the products of coordinates minus the products of the means. Each triangle is
// represented by its corners and its centroid, whose average is the centroid again, so the same
// mean fits both parts.
void NiOBBNode::ComputeCovariance(const BuildInput& kInput, std::int32_t iFirst, std::int32_t iLast,
                                  const std::uint16_t* pusIndex, NiPoint3& kMean,
                                  float aafC[3][3]) {
    float fWeight = 0.0f;
    for (std::int32_t j = iFirst; j <= iLast; j++) {
        fWeight += kInput.m_pfArea[pusIndex[j]];
    }
    // Triangles without area weigh nothing; a range of nothing else counts each triangle alike
    // rather than dividing by zero.
    const bool bEqualWeights = !(fWeight > 0.0f);
    // The total must match the weights used in the loop below: with every weight 1 it is the
    // number of triangles. The negated comparison above also sends a total that is not a number
    // this way.
    if (bEqualWeights) {
        fWeight = static_cast<float>(iLast - iFirst + 1);
    }

    kMean = NiPoint3::ZERO;
    float aafSum[3][3] = {};
    for (std::int32_t j = iFirst; j <= iLast; j++) {
        const std::uint16_t usTriangle = pusIndex[j];
        const float fW = bEqualWeights ? 1.0f : kInput.m_pfArea[usTriangle];
        const NiPoint3& kCentroid = kInput.m_pkCentroid[usTriangle];
        kMean += fW * kCentroid;
        const NiPoint3 akPoint[4] = {
            Corner(kInput.m_pusTriList, kInput.m_pkModelVertex, usTriangle, 0),
            Corner(kInput.m_pusTriList, kInput.m_pkModelVertex, usTriangle, 1),
            Corner(kInput.m_pusTriList, kInput.m_pkModelVertex, usTriangle, 2), kCentroid};
        for (const NiPoint3& kPoint : akPoint) {
            const float afP[3] = {kPoint.x, kPoint.y, kPoint.z};
            for (int r = 0; r < 3; r++) {
                for (int c = 0; c < 3; c++) {
                    aafSum[r][c] += fW * afP[r] * afP[c];
                }
            }
        }
    }
    kMean *= 1.0f / fWeight;
    const float afMean[3] = {kMean.x, kMean.y, kMean.z};
    // Four points were added for each triangle with its full weight, hence the quarter.
    const float fScale = 0.25f / fWeight;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            aafC[r][c] = fScale * aafSum[r][c] - afMean[r] * afMean[c];
        }
    }
    m_kModelBox.m_kCenter = kMean;
}

// The eigenvectors of the covariance follow the directions in which the triangles spread, which
// makes the box follow a slanted surface. The covariance only gives the axes; the extents come
// from the corners themselves, so the box encloses every triangle of the range up to rounding.
void NiOBBNode::FitToTriangles(const BuildInput& kInput, std::int32_t iFirst, std::int32_t iLast,
                               const std::uint16_t* pusIndex) {
    NiPoint3 kMean;
    float aafC[3][3];
    ComputeCovariance(kInput, iFirst, iLast, pusIndex, kMean, aafC);
    const NiMatrix3 kCovariance(aafC[0][0], aafC[0][1], aafC[0][2], aafC[1][0], aafC[1][1],
                                aafC[1][2], aafC[2][0], aafC[2][1], aafC[2][2]);
    float afValues[3];
    NiMatrix3 kVectors;
    kCovariance.EigenSolve(afValues, kVectors);
    const NiPoint3 akAxis[3] = {kVectors.GetRow(0), kVectors.GetRow(1), kVectors.GetRow(2)};

    // Corners are visited in threes: point 7 is corner 1 of the third triangle in the range. A
    // vertex shared by several triangles is projected more than once, which does not change the
    // ranges.
    const std::uint32_t uiCount = 3u * static_cast<std::uint32_t>(iLast - iFirst + 1);
    FitAlongAxes(m_kModelBox, kMean, akAxis, uiCount, [&](std::uint32_t ui) -> const NiPoint3& {
        return Corner(kInput.m_pusTriList, kInput.m_pkModelVertex,
                      pusIndex[static_cast<std::uint32_t>(iFirst) + ui / 3], ui % 3);
    });
    m_kWorldBox = m_kModelBox;
}

// Partitions by the side of the box centre on which each centroid lies, filling pusOut from both
// ends at once. For positions 0 to 4 with sides + - + + - the left part takes slots 0 to 2 and the
// right part slots 4 and 3, so iLeftEnd is 2 and iRightStart 3. pusIndex and pusOut must be
// different arrays, since the right part would overwrite entries not yet read. The range needs at
// least two triangles for both parts to get one.
void NiOBBNode::SplitTriangles(const NiBox& kBox, const NiPoint3* pkCentroids, std::int32_t iFirst,
                               std::int32_t iLast, const std::uint16_t* pusIndex,
                               std::uint16_t* pusOut, std::int32_t& iLeftEnd,
                               std::int32_t& iRightStart) {
    // Divides ties and the fallback: 0 to 4 gives 2, and 0 to 1 gives 0. When every centroid lies
    // on the plane, the first half goes left and the rest right, so coinciding triangles are still
    // split.
    const std::int32_t iMid = (iFirst + iLast) / 2;
    for (int k = 0; k < 3; k++) {
        std::int32_t iLeft = iFirst - 1;
        std::int32_t iRight = iLast + 1;
        for (std::int32_t j = iFirst; j <= iLast; j++) {
            const std::uint16_t usTriangle = pusIndex[j];
            const float fD = (pkCentroids[usTriangle] - kBox.m_kCenter).Dot(kBox.m_akAxis[k]);
            if (fD > 0.0f) {
                pusOut[++iLeft] = usTriangle;
            } else if (fD < 0.0f) {
                pusOut[--iRight] = usTriangle;
            } else if (j <= iMid) {
                // On the plane (or not a number, which has no side either).
                pusOut[++iLeft] = usTriangle;
            } else {
                pusOut[--iRight] = usTriangle;
            }
        }
        // An axis counts only if both sides received a triangle; otherwise the next axis starts
        // over and overwrites pusOut.
        if (iLeft >= iFirst && iRight <= iLast) {
            iLeftEnd = iLeft;
            iRightStart = iRight;
            return;
        }
    }
    // All three axes left one side empty, so the range is halved in its present order. It has to
    // be copied, because the caller reads the parts from pusOut, which still holds the last failed
    // attempt.
    iLeftEnd = iMid;
    iRightStart = iMid + 1;
    for (std::int32_t j = iFirst; j <= iLast; j++) {
        pusOut[j] = pusIndex[j];
    }
}

// A given geometry's transform takes precedence over the one stored in the root. The stamp is
// compared for equality only and does not record which transform was used, so a search with
// another geometry needs a different stamp to get fresh boxes.
void NiOBBNode::UpdateWorldBox(std::uint32_t uiStamp, const NiAVObject* pkGeometry) {
    if (m_uiWorldStamp == uiStamp) {
        return;
    }
    m_kWorldBox.Transform(m_kModelBox,
                          pkGeometry ? pkGeometry->GetWorldTransform() : m_pkRoot->m_kWorld);
    m_uiWorldStamp = uiStamp;
}

// Each side has its own stamp, as the two roots count their changes independently.
void NiOBBNode::UpdateBoxes(NiOBBNode& kOther, const SearchInput& kInput) {
    UpdateWorldBox(kInput.m_uiStampA, kInput.m_pkGeometryA);
    kOther.UpdateWorldBox(kInput.m_uiStampB, kInput.m_pkGeometryB);
}

// A separating axis test over the whole interval, with A held still and B given the relative
// velocity. It errs towards overlap: boxes are reported apart only when one axis separates them on
// the same side at the start and at the end. Boxes that just touch, or that pass from one side to
// the other, count as overlapping.
bool NiOBBNode::BoxesOverlap(const NiOBBNode& kA, const NiOBBNode& kB) {
    const NiBox& kBoxA = kA.m_kWorldBox;
    const NiBox& kBoxB = kB.m_kWorldBox;
    const NiPoint3 kD = kBoxB.m_kCenter - kBoxA.m_kCenter;
    const NiPoint3 kV = kB.m_pkRoot->m_kVelocity - kA.m_pkRoot->m_kVelocity;
    // The interval is taken from A's root alone; the one of B's root has no influence.
    const float fT = kA.m_pkRoot->m_fInterval;

    NiPoint3 akAxis[15];
    for (int i = 0; i < 3; i++) {
        akAxis[i] = kBoxA.m_akAxis[i];
        akAxis[3 + i] = kBoxB.m_akAxis[i];
        for (int j = 0; j < 3; j++) {
            akAxis[6 + 3 * i + j] = NiPoint3::Cross(kBoxA.m_akAxis[i], kBoxB.m_akAxis[j]);
        }
    }
    // The axes need no unit length, because the radius and both distances scale alike. A cross
    // product of parallel axes is zero and makes all of them 0, which separates nothing.
    for (const NiPoint3& kL : akAxis) {
        float fR = 0.0f;
        for (int k = 0; k < 3; k++) {
            fR += std::fabs(kBoxA.m_afExtent[k] * kBoxA.m_akAxis[k].Dot(kL));
            fR += std::fabs(kBoxB.m_afExtent[k] * kBoxB.m_akAxis[k].Dot(kL));
        }
        const float fD0 = kD.Dot(kL);
        // With a radius of 2 and a start distance of 5, a relative movement of -2 ends at 3 and
        // the axis separates; a movement of -4 ends at 1 and it does not.
        const float fD1 = fD0 + fT * kV.Dot(kL);
        if ((fD0 > fR && fD1 > fR) || (fD0 < -fR && fD1 < -fR)) {
            return false;
        }
    }
    return true;
}

// The lease of the root's descent stack for one search, or a stack of the search's own while
// another search (one that called back into this tree) holds it.
class NiOBBStepLease {
public:
    // Only the search that finds the flag clear takes the shared stack and later gives it back; a
    // nested one works on m_kOwn and leaves the flag alone. The flag is a plain bool, so it sorts
    // out nested searches, not searches on several threads.
    NiOBBStepLease(std::vector<NiOBBSearchStep>& kShared, bool& bInUse)
        : m_pbInUse(bInUse ? nullptr : &bInUse), m_kSteps(m_pbInUse ? kShared : m_kOwn) {
        if (m_pbInUse) {
            *m_pbInUse = true;
        }
        m_kSteps.clear();
    }
    // Clearing keeps the vector's memory for the next search. As a destructor this also covers the
    // early returns of Test and Find, which leave steps on the stack.
    ~NiOBBStepLease() {
        if (m_pbInUse) {
            m_kSteps.clear();
            *m_pbInUse = false;
        }
    }
    NiOBBStepLease(const NiOBBStepLease&) = delete;
    NiOBBStepLease& operator=(const NiOBBStepLease&) = delete;

    std::vector<NiOBBSearchStep>& Steps() { return m_kSteps; }

private:
    // The order of the members matters: m_kSteps is bound last, after m_pbInUse has decided which
    // stack to use and m_kOwn exists.
    bool* m_pbInUse;
    std::vector<NiOBBSearchStep> m_kOwn;
    std::vector<NiOBBSearchStep>& m_kSteps;
};

// Returns at the first pair of nodes that answers and gives false once all pairs are exhausted.
// The stack is borrowed from this node's root only; the other tree's stack stays free.
bool NiOBBNode::Test(NiOBBNode* pkOther, std::uint32_t uiStampA, std::uint32_t uiStampB,
                     NiAVObject* pkGeometryA, NiAVObject* pkGeometryB, std::int32_t iDepthA,
                     std::int32_t iDepthB) {
    SearchInput kInput;
    kInput.m_uiStampA = uiStampA;
    kInput.m_uiStampB = uiStampB;
    kInput.m_pkGeometryA = pkGeometryA;
    kInput.m_pkGeometryB = pkGeometryB;
    NiOBBStepLease kLease(m_pkRoot->m_kSteps, m_pkRoot->m_bStepsInUse);
    std::vector<NiOBBSearchStep>& kSteps = kLease.Steps();
    kSteps.push_back({this, pkOther, iDepthA, iDepthB});
    while (!kSteps.empty()) {
        // Copied before the pop, since the step pushes onto the same vector and may move its
        // storage.
        const NiOBBSearchStep kStep = kSteps.back();
        kSteps.pop_back();
        if (kStep.m_pkA->TestStep(kStep.m_pkB, kStep.m_iDepthA, kStep.m_iDepthB, kInput, kSteps) ==
            StepResult::ANSWER) {
            return true;
        }
    }
    return false;
}

std::int32_t NiOBBNode::Find(NiOBBNode* pkOther, std::uint32_t uiStampA, std::uint32_t uiStampB,
                             NiAVObject* pkRegisteredA, NiAVObject* pkRegisteredB,
                             NiAVObject* pkGeometryA, NiAVObject* pkGeometryB, std::int32_t iDepthA,
                             std::int32_t iDepthB, bool& bContact) {
    SearchInput kInput;
    kInput.m_uiStampA = uiStampA;
    kInput.m_uiStampB = uiStampB;
    kInput.m_pkRegisteredA = pkRegisteredA;
    kInput.m_pkRegisteredB = pkRegisteredB;
    kInput.m_pkGeometryA = pkGeometryA;
    kInput.m_pkGeometryB = pkGeometryB;
    kInput.m_pbContact = &bContact;
    NiOBBStepLease kLease(m_pkRoot->m_kSteps, m_pkRoot->m_bStepsInUse);
    std::vector<NiOBBSearchStep>& kSteps = kLease.Steps();
    kSteps.push_back({this, pkOther, iDepthA, iDepthB});
    while (!kSteps.empty()) {
        const NiOBBSearchStep kStep = kSteps.back();
        kSteps.pop_back();
        // Starts at 0 for each step, as a step that drops its pair or only pushes children does
        // not write it.
        std::int32_t iResult = 0;
        if (kStep.m_pkA->FindStep(kStep.m_pkB, kStep.m_iDepthA, kStep.m_iDepthB, kInput, kSteps,
                                  iResult) == StepResult::ANSWER) {
            return iResult;
        }
    }
    return 0;
}

// Has no early end: every node whose box the ray meets is visited, and the hits go to the sink in
// descent order, not sorted by distance. The result is 0 in every case.
std::int32_t NiOBBNode::Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                             NiOBBPickSink& kSink, NiAVObject* pkGeometry, std::uint32_t uiStamp,
                             bool& bHit) {
    SearchInput kInput;
    kInput.m_uiStampA = uiStamp;
    kInput.m_pkGeometryA = pkGeometry;
    kInput.m_pkOrigin = &kOrigin;
    kInput.m_pkDirection = &kDirection;
    kInput.m_pkSink = &kSink;
    kInput.m_pbHit = &bHit;
    NiOBBStepLease kLease(m_pkRoot->m_kSteps, m_pkRoot->m_bStepsInUse);
    std::vector<NiOBBSearchStep>& kSteps = kLease.Steps();
    // The stack as a plain array, grown before a step could write past its end.
    constexpr std::size_t FIRST_SIZE = 64;
    kSteps.resize(FIRST_SIZE);
    std::size_t uiCount = 0;
    kSteps[uiCount++] = {this, nullptr, 0, 0};
    while (uiCount > 0) {
        // A step writes at most two entries. With 64 slots and 63 in use only one is free, so the
        // array doubles to 128 before the step runs.
        if (kSteps.size() - uiCount < 2) {
            kSteps.resize(2 * kSteps.size());
        }
        // The copy is needed because the step's first push lands in the very slot just vacated.
        // The data pointer is fetched anew each time, since growing may have moved the array.
        const NiOBBSearchStep kStep = kSteps[--uiCount];
        uiCount += kStep.m_pkA->PickStep(kInput, kSteps.data() + uiCount);
    }
    return 0;
}

NiOBBNode::StepResult NiOBBNode::TestStep(NiOBBNode* pkOther, std::int32_t iDepthA,
                                          std::int32_t iDepthB, const SearchInput& kInput,
                                          std::vector<NiOBBSearchStep>& kSteps) {
    if (!pkOther) {
        return StepResult::DONE;
    }
    UpdateBoxes(*pkOther, kInput);
    if (!BoxesOverlap(*this, *pkOther)) {
        return StepResult::DONE;
    }
    // At the depth limit, or where the range was not split, the overlap of the boxes stands as the
    // answer. Depths of 1 and -1 let the top pair expand once, and its children then answer by
    // their boxes.
    if (iDepthA == 0 || iDepthB == 0 || !HasChildren()) {
        return StepResult::ANSWER;
    }
    NiOBBNode* pkChild0 = m_apkChild[0];
    NiOBBNode* pkChild1 = m_apkChild[1];
    // Only this side can still go down, so the leaf's depth is passed on without being counted.
    if (pkOther->IsLeaf()) {
        kSteps.push_back({pkChild1, pkOther, Deeper(iDepthA), iDepthB});
        kSteps.push_back({pkChild0, pkOther, Deeper(iDepthA), iDepthB});
        return StepResult::EXPANDED;
    }
    if (!pkOther->HasChildren()) {
        return StepResult::ANSWER;
    }
    // Pushed last to first: (0, 0), (0, 1), (1, 0), (1, 1) run in this order.
    NiOBBNode* pkOther0 = pkOther->GetChild(0);
    NiOBBNode* pkOther1 = pkOther->GetChild(1);
    const std::int32_t iNextA = Deeper(iDepthA);
    const std::int32_t iNextB = Deeper(iDepthB);
    kSteps.push_back({pkChild1, pkOther1, iNextA, iNextB});
    kSteps.push_back({pkChild1, pkOther0, iNextA, iNextB});
    kSteps.push_back({pkChild0, pkOther1, iNextA, iNextB});
    kSteps.push_back({pkChild0, pkOther0, iNextA, iNextB});
    return StepResult::EXPANDED;
}

// Goes down this tree first and keeps pkOther whole; once a leaf of this tree is reached,
// NiOBBLeaf::FindStep goes down the other one. Where this side cannot descend, the contact is
// sought between the two nodes' boxes.
NiOBBNode::StepResult NiOBBNode::FindStep(NiOBBNode* pkOther, std::int32_t iDepthA,
                                          std::int32_t iDepthB, const SearchInput& kInput,
                                          std::vector<NiOBBSearchStep>& kSteps,
                                          std::int32_t& iResult) {
    if (!pkOther) {
        return StepResult::DONE;
    }
    UpdateBoxes(*pkOther, kInput);
    if (!BoxesOverlap(*this, *pkOther)) {
        return StepResult::DONE;
    }
    if (iDepthA != 0 && iDepthB != 0 && HasChildren()) {
        kSteps.push_back({m_apkChild[1], pkOther, Deeper(iDepthA), iDepthB});
        kSteps.push_back({m_apkChild[0], pkOther, Deeper(iDepthA), iDepthB});
        return StepResult::EXPANDED;
    }
    iResult = FindBoxContact(pkOther, kInput.m_pkRegisteredA, kInput.m_pkRegisteredB,
                             kInput.m_pkGeometryA, kInput.m_pkGeometryB, *kInput.m_pbContact);
    // A result below 1 does not end the search; the remaining pairs are still tried.
    return iResult >= 1 ? StepResult::ANSWER : StepResult::DONE;
}

// The caller provides room for two entries at pkPush. Only leaves test a triangle, so a node left
// unsplit contributes no hit even if the ray meets its box.
std::uint32_t NiOBBNode::PickStep(const SearchInput& kInput, NiOBBSearchStep* pkPush) {
    UpdateWorldBox(kInput.m_uiStampA, kInput.m_pkGeometryA);
    if (!m_kWorldBox.IntersectsRay(*kInput.m_pkOrigin, *kInput.m_pkDirection)) {
        return 0;
    }
    std::uint32_t uiPushed = 0;
    // Runs backwards so that child 0 ends up on top of the stack and is visited first, the order
    // in which the nodes lie in the block.
    for (int i = 1; i >= 0; i--) {
        if (m_apkChild[i]) {
            PrefetchNode(m_apkChild[i]);
            pkPush[uiPushed++] = {m_apkChild[i], nullptr, 0, 0};
        }
    }
    return uiPushed;
}

// Takes the box axes straight from the triangle instead of a covariance: the first edge, the part
// of the second edge at right angles to it, and their cross product. Corners (0,0,0), (4,0,0) and
// (1,3,0) give extents 2, 1.5 and 0 around the centre (2, 1.5, 0). The vertex pointers are kept,
// so later changes to the world vertices are seen by the leaf, while the model box is not
// refitted.
NiOBBLeaf::NiOBBLeaf(NiOBBTreeRoot* pkRoot, const std::uint16_t* pusTriList,
                     NiPoint3* pkModelVertex, NiPoint3* pkWorldVertex, std::uint16_t usTriangle)
    : NiOBBNode(pkRoot), m_usTriangle(usTriangle) {
    const std::uint32_t uiFirst = 3u * usTriangle;
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        m_apkVertex[ui] = pkWorldVertex + pusTriList[uiFirst + ui];
        m_apkModelVertex[ui] = pkModelVertex + pusTriList[uiFirst + ui];
    }
    const NiPoint3& kP0 = *m_apkModelVertex[0];
    const NiPoint3& kP1 = *m_apkModelVertex[1];
    const NiPoint3& kP2 = *m_apkModelVertex[2];
    const NiPoint3 kCenter = (kP0 + kP1 + kP2) * ONE_THIRD;

    NiPoint3 akAxis[3];
    akAxis[0] = kP1 - kP0;
    akAxis[0].Normalize();
    const NiPoint3 kEdge2 = kP2 - kP0;
    // Subtracting the projection onto the first axis leaves the part perpendicular to it; without
    // this the axes would not form the right-angled frame a box needs.
    akAxis[1] = kEdge2 - kEdge2.Dot(akAxis[0]) * akAxis[0];
    akAxis[1].Normalize();
    akAxis[2] = NiPoint3::Cross(akAxis[0], akAxis[1]);

    FitAlongAxes(m_kModelBox, kCenter, akAxis, 3,
                 [&](std::uint32_t ui) -> const NiPoint3& { return *m_apkModelVertex[ui]; });
    m_kWorldBox = m_kModelBox;
}

// Test never compares triangles: when both nodes are leaves, the overlap of their boxes is the
// answer.
NiOBBNode::StepResult NiOBBLeaf::TestStep(NiOBBNode* pkOther, std::int32_t iDepthA,
                                          std::int32_t iDepthB, const SearchInput& kInput,
                                          std::vector<NiOBBSearchStep>& kSteps) {
    if (!pkOther) {
        return StepResult::DONE;
    }
    UpdateBoxes(*pkOther, kInput);
    if (!BoxesOverlap(*this, *pkOther)) {
        return StepResult::DONE;
    }
    if (iDepthA == 0 || iDepthB == 0 || pkOther->IsLeaf() || !pkOther->HasChildren()) {
        return StepResult::ANSWER;
    }
    // The leaf stays on its side while the other tree descends, so only the other depth counts
    // down.
    kSteps.push_back({this, pkOther->GetChild(1), iDepthA, Deeper(iDepthB)});
    kSteps.push_back({this, pkOther->GetChild(0), iDepthA, Deeper(iDepthB)});
    return StepResult::EXPANDED;
}

NiOBBNode::StepResult NiOBBLeaf::FindStep(NiOBBNode* pkOther, std::int32_t iDepthA,
                                          std::int32_t iDepthB, const SearchInput& kInput,
                                          std::vector<NiOBBSearchStep>& kSteps,
                                          std::int32_t& iResult) {
    if (!pkOther) {
        return StepResult::DONE;
    }
    UpdateBoxes(*pkOther, kInput);
    if (!BoxesOverlap(*this, *pkOther)) {
        return StepResult::DONE;
    }
    // Against an inner node only the other side's depth decides whether to go on. If it is used
    // up, or the node has no children, the contact is taken from the boxes.
    if (!pkOther->IsLeaf()) {
        if (iDepthB != 0 && pkOther->HasChildren()) {
            kSteps.push_back({this, pkOther->GetChild(1), iDepthA, Deeper(iDepthB)});
            kSteps.push_back({this, pkOther->GetChild(0), iDepthA, Deeper(iDepthB)});
            return StepResult::EXPANDED;
        }
        iResult = FindBoxContact(pkOther, kInput.m_pkRegisteredA, kInput.m_pkRegisteredB,
                                 kInput.m_pkGeometryA, kInput.m_pkGeometryB, *kInput.m_pbContact);
    } else if (iDepthA < 0 && iDepthB < 0) {
        iResult = FindTriangleContact(static_cast<NiOBBLeaf*>(pkOther), kInput.m_pkRegisteredA,
                                      kInput.m_pkRegisteredB, kInput.m_pkGeometryA,
                                      kInput.m_pkGeometryB, *kInput.m_pbContact);
    } else {
        iResult = FindBoxContact(pkOther, kInput.m_pkRegisteredA, kInput.m_pkRegisteredB,
                                 kInput.m_pkGeometryA, kInput.m_pkGeometryB, *kInput.m_pbContact);
    }
    return iResult >= 1 ? StepResult::ANSWER : StepResult::DONE;
}

// Tests the ray against the triangle itself, without asking the box first, as the triangle test
// decides anyway. The corners are the world vertices, so point and normal come out in world space
// with no further transform.
std::uint32_t NiOBBLeaf::PickStep(const SearchInput& kInput, NiOBBSearchStep* /*pkPush*/) {
    UpdateWorldBox(kInput.m_uiStampA, kInput.m_pkGeometryA);
    NiOBBPickSink& kSink = *kInput.m_pkSink;
    NiPoint3 kPoint;
    float fT = 0.0f;
    float fU = 0.0f;
    float fV = 0.0f;
    const NiPoint3& kP0 = *m_apkVertex[0];
    const NiPoint3& kP1 = *m_apkVertex[1];
    const NiPoint3& kP2 = *m_apkVertex[2];
    const bool bHit = IntersectRayTriangle(*kInput.m_pkOrigin, *kInput.m_pkDirection, kP0, kP1, kP2,
                                           kSink.GetFrontOnly(), kPoint, fT, fU, fV);
    *kInput.m_pbHit = bHit;
    if (bHit) {
        if (kSink.GetWantNormals()) {
            // Worked out only on request and only for a hit. Its direction follows the order of
            // the corners, so swapping two of them would turn it round.
            const NiPoint3 kNormal = NiPoint3::NormalizedCross(kP1 - kP0, kP2 - kP0);
            kSink.AddTriangleHit(kInput.m_pkGeometryA, *this, kPoint, fT, fU, fV, &kNormal);
        } else {
            kSink.AddTriangleHit(kInput.m_pkGeometryA, *this, kPoint, fT, fU, fV, nullptr);
        }
    }
    return 0;
}
