#pragma once

// The scene quadtree: the static objects of a map hang in a tree of plain node cells laid over
// the ground plane, so that culling and the selective update can pass over whole regions.
// Cells are made on demand and known by their name ">". Levels count from 1 at the root; a
// cell at level k covers size >> (k - 1) grid cells along each axis, and its four quadrants
// are its children (0, 0), (1, 0), (0, 1), (1, 1), index qx + 2 qy.
// Beside the tree: the pruner of empty cells and the collector of cells far from a point.

#include <cstdint>

#include "engine-ext/NodeVisitor.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/scene/NiNode.h"

class NiAVObject;

class SceneQuadTree {
public:
    // The name of every cell.
    static constexpr const char* kCellName = ">";
    // The coordinate range of the level computation, whatever the grid size.
    static constexpr std::int32_t kLevelRange = 512;

    // SceneQuadTree
    //   An empty tree: no root, every field 0.
    SceneQuadTree();

    // Init
    //   Stores the deepest level, the grid size (in cells along each axis), the world units per
    //   cell and the root (not counted: it belongs to the scene), and counts the significant
    //   bits of the size (0 for a size of 0 or below). Four zeros reset the tree.
    void Init(std::int32_t iMaxDepth, std::int32_t iSize, float fCellSize, NiNode* pkRoot);

    // GetLevel
    //   The level of the smallest cell holding the rectangle of grid coordinates, at most the
    //   deepest level. Coordinates are clamped to 0..512 first; with bStrict a coordinate that
    //   had to be clamped answers -1.
    std::int32_t GetLevel(std::int32_t iX0, std::int32_t iX1, std::int32_t iY0, std::int32_t iY1,
                          bool bStrict) const;

    // GetCell
    //   The cell at iLevel holding the grid coordinate, creating four cells below every cell
    //   passed that has fewer than four children. Null below level 0 or without a root; the
    //   root at level 0. The descent stops early at a quadrant that is not a cell.
    NiNode* GetCell(std::int32_t iLevel, std::int32_t iGridX, std::int32_t iGridY);

    // Insert
    //   Attaches pkObject (first free slot) to the cell that holds its world bound and returns
    //   the cell; null for a null object or when there is no cell.
    NiNode* Insert(NiAVObject* pkObject);

    // PruneEmpty
    //   One walk of the tree that detaches every cell without children at the moment it is
    //   visited. False without a root.
    bool PruneEmpty();

    // The deepest level objects are placed at.
    std::int32_t m_iMaxDepth;
    // The significant bits of the grid size (512 gives 10).
    std::int32_t m_iLevels;
    // The grid size in cells, x and y; only x is read.
    std::int32_t m_iSize[2];
    // World units per grid cell, x and y; only x is read.
    float m_fCellSize[2];
    // The tree's root, a node of the scene.
    NiNode* m_pkRoot;

private:
    // CreateCell
    //   A new cell: no child slots, the name ">", selective update and its rigid bit on, the
    //   transform and property-controller bits off.
    static NiNode* CreateCell();
};

// Detaches the cells without children; a cell emptied later in the same walk stays.
class EmptyCellPruner : public NodeVisitor {
public:
    EmptyCellPruner();
    ~EmptyCellPruner() override;

    // Visit
    //   A childless node named ">" with a parent is detached and not descended into (SKIP);
    //   anything else CONTINUE.
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;
};

// The walk argument of FarCellCollector: the cells switched off, then the square's centre and
// half-size.
struct FarCellArgument {
    NiRefPtrArray<NiNode> m_kCells;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    float m_fHalfSize = 0.0f;
};

// Switches off the selective update of the cells whose world bound lies wholly outside a
// square around a point. The owner sets the flag again on the collected cells and empties the
// array before each walk (started at depth -1 over NiNode), then updates the scene.
class FarCellCollector : public NodeVisitor {
public:
    FarCellCollector();
    ~FarCellCollector() override;

    // Visit
    //   pvArgument is a FarCellArgument. A null object or argument STOP; a non-node SKIP; a
    //   node not named ">" CONTINUE. A cell outside the square is not descended into (SKIP)
    //   and, when its selective update was on, has it cleared and is appended; a cell
    //   overlapping the square CONTINUE.
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;
};
