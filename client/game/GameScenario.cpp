// The department-27 messages: the server's scripted scenes. Effects at the player's position,
// the area watches reported back, doors, character roles, actions and sequences, light, fog and
// view distance, the O/X quiz's sign and the "ScriptMsg.brn" lines of NPCs and announcements.
// Every handler consumes the whole body.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/ScenarioAreaWatch.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/ViewDistance.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/math/NiColor.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr std::uint16_t kScenarioDepartment = 27;
// The commands FindCharOrRequest names for the door and role messages.
constexpr std::uint16_t kDoorRequestCommand = 9;
constexpr std::uint16_t kRoleRequestCommand = 11;

// 27/0's effect name and 27/12's action name: fixed fields without a terminator.
constexpr std::size_t kEffectNameSize = 16;
constexpr std::size_t kActionNameSize = 32;

// The door states: open, and the two closed ones; the door modes and their blocks follow.
constexpr std::uint8_t kDoorOpened = 0;
constexpr std::uint8_t kDoorClosedLast = 2;
constexpr std::uint32_t kDoorModeOpen = 1;
constexpr std::uint32_t kDoorModeClosed = 0;

// 27/13's fog percent to the fog depth.
constexpr float kFogPercent = 0.01f;
constexpr float kColourScale = 255.0f;

// The ScriptMsg text runs up to the announcement flag.
constexpr std::size_t kScriptMsgTextSize =
    GameFrameWork::kScriptMsgAnnounceOffset - GameFrameWork::kScriptMsgTextOffset;
constexpr std::uint8_t kAnnounced = 1;

constexpr const char kNpcChatTrace[] = "RCV :On_NC_SCENARIO_NPCCHAT_CMD\n";
constexpr const char kNoNpcTrace[] = "SCENARIO_NPCCHAT_CMD Error. There's no NpcHandle\n";
constexpr const char kMessageTrace[] = "RCV :On_NC_SCENARIO_MESSAGE_CMD\n";

float Now() {
    return GetFrameClock().m_fCurrent;
}

// ReadKey
//   The message key at the body's start: its bytes up to a zero that lies within both the
//   field (uiField bytes) and the body; false (kOut empty) without such a zero.
bool ReadKey(const std::uint8_t* pucBody, std::uint32_t uiLength, std::size_t uiField,
             std::string& kOut) {
    kOut.clear();
    const std::size_t uiRoom = uiLength < uiField ? uiLength : uiField;
    if (pucBody == nullptr || uiRoom == 0) {
        return false;
    }
    const void* pvEnd = std::memchr(pucBody, 0, uiRoom);
    if (pvEnd == nullptr) {
        return false;
    }
    const auto* pucEnd = static_cast<const std::uint8_t*>(pvEnd);
    kOut.assign(reinterpret_cast<const char*>(pucBody), static_cast<std::size_t>(pucEnd - pucBody));
    return true;
}

// WatchArea
//   The one area watch list answers for this framework from now on and holds an armed watch
//   of the body's 32-byte name (the dispatch's least body) and the kind.
void WatchArea(GameFrameWork& rkFrameWork, const std::uint8_t* pucName, std::uint32_t uiKind) {
    ScenarioAreaWatch& rkWatch = ScenarioAreaWatch::Get();
    rkWatch.SetFrameWork(&rkFrameWork);
    rkWatch.Add(pucName, uiKind);
}

} // namespace

