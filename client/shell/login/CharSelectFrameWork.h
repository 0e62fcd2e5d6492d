#pragma once

// Character select: the account's characters standing in their scene, the picking of a stand,
// the select, delete and rename requests on the world-manager connection and their replies,
// and the account-data replies that arrive here after a zone login.
//
// A preview character's pose is a sequence of its actor whose id is
//   line x 10000000 + (200000 for gender 0, else 100000) + slot x 1000 + pose
// with the line 1 to 5 of the class (GetBaseClassId 1, 6, 11, 16, 21) and the pose 10 idle,
// 20 selected, 30 after-selected: a line-1 character of gender 0 in slot 2 idles with
// 10202010.

#include <cstdint>
#include <memory>

#include "client/ui/KtFrameWork.h"
#include "engine-ext/LinearMover.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiSortAdjustNode.h"

class Char;
class CharNameInputWin;
class CharSelectMenuWin;
class KtGameConnection;
class KtMsgBoxWin;
class RayPicker;

// The state of character select that outlives one visit: whether the title sound has played in
// this run, where the fairy flies, and the selected pose waiting for its end.
struct CharSelectModuleState {
    bool bTitleSoundPlayed = false;
    // True: the fairy wanders over the four wander points; false: it flies to a stand.
    bool bFairyWander = true;
    // The wander point (0 to 3) while wandering, else the selected slot.
    std::uint32_t uiFairyTarget = 0;
    bool bSelectedPosePending = false;
    std::uint32_t uiSelectedPoseSequence = 0;
};

// GetCharSelectModuleState
//   The program's one character-select state.
CharSelectModuleState& GetCharSelectModuleState();

class CharSelectFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CharSelectFrameWork, KtFrameWork);

