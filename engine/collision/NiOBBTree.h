#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/NiBox.h"
#include "engine/collision/NiCollisionRecord.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiTransform.h"

class NiAVObject;
class NiOBBLeaf;
class NiOBBNode;
class NiOBBPickSink;
class NiOBBTreeTestAccess;

// One pending pair of nodes of a descent (for a pick, node B is null) with the depths left on
// each side.
struct NiOBBSearchStep {
    NiOBBNode* m_pkA;
    NiOBBNode* m_pkB;
    std::int32_t m_iDepthA;
    std::int32_t m_iDepthB;
};

// The oriented-box tree over the triangles of one geometry. The root owns the tree's nodes, all
// in one block laid out in descent order (each node followed by its child 0's subtree, then its
// child 1's), so that a descent reads the nodes it visits from a few neighbouring cache lines
// rather than from allocations spread over the heap; and the state of the current search: the
// interval length, the geometry's world velocity, the last world transform given and a stamp that
// counts the changes of that transform. Nodes keep a box in model space and one in world space; a
// world box is brought up to date lazily when its stamp differs from its root's. Two moving trees
// are searched for first contacts (Find), for overlap only (Test), and a tree is picked with rays
// (Pick). Every descent walks the nodes with a stack of its own rather than the call stack, so a
// tree as deep as a 16-bit mesh can make it (65,535 levels) is searched in the same order without
// exhausting the thread's stack.
class NiOBBTreeRoot {
public:
    // Create
    //   The tree over usTriangles triangles of pusTriList (three vertex indices each) with the
    //   geometry's model vertices and the collision data's world vertices (usVertices of each,
    //   same indexing), splitting ranges of more than iSplitThreshold triangles. Null for no
    //   triangles, for an index not below usVertices, for missing arrays, or when memory runs
    //   out. One triangle makes a single leaf; more make an inner node over all of them.
    static std::unique_ptr<NiOBBTreeRoot>
    Create(std::uint16_t usTriangles, const std::uint16_t* pusTriList, std::uint16_t usVertices,
           NiPoint3* pkModelVertex, NiPoint3* pkWorldVertex, std::int32_t iSplitThreshold);

    // Create
    //   The same tree, for a caller that builds its tree again (its triangles or vertices
    //   changed) and hands in the old one, spOld: the old tree goes either way, and when spOld
    //   is a built tree whose node block holds the new tree, and not more than twice over, the
    //   new tree is spOld again, its nodes in that block and its search state as new (identity
    //   transform, stamp 0), so that a steady rebuild takes no node memory from the heap. Null
    //   in the same cases as above.
    static std::unique_ptr<NiOBBTreeRoot>
    Create(std::uint16_t usTriangles, const std::uint16_t* pusTriList, std::uint16_t usVertices,
           NiPoint3* pkModelVertex, NiPoint3* pkWorldVertex, std::int32_t iSplitThreshold,
           std::unique_ptr<NiOBBTreeRoot> spOld);

    // ~NiOBBTreeRoot
    //   Destroys every node of the block, without recursion.
    virtual ~NiOBBTreeRoot();

    NiOBBTreeRoot(const NiOBBTreeRoot&) = delete;
    NiOBBTreeRoot& operator=(const NiOBBTreeRoot&) = delete;

    // Test
    //   Whether the boxes of this tree (on pkGeometryA) and pkOther (on pkGeometryB) overlap
    //   during the interval, descending at most iDepthA and iDepthB levels (negative: no
    //   limit, 0: the top boxes only). Triangles are never compared. False for null or this
    //   tree itself.
    virtual bool Test(NiOBBTreeRoot* pkOther, NiAVObject* pkGeometryA, NiAVObject* pkGeometryB,
                      std::int32_t iDepthA, std::int32_t iDepthB);

