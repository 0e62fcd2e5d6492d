/*
 * Moves the player to another map behind a loading picture. PushZoneTransfer stages a raw block
 * and pushes the framework with its ticket; Enter redeems the ticket and posts one message to
 * itself, so the real work starts in Update. A same-server move goes straight to Arrive, while a
 * zone change connects first, answers the seed with a zone login and reaches Arrive through the
 * login reply. Arrive ends in PostToGameAndPop, a failed connection or login in BackToLogin, and
 * m_bReturning and m_bPopped keep BackToLogin from running after either ending.
 */
#include "client/shell/login/LinkFrameWork.h"

#include <cstdlib>
#include <cstring>

#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/Directions.h"
#include "client/game/base/MapViewLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Name12.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/NameLookups.h"
#include "client/shell/login/FreshConnect.h"
#include "client/shell/login/LoadingPicture.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/shell/login/ZoneCharData.h"
#include "client/shell/login/ZoneLoginBody.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/travel/SkillList.h"
#include "client/windows/travel/TravelCounters.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/render/NiRenderer.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/Sleep.h"

namespace {

constexpr std::uint16_t kConnectionDepartment = 2;
constexpr std::uint16_t kSeedCommand = 7;
constexpr std::uint16_t kTimerValueCommand = 16;
// One kind byte and a 16-bit value: 1 + 2 = 3.
constexpr std::uint32_t kTimerValueSize = 3;
constexpr std::uint8_t kKingdomQuestTimerKind = 1;
// OnNetMessage consumes these character data commands unread, before ReceiveZoneCharData could see
// them.
constexpr std::uint16_t kIgnoredCharDataCommands[] = {16, 17, 42, 72};
constexpr std::uint16_t kIgnoredDepartment = 8;
constexpr std::uint16_t kIgnoredCommand = 17;

// The "MapInfo.brn" and "MapViewInfo.brn" fields the arrival reads.
constexpr std::uint32_t kMapInfoCharValueOffset = 68;
// Four bytes are read here, so a view row needs at least 209 + 4 = 213 bytes to supply the value.
constexpr std::uint32_t kMapViewCharValueOffset = 209;
// The arrival point: in the same-server block and in the 6/2 body.
constexpr std::uint32_t kSameServerXOffset = 2;
// The block holds the 16-bit map id at 0, then two 32-bit coordinates: 2 + 4 + 4 gives its 10
// bytes.
constexpr std::uint32_t kSameServerYOffset = 6;
constexpr std::uint32_t kArrivalXOffset = 230;
constexpr std::uint32_t kArrivalYOffset = 234;

// Returned by reference so that SetRandomSource can replace the one source that NextRandom reads.
// The local static is built on first use and starts empty.
LinkFrameWork::RandomSource& Random() {
    static LinkFrameWork::RandomSource s_kSource;
    return s_kSource;
}

// An empty source tests false and falls back to std::rand.
std::uint32_t NextRandom() {
    const LinkFrameWork::RandomSource& kSource = Random();
    return kSource ? kSource() : static_cast<std::uint32_t>(std::rand());
}

// FindGameFrameWork
//   The registered game framework, or null.
GameFrameWork* FindGameFrameWork() {
    KtFrameWork* pkFrameWork = KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId);
    // The type records must be identical before the cast below; a framework of another type
    // registered under the id counts as not found.
    if (pkFrameWork == nullptr ||
        pkFrameWork->GetTypeRecord() != GameFrameWork::GetStaticTypeRecord()) {
        return nullptr;
    }
    return static_cast<GameFrameWork*>(pkFrameWork);
}

// ReadMapName
//   The 12-byte map name of a "MapInfo.brn" row.
Name12 ReadMapName(const std::uint8_t* pucMapInfo) {
    Name12 kName;
    kName.Read(pucMapInfo + kMapInfoNameOffset);
    return kName;
}

} // namespace

