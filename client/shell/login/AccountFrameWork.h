#pragma once

// The login screen: an animated background scene with three blob shadows, the intro sound and
// the title music, the login panel and the world list, and the conversation with the login
// server on the "LogIn" connection (seed, version, launcher token and channel, client key,
// world list, world choice). When the login server accepts a world it hands over to the
// world-select framework and takes that framework's verdict back as framework messages.
// Failures become one-button boxes; after a failure of the exchange the program ends once the
// player has confirmed a box. In hosted mode (SetHostedMode, from the settings file) it also
// offers the sign-up windows: the Register button beside the login panel and the notice,
// shown with the first world list of the run when the settings ask for it.
//
// Server messages it handles (the body follows the opcode; each is checked against its layout
// first, see NetMessageCheck.h):
//   2/7  seed (u16)                 3/2  version refused (5-byte stamp)
//   3/3  prompt (any body)          3/5  taken, any body
//   3/9  login refused (u16 code)   3/10 world list (u8 n, n x 18 bytes)
//   3/12 world choice answer (83)   3/23 notice (u16 code; 1667 = logged in elsewhere)
//   3/28 world list update          8/17 taken, any body

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/services/KtKeyActionMap.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/login/AccountDataReplies.h"
#include "client/ui/KtFrameWork.h"
#include "client/world/ShadowDecal.h"
#include "engine/core/object/NiRefPtr.h"

class AccountWin;
class KtWinImage;
class NiAVObject;
class NiAudioSource;
class NiCamera;
class NiNode;
class NiSortAdjustNode;
class NiTimeController;
class QuillnestWin;
class SignUpWin;
class WorldSelectWin;

class AccountFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(AccountFrameWork, KtFrameWork);