    // Find
    //   Searches this tree against pkOther for contacts and reports each to the callbacks of
    //   both sides (bContact becomes true when one was reported). Answers 0 when the search
    //   ran to its end (or for null or this tree itself), else the callback result, 1 or 2,
    //   that ended it. Triangle contacts come only between leaves with both depths negative.
    virtual std::int32_t Find(NiOBBTreeRoot* pkOther, NiAVObject* pkRegisteredA,
                              NiAVObject* pkRegisteredB, NiAVObject* pkGeometryA,
                              NiAVObject* pkGeometryB, std::int32_t iDepthA, std::int32_t iDepthB,
                              bool& bContact);

    // Pick
    //   Casts the ray kOrigin + t kDirection (t >= 0) at the triangles of pkGeometry, reporting
    //   every hit triangle to kSink in the order of the descent (child 0 before child 1).
    //   Takes pkGeometry's world transform first (see SetWorldTransform); the caller keeps
    //   the world vertices current. bHit holds whether the last triangle tested was hit.
    //   Always 0: every hit is collected.
    virtual std::int32_t Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                              NiOBBPickSink& kSink, NiAVObject* pkGeometry, bool& bHit);

    // SetWorldTransform
    //   Stores kWorld and advances the update stamp when it differs from the stored transform
    //   (rotation, translation or scale); nothing otherwise.
    void SetWorldTransform(const NiTransform& kWorld);

    // GetWorldTransform / GetUpdateStamp
    //   The last world transform given (identity at first) and the count of its changes.
    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    std::uint32_t GetUpdateStamp() const { return m_uiUpdateStamp; }

    // GetInterval / SetInterval, GetVelocity / SetVelocity
    //   The length of the current search's interval and the geometry's world velocity during
    //   it; the collision data writes both before each search.
    float GetInterval() const { return m_fInterval; }
    void SetInterval(float fInterval) { m_fInterval = fInterval; }
    const NiPoint3& GetVelocity() const { return m_kVelocity; }
    void SetVelocity(const NiPoint3& kVelocity) { m_kVelocity = kVelocity; }

    // GetTopNode
    //   The top node (an inner node or, for one triangle, a leaf).
    NiOBBNode* GetTopNode() const { return m_pkTop; }

    // GetNodeCount / GetNodeBlockBytes / GetNodeBlockCapacity
    //   The nodes of the block and the bytes they take, in descent order from the top node;
    //   the bytes of the block itself.
    std::uint32_t GetNodeCount() const { return m_uiNodeCount; }
    std::size_t GetNodeBlockBytes() const { return m_uiBlockUsed; }
    std::size_t GetNodeBlockCapacity() const { return m_uiBlockSize; }

    // ReportContact
    //   Calls the callback of each side of kRecord: side A's is that of registered object A's
    //   collision data, or geometry object A's when registered A has none (none at all when
    //   registered A is null); side B's likewise, called with the record turned to B's point of
    //   view and turned back afterwards. Answers 2 when either answered 2, else 1 when either
    //   answered another non-zero value, else 0.
    static std::int32_t ReportContact(NiCollisionRecord& kRecord);

private:
    friend class NiOBBNode;
    friend class NiOBBTreeTestAccess;

    // The partition of a build step (NiOBBNode::SplitTriangles, or another for the tests).
    using SplitFunction = void (*)(const NiBox& kBox, const NiPoint3* pkCentroids,
                                   std::int32_t iFirst, std::int32_t iLast,
                                   const std::uint16_t* pusIndex, std::uint16_t* pusOut,
                                   std::int32_t& iLeftEnd, std::int32_t& iRightStart);

protected:
    NiOBBTreeRoot();

