#pragma once

// Character creation: five class cards picked in a 3D scene (a card animation plays for each
// choice), the chosen class's body preview turning on its pedestal, the face preview filmed into
// a portrait texture, the information window, the turn buttons and the OK/Cancel/Reset panel;
// the create request on the world-manager connection and its replies.
//
// Card states: 0 nothing chosen, 1 class chosen, 2 confirmed. Card animation codes of the card
// actor: 0 idle; for card index i, (i + 1) x 100 picks it, + 10 switches a male card to female,
// + 20 a female one to male, + 11 confirms a female and + 21 a male card.

#include <cstdint>
#include <memory>

#include "client/characters/CharAppearance.h"
#include "client/ui/KtFrameWork.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"

class CharCreateOkCancelWin;
class CharCreateViewCtrlWin;
class CharCreateWin;
class KtGameConnection;
class NiKFMAnimator;
class NodeAniTimer;
class PreviewChar;
class RayPicker;
class RenderToTexture;

class CharCreateFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CharCreateFrameWork, KtFrameWork);

public:
    static constexpr std::uint32_t kCardCount = 5;
    static constexpr std::uint32_t kEffectCount = 10;
    static constexpr std::uint32_t kNameSize = 16;
    static constexpr std::uint32_t kRequestSize = 21;
    static constexpr std::uint16_t kCreateOpcode = 0x1401;

    // The card states.
    static constexpr std::int32_t kStateNone = 0;
    static constexpr std::int32_t kStateClass = 1;
    static constexpr std::int32_t kStateConfirmed = 2;

    // The scene files under the menu folder.
    static constexpr const char* kSceneFile = "\\CharCreate\\CreatBack.nif";
    static constexpr const char* kCardFile = "charcreate\\Effects\\card.kfm";
    static constexpr const char* kBodyNode = "Avatar01";
    static constexpr const char* kFaceNode = "Avatar_Face";

    // The preview characters' sequences.
    static constexpr std::uint32_t kIdleSequence = 102010;
    static constexpr std::uint32_t kGreetingSequence = 102020;
    static constexpr std::uint32_t kTurnSequence = 102030;

    // The sounds: Reset, a card picked, a gender switched.
    static constexpr std::uint32_t kResetSound = 17;
    static constexpr std::uint32_t kPickSound = 19;
    static constexpr std::uint32_t kGenderSound = 23;

    // The portrait render target's size exponent (256 x 256) and the confirmation delay.
    static constexpr std::uint32_t kPortraitExponent = 8;
    static constexpr float kConfirmDelay = 0.8f;
    // Turning speed in radians per second.
    static constexpr float kTurnSpeed = 2.0f;
    // The local scale of the card root and the effects, and of the two preview stands.
    static constexpr float kCardScale = 0.18f;
    static constexpr float kAvatarScale = 1.5f;
    // The toon outline width inside creation and outside it.
    static constexpr float kCreateLineSize = 0.0008f;
    static constexpr float kDefaultLineSize = 0.00175f;

    // The framework messages it takes.
    static constexpr std::uint32_t kMsgToAccount = 9;
    static constexpr std::uint32_t kMsgRefusalAcknowledged = 10;
    static constexpr std::uint32_t kMsgQuit = 11;

    // The refusal code of a login elsewhere.
    static constexpr std::uint16_t kDuplicateLoginCode = 1667;

    // CharCreateFrameWork
    //   Not entered: no scene, previews, card actor, windows or connection; the appearance at
    //   the creation start.
    CharCreateFrameWork();

    // ~CharCreateFrameWork
    //   Releases the references it still holds.
    ~CharCreateFrameWork() override;

    // ---- Framework operations ----

    // Enter
    //   Builds the scene, the card actor, the effect players and the previews, creates the
    //   windows, takes the world-manager connection and makes the portrait render target. False,
    //   leaving nothing entered, when the background scene or its camera, an effect file or a
    //   preview cannot be made; a window that cannot be made is left out.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // Update
    //   One frame: the card actor, the connection's messages, the framework messages and the
    //   windows, the scene input, the flush, the scene, the loss of the connection, the end of
    //   the card animation, the effects, the greeting, the card reset, turning, the
    //   confirmation delay, the portrait and the sound.
    void Update(float fTime) override;

    // Render
    //   The scene through the scene camera, then the windows; only the windows without a camera.
    void Render() override;

    // Leave
    //   Releases the render target, the picker and the connection, destroys the windows, then
    //   releases the previews and the scene.
    void Leave() override;

    // OnNetMessage
    //   5/4, 5/6, 3/23 and 8/17: the body length (also when the body was refused); 0 for others.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnFrameWorkMessage
    //   Messages 9, 10 and 11 (see the constants); 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // ---- Operations of the windows ----

    // OnOk
    //   State 1: confirm the class. State 2: check the name and send the create request (a box
    //   with LoginText::kAllSlotsUsed when all five slots are used). State 0: nothing.
    virtual void OnOk();

    // OnCancel
    //   Switches to character select; the name box drops the focus.
    virtual void OnCancel();

    // OnReset
    //   Back to state 0 from any state; the typed name is kept.
    virtual void OnReset();

    // ApplyFace / ApplyHair / ApplyHairColor
    //   Re-apply that part of the appearance to both previews (those that exist).
    virtual void ApplyFace();
    virtual void ApplyHair();
    virtual void ApplyHairColor();

    // StartTurn / StopTurn
    //   The body preview plays its turning sequence and the portrait is rendered; it plays its
    //   idle sequence.
    virtual void StartTurn();
    virtual void StopTurn();

    // RebuildPreviews
    //   Detaches the body preview from "Avatar01" and makes both previews again from the
    //   appearance; the portrait camera is set up again when the face preview was made.
    virtual void RebuildPreviews();

    // IsTurning / SetTurning / IsTurnLeft / SetTurnLeft
    //   Whether the previews turn, and whether to the left (+2 radians per second) or the right.
    bool IsTurning() const { return m_bTurning; }
    void SetTurning(bool bTurning) { m_bTurning = bTurning; }
    bool IsTurnLeft() const { return m_bTurnLeft; }
    void SetTurnLeft(bool bLeft) { m_bTurnLeft = bLeft; }

    // GetAppearance
    //   The appearance being edited (the windows write it).
    CharAppearance& GetAppearance() { return m_kAppearance; }

    // ---- State ----

    // GetCardState / GetCardCode / IsCardBusy / GetCardIndex / IsMale
    //   The card state (0-2), the card actor's last target code, whether a card animation
    //   plays, the picked card index and the gender flag.
    std::int32_t GetCardState() const { return m_iCardState; }
    std::int32_t GetCardCode() const { return m_iCardCode; }
    bool IsCardBusy() const { return m_bCardBusy; }
    std::int32_t GetCardIndex() const { return m_iCardIndex; }
    bool IsMale() const { return m_bMale; }

    // IsPortraitOn / IsGreetingPending / IsDelayArmed / IsDelayDone
    //   Whether the portrait is rendered, the greeting plays, and the delay after the
    //   confirmation is armed or done.
    bool IsPortraitOn() const { return m_bPortraitOn; }
    bool IsGreetingPending() const { return m_bGreetingPending; }
    bool IsDelayArmed() const { return m_bDelayArmed; }
    bool IsDelayDone() const { return m_bDelayDone; }

    // GetSlot / GetRequestName
    //   The slot of the last create request (-1 none) and its 16 name bytes.
    std::int32_t GetSlot() const { return m_iSlot; }
    const std::uint8_t* GetRequestName() const { return m_aucName; }

    // GetInfoWin / GetViewCtrlWin / GetOkCancelWin
    //   The windows while entered; null otherwise or when one could not be made.
    CharCreateWin* GetInfoWin() const { return m_pkInfoWin; }
    CharCreateViewCtrlWin* GetViewCtrlWin() const { return m_pkViewCtrlWin; }
    CharCreateOkCancelWin* GetOkCancelWin() const { return m_pkOkCancelWin; }

    // GetSceneRoot / GetCardRoot / GetCharRoot / GetSceneCamera / GetBodyNode / GetFaceNode
    //   The scene while entered ("Avatar01" and "Avatar_Face" null when the scene lacks them);
    //   null otherwise.
    NiNode* GetSceneRoot() const { return m_spSceneRoot; }
    NiNode* GetCardRoot() const { return m_spCardRoot; }
    NiNode* GetCharRoot() const { return m_spCharRoot; }
    NiCamera* GetSceneCamera() const { return m_spSceneCamera; }
    NiNode* GetBodyNode() const { return m_spBodyNode; }
    NiNode* GetFaceNode() const { return m_spFaceNode; }

    // GetPortraitCamera / GetPortraitRig / GetRenderTarget
    //   The portrait camera and its rig (null until a face model carried one) and the
    //   portrait render target (null without a renderer).
    NiCamera* GetPortraitCamera() const { return m_spPortraitCamera; }
    NiNode* GetPortraitRig() const { return m_spPortraitRig; }
    RenderToTexture* GetRenderTarget() const { return m_spRenderTarget.get(); }

    // GetCardActor / GetBodyPreview / GetFacePreview / GetEffect / GetConnection
    //   The card actor (null without its file), the previews, the effect player of a load
    //   index (null past the last or before Enter) and the world-manager connection.
    NiKFMAnimator* GetCardActor() const;
    PreviewChar* GetBodyPreview() const { return m_pkBodyPreview; }
    PreviewChar* GetFacePreview() const { return m_pkFacePreview; }
    NodeAniTimer* GetEffect(std::uint32_t uiIndex) const;
    KtGameConnection* GetConnection() const;

    // CardIndexOfName
    //   The card index (0-4) of a card dummy's name; -1 for null or any other name.
    static std::int32_t CardIndexOfName(const char* pcName);

    // EffectIndex
    //   The effect player's index (load order) of a card and gender.
    static std::uint32_t EffectIndex(std::uint32_t uiCardIndex, bool bMale);

    // GreetingVoice
    //   The greeting voice sound of a class id's line; 0 for a class outside the five lines.
    static std::uint32_t GreetingVoice(std::uint8_t ucClassId);

    // WriteCreateRequest
    //   The 21-byte body: slot, the 16 name bytes, the four appearance bytes.
    static void WriteCreateRequest(std::uint8_t ucSlot, const std::uint8_t* puc16Name,
                                   const CharAppearance& kAppearance, std::uint8_t* puc21Out);