// Ticket 0 means that nothing is staged, which is why the numbering starts at 1.
LinkFrameWork::LinkFrameWork()
    : m_pkPicture(nullptr), m_aucSameServer{}, m_aucZoneChange{}, m_bSameServer(false),
      m_usMapId(0), m_uiTries(0), m_bReturning(false), m_bPopped(false), m_aucStaged{},
      m_uiStagedLength(0), m_uiStagedTicket(0), m_uiNextTicket(1) {}

LinkFrameWork::~LinkFrameWork() {
    m_spKeyMap = nullptr;
    m_spConnection = nullptr;
    ReleaseLoadingPicture(m_pkPicture);
}

// Only one block is held: staging again overwrites the earlier one and makes its ticket worthless.
// A refused block leaves the earlier block and ticket as they were.
std::uint32_t LinkFrameWork::StageStartBlock(std::span<const std::uint8_t> kBlock) {
    if (kBlock.empty() || kBlock.size() > sizeof(m_aucStaged)) {
        return 0;
    }
    std::memcpy(m_aucStaged, kBlock.data(), kBlock.size());
    m_uiStagedLength = static_cast<std::uint32_t>(kBlock.size());
    m_uiStagedTicket = m_uiNextTicket++;
    // After ticket 4294967295 the counter wraps to 0, the value reserved for "nothing staged", so
    // it skips on to 1.
    if (m_uiNextTicket == 0) {
        m_uiNextTicket = 1;
    }
    return m_uiStagedTicket;
}

bool LinkFrameWork::Enter(const KtFrameWorkMessage* pkStart) {
    if (pkStart == nullptr) {
        return false;
    }
    const bool bSameServer = pkStart->m_uiParamA == kSameServerCase;
    const std::uint32_t uiSize = bSameServer ? kSameServerBlockSize : kZoneChangeBlockSize;
    // The length must match the case exactly: a 10-byte block under a zone-change case is refused,
    // and so is a 30-byte one under case 1. A refusal here leaves the ticket unspent.
    if (m_uiStagedTicket == 0 || pkStart->m_uiParamB != m_uiStagedTicket ||
        m_uiStagedLength != uiSize) {
        return false;
    }
    // A ticket is good for one entry.
    m_uiStagedTicket = 0;
    m_bSameServer = bSameServer;
    std::memcpy(bSameServer ? m_aucSameServer : m_aucZoneChange, m_aucStaged, uiSize);
    // Both block layouts begin with the map id, so it can be read before the cases part.
    m_usMapId = LittleEndian::LoadU16(m_aucStaged);
    m_uiTries = 0;
    m_bReturning = false;
    m_bPopped = false;

    if (!CreatePicture(m_usMapId)) {
        return false;
    }
    // The picture already exists at this point, so the failure path below has to release it by
    // hand.
    m_spConnection = KtNetManager::GetInstance().GetCurrentZoneConnection();
    if (m_spConnection == nullptr) {
        ReleaseLoadingPicture(m_pkPicture);
        return false;
    }
    if (m_spKeyMap == nullptr) {
        m_spKeyMap = new KtKeyActionMap;
        m_spKeyMap->SetOwner(this);
    }
    // Posted instead of called, so that connecting or loading runs from Update's DispatchMessages,
    // once Enter has returned and the framework counts as entered.
    const KtFrameWorkMessage kFirst{
        0, 0, bSameServer ? kArriveSameServerMessage : kConnectNextZoneMessage, 0, 0};
    PostToSelf(&kFirst);
    SetEntered(true);
    return true;
}

