#pragma once

// The head-up text layer: the text that floats over the 3D scene. Name plates over characters,
// dropped items and house objects, boxed store signs over characters that run a private store
// and chat balloons over speakers are drawn with GDI into textures and shown as textured screen
// quads in a scene of the layer's own, through its own orthographic screen camera, after the
// world. One instance (GetInstance) lives for the whole program: Build at start-up, Update and
// Render every in-game frame, Clear on a zone change, Shutdown at exit. Everything runs on the
// frame thread.

#include <cstdint>
#include <list>
#include <memory>

#include "client/ui/KtUiCamera.h"
#include "client/world/headup/NameTextAtlas.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "platform/gdi/WinGdi.h"

class ChatBalloon;
class KtWin;
class NamePlate;
class StoreSign;

// The scratch texture, brush and font one pool of boxed labels draws with (shared by every
// object of the pool; made by the pool's Create...Resources, released by its Release...).
struct HeadUpPoolResources {
    NiSourceTexturePtr m_spScratch;
    HBRUSH m_hBrush = nullptr;
    HFONT m_hFont = nullptr;
};

class HeadUpTextManager {
public:
    // Pool sizes.
    static constexpr std::uint32_t kBalloonCells = 36;
    static constexpr std::uint32_t kSignCells = 40;
    static constexpr std::uint32_t kVisibleEntries = 1024;
    // The pool textures and scratch textures, in pixels.
    static constexpr std::uint32_t kBalloonTextureWidth = 1024;
    static constexpr std::uint32_t kBalloonTextureHeight = 512;
    static constexpr std::uint32_t kBalloonScratchWidth = 256;
    static constexpr std::uint32_t kBalloonScratchHeight = 128;
    static constexpr std::uint32_t kSignTextureWidth = 1024;
    static constexpr std::uint32_t kSignTextureHeight = 1024;
    static constexpr std::uint32_t kSignScratchWidth = 512;
    static constexpr std::uint32_t kSignScratchHeight = 512;
    // The font description slots of the pools.
    static constexpr int kBalloonFontSlot = 0;
    static constexpr int kSignFontSlot = 1;
    // The layer's blending: blend source alpha over inverse source alpha, alpha test
    // greater-or-equal against 10.
    static constexpr std::uint16_t kAlphaFlags = 0x1AED;
    static constexpr std::uint8_t kAlphaTestReference = 10;
    // The range within which plates, signs and balloons are shown.
    static constexpr float kShowRange = 1000.0f;
    // The character state of a private store: a sign instead of a plate.
    static constexpr std::uint8_t kStoreState = 5;
    // The colour of the hovered sign's text.
    static constexpr std::uint32_t kHoveredSignColour = 0x808080;
    // The plate kinds CreateNamePlate makes.
    static constexpr std::uint32_t kCharPlate = 0;
    static constexpr std::uint32_t kGroundItemPlate = 1;
    static constexpr std::uint32_t kMiniHousePlate = 2;

    HeadUpTextManager();
    ~HeadUpTextManager();

    HeadUpTextManager(const HeadUpTextManager&) = delete;
    HeadUpTextManager& operator=(const HeadUpTextManager&) = delete;

    // GetInstance
    //   The program's one layer.
    static HeadUpTextManager& GetInstance();

    // Build
    //   Makes the layer's scene (its screen camera fitted to the renderer's screen, a sort node
    //   with the balloon, plate and sign groups in that order, z-test off and z-write on, the
    //   layer's blending, a white material), then the balloon resources, the plate layout of
    //   the NamePanel3D option and the sign resources; false when one of those fails (what was
    //   made is kept).
    bool Build();

    // Update
    //   The frame step at fTime seen by the scene camera: the hovered sign is forgotten, the
    //   plates, then the signs (which choose the hovered sign; a hovered sign of a store turns
    //   grey), then the balloons; the root and the camera are updated.
    void Update(float fTime, NiCamera* pkSceneCamera);

    // Render
    //   Draws the layer's scene through its camera (after the world).
    void Render();

    // SetNamePlateLayout
    //   Removes every plate and sets the atlas up for 2D (mode 0: cells 510 x 12, font slot 0,
    //   190 cells) or 3D plates (any other mode: 1020 x 42, slot 10, 100 cells); the setup's
    //   result.
    bool SetNamePlateLayout(std::uint32_t uiMode);

    // Clear
    //   Removes every balloon, plate and sign; the textures, fonts and brushes stay.
    void Clear();

    // Shutdown
    //   Releases the balloon resources, the plates, the atlas, the sign resources and the
    //   camera; the root becomes null.
    void Shutdown();

    // UpdateNamePlates
    //   Drops the plates that are no longer valid, makes plates (or store signs, for characters
    //   in the store state) for the characters, dropped items and house objects in view that
    //   have none, and updates every plate.
    void UpdateNamePlates(float fTime, NiCamera* pkSceneCamera);

    // CreateNamePlate
    //   A plate of the kind for the handle anchored near kPoint: with the atlas full, the plate
    //   of the character farthest from the player (farther than kPoint) is removed first, and
    //   null answers when there is none; an existing plate of the handle answers as it is.
    NamePlate* CreateNamePlate(std::uint16_t usHandle, const NiPoint3& kPoint,
                               std::uint32_t uiKind);

