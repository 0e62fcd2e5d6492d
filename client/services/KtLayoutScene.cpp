// KtLayout's static functions over layout scene files: loading, node rectangles, mesh-to-quad
// conversion and the depth-first searches.

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/services/KtLayout.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiTexturePalette.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiLight.h"

namespace {

// RoundPixel
//   (int)(f + 0.5), kept to +-2^29 so that any coordinate, and the width or height between
//   two of them, converts safely (0 for a value that is not a number).
std::int32_t RoundPixel(float f) {
    // 2^29 is exact as a float, and the widest gap between two clamped values is 2^30, which a
    // 32-bit integer still holds.
    constexpr float kLimit = 536870912.0f;
    // Tested before the clamp, because comparisons with a NaN are false: std::clamp would pass it
    // through, and casting it to an integer is undefined.
    if (std::isnan(f)) {
        return 0;
    }
    // The cast drops the fraction toward zero, so 2.4 gives 2 and 2.5 gives 3, while -1.6 becomes
    // -1.1 and gives -1.
    return static_cast<std::int32_t>(std::clamp(f + 0.5f, -kLimit, kLimit));
}

// The smallest and largest x and y of some points.
struct Bounds {
    float fMinX;
    float fMinY;
    float fMaxX;
    float fMaxY;
};

// BoundsOf
//   The bounds of uiCount (at least 1) points; the first point starts both.
Bounds BoundsOf(const NiPoint3* pkPoints, std::uint32_t uiCount) {
    // Reads the first point without a test, so callers must rule out a count of 0 beforehand.
    Bounds kBounds = {pkPoints[0].x, pkPoints[0].y, pkPoints[0].x, pkPoints[0].y};
    for (std::uint32_t ui = 1; ui < uiCount; ui++) {
        kBounds.fMinX = std::min(kBounds.fMinX, pkPoints[ui].x);
        kBounds.fMinY = std::min(kBounds.fMinY, pkPoints[ui].y);
        kBounds.fMaxX = std::max(kBounds.fMaxX, pkPoints[ui].x);
        kBounds.fMaxY = std::max(kBounds.fMaxY, pkPoints[ui].y);
    }
    return kBounds;
}

// RectOf
//   The pixel rectangle of bounds, each edge rounded.
void RectOf(const Bounds& kBounds, std::int32_t& iX, std::int32_t& iY, std::int32_t& iW,
            std::int32_t& iH) {
    iX = RoundPixel(kBounds.fMinX);
    iY = RoundPixel(kBounds.fMinY);
    // The width is the gap between two rounded edges, not the rounded width. Bounds from 10.4 to
    // 20.6 give x 10, right edge 21 and width 11, although the plain difference of 10.2 would
    // round to 10. Rectangles that share an edge therefore meet without a gap or an overlap.
    iW = RoundPixel(kBounds.fMaxX) - iX;
    iH = RoundPixel(kBounds.fMaxY) - iY;
}

// LoadLayoutStream
//   Loads the file into kStream through pkPalette (when given) with the release of texture
//   source pixels on, putting the flag back afterwards; whether it loaded.
bool LoadLayoutStream(NiObjectStream& kStream, const char* pcFileName,
                      NiTexturePalette* pkPalette) {
    if (pcFileName == nullptr) {
        return false;
    }
    if (pkPalette != nullptr) {
        kStream.SetTexturePalette(pkPalette);
    }
    // The flag is static and so shared by every texture load. The result of Load is held in a
    // local so that the old value goes back after a failed load as well.
    const bool bSaved = NiSourceTexture::GetDestroyAppDataFlag();
    NiSourceTexture::SetDestroyAppDataFlag(true);
    const bool bLoaded = kStream.Load(pcFileName);
    NiSourceTexture::SetDestroyAppDataFlag(bSaved);
    return bLoaded;
}

// FindFirstOf
//   The first object of class T at or under pkObject, depth first over the child slots.
template <class T>
T* FindFirstOf(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    // A node is only searched, never returned itself. Its empty child slots come back as null from
    // the recursive call, and the loop moves on to the next slot.
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (T* pkFound = FindFirstOf<T>(pkNode->GetAt(ui))) {
                return pkFound;
            }
        }
        return nullptr;
    }
    return NiDynamicCast<T>(pkObject);
}

