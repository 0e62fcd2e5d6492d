/*
 * Places scene objects in a quadtree by the size and position of their bounds, and walks that tree
 * to thin it or to switch far cells off. Init must come first, since Insert scales by its cell
 * size and GetCell descends from its root. Insert turns a world bound into grid coordinates, asks
 * GetLevel how deep the object fits and has GetCell find or build the cell. The two visitors
 * recognise cells by name alone and need no SceneQuadTree object.
 */
#include "engine-ext/SceneQuadTree.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/math/NiBound.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

// TruncateToInt
//   fValue truncated toward zero; values past the i32 range are held at its ends, not-a-number
//   gives 0 (a bound can be anything, and the conversion itself must stay defined).
std::int32_t TruncateToInt(float fValue) {
    // Must come first: ordered comparisons with not-a-number are false, so it would otherwise
    // reach the cast.
    if (std::isnan(fValue)) {
        return 0;
    }
    constexpr float kLow = -2147483648.0f;
    constexpr float kHigh = 2147483520.0f; // the largest float below 2^31
    if (fValue <= kLow) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (fValue >= kHigh) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(fValue);
}

bool IsCellName(const char* pcName) {
    return pcName != nullptr && std::strcmp(pcName, SceneQuadTree::kCellName) == 0;
}

} // namespace

SceneQuadTree::SceneQuadTree()
    : m_iMaxDepth(0), m_iLevels(0), m_iSize{0, 0}, m_fCellSize{0.0f, 0.0f}, m_pkRoot(nullptr) {}

void SceneQuadTree::Init(std::int32_t iMaxDepth, std::int32_t iSize, float fCellSize,
                         NiNode* pkRoot) {
    m_iMaxDepth = iMaxDepth;
    m_iSize[0] = iSize;
    m_iSize[1] = iSize;
    m_fCellSize[0] = fCellSize;
    m_fCellSize[1] = fCellSize;
    m_pkRoot = pkRoot;
    m_iLevels = 0;
    // Each pass drops one bit, so 300 counts 9 just as 256 does. No cell is made here.
    for (std::int32_t i = iSize; i > 0; i >>= 1) {
        m_iLevels++;
    }
}

std::int32_t SceneQuadTree::GetLevel(std::int32_t iX0, std::int32_t iX1, std::int32_t iY0,
                                     std::int32_t iY1, bool bStrict) const {
    bool bClamped = false;
    std::int32_t* apiValues[4] = {&iX0, &iX1, &iY0, &iY1};
    // The clamp also keeps the loop below finite: a negative difference would shift down to -1 and
    // stay there.
    for (std::int32_t* piValue : apiValues) {
        if (*piValue < 0) {
            *piValue = 0;
            bClamped = true;
        } else if (*piValue > kLevelRange) {
            *piValue = kLevelRange;
            bClamped = true;
        }
    }
    if (bClamped && bStrict) {
        return -1;
    }
    std::int32_t iDx = iX0 ^ iX1;
    std::int32_t iDy = iY0 ^ iY1;
    std::int32_t iLevel = m_iLevels;
    // The highest differing bit tells how far up the two ends part. With 10 levels, 5 and 6 give 5
    // ^ 6 = 3, which takes two shifts to clear, so the level is 8: a cell of 4 grid cells, 4 to 7.
    while (iDx + iDy != 0) {
        iDx >>= 1;
        iDy >>= 1;
        iLevel--;
    }
    return iLevel < m_iMaxDepth ? iLevel : m_iMaxDepth;
}

NiNode* SceneQuadTree::GetCell(std::int32_t iLevel, std::int32_t iGridX, std::int32_t iGridY) {
    if (iLevel < 0 || m_pkRoot == nullptr) {
        return nullptr;
    }
    if (iLevel < 1) {
        return m_pkRoot;
    }
    const std::int32_t iSize = m_iSize[0];
    NiNode* pkCell = m_pkRoot;
    std::int32_t i = 0;
    // Each round wraps the point into the current cell and picks a quadrant. For size 512, level 3
    // and the point (300, 40), the first round has half 256 and picks index 1; the second wraps
    // 300 to 44, has half 128 and picks index 0; the third returns the cell covering x 256 to 383
    // and y 0 to 127.
    for (;;) {
        // A grid too small for the level (or no grid) ends the descent where it is.
        const std::int32_t iSpan = i < 31 ? iSize >> i : 0;
        if (iSpan <= 0) {
            return pkCell;
        }
        iGridX %= iSpan;
        iGridY %= iSpan;
        i++;
        const std::int32_t iHalf = iSize >> i;
        if (iHalf <= 0) {
            return pkCell;
        }
        const std::int32_t iQx = iGridX / iHalf;
        const std::int32_t iQy = iGridY / iHalf;
        // Four new cells even below a cell that has one to three children.
        if (pkCell->GetEffectiveChildCount() < 4) {
            for (int iNew = 0; iNew < 4; iNew++) {
                pkCell->AttachChild(CreateCell(), true);
            }
        }
        // Checked after the children are made, so the returned cell has them too; in a new cell
        // they hold slots 0 to 3 before an object is attached.
        if (i == iLevel) {
            return pkCell;
        }
        const std::int64_t iIndex = static_cast<std::int64_t>(iQx) + 2 * std::int64_t{iQy};
        // A negative coordinate keeps its sign through %, so x = -300 with y = 0 in a grid of 512
        // gives index -1, and the descent ends at the current cell.
        if (iIndex < 0 || iIndex >= pkCell->GetChildCount()) {
            return pkCell;
        }
        NiNode* pkChild = NiDynamicCast<NiNode>(pkCell->GetAt(static_cast<std::uint32_t>(iIndex)));
        if (pkChild == nullptr || pkChild->GetName() == nullptr || pkChild->GetName()[0] != '>') {
            return pkCell;
        }
        pkCell = pkChild;
    }
}

