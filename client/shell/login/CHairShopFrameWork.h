#pragma once

// The hair shop: the player's current character shown in a small scene, tried with other hair,
// hair colours, faces and gender, and the change bought from the world manager with a coupon
// whose kind depends on the dearest part chosen. Leaving asks the world manager for the
// character list again and goes on to character select.
//
// Price tiers: a part of grade g costs tier g - 1 (tier 0 for grade 0); a gender change costs
// tier 5. The price table holds, per tier, the coupon item id (0xFFFF none) and the number of
// such coupons the player holds.

#include <cstdint>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/ui/KtFrameWork.h"
#include "client/world/ShadowDecal.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"

class CHairShopOkCancelWin;
class HairShopViewCtrlWin;
class HairShopWin;
class KtGameConnection;
class MultiLineTextWin;
class PreviewChar;

class CHairShopFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CHairShopFrameWork, KtFrameWork);

public:
    static constexpr std::uint32_t kTierCount = 6;
    static constexpr std::uint8_t kGenderTier = 5;
    static constexpr std::uint16_t kNoCoupon = 0xFFFF;

    // The scene and property files, under the menu folder, and the scene's nodes.
    static constexpr const char* kSceneFile = "\\shop\\HairShopBack.nif";
    static constexpr const char* kPropertyFile = "\\shop\\shop.conf";
    static constexpr const char* kAvatarNode = "Avatar01";
    static constexpr const char* kAvatarFaceNode = "Avatar_Face";
    static constexpr const char* kReceiverNode = "Object33";
    static constexpr const char* kShadowNode = "ShadowNode";

    // The preview's idle sequence, its scale, its preview kind; the turn speed (radians per
    // second); the toon outline width inside the shop and outside it.
    static constexpr std::uint32_t kIdleSequence = 102010;
    static constexpr float kAvatarScale = 1.5f;
    static constexpr std::uint32_t kPreviewKind = 2;
    static constexpr float kTurnSpeed = 2.0f;
    static constexpr float kShopLineSize = 0.00045f;
    static constexpr float kDefaultLineSize = 0.00175f;
    // The byte of the equipment part list whose entry the preview does not wear.
    static constexpr std::uint32_t kHiddenLookPart = 26;

    // The requests (opcode = department << 10 | command).
    static constexpr std::uint16_t kPriceRequest = 0x107C;    // 4/124, 1 byte
    static constexpr std::uint16_t kPurchaseRequest = 0x1078; // 4/120, the appearance
    static constexpr std::uint16_t kLeaveRequest = 0x0C1F;    // 3/31, 1 byte

    // The codes of the price reply and of the purchase result.
    static constexpr std::uint16_t kPriceOk = 4736;
    static constexpr std::uint16_t kPurchaseOk = 4736;
    static constexpr std::uint16_t kPurchaseLast = 4742;

    // The framework messages it takes.
    static constexpr std::uint32_t kMsgToAccount = 9;
    static constexpr std::uint32_t kMsgPurchaseConfirmed = 10;
    static constexpr std::uint32_t kMsgGenderConfirmed = 11;
    static constexpr std::uint32_t kMsgQuit = 12;

    // The display texts it shows.
    static constexpr std::uint32_t kNothingChangedText = 2189262185;
    static constexpr std::uint32_t kNoCouponText = 2649867969;
    static constexpr std::uint32_t kConfirmText = 2409529198;
    static constexpr std::uint32_t kGenderConfirmText = 1753831807;
    static constexpr std::uint32_t kPurchasedText = 2794095039;
    static constexpr std::uint32_t kPurchaseRefusedText = 3571006528;
    static constexpr std::uint32_t kPurchaseFailedText = 2498226385;
    static constexpr std::uint32_t kPurchaseBusyText = 942497856;

    // One entry of the price table.
    struct PriceEntry {
        std::uint16_t usCouponId = kNoCoupon;
        std::uint16_t usCount = 0;
    };

    // The result of GetPriceTier: whether anything differs from the entry look, and the tier.
    struct PriceTier {
        bool bChanged = false;
        std::uint8_t ucTier = 0;
    };

    // CHairShopFrameWork
    //   Not entered: no scene, windows, preview or connection; an empty price table.
    CHairShopFrameWork();

    // ~CHairShopFrameWork
    //   Leaves when still entered, releasing everything the framework holds.
    ~CHairShopFrameWork() override;

    // ---- Framework operations ----

    // Enter
    //   Builds the scene, the preview, the windows and the shadow, takes the world-manager
    //   connection, sends the price request and applies the property file. False, leaving
    //   nothing entered, when the scene does not load or holds no camera, or the preview
    //   cannot be made.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // Update
    //   One frame: the connection's messages, the framework messages, the windows, the
    //   shadow, the flush, the scene, the loss of the connection, the turning, the characters
    //   and the sound.
    void Update(float fTime) override;

    // Render
    //   The scene through the scene camera inside the screen effects, then the windows;
    //   nothing but the windows without a scene camera.
    void Render() override;

    // Leave
    //   Frees the shadows, gives back the connection, destroys the windows (and the shared
    //   multi-line text window when this visit made it), restores the toon settings, removes
    //   the characters and releases the scene.
    void Leave() override;

    // OnNetMessage
    //   4/125, 4/121, 3/20 and 3/23: the body length for each (also when its body was
    //   refused), 0 for the others.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnFrameWorkMessage
    //   Messages 9 to 12 (see the constants); 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // ---- Operations of the windows ----

    // Buy
    //   The panel's buy button: a box when nothing changed or no coupon from the change's tier
    //   up is held; otherwise the confirmation naming the coupon, whose OK is message 10.
    virtual void Buy();

    // LeaveShop
    //   Sends the leave request once per visit; the switch follows the server's character list.
    virtual void LeaveShop();

    // RestoreEntryLook
    //   Brings the shop window to the front and, when anything differs from the entry look,
    //   puts the whole entry look back and rebuilds the preview.
    virtual void RestoreEntryLook();

    // SetHairStyle / SetHairColor
    //   A new hair id / hair-colour index, re-applied on the preview when it differs; nothing
    //   without a preview.
    virtual void SetHairStyle(std::uint8_t ucHairId);
    virtual void SetHairColor(std::uint8_t ucColor);

    // SetFace
    //   A new face index when its "FaceInfo.brn" row exists; nothing without a preview.
    virtual void SetFace(std::uint8_t ucFace);

    // SetGender
    //   A new gender (1 male, 0 female) when it differs: the entry gender brings the entry
    //   hair, colour and face back, the other gets the first parts offered at creation; the
    //   preview is rebuilt. Nothing without a preview.
    virtual void SetGender(std::uint8_t ucGender);

    // IsTurning / SetTurning, IsTurnLeft / SetTurnLeft
    //   Whether the preview turns, and which way (left: +2 radians per second).
    bool IsTurning() const { return m_bTurning; }
    void SetTurning(bool bTurning) { m_bTurning = bTurning; }
    bool IsTurnLeft() const { return m_bTurnLeft; }
    void SetTurnLeft(bool bLeft) { m_bTurnLeft = bLeft; }

    // GetAppearance
    //   The edited appearance.
    const CharAppearance& GetAppearance() const { return m_kAppearance; }

    // ---- Prices ----

    // GetPriceTier
    //   The tier of the change from the entry look: tier 5 for a gender change, else the
    //   highest tier of the parts that differ (a part without its row costs tier 0); not
    //   changed when nothing differs.
    PriceTier GetPriceTier() const;

    // TierOfGrade
    //   The tier of a grade: g - 1 for g of 1 or more, 0 for 0.
    static std::uint8_t TierOfGrade(std::uint8_t ucGrade);

    // GetPriceEntry
    //   The price table's entry of a tier; the empty entry for a tier of 6 or more.
    PriceEntry GetPriceEntry(std::uint32_t uiTier) const;

    // GetPendingPriceEntry
    //   The table entry the last confirmation named (the one a successful purchase lowers);
    //   -1 when none.
    std::int32_t GetPendingPriceEntry() const { return m_iPendingEntry; }

    // ---- State ----

    // GetEntryAppearance
    //   The entry look as an appearance: the edited class with the entry gender, hair, colour
    //   and face.
    CharAppearance GetEntryAppearance() const;

    // IsLeaveRequested
    //   True once the leave request was sent in this visit.
    bool IsLeaveRequested() const { return m_bLeaveRequested; }

    // GetOkCancelWin / GetViewCtrlWin / GetShopWin
    //   The three windows while entered; null otherwise or when one could not be made.
    CHairShopOkCancelWin* GetOkCancelWin() const { return m_pkOkCancelWin; }
    HairShopViewCtrlWin* GetViewCtrlWin() const { return m_pkViewCtrlWin; }
    HairShopWin* GetShopWin() const { return m_pkShopWin; }

    // GetPreviewChar / GetSceneRoot / GetCharRoot / GetSceneCamera / GetAvatarNode /
    // GetAvatarFaceNode / GetShadowRoot / GetShadowNode / GetConnection
    //   What the visit holds; null when not entered (the nodes also when the scene lacks them).
    PreviewChar* GetPreviewChar() const { return m_pkPreview; }
    NiNode* GetSceneRoot() const { return m_spSceneRoot; }
    NiNode* GetCharRoot() const { return m_spCharRoot; }
    NiCamera* GetSceneCamera() const { return m_spCamera; }
    NiNode* GetAvatarNode() const { return m_spAvatar; }
    NiNode* GetAvatarFaceNode() const { return m_spAvatarFace; }
    NiNode* GetShadowRoot() const { return m_spShadowRoot; }
    NiNode* GetShadowNode() const { return m_spShadowNode; }
    KtGameConnection* GetConnection() const;

    // GetShadowCount / GetShadow
    //   The number of shadows projected each frame, and shadow i of the list (null past it).
    std::uint32_t GetShadowCount() const { return m_uiShadowCount; }
    ShadowDecal* GetShadow(std::uint32_t uiIndex) const;