private:
    // Build
    //   Create with the partition pfnSplit; the arguments are checked.
    static std::unique_ptr<NiOBBTreeRoot>
    Build(std::uint16_t usTriangles, const std::uint16_t* pusTriList, NiPoint3* pkModelVertex,
          NiPoint3* pkWorldVertex, std::int32_t iSplitThreshold, SplitFunction pfnSplit,
          std::unique_ptr<NiOBBTreeRoot> spOld = nullptr);

    // IsValidInput
    //   Whether Create may build over these arguments.
    static bool IsValidInput(std::uint16_t usTriangles, const std::uint16_t* pusTriList,
                             std::uint16_t usVertices, const NiPoint3* pkModelVertex,
                             const NiPoint3* pkWorldVertex);

    // BlockBytesFor
    //   The bytes of a node block for a tree over uiTriangles triangles (at least one).
    static std::size_t BlockBytesFor(std::uint32_t uiTriangles);

    // DestroyNodes
    //   Destroys every node of the block and leaves the block empty (its memory stays).
    void DestroyNodes();

    // NewNode / NewLeaf
    //   The next node of the block, constructed in place; the block was sized for the tree.
    NiOBBNode* NewNode();
    NiOBBLeaf* NewLeaf(const std::uint16_t* pusTriList, NiPoint3* pkModelVertex,
                       NiPoint3* pkWorldVertex, std::uint16_t usTriangle);

    NiOBBNode* m_pkTop = nullptr;
    // The node block: m_uiBlockUsed of its m_uiBlockSize bytes hold m_uiNodeCount nodes.
    std::unique_ptr<unsigned char[]> m_spBlock;
    std::size_t m_uiBlockSize = 0;
    std::size_t m_uiBlockUsed = 0;
    std::uint32_t m_uiNodeCount = 0;
    float m_fInterval = 0.0f;
    NiPoint3 m_kVelocity = NiPoint3::ZERO;
    NiTransform m_kWorld;
    std::uint32_t m_uiUpdateStamp = 0;
    // The stack of the descents, kept between searches so that a steady search allocates
    // nothing; a search started from a callback during another uses a stack of its own.
    std::vector<NiOBBSearchStep> m_kSteps;
    bool m_bStepsInUse = false;
};

// An inner node of the tree: a box over the triangles below it and two children (an inner node
// or a leaf each), or none for a range the build did not split (a childless inner node, which
// keeps its box but no triangles). The children belong to the root's block (or, for a tree put
// together by hand, to whoever made them): a node does not own them.
class NiOBBNode {
public:
    // NiOBBNode
    //   A node of pkRoot with the default box, no children and world stamp 0.
    explicit NiOBBNode(NiOBBTreeRoot* pkRoot);

    // ~NiOBBNode
    //   Nothing below goes with it.
    virtual ~NiOBBNode();

    NiOBBNode(const NiOBBNode&) = delete;
    NiOBBNode& operator=(const NiOBBNode&) = delete;

    // IsLeaf
    //   False here.
    virtual bool IsLeaf() const { return false; }