public:
    // Departments and commands of the login-server exchange.
    static constexpr std::uint16_t DEPARTMENT_CONNECTION = 2;
    static constexpr std::uint16_t DEPARTMENT_LOGIN = 3;
    static constexpr std::uint16_t DEPARTMENT_SWALLOWED = 8;
    static constexpr std::uint16_t COMMAND_SEED = 7;
    static constexpr std::uint16_t COMMAND_VERSION = 1;
    static constexpr std::uint16_t COMMAND_VERSION_REFUSED = 2;
    static constexpr std::uint16_t COMMAND_PROMPT = 3;
    static constexpr std::uint16_t COMMAND_CLIENT_KEY = 4;
    static constexpr std::uint16_t COMMAND_TAKEN = 5;
    static constexpr std::uint16_t COMMAND_LOGIN_REFUSED = 9;
    static constexpr std::uint16_t COMMAND_WORLD_LIST = 10;
    static constexpr std::uint16_t COMMAND_WORLD_CHOICE = 11;
    static constexpr std::uint16_t COMMAND_WORLD_ANSWER = 12;
    static constexpr std::uint16_t COMMAND_NOTICE = 23;
    static constexpr std::uint16_t COMMAND_WORLD_LIST_REQUEST = 27;
    static constexpr std::uint16_t COMMAND_WORLD_LIST_UPDATE = 28;
    static constexpr std::uint16_t COMMAND_CREDENTIALS = 32;
    static constexpr std::uint16_t COMMAND_SWALLOWED = 17;

    // Body layouts.
    static constexpr std::uint32_t SEED_LENGTH = 2;
    static constexpr std::uint32_t VERSION_LENGTH = 5;
    static constexpr std::uint32_t CODE_LENGTH = 2;
    static constexpr std::uint32_t WORLD_ENTRY_LENGTH = 18;
    static constexpr std::uint32_t WORLD_ANSWER_LENGTH = 83;
    static constexpr std::uint32_t ADDRESS_LENGTH = 16;
    static constexpr std::uint32_t SESSION_BLOCK_LENGTH = 64;
    static constexpr std::uint32_t TOKEN_LENGTH = 65;
    static constexpr std::uint32_t CHANNEL_LENGTH = 20;
    static constexpr std::uint32_t CREDENTIALS_LENGTH = TOKEN_LENGTH + CHANNEL_LENGTH;
    static constexpr std::uint32_t CLIENT_KEY_LENGTH = 28;
    static constexpr std::uint32_t ACCOUNT_NAME_LENGTH = 18;

    // The version stamp sent at login: a u16, then three bytes.
    static constexpr std::uint16_t VERSION_YEAR = 2006;
    static constexpr std::uint8_t VERSION_BYTES[3] = {4, 27, 0};

    // The client version key unless the settings give another: the key the test server's
    // accounts accept.
    static constexpr const char* kDefaultClientVersionKey = "0123456789ABCDEF0123456789AB";
    // The channel of the client's own service.
    static constexpr const char* kDefaultChannelName = "Original";

    // The notice code of a login elsewhere; world answers from this status on are accepted,
    // up to the last.
    static constexpr std::uint16_t NOTICE_LOGGED_IN_ELSEWHERE = kDuplicateLoginCode;
    static constexpr std::uint8_t FIRST_ACCEPTED_STATUS = 6;
    static constexpr std::uint8_t LAST_ACCEPTED_STATUS = 10;

    // Framework messages.
    enum Message : std::uint32_t {
        MSG_WORLD_CONNECT_FAILED = 9,
        MSG_WORLD_LOGIN_ACCEPTED = 10,
        MSG_WORLD_LOGIN_REFUSED = 11,
        MSG_ZONE_LOGIN = 12,
        MSG_LOGIN_ERROR = 13,
        MSG_QUIT = 14,
        MSG_ERROR_15 = 15,
        MSG_LOADING = 16,
        MSG_ERROR_17 = 17,
        MSG_LOGOUT_AND_QUIT = 18,
        MSG_REFRESH_WORLD_LIST = 19,
        MSG_BACK_TO_LOGIN = 20
    };

    // Display texts (a login elsewhere shows LoginText::kDuplicateLogin).
    static constexpr std::uint32_t TEXT_WORLD_CONNECT_FAILED = 1079140696;
    static constexpr std::uint32_t TEXT_LOGIN_ERROR = 438249035;
    static constexpr std::uint32_t TEXT_ERROR_15 = 1095702615;
    static constexpr std::uint32_t TEXT_ERROR_17 = 3508414280;
    static constexpr std::uint32_t TEXT_CONNECT_FAILED = 3306018066;
    static constexpr std::uint32_t TEXT_LOGIN_LOST = 3490256431;
    static constexpr std::uint32_t TEXT_WORLD_LOST = 3541308976;
    static constexpr std::uint32_t TEXT_VERSION_REFUSED = 1044461400;
    static constexpr std::uint32_t WORLD_REFUSAL_TEXTS[6] = {675106106,  696749970,  4031394134,
                                                             1752997481, 3806589466, 54013222};

    // The F5 binding: engine key code 63 posts MSG_REFRESH_WORLD_LIST.
    static constexpr std::uint32_t REFRESH_KEY = 63;
    // The world list is asked for again after this long while it is shown.
    static constexpr std::uint32_t WORLD_LIST_REFRESH_MS = 10000;
    // The shadows: their number, the decal vector and kind, and the big size for casters whose
    // world bound radius is above the threshold.
    static constexpr std::uint32_t SHADOW_COUNT = 3;
    static constexpr float BIG_SHADOW_RADIUS = 100.0f;
    static constexpr float BIG_SHADOW_SIZE = 1200.0f;
    // The title music and how it fades in.
    static constexpr const char* kTitleMusic = "Title01.mp3";
    static constexpr float TITLE_CROSS_FADE = 6.0f;
    static constexpr const char* kIntroSound = "EFX_Total_master.mp3";
    // The files under the menu folder.
    static constexpr const char* kSceneFile = "\\Account\\LoginBackground.nif";
    static constexpr const char* kPropertyFile = "\\Account\\Account.conf";
    static constexpr const char* kPictureFormat = "%sAccount\\%s.tga";
    static constexpr const char* kBackgroundPicture = "darkround";
    static constexpr const char* kAgeRatingPicture = "age12";
    static constexpr const char* kPartnerLogoPicture = "partner";
    static constexpr const char* kPublisherPicture = "publisher";

    // AccountFrameWork
    //   Not entered, nothing built, no connections, channel "Original" and the default client
    //   version key.
    AccountFrameWork();

    // ~AccountFrameWork
    //   Releases what is still held; nothing is sent.
    ~AccountFrameWork() override;

    // ---- KtFrameWork ----

    // Enter
    //   Builds the windows (in hosted mode with the sign-up notice and the shown Register
    //   button), takes the connections, binds F5, builds the scene and the shadows,
    //   keeps the intro sound on the first entry, hides the login panel, points the login
    //   connection at the "-vqm_server" text and logs in with empty texts (the launcher token
    //   identifies the player), then applies "\Account\Account.conf". False when the scene
    //   file does not load or holds no camera.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // Update
    //   One frame: a pending quit after a confirmed box, the login connection's messages, the
    //   framework messages, the windows, the key map, the shadows, the intro cues and the logo
    //   switch, the connection's flush, the scene, the connection losses, the world list's
    //   timed refresh and the sound manager.
    void Update(float fTime) override;

    // Render
    //   With a camera: the scene, then the windows.
    void Render() override;

    // Leave
    //   Stops the intro, releases the scene, the shadows, the key map, the windows, texture
    //   slot 3 and the connections.
    void Leave() override;

    // OnNetMessage
    //   The login server's messages (table above); the body length for a handled message
    //   (also a refused one), 0 for one it does not know.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnFrameWorkMessage
    //   Messages 9 to 20 (see Message); 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // ---- Operations the login-screen windows call ----

    // Login
    //   Keeps the account name (18 characters at most) in the account record, locks the login
    //   panel and connects the login connection to its stored address; when that fails, a box
    //   with the failure text, the panel unlocked and the program ends after confirmation. The
    //   password is not kept.
    void Login(const char* pcName, const char* pcPassword);

    // SendWorldChoice
    //   Sends the world list's checked world unless a choice is already pending or no world is
    //   checked (then nothing is sent); a sent choice is pending until its answer.
    void SendWorldChoice();

    // CancelWorldSelect
    //   The world list's Escape and exit window: with the launcher flag, closes both
    //   connections and ends the program; otherwise back to the login panel, logged out, with
    //   the Register button shown again when there is one.
    void CancelWorldSelect();

    // Quit
    //   Asks the framework manager to end the program with code 0.
    void Quit();

    // RequestWorldList
    //   Sends the world-list request (3/27, no body) when the login connection exists.
    void RequestWorldList();

    // ---- Settings ----

    // SetChannelName / GetChannelName
    //   The channel of the settings file sent with the launcher token: 20 characters at most
    //   are kept; null or empty puts back "Original".
    void SetChannelName(const char* pcName);
    const char* GetChannelName() const { return m_acChannelName; }

    // SetClientVersionKey / GetClientVersionKey
    //   The client version key sent with 3/4: 28 characters at most are kept; null or empty
    //   puts back the default.
    void SetClientVersionKey(const char* pcKey);
    const char* GetClientVersionKey() const { return m_acClientVersionKey; }

    // SetHostedMode / IsHostedMode / IsHostedNoticeAsked
    //   The settings file's hosted mode (the login screen then makes the sign-up windows at
    //   Enter) and its request to show the sign-up notice with the first world list of the
    //   run; the application hands both over after reading the settings, the notice shown
    //   clears the request.
    void SetHostedMode(bool bHosted, bool bNotice);
    bool IsHostedMode() const { return m_bHostedMode; }
    bool IsHostedNoticeAsked() const { return m_bHostedNotice; }

    // ---- Readers ----

    AccountWin* GetAccountWin() const { return m_pkAccountWin; }
    WorldSelectWin* GetWorldSelectWin() const { return m_pkWorldSelectWin; }
    SignUpWin* GetSignUpWin() const { return m_pkSignUpWin; }
    QuillnestWin* GetQuillnestWin() const { return m_pkQuillnestWin; }
    KtWinImage* GetBackgroundImage() const { return m_pkBackground; }
    KtWinImage* GetAgeRatingImage() const { return m_pkAgeRating; }
    KtWinImage* GetPartnerLogoImage() const { return m_pkPartnerLogo; }
    KtWinImage* GetPublisherImage() const { return m_pkPublisher; }
    KtGameConnection* GetLoginConnection() const { return m_spLoginConnection; }
    KtGameConnection* GetWorldConnection() const { return m_spWorldConnection; }
    KtKeyActionMap* GetKeyMap() const { return m_spKeyMap; }
    NiSortAdjustNode* GetSceneRoot() const { return m_spSceneRoot; }
    NiCamera* GetCamera() const { return m_spCamera; }
    NiNode* GetShadowNode() const { return m_spShadowNode; }
    const ShadowDecalList& GetShadows() const { return m_kShadows; }
    const std::vector<NiAVObject*>& GetShadowCasters() const { return m_kCasters; }
    const std::vector<NiAVObject*>& GetShadowReceivers() const { return m_kReceivers; }
    NiTimeController* GetIntroController() const { return m_pkIntroController; }
    NiAudioSource* GetIntroSound() const { return m_spIntroSound; }
    NiAVObject* GetLogo01() const { return m_pkLogo01; }
    NiAVObject* GetLogo02() const { return m_pkLogo02; }
    float GetCueTime(std::uint32_t uiCue) const { return m_afCueTime[uiCue < 2 ? uiCue : 1]; }
    bool IsCueFired(std::uint32_t uiCue) const { return m_abCueFired[uiCue < 2 ? uiCue : 1]; }
    float GetStartTime() const { return m_fStartTime; }
    bool IsWorldChoicePending() const { return m_bWorldChoicePending; }
    bool IsQuitAfterConfirmation() const { return m_bQuitAfterConfirmation; }

    // IsEnteredOnce / ResetEnteredOnce
    //   Whether an entry has succeeded in this run (the intro plays only before that); the
    //   reset is for tests that start a run again.
    static bool IsEnteredOnce();
    static void ResetEnteredOnce();

    // ResetWorldListClock
    //   Forgets the world list's refresh time stamp (a new run's first check takes it).
    static void ResetWorldListClock();

    // IsWorldListSeen / ResetWorldListSeen
    //   Whether a world list has arrived in this run (the sign-up notice comes only with the
    //   first); the reset is for tests that start a run again.
    static bool IsWorldListSeen();
    static void ResetWorldListSeen();