// Network messages come first, then the framework's own, and the check for a lost connection last.
// An arrival or a failure handled earlier in the same frame has then already set its flag, and
// BackToLogin ignores the loss.
void LinkFrameWork::Update(float fTime) {
    if (m_spConnection != nullptr) {
        m_spConnection->Dispatch(this, KtNetConnection::DISPATCH_PER_FRAME);
    }
    DispatchMessages();
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    kWindows.DispatchPostedMessages();
    kWindows.Update(fTime);
    if (m_pkPicture != nullptr) {
        kWindows.BringToFront(m_pkPicture);
    }
    // Tested again because ConnectNextZone, run by DispatchMessages above, can put another
    // connection in this member.
    if (m_spConnection != nullptr) {
        // The zone login may still wait in the socket's queue.
        m_spConnection->CheckSend();
    }
    KtGameConnection* pkWorld = KtNetManager::GetInstance().GetWorldConnection();
    if (pkWorld != nullptr) {
        pkWorld->CheckSend();
    }
    SetKingdomQuestTimerValue(0);
    SetPrisonCountdownValue(0);
    // The loss would otherwise leave the player behind the picture for good.
    if (m_spConnection != nullptr && m_spConnection->IsDisconnected()) {
        BackToLogin();
    }
}

void LinkFrameWork::Render() {
    KtWindowManager::GetInstance().Render(NiRenderer::GetRenderer());
}

void LinkFrameWork::Leave() {
    m_spKeyMap = nullptr;
    m_spConnection = nullptr;
    ReleaseLoadingPicture(m_pkPicture);
    KtFrameWork::Leave();
}

// Consumes a message by returning its length. The specific commands are tested first and whatever
// remains goes to ReceiveZoneCharData, so a new special case must stand above that last call.
// Bodies of fixed size are read only after CheckFixedBody has accepted them.
std::uint32_t LinkFrameWork::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                          std::uint32_t uiLength, const std::uint8_t* pucBody) {
    KtGameConnection* pkConnection = m_spConnection;
    if (uiDepartment == kConnectionDepartment && uiCommand == kSeedCommand) {
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, 2) &&
            pkConnection != nullptr) {
            // ConnectNextZone only opens the connection; the login waits for this message. Sending
            // is switched on and the seed stored before the login goes out.
            pkConnection->SetSending(true);
            pkConnection->SetSeed(LittleEndian::LoadU16(pucBody));
            ::SendZoneLogin(pkConnection);
            KtGameConnection* pkWorld = KtNetManager::GetInstance().GetWorldConnection();
            if (pkWorld != nullptr) {
                pkWorld->SendRequest2_13();
            }
        }
        return uiLength;
    }
    if (uiDepartment == kConnectionDepartment && uiCommand == kTimerValueCommand) {
        // The length check must stay on the left of the &&, since it guards the read of the kind
        // byte. The value follows that byte at offset 1.
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kTimerValueSize) &&
            pucBody[0] == kKingdomQuestTimerKind) {
            SetKingdomQuestTimerValue(LittleEndian::LoadU16(pucBody + 1));
        }
        return uiLength;
    }
    if (uiDepartment == kCharDataDepartment) {
        for (std::uint16_t usIgnored : kIgnoredCharDataCommands) {
            if (uiCommand == usIgnored) {
                return uiLength;
            }
        }
    }
    if (uiDepartment == kIgnoredDepartment && uiCommand == kIgnoredCommand) {
        return uiLength;
    }
    if (uiDepartment == kZoneLoginDepartment && uiCommand == kZoneLoginOkCommand) {
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kZoneLoginOkSize)) {
            OnZoneLoginOk(pucBody);
        }
        return uiLength;
    }
    if (uiDepartment == kZoneLoginDepartment && uiCommand == kZoneLoginFailCommand) {
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kZoneLoginFailSize)) {
            OnZoneLoginFail(pucBody);
        }
        return uiLength;
    }
    return ReceiveZoneCharData(pkConnection, uiDepartment, uiCommand, uiLength, pucBody);
}

std::uint32_t LinkFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t,
                                                std::uint32_t) {
    switch (uiMessage) {
    case kConnectNextZoneMessage:
        ConnectNextZone();
        break;
    case kArriveSameServerMessage:
        ArriveSameServer();
        break;
    case kBackToLoginMessage:
        BackToLogin();
        break;
    default:
        break;
    }
    return 0;
}