private:
    // The scene, the card actor, the effects and the previews; the portrait camera set up
    // from the face model; the turning, the portrait and the release (CharCreateScene.cpp).
    bool BuildScene();
    bool LoadCardActor();
    bool LoadEffects();
    bool CreatePreviews();
    void AttachCardActor();
    void SetupPortraitCamera();
    void TurnPreviews(float fFrameTime);
    void RenderPortrait();
    void ReleaseScene();

    // The mouse and Escape on the scene, the card codes and the states, the confirmation and
    // the greeting (CharCreateCards.cpp); the name check and the request
    // (CharCreateFrameWork.cpp).
    void HandleSceneInput();
    void PickCard(std::int32_t iIndex);
    void SwitchGender();
    void SetCardTarget(std::int32_t iCode);
    bool CardAnimationEnded() const;
    void UpdateCardAnimation();
    void Confirm();
    void Greet();
    void CreateCharacter();
    void SendCreateRequest();

    // The replies, the loss of the connection and what the windows are told
    // (CharCreateReplies.cpp, CharCreateFrameWork.cpp).
    void OnCreateRefused(std::uint16_t usCode);
    void OnCreateDone(const std::uint8_t* pucEntry);
    void HandleLostConnection();
    void EnableButtons(bool bEnable);
    void DropNameFocus();
    void ToCharSelect();
    void DestroyWindows();

    bool m_bDelayArmed;
    bool m_bDelayDone;
    float m_fDelayStart;
    std::unique_ptr<RayPicker> m_spRayPicker;
    bool m_bTurning;
    bool m_bTurnLeft;
    bool m_bPortraitOn;
    NiCameraPtr m_spPortraitCamera;
    bool m_bCardBusy;
    std::int32_t m_iCardCode;
    bool m_bGreetingPending;
    std::uint32_t m_uiGreetingSequence;
    NiNode* m_pkBodyModel;
    NiNode* m_pkFaceModel;
    std::unique_ptr<NodeAniTimer> m_aspEffect[kEffectCount];
    bool m_bCardResetPending;
    std::unique_ptr<RenderToTexture> m_spRenderTarget;
    CharCreateWin* m_pkInfoWin;
    CharCreateViewCtrlWin* m_pkViewCtrlWin;
    CharCreateOkCancelWin* m_pkOkCancelWin;
    NiNodePtr m_spSceneRoot;
    NiNodePtr m_spCardRoot;
    NiNodePtr m_spPortraitRig;
    NiNodePtr m_spCharRoot;
    NiCameraPtr m_spSceneCamera;
    NiNodePtr m_spBodyNode;
    NiNodePtr m_spFaceNode;
    PreviewChar* m_pkBodyPreview;
    PreviewChar* m_pkFacePreview;
    CharAppearance m_kAppearance;
    std::int32_t m_iSlot;
    std::int32_t m_iSecondSlot;
    std::uint8_t m_aucName[kNameSize];
    NiCamera* m_pkSavedToonCamera;
    bool m_bToonSaved;
    NiRefPtr<NiKFMAnimator> m_spCardActor;
    std::int32_t m_iCardState;
    NiRefPtr<KtGameConnection> m_spConnection;
    bool m_bMale;
    std::int32_t m_iCardIndex;
    // Whether a modal box was up at the previous scene input (Escape is then the box's).
    bool m_bModalAtLastUpdate;
};
