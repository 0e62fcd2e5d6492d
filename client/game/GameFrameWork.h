#pragma once

// The in-game framework, the seventh of the client's frameworks: the top-level state while the
// player is in the world. Made once at start-up, it is entered on the zone and world-manager
// connections at every arrival from character select and left again on the way back. Each
// frame it drives, in a fixed order, the event tree's pass, at most 100 messages of each
// connection through its dispatcher, the windows, the world, sound, the head-up texts and hit
// numbers, the timers, the blind effect and the connections' flushing and loss; its draw is the
// world, the head-up layers, the screen effects, the windows and the blind effect. It also keeps
// the two flags the application reads each frame: whether the player is in the world (set once
// the player has entered it, cleared by the exit countdown) and whether the display mode is to
// be applied again (set by the option windows and by this framework). The other play of the
// game, its windows and most framework messages come with the game's own parts.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "client/game/ChatHistory.h"
#include "client/game/GameWindowClasses.h"
#include "client/game/HintState.h"
#include "client/game/MoveState.h"
#include "client/services/ChatSink.h"
#include "client/services/CheckedFormat.h"
#include "client/services/KtKeyActionMap.h"
#include "client/services/Name12.h"
#include "client/services/Name16.h"
#include "client/services/PreparedRequest.h"
#include "client/shell/KtGameConnection.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtWin.h"
#include "client/world/effects/BlindOverlay.h"
#include "engine-ext/IntervalTimer.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class ActionWin;
class CastingBarWin;
class Char;
class GroundItemEntry;
class ItemToolTipWin;
class MultiLineTextWin;
class WorldDropWin;
class NiBoundingVolume;
class NiCollisionSet;
struct NiCollisionRecord;

class GameFrameWork : public KtFrameWork, public ChatSink {
    NiDeclareTypeRecord(GameFrameWork, KtFrameWork);

public:
    // The framework message the application posts when the main window is asked to close
    // while the game runs.
    static constexpr std::uint32_t kCloseRequestMessage = 24;
    // The request that takes the player out of the zone into the hair shop.
    static constexpr std::uint16_t kBeautyShopDepartment = 3;
    static constexpr std::uint16_t kBeautyShopCommand = 50;
    // The text shown when the game has no zone connection to leave through.
    static constexpr std::uint32_t kZoneLostText = 0xCBCED23A;
    // The texts of a lost world-manager connection and of a login the server ended for a
    // second login, and the framework message the loss box's OK posts.
    static constexpr std::uint32_t kWorldLostText = 0xCFCE1341;
    static constexpr std::uint32_t kKickedText = 0x16526A50;
    static constexpr std::uint32_t kLostConnectionOkMessage = 26;
    // Entering: the second-table text when the player's character cannot be placed, the
    // framework message its OK posts, and the one that completes the entry into the world.
    static constexpr std::uint32_t kPlaceFailedText = 0x7E8C8092;
    static constexpr std::uint32_t kPlaceFailedMessage = 240;
    static constexpr std::uint32_t kWorldReadyMessage = 9;

    // The screen sizes the resolution menu may offer, in their order (1600 x 900 twice).
    static constexpr std::uint32_t kResolutionCount = 15;
    struct Resolution {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint8_t m_ucListed;
    };

    // The player's collision record, which the player's collision callback fills: the contact
    // count, the other object's volume, the two plane directions and the up vector.
    struct MainCharContact {
        std::uint32_t m_uiCount = 0;
        const NiBoundingVolume* m_pkVolume = nullptr;
        NiPoint3 m_kPlaneA;
        NiPoint3 m_kPlaneB;
        NiPoint3 m_kUp;
    };

    // The ground point picked for an area skill: the flag is 1 once a point is picked, x and y
    // its coordinates cut to whole numbers.
    struct AreaSkillPoint {
        std::uint32_t m_uiPicked = 0;
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
    };

    // Sizes of the fixed fields.
    static constexpr std::uint32_t kShortCutBarPairs = 4;
    static constexpr std::uint32_t kLastWhisperSize = 1024;
    static constexpr std::uint32_t kScratchSize = 2048;
    static constexpr std::uint32_t kRecentNameCount = 6;
    static constexpr std::uint32_t kRecentNameSize = 16;
    // The handle of the last cast's target for an area skill.
    static constexpr std::uint16_t kAreaCastTarget = 65535;
    // A timed entry's life, in seconds.
    static constexpr float kTimedEntryLife = 30.0f;
    // The squared distance from where a watched NPC window was noticed at which it closes
    // (170 units).
    static constexpr float kNpcWatchRangeSquared = 28900.0f;
    // The quick-slot upload's period and the O/X sign's delay, in seconds.
    static constexpr float kShortCutSaveInterval = 5.0f;
    static constexpr float kOxSignDelay = 4.0f;
    // The engine's key code of Escape.
    static constexpr std::uint32_t kEscapeKey = 1;
    // The scene files loaded on entering, from the client's data folder.
    static constexpr const char* kQuestSuccFile = "KQuestSucc.nif";
    static constexpr const char* kQuestFailFile = "KQuestFail.nif";
    static constexpr const char* kOxOFile = "OX_O.nif";
    static constexpr const char* kOxXFile = "OX_X.nif";

    // GameFrameWork
    //   The fields at their starting values and the resolution table filled; no connection,
    //   window or scene node yet.
    GameFrameWork();

    // ~GameFrameWork
    //   Destroys the windows still made and lets go of the references, the connections
    //   without closing them.
    ~GameFrameWork() override;

    // Create
    //   A new game framework; null when it cannot be allocated.
    static KtFrameWork* Create();

    // GetEscapeArmed / SetEscapeArmed
    //   Whether the Escape key may act in the game: 0 at the start, 1 after entering and again
    //   once Escape is let go; windows that act on Escape themselves clear it, so that the game
    //   does not act on the key as well.
    std::uint8_t GetEscapeArmed() const { return m_bEscapeArmed; }
    void SetEscapeArmed(std::uint8_t ucArmed) { m_bEscapeArmed = ucArmed; }

    // ---- Chat input and chat lines (GameChat*.cpp) ----

    // The windows a finished chat line is written to. Until the chat windows exist, each line
    // goes to the line record instead, one entry per window: the tabbed window (one entry for
    // all its tabs), its extra box, the system-message window.
    enum class ChatLineWindow : std::uint8_t { Tabbed, TabbedExtra, SystemMessages };
    struct ChatLineRecord {
        ChatLineWindow m_eWindow;
        std::uint32_t m_uiCategory;
        std::string m_kText;
    };
    // The line record keeps the newest entries only.
    static constexpr std::size_t kChatLineRecordSize = 100;
    // Each formatted line is built in a buffer of this size (cut at 255 bytes).
    static constexpr std::size_t kChatLineSize = 256;
    // The categories of the chat lines.
    static constexpr std::uint32_t kChatOwn = 1;
    static constexpr std::uint32_t kChatShout = 2;
    static constexpr std::uint32_t kChatSystem = 4;
    static constexpr std::uint32_t kChatWhisper = 8;
    static constexpr std::uint32_t kChatParty = 0x10;
    static constexpr std::uint32_t kChatGuild = 0x20;
    static constexpr std::uint32_t kChatNotice = 0x80;
    static constexpr std::uint32_t kChatInfo = 0x100;
    static constexpr std::uint32_t kChatOthers = 0x200;
    static constexpr std::uint32_t kChatFlagged = 0x400;
    static constexpr std::uint32_t kChatShoutTabbed = 0x800;
    static constexpr std::uint32_t kChatFlaggedWhisper = 0x100A;
    static constexpr std::uint32_t kChatAcademy = 0x1000;
    // The text shown for a '/' line no command knows.
    static constexpr std::uint32_t kUnknownCommandText = 0x28597396;
    // The framework messages that forward to the player character's fade.
    static constexpr std::uint32_t kStopMainCharFadeMessage = 34;
    static constexpr std::uint32_t kStartMainCharFadeMessage = 35;
    static constexpr std::uint32_t kStartMainCharFadeReversedMessage = 36;
    // The hint-state entry that opening the inventory delivers.
    static constexpr std::uint32_t kInventoryHintEntry = 8;

    // GetSystemMessages
    //   The line record: the newest kChatLineRecordSize entries, oldest first.
    const std::deque<ChatLineRecord>& GetSystemMessages() const { return m_kChatLines; }

    // AddSystemMessage
    //   The text unchanged (null reads as empty) to the system-message window, category 4.
    void AddSystemMessage(const char* pcText);

    // AddSystemMessageFormat
    //   The format filled with the arguments (FormatDisplayText: a format whose conversions do
    //   not match them stands as it is) into kChatLineSize bytes, then AddSystemMessage. The
    //   finished text is never used as a format again.
    template <class... Args>
    void AddSystemMessageFormat(const char* pcFormat, Args... args) {
        char acLine[kChatLineSize];
        FormatDisplayText(acLine, sizeof(acLine), pcFormat, args...);
        AddSystemMessage(acLine);
    }

    // AddInfoMessage / AddNoticeMessage
    //   The text to the system-message window as an information line (0x100); a notice (0x80)
    //   to the tabbed window's extra box and the system-message window.
    void AddInfoMessage(const char* pcText);
    void AddNoticeMessage(const char* pcText);

    // AddOwnChatLine / AddOthersChatLine
    //   An ordinary chat line, the player's own (1) or another player's (0x200), to the tabbed
    //   and system-message windows; nothing while chat is hidden (IsChatHidden).
    void AddOwnChatLine(const char* pcLine);
    void AddOthersChatLine(const char* pcLine);

    // AddOwnFlaggedChatLine / AddOthersFlaggedChatLine
    //   A chat line with the server's flag bit 0, to the tabbed window only (0x400), also while
    //   chat is hidden.
    void AddOwnFlaggedChatLine(const char* pcLine);
    void AddOthersFlaggedChatLine(const char* pcLine);

    // AddPartyChatLine / AddGuildChatLine / AddAcademyChatLine
    //   "%s : %s" with the speaker's name: party (0x10) and guild (0x20) chat to both windows,
    //   academy chat (0x1000) to the tabbed window; nothing while chat is hidden.
    void AddPartyChatLine(const Name16& kName, const char* pcText);
    void AddGuildChatLine(const Name16& kName, const char* pcText);
    void AddAcademyChatLine(const Name16& kName, const char* pcText);

    // AddWhisperFromLine / AddWhisperToLine / AddFlaggedWhisperFromLine
    //   "[From %s] : %s" or "[To %s] : %s" to both windows, 8 (0x100A for the flagged received
    //   whisper, also while chat is hidden), the partner first stored as the last whisper
    //   partner. Nothing at all, the partner kept, while whispers are refused (the WisRej
    //   option); the first two add nothing while chat is hidden either.
    void AddWhisperFromLine(const Name16& kName, const char* pcText);
    void AddWhisperToLine(const Name16& kName, const char* pcText);
    void AddFlaggedWhisperFromLine(const Name16& kName, const char* pcText);

    // AddShoutLine / AddShoutLineTabbed
    //   "[%s] : %s": a shout (2) to both windows, nothing while chat is hidden; the tabbed
    //   window's second kind (0x800) to the tabbed window only, also while chat is hidden.
    void AddShoutLine(const Name16& kName, const char* pcText);
    void AddShoutLineTabbed(const Name16& kName, const char* pcText);

    // IsChatHidden
    //   Whether the player character holds an abnormal state of kind 337 (its chat-hiding
    //   counter is above 0); false without a character.
    static bool IsChatHidden();

    // AreWhispersRefused
    //   Whether the system option that refuses whispers (WisRej) is on.
    static bool AreWhispersRefused();

    // GetWhisperRecall / GetChatHistory
    //   The whisper-partner memory and the input history; they live as long as the framework.
    WhisperRecall& GetWhisperRecall() { return m_kWhisperRecall; }
    ChatHistory& GetChatHistory() { return m_kChatHistory; }

    // GetLastWhisperLine
    //   The last entered line that began with "/w" or "/W" (cut to 1023 bytes), null before one.
    const char* GetLastWhisperLine() const {
        return m_bLastWhisperValid != 0 ? m_acLastWhisper : nullptr;
    }

    // OnChatInput
    //   A line the player entered (the chat windows on Enter, the action window to run an
    //   action), with the chat mode's command prefix or null: the whisper line remembered,
    //   trailing blanks removed in place, then the slander-filtered line run as a '/' command,
    //   a '$' command (administrators) or sent as chat (the emotion filter asked for its emotes
    //   first, except for '%', '&', '*' and '$' lines), stored in the history unless it repeats
    //   the last entry. Blank lines do nothing. pvReserved is not used.
    void OnChatInput(char* pcText, const char* pcModePrefix, void* pvReserved);

    // ProcessSlashCommand / ProcessAdminCommand
    //   A '/' command or an administrator's '$' command, after its first byte; true when a
    //   command took it (GameSlashCommands.cpp, GameAdminCommands.cpp).
    bool ProcessSlashCommand(const char* pcCommand);
    bool ProcessAdminCommand(const char* pcCommand);

    // StopMainCharFade / StartMainCharFade / StartMainCharFadeReversed
    //   Framework messages 34 to 36: when the player character's scene node is a fade node, its
    //   fade stops, or starts at the character's time forward or reversed; else nothing.
    static void StopMainCharFade();
    static void StartMainCharFade();
    static void StartMainCharFadeReversed();

    // Enter
    //   The start message is not used. In order: the connections (AttachConnections), the name
    //   plates' layout of the NamePanel3D option, the game windows (CreateGameWindows) and the
    //   item amount notifier with itself as listener, the quick-slot upload's timer started
    //   (5 s), the player's map (LoadPlayerMap), the collision set, the player's character
    //   placed (when it cannot be, the box of kPlaceFailedText whose OK posts 240, and true at
    //   once), the game options applied and message 9 posted to itself, the loading picture
    //   drawn at 0, 60, 70, 95 and 100 on the way, the four scene files (LoadSceneNodes), entered
    //   with the keyboard focus on the main window, the route graph built, the recent names
    //   cleared, the window open and close sounds on, the leaving-to-select flag cleared, one
    //   event-tree pass at time 0, a new blind effect, the glow option applied and Escape
    //   armed; true. False, leaving in place what was done, when a connection is missing, the
    //   windows cannot be made or the map cannot be loaded.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // LoadPlayerMap
    //   The player data's current map into the world. A map other than the world's: the name
    //   becomes the entering map name, its "MapInfo.brn" row gives the player character its
    //   value at byte 68 and the map type at byte 54 (the world's map type), the world loads the
    //   map afresh, then its minimap when the map's "MapViewInfo.brn" row has the minimap flag
    //   (byte 130), else the blank picture; false without a view row. The world's own map: the
    //   world reloads it in place and clears its character nodes. Then the map's ambience when
    //   the sound manager has its player, and the map's music (World::PlayMapMusic); true.
    bool LoadPlayerMap();

    // CreateCollisionSet
    //   A new collision set (the one before deleted): the player's collision node, when it has
    //   one, as a collider whose first child reports its contacts to OnMainCharContact with
    //   m_kContact; the world's collision layer as a collidee. True.
    bool CreateCollisionSet();

    // PlaceMainChar
    //   The player's character made again from the zone login's record (now that the map is
    //   loaded it stands on the ground of its point), added to the world, each equipped item of
    //   the inventory put on, standing, idle and running; at level 1 the help window toggled.
    bool PlaceMainChar();

    // ApplyGameOptions
    //   Copies the 56 bytes over the graphic option block (nothing to copy from the block
    //   itself) and applies its gamma and character outline; its screen size becomes the size
    //   the options were last applied at (GetAppliedScreenWidth / Height).
    void ApplyGameOptions(const std::uint8_t* pucSource);
    std::uint32_t GetAppliedScreenWidth() const { return m_uiAppliedScreenWidth; }
    std::uint32_t GetAppliedScreenHeight() const { return m_uiAppliedScreenHeight; }

    // GetContact
    //   The player's collision record that OnMainCharContact fills.
    const MainCharContact& GetContact() const { return m_kContact; }
    MainCharContact& GetContact() { return m_kContact; }

    // LoadSceneNodes
    //   "KQuestSucc.nif", "KQuestFail.nif", "OX_O.nif" and "OX_X.nif" from the client's data
    //   folder into the four node references; a file that does not load leaves its reference
    //   empty (its sign is then not shown).
    void LoadSceneNodes();

    // Leave
    //   In order: the window open and close sounds off; the option files saved, the deferred
    //   game events and every pending timer dropped; the event tree ended (every node finished
    //   and a last pass at time 0); the game windows destroyed (DestroyGameWindows) and the
    //   item amount notifier released; every effect removed and the collision set destroyed;
    //   the map's ambience stopped; the key action map, the connections (ReleaseConnections),
    //   the normal cursor, the portraits and the four scene nodes; the quest records
    //   forgotten; then not entered, no return link, and the welcome line to be shown again.
    void Leave() override;

    // Update
    //   One frame at fTime: the O/X sign when due; the event tree's pass; the connections'
    //   waiting messages (PumpConnections); the deferred game events; the windows' input,
    //   posted messages and frame; the NPC window watch, the timed entries and the route graph;
    //   the queued framework messages; Escape's arming; the scripted scenes' area watches
    //   (ScenarioAreaWatch::Update); the world; sound with the player's node (or the camera)
    //   as listener; the head-up texts and hit numbers; both connections flushed, zone first;
    //   a lost connection (CheckLostConnections); the blind effect and the due timers.
    void Update(float fTime) override;

    // Render
    //   After the frame has begun: the screen effects' start, the world (m_bDrawWorldLights),
    //   the head-up texts (m_bDrawHeadUpText) and the hit numbers (m_bDrawDamageNumbers), the
    //   screen effects applied, the windows through the UI camera (m_bDrawWindows), then the
    //   blind effect.
    void Render() override;

    // ScheduleOxSign
    //   The O/X quiz's sign: the O sign (bIsO) or the X sign is shown at the first tick of the
    //   4-second timer started at fTime, once; a second call within the delay restarts the
    //   timer and replaces the sign.
    void ScheduleOxSign(bool bIsO, float fTime);
    bool IsOxSignPending() const { return m_bOxPending != 0; }

    // AddTimedEntry
    //   An entry created at fTime; Update drops it once it is 30 seconds old.
    void AddTimedEntry(float fTime);
    std::size_t GetTimedEntryCount() const { return m_kTimedEntries.size(); }

    // GetNpcWinList
    //   The NPC windows whose closing the framework watches (the window set fills it); the
    //   first shown one is watched and closed once the player is 170 units from where it was
    //   noticed.
    std::vector<KtWin*>& GetNpcWinList() { return m_kNpcWinList; }
    KtWin* GetWatchedNpcWin() const { return m_pkNpcWinOpen; }

    // CloseWindow
    //   Closes a window the way its feature needs; none of the windows that need more than
    //   being left alone exist yet, so any window is left as it is.
    void CloseWindow(KtWin* pkWin);

    // The draw switches (all on at the start) and the resolution table.
    bool GetDrawWindows() const { return m_bDrawWindows != 0; }
    void SetDrawWindows(bool bOn) { m_bDrawWindows = bOn ? 1 : 0; }
    bool GetDrawHeadUpText() const { return m_bDrawHeadUpText != 0; }
    void SetDrawHeadUpText(bool bOn) { m_bDrawHeadUpText = bOn ? 1 : 0; }
    bool GetDrawDamageNumbers() const { return m_bDrawDamageNumbers != 0; }
    void SetDrawDamageNumbers(bool bOn) { m_bDrawDamageNumbers = bOn ? 1 : 0; }
    bool GetDrawWorldLights() const { return m_bDrawWorldLights != 0; }
    void SetDrawWorldLights(bool bOn) { m_bDrawWorldLights = bOn ? 1 : 0; }
    const Resolution& GetResolution(std::uint32_t uiIndex) const {
        return m_akResolution[uiIndex < kResolutionCount ? uiIndex : 0];
    }

    // What entering made and leaving lets go of.
    KtKeyActionMap* GetKeyActionMap() const { return m_spKeyActionMap; }
    NiCollisionSet* GetCollisionSet() const { return m_pkCollisionSet; }
    BlindOverlay* GetBlindEffect() const { return m_spBlindEffect; }
    NiNode* GetQuestSuccNode() const { return m_spQuestSuccNode; }
    NiNode* GetQuestFailNode() const { return m_spQuestFailNode; }
    NiNode* GetOxONode() const { return m_spOxONode; }
    NiNode* GetOxXNode() const { return m_spOxXNode; }
    Name16 GetRecentName(std::uint32_t uiIndex) const;
    bool GetShowWelcomeLine() const { return m_bShowWelcomeLine != 0; }
    void SetShowWelcomeLine(bool bShow) { m_bShowWelcomeLine = bShow ? 1 : 0; }

    // ---- Sending (GameRequests*.cpp) ----
    // Every request goes out before its sender returns, so requests leave each connection in
    // the order of the calls; a refused request stages nothing.

    // Send / SendWorld
    //   The opcode of the department and command, then uiLength bytes of body (none for a
    //   null body), on the zone (Send) or the world-manager connection (SendWorld); the
    //   connection's SendData result, false without the connection.
    bool Send(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvBody,
              std::uint32_t uiLength);
    bool SendWorld(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvBody,
                   std::uint32_t uiLength);

    // SendPrepared / SendPreparedWorld
    //   A request a window prepared, on the zone or the world-manager connection; false for
    //   null. SendPrepared refuses it with kPreparedRefusedText as a system message while the
    //   world's map mode is not 0.
    bool SendPrepared(const PreparedRequest* pkRequest);
    bool SendPreparedWorld(const PreparedRequest* pkRequest);
    static constexpr std::uint32_t kPreparedRefusedText = 0x82F4CCD8;

    // ---- Requests of departments 2 to 8 (GameRequestsChat.cpp) ----
    // Each lays its body out in a local buffer and sends it whole, so a refused request stages
    // nothing; each answers whether its request went out (false when refused or unsent).

    // SendTimeCheck (2/18)
    //   80 bytes: u32 0, the millisecond clock (timeGetTime) at 4, zeros.
    bool SendTimeCheck();

    // SendWorldRequest27 (2/27, world manager)
    //   No body: asks for the MiniHouse guest book before its window opens.
    bool SendWorldRequest27();

    // SendChatOptions (2/70, the network manager's world-manager connection)
    //   The tabbed chat window's two options and its filter level, 100 - 5 x the slider's step
    //   (the layout of 2/69); nothing for a step above kChatFilterLastStep.
    static bool SendChatOptions(std::uint8_t ucOptionA, std::uint8_t ucOptionB,
                                std::uint32_t uiFilterStep);

    // SendNameRequest95 / SendNameRequest97 (2/95, 2/97, world manager)
    //   The 16-byte name; the answers are 2/96 and 2/98.
    bool SendNameRequest95(const Name16& kName);
    bool SendNameRequest97(const Name16& kName);

    // SendCharRequest188 (4/188)
    //   One byte: 1 asks for the automatic loot of a bag extension item, 0 ends it (a full
    //   bag).
    bool SendCharRequest188(std::uint8_t ucValue);

    // ---- Small framework methods and window events ----
    // (GameMethods.cpp, GameWindowEvents.cpp, GamePendingRecords.cpp) What framework messages,
    // Escape, commands and windows call for small jobs, and the events windows raise.

    // IsInputLocked / SetInputLocked
    //   While set, the movement keys, the jump, the interaction key, the current action, the
    //   walk/run switch and the main menu's notice do nothing; clear at the start.
    bool IsInputLocked() const { return m_bInputLocked != 0; }
    void SetInputLocked(bool bLocked) { m_bInputLocked = bLocked ? 1 : 0; }

    // StartMoveForward / StartMoveBack / StartMoveLeft / StartMoveRight (messages 96, 97, 99,
    // 98)
    //   Unless the input is locked and when the player can act (CanMainCharAct): this frame's
    //   movement flag (5) and the direction's flag (0, 1, 2 or 3) of m_kMoveState set.
    void StartMoveForward();
    void StartMoveBack();
    void StartMoveLeft();
    void StartMoveRight();