public:
    static constexpr std::uint32_t kSlotCount = 5;
    static constexpr std::uint32_t kGlowCount = 4;
    static constexpr std::uint32_t kWanderPointCount = 4;
    static constexpr std::uint8_t kNoSlot = 255;

    // The scene files and the property file, under the menu folder.
    static constexpr const char* kSceneFile = "\\CharSelect\\selectBack.nif";
    static constexpr const char* kGlowFile = "\\CharSelect\\CharacterGlowall.nif";
    static constexpr const char* kFairyFile = "\\CharSelect\\fairy.nif";
    static constexpr const char* kPropertyFile = "\\charselect\\charselect.conf";
    static constexpr const char* kTitleMusic = "Title01.mp3";
    static constexpr const char* kTitleSound = "s_title.wav";
    // The sound of the Create button.
    static constexpr std::uint32_t kCreateSound = 17;

    // The poses and the sequence id's parts.
    static constexpr std::uint32_t kIdlePose = 10;
    static constexpr std::uint32_t kSelectedPose = 20;
    static constexpr std::uint32_t kAfterSelectedPose = 30;

    // The toon outline width inside character select and outside it.
    static constexpr float kSelectLineSize = 0.001f;
    static constexpr float kDefaultLineSize = 0.00175f;
    // The fairy's speeds towards a stand and between wander points.
    static constexpr float kFairyStandSpeed = 15.0f;
    static constexpr float kFairyWanderSpeed = 10.0f;

    // The framework messages it takes.
    static constexpr std::uint32_t kMsgCloseAll9 = 9;
    static constexpr std::uint32_t kMsgCloseAll10 = 10;
    static constexpr std::uint32_t kMsgZoneUnreachable = 11;
    static constexpr std::uint32_t kMsgDigestMismatch = 12;
    static constexpr std::uint32_t kMsgZoneLoginRefused = 13;
    static constexpr std::uint32_t kMsgStartFailed = 14;
    static constexpr std::uint32_t kMsgCharacterDataComplete = 15;
    static constexpr std::uint32_t kMsgDelete = 16;
    static constexpr std::uint32_t kMsgDeleteCancelled = 17;
    static constexpr std::uint32_t kMsgToAccount = 18;
    static constexpr std::uint32_t kMsgQuit = 20;

    // The display texts it shows.
    static constexpr std::uint32_t kWaitText = 607144082;
    static constexpr std::uint32_t kRenameFirstText2 = 2037278136;
    static constexpr std::uint32_t kNothingSelectedText = 1836485343;

    // CharSelectFrameWork
    //   Not entered: no windows, scene or characters, no pending delete, no connection.
    CharSelectFrameWork();

    // ~CharSelectFrameWork
    //   Destroys the wait box first, then releases everything the framework holds.
    ~CharSelectFrameWork() override;

    // ---- Framework operations ----

    // Enter
    //   Creates the windows, builds the scene, places the preview characters, takes the
    //   world-manager connection, starts the title music (and the title sound once a run),
    //   clears the world and the inventory and applies the property file. False, leaving
    //   nothing entered, when the menu window cannot be made, the select scene does not load
    //   or holds no camera, or the glow file does not load.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // Update
    //   One frame: the connection's messages, the framework messages, the windows, the clicks
    //   on the stands, the characters and effects, the flush, the scene, the loss of the
    //   connection, the fairy, the selected pose and the sound.
    void Update(float fTime) override;

    // Render
    //   The scene through the scene camera, the world's overlay, the screen effects and the
    //   windows; nothing without a scene camera.
    void Render() override;

    // Leave
    //   Gives back the connection and the toon settings, removes the characters, releases the
    //   scene and destroys the windows.
    void Leave() override;

    // OnNetMessage
    //   The replies and notices of the world manager; the body length for each message it
    //   knows (also when it refused the body), 0 for the others.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnFrameWorkMessage
    //   Messages 9 to 18 and 20 (see the constants); 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // ---- Operations of the windows ----

    // SelectSlot
    //   Selects the character of a slot (255 none); selecting the selected one again starts it
    //   or opens its rename. A slot without an entry changes nothing.
    void SelectSlot(std::uint8_t ucSlot);

    // OnStart / OnCreate / OnDelete / OnBack
    //   The menu panel's four buttons: send the select request behind a wait box; go to
    //   character creation (a box when all five slots are used); open the delete confirmation;
    //   close both connections and go back to the login screen.
    void OnStart();
    void OnCreate();
    void OnDelete();
    void OnBack();

    // SendSelect
    //   Sends 4/1 for the selected slot; nothing without a connection.
    void SendSelect();

    // SendDelete
    //   Sends 5/7 for the pending delete slot; nothing when it is -1 or no connection is held.
    void SendDelete();

    // SendRename / SendForcedRename
    //   Send 5/15 or 45/9 for a slot with a new name of 16 bytes; nothing without a connection.
    void SendRename(std::uint8_t ucSlot, const std::uint8_t* puc16);
    void SendForcedRename(std::uint8_t ucSlot, const std::uint8_t* puc16);

    // ---- Replies (their bodies checked by OnNetMessage) ----

    // OnSelectFail
    //   4/2: the code's text in a one-button box whose OK is message 14.
    void OnSelectFail(std::uint16_t usCode);

    // OnSelectOk
    //   4/3: the zone server's address (16 bytes) and port go to the session record and the
    //   zone login is activated.
    void OnSelectOk(const std::uint8_t* puc16Address, std::uint16_t usPort);

    // OnDeleteFail / OnDeleteOk
    //   5/10 and 5/12.
    void OnDeleteFail(std::uint16_t usCode);
    void OnDeleteOk(std::uint8_t ucSlot);

    // OnRenameResult / OnForcedRenameResult
    //   5/16 and 45/12.
    void OnRenameResult(std::uint8_t ucSlot, const std::uint8_t* puc16, std::uint16_t usResult);
    void OnForcedRenameResult(std::uint16_t usResult, std::uint8_t ucSlot,
                              const std::uint8_t* puc16);

    // ---- State ----

    // GetPendingDeleteSlot / SetPendingDeleteSlot
    //   The slot whose deletion is requested; -1 when none.
    std::int32_t GetPendingDeleteSlot() const { return m_iPendingDeleteSlot; }
    void SetPendingDeleteSlot(std::int32_t iSlot) { m_iPendingDeleteSlot = iSlot; }

    // GetMenuWin / GetNameInputWin
    //   The two windows while the framework is entered; null otherwise.
    CharSelectMenuWin* GetMenuWin() const { return m_pkMenuWin; }
    CharNameInputWin* GetNameInputWin() const { return m_pkNameInputWin; }

    // GetPreviewChar
    //   The preview character standing in a slot; null for an empty or unknown slot.
    Char* GetPreviewChar(std::uint32_t uiSlot) const;

    // GetAvatarNode / GetGlowNode
    //   The stand of a slot and the glow of slots 0 to 3; null when absent.
    NiNode* GetAvatarNode(std::uint32_t uiSlot) const;
    NiNode* GetGlowNode(std::uint32_t uiSlot) const;

    // GetSceneRoot / GetCharRoot / GetSceneCamera / GetFairyNode
    //   The scene while entered; null otherwise (the fairy also when its file is missing).
    NiNode* GetSceneRoot() const { return m_spSceneRoot; }
    NiNode* GetCharRoot() const { return m_spCharRoot; }
    NiCamera* GetSceneCamera() const { return m_spCamera; }
    NiNode* GetFairyNode() const { return m_spFairy; }
    const LinearMover& GetFairyMover() const { return m_kFairyMover; }

    // GetWaitBox / IsStartPending / GetConnection
    //   The box shown while a start is pending, the pending flag, the held connection.
    KtMsgBoxWin* GetWaitBox() const;
    bool IsStartPending() const { return m_bStartPending; }
    KtGameConnection* GetConnection() const;

    // PoseSequenceId
    //   The sequence id of a pose of a class and gender in a slot; 0 for a class without a
    //   line.
    static std::uint32_t PoseSequenceId(std::uint8_t ucClassId, std::uint8_t ucGender,
                                        std::uint32_t uiSlot, std::uint32_t uiPose);

