#pragma once

// The layout placer: turns the named nodes of a loaded layout scene into controls of a parent
// window. A window makes one, sets the parent and the origin (subtracted from every node
// position), hands it the scene, adds its controls and destroys it; the controls live on as
// children of the parent. Every Add operation answers the created window, or null when the
// layout does not have the control (a missing main node), having taken back whatever it made
// on the way. The windows, image sets and node queries are the UI's, reached through
// KtLayoutFactory and KtWinAccess.
//
// The class's static functions read the layout scene files themselves (KtLayoutScene.cpp):
// loading one node or a whole file, node rectangles in pixels, meshes turned into screen
// quads, and depth-first searches for geometry, cameras, controllers and lights.

#include <cstdint>

#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"

class KtWin;
class NiGeometry;
class NiTexturePalette;
class NiTimeController;
class NiTriShapeData;
class NiTypeRecord;

class KtLayout {
public:
    // The font slots of the text windows made here and of CreateTextWin.
    static constexpr std::uint32_t kTextFontSlot = 2;
    static constexpr std::uint32_t kTextWinFontSlot = 0;

    // The suffixes of a state button's frames: the normal frame, then the states in the
    // order their frames are added.
    static constexpr const char* kNormalSuffix = "Nor";
    static constexpr const char* kStateSuffixes[3] = {"Click", "Over", "Disble"};

    // KtLayout
    //   Origin (0, 0), no parent, no scene.
    KtLayout();

    // ~KtLayout
    //   Releases the scene.
    virtual ~KtLayout();

    KtLayout(const KtLayout&) = delete;
    KtLayout& operator=(const KtLayout&) = delete;

    // SetParent
    //   The window that receives the created controls (not owned; null makes top-level ones).
    void SetParent(KtWin* pkParent) { m_pkParent = pkParent; }

    // SetOrigin
    //   The point subtracted from every node position.
    void SetOrigin(std::int32_t iX, std::int32_t iY);

    // SetScene
    //   Holds the layout scene root in place of the one before; null lets go of it.
    void SetScene(NiNode* pkScene) { m_spScene = pkScene; }

    // GetParent / GetOriginX / GetOriginY / GetScene
    //   What was set; null, 0, 0, null at first.
    KtWin* GetParent() const { return m_pkParent; }
    std::int32_t GetOriginX() const { return m_iOriginX; }
    std::int32_t GetOriginY() const { return m_iOriginY; }
    NiNode* GetScene() const { return m_spScene; }

    // AddPlainImage
    //   An image window of the node at its place; null when the node is missing.
    KtWin* AddPlainImage(const char* pcNode, bool bWithoutAlpha);

    // AddCommandButton
    //   A push button posting uiCommandId whose frames are the node, then each state node that
    //   is given and present, in argument order; null when the node is missing.
    KtWin* AddCommandButton(std::uint32_t uiCommandId, const char* pcNode, const char* pcState1,
                            const char* pcState2, const char* pcState3, bool bWithoutAlpha);

    // AddButton
    //   A plain button with the node and the given, present state nodes as frames; null when
    //   the node is missing.
    KtWin* AddButton(const char* pcNode, const char* pcState1, const char* pcState2);

    // AddAreaButton
    //   A button without images over the node's rectangle; null when the node is missing.
    KtWin* AddAreaButton(std::uint32_t uiCommandId, const char* pcNode);

    // AddStateButton
    //   A push button from the frames prefix + "Nor", "Click", "Over", "Disble". A missing
    //   state frame ends the frames when uiFrameCount frames are present by then and fails the
    //   button otherwise; null also when the normal frame is missing.
    KtWin* AddStateButton(std::uint32_t uiCommandId, const char* pcPrefix, bool bWithoutAlpha,
                          std::uint32_t uiFrameCount);

    // AddLayoutStateButton
    //   AddStateButton's frames for a layout button.
    KtWin* AddLayoutStateButton(std::uint32_t uiCommandId, const char* pcPrefix, bool bWithoutAlpha,
                                std::uint32_t uiFrameCount);

    // AddText
    //   A text window (font slot 2) over the node's rectangle, 2 pixels left and 2 down,
    //   aligned, coloured, holding the text and taking no mouse input; null when the node is
    //   missing.
    KtWin* AddText(const char* pcNode, const char* pcText, float fRed, float fGreen, float fBlue,
                   float fAlpha, std::uint32_t uiAlign);

    // AddTextAt
    //   AddText moved left by iDx and up by iDy.
    KtWin* AddTextAt(const char* pcNode, const char* pcText, float fRed, float fGreen, float fBlue,
                     float fAlpha, std::uint32_t uiAlign, std::int32_t iDx, std::int32_t iDy);

    // AddImageWithText
    //   An image window of the node and a text window inside its first frame (inset by the
    //   margin, moved left by iDx and down by iDy + 2), taking no mouse input. Answers the text
    //   window; null, with the image taken back, when either fails.
    KtWin* AddImageWithText(const char* pcNode, const char* pcText, std::int32_t iMargin,
                            float fRed, float fGreen, float fBlue, float fAlpha,
                            std::uint32_t uiAlign, bool bWithoutAlpha, std::int32_t iDy,
                            std::int32_t iDx);

    // AddImageEx
    //   An image window of the node and a colour-markup text window inside it (inset by the
    //   margin, 2 more down), which keeps its mouse input. Answers the text window; null, with
    //   the image taken back, when either fails.
    KtWin* AddImageEx(const char* pcNode, const char* pcText, std::int32_t iMargin, float fRed,
                      float fGreen, float fBlue, float fAlpha, std::uint32_t uiAlign,
                      bool bWithoutAlpha, std::int32_t iMarkup);