    // Jump (message 100)
    //   Unless the input is locked and when the player can act: JumpPlayer.
    void Jump();

    // ToggleStance (message 95)
    //   The player's state 1 becomes 2, any other 1, and 8/8 reports the new one; an idle of
    //   the family kStoreSequenceFamily is played again (Char::ResumeIdle). Nothing without the
    //   player.
    void ToggleStance();

    // ToggleWalkRun (message 101)
    //   Only while the player is alive with HP above 0, not shown as a house, using no skill,
    //   neither gathering nor producing, without abnormal states of kind 459 or 460 and both
    //   blocking counters at 0, the input not locked and the action state not 4: walking (move
    //   flags 0) becomes running (1) and running walking, the walk going on at once at the
    //   frame time (WalkToDestination) unless an idle of kStoreSequenceFamily plays. Below level
    //   21 the walk/run window is hidden on running, shown with second-text kWalkModeText2 on
    //   walking.
    void ToggleWalkRun();

    // UseCurrentAction (message 110)
    //   Not while the input is locked or in action state 4: when the player's action cannot be
    //   sought (Char::SeekAction false), 8/32 with the first byte of the "ActionViewInfo.brn"
    //   row keyed by the running action (a negative one sends nothing); else, with a running
    //   action and a time not negative, 8/34 with that byte and the time.
    void UseCurrentAction();

    // InteractWithTarget (message 41)
    //   Unless the input is locked: InteractWithChar on the player's target.
    void InteractWithTarget();

    // ClearTarget
    //   With a target: 9/8 without a body and no target any more, true. False without one.
    bool ClearTarget();

    // UseItemById
    //   Nothing for a null item or one without an "ItemInfo.brn" row. The first equipment slot
    //   holding an item of its id is used (as the slot's right click); else the first bag slot
    //   holding one is activated with bFlag (InventoryWin::ActivateSlot); else nothing. The
    //   second value is not read.
    void UseItemById(const class Item* pkItem, std::uint32_t uiUnused, bool bFlag);

    // UseBagSlotOf
    //   The record's bag slot (its third u32), when below kBagSlotCount and holding an item, is
    //   activated with bFlag. Nothing for a null record. The first value is not read.
    void UseBagSlotOf(std::uint32_t uiUnused, const std::uint32_t* puiRecord, bool bFlag);

    // SetTradeRequestBox / GetTradeRequestBox
    //   The question box of another player's trade request, held (counted) until it is
    //   answered or runs out; null for none.
    void SetTradeRequestBox(KtWin* pkBox) { m_pkTradeRequestBox = pkBox; }
    KtWin* GetTradeRequestBox() const { return m_pkTradeRequestBox; }

    // AcceptTrade / RefuseTrade (messages 113, 114)
    //   19/6 or 19/3 without a body; the request box released.
    void AcceptTrade();
    void RefuseTrade();

    // TradeRequestTimeout (message 127, 15 s after the request)
    //   While the request box is held: it is hidden, 19/3 goes out and it is released.
    //   Nothing once the box was answered.
    void TradeRequestTimeout();

    // AnswerFriendYes / AnswerFriendNo (messages 116, 117)
    //   The pending record's name gets the answer 1 or 0 (21/4) and the record is freed;
    //   nothing for a number no record waits with.
    void AnswerFriendYes(std::uint32_t uiRecord);
    void AnswerFriendNo(std::uint32_t uiRecord);

    // ConfirmFriendRequest (message 118)
    //   The friend request for the pending record's name (21/5) and the record freed; nothing
    //   for a number no record waits with.
    void ConfirmFriendRequest(std::uint32_t uiRecord);

    // AskFriendRequest
    //   The name of the four words (the first byte lowest) as a pending record, and a
    //   two-button box of kFriendAskText with the name: its OK posts kFriendConfirmMessage,
    //   its cancel kPendingRecordFreeMessage, each with the record's number as second value.
    //   Nothing while every pending slot waits or when the box cannot be made (the record is
    //   freed again).
    void AskFriendRequest(std::uint32_t uiWord0, std::uint32_t uiWord1, std::uint32_t uiWord2,
                          std::uint32_t uiWord3);

    // RequestTrade
    //   The popup list hidden; with a character, the trade request for its handle (19/1).
    void RequestTrade(Char* pkChar);

    // ShowFriendAddWin
    //   When the player's target is a player, its name into the add-friend dialog's input;
    //   the dialog shown. Nothing without the dialog.
    void ShowFriendAddWin();

    // SendScenarioName6 / SendScenarioName8 (27/6, 27/8)
    //   The kScenarioNameSize bytes of the record, copied into a zero-filled record of that
    //   size; nothing for null.
    bool SendScenarioName6(const std::uint8_t* pucRecord);
    bool SendScenarioName8(const std::uint8_t* pucRecord);

    // NotifyMainMenu (message 161)
    //   Unless the input is locked, kMainMenuMessage posted to this framework.
    void NotifyMainMenu();

    // OnScreenSizeChanged
    //   The new size becomes the screen size and the size the options were applied at. The
    //   graphic options panel that is told too comes with the option windows.
    void OnScreenSizeChanged(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // SendCharSelectRequest (message 240)
    //   6/28 without a body on the network manager's zone connection, flushed; the player
    //   leaves to character select; with a world-manager connection, 3/31 on it with one
    //   zero byte.
    void SendCharSelectRequest();

    // FindBasicInfoLink / FindCollectCardById / FindCollectCardTitleByName /
    // FindMiniHouseObjAniById
    //   The first row, in table order, of "BasicInfoLink.brn" whose u32 at offset 4 is the key,
    //   of "CollectCard.brn" and "MiniHouseObjAni.brn" whose first u16 is the id, of
    //   "CollectCardTitle.brn" whose text at offset 4 is the name (the same length and bytes);
    //   null when none matches, without the table, and for a null name. A row too short for
    //   the field does not match.
    static const std::uint8_t* FindBasicInfoLink(std::uint32_t uiKey);
    static const std::uint8_t* FindCollectCardById(std::uint16_t usId);
    static const std::uint8_t* FindCollectCardTitleByName(const char* pcName);
    static const std::uint8_t* FindMiniHouseObjAniById(std::uint16_t usId);

    // AddPendingRecord / TakePendingRecord / FreePendingRecord / GetPendingRecordCount
    //   The pending answers' names, kept by the framework from the question to the answer:
    //   a framework message carries the record's number, never its address. Add answers the
    //   new record's number (kNoPendingRecord while all kPendingRecordCount wait); Take copies
    //   the name out and frees the record, false (rkName as it was) for kNoPendingRecord or a
    //   number no record waits with, a record freed already included; Free is Take without the
    //   name. A number is not handed out again while its record waits.
    std::uint32_t AddPendingRecord(const Name16& kName);
    bool TakePendingRecord(std::uint32_t uiRecord, Name16& rkName);
    bool FreePendingRecord(std::uint32_t uiRecord);
    std::uint32_t GetPendingRecordCount() const;

    // ReleasePendingAnswers
    //   Leaving: every pending record freed and the trade request box released.
    void ReleasePendingAnswers();

    // The record of event 14, a popup entry's command: its code, a word not read, and the
    // entry's target, the name text for every code but kPopupTrade, whose target is a
    // character that goes by its handle. The code comes first, so that a listener that reads
    // only the code reads it too.
    struct PopupCommand {
        std::uint32_t m_uiCode = 0;
        std::uint32_t m_uiWord = 0;
        const char* m_pcName = nullptr;
        std::uint16_t m_usHandle = 0xFFFF;
    };

    // OnWindowEvent
    //   An event a window raised with this framework as its listener, or the event tree
    //   broadcast: 14 the popup command (PopupCommand; null does nothing): 1 the trade request
    //   (RequestTrade) with the character of the handle when the character manager holds it;
    //   2 the popup hidden, then the party invitation of a name given; 6 the character of the
    //   name followed at once, the follow timer restarted at the frame time with a second's
    //   interval; 8 4/176 without a body; 9 the popup hidden; 15 and 16 14/75 with 0 and 1;
    //   1020 49/1 with the name cut to 16 bytes; the others nothing. 22 and 23 the prepared
    //   request on the zone (SendPrepared) or the world manager (SendPreparedWorld); 24 and
    //   25 the text as a system message line; 52 the logout to character select, the player
    //   leaving to select and, with a world-manager connection, 3/31 with the parameter's low
    //   byte; 70 the repair window takes the item of the bag slot the parameter points to (a
    //   u16, taken only below kBagSlotCount) and is shown. Every other event does nothing.
    void OnWindowEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender);

    // OnEvent
    //   The event interface's operation: OnWindowEvent.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // The events and the popup commands handled.
    static constexpr std::uint32_t kEventPopupCommand = 14;
    static constexpr std::uint32_t kEventPreparedZone = 22;
    static constexpr std::uint32_t kEventPreparedWorld = 23;
    static constexpr std::uint32_t kEventSystemText = 24;
    static constexpr std::uint32_t kEventInfoText = 25;
    static constexpr std::uint32_t kEventLogoutToSelect = 52;
    static constexpr std::uint32_t kEventRepairSlot = 70;
    static constexpr std::uint32_t kPopupTrade = 1;
    static constexpr std::uint32_t kPopupPartyInvite = 2;
    static constexpr std::uint32_t kPopupFollow = 6;
    static constexpr std::uint32_t kPopupTransformed = 8;
    static constexpr std::uint32_t kPopupCancel = 9;
    static constexpr std::uint32_t kPopupLootMode0 = 15;
    static constexpr std::uint32_t kPopupLootMode1 = 16;
    static constexpr std::uint32_t kPopupCard = 1020;
    // The texts (kWalkModeText2 of the second table), the messages posted, the sizes and the
    // pending records' limits of the methods above.
    static constexpr std::uint32_t kFriendAskText = 0x947EDDBC;
    static constexpr std::uint32_t kWalkModeText2 = 0xACA48DFD;
    static constexpr std::uint32_t kFriendConfirmMessage = 118;
    static constexpr std::uint32_t kPendingRecordFreeMessage = 246;
    static constexpr std::uint32_t kMainMenuMessage = 153;
    static constexpr std::uint32_t kScenarioNameSize = 32;
    static constexpr std::uint8_t kWalkModeWinLevel = 21;
    static constexpr std::uint32_t kPendingRecordCount = 64;
    static constexpr std::uint32_t kNoPendingRecord = 0;

    // SendReviveChoice4 (4/78)
    //   No body.
    bool SendReviveChoice4();

    // SendAttendRewardClaim (4/241, world manager)
    //   The day index (0 to kLastAttendDay) and the first byte of the "AttendReward.brn" row of
    //   the id; nothing without the row (the table's id index) or for a later day index.
    bool SendAttendRewardClaim(std::uint16_t usRewardId, std::uint8_t ucDayIndex);

    // SendMapReady (6/3)
    //   Nothing at all without a zone connection. After 6/3: 35/10 (no body, through the network
    //   manager) when the world's map mode is not 0; then, while the route graph's walk runs, a
    //   walk waiting at a gate (phase 2) may go on (phase 3) and any other walk stops, the
    //   player set down again where it stands. The guild-quit panel, the walk's stop notice, the
    //   gamble windows and the play guide's trigger come with their windows.
    bool SendMapReady();

    // SendWingStoneSave / SendWingStoneMove (6/20, 6/22)
    //   The slot the wing-stone window has selected (the window gives it).
    bool SendWingStoneSave(std::uint8_t ucSlot);
    bool SendWingStoneMove(std::uint8_t ucSlot);

    // SendGateChannelChoice (6/31, the network manager's zone connection)
    //   The 12-byte map name as it stands; nothing when no "MapInfo.brn" row has the name.
    static bool SendGateChannelChoice(const Name12& kMapName);

    // SendChat (8/1)
    //   u8 n and the line's first n bytes: whole characters (a code page 949 lead byte and the
    //   byte after it are one) while n stays within kChatTextMax. Nothing for a null or empty
    //   line or one whose first character is '$'.
    bool SendChat(const char* pcLine);

    // SendStanceChange (8/8)
    //   The new stance, the character's state byte (1 or 2).
    bool SendStanceChange(std::uint8_t ucStance);

    // SendNpcClick (8/10)
    //   The u16 handle of the NPC the player talks to.
    bool SendNpcClick(std::uint16_t usNpcHandle);

    // SendNpcMenuClose (8/11)
    //   No body.
    bool SendNpcMenuClose();

    // SendWhisper (8/12, world manager)
    //   The addressee's 16-byte name, u8 n and the text's first n bytes (n the text's whole
    //   length cut to kChannelTextMax); nothing for a null or empty text.
    bool SendWhisper(const Name16& kAddressee, const char* pcText);

    // SendAdminWorldCommand (8/16, world manager)
    //   u8 n and the text's first n bytes (cut to kChannelTextMax), then the world-manager
    //   connection's CheckSend; nothing for a null or empty text.
    bool SendAdminWorldCommand(const char* pcText);

    // SendMoveStop (8/18)
    //   The position: x and y, each its integer part (toward zero) as u32.
    bool SendMoveStop(const NiPoint3& kPosition);

    // SendChannelText20 / SendChannelText30 (8/20 world manager, 8/30 zone)
    //   u8 n and the text's first n bytes (cut to kChannelTextMax); nothing for a null or empty
    //   text.
    bool SendChannelText20(const char* pcText);
    bool SendChannelText30(const char* pcText);

    // SendMove23 / SendMove25 (8/23, 8/25)
    //   The start and the destination, each as SendMoveStop's position; the caller picks 8/23
    //   for a character whose move flags are 0, 8/25 otherwise.
    bool SendMove23(const NiPoint3& kStart, const NiPoint3& kDestination);
    bool SendMove25(const NiPoint3& kStart, const NiPoint3& kDestination);

    // SendActByte29 (8/29)
    //   The low byte of the number of the NPC script's "server_ack".
    bool SendActByte29(std::uint32_t uiNumber);

    // SendActByte32 (8/32)
    //   The code of the action used (WriteActByte32Body); nothing while the player's action
    //   state is 4, nor without a player's character.
    bool SendActByte32(std::uint8_t ucActionCode);

    // SendActRequest34 (8/34)
    //   The code of the action used and its value's integer part as u16.
    bool SendActRequest34(std::uint8_t ucActionCode, float fValue);

    // SendActRequest36 / SendActRequest42 (8/36, 8/42)
    //   No body.
    bool SendActRequest36();
    bool SendActRequest42();

    // SendActRequest39 (8/39)
    //   8/18 at the player's look-at position (Char::GetLookAtPositionRef) first, then 8/39
    //   without a body; nothing without a player's character.
    bool SendActRequest39();

    // SendRoar (8/75)
    //   The roar kind and the shout window's text (the window gives both): u8 kind, u8 n = the
    //   text's length + 1, the text and its NUL, the text cut to kRoarTextMax bytes so that n
    //   fits its byte. Nothing for a null text.
    bool SendRoar(std::uint8_t ucRoarKind, const char* pcText);

    static constexpr std::uint32_t kTimeCheckSize = 80;
    static constexpr std::uint32_t kChatFilterLastStep = 20;
    static constexpr std::uint8_t kLastAttendDay = 27;
    static constexpr std::uint32_t kChatTextMax = 127;
    static constexpr std::uint32_t kChannelTextMax = 128;
    static constexpr std::uint32_t kRoarTextMax = 254;

    // ---- Item messages, department 12 (GameItems*.cpp) ----
    // Each handler answers the body length it was given. A location is a u16: list type << 10
    // | slot; a slot outside its list stores nothing. An item record is handed to the item
    // factories, which check it; a record they cannot read drops the message with one trace
    // line.