// NamedHolder
//   The nearest object at or above pkObject that has a name, or null.
NiAVObject* NamedHolder(NiAVObject* pkObject) {
    // The walk starts at the object itself, so a camera with a name is its own holder.
    for (NiAVObject* pkWalk = pkObject; pkWalk != nullptr; pkWalk = pkWalk->GetParent()) {
        if (pkWalk->GetName() != nullptr) {
            return pkWalk;
        }
    }
    return nullptr;
}

// AddCamera
//   Names an unnamed camera after its nearest named holder, gives it the holder's controller
//   chain and appends it; a camera without a named holder is left out.
void AddCamera(NiCamera* pkCamera, NiPointerList<NiCameraPtr>& kCameras) {
    NiAVObject* pkHolder = NamedHolder(pkCamera);
    if (pkHolder == nullptr) {
        return;
    }
    // A camera that has its own name keeps both that name and its own controllers. For an unnamed
    // one, a holder without controllers leaves the camera's chain as it was.
    if (pkHolder != pkCamera) {
        pkCamera->SetName(pkHolder->GetName());
        if (pkHolder->GetControllers() != nullptr) {
            pkCamera->SetControllers(pkHolder->GetControllers());
        }
    }
    kCameras.AddTail(pkCamera);
}

// CollectCamerasUnder
//   CollectCameras' walk.
void CollectCamerasUnder(NiAVObject* pkObject, NiPointerList<NiCameraPtr>& kCameras) {
    if (pkObject == nullptr) {
        return;
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            CollectCamerasUnder(pkNode->GetAt(ui), kCameras);
        }
        return;
    }
    if (NiCamera* pkCamera = NiDynamicCast<NiCamera>(pkObject)) {
        AddCamera(pkCamera, kCameras);
    }
}

// The four corners of a quad, by class.
enum Corner { UPPER_LEFT, LOWER_LEFT, LOWER_RIGHT, UPPER_RIGHT, CORNERS };

} // namespace

// Succeeds only for a file with exactly one top-level object, and that object must be a node.
// LoadNifAll takes files with any number of them.
bool KtLayout::LoadNif(const char* pcFileName, NiNodePtr& spNode, NiTexturePalette* pkPalette) {
    // Cleared before loading, so each failure leaves the caller with null rather than the previous
    // scene.
    spNode = nullptr;
    NiObjectStream kStream;
    if (!LoadLayoutStream(kStream, pcFileName, pkPalette) || kStream.GetObjectCount() != 1) {
        return false;
    }
    // The caller's smart pointer keeps the node alive once the local stream is gone.
    spNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    return spNode != nullptr;
}

NiNodePtr KtLayout::LoadNifAll(const char* pcFileName, NiTexturePalette* pkPalette) {
    NiObjectStream kStream;
    if (!LoadLayoutStream(kStream, pcFileName, pkPalette)) {
        return nullptr;
    }
    // A file that loads but holds nothing usable still gives this empty root; null means that the
    // load itself failed.
    NiNodePtr spRoot = new NiNode;
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        NiObject* pkObject = kStream.GetObjectAt(ui);
        NiAVObject* pkChild = NiDynamicCast<NiNode>(pkObject);
        if (pkChild == nullptr) {
            // Top-level objects that are neither nodes nor geometry are left out of the returned
            // tree.
            pkChild = NiDynamicCast<NiGeometry>(pkObject);
        }
        if (pkChild != nullptr) {
            spRoot->AttachChild(pkChild);
        }
    }
    // Runs after the attaching, so that the world data of the children are worked out beneath
    // their new parent.
    spRoot->Update(0.0f, true);
    return spRoot;
}