// The member is overwritten without a release, so no picture may be held when this is called;
// Leave gives up the one from the previous entry.
bool LinkFrameWork::CreatePicture(std::uint16_t usMapId) {
    const std::span<const std::uint8_t> kView = GetMapViewInfoRecord(usMapId);
    if (kView.empty()) {
        return false;
    }
    m_pkPicture = CreateLoadingPicture(kView);
    return m_pkPicture != nullptr;
}

// Blocks its caller for the whole search, as the sleeps run inside the loop: ten failures cost
// between 3000 and 4990 ms of sleep alone. Returning true means connected but not logged in.
bool LinkFrameWork::ConnectNextZone() {
    // The extra zero byte ends the text even when the address fills all 16 bytes of its field.
    char acAddress[kZoneAddressSize + 1] = {};
    std::memcpy(acAddress, m_aucZoneChange + kZoneAddressOffset, kZoneAddressSize);
    const std::uint16_t usPort = LittleEndian::LoadU16(m_aucZoneChange + kZonePortOffset);
    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.SetZoneServerAddress(acAddress);
    kSession.SetZoneServerPort(usPort);
    kSession.SetSelectedCharacterHandle(LittleEndian::LoadU16(m_aucZoneChange + kZoneHandleOffset));
    if (m_spConnection != nullptr) {
        // Still joined to the server the player leaves: a try would count that connection as
        // made and wait for a seed that never comes. The new server is connected afresh.
        if (m_spConnection->IsConnected()) {
            m_spConnection->Close();
        }
        m_spConnection->SetHost(acAddress);
        m_spConnection->SetPort(usPort);
    }
    // The counter is a member so that GetTryCount can report it, and it is raised in the body
    // before the attempt: success at the first try leaves 1.
    for (m_uiTries = 0; m_uiTries < kMaximumTries;) {
        // With a random number of 1234 the sleep is 300 + 1234 % 200 = 334 ms.
        Sleep(kSleepBaseMs + NextRandom() % kSleepSpreadMs);
        // The counter still holds the tries already made: 0, 1 and 2 stay on the current
        // connection, and 3 to 9 move on, seven moves at most.
        if (m_uiTries >= kTriesBeforeMoving) {
            m_spConnection = KtNetManager::GetInstance().NextZoneConnection(acAddress, usPort);
        }
        m_uiTries++;
        if (ConnectStoredAfresh(m_spConnection)) {
            return true;
        }
    }
    KtMsgBoxWin::ShowModal(1, GetTextData(LoginText::kServerUnreachable));
    BackToLogin();
    return false;
}

// The stat block goes in first because Arrive takes the target map's name from PlayerData. The
// game framework takes its connections whether or not the arrival point proved walkable.
void LinkFrameWork::OnZoneLoginOk(const std::uint8_t* pucBody) {
    PlayerData::Get().SetStatBlock(pucBody);
    ArriveNewServer(pucBody);
    GameFrameWork* pkGame = FindGameFrameWork();
    if (pkGame != nullptr) {
        pkGame->AttachConnections();
    }
}

void LinkFrameWork::OnZoneLoginFail(const std::uint8_t* pucBody) {
    // The body is a 16-bit code followed by the byte that names the table; other codes return to
    // the login screen without a box.
    if (LittleEndian::LoadU16(pucBody) == kDataFileDiffersCode) {
        ShowDataFileBox(kDataFileText, pucBody[2]);
    }
    BackToLogin();
}

void LinkFrameWork::BackToLogin() {
    if (m_bReturning || m_bPopped) {
        return;
    }
    // Set before the logout, because a logout that drops the zone connection would let the check
    // at the end of Update call this again.
    m_bReturning = true;
    SkillList& kSkills = SkillList::GetInstance();
    kSkills.ClearAll();
    kSkills.ClearLevelUps();
    KtNetManager::GetInstance().LogoutAll();
    SwitchTo(g_uiAccountFrameWorkId, nullptr);
}

void LinkFrameWork::ArriveSameServer() {
    Arrive(nullptr);
}

void LinkFrameWork::ArriveNewServer(const std::uint8_t* pucBody) {
    Arrive(pucBody);
}