    // OnItemCellChange (12/0)
    //   u16 source location, u16 target location, the bare item now at the target (65535: the
    //   slot is empty). Stores it by the target's list type (the bag, the storage slots, the
    //   MiniHouse furniture list and pages, the guild storage, the charged-item list, list 15)
    //   with the bag-swap bookkeeping for the bag, the charged-item list and list 15; then the
    //   third buff bar holds no item.
    std::uint32_t OnItemCellChange(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemEquipChange (12/1)
    //   u16 not read, u8 equipment slot, the bare item: the equip sound, the inventory window's
    //   and the equipment's slot, the player's character dressed or undressed, the status
    //   window's name and values; slot 28 is the bag extension's.
    std::uint32_t OnItemEquipChange(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemCommand2 (12/2)
    //   The status window's title line shows the player's current title and its titles window
    //   is rebuilt.
    std::uint32_t OnItemCommand2(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemResult3 / 4 / 7 / 11 / 16 / 18 / 45 (u16 result)
    //   The result's text (and sound 16 for 3/513 and 4/897); 12/7 also sets the
    //   item-request-open byte.
    std::uint32_t OnItemResult3(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnItemResult4(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnItemResult7(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnItemResult11(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnItemResult16(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnItemResult18(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnItemResult45(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemPickUpResult (12/9)
    //   u16 item id, u32 amount, u16 result, u16 ground-item handle: the pick-up no longer
    //   pending; 833 the item's sound and its gain line (without the amount when it is 0), 843
    //   the ground item removed, the others their texts.
    std::uint32_t OnItemPickUpResult(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemLotResult (12/13)
    //   The number dialog no longer busy; 1095 its text.
    std::uint32_t OnItemLotResult(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnCountMoveAnswer (12/14)
    //   The count move's answer, to the inventory's handler.
    std::uint32_t OnCountMoveAnswer(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemUseResult (12/21)
    //   u16 result, u16 item id: the use's text.
    std::uint32_t OnItemUseResult(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnStorageMoneyResult28 / OnStorageMoneyResult30 (12/28, 12/30)
    //   u32 low, u32 high, u16 result: 3968 stores the storage money, 3971 the refusal's text.
    std::uint32_t OnStorageMoneyResult28(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnStorageMoneyResult30(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemRecordList (12/32)
    //   u16 result, u8 flags, u8 count, count 16-byte records: on 4161 the charged-item list
    //   (emptied first for flags bit 0) takes the records up to its 24 and the inventory's
    //   charged-item page is redrawn; with count 0 the page goes back one. Other results:
    //   their text.
    std::uint32_t OnItemRecordList(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemEffect (12/40)
    //   u16 character handle, 8 bytes not read, u16 item id: the effect of the item's index
    //   name at the character.
    std::uint32_t OnItemEffect(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnChargedItemList (12/44)
    //   u8 count, count located items: the inventory's charged-item list replaced; an item
    //   without a row is skipped by its length, an item that does not fit ends the list.
    std::uint32_t OnChargedItemList(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemEquipNotice (12/55)
    //   u16 location: the notice when it names the equipped class-26 item.
    std::uint32_t OnItemEquipNotice(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnItemSlotActionResult (12/72)
    //   u16 result: inventory mode 0; 10368 the line of the inventory's active item, its slot
    //   cleared and sound 47; others the server's error text.
    std::uint32_t OnItemSlotActionResult(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // RunBagSwapBookkeeping
    //   The swap state's step for a cell change from usSource to usTarget, with the items at
    //   both before the change (null: empty): the same slot index resets it; a state not 0 is
    //   reset (the second change of a swap); else, with an item at the target, 2 for an empty
    //   source, 1 when both are class 24, 3 when the target is not class 24, else 2.
    void RunBagSwapBookkeeping(std::uint16_t usSource, std::uint16_t usTarget,
                               const class Item* pkSourceItem, const class Item* pkTargetItem);

    // GetBagSwapState
    //   0 idle, 1 to 3 after the first change of a swap.
    std::uint32_t GetBagSwapState() const { return m_uiBagSwapState; }

    // GetItemRequestOpen / SetItemRequestOpen
    //   The process-wide item-request-open byte that 12/7 sets; 0 at the start.
    static std::uint8_t GetItemRequestOpen();
    static void SetItemRequestOpen(std::uint8_t ucOpen);

    // The list types of a location and the item class of a swap's both-way link.
    static constexpr std::uint16_t kLocationSlotMask = 0x3FF;
    static constexpr std::uint32_t kLocationTypeShift = 10;
    static constexpr std::uint32_t kSwapLinkedClass = 24;

    // ---- Requests of departments 9, 12, 15 to 18, 20 and 24 (GameRequestsItems.cpp) ----
    // Each sends on the framework's zone connection and answers the send's result; a refused
    // request stages nothing and answers false. The static senders need no framework: they
    // send on the network manager's current zone connection.

    // SendTargetSelect (9/1)
    //   u16 the handle of the selected object.
    bool SendTargetSelect(std::uint16_t usHandle);

    // SendBattleRequest43 (9/43)
    //   No body. The newbie tip it shows afterwards comes with the newbie tip window.
    bool SendBattleRequest43();

    // SendBattleRequest50 (9/50)
    //   No body.
    bool SendBattleRequest50();

    // SendSkillUse (9/64)
    //   u16 skill id, u16 target handle. Refused silently unless the action state is 0 and no
    //   cast was cancelled, and for a skill without an "ActiveSkill.brn" row (or one too short
    //   for its SP cost); refused with kSkillSpShortText when the player's SP is below the cost:
    //   the row's u32 at kSkillSpCostOffset, less the row's u32 at kSkillSpReductionOffset + 4k
    //   for a non-zero second byte k (signed) of the skill's empowerment levels (a term outside
    //   the row is left out, and the cost stops at 0). A player character in state 1 takes
    //   state 2 and 8/8 with stance 2 goes first. Then the action state becomes 2 and the area
    //   skill point's picked flag 0.
    bool SendSkillUse(std::uint16_t usSkillId, std::uint16_t usTargetHandle);

    // SendSkillUseAtPoint (9/65)
    //   u16 skill id, u32 x, u32 y (the point's coordinates truncated toward zero). As
    //   SendSkillUse, but only in action state 1 (a skill armed for a ground point), and the
    //   area skill point is left as it is.
    bool SendSkillUseAtPoint(std::uint16_t usSkillId, float fX, float fY);

    // SendCastAbort (9/68)
    //   No body. Afterwards the action state is 0, the casting bar (when made) is cleared and
    //   the cast marked as cancelled.
    bool SendCastAbort();

    // SendBattleRequest84 (9/84)
    //   u16 the caller's value, the id of the abnormal-state icon whose state is to be
    //   cancelled (the window library's RequestAbStateCancel hook sends it).
    bool SendBattleRequest84(std::uint16_t usValue);

    // SendItemRequest3 (12/3)
    //   u16 the item id of the goods bought from an NPC, u32 the count the window chose.
    bool SendItemRequest3(std::uint16_t usItemId, std::uint32_t uiCount);

    // SendItemRequest6 (12/6)
    //   u8 the inventory's selected bag slot, u32 the count (1 after a confirmation box, else
    //   the number entered).
    bool SendItemRequest6(std::uint8_t ucBagSlot, std::uint32_t uiCount);

    // SendItemPickUp (12/9)
    //   u16 the pick-up handle of the ground item. Refused silently while the inventory's
    //   pick-up pending byte is set; a request that goes out sets it (the answers 12/9 and
    //   12/26 clear it).
    bool SendItemPickUp(std::uint16_t usPickUpHandle);

    // SendItemSlotPair (12/11)
    //   u16 the source slot reference, u16 the target slot reference.
    bool SendItemSlotPair(std::uint16_t usSource, std::uint16_t usTarget);

    // SendItemRequest13 (12/13)
    //   u16 source slot reference, u16 target slot reference, u32 the count moved.
    bool SendItemRequest13(std::uint16_t usSource, std::uint16_t usTarget, std::uint32_t uiCount);

    // SendItemRequest15 (12/15)
    //   u8 the bag slot of the item used. Refused with second-text kItemUseGlowText while the
    //   player character's part set has its glow flag.
    bool SendItemRequest15(std::uint8_t ucBagSlot);

    // SendItemRequest16 (12/16)
    //   u8 the bag slot of the item used, u8 15 or 16.
    bool SendItemRequest16(std::uint8_t ucBagSlot, std::uint8_t ucKind);

    // SendItemRequest18 (12/18)
    //   u8 the slot index on the inventory's current page, u8 the first free bag slot. Refused
    //   with second-text kItemMoveGlowText while the glow flag is set.
    bool SendItemRequest18(std::uint8_t ucPageSlot, std::uint8_t ucFreeBagSlot);

    // SendItemUpgrade (12/23)
    //   The arguments in the order a, b, c, d, f, e: four u8, the u32 f, the u8 e.
    bool SendItemUpgrade(std::uint8_t ucA, std::uint8_t ucB, std::uint8_t ucC, std::uint8_t ucD,
                         std::uint8_t ucE, std::uint32_t uiF);

    // SendItemRequest42 (12/42)
    //   u8 the caller's value (the Karis making window's request).
    static bool SendItemRequest42(std::uint8_t ucValue);

    // SendReviveChoice12 (12/57)
    //   No body.
    bool SendReviveChoice12();

    // SendMenuAnswer (15/2)
    //   u8 the chosen answer.
    bool SendMenuAnswer(std::uint8_t ucAnswer);

    // SendByte16_37 (16/37)
    //   u8: 1 when the mystery vault opens after a level-up, 0 when it is hidden.
    bool SendByte16_37(std::uint8_t ucValue);

    // SendSkillRequest10 (18/10)
    //   No body.
    bool SendSkillRequest10();

    // SendSkillEmpower (18/17)
    //   u16 skill id, u16 the four 4-bit raise counts, u16 the four 4-bit lower counts.
    static bool SendSkillEmpower(std::uint16_t usSkillId, std::uint16_t usRaise,
                                 std::uint16_t usLower);

    // SendReviveChoice18 (18/42)
    //   No body.
    bool SendReviveChoice18();

    // SendSoulStoneBuy1 / SendSoulStoneBuy2 (20/1, 20/2)
    //   u16 the count; nothing for a count of 0.
    bool SendSoulStoneBuy1(std::uint16_t usCount);
    bool SendSoulStoneBuy2(std::uint16_t usCount);

    // SendSoulStoneUse7 / SendSoulStoneUse9 (20/7, 20/9)
    //   No body; nothing while the player character plays a sequence of family
    //   kSoulStoneBlockFamily.
    bool SendSoulStoneUse7();
    bool SendSoulStoneUse9();

    // SendTitleSelect (24/1)
    //   u8 title id, u8 level (low 6 bits), two zero bytes; title 10 sends its id alone. The
    //   values are those of the chosen row of the character window's title list.
    bool SendTitleSelect(std::uint8_t ucTitleId, std::uint8_t ucLevel);

    // GetCastCancelled / SetCastCancelled / GetAreaSkillPoint
    //   The skill senders' shared state: whether the last cast was aborted, and the ground point
    //   picked for an area skill.
    bool GetCastCancelled() const { return m_bCastCancelled != 0; }
    void SetCastCancelled(bool bCancelled) { m_bCastCancelled = bCancelled ? 1 : 0; }
    AreaSkillPoint& GetAreaSkillPoint() { return m_kAreaSkillPoint; }

    // The texts of the refusals (the glow texts of the second table), the "ActiveSkill.brn"
    // fields of the SP cost, and the sequence family during which no soul stone is used.
    static constexpr std::uint32_t kSkillSpShortText = 0x2A664B39;
    static constexpr std::uint32_t kItemUseGlowText = 0xC0FDEAD1;
    static constexpr std::uint32_t kItemMoveGlowText = 0xBEF92618;
    static constexpr std::uint32_t kSkillSpCostOffset = 160;
    static constexpr std::uint32_t kSkillSpReductionOffset = 459;
    static constexpr std::uint32_t kSoulStoneBlockFamily = 500000;

    // ---- Requests of departments 14, 19, 21, 22 and 26 to 49 (GameRequestsSocial.cpp) ----
    // Each lays its body out in a local buffer and sends it whole, so a refused request stages
    // nothing; each answers whether its request went out (false when refused or unsent). What
    // a window of the game still to come would give (the party record's answers, the store
    // window's slots, the block list's test...) is taken as arguments.

    // SendPartyInvite (14/2, world manager)
    //   The name, the text cut to 16 bytes; refused with kPartyInviteMiniHouseText while the
    //   MiniHouse view is on.
    bool SendPartyInvite(const char* pcName);

    // SendPartyInviteAccept / SendPartyInviteDecline (14/4, 14/5, world manager)
    //   The inviter's name.
    bool SendPartyInviteAccept(const Name16& kInviter);
    bool SendPartyInviteDecline(const Name16& kInviter);

    // SendPartyLeave (14/10, world manager)
    //   No body; refused with kPartyNoneText when the party record counts no member.
    bool SendPartyLeave(std::uint32_t uiMemberCount);

    // SendPartyKick (14/20, world manager)
    //   The name cut to 16 bytes; refused with kPartyKickNameText for a null or empty name or
    //   one the party record does not hold (bIsMember).
    bool SendPartyKick(const char* pcName, bool bIsMember);

    // SendPartyLeaderChange (14/40, world manager)
    //   The name cut to 16 bytes; refused with kPartyNoneText when the party record counts no
    //   member, with kPartyLeaderNameText for a null or empty name or one it does not hold.
    bool SendPartyLeaderChange(const char* pcName, std::uint32_t uiMemberCount, bool bIsMember);

    // SendPartyRequest72 (14/72)
    //   No body.
    bool SendPartyRequest72();

    // SendPartyRequest75 (14/75, world manager)
    //   u8 0 or 1 (the popup's two commands).
    bool SendPartyRequest75(std::uint8_t ucValue);

    // SendPartyMatchingText (14/80, world manager)
    //   kPartyMatchingTextSize bytes of the caller's buffer as they lie; nothing for null.
    bool SendPartyMatchingText(const std::uint8_t* pucText);

    // SendPartyRequest82 (14/82, world manager)
    //   No body.
    bool SendPartyRequest82();

    // SendPartyMatchingListRequest (14/84, world manager)
    //   u16 the page asked for, u8 kPartyMatchingPageSize; the answer is the list 14/85.
    bool SendPartyMatchingListRequest(std::uint16_t usPage);

    // SendTradeRequest (19/1)
    //   The other player's handle; refused with kTradeMiniHouseText while the MiniHouse view is
    //   on, silently while the window of the framework's MiniHouse slot is shown (the caller
    //   tells); once sent, kTradeRequestedText as a system message.
    bool SendTradeRequest(std::uint16_t usHandle, bool bMiniHouseSlotWinShown);

    // SendTrade3 / SendTrade6 / SendTrade7 / SendTrade10 / SendTrade25 / SendTrade31
    //   (19/3, 19/6, 19/7, 19/10, 19/25, 19/31)
    //   No body.
    bool SendTrade3();
    bool SendTrade6();
    bool SendTrade7();
    bool SendTrade10();
    bool SendTrade25();
    bool SendTrade31();

    // SendTrade13 / SendTrade17 (19/13, 19/17)
    //   The bag slot of the item dragged onto the trade window, and the trade slot of the item
    //   dragged back; the answers are 19/15 and 19/19.
    bool SendTrade13(std::uint8_t ucBagSlot);
    bool SendTrade17(std::uint8_t ucTradeSlot);

    // SendTradeMoney (19/21)
    //   The money put into the trade as two u32, the low word first.
    bool SendTradeMoney(std::uint64_t ulMoney);

    // SendFriendRequest1 / SendFriendRequest5 (21/1, 21/5, world manager)
    //   The player's own name (the player data's) and the other player's.
    bool SendFriendRequest1(const Name16& kOther);
    bool SendFriendRequest5(const Name16& kOther);

    // SendFriendAnswer (21/4, world manager)
    //   The own name, the other player's and the u8 answer.
    bool SendFriendAnswer(const Name16& kOther, std::uint8_t ucAnswer);

    // SendKingdomQuest3 / SendKingdomQuest5 (22/3, 22/5, world manager)
    //   The u32 id of the kingdom quest selected (information, answer 22/4) or to join
    //   (answer 22/6).
    bool SendKingdomQuest3(std::uint32_t uiQuestId);
    bool SendKingdomQuest5(std::uint32_t uiQuestId);

    // SendKingdomQuest7 (22/7, world manager)
    //   The u32 id of the joined quest; nothing while the kingdom quest window holds none
    //   (bHasJoinedQuest). The answer is 22/8.
    bool SendKingdomQuest7(bool bHasJoinedQuest, std::uint32_t uiJoinedQuestId);

    // SendKingdomQuest27 (22/27, world manager)
    //   u8 0, or no body at all without bWithBody.
    bool SendKingdomQuest27(bool bWithBody);

    // One filled slot of the private store as the store window gives it: the item's bag slot,
    // the store slot, the unit price and the quantity (sent in mode 0 only).
    struct PrivateStoreSlot {
        std::uint8_t m_ucBagSlot = 0;
        std::uint8_t m_ucStoreSlot = 0;
        std::uint64_t m_ulPrice = 0;
        std::uint16_t m_usQuantity = 0;
    };

    // WritePrivateStoreOpenBody
    //   The body of 26/1 at pucOut (uiCapacity bytes): the title cut to 28 bytes and
    //   zero-filled, the u16 value, (count & 127) << 1 | (mode & 1), then per slot, in the order
    //   given (the store's slot order): u8 bag slot, u8 store slot, u64 price, u16 quantity (0
    //   unless mode 0). Its length; 0, nothing written, for more than kPrivateStoreMaxSlots
    //   slots, a slot whose bag slot is kBagSlotCount or more, a null slot list with a count,
    //   or a body that does not fit.
    static std::uint32_t WritePrivateStoreOpenBody(std::uint8_t* pucOut, std::uint32_t uiCapacity,
                                                   const char* pcTitle, std::uint16_t usValue,
                                                   std::uint8_t ucMode,
                                                   const PrivateStoreSlot* pkSlots,
                                                   std::uint32_t uiSlotCount);

    // SendPrivateStoreOpen (26/1)
    //   In order: auto-run switched off (flag 6 of m_kMoveState) and the player's mover stopped;
    //   with a followed character the mover stopped too and the following ended. Refused with
    //   kStoreJumpingText while the player's character jumps, kStoreMovingText while it moves
    //   in a state other than 4 and 5, kStoreStanceText in state 4 or out of the sequence
    //   family kStoreSequenceFamily. Then 26/1 with the store window's title, value, mode and
    //   filled slots (WritePrivateStoreOpenBody; a body it refuses sends nothing at all) and
    //   8/18 with the player's position (x and y cut toward zero). Nothing without the
    //   player's character. The store window's own read and auto-run's message come with their
    //   windows, the follow's other steps with the input actions.
    bool SendPrivateStoreOpen(const char* pcTitle, std::uint16_t usValue, std::uint8_t ucMode,
                              const PrivateStoreSlot* pkSlots, std::uint32_t uiSlotCount);

    // SendPrivateStoreRequest4 / SendPrivateStoreRequest16 (26/4, 26/16)
    //   No body; 26/4 closes the player's own store (answer 26/5).
    bool SendPrivateStoreRequest4();
    bool SendPrivateStoreRequest16();

    // SendPrivateStoreBrowse (26/7)
    //   The u16 handle of the store's owner. Hiding the store window first comes with it.
    bool SendPrivateStoreBrowse(std::uint16_t usOwner);

    // SendPrivateStoreRequest10 (26/10)
    //   The u16 handle of the owner of the store looked at; refused silently within
    //   kPrivateStoreRequest10Gap ms (timeGetTime) of the previous 26/10 that went out, the
    //   first always going. The store's request-open byte comes with the store.
    bool SendPrivateStoreRequest10(std::uint16_t usOwner);

    // SendPrivateStoreRequest13 (26/13)
    //   A deal in another player's store: u16 owner handle, u8 store slot, u16 count (answer
    //   26/14).
    bool SendPrivateStoreRequest13(std::uint16_t usOwner, std::uint8_t ucStoreSlot,
                                   std::uint16_t usCount);

    // SendGuildChat / SendAcademyChat (29/115, 38/104, world manager)
    //   u8 n and the text's first n bytes, n its whole length cut to kSocialTextMax; nothing
    //   for a null or empty text.
    bool SendGuildChat(const char* pcText);
    bool SendAcademyChat(const char* pcText);

    // SendGuildRequest172 (29/172, the network manager's zone connection)
    //   u8 the caller's value and the text as a 16-byte name (no terminator at 16 bytes).
    //   Nothing for a null or empty text; refused with kGuildNameTooLongText for a text of 17
    //   bytes or more.
    bool SendGuildRequest172(std::uint8_t ucValue, const char* pcText);

    // SendGuildRequest180 (29/180, the network manager's zone connection)
    //   u8 the caller's value, u8 0 for kind 2 and 1 for any other.
    static bool SendGuildRequest180(std::uint8_t ucValue, std::uint32_t uiKind);

    // SendPrisonRequest1 / SendPrisonRequest9 (31/1, 31/9, world manager)
    //   kPrisonRequestSize bytes: the player's name, u16 the number (an imprisonment's term),
    //   the first text in 16 bytes (at most 15 and its NUL) and the second in 64 (at most 63
    //   and its NUL), zero-filled; a null text is empty.
    bool SendPrisonRequest1(const Name16& kName, std::uint16_t usNumber, const char* pcText16,
                            const char* pcText64);
    bool SendPrisonRequest9(const Name16& kName, std::uint16_t usNumber, const char* pcText16,
                            const char* pcText64);

    // SendPrisonRequest4 (31/4, world manager)
    //   u8 0: the prison time has run out.
    bool SendPrisonRequest4();

    // SendPlayerReport (32/1, world manager)
    //   The first name as given, the text cut to a 16-byte name, the second text cut to
    //   kReportReasonSize bytes and zero-filled, u16 L and L bytes of the report text the
    //   report window leaves in the scratch buffer (GetScratch), L its length cut to
    //   kScratchSize. With that text empty nothing is sent and a modeless box shows
    //   kReportEmptyText.
    bool SendPlayerReport(const Name16& kFirst, const char* pcName, const char* pcReason);
    std::uint8_t* GetScratch() { return m_abScratch; }

    // SendReportRequest3 (32/3, world manager)
    //   The u32 report number the report window took from the answer 32/2; the report
    //   window's presence is its caller's test.
    bool SendReportRequest3(std::uint32_t uiReportNumber);

    // SendReportRequest5 (32/5, world manager)
    //   u8 0.
    bool SendReportRequest5();

    // SendMiniHouseRequest1 (35/1)
    //   u8 11 + the slot (0 to kMiniHouseSlotCount - 1) of the MiniHouse inventory window;
    //   nothing for a later slot, and refused silently within kMiniHouseRequest1Gap ms
    //   (timeGetTime) of the previous 35/1 that went out, the first always going.
    bool SendMiniHouseRequest1(std::uint8_t ucSlot);

    // SendMiniHouseRequest77 (35/77, the network manager's zone connection)
    //   The u16 id; nothing for kMiniHouseNoId.
    static bool SendMiniHouseRequest77(std::uint16_t usId);

    // SendMiniHouseRequest80 (35/80, the network manager's zone connection)
    //   The u16 id; nothing for kMiniHouseNoId, nor while the world holds the MiniHouse object
    //   kMiniHouseBlockingObject (the caller tells until the house objects come).
    static bool SendMiniHouseRequest80(std::uint16_t usId, bool bWorldHoldsBlockingObject);

    // SendMiniHouseRequest83 (35/83, the network manager's zone connection)
    //   u8 0.
    static bool SendMiniHouseRequest83();

    // SendMiniHouseRequest101 (35/101)
    //   No body.
    bool SendMiniHouseRequest101();

    // SendHolyPromiseRequest64 (37/64)
    //   u8 0.
    bool SendHolyPromiseRequest64();

    // SendChatBlockAdd (42/3, world manager)
    //   The name; nothing when the block list holds it already (bIsBlocked).
    bool SendChatBlockAdd(const Name16& kName, bool bIsBlocked);

    // SendChatBlockRemove (42/7, world manager)
    //   The name.
    bool SendChatBlockRemove(const Name16& kName);

    // SendChatBlockListRequest (42/11, world manager)
    //   No body.
    bool SendChatBlockListRequest();

    // SendCardRequest1 (49/1)
    //   The name of the popup's command, as given.
    bool SendCardRequest1(const Name16& kName);

    // SendCardRequest8 (49/8)
    //   u8 the framework message's value; refused with second-text kCardBusyText while the
    //   first big card view reports an operation in progress (bCardViewBusy).
    bool SendCardRequest8(std::uint8_t ucValue, bool bCardViewBusy);

    // SendCardRequest12 (49/12)
    //   Two u16, the second kCardNoValue when it is 0.
    bool SendCardRequest12(std::uint16_t usFirst, std::uint16_t usSecond);

    // SendCardRequest16 (49/16)
    //   Two u16.
    bool SendCardRequest16(std::uint16_t usFirst, std::uint16_t usSecond);

    // GetMoveState / GetFollowChar / SetFollowChar
    //   The movement record and the character followed (not held), which the private store's
    //   opening resets.
    MoveState& GetMoveState() { return m_kMoveState; }
    Char* GetFollowChar() const { return m_pkFollowChar; }
    void SetFollowChar(Char* pkChar) { m_pkFollowChar = pkChar; }

    // The texts of the refusals and notices above (kCardBusyText of the second table).
    static constexpr std::uint32_t kPartyInviteMiniHouseText = 0x01E7AE39;
    static constexpr std::uint32_t kPartyNoneText = 0x7D9CEEE9;
    static constexpr std::uint32_t kPartyKickNameText = 0x1622809D;
    static constexpr std::uint32_t kPartyLeaderNameText = 0x472CFCAB;
    static constexpr std::uint32_t kTradeMiniHouseText = 0xF1D6BF29;
    static constexpr std::uint32_t kTradeRequestedText = 0x91E3D4F9;
    static constexpr std::uint32_t kStoreJumpingText = 0x91A68FCE;
    static constexpr std::uint32_t kStoreMovingText = 0x9AA092C3;
    static constexpr std::uint32_t kStoreStanceText = 0x979697D2;
    static constexpr std::uint32_t kGuildNameTooLongText = 0x89B5F6C7;
    static constexpr std::uint32_t kReportEmptyText = 0xDE3C2B23;
    static constexpr std::uint32_t kCardBusyText = 0xC2C6B60F;
    // The sizes, limits and gaps of the requests above.
    static constexpr std::uint32_t kPartyMatchingTextSize = 128;
    static constexpr std::uint8_t kPartyMatchingPageSize = 20;
    static constexpr std::uint32_t kPrivateStoreTitleSize = 28;
    static constexpr std::uint32_t kPrivateStoreHeaderSize = 31;
    static constexpr std::uint32_t kPrivateStoreRecordSize = 12;
    static constexpr std::uint32_t kPrivateStoreMaxSlots = 127;
    static constexpr std::uint32_t kPrivateStoreBodyMax =
        kPrivateStoreHeaderSize + kPrivateStoreMaxSlots * kPrivateStoreRecordSize;
    static constexpr std::uint32_t kBagSlotCount = 144;
    static constexpr std::uint32_t kStoreSequenceFamily = 100000;
    static constexpr std::uint32_t kPrivateStoreRequest10Gap = 5000;
    static constexpr std::uint32_t kSocialTextMax = 128;
    static constexpr std::uint32_t kPrisonRequestSize = 98;
    static constexpr std::uint32_t kReportReasonSize = 256;
    static constexpr std::uint32_t kMiniHouseSlotCount = 24;
    static constexpr std::uint32_t kMiniHouseRequest1Gap = 2000;
    static constexpr std::uint16_t kMiniHouseNoId = 65535;
    static constexpr std::uint16_t kMiniHouseBlockingObject = 60000;
    static constexpr std::uint16_t kCardNoValue = 0xFFFF;

    // ---- Small shared operations and the request repeat guard (GameShared.cpp) ----

    // AddRecentWhisperName
    //   Nothing when one of the six recent names equals it (all 16 bytes); else into the first
    //   empty slot, or, with none empty, the oldest drops out and it becomes the last.
    void AddRecentWhisperName(const Name16& kName);

    // FindCharOrRequest
    //   The character of the handle, its seen-by-handler flag set; null while the MiniHouse
    //   view is on, and null after asking the server about it (RequestCharInfo) when no
    //   character has the handle.
    Char* FindCharOrRequest(std::uint16_t usHandle, std::uint32_t uiDepartment,
                            std::uint32_t uiCommand);

    // RequestCharInfo
    //   7/1 on the zone (the player's own handle, the opcode of the message that needed the
    //   character, the handle), unless the repeat guard refuses the handle and opcode at the
    //   frame time; whether it was asked.
    bool RequestCharInfo(std::uint16_t usHandle, std::uint32_t uiDepartment,
                         std::uint32_t uiCommand);

    // CheckRepeatRequest / PruneRepeatGuard / GetRepeatGuardCount
    //   False when an entry of the handle and opcode (department and command bits alike) is
    //   recent at fTime (its time + 1.0 above it); else the request is recorded and true. The
    //   frame's prune drops every entry whose time + 1.0 is below fTime, the others kept in
    //   order.
    bool CheckRepeatRequest(float fTime, std::uint16_t usHandle, std::uint16_t usOpcode);
    void PruneRepeatGuard(float fTime);
    std::size_t GetRepeatGuardCount() const { return m_kRepeatGuard.size(); }

    // SendMoverMoveRequest
    //   6/35 without a body on the current zone connection.
    void SendMoverMoveRequest();

    // SetPlayerState
    //   The player's state change (Char::ChangeState: a non-zero ucState shows the house model
    //   in state ucValue, 0 takes the player back to standing with its own model); a non-zero
    //   ucState also plays the interface sound of the player's store item. Nothing without a
    //   player.
    void SetPlayerState(std::uint8_t ucState, std::uint8_t ucValue);

    // SetQuickSlotFlag
    //   Passes the flag to the action window (ActionWin::SetMiniHouseFilter: non-zero puts out
    //   the emotes the selected MiniHouse furniture cannot play, 0 brings every one back). The
    //   ten quick-slot bars take it too when they exist.
    void SetQuickSlotFlag(std::uint32_t uiFlag);

    // GetActionWin / SetActionWin
    //   The action window of the window set; null while there is none.
    ActionWin* GetActionWin() const { return m_pkActionWin; }
    void SetActionWin(ActionWin* pkWin) { m_pkActionWin = pkWin; }

    // SetBeginnerTipOption
    //   Stores the process-wide beginner-tip option byte (GetBeginnerTipOption); always true.
    //   The beginner-tip window and the system options panel that take it too come with them.
    bool SetBeginnerTipOption(std::uint8_t ucOn);

    // ReleaseChatFocus
    //   The keyboard focus back to the main window; the tabbed chat window's input line that
    //   it closes comes with that window.
    void ReleaseChatFocus();

    // GetMiniHouseView / SetMiniHouseView
    //   Whether the MiniHouse view is on; 0 until the player houses set it.
    std::uint8_t GetMiniHouseView() const { return m_bMiniHouseView; }
    void SetMiniHouseView(std::uint8_t ucOn) { m_bMiniHouseView = ucOn; }

    // The request the repeat guard keeps the server from being asked twice a second.
    static constexpr std::uint16_t kCharInfoDepartment = 7;
    static constexpr std::uint16_t kCharInfoCommand = 1;
    static constexpr float kRepeatGuardSpan = 1.0f;
    static constexpr std::size_t kRepeatGuardReserve = 100;

    // OnNetMessage
    //   Offers the message to the event tree's nodes, then runs the framework's case of its
    //   department and command (GameDispatch.h) and answers the bytes consumed: the body length
    //   when a node took a message without a case, else 0.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnFrameWorkMessage
    //   The operation of the id with its two values (GameFrameWorkMessages.cpp), for every id
    //   whose operation exists: the world ready (9), the window toggles (11, 12, 14, 104, 105,
    //   107, 174, 180), the quit (25) and the immediate quit (26: out of every server, nothing
    //   stored), Escape (27), the targeting (28, 42), the empty 37 to 39, the charged items
    //   window's toggle (40), the small methods (41, 95 to 101, 110, 113 to 118, 127, 161,
    //   240), 19/7 (115), the display change (135), the resolution menu (136) and sizes (137
    //   to 151), the drawing switches (164 to 167) and the target gauge's (168), the
    //   inventory's lock and unlock (222, 223, their names on the debugger output), the wing
    //   list (225), auto-run (241), 4/188 (242: 1 only for a first value of 1), the pending
    //   records (243 to 246: a second value that names no record does nothing), 17/7 (247),
    //   the item cursor's end (252: the cursor mode, and the inventory's use mode when the
    //   inventory exists), 6/35 (253) and the inventory's own (249, 250). Ids 104, 106, 107,
    //   108, 135 and 152 do nothing while a text input box has the focus. 1 when an id was
    //   handled, else 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // ApplyScreenResolution
    //   A resolution id's size: the graphic option block's screen size (the one to apply) and
    //   the window library's screen, the display-change flag set, the window positions stored.
    void ApplyScreenResolution(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // SendPrisonForRecord
    //   Message 243: 31/1 for the pending record's name, the term kPrisonTerm, the text
    //   kPrisonText16 and kPrisonText64 formatted with the player's own name and the given one;
    //   the record freed. Nothing for a number with no record.
    void SendPrisonForRecord(std::uint32_t uiRecord);

    // The framework message ids of the table.
    static constexpr std::uint32_t kToggleCharInfoMessage = 11;
    static constexpr std::uint32_t kToggleInventoryMessage = 12;
    static constexpr std::uint32_t kToggleActionMessage = 14;
    static constexpr std::uint32_t kQuitGameMessage = 25;
    static constexpr std::uint32_t kCloseTopWindowMessage = 27;
    static constexpr std::uint32_t kTargetSelfMessage = 28;
    static constexpr std::uint32_t kFirstEmptyMessage = 37;
    static constexpr std::uint32_t kInteractMessage = 41;
    static constexpr std::uint32_t kCycleTargetMessage = 42;
    static constexpr std::uint32_t kToggleStanceMessage = 95;
    static constexpr std::uint32_t kMoveForwardMessage = 96;
    static constexpr std::uint32_t kMoveBackMessage = 97;
    static constexpr std::uint32_t kMoveRightMessage = 98;
    static constexpr std::uint32_t kMoveLeftMessage = 99;
    static constexpr std::uint32_t kJumpMessage = 100;
    static constexpr std::uint32_t kToggleWalkRunMessage = 101;
    static constexpr std::uint32_t kToggleCharInfoKeyMessage = 104;
    static constexpr std::uint32_t kToggleInventoryKeyMessage = 105;
    static constexpr std::uint32_t kToggleActionKeyMessage = 107;
    static constexpr std::uint32_t kUseActionMessage = 110;
    static constexpr std::uint32_t kAcceptTradeMessage = 113;
    static constexpr std::uint32_t kRefuseTradeMessage = 114;
    static constexpr std::uint32_t kFriendYesMessage = 116;
    static constexpr std::uint32_t kFriendNoMessage = 117;
    static constexpr std::uint32_t kTradeTimeoutMessage = 127;
    static constexpr std::uint32_t kNotifyMainMenuMessage = 161;
    static constexpr std::uint32_t kToggleChargedItemMessage = 174;
    static constexpr std::uint32_t kToggleChargedItemKeyMessage = 180;
    static constexpr std::uint32_t kGoddessWingMessage = 225;
    static constexpr std::uint32_t kCharSelectMessage = 240;
    static constexpr std::uint32_t kPrisonRecordMessage = 243;
    static constexpr std::uint32_t kFreeRecordMessage = 244;
    static constexpr std::uint32_t kNameRecordMessage = 245;
    // Message 243's term and texts.
    static constexpr std::uint16_t kPrisonTerm = 30000;
    static constexpr std::uint32_t kPrisonText16 = 0x98A3EBF9;
    static constexpr std::uint32_t kPrisonText64 = 0x9BB6A8F5;
    static constexpr std::uint32_t kChargedItemToggleMessage = 40;
    static constexpr std::uint32_t kTrade7Message = 115;
    static constexpr std::uint32_t kDisplayChangeMessage = 135;
    static constexpr std::uint32_t kResolutionMenuMessage = 136;
    static constexpr std::uint32_t kFirstResolutionMessage = 137;
    static constexpr std::uint32_t kToggleDrawWindowsMessage = 164;
    static constexpr std::uint32_t kToggleDrawHeadUpTextMessage = 165;
    static constexpr std::uint32_t kToggleDrawDamageNumbersMessage = 166;
    static constexpr std::uint32_t kToggleDrawWorldLightsMessage = 167;
    static constexpr std::uint32_t kToggleTargetGaugeMessage = 168;
    static constexpr std::uint32_t kInventoryLockMessage = 222;
    static constexpr std::uint32_t kInventoryUnlockMessage = 223;
    static constexpr std::uint32_t kAutoRunToggleMessage = 241;
    static constexpr std::uint32_t kCharRequest188Message = 242;
    static constexpr std::uint32_t kQuestRequest7Message = 247;
    static constexpr std::uint32_t kMoverMoveMessage = 253;
    static constexpr std::uint32_t kEndItemCursorMessage = 252; // the inventory's cancel message

    // ---- Connection housekeeping and logout (departments 2 and 3) ----
    // The handlers of the message table: each takes the body length and the body and answers
    // the whole length as consumed. The table never hands them a body shorter than the fields
    // they read; they read through a bounded reader all the same.

    // OnQuestTimerStart (2/16)
    //   u8 kind, u16 value: kind 1 starts the quest-timer window's countdown; that window
    //   comes with the in-game window set, so the message is consumed without effect for now.
    std::uint32_t OnQuestTimerStart(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnTimeStampEcho (2/19)
    //   The 116-byte latency probe. First stamp (u32 at 40) 0: it becomes the millisecond
    //   clock and the probe goes back as 2/19 on the zone connection; otherwise the second
    //   stamp (u32 at 44) becomes the clock and the probe goes back on the world-manager
    //   connection. The other bytes go back unchanged; a shorter body is neither stamped nor
    //   sent, nor is anything sent without the connection.
    std::uint32_t OnTimeStampEcho(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnServerNotice66 (2/66)
    //   u16 code: 4052 shows second-text kNoticeText66 as a system message; others nothing.
    std::uint32_t OnServerNotice66(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnChatOptions (2/69)
    //   u8 option A, u8 option B, u8 level: they go to the tabbed chat window, which comes
    //   with the in-game window set; consumed without effect for now.
    std::uint32_t OnChatOptions(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnRemainingTime (2/72)
    //   u32 seconds: under a minute, second-text kSecondsLeftText with the seconds; else
    //   second-text kMinutesLeftText with the minutes and the seconds left over.
    std::uint32_t OnRemainingTime(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnServerClock (2/73)
    //   Nine i32 calendar fields and an i8 GMT offset: the server clock record (ServerClock.h)
    //   takes them with the performance counter and the frame time of now.
    std::uint32_t OnServerClock(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnNameResult96 (2/96)
    //   u16 result: 8544 shows nothing; another code its server error text.
    std::uint32_t OnNameResult96(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnNameResult98 (2/98)
    //   16-byte name, u16 result: 8552 shows second-text kNameResultText98 with the name;
    //   another code its server error text.
    std::uint32_t OnNameResult98(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnServerResult103 (2/103)
    //   u16 result: 8560 shows second-text kResultText103; another code its server error text.
    std::uint32_t OnServerResult103(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnMonsterAnnounce108 / OnMonsterAnnounce109 (2/108, 2/109)
    //   A 32-byte monster index name: the first "MobInfo.brn" row (in table order) whose index
    //   name (offset 2) equals it as a text of at most 32 bytes is announced with second-text
    //   kMonsterAnnounceText108 or kMonsterAnnounceText109, formatted with the row's display
    //   name (offset 34), in the colour of "ColorInfo.brn" row kAnnounceColour. A name no row
    //   has shows nothing.
    std::uint32_t OnMonsterAnnounce108(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnMonsterAnnounce109(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnReturnToCharSelect (3/20)
    //   u16 login number, u8 count, count 121-byte character entries: the login number is the
    //   next zone login's, the player data takes the entries the body holds (at most 5), 2/13
    //   goes out on the world-manager connection and the framework returns to character
    //   selection (ReturnToCharacterSelect).
    std::uint32_t OnReturnToCharSelect(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnLogoutNotice (3/23)
    //   u16 code: 1667 (logged in elsewhere) sets the login record's duplicate-login flag. The
    //   item-mall window, whose web page this closes while it is shown, comes with the in-game
    //   window set.
    std::uint32_t OnLogoutNotice(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // ---- The window set (GameFrameWorkWindows.cpp, GameWindowAccessors.cpp) -------------
    // The accessors each act on one window of the set and do nothing while it is absent.

    // ShowActionWin / HideActionWin
    //   The action window shown or hidden.
    void ShowActionWin();
    void HideActionWin();

    // HideInventoryWin
    //   The inventory window hidden.
    void HideInventoryWin();

    // MoveItemToFreeBagSlot
    //   The item of the inventory's page slot moved to the first free bag slot (12/18), unless
    //   the player's character is in state 5 or the bag has no free slot.
    void MoveItemToFreeBagSlot(std::uint32_t uiPageSlot);

    // SetInventoryLocked
    //   On: every bag slot of the inventory window greyed; off: every one restored.
    void SetInventoryLocked(bool bOn);

    // OpenLotInput
    //   The number dialog takes the mode flag, then opens for the target with the command,
    //   the maximum and the prompt (null keeps the prompt it has).
    void OpenLotInput(KtWin* pkTarget, std::uint32_t uiCommand, std::uint32_t uiMaximum,
                      const char* pcPrompt, std::uint32_t uiModeFlag);

    // RaiseFriendAddWin / HideFriendAddWin
    //   The add-friend dialog brought to the front, or hidden.
    void RaiseFriendAddWin();
    void HideFriendAddWin();

    // The windows of the set made so far (null while absent), for the handlers and the tests.
    CharInfoWin* GetCharInfoWin() const { return m_pkCharInfoWin; }
    InventoryWin* GetInventoryWindow() const { return m_pkInventoryWin; }
    StatusbuffWin* GetStatusbuffWin(std::uint32_t uiKind) const {
        return uiKind < 3 ? m_apkStatusbuffWin[uiKind] : nullptr;
    }
    LotInputWin* GetLotInputWin() const { return m_pkLotInputWin; }
    StackInputWin* GetStackInputWin() const { return m_pkStackInputWin; }
    SpeechBubbleWin* GetSpeechBubbleWin() const { return m_pkSpeechBubbleWin; }
    FriendAddWin* GetFriendAddWin() const { return m_pkFriendAddWin; }
    CalculatorWin* GetCalculatorWin() const { return m_pkCalculatorWin; }
    ChargedItemWin* GetChargedItemWin() const { return m_pkChargedItemWin; }
    PopupListWin* GetPopupListWin() const { return m_pkPopupListWin; }
    BasicInfoTipWin* GetBasicInfoTipWin() const { return m_pkBasicInfoTipWin; }
    ItemRepairWin* GetItemRepairWin() const { return m_pkItemRepairWin; }

    // GetHudWinList
    //   The head-up windows the interface switch shows and hides together (ShowHudWindows).
    const std::vector<KtWin*>& GetHudWinList() const { return m_kHudWinList; }

    // GetPlayGuideState
    //   One entry per play-guide topic: -1 while the topic has not been reached.
    const std::vector<std::int32_t>& GetPlayGuideState() const { return m_kPlayGuideState; }

    // ---- Layouts and the client settings (GameLayout.cpp, GameSettings.cpp) -------------
    // The layout ids of the two message windows, whose sizes the window layout keeps too.
    static constexpr std::uint32_t kChatLayoutId = 22;
    static constexpr std::uint32_t kSysMsgLayoutId = 23;

    // GetLayoutWindow
    //   The window of layout id uiId (0 status, 1 target, 2 and 3 the horizontal and vertical
    //   quick-slot bar, 4-7 and 8-11 the extra bars' horizontal and vertical windows, 12 item
    //   upgrade, 13 friends, 14 friend add, 15 actions, 16 kingdom quest, 17 options, 18
    //   character, 19 inventory, 20 skills, 21 minimap, 22 tabbed chat, 23 system messages);
    //   null for any other id and while the window does not exist.
    KtWin* GetLayoutWindow(std::uint32_t uiId) const;

    // ApplyStoredLayout
    //   Places the windows of the stored window layout's entries (at most 24, whatever count
    //   it holds) at their fractions of the current screen size, each product truncated toward
    //   zero; an absent window is passed over, and a fraction that is not a finite number from
    //   0 to 1 leaves that window where it is. A message window whose two stored sizes are both
    //   0 ends the layout there, the later entries not applied.
    void ApplyStoredLayout();

    // StoreWindowPositions
    //   Records, in the window set's fixed order, the position of each movable window that
    //   exists in the window-position list.
    void StoreWindowPositions();

    // UploadShortCutBarLayout (28/17) / UploadGameOptions (28/20) / UploadWindowLayout (28/21)
    // / UploadKeyMap (28/22)
    //   One stored record to the world manager, then the connection's CheckSend: the 24-byte
    //   bar layout with byte 6 set to 5 and byte 7 to the shown-bar count (the record keeps
    //   both); the 52-byte game options and 12 zero bytes; the window layout refreshed from
    //   the windows that exist (their positions as fractions of the current screen size) and
    //   166 zero bytes; the 242-byte key map and 66 zero bytes. Whether the request went out;
    //   nothing on a closed or missing connection.
    bool UploadShortCutBarLayout();
    bool UploadGameOptions();
    bool UploadWindowLayout();
    bool UploadKeyMap();

    // RefreshStoredLayout
    //   The window layout's entries of the windows that exist take their positions as
    //   fractions of the current screen size (28/21's refresh); nothing while the size is 0.
    void RefreshStoredLayout();

    // ResetPlayState
    //   Ends the per-game state when the player leaves the world, in order: the learned-skill
    //   and levelled-up skill lists emptied; a transformed player's character restored; every
    //   other character removed; the player's character reset for a map change; last the
    //   action state 0.
    void ResetPlayState();

    // ApplyDefaultLayout
    //   Every window of the set that exists at its default place for the screen size; the buff
    //   bars' stored places and boxes reset first (200 x 20, 10 x 1 cells), bars 0 and 1 at
    //   their stored places, bar 2 0.028 of the height below bar 1.
    void ApplyDefaultLayout();

    // RestoreWindowPositions
    //   The main menu at (W - 44, H - 40) and the movable windows at their places of the window
    //   position list (those without an entry stay). Until the player has entered the world,
    //   or while no screen-size change is flagged, the head-up bars and the chat window take
    //   their places from the list too; afterwards, on a screen-size change, they and the
    //   notice windows take their default places.
    void RestoreWindowPositions();

    // ShowHudWindows
    //   Each window of the head-up list, in order, unhidden (show set) or hidden (culled only,
    //   so it stays in the window manager's shown list). The attendance button's content rule
    //   and the target window's return with the player's target come with those windows.
    void ShowHudWindows(std::uint8_t ucShow);

    // SetScreenSizeChanged / IsScreenSizeChanged
    //   Whether the application flagged a change of the screen size that RestoreWindowPositions
    //   answers with the default places; false at the start.
    void SetScreenSizeChanged(bool bChanged) { m_bScreenSizeChanged = bChanged ? 1 : 0; }
    bool IsScreenSizeChanged() const { return m_bScreenSizeChanged != 0; }

    // DrawLoadingPicture
    //   One whole frame of the entered map's loading screen at iProgress percent (the player's
    //   map name; DrawLoadingScreenFrame): nothing when the map has no "MapViewInfo.brn" row;
    //   the strip alone when neither its picture nor a row 0 gives one. The percentages drawn
    //   are kept, in order, until ClearDrawnLoadingPercents; Enter clears them and the world's
    //   at its start, so that they hold that entering's frames.
    void DrawLoadingPicture(std::int32_t iProgress);
    const std::vector<std::int32_t>& GetDrawnLoadingPercents() const {
        return m_kDrawnLoadingPercents;
    }
    void ClearDrawnLoadingPercents() { m_kDrawnLoadingPercents.clear(); }

    // ---- Support operations and the arrival (GameSupport.cpp) ----

    // ReturnToCharacterSelect
    //   The learned skills and level-ups emptied, the stored settings uploaded
    //   (UploadStoredSettings), the player's abnormal states removed, the player's layout
    //   record saved in "FPLIST.yvo", and the framework switched to character select (start
    //   message 0) with the world-manager connection kept.
    void ReturnToCharacterSelect();

    // QuitGame
    //   The stored settings uploaded, the skills, level-ups and abnormal states cleared, every
    //   server logged out of and the program asked to quit with code 0; "FPLIST.yvo" is not
    //   written.
    void QuitGame();

    // UploadStoredSettings
    //   The bar layout (28/17), the window layout (28/21), the key map (28/22) and the game
    //   options (28/20) to the world manager, in this order.
    void UploadStoredSettings();

    // SetRunMode / SetWalkMode
    //   The player's move flags from walking (0) to running (1), or back; the motion played
    //   again for the new mode (Char::PlayDamage) unless an action of family 100000 runs.
    //   Nothing in the other mode.
    void SetRunMode();
    void SetWalkMode();

    // SendQuestRequest7 / SendQuestRequest11 / SendQuestRequest2 (17/7, 17/11, 17/2, zone)
    //   The u16; the u16; the u16, u8 and u32 packed in 7 bytes.
    bool SendQuestRequest7(std::uint16_t usValue);
    bool SendQuestRequest11(std::uint16_t usValue);
    bool SendQuestRequest2(std::uint16_t usQuest, std::uint8_t ucStep, std::uint32_t uiValue);

    // OnWorldReady
    //   Framework message 9, the arrival's last steps: the player's layout record loaded and
    //   the buff bars placed from it (the charged bar emptied first; a grid of width / 20 by
    //   height / 20 cells), 22/27 to the world manager and the map-entry sends (SendMapReady),
    //   the administrator flag cleared and "&adminlevel" said, 14/72 when the party state value
    //   is not 0, the movement state reset, the inventory use mode 0 and 8/11, a shown item
    //   tooltip hidden, the in-world flag set, the class aura started once per character
    //   ("Aura100", from level 120 "Aura120"), the worn bag extension's flag on the inventory
    //   window, then the map's minimap and music.
    void OnWorldReady();

    // ToggleHelpWin
    //   Hides the help window when it is shown, else shows it; nothing without one.
    void ToggleHelpWin();

    // TriggerPlayGuide
    //   With the play-guide option on, once the list of shown topics has arrived: a topic not
    //   yet shown is reported (SendPlayGuideSeen) and its entry becomes its number.
    void TriggerPlayGuide(std::uint32_t uiTopic);

    // SendPlayGuideSeen (4/218, world manager)
    //   The topic in one byte.
    static bool SendPlayGuideSeen(std::uint8_t ucTopic);

    // ResetPlayGuideState
    //   Every topic of the play guide not shown yet: 87 entries of -1.
    static constexpr std::size_t kPlayGuideTopics = 87;
    void ResetPlayGuideState() { m_kPlayGuideState.assign(kPlayGuideTopics, -1); }

    // SetPlayGuideListArrived / IsPlayGuideListArrived
    //   Whether the server's list of shown topics has arrived; false at the start.
    void SetPlayGuideListArrived(bool bArrived) { m_bPlayGuideListArrived = bArrived ? 1 : 0; }
    bool IsPlayGuideListArrived() const { return m_bPlayGuideListArrived != 0; }

    // RequestRelayout / IsRelayoutRequested
    //   Asks the next frame for the default layout when the stored places were restored after
    //   a screen change; the request is dropped in any case.
    void RequestRelayout() { m_bRelayoutRequest = 1; }
    bool IsRelayoutRequested() const { return m_bRelayoutRequest != 0; }

    // IsAdmin / SetAdmin
    //   The administrator flag.
    bool IsAdmin() const { return m_bAdmin != 0; }
    void SetAdmin(bool bAdmin) { m_bAdmin = bAdmin ? 1 : 0; }

    // ShowAnnounce
    //   Shows the text in the announce window in the colour; the window comes with the
    //   in-game window set, so for now the last announcement is kept (GetLastAnnounce*).
    void ShowAnnounce(const char* pcText, const NiColorRGBA& kColour);
    const std::string& GetLastAnnounceText() const { return m_kLastAnnounceText; }
    const NiColorRGBA& GetLastAnnounceColour() const { return m_kLastAnnounceColour; }
    std::uint32_t GetAnnounceCount() const { return m_uiAnnounceCount; }

    // The texts and the colour of the handlers above.
    static constexpr std::uint16_t kNoticeCode66 = 4052;
    static constexpr std::uint32_t kNoticeText66 = 0x0B4B3476;
    static constexpr std::uint32_t kSecondsLeftText = 0x1A5A5597;
    static constexpr std::uint32_t kMinutesLeftText = 0x255F559D;
    static constexpr std::uint16_t kSilentNameResult96 = 8544;
    static constexpr std::uint16_t kNameResultCode98 = 8552;
    static constexpr std::uint32_t kNameResultText98 = 0x21A39D6D;
    static constexpr std::uint16_t kResultCode103 = 8560;
    static constexpr std::uint32_t kResultText103 = 0x72A18F74;
    static constexpr std::uint32_t kMonsterAnnounceText108 = 0x335F5E77;
    static constexpr std::uint32_t kMonsterAnnounceText109 = 0x335FA46F;
    static constexpr std::uint32_t kAnnounceColour = 50;
    static constexpr std::uint16_t kLoggedInElsewhereCode = 1667;
    static constexpr std::uint32_t kTimeStampProbeSize = 116;

    // CreateGameWindows
    //   True. The in-game window set in its fixed order, with the loading picture redrawn at
    //   12, 30, 37 and 48: the shared text and item tooltips (each only while its global is
    //   null; in the shown list, hidden and disabled), the character status window, the
    //   inventory window (the game's one inventory), the three buff bars (shown), the two
    //   number dialogs (the first is the number dialog the item windows open), the speech
    //   bubble, the action window, the add-friend dialog, the calculator, the charged items
    //   window, the popup list, the casting bar (shown), the beginner tips (shown with their
    //   option), the repair window and the world drop window (2048 x 1536, shown under every
    //   other window); then the play-guide table, the head-up and NPC window lists and the
    //   stored positions (RestoreWindowPositions). A window whose factory fails stays null; the
    //   others are still made. Windows not said to be shown start hidden.
    bool CreateGameWindows();

    // DestroyGameWindows
    //   Empties the window set, hides every window and drops the dragged object; stores the
    //   places of the movable windows in the window position list; destroys every window of
    //   the set (the stat detail panel with the character window), clears its field and the
    //   globals of the tooltips this framework made, and empties both window lists.
    void DestroyGameWindows();

    // RebuildWindowSet
    //   m_kWindowSet emptied, then every window field of the set inserted (null ones too).
    void RebuildWindowSet();
    const std::set<KtWin*>& GetWindowSet() const { return m_kWindowSet; }

    // AttachConnections
    //   Takes counted references to the network manager's current zone connection and its
    //   world-manager connection, dropping those held before; false as soon as one is missing
    //   (the zone connection first). On success sending on the zone connection is enabled and
    //   its dispatch, which the zone login paused for the game, resumed.
    bool AttachConnections();

    // ReleaseConnections
    //   Closes the zone connection held and drops it; closes and drops the world-manager
    //   connection too unless the player is leaving to character select, which keeps it open
    //   and referenced.
    void ReleaseConnections();

    // OpenBeautyShop (GameSupport.cpp)
    //   A running cast without its hit stopped (8/18, 9/68, the skill use ended); the player
    //   stopped with the move stop (8/18). With a zone connection: 3/50 (no body) on it, flushed,
    //   the player marked as leaving to character select, the skill lists and level-ups emptied,
    //   the stored settings uploaded, the abnormal states removed, the switch to the hair shop.
    //   Without one: the box of kZoneLostText.
    void OpenBeautyShop();

    // IsLeavingToSelect
    //   Whether the player is going back to character select (set by OpenBeautyShop, cleared
    //   by Enter): the world-manager connection then stays open on leaving.
    bool IsLeavingToSelect() const { return m_bLeavingToSelect; }
    void SetLeavingToSelect(bool bLeaving) { m_bLeavingToSelect = bLeaving; }

    // GetCastingBarWin / SetCastingBarWin
    //   The casting bar of the window factory (not held); null until it is made.
    CastingBarWin* GetCastingBarWin() const { return m_pkCastingBarWin; }
    void SetCastingBarWin(CastingBarWin* pkWin) { m_pkCastingBarWin = pkWin; }

    // PumpConnections
    //   The zone connection dispatches at most 100 waiting messages to this framework, then the
    //   world-manager connection at most 100; GetPumpedConnection tells the handlers which one
    //   (0 the zone, 1 the world manager). A missing connection is passed over.
    void PumpConnections();
    std::uint32_t GetPumpedConnection() const { return m_uiPumpedConnection; }

    // CheckLostConnections
    //   When the zone connection reports itself lost while the player is not leaving to
    //   character select, or else when the world-manager connection does: logs out of every
    //   server (which closes the connections, so the loss is reported once) and shows the modal
    //   box of the loss (kKickedText when the login record's kicked flag is set, which is then
    //   cleared; else kZoneLostText or kWorldLostText) whose OK posts kLostConnectionOkMessage
    //   to this framework. The item-mall page it would close comes with that window.
    void CheckLostConnections();

    // GetActionState / SetActionState
    //   The framework's action state; 0 at the start.
    std::uint32_t GetActionState() const { return m_uiActionState; }
    void SetActionState(std::uint32_t uiState) { m_uiActionState = uiState; }

    // GetZoneConnection / GetWorldConnection
    //   The connections taken by AttachConnections, or null.
    KtGameConnection* GetZoneConnection() const { return m_spZoneConnection; }
    KtGameConnection* GetWorldConnection() const { return m_spWorldConnection; }

    // HidePlayGuideContent
    //   Hides the content of the play-guide window; the window comes with the in-game window
    //   set, so this counts the requests for now.
    void HidePlayGuideContent() { m_uiPlayGuideHides++; }
    std::uint32_t GetPlayGuideHideCount() const { return m_uiPlayGuideHides; }

    // HideMapChangeWindows
    //   Hides, when shown, the two windows a map change closes; they come with the in-game
    //   window set, so this counts the requests for now.
    void HideMapChangeWindows() { m_uiMapChangeHides++; }
    std::uint32_t GetMapChangeHideCount() const { return m_uiMapChangeHides; }

    // ---- '/' and '$' commands (GameSlashCommands.cpp, GameAdminCommands.cpp) ----
    // ProcessSlashCommand and ProcessAdminCommand are declared with the chat input above.

    // The display texts of the '/' commands: the party keywords (word keywords), an invalid
    // whisper name, a reply before any whisper.
    static constexpr std::uint32_t kSlashPartyInviteText = 0x43706657;
    static constexpr std::uint32_t kSlashPartyLeaveText = 0xE7271D0A;
    static constexpr std::uint32_t kSlashPartyKickText = 0x31301252;
    static constexpr std::uint32_t kSlashPartyLeaderText = 0x8373A89C;
    static constexpr std::uint32_t kWhisperNameInvalidText = 0xBAD72752;
    static constexpr std::uint32_t kReplyNoPartnerText = 0x48706B65;

    // The display texts of the '$' commands: the notice keyword, the two prison keywords and
    // the prison orders' refusals (no name, no number, a term of 0, no third word).
    static constexpr std::uint32_t kAdminNoticeText = 0x9798BBB1;
    static constexpr std::uint32_t kPrisonOrderText = 0x34350B0E;
    static constexpr std::uint32_t kPrisonImprisonText = 0xA18DC7BF;
    static constexpr std::uint32_t kPrisonNameMissingText = 0xE61D1911;
    static constexpr std::uint32_t kPrisonNumberMissingText = 0xE61E1911;
    static constexpr std::uint32_t kPrisonTermZeroText = 0xE61F1911;
    static constexpr std::uint32_t kPrisonReasonMissingText = 0xE6201911;

    // The two prison order kinds: kind 0 goes as 31/9, the imprisonment (its number the term)
    // as 31/1; and the kind of the modeless box their refusals show in.
    static constexpr std::uint32_t kPrisonKindOrder = 0;
    static constexpr std::uint32_t kPrisonKindImprison = 1;
    static constexpr std::int32_t kPrisonBoxKind = 1;

    // BeginsWithKeyword
    //   True when the text begins with the keyword, ASCII letter case aside, over the keyword's
    //   length (a longer word that begins with it matches too).
    static bool BeginsWithKeyword(const char* pcText, const char* pcKeyword);

    // SkipCommandWord
    //   The text past the rest of its word (up to a blank; a double-byte character counts as
    //   one) and the blanks after it.
    static const char* SkipCommandWord(const char* pcText);

    // WhisperFromCommand
    //   "/w": the first word of the argument is the partner (empty or over 16 bytes: the text
    //   kWhisperNameInvalidText); with a message after it, 8/12 and the partner recorded.
    void WhisperFromCommand(const char* pcArgument);

    // ReplyFromCommand
    //   "/r": the message to the last whisper partner, who is recorded again; the text
    //   kReplyNoPartnerText when there is none.
    void ReplyFromCommand(const char* pcMessage);

    // ParsePrisonCommand
    //   The prison order of the kind: its keyword, then the name, the number, a third word and
    //   the rest (from the blank ending the third word); 31/1 (kind 1) or 31/9 (kind 0) and
    //   true. A text ending inside or before the name, the number or the third word, or kind 1
    //   with the number 0, shows its refusal in a modeless box and answers false.
    bool ParsePrisonCommand(const char* pcCommand, std::uint32_t uiKind);

    // ShowPrisonMessage
    //   The text of the id in a modeless box.
    void ShowPrisonMessage(std::uint32_t uiTextId);

    // GetDynamicLights
    //   The dynamic-light switch of "dlighton" and "dlightoff"; on at start.
    bool GetDynamicLights() const { return m_bDynamicLights != 0; }

    // GetOperatorWin / SetOperatorWin
    //   The two operator windows "GM" shows when they exist (none is made yet).
    static constexpr std::uint32_t kOperatorWinCount = 2;
    KtWin* GetOperatorWin(std::uint32_t uiIndex) const {
        return uiIndex < kOperatorWinCount ? m_apkOperatorWins[uiIndex] : nullptr;
    }
    void SetOperatorWin(std::uint32_t uiIndex, KtWin* pkWin) {
        if (uiIndex < kOperatorWinCount) {
            m_apkOperatorWins[uiIndex] = pkWin;
        }
    }

    // ---- Game input (GameInput*.cpp) ----

    // The cursor shapes the game input sets (SetGameCursor).
    enum GameCursorShape : std::int32_t {
        kCursorNormal = 0,
        kCursorAttack = 1,
        kCursorDrop = 2,
        kCursorDropHeld = 3,
        kCursorNoCast = 4,
        kCursorCast = 5,
        kCursorNpc = 6,
        kCursorMining = 7,
        kCursorCollect = 8,
        kCursorQuest = 9,
        kCursorScroll = 10,
        kCursorHouseRepair = 11,
        kCursorRepair = 12,
        kCursorPutOn = 13,
    };
    // The engine keyboard's codes of the keys the game input reads itself, and its Shift,
    // Ctrl and Alt bits of the modifier word.
    static constexpr std::uint32_t kKeyPageUp = 122;
    static constexpr std::uint32_t kKeyPageDown = 127;
    static constexpr std::uint32_t kModifierCtrl = 0x1;
    static constexpr std::uint32_t kModifierAlt = 0x4;
    static constexpr std::uint32_t kModifierShift = 0x40;
    // The keyboard zoom of a frame while Page Down or Page Up is held.
    static constexpr std::int32_t kKeyZoomStep = 70;

    // ProcessGameInput
    //   Once a frame, after the windows took their share of the input: the repair-kit cursor
    //   (Escape ends the mode and the frame), the hotkeys, the put-on cursor (ends the frame),
    //   the keyboard zoom, the mouse ray, a click on an open store's balloon (ends the frame),
    //   the player's position and the camera's direction into m_kMoveState, both buttons
    //   walking, the right-button camera drag with the cursor held, the wheel zoom, the cursor
    //   shape and hover results for what lies under the mouse, and a right click on a
    //   character.
    void ProcessGameInput();

    // BindDefaultHotkeys
    //   The framework's key action map, made on first use with this framework as its owner,
    //   takes the default bindings in their order (a bound action again replaces its key:
    //   action 234 ends on Z). True.
    bool BindDefaultHotkeys();

    // GetRayOrigin / GetRayDir
    //   The ray through the cursor from the camera, computed by this frame's input.
    const NiPoint3& GetRayOrigin() const { return m_kRayOrigin; }
    const NiPoint3& GetRayDir() const { return m_kRayDir; }

    // GetPickFlag / SetPickFlag
    //   While set the wheel does not zoom.
    std::uint8_t GetPickFlag() const { return m_bPickFlag; }
    void SetPickFlag(std::uint8_t ucFlag) { m_bPickFlag = ucFlag; }

    // GetHoverChar / GetHoverGroundItem
    //   The character and the ground item under the cursor as the last input frame found
    //   them (the head-up texts read them); null for none.
    static Char* GetHoverChar();
    static class GroundItemEntry* GetHoverGroundItem();

    // IsCameraDragActive / HasCameraDragMoved
    //   Whether a right-button camera drag runs, and whether the camera turned during it.
    static bool IsCameraDragActive();
    static bool HasCameraDragMoved();

    // ResetGameInputState
    //   No drag, no hover results (the state the program starts with).
    static void ResetGameInputState();

    // ---- Own-character messages (GameOwnChar*.cpp) ----
    // The department-4 handlers of the message table (6/9 and 6/10 reach the two zone
    // changes too): each takes the body length and the body, reads every field within the
    // body and answers the whole length as consumed. The lists of 4/52, 4/53 and 4/74 apply
    // the whole entries that fit the body and trace the rest.

    // OnCharMoney (4/51)
    //   u32 low, u32 high: the player's money is the signed 64-bit high << 32 | low.
    std::uint32_t OnCharMoney(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharParametersA / OnCharParametersB (4/52, 4/53)
    //   u8 n, n entries of u8 parameter id and u32 value: value A (PlayerData::SetStatBase) or
    //   value B (SetStatBonus) of each id; ids 16-27 set the same single values in both, an id
    //   above 27 changes nothing.
    std::uint32_t OnCharParametersA(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnCharParametersB(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharChargedItemList (4/74)
    //   u16 n, n records of 14 bytes: the charged-effect list emptied and each record appended
    //   in order; the charged-item window refreshed.
    std::uint32_t OnCharChargedItemList(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharDeadMenuOpen (4/77)
    //   u8 minutes, u8 revive option: trace kDeadMenuTrace, the player's abnormal states all
    //   removed, cast state 0, play-guide topic 15 and, at level 5 or below, second-table
    //   kDeadMenuLowLevelText.
    std::uint32_t OnCharDeadMenuOpen(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharZoneChange (4/79, 6/9)
    //   The 10-byte same-server record kept and handed to the zone-transfer framework with
    //   start value 1; then the world state that must not survive the change is closed (the
    //   casting bar, cast state 0, the player's own look, auto-run and following), the window
    //   positions stored, the character-query timer restarted and the lookup block cleared.
    std::uint32_t OnCharZoneChange(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharZoneChangeServer (4/80, 6/10)
    //   As OnCharZoneChange, but sending on the zone connection is disabled first and the
    //   connection closed right after the push (the transfer starts at the next frame, on a
    //   closed connection), and the whole 30-byte record (a 16-character host keeps all its
    //   characters) goes over with start value 0.
    std::uint32_t OnCharZoneChangeServer(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharClassChange (4/89)
    //   u8 class id. 0: kClassZeroText only. Otherwise "SkillLevelUp" over the player's look-at
    //   point, kClassChangeText with the class name, the player record's and the player's
    //   class, the status window's class line, and "Aura100" for the aura classes.
    std::uint32_t OnCharClassChange(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnOtherClassChange (4/90)
    //   u16 handle, u8 class id: the player record's class first for the player's own handle;
    //   then for the character (FindCharOrRequest): "SkillLevelUp", kOtherClassChangeText with
    //   its name and the class name, its class byte and "Aura100" for the aura classes.
    std::uint32_t OnOtherClassChange(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharGuildId / OnCharAcademyId (4/110, 4/150)
    //   u16 handle, u32 id: a known character's guild id, academy flag 0 (4/110) or 1 (4/150).
    std::uint32_t OnCharGuildId(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnCharAcademyId(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharPointCounter (4/111)
    //   u32: the selected character's point counter.
    std::uint32_t OnCharPointCounter(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharTransform (4/175)
    //   u16 handle, u16 monster id, u16 return kind, for a known character. An id of 65535 or
    //   more returns it to its own look: with return kind 65535 through the "UnMetamorphosis"
    //   sequence (Unmetamorphose), else at once (idle, RestoreFromTransform). A smaller id
    //   transforms it through "Metamorphosis" (Metamorphose) and clears it as the player's
    //   target.
    std::uint32_t OnCharTransform(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharGlowState / OnOtherGlowState (4/189, 4/190)
    //   u16 code, u8 state: code kGlowStateCode sets the player's glow look and refreshes the
    //   inventory's locks, kGlowRefusedCode shows second-table kGlowRefusedText, others nothing.
    //   u16 handle, u8 state: the character's glow look (FindCharOrRequest).
    std::uint32_t OnCharGlowState(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnOtherGlowState(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharGuideTopics (4/217)
    //   u8 n, n topic ids: the play guide's table emptied, each id below kPlayGuideTopics
    //   marked seen, the list flagged as arrived and topic 0 triggered.
    std::uint32_t OnCharGuideTopics(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnCharStatusList (4/223)
    //   The body to the status window's passive-skill reader (ApplyPassiveSkillMessage), which
    //   checks it; nothing without the window.
    std::uint32_t OnCharStatusList(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // The zone-transfer framework's push: stage the record and push the transfer from the game
    // framework with the start value; false when nothing was pushed. The client's start-up
    // installs it (PushZoneTransfer); SetZoneTransferHook answers the hook it replaces.
    using ZoneTransferHook = bool (*)(KtFrameWork* pkFrom, std::uint32_t uiStartValue,
                                      std::span<const std::uint8_t> kRecord);
    static ZoneTransferHook SetZoneTransferHook(ZoneTransferHook pfnHook);

    // GetZoneChangeRecord
    //   The last zone-change record (the 10 bytes of 4/79 or the 30 of 4/80), zero-padded.
    const std::uint8_t* GetZoneChangeRecord() const { return m_aucZoneChangeRecord; }

    // IsCharLookupBlocked / SetCharLookupBlocked
    //   While set, FindCharOrRequest answers none without looking; a zone change clears it.
    bool IsCharLookupBlocked() const { return m_bCharLookupBlocked != 0; }
    void SetCharLookupBlocked(bool bBlocked) { m_bCharLookupBlocked = bBlocked ? 1 : 0; }

    // GetCharQueryTimer
    //   The character-query timer, restarted at each zone change.
    const IntervalTimer& GetCharQueryTimer() const { return m_kCharQueryTimer; }

    static constexpr std::uint32_t kZoneChangeRecordSize = 30;
    static constexpr std::uint32_t kSameServerRecordSize = 10;
    static constexpr std::uint32_t kSameServerStart = 1;
    static constexpr std::uint32_t kOtherServerStart = 0;
    static constexpr std::uint8_t kLastParameterId = 27;
    static constexpr std::uint16_t kGlowStateCode = 7680;
    static constexpr std::uint16_t kGlowRefusedCode = 7681;
    static constexpr std::uint16_t kNoMonster = 65535;
    static constexpr std::uint16_t kUnmetamorphoseReturn = 65535;
    static constexpr std::uint8_t kDeadMenuLowLevel = 5;
    static constexpr std::uint32_t kDeadMenuTopic = 15;
    static constexpr const char* kDeadMenuTrace = "CHAR_DEAD_MENU_OPEN!!!!\n";
    static constexpr std::uint32_t kDeadMenuLowLevelText = 0xD5562A42;
    static constexpr std::uint32_t kClassZeroText = 0xDAEBBECA;
    static constexpr std::uint32_t kClassChangeText = 0xD6433C22;
    static constexpr std::uint32_t kOtherClassChangeText = 0x78E7CEBF;
    static constexpr std::uint32_t kGlowOffText = 0xAFF3D4F6;
    static constexpr std::uint32_t kGlowRefusedText = 0x275D786C;

    // ---- Targets and picking (GamePick*.cpp) ----

    // OpenResolutionMenu
    //   The popup list emptied, then the table's sizes that a display mode of the first
    //   adapter has (never 800 x 600; while windowed none larger than the desktop), each entry
    //   once with command 137 + its index, then the cancel entry (command 9, 0xDDE7EBEF);
    //   placed at the pointer and shown as a popup. Nothing without the popup list.
    void OpenResolutionMenu();

    // SelectTarget
    //   A character whose handle is below 65535 and whom the player may target
    //   (MainChar::CanAttack) becomes the player's target, its target flag 1, and 9/1 goes out
    //   with its handle: true. Otherwise, while the player's warning flag is set (a kind-392 or
    //   350 state came), second-text kTargetRefusedText is shown once and the flag cleared:
    //   false.
    bool SelectTarget(Char* pkChar);

    // TargetChar
    //   None: the target cleared (9/8 when one was held), false. Refused by SelectTarget or in
    //   the player's house states: false. Otherwise an NPC or a character in a house state
    //   gets the pending command 2, an NPC the play-guide topic 53 (view role 5) or 2; true.
    bool TargetChar(Char* pkChar);

    // InteractWithChar
    //   Riding: TargetChar. Nothing in the player's state 4, for none or in a house state. A
    //   store owner (state 5): the player stands (8/8 with 1 from state 2) and the pending
    //   command is 2. A hostile character, or a player with a second blocking state while the
    //   player has none: combat stance (8/8 with 2 from state 1) and the pending command 2; an
    //   NPC the pending command 2. Then the following ends and an automatic route stops.
    void InteractWithChar(Char* pkChar);

    // OnClickChar
    //   A left click on another character: not the target yet, it is selected and an active
    //   NPC gets the pending command 2. The player menu of a player comes with the popup
    //   entries of the party and guild data.
    void OnClickChar(Char* pkChar);

    // OnActivateChar
    //   The interaction click on another character: nothing while the player holds a state of
    //   sub-type 61. Arrival command 0; the target is acted on (InteractWithChar) or chosen
    //   (TargetChar); 29/202 with the handle for an NPC of kind 15 on a map with a
    //   "MapInfo.brn" row; 26/7 for a store owner (state 5) nearer than 150.0.
    void OnActivateChar(Char* pkChar);

    // MoveToPoint
    //   The player walks to the point: refused with kBlockedDestinationText on a blocked
    //   point, silently in a house state or dead, with second-text kTargetRefusedText (once,
    //   under a kind-392 state) or kCannotMoveText while held in place. An automatic route
    //   stops; the move indicator is shown at the point (bShowIndicator) or hidden; the chase
    //   flag cleared, arrival command 1, the destination set and the pending command 1.
    void MoveToPoint(const NiPoint3& kDestination, bool bShowIndicator);

    // ---- Messages on other objects: brief records, ground items, doors, object effects ----
    // (GameObjects.cpp, GameObjectEffects.cpp)
    //
    // Department 7 tells the player what stands around him. The brief records go to the
    // character manager, whose readers check their lengths; the lists the framework reads
    // itself apply the whole entries the body holds and trace the rest. 7/12 is an inline
    // case; the MiniHouse objects (7/19, 7/20) come with the MiniHouse object map.

    // The title kind that shows a weapon title, the weapon item class, the equipment slot
    // whose take-off clears it, and the slots a character has.
    static constexpr std::uint32_t kWeaponTitleKind = 10;
    static constexpr std::uint32_t kWeaponItemClass = 5;
    static constexpr std::uint8_t kWeaponTitleSlot = 12;
    static constexpr std::uint8_t kEquipSlotCount = 29;
    static constexpr std::uint16_t kNoTitleMob = 65535;
    // The play-guide topic of a monster's drop.
    static constexpr std::uint32_t kDropGuideTopic = 57;
    // The records the framework reads itself.
    static constexpr std::uint32_t kAreaEffectRecordSize = 16;
    static constexpr std::uint32_t kObjectEffectRecordSize = 48;
    static constexpr std::uint32_t kAbStateValueSize = 12;
    // An object effect's view id that means "by its name".
    static constexpr std::uint16_t kEffectByName = 65535;

    // GetWeaponTitleText
    //   The title of a weapon that killed monsters of the id, at the level: "prefix name title"
    //   when the WeaponTitleData record has a prefix, else "name title" (the name is the
    //   monster's "MobInfo.brn" name). Empty without the monster's row or the record.
    static std::string GetWeaponTitleText(std::uint16_t usMobId, std::uint8_t ucLevel);

    // OnBriefEquip / OnBriefEquipUpgrade (7/2, 7/3)
    //   u16 handle, u16 item id (7/3: u8 upgrade level): the character (asked for when
    //   unknown) shows the item.
    std::uint32_t OnBriefEquip(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnBriefEquipUpgrade(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefUnequip (7/4)
    //   u16 handle, u8 slot: the character takes the slot off (a slot of 29 or more changes
    //   nothing); with a weapon title shown, slot 12 empties its title and the status window's
    //   title display is cleared.
    std::uint32_t OnBriefUnequip(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefEquipWeaponTitle (7/5)
    //   As 7/3, then u16 title monster id and u8 title level: a weapon title kind showing a
    //   weapon takes GetWeaponTitleText (shown when not empty); 65535 hides the title.
    std::uint32_t OnBriefEquipWeaponTitle(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefPlayer / OnBriefPlayerList (7/6, 7/7)
    //   A player brief record (a shown byte of 0 is ignored), or a list of them, to the
    //   character manager (not the player's own); a player in view plays "Regen" over it; the
    //   glow look follows the record, and the aura classes wear "Aura100" ("Aura120" from level
    //   120) once.
    std::uint32_t OnBriefPlayer(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnBriefPlayerList(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefMob / OnBriefMobList (7/8, 7/9)
    //   A monster or NPC brief record, or a list, to the character manager; a monster in view
    //   plays "Regen"; each one's scene root is updated at time 0.
    std::uint32_t OnBriefMob(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnBriefMobList(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefItemDrop (7/10)
    //   A deferred drop event of the 15-byte record (shown once the dropping character's death
    //   is); a monster's drop triggers play-guide topic 57.
    std::uint32_t OnBriefItemDrop(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefGroundItemList (7/11)
    //   The list to the ground items (GroundItemManager::ReceiveGroundItemList).
    std::uint32_t OnBriefGroundItemList(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefAreaEffectList (7/13)
    //   u8 count, 16-byte area effects, each to AddGroundSkillEffect.
    std::uint32_t OnBriefAreaEffectList(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefLeave (7/14)
    //   u16 handle: noted as leaving (the character goes at the manager's next update).
    std::uint32_t OnBriefLeave(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefDoor / OnBriefDoorList (7/15, 7/16)
    //   A door brief record, or a list: the door is created (not for the player's handle);
    //   state 0 opens its block, 1 and 2 close it, others leave it.
    std::uint32_t OnBriefDoor(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnBriefDoorList(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefObjectEffect / OnBriefObjectEffectList (7/17, 7/18)
    //   A 48-byte object effect, or a list: the effect at the ground under its point, its
    //   duration and loop flag set, started and registered for its object (replacing the one
    //   it had).
    std::uint32_t OnBriefObjectEffect(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnBriefObjectEffectList(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefAbStateTime (7/24)
    //   u16 handle, u32 state key, u32 remaining ms, u32 value: the character's states of the
    //   key take the value and the whole seconds left; the effect manager takes the timing.
    std::uint32_t OnBriefAbStateTime(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBriefAbStateValues (7/25)
    //   u16 handle, u8 count, count x (u32 key, u32 ms, u32 value): each to the effect manager,
    //   then the character's states of the key take the value.
    std::uint32_t OnBriefAbStateValues(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // ---- Window toggles, closing the top window and quick targeting ----
    // (GameToggles.cpp, GameEscape.cpp, GameTargeting.cpp)

    // ToggleCharInfoWin / ToggleActionWin / ToggleChargedItemWin
    //   The character, action or charged-item window hidden when shown, else shown; the action
    //   window reports play-guide topic 51 after either. Nothing for a window that is absent.
    void ToggleCharInfoWin();
    void ToggleActionWin();
    void ToggleChargedItemWin();

    // ToggleInventoryWin / ToggleInventoryWinByKey / OpenInventoryWin
    //   The inventory window hidden when shown, else opened (OpenInventoryWin: shown); the
    //   key's toggle does nothing while a text input box has the focus.
    void ToggleInventoryWin();
    void ToggleInventoryWinByKey();
    void OpenInventoryWin();

    // OpenGoddessWingList
    //   The popup list emptied, then one entry per stored position (at most five) of the
    //   Goddess Wing the player holds, command 226 + the position and the map id as its value:
    //   " n. " and the map's display name, or for an empty position " n. Empty Space" (text
    //   0x4e3e2e25 with n and 65535 when 0x9bebe5d9 has a text); shown at the pointer as a
    //   popup, or hidden without an entry. Nothing without the popup list or the item.
    void OpenGoddessWingList();

    // OnBagExtensionChanged
    //   The item now in equipment slot 28, or none: the inventory window's extension flag set
    //   (both its extension flags cleared for none) and its lock display refreshed. Nothing
    //   without the inventory window.
    void OnBagExtensionChanged(const class Item* pkItem);

    // CloseTopWindow
    //   Escape's one step back, the first that applies: the item cursor (use mode 7) ended by
    //   posting 252; a repair kit's search reset; a running cast (action state 3) stopped
    //   (8/18 at the player's position, 9/68, the skill use ended) unless its hit has arrived;
    //   an armed skill (action state 1) dropped; while Escape is armed, the front-most shown
    //   window of the window set (not a head-up window) hidden; else the target cleared (9/8
    //   when one was held).
    void CloseTopWindow();

    // TargetSelf
    //   The player's own character selected as target (SelectTarget); nothing inside a
    //   MiniHouse (a MiniHouse state above 0).
    void TargetSelf();

    // CycleTarget
    //   The next of the first five characters of the world's front-target list targeted
    //   (TargetChar), one process-wide index stepping through them. It starts again at the
    //   first with no target, a player, an NPC or a dead character as target, or at the end
    //   of the list or of the five; an entry the character manager no longer holds stops it,
    //   and so does a shown blind effect.
    void CycleTarget();

    // SetBlindEffect
    //   Another blind effect in place of the one entering made (null: none).
    void SetBlindEffect(BlindOverlay* pkEffect) { m_spBlindEffect = pkEffect; }

    // PickUpGroundItem
    //   12/9 with the item's handle, refused with second-text kPickUpGlowText while the look
    //   glows and with kBagFullText when the bag has no room for it (money, item 1302, always
    //   fits); nothing for an item without an "ItemInfo.brn" row.
    void PickUpGroundItem(const GroundItemEntry* pkItem);

    // CanMainCharAct
    //   The player is not held in place, holds no blocking state and is not turning; false
    //   without the player.
    static bool CanMainCharAct();

    // CancelAutoRoute
    //   The route graph's automatic route, when one runs, stops. The centre notice of
    //   kRouteCancelledText comes with the notice window.
    static void CancelAutoRoute();

    // The texts of this section (the ...Text2 ids of the second table) and its limits.
    static constexpr std::uint32_t kTargetRefusedText2 = 0xB62B2F22;
    static constexpr std::uint32_t kBlockedDestinationText = 0x2D517FA1;
    static constexpr std::uint32_t kCannotMoveText2 = 0x26598D91;
    static constexpr std::uint32_t kPickUpGlowText2 = 0x72B4E9C5;
    static constexpr std::uint32_t kBagFullText = 0xF4F9E3F0;
    static constexpr std::uint32_t kRouteCancelledText2 = 0x3C517589;
    static constexpr std::uint16_t kMoneyItemId = 1302;
    static constexpr float kStoreOpenDistance = 150.0f;

    // ---- Skill and soul-stone messages (GameSoulStones.cpp) ----

    // The handlers of departments 18 and 20: each reads its fixed fields with the bounded
    // reader and answers the whole body as consumed.
    //   OnSkillLearnFailed (18/5), OnSkillText14 (18/14): fixed system texts.
    //   OnSkillResult35 (18/35): code 2820 adds its text; others nothing.
    //   OnPlayerRevived (18/30): the player stands again with the HP and SP given, and the
    //   revival effect plays over it.
    //   OnOtherRevived (18/31): the same for a known character.
    //   OnSkillMoveCaster (18/40), OnSkillMoveCasterFrom (18/45): a known character moved by a
    //   skill, the second facing along the move first.
    //   OnHPStoneCount / OnSPStoneCount (20/3, 20/4): the player record's stone counts.
    //   OnSoulStoneText5 / OnSoulStoneText6 (20/5, 20/6): fixed system texts.
    //   OnHPStoneUsed / OnSPStoneUsed (20/8, 20/10): one stone used (a count of 0 stays 0),
    //   its sound, cooldown and effect.
    //   OnOtherHPStoneUsed / OnOtherSPStoneUsed (20/11, 20/12): the stone's effect on a known
    //   character.
    std::uint32_t OnSkillLearnFailed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnSkillText14(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnSkillResult35(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnPlayerRevived(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnOtherRevived(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnSkillMoveCaster(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnSkillMoveCasterFrom(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnHPStoneCount(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnSPStoneCount(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnSoulStoneText5(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnSoulStoneText6(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnHPStoneUsed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnSPStoneUsed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnOtherHPStoneUsed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnOtherSPStoneUsed(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // The texts of departments 18 and 20 (all of the first table), the effects and sounds.
    static constexpr std::uint32_t kSkillLearnFailedText = 0x88A7C1D9;
    static constexpr std::uint32_t kSkillText14 = 0x3448756B;
    static constexpr std::uint32_t kSkillResult35Text = 0x4969746B;
    static constexpr std::uint16_t kSkillResult35Code = 2820;
    static constexpr std::uint32_t kSoulStoneText5 = 0xD2FCD5E1;
    static constexpr std::uint32_t kSoulStoneText6 = 0xE5FCC1DF;
    static constexpr const char* kRevivalEffect = "RevivalTarget";
    static constexpr const char* kHPStoneEffect = "HPSoulStone";
    static constexpr const char* kSPStoneEffect = "SPSoulStone";
    static constexpr std::uint32_t kStoneCountSound = 16;
    static constexpr std::uint32_t kStoneUsedSound = 26;

    // ---- Charged-item messages (GameCharged.cpp) ----

    // The handlers of department 36, answering the whole body as consumed.
    //   OnChargedItemAdd (36/3): the 14-byte record appended to the player's charged list; the
    //   charged-item window redrawn and shown.
    //   OnChargedItemRemove (36/4): every record of the key removed; the window redrawn.
    //   OnChargedFlags (36/12): the invested stat points cleared, the free points the value.
    //   OnStoreSlotLimit (36/16): the private store's slot count, unless above 20.
    std::uint32_t OnChargedItemAdd(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnChargedItemRemove(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnChargedFlags(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnStoreSlotLimit(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // ---- Title messages (GameTitles.cpp) ----

    // The handlers of departments 23 and 24, answering the whole body as consumed.
    //   OnWeaponTitleText3 (23/3): a fixed system text.
    //   OnWeaponTitleKill (23/13): one kill of the monster counted on the equipped weapon's
    //   title slots of that monster.
    //   OnCharTitleSetResult (24/2): the shown title put on (2561), or the refusal's text.
    //   OnOtherCharTitle (24/3): a known character's shown title.
    //   OnCharTitleEarned (24/4): a title appended to the player's earned titles.
    std::uint32_t OnWeaponTitleText3(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnWeaponTitleKill(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnCharTitleSetResult(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnOtherCharTitle(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnCharTitleEarned(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // The texts of the title messages (the ...Text2 ids of the second table) and their codes.
    static constexpr std::uint32_t kWeaponTitleText3 = 0x85F9C1CF;
    static constexpr std::uint16_t kTitleSetSuccess = 2561;
    static constexpr std::uint16_t kTitleSetBlocked = 2563;
    static constexpr std::uint16_t kTitleSetRefused = 2564;
    static constexpr std::uint32_t kTitleRidingText = 0x35592775;
    static constexpr std::uint32_t kTitleHouseText = 0x40501919;
    static constexpr std::uint32_t kTitleFailedText = 0xE60FBF0F;
    static constexpr std::uint32_t kTitleRefusedText2 = 0xBD31174E;
    static constexpr std::uint32_t kTitleEarnedText = 0x3564277A;
    static constexpr std::uint32_t kTitleEarnedGuideTopic = 16;

    // ---- The player's commands, clicks and following (GameCommand*.cpp, GameClick*.cpp) ----

    // UpdatePlayerCommand
    //   The frame's step of the player's pending command: 0 chase (ChaseTarget), 1 walk
    //   (WalkToDestination), 2 interact (InteractStep), 3 go on attacking (ContinueAttack),
    //   5 cleared; 4, 6 and 7 come with the skills and the player house. Then the area-skill
    //   watchdog (UpdateCastWatchdog). Nothing without the player.
    void UpdatePlayerCommand(float fTime);

    // UpdateCastWatchdog
    //   The skill state stuck at 2 or 3 for more than kCastWatchdogMs of the millisecond clock
    //   (uiNowMs) since it was last 0 or 1: 9/68 (SendCastAbort, which takes the state back to
    //   0) and the player's skill use ended, once.
    void UpdateCastWatchdog(std::uint32_t uiNowMs);

    // ChaseTarget / WalkToDestination / InteractStep / ContinueAttack
    //   The steps of commands 0 to 3.
    void ChaseTarget(float fTime);
    void WalkToDestination(float fTime, bool bRun);
    void InteractStep(float fTime);
    void ContinueAttack(float fTime);

    // AttackTarget
    //   A basic attack: a target at kAttackApproachMargin + R - 10 or farther (R the player's
    //   attack range for it), or one not hostile, is approached to R - 1 with the chase flag
    //   set. A nearer one, unless an action is locked or queued: the player stops; a gathering
    //   object gets event 29; otherwise, when the equipment allows (CanAttackWithEquipment),
    //   9/43 goes out and an attack on it is queued.
    void AttackTarget(Char* pkTarget, float fTime);

    // ApproachChar / ApproachPoint
    //   The player walks to the point fDistance from the character (or the point) on the line
    //   toward the player; a walled-in point next to a character is replaced by the first one
    //   not walled in (x offsets -20 to 19 outer, y inner), none giving kBlockedDestinationText
    //   and a stop. The move indicator goes there; the arrival command is uiArrival, else 3
    //   with the chase flag, else 0; the destination is that point. Nothing while held.
    void ApproachChar(Char* pkChar, float fDistance, std::uint32_t uiArrival);
    void ApproachPoint(const NiPoint3& kPoint, float fDistance, std::uint32_t uiArrival);

    // IsPlayerBusy
    //   Whether no command may start now (held, a skill request or cast running, a blocking
    //   state); a cast whose hit has not arrived in state 3 is aborted (9/68) on the way.
    bool IsPlayerBusy();

    // CanAttackWithEquipment
    //   False, with second-text kCostumeEmptyText2 (the item's name) or kCostumeNoWeaponText2,
    //   while a worn class-26 item is used up or worn without a weapon.
    bool CanAttackWithEquipment();

    // StopPlayer
    //   The player stops (StopMove 1) and 8/18 goes out with its position.
    void StopPlayer();

    // ProcessClicks
    //   Every frame after the command step: a ground click while the repair kit is in use
    //   resets the repair window; then the movement step (MoveState::Update, auto-run's own
    //   step left out for a click while it runs) and the click's act by the step
    //   (ProcessClickStep).
    void ProcessClicks();

    // BeginClickProcessing
    //   The click's first step (bLeftDown: the left button went down in the world): a click on
    //   the ground while the repair kit is in use resets the repair window and ends the click
    //   processing (false). True otherwise. The inventory's use mode 7 and the gamble games
    //   that also end it come with them.
    bool BeginClickProcessing(bool bLeftDown);

    // ProcessClickStep
    //   The click's step by the movement state's result uiStep of this frame (0 none, 1 moving
    //   on, 2 a new walk target, 3 stopped), bLeftDown when the left button went down in the
    //   world and bAutoRunAtClick when auto-run was on at that click: a click picks
    //   (World::PickForClick on the frame's mouse ray) and acts on a character, the ground or a
    //   ground item; 2 walks to the walk target; 3 stops a moving player. The house, the area
    //   skill and beginner-tip kinds come with them.
    void ProcessClickStep(std::uint32_t uiStep, bool bLeftDown, bool bAutoRunAtClick);

    // FollowChar
    //   The following ends; nothing more for none, the player or while an attack is queued. A
    //   character the character manager no longer holds: the player stops. Otherwise it is
    //   followed and, once the follow timer has ticked while it moves, or with bForce, the
    //   player walks to the point kFollowDistance from it toward the player when farther.
    void FollowChar(Char* pkChar, bool bForce, float fTime);

    // ToggleAutoRun / StopPlayerMove / JumpPlayer / AssistTarget
    //   Auto-run switched when the player is free to move (StopPlayerMove when it goes off);
    //   a moving player stopped (8/18); a jump (8/36) or, when it does not start, a stop; the
    //   target's own target targeted.
    void ToggleAutoRun();
    void StopPlayerMove();
    void JumpPlayer();
    void AssistTarget();

    // StartLooting
    //   The shown ground items within kLootDistance of the player's look-at position, the one
    //   nearest the camera first (an earlier one staying in front on equal distance): mode 0
    //   picks it up; mode 1 hands them in that order to AutoLootStep.
    void StartLooting(std::uint32_t uiMode);

    // AutoLootStep
    //   Only while the player's auto-loot is on: the first of the ground items from ppkFirst
    //   up to ppkLast (excluded) whose "ItemInfo.brn" row exists and whose item class the
    //   player's loot filter takes is picked up (PickUpGroundItem). Nothing when no item
    //   passes.
    void AutoLootStep(const GroundItemEntry* const* ppkFirst,
                      const GroundItemEntry* const* ppkLast);

    // UpdateAutoLoot
    //   The frame's automatic loot, while the player's auto-loot is on and it is not shown as a
    //   house: a full bag sends 4/188 with 0 once and sets the player's bag-full stop (cleared
    //   when the bag has room again); otherwise StartLooting (1).
    void UpdateAutoLoot();

    // OnClickGroundItem
    //   A clicked ground item within kPickUpReach of the player is picked up, a farther one
    //   approached to 70.0 with arrival command 5; nothing while the player dies.
    void OnClickGroundItem(const GroundItemEntry* pkItem);

    // GetAttackedTarget
    //   The handle of the character the player last attacked; 65535 for none.
    std::uint16_t GetAttackedTarget() const { return m_usAttackedTarget; }

    // The texts, the times and the distances of this section.
    static constexpr std::uint32_t kCostumeEmptyText2 = 0x0F3D5672;
    static constexpr std::uint32_t kCostumeNoWeaponText2 = 0x43B5B3C5;
    static constexpr std::uint32_t kCastWatchdogMs = 6000;
    static constexpr float kNpcTalkDistance = 150.0f;
    static constexpr float kNpcApproachDistance = 99.0f;
    static constexpr float kAttackApproachMargin = 50.0f;
    static constexpr float kWalkLimit = 9999.9f;
    static constexpr std::int32_t kWalledInSearch = 20;
    static constexpr float kFollowDistance = 50.0f;
    static constexpr float kLootDistance = 100.0f;
    static constexpr float kPickUpReach = 125.0f;
    static constexpr float kGroundItemApproach = 70.0f;

    // ---- Battle messages: attacks, skills and hits (GameBattleHits*.cpp) ----
    // Department 9's action messages. No handler animates anything: each turns its message into
    // records on the acting character's battle queue (casts as actions keyed by their cast
    // index, skill hits as hit groups), which plays the sequence and shows each hit (number, HP,
    // death) at its hit key. Count-driven lists apply the entries the body holds and trace the
    // rest; every handler answers the whole body as consumed.

    // One player who attacked the player: the handle and when it was first noted (ms).
    struct AttackerEntry {
        std::uint16_t m_usHandle;
        std::uint32_t m_uiTime;
    };

    // The handlers, by command (the least body each reads is its registered length).
    std::uint32_t On_NC_BAT_SKILLBASH_CAST_FAIL_ACK(std::uint32_t uiLength,
                                                    const std::uint8_t* pucBody);            // 52
    std::uint32_t OnBatSkillCastOnChar(std::uint32_t uiLength, const std::uint8_t* pucBody); // 54
    std::uint32_t On_NC_BAT_SOMEONESKILLBASH_CASTCUT_CMD(std::uint32_t uiLength,
                                                         const std::uint8_t* pucBody);        // 56
    std::uint32_t OnBatOwnSkillHit(std::uint32_t uiLength, const std::uint8_t* pucBody);      // 57
    std::uint32_t OnBatSkillHitOnPlayer(std::uint32_t uiLength, const std::uint8_t* pucBody); // 58
    std::uint32_t OnBatOtherSkillHit(std::uint32_t uiLength, const std::uint8_t* pucBody);    // 59
    std::uint32_t OnBatActionCancel(std::uint32_t uiLength, const std::uint8_t* pucBody);     // 61
    std::uint32_t OnBatTargetByServer(std::uint32_t uiLength, const std::uint8_t* pucBody);   // 63
    std::uint32_t OnBatSkillCastOnChar2(std::uint32_t uiLength, const std::uint8_t* pucBody); // 66
    std::uint32_t OnBatSkillCastOnPoint(std::uint32_t uiLength, const std::uint8_t* pucBody); // 67
    std::uint32_t On_NC_BAT_SKILLBASH_CASTABORT_ACK(std::uint32_t uiLength,
                                                    const std::uint8_t* pucBody);             // 69
    std::uint32_t OnBatCastStart(std::uint32_t uiLength, const std::uint8_t* pucBody);        // 71
    std::uint32_t OnBatAttackHit(std::uint32_t uiLength, const std::uint8_t* pucBody);        // 72
    std::uint32_t OnBatAttackNoDamage(std::uint32_t uiLength, const std::uint8_t* pucBody);   // 73
    std::uint32_t OnBatDeath(std::uint32_t uiLength, const std::uint8_t* pucBody);            // 74
    std::uint32_t OnBatActivateByServer(std::uint32_t uiLength, const std::uint8_t* pucBody); // 77
    std::uint32_t OnBatOwnSkillDone(std::uint32_t uiLength, const std::uint8_t* pucBody);     // 78
    std::uint32_t OnBatOtherSkillOnCharDone(std::uint32_t uiLength,
                                            const std::uint8_t* pucBody); // 79
    std::uint32_t OnBatOwnSkillOnPointDone(std::uint32_t uiLength,
                                           const std::uint8_t* pucBody); // 80
    std::uint32_t OnBatOtherSkillOnPointDone(std::uint32_t uiLength,
                                             const std::uint8_t* pucBody); // 81
    std::uint32_t On_NC_BAT_SKILLBASH_HIT_DAMAGE_CMD(std::uint32_t uiLength,
                                                     const std::uint8_t* pucBody);           // 82
    std::uint32_t OnBatResultText(std::uint32_t uiLength, const std::uint8_t* pucBody);      // 85
    std::uint32_t OnBatSkillUseEnd(std::uint32_t uiLength, const std::uint8_t* pucBody);     // 86
    std::uint32_t OnBatSkillCastDone(std::uint32_t uiLength, const std::uint8_t* pucBody);   // 87
    std::uint32_t OnBatToggleSkillOn(std::uint32_t uiLength, const std::uint8_t* pucBody);   // 92
    std::uint32_t OnBatToggleSkillOff(std::uint32_t uiLength, const std::uint8_t* pucBody);  // 93
    std::uint32_t OnBatSkillProjectile(std::uint32_t uiLength, const std::uint8_t* pucBody); // 94

    // NotePlayerAttacker
    //   A player who attacked the player: when the attacker list has no entry of the handle, one
    //   is appended (the handle, now) and info message kAttackerNoticeText names the attacker.
    //   Entries are never removed here.
    void NotePlayerAttacker(std::uint16_t usHandle);

    // GetAttackers / GetKillCount / GetGroundTargetPoint / GetProjectileFlag /
    // GetProjectileSkill
    //   The attacker list, the player's kill count for the guide (0-3, then 4 once the guide
    //   was shown), the ground point of the player's last area skill (x, y), and the projectile
    //   flag with its skill id.
    const std::vector<AttackerEntry>& GetAttackers() const { return m_kAttackers; }
    std::uint8_t GetKillCount() const { return m_ucKillCount; }
    const std::uint32_t* GetGroundTargetPoint() const { return m_auiGroundTarget; }
    std::uint8_t GetProjectileFlag() const { return m_bProjectileFlag; }
    std::uint16_t GetProjectileSkill() const { return m_usProjectileSkill; }

    // The battle messages' texts (...Text2 of the second table), codes and play-guide topics.
    static constexpr std::uint32_t kAttackerNoticeText = 0xE3E43B35;
    static constexpr std::uint32_t kSkill4520Text2 = 0x90A492AE;
    static constexpr std::uint32_t kKilledWhileDeadText2 = 0x47A65AA6;
    static constexpr std::uint32_t kCastFailedText = 0xE85E342A;
    static constexpr std::uint32_t kResult7281Text2 = 0xE72A517C;
    static constexpr std::uint32_t kResult7282Text2 = 0x9FEDBEC2;
    static constexpr std::uint16_t kSkill4520 = 4520;
    static constexpr std::uint32_t kKillGuideTopic = 78;
    static constexpr std::uint32_t kFirstCastGuideTopic = 4;
    // The kill count at which the kill guide shows, and its value afterwards.
    static constexpr std::uint8_t kKillGuideCount = 3;
    static constexpr std::uint8_t kKillGuideShown = 4;

    // ---- Map messages: objects leaving, hostility, results and the mover (GameMap*.cpp) ----
    // Department 6 tells the player what leaves his view, when the map turns other players
    // hostile, the map's results and the flight on the mover. Each handler takes its whole
    // body; the least body of each case is its fixed fields. 6/19 and 6/25 are inline cases of
    // the dispatcher, 6/9 and 6/10 the own-character messages' zone changes.

    // The hostility bits of MainChar::m_ucPvpFlags: every other player (6/18), the players
    // outside the party (6/24).
    static constexpr std::uint8_t kAllPlayersHostile = 2;
    static constexpr std::uint8_t kOutsidePartyHostile = 1;
    // The announcement of either, its "ColorInfo.brn" row and the interface sound.
    static constexpr std::uint32_t kPvpAnnounceText2 = 0x8AF6DEFC;
    static constexpr std::uint32_t kPvpAnnounceColour = 50;
    static constexpr std::uint32_t kPvpSound = 2;
    // 6/27's code that shows nothing; 6/29's two codes and their text.
    static constexpr std::uint16_t kMapResult27SilentCode = 6593;
    static constexpr std::uint16_t kMapResult29FirstCode = 7745;
    static constexpr std::uint16_t kMapResult29SecondCode = 7746;
    static constexpr std::uint32_t kMapResult29Text2 = 0x35AC8487;
    // What an empty text shows.
    static constexpr const char* kUnknownText = "Unknown Text";
    // The mover: the abnormal-state kinds of the flight in (stages 1 and 2) and out (3 and 4),
    // the move answer's success, and the facing of the landing in.
    static constexpr std::uint32_t kMoverEnterStateKind = 459;
    static constexpr std::uint32_t kMoverExitStateKind = 460;
    static constexpr std::uint16_t kMoverMoveSuccess = 10648;
    static constexpr std::uint32_t kMoverMoveAckSize = 10;
    static constexpr float kMoverLandingFacingX = -0.23826f;
    static constexpr float kMoverLandingFacingY = -0.971201f;

    // OnMapObjectRemove (6/5)
    //   u16 handle, by its kind (DecodeHandleKind): a ground item (1) leaves the ground items,
    //   or, when they do not hold it, its pending drop event goes; a character (2, 4, 5, 8,
    //   10) is removed from the character manager; an area effect (6) leaves the area
    //   effects; kind 9 empties the object-effect registry, its effects ended. Other kinds
    //   and the codes of no kind: nothing.
    std::uint32_t OnMapObjectRemove(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnMapPvpAllHostile / OnMapPvpPartyHostile (6/18, 6/24)
    //   The announcement kPvpAnnounceText2 in its colour, interface sound kPvpSound, and
    //   kAllPlayersHostile (6/18) or kOutsidePartyHostile (6/24) set in the player's flags.
    std::uint32_t OnMapPvpAllHostile(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnMapPvpPartyHostile(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnMapResult27 (6/27)
    //   u16 code: the server error text of the code as a system message; 6593 shows nothing.
    std::uint32_t OnMapResult27(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnMapResult29 (6/29)
    //   u16 code: 7745 and 7746 show kMapResult29Text2 as a system message; others nothing.
    std::uint32_t OnMapResult29(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_MOUNT_ACK (6/34)
    //   The player boards: mover stage 1 under a kind-459 state, else stage 3 under a kind-460
    //   one, else nothing.
    std::uint32_t On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_MOUNT_ACK(std::uint32_t uiLength,
                                                               const std::uint8_t* pucBody);
    // On_NC_MAP_QELDORA_MAP_MOVETO_ACK (6/36)
    //   u16 result, u32 x, u32 y: the ground point under (x, y) becomes the flight's end
    //   point and the player's "QldEff" effect goes. On success, under a kind-459 state stage
    //   1 ends and stage 2 starts facing the landing direction, else under a kind-460 state
    //   stage 3 ends and stage 4 starts; any other result puts the player at the end point
    //   at once, with a trace line.
    std::uint32_t On_NC_MAP_QELDORA_MAP_MOVETO_ACK(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody);
    // On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_DISMOUNT_ACK (6/38)
    //   The player stands at the flight's end point, its "QldEff" effect gone; the map's
    //   minimap is loaded again and the map's own music replaces the flight's.
    std::uint32_t On_NC_MAP_QELDORA_MAP_MOVETO_MOVER_DISMOUNT_ACK(std::uint32_t uiLength,
                                                                  const std::uint8_t* pucBody);

    // ---- The mover flight effect (GameMover*.cpp) ----
    // The flight to and from the Qeldora map is shown as a cinematic in four stages: 1 entering
    // take-off, 2 entering landing, 3 leaving take-off, 4 leaving landing. A stage plays an
    // effect scene on the character (its move object carries the character's root); for the
    // player the scene's animated camera stands in for the world's until the stage ends.
    static constexpr std::uint32_t kMoverStageCount = 4;
    // The effect on a flying player: the prefix followed by the character's name, hung at the
    // scene's object of kMoverFuncNodeName with kMoverEffectValue.
    static constexpr const char* kMoverEffectPrefix = "QldEff";
    static constexpr const char* kMoverFuncNodeName = "FuncNode";
    static constexpr float kMoverEffectValue = 30.0f;

    // The scene files of the stages, in the effect folder: entering (stages 1 and 2) and
    // leaving (3 and 4), each in the player's version and the one for every other character.
    enum MoverSceneFile : std::uint32_t {
        kMoverEnterScene = 0,
        kMoverEnterSceneOther = 1,
        kMoverExitScene = 2,
        kMoverExitSceneOther = 3,
        kMoverSceneFileCount = 4
    };
    // The sample data's scene files, named after its mover model: the settings' starting names.
    static constexpr const char* kDefaultMoverSceneFiles[kMoverSceneFileCount] = {
        "QldMover_Enter.nif", "QldMover_Enter_Other.nif", "QldMover_Exit.nif",
        "QldMover_Exit_Other.nif"};

    // GetMoverSceneFile / SetMoverSceneFile
    //   The setting naming one of the scene files: it starts as its kDefaultMoverSceneFiles
    //   entry, and a null name sets it back to that. Past the last file: an empty name, and
    //   setting it changes nothing.
    static const std::string& GetMoverSceneFile(std::uint32_t uiFile);
    static void SetMoverSceneFile(std::uint32_t uiFile, const char* pcName);

    // GetMoverNodeNames
    //   The stage's camera, camera target, camera dummy and move object names: "Enter_" (1, 2)
    //   or "Exit_" (3, 4) followed by "Camera_Start", "Camera_Start.Target",
    //   "Camera_Dummy_Start" and "Move_Start" (take-off, 1 and 3) or the same with "Land"
    //   (landing, 2 and 4). Any other stage: "NoName", "NoTarget", "NoMove" and "NoRoute".
    static void GetMoverNodeNames(std::int32_t iStage, const char*& rpcCamera,
                                  const char*& rpcCameraTarget, const char*& rpcCameraDummy,
                                  const char*& rpcMove);

    // PlayMoverEffect
    //   Starts a stage on the character. Its scene file (the player's version for the player)
    //   loads into the stage's slot, replacing an older scene; for the player the stage becomes
    //   the current mover stage. A stage outside 1 to 4 loads and changes nothing. Player only:
    //   the last scene camera of the stage's camera name becomes the world's camera (none: the
    //   step ends here), and without a camera target object it ends there too; then the
    //   controllers of the camera dummy, of the camera name's first match, of the world's
    //   camera and of that match again restart clamped at the frame time (the world's camera
    //   without one skips to the move; the match without one ends the step there). Every
    //   character: the move object's transform controller moves onto the character's root and
    //   starts, the move object hangs below the root. The player at stages 1 and 3 gets the
    //   "QldEff" effect at the scene's "FuncNode". Last the scene, named after the character's
    //   handle, goes under the world's effect-scene root, which is updated, and the character's
    //   root is updated. Nothing for a null character.
    void PlayMoverEffect(Char* pkChar, std::int32_t iStage);

    // EndMoverEffect
    //   Ends a stage on the character: the "QldEff" effect of its handle removed; for the player
    //   the current mover stage back to 0 and the controllers PlayMoverEffect restarted
    //   stopped; the move object's transform controller taken off the character's root,
    //   stopped and without target, and the move object taken off the root; every running
    //   stage scene (any character's) taken off the world's effect-scene root; the stage's slot
    //   emptied; the character's root updated; for the player the world's own camera back at
    //   the player's look-at point. Without a stored scene the effect, the effect-scene root
    //   and, for the player, the stage and the camera are still seen to. Nothing for a null
    //   character.
    void EndMoverEffect(Char* pkChar, std::int32_t iStage);

    // GetMoverScene
    //   The scene stored for a stage (1 to 4); null when none is loaded and for other stages.
    NiNode* GetMoverScene(std::int32_t iStage) const;

    // GetMoverStage
    //   The current mover stage: the player's running stage, 0 while the player flies none.
    static std::uint32_t GetMoverStage();

    // IsMoverLandingOver
    //   Whether the character's root carries a transform controller whose start time plus its
    //   last key time is below fTime: the landing's animation has run out (the player's
    //   per-frame update then ends stages 2 and 4). False without such a controller.
    static bool IsMoverLandingOver(const Char* pkChar, float fTime);

    // ---- Battle messages: target, vitals, experience, abnormal states (GameBattleStates.cpp) ----
    // The department-9 handlers of the target frames, the player's HP, SP and experience, the
    // level-ups and the abnormal states: each reads its fields within the body and answers the
    // whole length as consumed. A character not held ends a handler; a character whose model
    // still waits in the pending queue only gets the state's bit in its brief record (key / 8,
    // bit key mod 8). Experience and level-ups are deferred game events (GameEvents.h) whose
    // lines come back through AddLine. The target windows, the mystery vault, the quest news,
    // the guild war notice and the beginner tips come with their windows.

    // OnBatTargetInfo (9/2)
    //   u8 kind (0 target, 1 target of the target), u16 handle, u32 HP, maximum HP, SP, maximum
    //   SP, u8 level, u16 HP sequence. Kind 1 with 65535 clears the target of the target
    //   (trace "TOT Invalid_handle"); kind 0 takes the vitals and selects the target, kind 1
    //   the character's second gauge and the target-of-target handle.
    std::uint32_t OnBatTargetInfo(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatExpGain (9/11): u32 experience, u16 handle waited for; queued as an ExpEvent.
    std::uint32_t OnBatExpGain(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatLevelUp (9/12)
    //   The 231-byte body queued whole as a LevelUpEvent; "Aura120" on a player of an aura class
    //   at 120; the automatic route ends at 61; play-guide topics 10, 5, 66 and 77 at levels 2,
    //   3, 4 and 20.
    std::uint32_t OnBatLevelUp(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatOtherLevelUp (9/13): u16 handle, u16 handle waited for; an OtherLevelUpEvent.
    std::uint32_t OnBatOtherLevelUp(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatPlayerHP (9/14)
    //   u32 HP, u16 sequence: the player's HP and record; the player dies when it falls from
    //   above 0 to 0; play-guide topic 18 at half the maximum or less.
    std::uint32_t OnBatPlayerHP(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatPlayerSP (9/15): u32 SP for the record and the player's character.
    std::uint32_t OnBatPlayerSP(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatCmd16 (9/16): u32, read and not used.
    std::uint32_t OnBatCmd16(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatExpLoss (9/17): u32 amount: its line, then the record's experience lowered.
    std::uint32_t OnBatExpLoss(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatAbStateSet / OnBatAbStateClear (9/39, 9/40)
    //   u16 handle, u32 state key: the state begins (-3.0 s) or ends on the character; the
    //   player's start and end texts by the state row's message kind; 9/40 ends the screen
    //   overlay of keys 76, 370 and 414 and shows a model hidden by 459 or 460 on "Qld".
    std::uint32_t OnBatAbStateSet(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnBatAbStateClear(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatPlayerAbStateSet (9/41)
    //   u32 key, u32 duration in ms (0xFFFFFFFF: -3.0 s): the player's state with its texts; the
    //   movement aids stop for message kinds 6 and 7 (second kind 8) and while the player is
    //   held or blocked; keys 76, 370 and 414 start the screen overlay for the SubAbState
    //   duration (0.01 ms without a row) with a fade of three quarters of it.
    std::uint32_t OnBatPlayerAbStateSet(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatPlayerAbStateAdd (9/42)
    //   As 9/41's first step, quiet unless the view row names an effect and the state row's
    //   effect byte is set; nothing without both rows.
    std::uint32_t OnBatPlayerAbStateAdd(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatAbStateTick (9/60)
    //   u16 handle, u32 HP after, u16 damage, u16 key (65535 none), u16 sequence, u8 no-damage
    //   flag: ApplyStateHit, then the state's view effect on the character.
    std::uint32_t OnBatAbStateTick(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatPointGain (9/70): u32 added to the record's point counter.
    std::uint32_t OnBatPointGain(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatPlayerValue (9/75): u16 handle, u16, u32 kept in the record for the player's handle.
    std::uint32_t OnBatPlayerValue(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatTargetPips (9/83): u16 handle, u8 count; the pips come with the target window.
    std::uint32_t OnBatTargetPips(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatKillAnnounce (9/89): u32 key; the MobKillAnnounceText row announced in colour 50.
    std::uint32_t OnBatKillAnnounce(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatAbStateArea (9/90)
    //   u16 key, u16 source, u8 count, count entries of u16 target, u32 HP after, u32 damage,
    //   u16 sequence: the start effect on the source, each known target's ApplyStateHit and
    //   hit effect. The entries that fit the body are applied; the rest is traced.
    std::uint32_t OnBatAbStateArea(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnBatAbStateHit (9/91)
    //   u16 key, u16 source, u16 target, u32 HP after, u16 damage, u16 sequence: the start
    //   effect on a known source, ApplyStateHit on a known target.
    std::uint32_t OnBatAbStateHit(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // ShowsStateDamageNumber
    //   Whether a state's hit shows its number: never for states 14, 339 and 493, nor for a
    //   player's 0 damage when the HP did not fall (new at least old; at least 2 from 1).
    static bool ShowsStateDamageNumber(const Char& kChar, std::uint16_t usKey,
                                       std::uint32_t uiOldHP, std::uint32_t uiNewHP,
                                       std::uint32_t uiDamage);

    // ApplyStateHit
    //   Steps 1-5 of a state's hit on a held character: the damage shake, the death at HP 0
    //   (sequence 300 for a gather object), the HP (and the second gauge of the player's
    //   target of target) while the character still lived, and the damage display.
    void ApplyStateHit(Char* pkChar, std::uint16_t usKey, std::uint32_t uiHP,
                       std::uint32_t uiDamage, std::uint16_t usSequence);

    // SetPendingAbStateBit
    //   Whether the character's model still waits in the pending queue; when it does, the
    //   state's bit is set in its brief record (keys of 493 or more set none).
    static bool SetPendingAbStateBit(const Char* pkChar, std::uint32_t uiKey);

    // ShowAbStateStartText
    //   The player's line of a state that began: the state row's start text (message kinds 3
    //   to 5) and the chat-hiding line of key 337; nothing without a row.
    void ShowAbStateStartText(std::uint32_t uiKey, const std::uint8_t* pucState);

    // StopMovementAids
    //   Auto-run off and no character followed.
    void StopMovementAids();

    // GetTargetOfTarget / SetTargetOfTarget
    //   The handle of the player's target's target (65535 none).
    std::uint16_t GetTargetOfTarget() const { return m_usTargetOfTarget; }
    void SetTargetOfTarget(std::uint16_t usHandle) { m_usTargetOfTarget = usHandle; }

    // AddLine
    //   The deferred events' lines: category 24 and 28 (stat changes) as system messages, 25 as
    //   information lines, any other as a system message.
    void AddLine(std::uint32_t uiCategory, const char* pcText, std::uint32_t uiValue) override;

    static constexpr std::uint16_t kNoTargetOfTarget = 0xFFFF;

    // ---- Scenario messages, department 27 (GameScenario.cpp) ----

    // The handlers of the server's scripted scenes, each answering the whole body as consumed.
    //   OnScenarioEffect (27/0): the named effect at the player's position.
    //   OnScenarioNotice (27/3): the guild-war notice of the code.
    //   OnScenarioAreaEnterTrigger (27/4) / OnScenarioAreaLeaveTrigger (27/6): an area watch
    //   reported once the player is inside (27/6) or outside (27/8) the named area.
    //   OnScenarioDoorState (27/8): a door opened (0) or closed (1, 2), its blocks with it.
    //   OnScenarioLightColour (27/9): the world's ambient light, the day cycle let go.
    //   OnScenarioCharRole (27/10): a character's role byte (4 makes an NPC).
    //   OnScenarioNpcDialog (27/11): the NPC dialogue window's face and text.
    //   OnScenarioCharAction (27/12): a character's named action, its animator reset first.
    //   OnScenarioFogAndRange (27/13): fog depth, view distance and the scenario-view flag.
    //   OnScenarioMobAnimation (27/14): the first character of a mob id plays a sequence.
    //   OnScenarioOxSign (27/15): the O or X sign shown kOxSignDelay seconds later.
    //   OnScenarioNpcChat (27/16): an NPC's "ScriptMsg.brn" line as chat line and balloon.
    //   OnScenarioMessage (27/17): a "ScriptMsg.brn" row announced.
    std::uint32_t OnScenarioEffect(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioNotice(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioAreaEnterTrigger(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioAreaLeaveTrigger(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioDoorState(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioLightColour(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioCharRole(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioNpcDialog(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioCharAction(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioFogAndRange(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioMobAnimation(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioOxSign(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioNpcChat(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnScenarioMessage(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // AnnounceRecord
    //   A "ScriptMsg.brn" row whose announcement flag (byte 162) is 1: its text (from byte 34)
    //   in the announce window in the row's colour (bytes 166 to 168, each / 255, alpha 1).
    //   Nothing for null, another flag or a row cut off before its fields.
    void AnnounceRecord(const std::uint8_t* pucRecord);

    // GetOxTimer
    //   The O/X sign's timer: 27/15 restarts it; the sign shows at its first tick.
    const IntervalTimer& GetOxTimer() const { return m_kOxTimer; }

    // The O/X sign's values, the sound the sign's message plays, and the "ScriptMsg.brn" row.
    static constexpr std::uint8_t kOxSignO = 1;
    static constexpr std::uint8_t kOxSignX = 2;
    static constexpr std::uint32_t kOxSignSound = 30;
    static constexpr std::size_t kScriptMsgKeySize = 17;
    static constexpr std::size_t kScriptMsgTextOffset = 34;
    static constexpr std::size_t kScriptMsgAnnounceOffset = 162;
    static constexpr std::size_t kScriptMsgColourOffset = 166;

    // ---- Act messages: chat, whispers, shouts and notices (GameActChat.cpp) ----
    // The department-8 communication handlers of the message table: each takes the body length
    // and the body, reads every field within the body and answers the whole length as
    // consumed. Texts are copied into zeroed buffers and terminated; a stated text length
    // beyond the body drops the message with one trace line. Until the block list comes with
    // its window, no speaker is blocked.

    // OnActChat (8/2)
    //   u16 speaker handle, u8 length, u8 flags (bit 1: in the chat windows; bit 0: flagged),
    //   the text. A speaker not held is asked for (FindCharOrRequest) and the line dropped; a
    //   length of 0 or above 128 drops it. "[name] : text" goes with bit 1 to the own or
    //   others' (flagged) chat line by the speaker's handle; the text stands in a balloon over
    //   the speaker in any case.
    std::uint32_t OnActChat(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActWhisper (8/13)
    //   Name16 sender, u8 flags (bit 0: flagged), u8 length (above 128: 128), the text: the
    //   whisper line from the sender, the sender among the recent whisper names and the last
    //   whisper partner among the recalled ones.
    std::uint32_t OnActWhisper(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActWhisperFailed (8/14)
    //   u16 code: 3945, 3946 and 3948 shown as a system message, any other code nothing.
    std::uint32_t OnActWhisperFailed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActWhisperSent (8/15)
    //   Name16 receiver, u8 length (above 128: 128), the text: the whisper line to the receiver.
    std::uint32_t OnActWhisperSent(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActNotice (8/17)
    //   u8 length (0: nothing), the text. The administrator notice (KtSessionInfo::GetAdminNotice)
    //   sets the administrator flag while this client's own query is pending (IsAdminQueryPending);
    //   any notice ends the query. The text formatted into the notice display text is announced in
    //   colour kAnnounceColour and added as a notice line.
    std::uint32_t OnActNotice(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActPartyChat (8/21)
    //   Name16 speaker, u8 length (above 128: 128), the text: the party chat line.
    std::uint32_t OnActPartyChat(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActPartyChatFailed (8/22)
    //   u16 code: 1984 nothing, 1985 and any other code each a text of its own.
    std::uint32_t OnActPartyChatFailed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActShout (8/31)
    //   Name16 shouter (a monster shout, flag bit 1: its first two bytes are the MobInfo id),
    //   u8 flags, u8 length (0 or above 128: nothing), the text. A monster's "[name] : text"
    //   goes to every chat window with category 2 (nothing for an id without a row); a player's to
    //   the (bit 0: tabbed) shout line. The text stands in a balloon over the character of that
    //   name when one is known.
    std::uint32_t OnActShout(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // StartAdminQuery / IsAdminQueryPending
    //   This client's "&adminlevel" query went out at framework time fTime; it stays pending
    //   until the first notice after it or kAdminQueryWait seconds.
    void StartAdminQuery(float fTime);
    bool IsAdminQueryPending(float fTime) const;

    static constexpr float kAdminQueryWait = 10.0f;
    // The longest chat text.
    static constexpr std::uint32_t kChatTextLimit = 128;

    // ---- Act messages: movement, actions, house mode and mounts (GameActMessages*.cpp) ----
    // The department-8 handlers of the message table: each takes the body length and the body
    // and answers the whole length as consumed. Characters are found by their u16 handle; a
    // message for a character not held does nothing (8/24, 8/26 and 8/64 ask the server about
    // it, FindCharOrRequest). Coordinates are u32 values taken as unsigned floats;
    // "the ground under" a point is World::GetGroundHeight's, or the moving character's own
    // height where the world has none (8/24, 8/26, 8/77, 8/105). Lists stop at the body's end.

    // OnActState (8/9): u16 handle, u8 state; a different state is set.
    std::uint32_t OnActState(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActPlaceChar (8/19): u16 handle, u32 x, u32 y; placed on the ground unless turning.
    std::uint32_t OnActPlaceChar(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActWalk / OnActRun (8/24, 8/26)
    //   u16 handle, u32 from x, from y, to x, to y, u16 speed: another character (never the
    //   player's own) walks or runs to the target, covering the rest of its way in the time the
    //   server gave the whole way (speed x d1 / d2), the default speed when either distance or
    //   the speed is 0; a change of move mode is set first. Nothing while the character turns.
    std::uint32_t OnActWalk(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnActRun(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActPlacePlayer (8/27): u32 x, u32 y; the player on the ground there unless turning.
    std::uint32_t OnActPlacePlayer(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActOpenNpc (8/28): u16 NPC id; the town-portal list or the NPC dialogue come with their
    //   windows.
    std::uint32_t OnActOpenNpc(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActAction (8/33): u16 handle, u8 action index; the ActionViewInfo row's action played.
    std::uint32_t OnActAction(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActActionAt (8/35): u16 handle, u8 index, u16 elapsed ms; another character's action
    //   played and sought to the elapsed time.
    std::uint32_t OnActActionAt(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActJump (8/37): u16 handle; the character jumps.
    std::uint32_t OnActJump(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActRunSpeed (8/38): u16 handle, u8 run speed.
    std::uint32_t OnActRunSpeed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActHouseOpenAck (8/40)
    //   u16 code: kHouseOkCode puts the player into its house (auto-run and following off, the
    //   store item's house model, SetPlayerState (1, 4)); kHouseRefusedCode and
    //   kHouseRefused2Code stand the player (state 1) with their texts; others state 1.
    std::uint32_t OnActHouseOpenAck(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActHouseOn (8/41): u16 handle, u8 house model id; stopped and shown as the house.
    std::uint32_t OnActHouseOn(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActHouseCloseAck (8/43): u16 code; kHouseOkCode takes the player out of its house.
    std::uint32_t OnActHouseCloseAck(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActHouseOff (8/44): u16 handle, appearance (4), equipment look (43); the character's
    //   own model again.
    std::uint32_t OnActHouseOff(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActPlayerSpeed (8/62): u16 walk speed, u16 run speed of the player.
    std::uint32_t OnActPlayerSpeed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActPlayerMount / OnActCharMount (8/63, 8/64)
    //   u16 mount id (8/64: u16 handle first): the mount ridden, state 6, "Pet_St01" at the
    //   character; the player then runs. The mount window comes with its window.
    std::uint32_t OnActPlayerMount(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnActCharMount(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActMountFailed (8/65): u16 code; nothing.
    std::uint32_t OnActMountFailed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActPlayerDismount / OnActCharDismount (8/66, 8/67)
    //   (8/67: u16 handle): on foot, state 1, "Pet_Fi01" at the character; the player's move
    //   mode is then set again (SetRunMode).
    std::uint32_t OnActPlayerDismount(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnActCharDismount(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActMountGauge (8/70): u16 value; 0 switches the player to walking with
    //   kMountTiredText. The gauge itself comes with the mount window.
    std::uint32_t OnActMountGauge(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActCastStart (8/71): u16 ms; auto-run and following off, the casting bar started.
    std::uint32_t OnActCastStart(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActRunPlayerTo (8/73)
    //   u32 x, u32 y, exactly 8 bytes: only while a blocking counter of the player is above 0,
    //   the player runs to the ground there unless there is none or it is blocked.
    std::uint32_t OnActRunPlayerTo(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // On_NC_ACT_REINFORCE_STOP_CMD (8/74): u32 x, u32 y; the player on the ground there, with
    //   a trace line.
    std::uint32_t On_NC_ACT_REINFORCE_STOP_CMD(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActResult76 / OnActResult104 (8/76, 8/104): u16 code; its server error text unless it
    //   is kResult76SilentCode or kResult104SilentCode.
    std::uint32_t OnActResult76(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnActResult104(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActWalkPlayerTo (8/77): u32 x, u32 y; the player walks there.
    std::uint32_t OnActWalkPlayerTo(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActMoveTo (8/105)
    //   u16 handle, 8 unused, u32 x, u32 y, u16 speed, u8 flags: the character's queue cleared,
    //   both speeds set, a move to the ground there (facing it with flag bit 0); the player's
    //   own takes it as its destination and drops its pending command.
    std::uint32_t OnActMoveTo(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActMovePath (8/106)
    //   u16 handle, u16 speed, u8 unused, u8 count, count x (u32 x, u32 y): the count cut to
    //   the points the body holds; each point's ground queued on the character, a point
    //   without ground ending the handler; then both speeds.
    std::uint32_t OnActMovePath(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActRouteFailed (8/113): u16 code; any but kRouteSilentCode ends the route run.
    std::uint32_t OnActRouteFailed(std::uint32_t uiLength, const std::uint8_t* pucBody);
    // OnActSequencePair (8/114): u8 unused, u16 handle, u32 value; the character's sequence
    //   pair comes with the character operation that takes it.
    std::uint32_t OnActSequencePair(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // The act messages' codes and texts (kHouseRefused2Text of the second table).
    static constexpr std::uint16_t kHouseOkCode = 2689;
    static constexpr std::uint16_t kHouseRefusedCode = 2691;
    static constexpr std::uint16_t kHouseRefused2Code = 2694;
    static constexpr std::uint32_t kHouseRefusedText = 0x3B582498;
    static constexpr std::uint32_t kHouseRefused2Text = 0x786078BD;
    static constexpr std::uint32_t kMountRiddenText = 0x43482579;
    static constexpr std::uint32_t kMountTiredText = 0x81A4DDE2;
    static constexpr std::uint16_t kResult76SilentCode = 1792;
    static constexpr std::uint16_t kResult104SilentCode = 7208;
    static constexpr std::uint16_t kRouteSilentCode = 9216;

private:
    template <class TVisit>
    void VisitWindowFields(TVisit&& kVisit);

    // The frame's steps of its own (GameFrameWorkFrame.cpp).
    void UpdateOxSign(float fTime);
    void UpdateScreenChange();
    void UpdateNpcWindowWatch();
    void PruneTimedEntries(float fTime);
    void UpdateEscapeArming();
    void PlaceBuffBarsFromLayout();

    // An entry of m_kTimedEntries: its creation time.
    struct TimedEntry {
        float m_fCreated;
    };

    // An entry of the request repeat guard: when, about which object, which opcode.
    struct RepeatEntry {
        float m_fTime;
        std::uint16_t m_usHandle;
        std::uint16_t m_usOpcode;
    };

    MoveState m_kMoveState;
    Char* m_pkFollowChar = nullptr; // not counted
    IntervalTimer m_kFollowTimer;
    std::uint8_t m_bDynamicLights = 1;
    KtWin* m_apkOperatorWins[kOperatorWinCount] = {}; // not owned
    std::uint8_t m_bHouseFlag = 0;
    std::uint8_t m_bAdmin = 0;
    std::uint8_t m_bAdminQueryPending = 0;
    float m_fAdminQueryTime = 0.0f;
    Resolution m_akResolution[kResolutionCount];
    NiRefPtr<KtKeyActionMap> m_spKeyActionMap;
    NiPoint3 m_kRayOrigin;
    NiPoint3 m_kRayDir;
    std::uint8_t m_abShortCutSubState[kShortCutBarPairs] = {};
    std::set<KtWin*> m_kWindowSet;
    std::uint8_t m_bRelayoutRequest = 0;
    std::uint8_t m_bPositionsRestored = 0;
    std::uint8_t m_bPickFlag = 0;
    std::int32_t m_iSocialTab = -1;
    std::vector<KtWin*> m_kNpcWinList;
    KtWin* m_pkNpcWinOpen = nullptr;
    NiPoint3 m_kNpcWinOrigin;
    char m_acLastWhisper[kLastWhisperSize] = {};
    std::uint8_t m_bLastWhisperValid = 0;
    std::deque<ChatLineRecord> m_kChatLines;
    ChatHistory m_kChatHistory;
    WhisperRecall m_kWhisperRecall;
    // AddChatLine
    //   One entry of the line record, the oldest dropped beyond kChatLineRecordSize.
    void AddChatLine(ChatLineWindow eWindow, std::uint32_t uiCategory, const char* pcText);
    NiRefPtr<KtGameConnection> m_spZoneConnection;
    NiRefPtr<KtGameConnection> m_spWorldConnection;
    bool m_bLeavingToSelect = false;
    // The own-character messages' fields: the last zone-change record, the character-lookup
    // block and the character-query timer.
    std::uint8_t m_aucZoneChangeRecord[kZoneChangeRecordSize] = {};
    std::uint8_t m_bCharLookupBlocked = 0;
    IntervalTimer m_kCharQueryTimer;
    // CloseWorldForZoneChange / FinishZoneChange
    //   The zone changes' steps 2 and 4 that both share.
    void CloseWorldForZoneChange();
    void FinishZoneChange();
    NiCollisionSet* m_pkCollisionSet = nullptr;
    MainCharContact m_kContact;
    std::uint32_t m_uiAppliedScreenWidth = 0;
    std::uint32_t m_uiAppliedScreenHeight = 0;
    NiNodePtr m_spQuestSuccNode;
    NiNodePtr m_spQuestFailNode;
    NiNodePtr m_spOxONode;
    NiNodePtr m_spOxXNode;
    std::uint32_t m_uiActionState = 0;
    std::uint16_t m_usTargetOfTarget = kNoTargetOfTarget;
    AreaSkillPoint m_kAreaSkillPoint;
    std::uint16_t m_usLastCastTarget = 0;
    std::uint16_t m_usLastCastSkill = 0;
    // The battle messages' fields: the player's attackers, the kill count for the guide, the
    // ground point of the player's last area skill and the projectile flag with its skill.
    std::vector<AttackerEntry> m_kAttackers;
    std::uint8_t m_ucKillCount = 0;
    std::uint32_t m_auiGroundTarget[2] = {};
    std::uint8_t m_bProjectileFlag = 0;
    std::uint16_t m_usProjectileSkill = 0;
    std::uint8_t m_bCastCancelled = 0;
    std::list<TimedEntry> m_kTimedEntries;
    std::uint32_t m_uiPumpedConnection = 0;
    IntervalTimer m_kOxTimer;
    IntervalTimer m_kShortCutSaveTimer;
    std::uint8_t m_bOxPending = 0;
    std::uint8_t m_bOxIsO = 0;
    std::uint8_t m_bDrawWindows = 1;
    std::uint8_t m_bDrawHeadUpText = 1;
    std::uint8_t m_bDrawDamageNumbers = 1;
    std::uint8_t m_bDrawWorldLights = 1;
    std::uint8_t m_bShowTargetGauge = 0;
    std::uint8_t m_bEscapeArmed = 0;
    // Small framework methods' fields: the input lock, the trade request's box (counted) and
    // the pending answers' records, each free while its number is kNoPendingRecord, with the
    // number last handed out.
    std::uint8_t m_bInputLocked = 0;
    NiRefPtr<KtWin> m_pkTradeRequestBox;
    struct PendingRecord {
        std::uint32_t m_uiNumber = kNoPendingRecord;
        Name16 m_kName;
    };
    PendingRecord m_akPendingRecords[kPendingRecordCount];
    std::uint32_t m_uiLastPendingRecord = kNoPendingRecord;
    std::uint8_t m_abScratch[kScratchSize] = {};
    char m_aacRecentNames[kRecentNameCount][kRecentNameSize] = {};
    std::uint32_t m_uiBagSwapState = 0;
    NiRefPtr<BlindOverlay> m_spBlindEffect;
    std::vector<std::int32_t> m_kPlayGuideState;
    std::uint8_t m_bPlayGuideListArrived = 0;
    std::uint8_t m_bShowWelcomeLine = 1;
    std::vector<RepeatEntry> m_kRepeatGuard;
    std::uint8_t m_bMiniHouseView = 0;
    ActionWin* m_pkActionWin = nullptr;
    std::vector<std::int32_t> m_kDrawnLoadingPercents;

    // The in-game window set, in its creation table's order (CreateGameWindows); the action
    // window, the casting bar, the extra bars' state bytes, the NPC window list and the play
    // guide's state are declared above.
    PartyGaugeWin* m_pkOwnGaugeWin = nullptr;
    PartyGaugeWin* m_pkTargetGaugeWin = nullptr;
    StatusWin* m_pkStatusWin = nullptr;
    ItemUpgradeWin* m_pkItemUpgradeWin = nullptr;
    TargetWin* m_pkTargetWin = nullptr;
    MiniMapWin* m_pkMiniMapWin = nullptr;
    MainMenuWin* m_pkMainMenuWin = nullptr;
    KeyRemappingWin* m_pkKeyRemappingWin = nullptr;
    HelpWin* m_pkHelpWin = nullptr;
    ShopWin* m_pkShopWin = nullptr;
    RewardWin* m_pkRewardWin = nullptr;
    RoarWin* m_pkRoarWin = nullptr;
    WingStoneWin* m_pkWingStoneWin = nullptr;
    WingStoneMapWin* m_pkWingStoneMapWin = nullptr;
    TargetOfTheTargetWin* m_pkTargetOfTargetWin = nullptr;
    GTInformWin* m_pkGTInformHudWin = nullptr;
    ServerTimeWin* m_pkServerTimeWin = nullptr;
    ShortCutWin* m_pkShortCutWin = nullptr;
    ShortCutWin* m_apkShortCutSubWin[4] = {};
    ShortCutWin* m_pkShortCutVWin = nullptr;
    ShortCutWin* m_apkShortCutSubVWin[4] = {};
    ChatDisplayWin2* m_pkChatDisplayWin2 = nullptr;
    SysMsgDisplayWin* m_pkSysMsgDisplayWin = nullptr;
    CharInfoWin* m_pkCharInfoWin = nullptr;
    InventoryWin* m_pkInventoryWin = nullptr;
    MiniHouseInventoryWin* m_pkMiniHouseInventoryWin = nullptr;
    PartyMemberWinGroup* m_pkPartyFrames = nullptr;
    SkillWin* m_pkSkillWin = nullptr;
    SystemWin* m_pkSystemWin = nullptr;
    MiniHouseMenuWin* m_pkMiniHouseMenuWin = nullptr;
    PrivateStoreWin* m_pkPrivateStoreWin = nullptr;
    LotInputWin* m_pkLotInputWin = nullptr;
    StackInputWin* m_pkStackInputWin = nullptr;
    MoneyWin* m_pkMoneyWin = nullptr;
    SpeechBubbleWin* m_pkSpeechBubbleWin = nullptr;
    KQuestTimeWin* m_pkKQuestTimeWin = nullptr;
    KingdomQuestWin* m_pkKingdomQuestWin = nullptr;
    QuestWin* m_pkQuestWin = nullptr;
    HolyRewardMoneyWin* m_pkHolyRewardMoneyWin = nullptr;
    MHDiceRewardMoneyWin* m_pkDiceRewardMoneyWin = nullptr;
    MHDiceRewardMoneyWin* m_pkDiceExpectMoneyWin = nullptr;
    DiceGame* m_pkDiceGameWin = nullptr;
    DiceGameMinWin* m_pkDiceGameMinWin = nullptr;
    DiceHelp* m_pkDiceHelpWin = nullptr;
    DiceRank* m_pkDiceRankWin = nullptr;
    DiceGaemRateSheet* m_pkDiceRateSheetWin = nullptr;
    NPCDialogWin* m_pkPlainDialogWin = nullptr;
    GambleHouseCardWin* m_pkGambleHouseCardWin = nullptr;
    CoinExchangeWin* m_pkCoinExchangeWin = nullptr;
    GambleWin* m_pkGambleWin = nullptr;
    GambleMoneyMinWin* m_pkGambleMoneyMinWin = nullptr;
    GambleDiceGame* m_pkGambleDiceGameWin = nullptr;
    SlotMachineWin* m_pkSlotMachineWin = nullptr;
    SlotRank* m_pkSlotRankWin = nullptr;
    SlotHelp* m_pkSlotHelpWin = nullptr;
    SlotMachineMinWin* m_pkSlotMachineMinWin = nullptr;
    StatusbuffWin* m_apkStatusbuffWin[3] = {};
    FriendWin* m_pkFriendWin = nullptr;
    GuildWin* m_pkGuildWin = nullptr;
    PartyMatchingWin* m_pkPartyMatchingWin = nullptr;
    WeddingInfoWin* m_pkWeddingInfoWin = nullptr;
    HolyPromisWin* m_pkHolyPromisWin = nullptr;
    HolyPromiseAddWin* m_pkHolyPromiseAddWin = nullptr;
    GuildAcademyWin* m_pkGuildAcademyWin = nullptr;
    KtWin* m_pkOpenSocialTabWin = nullptr;
    FriendAddWin* m_pkFriendAddWin = nullptr;
    BlockListWin* m_pkBlockListWin = nullptr;
    OptionBaseWin* m_pkOptionBaseWin = nullptr;
    GraphicOptionPanel* m_pkGraphicOptionPanel = nullptr;
    SystemOptionPanel* m_pkSystemOptionPanel = nullptr;
    SoundOptionPanel* m_pkSoundOptionPanel = nullptr;
    CalculatorWin* m_pkCalculatorWin = nullptr;
    ItemShopWin* m_pkItemShopWin = nullptr;
    UserTradeWin* m_pkUserTradeWin = nullptr;
    NPCSkillWin* m_pkNPCSkillWin = nullptr;
    NPCSoulWin* m_pkNPCSoulWin = nullptr;
    AnswerMsgWin* m_pkAnswerMsgWin = nullptr;
    ReviveMenuWin* m_pkReviveMenuWin = nullptr;
    StorageWin* m_pkStorageWin = nullptr;
    PopupListWin* m_pkPopupListWin = nullptr;
    DragIconWin* m_pkDragIconWin = nullptr;
    NPCDialogWin* m_pkNPCDialogWin = nullptr;
    WeaponTitleWin* m_pkWeaponTitleWin = nullptr;
    WeaponTitleDeleteWin* m_pkWeaponTitleDeleteWin = nullptr;
    FriendCallWin* m_pkFriendCallWin = nullptr;
    ChargedItemWin* m_pkChargedItemWin = nullptr;
    ItemMallMenuWin* m_pkItemMallMenuWin = nullptr;
    NPCItemWin* m_pkNPCItemWin = nullptr;
    AnnounceWin* m_pkAnnounceWin = nullptr;
    QuestNewsWin* m_pkQuestNewsWin = nullptr;
    QuestFinishWin* m_pkQuestFinishWin = nullptr;
    ReportWin* m_pkReportWin = nullptr;
    PrisonTimeWin* m_pkPrisonTimeWin = nullptr;
    NewbieToolTipWin* m_pkNewbieToolTipWin = nullptr;
    PkRealTiemRankWin* m_pkPkRealTiemRankWin = nullptr;
    mhInputPassWordWin* m_pkMHInputPassWordWin = nullptr;
    AnnounceWin* m_pkMHAnnounceWin = nullptr;
    mhEmotionWin* m_pkMHEmotionWin = nullptr;
    mhInfoWin* m_pkMHInfoWin = nullptr;
    mhInfoWin* m_pkMHSettingWin = nullptr;
    mhPortalListWin* m_pkMHPortalListWin = nullptr;
    mhGuestBookWin* m_pkMHGuestBookWin = nullptr;
    mhEditRoomWin* m_pkMHEditRoomWin = nullptr;
    mhJoinWin* m_pkMHJoinWin = nullptr;
    MyHomeMouseControlWin* m_pkMHMouseControlWin = nullptr;
    MyHomeMinButtonWin* m_pkMHMinimizeWin = nullptr;
    mhInfoWin* m_pkMHActiveInfoWin = nullptr;
    mhRepairObjWin* m_pkMHRepairObjWin = nullptr;
    MakeKarisWin* m_pkMakeKarisWin = nullptr;
    RidePetWin* m_pkRidePetWin = nullptr;
    GuildWarStateWin* m_pkGuildWarStateWin = nullptr;
    GuildWarInformWin* m_pkGuildWarInformWin = nullptr;
    PkKqRankingWin* m_pkPkKqRankingWin = nullptr;
    ExitFadePanel* m_pkExitFadePanel = nullptr;
    std::vector<KtWin*> m_kHudWinList;
    ItemRepairWin* m_pkItemRepairWin = nullptr;
    GTInformWin* m_pkGTInformWin = nullptr;
    MysteryVaultWin* m_pkMysteryVaultWin = nullptr;
    MapLinkGateWin* m_pkMapLinkGateWin = nullptr;
    MoveModeWin* m_pkMoveModeWin = nullptr;
    GateChannelWin* m_pkGateChannelWin = nullptr;
    BasicInfoTipWin* m_pkBasicInfoTipWin = nullptr;
    PlayGuideMinWin* m_pkPlayGuideMinWin = nullptr;
    PlayGuideContent* m_pkPlayGuideContent = nullptr;
    CollectWin* m_pkCollectWin = nullptr;
    CollectWin* m_pkCollectWin2 = nullptr;
    CollectCardWin* m_apkCollectCardWin[4] = {};
    AnnounceWin* m_pkWelcomeMsgWin = nullptr;
    AttendButton* m_pkAttendButton = nullptr;
    AttendRewardWin* m_pkAttendRewardWin = nullptr;
    AttendCheckWin* m_pkAttendCheckWin = nullptr;

    // What the game's parts still to come stand in for: the counted requests, the casting bar
    // of the window factory and the last announcement.
    std::uint32_t m_uiPlayGuideHides = 0;
    std::uint32_t m_uiMapChangeHides = 0;
    CastingBarWin* m_pkCastingBarWin = nullptr;
    // The shared tooltips this framework made (their globals are cleared with them), the
    // world drop window, the application's flag of a changed screen size and whether the
    // window set is made (from CreateGameWindows to DestroyGameWindows).
    MultiLineTextWin* m_pkOwnToolTipWin = nullptr;
    ItemToolTipWin* m_pkOwnItemToolTipWin = nullptr;
    WorldDropWin* m_pkWorldDropWin = nullptr;
    std::uint8_t m_bScreenSizeChanged = 0;
    std::uint8_t m_bGameWindowsMade = 0;
    std::string m_kLastAnnounceText;
    NiColorRGBA m_kLastAnnounceColour;
    std::uint32_t m_uiAnnounceCount = 0;

    // The last sends of the requests kept apart in time (GameRequestsSocial.cpp): the
    // millisecond clock when 35/1 and 26/10 last went out, each "never" until the first.
    bool m_bMiniHouseRequest1Sent = false;
    std::uint32_t m_uiMiniHouseRequest1Time = 0;
    bool m_bPrivateStoreRequest10Sent = false;
    std::uint32_t m_uiPrivateStoreRequest10Time = 0;

    // Game input's fields.
    // UpdateGameCursor
    //   The input's cursor step: the hover results and the cursor shape for what lies under
    //   the mouse (bLeftDown: the left button is down).
    void UpdateGameCursor(bool bLeftDown);

    // Targets' and picking's fields.

    // The player's commands', clicks' and following's fields: the character last attacked,
    // and the watchdog's clock (when the skill state was last 0 or 1).
    std::uint16_t m_usAttackedTarget = 0xFFFF;
    bool m_bCastWatchStarted = false;
    std::uint32_t m_uiCastWatchStart = 0;

    // The mover flight effect's fields.
    // The loaded scene of each stage, stage 1 in slot 0; null while none is loaded.
    NiNodePtr m_aspMoverScene[kMoverStageCount];

    // The act messages' fields.
};

// IsClassOfLine
//   False for class 0; otherwise whether the first class of the class's line of five is ucLine.
bool IsClassOfLine(std::uint8_t ucClassId, std::uint8_t ucLine);

// LowerToMaxHP
//   The character's maximum HP (the player's record's for the player's own handle): false when
//   no character has the handle or its maximum is 0; else ruiValue becomes at most the maximum,
//   and true.
bool LowerToMaxHP(std::uint16_t usHandle, std::uint32_t& ruiValue);

// GetOwnHandle
//   The handle of the player's own character; 65535 (Char::kNoHandle) without one.
std::uint16_t GetOwnHandle();

// GetFrameNow
//   The frame clock's current time, in seconds: the start time of the effects the in-game
//   messages add.
float GetFrameNow();

// GetMiniHouseObjAniRow / FindWeaponAttrib
//   The "MiniHouseObjAni.brn" row at the index; the first "WeaponAttrib.brn" record whose leading
//   u32 is the id. Null without the table or the row.
const std::uint8_t* GetMiniHouseObjAniRow(std::uint32_t uiIndex);
const std::uint8_t* FindWeaponAttrib(std::uint32_t uiId);

// OnMainCharContact
//   The player's collision callback: only a contact with a box volume counts. The first fills
//   the contact record its collision data carries (the box, the up axis's sign-corrected two
//   other axes flattened to z = 0 as plane directions A and B, up (0, 0, 1)) and returns 0;
//   every later one only counts and returns 1.
std::int32_t OnMainCharContact(NiCollisionRecord& kRecord);

// GetBeginnerTipOption
//   The process-wide beginner-tip option byte; 0 at the start.
std::uint8_t GetBeginnerTipOption();

// GetEnteringMapName / GetEnteringMapByte
//   The map the game framework last loaded afresh and the byte 54 of its "MapInfo.brn" row;
//   empty and 0 at the start.
const Name12& GetEnteringMapName();
std::uint8_t GetEnteringMapByte();

// GetInWorld / SetInWorld
//   Whether the player has entered the world; false at the start.
bool GetInWorld();
void SetInWorld(bool bInWorld);

// GetPendingDisplayChange / SetPendingDisplayChange
//   Whether the display mode is to be applied at the next idle step; false at the start.
bool GetPendingDisplayChange();
void SetPendingDisplayChange(bool bPending);

// ClearGameFrameWorkPendingEscape
//   Disarms Escape (SetEscapeArmed 0) on the game framework registered with the framework
//   manager (found by its type record); nothing when none is registered.
void ClearGameFrameWorkPendingEscape();