private:
    bool BuildScene();
    void PlaceCharacters();
    void PlayPose(std::uint32_t uiSlot, std::uint32_t uiPose);
    void PickAvatar();
    void UpdateFairy(float fTime);
    void UpdateSelectedPose();
    void HandleLostConnection();
    void ShowFailureBox(std::uint32_t uiText);
    void DestroyWaitBox();
    void OpenRenameFor(std::uint8_t ucSlot);
    bool HasAnyPreviewChar() const;
    void ReleaseScene();
    void DestroyWindows();
    bool CheckSlot(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiLength,
                   std::uint8_t ucSlot);

    CharSelectMenuWin* m_pkMenuWin;
    NiNodePtr m_aspGlow[kGlowCount];
    NiNodePtr m_spFairy;
    LinearMover m_kFairyMover;
    NiNodePtr m_aspWanderPoint[kWanderPointCount];
    NiNodePtr m_aspApproachPoint[kSlotCount];
    NiNodePtr m_aspAvatar[kSlotCount];
    Char* m_apkPreview[kSlotCount];
    std::int32_t m_iPendingDeleteSlot;
    NiCamera* m_pkSavedToonCamera;
    std::unique_ptr<RayPicker> m_spRayPicker;
    NiRefPtr<NiSortAdjustNode> m_spSceneRoot;
    NiNodePtr m_spCharRoot;
    NiCameraPtr m_spCamera;
    NiRefPtr<KtMsgBoxWin> m_spWaitBox;
    NiRefPtr<KtGameConnection> m_spConnection;
    bool m_bStartPending;
    CharNameInputWin* m_pkNameInputWin;
};