// Clears what belongs to the old map, finds the target row, loads the map, and only then tests the
// arrival point, since ground height and blocking are asked of the loaded world. Each path ends in
// exactly one PostToGameAndPop.
void LinkFrameWork::Arrive(const std::uint8_t* pucNewServerBody) {
    const bool bNewServer = pucNewServerBody != nullptr;
    MainChar* pkMain = g_PKMAINCHAR;
    HeadUpTextManager::GetInstance().Clear();
    EffectManager::ClearAll();
    if (pkMain != nullptr) {
        pkMain->SetAuraAttached(false);
    }
    if (!bNewServer) {
        g_kInventory.ClearMapChangeFlag();
    }

    const std::uint8_t* pucMap = nullptr;
    // A new server's map is looked up by the name in PlayerData, a same-server one by the id from
    // the start block.
    if (bNewServer) {
        pucMap = FindMapInfoByName(PlayerData::Get().GetMapName());
    } else if (const MapInfoHolder* pkHolder = MapInfoHolder::Instance()) {
        pucMap = pkHolder->FindById(m_usMapId);
    }
    // A row too short for the fields read below names no map to arrive on.
    if (pucMap == nullptr || DataTable::GetRecordDataSizeOf(pucMap) < kMapInfoCharValueOffset + 4) {
        // No map has been loaded yet, so the world still holds the old one when the game receives
        // this message.
        KtMsgBoxWin::ShowModal(0, GetTextData2(kNotWalkableText2));
        PostToGameAndPop(kNotWalkableMessage);
        return;
    }
    const Name12 kTarget = ReadMapName(pucMap);
    const std::span<const std::uint8_t> kView = GetMapViewInfoRecord(LittleEndian::LoadU16(pucMap));
    if (pkMain != nullptr) {
        // The map row's value is the player's view range; the view row's, as a float, the
        // distance within which the player's character shows (its action range).
        const std::uint32_t uiViewRange = LittleEndian::LoadU32(pucMap + kMapInfoCharValueOffset);
        pkMain->SetMapValue(uiViewRange);
        pkMain->m_uiViewRange = uiViewRange;
        // A missing or short view row is tolerated: the action range keeps its old value and the
        // arrival goes on. The stored integer is converted by value, so 1500 becomes 1500.0f.
        if (kView.size() >= kMapViewCharValueOffset + 4) {
            pkMain->m_fActionRange = static_cast<float>(
                LittleEndian::LoadU32(kView.data() + kMapViewCharValueOffset));
        }
    }

    World& kWorld = World::GetInstance();
    const std::uint8_t* pucCurrent = kWorld.GetCurrentMapInfo();
    // Maps are compared by name, not by id. The size test must come before ReadMapName, which
    // reads 12 bytes from the row; without a current map the full load is taken.
    const bool bSameMap =
        pucCurrent != nullptr &&
        DataTable::GetRecordDataSizeOf(pucCurrent) >= kMapInfoNameOffset + Name12::kSize &&
        ReadMapName(pucCurrent).Equals(kTarget);
    if (bSameMap) {
        kWorld.LoadMap(true);
        kWorld.ClearCharNodes();
    } else {
        // The next map has to be named before LoadMap(false) is called.
        kWorld.SetNextMap(kTarget, pucMap[kMapInfoMapTypeOffset]);
        // The map loaded is the world's current one: the target from here on.
        kWorld.SetCurrentMapName(kTarget);
        if (GameFrameWork* pkGame = FindGameFrameWork()) {
            pkGame->HideMapChangeWindows();
            pkGame->HidePlayGuideContent();
        }
        kWorld.LoadMap(false);
        kWorld.ShowMapMiniMap(kView);
    }

    SoundManager& kSound = SoundManager::GetInstance();
    kSound.StopAll();
    if (kSound.HasBgmPlayer()) {
        kSound.LoadMapAmbience(kTarget.GetText().c_str());
    }
    // pkMain is still used below, so the player's character must outlive this call.
    CharManager::GetInstance().RemoveAll();
    if (pkMain != nullptr) {
        pkMain->ResetForMapChange();
    }

    // Coordinates are unsigned whole numbers; as floats they stay exact up to 16777216.
    const std::uint32_t uiX = bNewServer
                                  ? LittleEndian::LoadU32(pucNewServerBody + kArrivalXOffset)
                                  : LittleEndian::LoadU32(m_aucSameServer + kSameServerXOffset);
    const std::uint32_t uiY = bNewServer
                                  ? LittleEndian::LoadU32(pucNewServerBody + kArrivalYOffset)
                                  : LittleEndian::LoadU32(m_aucSameServer + kSameServerYOffset);
    const float fX = static_cast<float>(uiX);
    const float fY = static_cast<float>(uiY);
    NiPoint3 kGround(fX, fY, 0.0f);
    // GetGroundHeight fills kGround, whose z is used only if the call succeeds. Without a main
    // character the arrival also counts as not walkable.
    if (pkMain != nullptr && kWorld.GetGroundHeight(fX, fY, kGround) && !kWorld.IsBlocked(fX, fY)) {
        const float fZ = kGround.z;
        const bool bFacingZero = bNewServer && kTarget.Equals(Name12(kFacingZeroMap));
        const NiPoint3 kFacing =
            GetDirectionFromByte(bFacingZero ? kFacingZeroDirection : kArrivalDirection);
        pkMain->SetPosition(NiPoint3(fX, fY, fZ), kFacing);
        // The 6/2 body starts with the character's 16-bit handle on the new server; a same-server
        // move keeps the handle it has.
        if (bNewServer) {
            pkMain->SetHandle(LittleEndian::LoadU16(pucNewServerBody));
        }
        pkMain->RefreshEquipment();
        kWorld.AddCharNode(pkMain);
        kWorld.ClearCurrentMapObjects();
        PostToGameAndPop(kArrivedMessage);
    } else {
        // Unlike the early exit above, the target map is already loaded here, but the character
        // has been neither moved nor added to it.
        KtMsgBoxWin::ShowModal(0, GetTextData2(kNotWalkableText2));
        PostToGameAndPop(kNotWalkableMessage);
    }
}