std::uint32_t GameFrameWork::OnScenarioEffect(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    char acName[kEffectNameSize + 1];
    std::uint32_t uiValue = 0;
    if (!kReader.Text(acName, sizeof(acName), kEffectNameSize) || !kReader.U32(uiValue) ||
        g_PKMAINCHAR == nullptr) {
        return uiLength;
    }
    const NiPoint3 kAt = g_PKMAINCHAR->GetPosition();
    // The two effect values are the body's value and 1.0, in that order.
    EffectManager::AddEffectAt(acName, kAt.x, kAt.y, kAt.z, 0.0f, 1.0f, 0.0f,
                               static_cast<float>(uiValue), 1.0f);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioNotice(std::uint32_t uiLength, const std::uint8_t*) {
    // The notice window shown again and the codes' texts in it come with the guild-war notice
    // window.
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioAreaEnterTrigger(std::uint32_t uiLength,
                                                        const std::uint8_t* pucBody) {
    WatchArea(*this, pucBody, ScenarioAreaWatch::kKindEntering);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioAreaLeaveTrigger(std::uint32_t uiLength,
                                                        const std::uint8_t* pucBody) {
    WatchArea(*this, pucBody, ScenarioAreaWatch::kKindLeaving);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioDoorState(std::uint32_t uiLength,
                                                 const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucState = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucState)) {
        return uiLength;
    }
    Char* pkChar = FindCharOrRequest(usHandle, kScenarioDepartment, kDoorRequestCommand);
    if (pkChar == nullptr || ucState > kDoorClosedLast) {
        return uiLength;
    }
    const bool bOpened = ucState == kDoorOpened;
    pkChar->BeginPoseChange(Now(), bOpened ? kDoorModeOpen : kDoorModeClosed);
    // A door's blocks are registered under the name its record gave it.
    World::GetInstance().ApplyDoorBlock(pkChar->m_szDoorName, bOpened ? 1 : 0);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioLightColour(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t aucColour[3] = {};
    if (!kReader.Bytes(aucColour, sizeof(aucColour))) {
        return uiLength;
    }
    const NiColor kColour(aucColour[0] / kColourScale, aucColour[1] / kColourScale,
                          aucColour[2] / kColourScale);
    // The day cycle's materials go first, or its next frame would give the light its colour.
    World& kWorld = World::GetInstance();
    kWorld.ResetDayCycle();
    kWorld.SetGlobalLightColor(kColour);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioCharRole(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucRole = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucRole)) {
        return uiLength;
    }
    if (Char* pkChar = FindCharOrRequest(usHandle, kScenarioDepartment, kRoleRequestCommand)) {
        pkChar->m_ucPlayerKind = ucRole;
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioNpcDialog(std::uint32_t uiLength, const std::uint8_t*) {
    // The face and the text (at most 255 bytes) come with the NPC dialogue window.
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioCharAction(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    char acName[kActionNameSize + 1];
    if (!kReader.U16(usHandle) || !kReader.Text(acName, sizeof(acName), kActionNameSize)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return uiLength;
    }
    // The scene's action starts from a clean animator: nothing targeted, layered or chained.
    if (NiKFMAnimator* pkAnimator = pkChar->GetActorManager()) {
        pkAnimator->Reset();
    }
    pkChar->PlayActionByName(acName, 0);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioFogAndRange(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucPercent = 0;
    std::uint16_t usDistance = 0;
    if (!kReader.U8(ucPercent) || !kReader.U16(usDistance)) {
        return uiLength;
    }
    g_fViewDistance = static_cast<float>(usDistance);
    World& kWorld = World::GetInstance();
    // The fog belongs to the world's scene; without one (no map entered) there is none to set,
    // and the next map's load sets its own.
    if (kWorld.AreLayersBuilt()) {
        kWorld.SetFogDepth(ucPercent == 0 ? 0.0f : ucPercent * kFogPercent);
    }
    kWorld.SetScenarioView(true);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioMobAnimation(std::uint32_t uiLength,
                                                    const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usMobId = 0;
    std::uint32_t uiSequence = 0;
    std::uint8_t ucOption = 0;
    if (!kReader.U16(usMobId) || !kReader.U32(uiSequence) || !kReader.U8(ucOption)) {
        return uiLength;
    }
    for (const std::unique_ptr<Char>& spChar : CharManager::GetInstance().GetChars()) {
        if (spChar && spChar->m_kLook.m_usMobId == usMobId) {
            spChar->PlaySequenceIfChanged(uiSequence, ucOption);
            break;
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioOxSign(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucSign = 0;
    if (!kReader.U8(ucSign)) {
        return uiLength;
    }
    // The timer restarts whatever the sign: the sign comes at its first tick.
    m_kOxTimer.m_fInterval = kOxSignDelay;
    m_kOxTimer.Start(Now());
    if (ucSign == kOxSignO && m_spOxONode != nullptr) {
        m_bOxIsO = 1;
    } else if (ucSign == kOxSignX && m_spOxXNode != nullptr) {
        m_bOxIsO = 0;
    } else {
        return uiLength;
    }
    m_bOxPending = 1;
    SoundManager::GetInstance().PlaySound(kOxSignSound);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioNpcChat(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    OutputDebugStringA(kNpcChatTrace);
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    if (!kReader.Seek(kScriptMsgKeySize) || !kReader.U16(usHandle)) {
        return uiLength;
    }
    const Char* pkNpc = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkNpc == nullptr) {
        OutputDebugStringA(kNoNpcTrace);
        return uiLength;
    }
    std::string kKey;
    const char* pcText = nullptr;
    if (ReadKey(pucBody, uiLength, kScriptMsgKeySize, kKey)) {
        pcText = GetScriptMsgText(kKey.c_str());
    }
    if (pcText == nullptr) {
        return uiLength;
    }
    const std::string kLine = std::string("[") + pkNpc->GetName() + "] : " + pcText;
    AddOthersChatLine(kLine.c_str());
    HeadUpTextManager::GetInstance().ShowChatBalloon(usHandle, pcText);
    return uiLength;
}

std::uint32_t GameFrameWork::OnScenarioMessage(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    OutputDebugStringA(kMessageTrace);
    std::string kKey;
    if (ReadKey(pucBody, uiLength, uiLength, kKey)) {
        AnnounceRecord(FindScriptMsg(kKey.c_str()));
    }
    return uiLength;
}

void GameFrameWork::AnnounceRecord(const std::uint8_t* pucRecord) {
    if (pucRecord == nullptr) {
        return;
    }
    // The announce window stands in the framework until the window set brings it.
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRecord);
    std::uint8_t ucFlag = 0;
    std::uint8_t aucColour[3] = {};
    if (!kRow.Seek(kScriptMsgAnnounceOffset) || !kRow.U8(ucFlag) ||
        !kRow.Seek(kScriptMsgColourOffset) || !kRow.Bytes(aucColour, sizeof(aucColour)) ||
        ucFlag != kAnnounced) {
        return;
    }
    char acText[kScriptMsgTextSize + 1];
    if (!kRow.Seek(kScriptMsgTextOffset) ||
        !kRow.Text(acText, sizeof(acText), kScriptMsgTextSize)) {
        return;
    }
    ShowAnnounce(acText, NiColorRGBA(aucColour[0] / kColourScale, aucColour[1] / kColourScale,
                                     aucColour[2] / kColourScale, 1.0f));
}

void RegisterScenarioCases(GameDispatchTable& rkTable) {
    // Each case needs its fixed fields (the area names their 32 bytes); 27/17's key ends
    // where its terminator is found.
    static constexpr GameHandlerCase akCases[] = {
        {0, 20, &GameFrameWork::OnScenarioEffect},
        {3, 4, &GameFrameWork::OnScenarioNotice},
        {4, ScenarioAreaWatch::kNameSize, &GameFrameWork::OnScenarioAreaEnterTrigger},
        {6, ScenarioAreaWatch::kNameSize, &GameFrameWork::OnScenarioAreaLeaveTrigger},
        {8, 3, &GameFrameWork::OnScenarioDoorState},
        {9, 3, &GameFrameWork::OnScenarioLightColour},
        {10, 3, &GameFrameWork::OnScenarioCharRole},
        {11, 3, &GameFrameWork::OnScenarioNpcDialog},
        {12, 34, &GameFrameWork::OnScenarioCharAction},
        {13, 3, &GameFrameWork::OnScenarioFogAndRange},
        {14, 7, &GameFrameWork::OnScenarioMobAnimation},
        {15, 1, &GameFrameWork::OnScenarioOxSign},
        {16, 19, &GameFrameWork::OnScenarioNpcChat},
        {17, 0, &GameFrameWork::OnScenarioMessage},
    };
    rkTable.AddHandlers(kScenarioDepartment, akCases);
}