private:
    // ---- Building and releasing ----
    bool CreateWindows();
    KtWinImage* CreatePicture(const char* pcName);
    void CreateSignUpWindows();
    static void MarkWorldListSeen();
    void AttachConnections();
    bool BuildScene();
    void BuildShadows();
    void AttachShadowReceivers();
    void LoadIntroSound();
    void UpdateShadows();
    void UpdateIntro(float fTime);
    void CheckConnectionLoss(KtGameConnection* pkConnection, std::uint32_t uiLostText);
    void ReleaseIntro();
    void ReleaseScene();
    void DestroyWindows();

    // ---- Boxes and transitions ----
    void ShowBox(std::uint32_t uiTextId);
    void ShowBoxText(const char* pcText);
    void ShowBoxPosting(const char* pcText, std::uint32_t uiMessage);
    void UnlockPanel();
    void BackToLogin();
    void SetQuitAfterConfirmation();

    // ---- The login-server exchange ----
    void OnSeed(const std::uint8_t* pucBody);
    void OnVersionMismatch(const std::uint8_t* pucBody);
    void OnPrompt();
    void OnLoginFail(const std::uint8_t* pucBody);
    void OnWorldList(const std::uint8_t* pucBody, std::uint32_t uiLength);
    void OnWorldListUpdate(const std::uint8_t* pucBody, std::uint32_t uiLength);
    void OnWorldSelectAck(const std::uint8_t* pucBody);
    void OnNotice(const std::uint8_t* pucBody);
    bool CheckWorldList(std::uint32_t uiCommand, const std::uint8_t* pucBody,
                        std::uint32_t uiLength);
    bool SendVersion();
    bool SendCredentials();
    bool SendClientKey();
    bool SendWorldSelect(std::uint8_t ucWorld);
    bool SendBody(std::uint16_t usCommand, const std::uint8_t* pucBody, std::uint32_t uiLength);

    KtWinImage* m_pkBackground;
    KtWinImage* m_pkAgeRating;
    KtWinImage* m_pkPartnerLogo;
    AccountWin* m_pkAccountWin;
    WorldSelectWin* m_pkWorldSelectWin;
    KtWinImage* m_pkPublisher;
    SignUpWin* m_pkSignUpWin;
    QuillnestWin* m_pkQuillnestWin;
    NiRefPtr<KtKeyActionMap> m_spKeyMap;
    NiRefPtr<KtGameConnection> m_spLoginConnection;
    NiRefPtr<KtGameConnection> m_spWorldConnection;
    bool m_bQuitAfterConfirmation;
    NiRefPtr<NiSortAdjustNode> m_spSceneRoot;
    NiRefPtr<NiCamera> m_spCamera;
    bool m_bWorldChoicePending;
    NiRefPtr<NiNode> m_spShadowNode;
    ShadowDecalList m_kShadows;
    std::vector<NiAVObject*> m_kReceivers;
    std::uint32_t m_uiShadowCount;
    std::vector<NiAVObject*> m_kCasters;
    NiRefPtr<NiAudioSource> m_spIntroSound;
    NiTimeController* m_pkIntroController;
    bool m_abCueFired[2];
    NiAVObject* m_pkLogo02;
    NiAVObject* m_pkLogo01;
    float m_afCueTime[2];
    float m_fStartTime;
    char m_acChannelName[CHANNEL_LENGTH + 1];
    char m_acClientVersionKey[CLIENT_KEY_LENGTH + 1];
    bool m_bHostedMode;
    bool m_bHostedNotice;
};