void LinkFrameWork::PostToGameAndPop(std::uint32_t uiMessage) {
    const KtFrameWorkMessage kMessage{0, 0, uiMessage, 0, 0};
    KtFrameWorkManager::GetInstance().PostTo(g_uiGameFrameWorkId, &kMessage);
    m_bPopped = true;
    Pop();
}

// The old source is moved out and the slot refilled at once, so a caller can hand the returned
// value back to restore it. A source that yields 7 makes each sleep 307 ms.
LinkFrameWork::RandomSource LinkFrameWork::SetRandomSource(RandomSource kSource) {
    RandomSource kPrevious = std::move(Random());
    Random() = std::move(kSource);
    return kPrevious;
}

// Checks both frameworks before staging, so a refusal there spends no ticket. True means that the
// push was requested, not that Enter accepted it: a block whose size does not fit the case is
// noticed only there.
bool PushZoneTransfer(KtFrameWork* pkFrom, std::uint32_t uiCase,
                      std::span<const std::uint8_t> kBlock) {
    KtFrameWork* pkFrameWork = KtFrameWorkManager::GetInstance().FindFrameWork(g_uiLinkFrameWorkId);
    if (pkFrom == nullptr || pkFrameWork == nullptr ||
        pkFrameWork->GetTypeRecord() != LinkFrameWork::GetStaticTypeRecord()) {
        return false;
    }
    const std::uint32_t uiTicket =
        static_cast<LinkFrameWork*>(pkFrameWork)->StageStartBlock(kBlock);
    if (uiTicket == 0) {
        return false;
    }
    const KtFrameWorkMessage kStart{0, 0, 0, uiCase, uiTicket};
    pkFrom->PushTo(g_uiLinkFrameWorkId, &kStart);
    return true;
}