bool KtLayout::GetSceneNodeRect(NiAVObject* pkRoot, const char* pcName, std::int32_t& iX,
                                std::int32_t& iY, std::int32_t& iW, std::int32_t& iH) {
    // Zeroed before the first test, so a false return always comes with an empty rectangle.
    iX = 0;
    iY = 0;
    iW = 0;
    iH = 0;
    if (pkRoot == nullptr || pcName == nullptr) {
        return false;
    }
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkRoot->FindObjectByName(pcName));
    if (pkGeometry == nullptr || pkGeometry->GetVertices() == nullptr ||
        pkGeometry->GetVertexCount() == 0) {
        return false;
    }
    // The rectangle comes from the stored vertices alone; no translation, rotation or scale of the
    // object or its parents is applied.
    RectOf(BoundsOf(pkGeometry->GetVertices(), pkGeometry->GetVertexCount()), iX, iY, iW, iH);
    return true;
}

// Turns each run of six triangle indices into one four-cornered screen polygon. The mesh's own
// vertices are rewritten on the way: shifted by the offset, then rebased so that their smallest x
// and y are 0, while the position they had goes out through the rectangle.
NiRefPtr<NiScreenElementsData> KtLayout::MeshToScreenElements(NiTriShapeData* pkData,
                                                              std::int32_t& iX, std::int32_t& iY,
                                                              std::int32_t& iW, std::int32_t& iH,
                                                              float fDx, float fDy) {
    if (pkData == nullptr) {
        return nullptr;
    }
    NiPoint3* pkVertex = pkData->GetVertices();
    const std::uint32_t uiVertices = pkData->GetVertexCount();
    const std::uint16_t* pusList = pkData->GetTriList();
    if (pkVertex == nullptr || uiVertices == 0 || pusList == nullptr) {
        return nullptr;
    }
    // Whole quads only, and every index of them within the vertices, before anything moves.
    const std::uint32_t uiQuads = pkData->GetTriListLength() / 6;
    // A list of 20 indices makes 3 quads: 18 are checked and the last 2 ignored.
    for (std::uint32_t ui = 0; ui < uiQuads * 6; ui++) {
        if (pusList[ui] >= uiVertices) {
            return nullptr;
        }
    }

    NiRefPtr<NiScreenElementsData> spElements =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);

    // The offset goes in before the bounds are taken, so it shows in iX and iY. With x from 10 to
    // 42 and fDx 5, the vertices move to 15 to 47 and are then rebased to 0 to 32; iX is 15 and iW
    // 32.
    for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
        pkVertex[ui].x += fDx;
        pkVertex[ui].y += fDy;
    }
    const Bounds kBounds = BoundsOf(pkVertex, uiVertices);
    for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
        pkVertex[ui].x -= kBounds.fMinX;
        pkVertex[ui].y -= kBounds.fMinY;
    }
    // kBounds still holds the values from before the rebasing, which is what makes the position
    // come out right.
    RectOf(kBounds, iX, iY, iW, iH);

    const NiPoint2* pkTexture = pkData->GetTextureSets() > 0 ? pkData->GetTextures() : nullptr;
    for (std::uint32_t uiQuad = 0; uiQuad < uiQuads; uiQuad++) {
        const std::uint16_t* pusQuad = pusList + 6 * uiQuad;
        float fCenterX = 0.0f;
        float fCenterY = 0.0f;
        // The mean is over six indices, so the two corners shared by the triangles count twice. In
        // a rectangle they lie opposite each other and the mean stays at the centre: for 32 by 20
        // at the origin, x sums to 96 and y to 60, giving (16, 10).
        for (int i = 0; i < 6; i++) {
            fCenterX += pkVertex[pusQuad[i]].x;
            fCenterY += pkVertex[pusQuad[i]].y;
        }
        fCenterX /= 6.0f;
        fCenterY /= 6.0f;

        // The last vertex of each class is its corner.
        std::int32_t aiCorner[CORNERS] = {-1, -1, -1, -1};
        for (int i = 0; i < 6; i++) {
            const NiPoint3& kPoint = pkVertex[pusQuad[i]];
            // Smaller y is upper, and a tie counts as left or upper. A quad of zero width or
            // height therefore leaves some corner without a vertex.
            const bool bLeft = kPoint.x <= fCenterX;
            const bool bUpper = kPoint.y <= fCenterY;
            const Corner eCorner =
                bUpper ? (bLeft ? UPPER_LEFT : UPPER_RIGHT) : (bLeft ? LOWER_LEFT : LOWER_RIGHT);
            aiCorner[eCorner] = pusQuad[i];
        }
        // One quad without all four corners ends the whole conversion, not just that quad. By now
        // the vertices have moved and the rectangle is written.
        if (std::find(aiCorner, aiCorner + CORNERS, -1) != aiCorner + CORNERS) {
            return nullptr;
        }

        const int iPolygon = spElements->Insert(4);
        if (iPolygon < 0) {
            return nullptr;
        }
        NiPoint2 akCoords[CORNERS];
        // The enum order doubles as the polygon's vertex order, and SetTextures below takes its
        // coordinates in that same order; reordering Corner would change the winding.
        for (int i = 0; i < CORNERS; i++) {
            const NiPoint3& kPoint = pkVertex[aiCorner[i]];
            spElements->SetVertex(iPolygon, i, NiPoint2(kPoint.x, kPoint.y));
            akCoords[i] = pkTexture ? pkTexture[aiCorner[i]] : NiPoint2(0.0f, 0.0f);
        }
        spElements->SetTextures(iPolygon, 0, akCoords[UPPER_LEFT], akCoords[LOWER_LEFT],
                                akCoords[LOWER_RIGHT], akCoords[UPPER_RIGHT]);
        spElements->UpdateBound();
    }
    return spElements;
}