private:
    // Scene, preview and shadow (HairShopScene.cpp).
    bool BuildScene();
    bool CreatePreview();
    void DressPreview();
    bool RebuildPreview();
    void CreateShadow();
    void UpdateShadows();
    void ReleaseScene();

    // Windows (CHairShopFrameWork.cpp).
    void CreateWindows();
    void DestroyWindows();
    void HandleLostConnection();

    // Requests and replies (HairShopReplies.cpp).
    void SendPriceRequest();
    void SendPurchaseRequest();
    void OnPriceReply(std::uint32_t uiLength, const std::uint8_t* pucBody);
    void OnPurchaseResult(std::uint16_t usCode);
    void OnCharacterList(std::uint32_t uiLength, const std::uint8_t* pucBody);
    void ApplyFirstCreationParts(std::uint8_t ucGender);

    // Prices (HairShopPrice.cpp).
    void ClearPriceTable();
    void LowerPendingCoupon();

    // The scene's further reference (released on Leave), its camera and the turning.
    NiNodePtr m_spFurtherScene;
    NiCameraPtr m_spCamera;
    bool m_bTurning;
    bool m_bTurnLeft;
    NiNodePtr m_spPreviewRoot;
    bool m_bLeaveRequested;
    CHairShopOkCancelWin* m_pkOkCancelWin;
    HairShopViewCtrlWin* m_pkViewCtrlWin;
    HairShopWin* m_pkShopWin;
    NiNodePtr m_spSceneRoot;
    NiNodePtr m_spCharRoot;
    NiNodePtr m_spAvatar;
    NiNodePtr m_spAvatarFace;
    PreviewChar* m_pkPreview;
    NiCamera* m_pkSavedToonCamera;
    // True while the shop holds the toon settings (their camera saved).
    bool m_bToonTaken;
    CharAppearance m_kAppearance;
    NiRefPtr<KtGameConnection> m_spConnection;
    NiNodePtr m_spShadowRoot;
    NiNodePtr m_spShadowNode;
    ShadowDecalList m_kShadows;
    std::uint32_t m_uiShadowCount;
    // Not owned: the scene holds them.
    std::vector<NiAVObject*> m_kShadowReceivers;
    std::vector<NiAVObject*> m_kShadowCasters;
    PriceEntry m_akPrice[kTierCount];
    std::uint8_t m_ucEntryHair;
    std::uint8_t m_ucEntryColor;
    std::uint8_t m_ucEntryFace;
    std::uint8_t m_ucEntryGender;
    // The table entry the last confirmation named; -1 when none.
    std::int32_t m_iPendingEntry;
    // The shared multi-line text window when this visit made it (and so destroys it).
    MultiLineTextWin* m_pkOwnedToolTip;
};