    // Test / Find / Pick
    //   The descents of NiOBBTreeRoot from this node against pkOther (or, for Pick, alone),
    //   with the update stamps each side's world boxes are valid for.
    bool Test(NiOBBNode* pkOther, std::uint32_t uiStampA, std::uint32_t uiStampB,
              NiAVObject* pkGeometryA, NiAVObject* pkGeometryB, std::int32_t iDepthA,
              std::int32_t iDepthB);
    std::int32_t Find(NiOBBNode* pkOther, std::uint32_t uiStampA, std::uint32_t uiStampB,
                      NiAVObject* pkRegisteredA, NiAVObject* pkRegisteredB, NiAVObject* pkGeometryA,
                      NiAVObject* pkGeometryB, std::int32_t iDepthA, std::int32_t iDepthB,
                      bool& bContact);
    std::int32_t Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiOBBPickSink& kSink,
                      NiAVObject* pkGeometry, std::uint32_t uiStamp, bool& bHit);

    // HasChildren
    //   Whether either child is set (both are, or neither).
    bool HasChildren() const { return m_apkChild[0] || m_apkChild[1]; }

    // GetChild
    //   Child 0 or 1, or null.
    NiOBBNode* GetChild(int iIndex) const { return m_apkChild[iIndex]; }

    // GetModelBox / GetWorldBox / GetWorldStamp / GetRoot
    //   The box in model space, the box in world space as last computed, the stamp it was
    //   computed for, and the owning root.
    const NiBox& GetModelBox() const { return m_kModelBox; }
    const NiBox& GetWorldBox() const { return m_kWorldBox; }
    std::uint32_t GetWorldStamp() const { return m_uiWorldStamp; }
    NiOBBTreeRoot* GetRoot() const { return m_pkRoot; }

    // UpdateWorldBox
    //   When the world box is not valid for uiStamp, recomputes it from the model box under
    //   pkGeometry's world transform (the root's stored one without a geometry) and keeps the
    //   stamp.
    void UpdateWorldBox(std::uint32_t uiStamp, const NiAVObject* pkGeometry);

    // BoxesOverlap
    //   Whether the world boxes of kA and kB, each moving with its root's velocity over A's
    //   root's interval, are not kept apart on one side of any of the fifteen separating axes
    //   at both ends of the interval. Touching counts as overlapping.
    static bool BoxesOverlap(const NiOBBNode& kA, const NiOBBNode& kB);

    // FindBoxContact
    //   The contact of this node's world box (side A) with pkOther's (side B) during the
    //   interval, reported through NiOBBTreeRoot::ReportContact with a normal per box and no
    //   triangles; bContact becomes true. 0 when the boxes do not touch (nothing reported),
    //   else the report's answer.
    std::int32_t FindBoxContact(NiOBBNode* pkOther, NiAVObject* pkRegisteredA,
                                NiAVObject* pkRegisteredB, NiAVObject* pkGeometryA,
                                NiAVObject* pkGeometryB, bool& bContact);

    // SplitTriangles
    //   Partitions the triangles pusIndex[iFirst..iLast] into pusOut by the side of the plane
    //   through kBox's centre across axis 0, else 1, else 2 (the first that leaves both parts
    //   non-empty) on which each centroid lies: the far side goes left in order, the near side
    //   right in reverse order, a centroid on the plane left up to the middle position and
    //   right after it. Without such an axis the range is halved in its order. The left part
    //   is iFirst..iLeftEnd, the right part iRightStart..iLast.
    static void SplitTriangles(const NiBox& kBox, const NiPoint3* pkCentroids, std::int32_t iFirst,
                               std::int32_t iLast, const std::uint16_t* pusIndex,
                               std::uint16_t* pusOut, std::int32_t& iLeftEnd,
                               std::int32_t& iRightStart);

protected:
    friend class NiOBBTreeRoot;
    friend class NiOBBTreeTestAccess;

    // What a build step reads: the triangles, the vertices, the per-triangle areas and
    // centroids, and the threshold.
    struct BuildInput;
    // What a descent step reads besides its pair.
    struct SearchInput;

    // What one step of a descent did with its pair.
    enum class StepResult { DONE, EXPANDED, ANSWER };

    // ComputeCovariance
    //   The area-weighted mean of the centroids of pusIndex[iFirst..iLast] (kMean) and their
    //   covariance; the mean also becomes the provisional box centre.
    void ComputeCovariance(const BuildInput& kInput, std::int32_t iFirst, std::int32_t iLast,
                           const std::uint16_t* pusIndex, NiPoint3& kMean, float aafC[3][3]);

    // FitToTriangles
    //   Fits the model box to pusIndex[iFirst..iLast]: the covariance's eigenvectors as axes
    //   with the tightest extents along them; the world box becomes the model box.
    void FitToTriangles(const BuildInput& kInput, std::int32_t iFirst, std::int32_t iLast,
                        const std::uint16_t* pusIndex);

    // TestStep / FindStep
    //   One pair of a descent: DONE when nothing more comes of it, EXPANDED when the pairs
    //   below were pushed onto kSteps (first to run last), ANSWER when it decides the descent
    //   (Test: true; Find: iResult, a callback's 1 or 2 that ends the search).
    // PickStep
    //   One node of a ray descent: writes the children still to descend (at most two, the
    //   first to run last) from pkPush on and answers how many.
    virtual StepResult TestStep(NiOBBNode* pkOther, std::int32_t iDepthA, std::int32_t iDepthB,
                                const SearchInput& kInput, std::vector<NiOBBSearchStep>& kSteps);
    virtual StepResult FindStep(NiOBBNode* pkOther, std::int32_t iDepthA, std::int32_t iDepthB,
                                const SearchInput& kInput, std::vector<NiOBBSearchStep>& kSteps,
                                std::int32_t& iResult);
    virtual std::uint32_t PickStep(const SearchInput& kInput, NiOBBSearchStep* pkPush);

    // UpdateBoxes
    //   Brings this node's world box (side A) and pkOther's (side B) up to date.
    void UpdateBoxes(NiOBBNode& kOther, const SearchInput& kInput);

    // What a descent reads of every node it visits comes first.
    NiBox m_kWorldBox;
    std::uint32_t m_uiWorldStamp = 0;
    NiOBBNode* m_apkChild[2] = {nullptr, nullptr};
    NiOBBTreeRoot* m_pkRoot;
    NiBox m_kModelBox;
};