// pkGeometry is written only on success, so a caller's earlier value survives a false return.
bool KtLayout::FindFirstGeometry(NiAVObject* pkObject, NiGeometry*& pkGeometry) {
    NiGeometry* pkFound = FindFirstOf<NiGeometry>(pkObject);
    if (pkFound == nullptr) {
        return false;
    }
    pkGeometry = pkFound;
    return true;
}

bool KtLayout::FindFirstCamera(NiAVObject* pkObject, NiCamera*& pkCamera) {
    NiCamera* pkFound = FindFirstOf<NiCamera>(pkObject);
    if (pkFound == nullptr) {
        return false;
    }
    // As in FindFirstGeometry, reached only when something was found.
    pkCamera = pkFound;
    return true;
}

// Appends to whatever the list already holds, and the result looks at the whole list: cameras from
// an earlier call make it true as well.
bool KtLayout::CollectCameras(NiAVObject* pkObject, NiPointerList<NiCameraPtr>& kCameras) {
    CollectCamerasUnder(pkObject, kCameras);
    return !kCameras.IsEmpty();
}

// Follows a single path, not the whole tree: from each node it goes down to the first filled child
// slot, so a controller on a later sibling is not found.
NiTimeController* KtLayout::FindControllerOfType(NiAVObject* pkObject, const NiTypeRecord* pkType) {
    for (NiAVObject* pkWalk = pkObject; pkWalk != nullptr;) {
        if (NiTimeController* pkController = pkWalk->GetControllerOfType(pkType)) {
            return pkController;
        }
        NiNode* pkNode = NiDynamicCast<NiNode>(pkWalk);
        // Cleared before the child scan, so a leaf, or a node with only empty slots, ends the
        // outer loop.
        pkWalk = nullptr;
        for (std::uint32_t ui = 0; pkNode != nullptr && ui < pkNode->GetChildCount(); ui++) {
            if (pkNode->GetAt(ui) != nullptr) {
                pkWalk = pkNode->GetAt(ui);
                break;
            }
        }
    }
    return nullptr;
}

// Unlike the first-match searches this visits the whole tree, and sets every light it reaches to
// the same state whatever it was before.
void KtLayout::SwitchLights(NiAVObject* pkObject, bool bOn) {
    if (pkObject == nullptr) {
        return;
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            SwitchLights(pkNode->GetAt(ui), bOn);
        }
        return;
    }
    if (NiLight* pkLight = NiDynamicCast<NiLight>(pkObject)) {
        pkLight->SetSwitch(bOn);
    }
}