    // FindFarthestNamePlate
    //   The plate of the character farthest from the main character, provided it is strictly
    //   farther than kPoint; equal distances keep the earlier plate. Null for none.
    NamePlate* FindFarthestNamePlate(const NiPoint3& kPoint) const;

    // FindNamePlate / RemoveNamePlate / RemoveAllNamePlates
    NamePlate* FindNamePlate(std::uint16_t usHandle) const;
    void RemoveNamePlate(NamePlate* pkPlate);
    void RemoveAllNamePlates();

    // GetNameTextAtlas
    NameTextAtlas* GetNameTextAtlas() { return &m_kAtlas; }

    // The store signs and chat balloons (HeadUpTextSigns.cpp).
    bool CreateStoreSignResources();
    bool CreateChatBalloonResources();
    void ReleaseStoreSignResources();
    void ReleaseChatBalloonResources();
    // ShowStoreSign
    //   The store sign over the character of the handle (made when it has none), drawn with
    //   its name, the kind of store and its title; started now.
    void ShowStoreSign(std::uint16_t usHandle);
    // ShowChatBalloon
    //   The balloon over the speaker of the handle with the text (made when it has none; the
    //   oldest balloon gives its cell up when all are taken); started now.
    void ShowChatBalloon(std::uint16_t usHandle, const char* pcText);
    void UpdateStoreSigns(float fTime, NiCamera* pkSceneCamera);
    void UpdateChatBalloons(float fTime, NiCamera* pkSceneCamera);
    StoreSign* FindStoreSign(std::uint16_t usHandle) const;
    ChatBalloon* FindChatBalloon(std::uint16_t usHandle) const;
    void RemoveStoreSign(StoreSign* pkSign);
    void RemoveChatBalloon(ChatBalloon* pkBalloon);
    void RemoveAllStoreSigns();
    void RemoveAllChatBalloons();

    // GetHoveredSign / SetHoveredSign
    //   The sign under the mouse this frame (null at the start of every Update); the game's
    //   mouse picking reads it.
    static StoreSign* GetHoveredSign();
    static void SetHoveredSign(StoreSign* pkSign);

    // GetSignResources / GetBalloonResources
    //   The scratch, brush and font the pools draw with.
    static HeadUpPoolResources& GetSignResources();
    static HeadUpPoolResources& GetBalloonResources();

    // GetBalloonLifetime / SetBalloonLifetime
    //   Seconds a balloon lives: 8.0, 20.0 for good once a non-player character has spoken.
    static float GetBalloonLifetime();
    static void SetBalloonLifetime(float fSeconds);

    KtUiCamera* GetCamera() const { return m_spCamera; }
    NiNode* GetRoot() const { return m_pkRoot; }
    NiNode* GetBalloonGroup() const { return m_pkBalloonGroup; }
    NiNode* GetSignGroup() const { return m_pkSignGroup; }
    NiNode* GetPlateGroup() const { return m_pkPlateGroup; }
    const std::list<std::unique_ptr<NamePlate>>& GetNamePlates() const { return m_kPlates; }
    const std::list<std::unique_ptr<StoreSign>>& GetStoreSigns() const { return m_kSigns; }
    const std::list<std::unique_ptr<ChatBalloon>>& GetChatBalloons() const { return m_kBalloons; }
    NiSourceTexture* GetBalloonTexture() const { return m_spBalloonTexture; }
    NiSourceTexture* GetSignTexture() const { return m_spSignTexture; }
    // IsBalloonCellUsed / IsSignCellUsed
    //   Whether the pool's cell is taken (false past the pool).
    bool IsBalloonCellUsed(std::uint32_t uiCell) const;
    bool IsSignCellUsed(std::uint32_t uiCell) const;

private:
    // AttachToGroup
    //   Hangs the object under the group (when the layer is built; in the first free slot) and
    //   gives it the group's properties and effects, updated at time 0.
    static void AttachToGroup(NiNode* pkGroup, NiAVObject* pkObject);

    NiNode* m_pkRoot = nullptr;
    NiNode* m_pkBalloonGroup = nullptr;
    NiNode* m_pkSignGroup = nullptr;
    NiNode* m_pkPlateGroup = nullptr;
    KtUiCameraPtr m_spCamera;
    std::list<std::unique_ptr<ChatBalloon>> m_kBalloons;
    NiSourceTexturePtr m_spBalloonTexture;
    std::uint32_t m_uiBalloonCellCount = kBalloonCells;
    std::uint8_t m_aucBalloonCellsUsed[kBalloonCells] = {};
    NiVisibleArray m_kVisible{kVisibleEntries, kVisibleEntries};
    std::list<std::unique_ptr<NamePlate>> m_kPlates;
    NameTextAtlas m_kAtlas;
    std::list<std::unique_ptr<StoreSign>> m_kSigns;
    NiSourceTexturePtr m_spSignTexture;
    std::uint32_t m_uiSignCellCount = kSignCells;
    std::uint8_t m_aucSignCellsUsed[kSignCells] = {};
};

// ForwardTextToPanel
//   When the window holds a text panel, the text goes to that panel's set-text; nothing else.
void ForwardTextToPanel(KtWin* pkWindow, const char* pcText);