NiNode* SceneQuadTree::Insert(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    const NiBound& kBound = pkObject->GetWorldBound();
    const float fCx = kBound.GetCenter().x;
    const float fCy = kBound.GetCenter().y;
    const float fR = kBound.GetRadius();
    const float fK = 1.0f / m_fCellSize[0];
    // With 16 units per cell, a centre of 100 and a radius of 10 span 90 to 110, or grid cells 5
    // to 6. The level comes from the whole bound, the position from the centre alone.
    const std::int32_t iLevel =
        GetLevel(TruncateToInt((fCx - fR) * fK), TruncateToInt((fCx + fR) * fK),
                 TruncateToInt((fCy - fR) * fK), TruncateToInt((fCy + fR) * fK), false);
    NiNode* pkCell = GetCell(iLevel, TruncateToInt(fCx * fK), TruncateToInt(fCy * fK));
    if (pkCell != nullptr) {
        pkCell->AttachChild(pkObject, true);
    }
    return pkCell;
}

bool SceneQuadTree::PruneEmpty() {
    if (m_pkRoot == nullptr) {
        return false;
    }
    EmptyCellPruner kPruner;
    return kPruner.Traverse(m_pkRoot, NiNode::GetStaticTypeRecord(), nullptr);
}

NiNode* SceneQuadTree::CreateCell() {
    NiNode* pkCell = new NiNode(0);
    pkCell->SetName(kCellName);
    pkCell->SetSelectiveUpdate(true);
    pkCell->SetSelectiveUpdateRigid(true);
    pkCell->SetSelectiveUpdateTransforms(false);
    pkCell->SetSelectiveUpdatePropertyControllers(false);
    return pkCell;
}

EmptyCellPruner::EmptyCellPruner() : NodeVisitor(nullptr) {}

EmptyCellPruner::~EmptyCellPruner() = default;

std::int32_t EmptyCellPruner::Visit(NiAVObject* pkObject, void*) {
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr || !IsCellName(pkNode->GetName()) ||
        pkNode->GetEffectiveChildCount() != 0 || pkNode->GetParent() == nullptr) {
        return CONTINUE;
    }
    // The parent may hold the last reference, so pkNode is not used after this call.
    pkNode->GetParent()->DetachChild(pkNode);
    return SKIP;
}

FarCellCollector::FarCellCollector() : NodeVisitor(nullptr) {}

FarCellCollector::~FarCellCollector() = default;

std::int32_t FarCellCollector::Visit(NiAVObject* pkObject, void* pvArgument) {
    if (pkObject == nullptr || pvArgument == nullptr) {
        return STOP;
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return SKIP;
    }
    if (!IsCellName(pkNode->GetName())) {
        return CONTINUE;
    }
    FarCellArgument* pkArgument = static_cast<FarCellArgument*>(pvArgument);
    const NiBound& kBound = pkNode->GetWorldBound();
    const float fCx = kBound.GetCenter().x;
    const float fCy = kBound.GetCenter().y;
    const float fR = kBound.GetRadius();
    const float fH = pkArgument->m_fHalfSize;
    // Strict comparisons count a bound that just touches the square as overlapping. With centre
    // 100 and half-size 50, a cell at 200 with radius 40 begins at 160, past 150, and is outside;
    // with radius 60 it begins at 140 and overlaps. Height plays no part.
    const bool bOutside = fCx + fR < pkArgument->m_fX - fH || fCx - fR > pkArgument->m_fX + fH ||
                          fCy + fR < pkArgument->m_fY - fH || fCy - fR > pkArgument->m_fY + fH;
    if (!bOutside) {
        return CONTINUE;
    }
    // Cells already off are not collected, so the owner does not later turn on what this walk did
    // not turn off.
    if (pkNode->GetSelectiveUpdate()) {
        pkNode->SetSelectiveUpdate(false);
        pkArgument->m_kCells.Add(pkNode);
    }
    return SKIP;
}