// A node for exactly one triangle: it points at the triangle's three world positions in the
// collision data's world-vertex array (which the collision data keeps current) and at the same
// vertices in the geometry's model vertices; it never copies positions. Its box is flat across
// the triangle's plane. It has no children.
class NiOBBLeaf : public NiOBBNode {
public:
    // NiOBBLeaf
    //   The leaf of triangle usTriangle of pusTriList (indices checked by the caller) with the
    //   box fitted along its first edge and its plane.
    NiOBBLeaf(NiOBBTreeRoot* pkRoot, const std::uint16_t* pusTriList, NiPoint3* pkModelVertex,
              NiPoint3* pkWorldVertex, std::uint16_t usTriangle);

    // IsLeaf
    //   True.
    bool IsLeaf() const override { return true; }

    // GetWorldTriangle / GetModelTriangle
    //   The three pointers to the triangle's world positions and to its model positions, as a
    //   contact record carries them.
    NiPoint3** GetWorldTriangle() { return m_apkVertex; }
    NiPoint3** GetModelTriangle() { return m_apkModelVertex; }

    // GetTriangle
    //   The triangle's index in the list the tree was built from.
    std::uint16_t GetTriangle() const { return m_usTriangle; }

    // FindTriangleContact
    //   The first contact of this leaf's triangle (side A) with pkOther's (side B) during the
    //   interval, reported with both triangles (world and model space) and the normals of the
    //   two leaves' planes; bContact becomes true. 0 when they do not touch (nothing
    //   reported), else the report's answer.
    std::int32_t FindTriangleContact(NiOBBLeaf* pkOther, NiAVObject* pkRegisteredA,
                                     NiAVObject* pkRegisteredB, NiAVObject* pkGeometryA,
                                     NiAVObject* pkGeometryB, bool& bContact);

    // FirstTriangleContact
    //   Whether the triangles of kA and kB, moving with their roots' velocities from their
    //   current world positions, touch within A's root's interval; then the earliest time and
    //   the world point there. Equal times in both directions take A's edges against B.
    static bool FirstTriangleContact(const NiOBBLeaf& kA, const NiOBBLeaf& kB, float& fTime,
                                     NiPoint3& kPoint);

protected:
    StepResult TestStep(NiOBBNode* pkOther, std::int32_t iDepthA, std::int32_t iDepthB,
                        const SearchInput& kInput, std::vector<NiOBBSearchStep>& kSteps) override;
    StepResult FindStep(NiOBBNode* pkOther, std::int32_t iDepthA, std::int32_t iDepthB,
                        const SearchInput& kInput, std::vector<NiOBBSearchStep>& kSteps,
                        std::int32_t& iResult) override;
    std::uint32_t PickStep(const SearchInput& kInput, NiOBBSearchStep* pkPush) override;

private:
    // First, where it fits into the end of the inner node's part.
    std::uint16_t m_usTriangle;
    NiPoint3* m_apkVertex[3];
    NiPoint3* m_apkModelVertex[3];
};