    // AddInputOnImage
    //   An image window of the node and over it, 2 right and 4 down, a text input box 10
    //   pixels wider than the node (window style iValueB, maximum length iValueA, key flags 1,
    //   clear after commit iValueC, font slot 0, click to focus). Answers the input box; null,
    //   with the image taken back, when either fails.
    KtWin* AddInputOnImage(const char* pcNode, std::int32_t iValueA, std::int32_t iValueB,
                           bool bWithoutAlpha, std::int32_t iValueC);

    // GetNodeRect
    //   The rectangle of the named node of a layout scene: the installed factory's answer, or
    //   without a factory the scene's own (GetSceneNodeRect). False, with all four 0, for a
    //   null scene or name and when the node is missing.
    static bool GetNodeRect(NiNode* pkScene, const char* pcNode, std::int32_t& iX, std::int32_t& iY,
                            std::int32_t& iW, std::int32_t& iH);

    // ---- Layout scene files -------------------------------------------------------------

    // LoadNif
    //   Loads the scene file through pkPalette (null: the stream's own) with texture source
    //   pixels released once uploaded. True, spNode the file's one top-level object, when the
    //   file loads and holds exactly one top-level object which is a node; false (spNode
    //   released) otherwise.
    static bool LoadNif(const char* pcFileName, NiNodePtr& spNode, NiTexturePalette* pkPalette);

    // LoadNifAll
    //   A new node holding, in file order, every top-level node and geometry of the scene file
    //   (other objects are dropped), updated at time 0; null when the file does not load.
    static NiNodePtr LoadNifAll(const char* pcFileName, NiTexturePalette* pkPalette);

    // GetSceneNodeRect
    //   The pixel rectangle of the geometry named pcName anywhere at or under pkRoot: the
    //   bound of its vertices, each edge rounded to the nearest pixel (x = (int)(min x + 0.5),
    //   w = (int)(max x + 0.5) - x, likewise y and h). False, all four 0, for a null root or
    //   name, a missing object, and an object that is not geometry or has no vertices.
    static bool GetSceneNodeRect(NiAVObject* pkRoot, const char* pcName, std::int32_t& iX,
                                 std::int32_t& iY, std::int32_t& iW, std::int32_t& iH);

    // MeshToScreenElements
    //   Screen-element data (vertex colours, one texture set) with one 4-vertex polygon per
    //   quad of the mesh (each six indices), corners in the order upper-left, lower-left,
    //   lower-right, upper-right with the mesh's first texture coordinates (0, 0 without
    //   any). The mesh is moved by (fDx, fDy) and then so that its bound starts at the origin;
    //   iX, iY, iW, iH give that bound, rounded as in GetSceneNodeRect. Indices past the last
    //   whole quad are ignored. Null for null data, a mesh without vertices or indices, an
    //   index past the vertices (the mesh then unchanged) and a quad lacking a corner.
    static NiRefPtr<NiScreenElementsData> MeshToScreenElements(NiTriShapeData* pkData,
                                                               std::int32_t& iX, std::int32_t& iY,
                                                               std::int32_t& iW, std::int32_t& iH,
                                                               float fDx, float fDy);

    // FindFirstGeometry / FindFirstCamera
    //   The first geometry (camera) at or under pkObject, depth first over the child slots in
    //   order, in the out value (no reference added); false, the out value untouched, when
    //   there is none.
    static bool FindFirstGeometry(NiAVObject* pkObject, NiGeometry*& pkGeometry);
    static bool FindFirstCamera(NiAVObject* pkObject, NiCamera*& pkCamera);

    // CollectCameras
    //   Appends every camera at or under pkObject (depth first) that has a named object at or
    //   above it: an unnamed camera takes the name of the nearest named ancestor, and shares
    //   that ancestor's controller chain when it has one. True when the list is not empty
    //   afterwards.
    static bool CollectCameras(NiAVObject* pkObject, NiPointerList<NiCameraPtr>& kCameras);

    // FindControllerOfType
    //   The first controller of pkObject's chain of class pkType or derived from it; when none,
    //   the same for the node's first non-empty child slot, and so on down. Null at a leaf.
    static NiTimeController* FindControllerOfType(NiAVObject* pkObject, const NiTypeRecord* pkType);

    // SwitchLights
    //   Sets the on flag of every light at or under pkObject.
    static void SwitchLights(NiAVObject* pkObject, bool bOn);

private:
    enum class ButtonKind { Push, Layout };

    KtWin* AddStateButtonOf(ButtonKind eKind, std::uint32_t uiCommandId, const char* pcPrefix,
                            bool bWithoutAlpha, std::uint32_t uiFrameCount);
    KtWin* AddTextWindow(const char* pcNode, const char* pcText, const NiColorRGBA& kColour,
                         std::uint32_t uiAlign, std::int32_t iDx, std::int32_t iDy);
    KtWin* AddImageAndText(const char* pcNode, const char* pcText, std::int32_t iMargin,
                           const NiColorRGBA& kColour, std::uint32_t uiAlign, bool bWithoutAlpha,
                           std::int32_t iDx, std::int32_t iDy, bool bMarkup, std::int32_t iMarkup);

    std::int32_t m_iOriginX;
    std::int32_t m_iOriginY;
    KtWin* m_pkParent;
    NiNodePtr m_spScene;
};

// CreateTextWin
//   A text window (font slot 0) covering the whole parent from (0, 1), aligned, coloured,
//   holding the text and taking no mouse input; null without a parent or when it fails.
KtWin* CreateTextWin(KtWin* pkParent, const char* pcText, float fRed, float fGreen, float fBlue,
                     float fAlpha, std::uint32_t uiAlign);
