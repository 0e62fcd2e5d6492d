// The department-8 act messages: the server moves and places the characters, plays their
// actions and jumps, switches them into and out of the house mode and onto and off their
// mounts, starts the casting bar and reports a few results. Each handler reads its fields
// through a bounded reader and answers the whole body as consumed.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DisplayText.h"
#include "client/services/RouteGraph.h"
#include "client/shell/KtFrameClock.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "platform/system/DebugOutput.h"

namespace {

// Decodes short integer bodies from the server and applies them to one character: the player
// through g_PKMAINCHAR, or whichever character the handle names. A handler reads the fields it
// needs before it changes anything, so a body too short for them changes no character. Moves then
// share one order: the target's height is looked up, speeds or move flags are set, and MoveTo
// comes last. Small helpers hold the steps that the player's and the other characters' messages
// have in common, and RegisterActCases ties the handlers to their command numbers.
constexpr std::uint16_t kActDepartment = 8;

// The states the handlers set.
constexpr std::uint8_t kStateStanding = 1;
constexpr std::uint8_t kStateRiding = 6;
// Entering and leaving use the same state value; the flag beside it decides. The player goes
// through SetPlayerState with 1 or 0, other characters through ChangeState with true or false.
constexpr std::uint8_t kHouseState = 4;
// The move flags.
constexpr std::uint32_t kWalking = 0;
// Besides being the flags given to SetMoveFlags, these two values tell MoveOther whether to set
// the walk speed or the run speed.
constexpr std::uint32_t kRunning = 1;
// The movement record's auto-run flag.
constexpr std::uint32_t kAutoRunFlag = 6;
// The casting bar's rate.
constexpr std::uint8_t kCastRate = 1;
// The ActionViewInfo row's action byte.
constexpr std::uint32_t kActionByte = 0;
// A point of the path message: u32 x, u32 y.
constexpr std::size_t kPathPointSize = 8;
// The mount effects.
constexpr const char kMountEffect[] = "Pet_St01";
constexpr const char kDismountEffect[] = "Pet_Fi01";

// Coordinate
//   A u32 coordinate as the unsigned float it stands for.
float Coordinate(std::uint32_t uiValue) {
    // The source is unsigned, so a value with its top bit set becomes a large positive coordinate,
    // not a negative one. A float holds whole numbers exactly up to 16777216; larger ones may be
    // rounded.
    return static_cast<float>(uiValue);
}

// GroundOrOwnHeight
//   The ground under (x, y), or (x, y) at the character's own height when the world has none
//   there: a move the server ordered still happens.
NiPoint3 GroundOrOwnHeight(const Char& kChar, float fX, float fY) {
    // The point is filled with the character's own z first, because the result of GetGroundHeight
    // is not tested below. That z is the fallback for a place without ground.
    NiPoint3 kPoint(fX, fY, kChar.GetPositionRef().z);
    World::GetInstance().GetGroundHeight(fX, fY, kPoint);
    return kPoint;
}

// The point that means "no facing point" to Char::MoveTo: it turns along the move.
const NiPoint3 kNoFacing(0.0f, 0.0f, 0.0f);

// PlanarDistance
//   The distance of two points on the ground plane.
float PlanarDistance(float fX0, float fY0, float fX1, float fY1) {
    // Heights play no part: offsets of 3 and 4 give 5 whatever the slope. Equal points give 0,
    // which MoveOther tests for before it divides.
    const float fDx = fX1 - fX0;
    const float fDy = fY1 - fY0;
    return std::sqrt(fDx * fDx + fDy * fDy);
}

// MoveWithFlags
//   The character's move mode set to uiFlags when it differs (the move then restarts), then the
//   move to the point.
void MoveWithFlags(Char& kChar, const NiPoint3& kPoint, std::uint32_t uiFlags) {
    // An unchanged mode passes false as the second argument of MoveTo, a changed one passes true.
    // The new flags are set before the call so that the move begins in the new mode.
    if (kChar.GetMoveFlags() == uiFlags) {
        kChar.MoveTo(kPoint, false, kNoFacing, true);
        return;
    }
    kChar.SetMoveFlags(uiFlags);
    kChar.MoveTo(kPoint, true, kNoFacing, true);
}

// AddCharEffect
//   The effect at the character's position, in the default orientation, from now at scale 1.
void AddCharEffect(const Char& kChar, const char* pcName) {
    const NiPoint3& kAt = kChar.GetPositionRef();
    EffectManager::AddEffectAt(pcName, kAt.x, kAt.y, kAt.z, 0.0f, 0.0f, 0.0f,
                               GetFrameClock().m_fCurrent, 1.0f);
}

// MountChar / DismountChar
//   The riding pet of the id attached, or taken away, with its state and effect.
void MountChar(Char& kChar, std::uint16_t usMountId) {
    // The id has to be in the look before Mount runs, since Mount is given no id of its own.
    kChar.m_kLook.SetRidingId(usMountId);
    kChar.Mount();
    kChar.SetState(kStateRiding);
    AddCharEffect(kChar, kMountEffect);
}
void DismountChar(Char& kChar) {
    kChar.Dismount();
    // The character always ends up standing; the state it had before mounting is not remembered
    // here.
    kChar.SetState(kStateStanding);
    AddCharEffect(kChar, kDismountEffect);
}

// ReadCode
//   The u16 code at the body's start; false when the body is shorter.
bool ReadCode(std::uint32_t uiLength, const std::uint8_t* pucBody, std::uint16_t& rusCode) {
    // Callers also use this for a leading handle, mount id, duration or gauge value. Only the
    // first two bytes are read, and anything behind them is ignored.
    BoundedReader kReader(pucBody, uiLength);
    return kReader.U16(rusCode);
}

// ReadPoint
//   The u32 x and u32 y at the body's start.
bool ReadPoint(std::uint32_t uiLength, const std::uint8_t* pucBody, float& rfX, float& rfY) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    // Both numbers are read before either output is written, so on false the caller's rfX and rfY
    // keep their values.
    if (!kReader.U32(uiX) || !kReader.U32(uiY)) {
        return false;
    }
    rfX = Coordinate(uiX);
    rfY = Coordinate(uiY);
    return true;
}

// ShowResultText
//   The code's server error text, unless it is the silent code.
void ShowResultText(GameFrameWork& rkFrameWork, std::uint32_t uiLength, const std::uint8_t* pucBody,
                    std::uint16_t usSilent) {
    std::uint16_t usCode = 0;
    // A body too short for a code shows nothing, just like the silent code. Each caller passes the
    // silent code of its own command.
    if (ReadCode(uiLength, pucBody, usCode) && usCode != usSilent) {
        rkFrameWork.AddSystemMessage(GetServerErrorText(usCode));
    }
}

} // namespace

std::uint32_t GameFrameWork::OnActState(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucState = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucState)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    // SetState runs only on a real change, so a repeated message does not enter the same state a
    // second time. An unknown handle is ignored.
    if (pkChar != nullptr && pkChar->GetState() != ucState) {
        pkChar->SetState(ucState);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActPlaceChar(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    if (!kReader.U16(usHandle) || !kReader.U32(uiX) || !kReader.U32(uiY)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    // While a turn is pending the placement is dropped, not kept for later; the character stays
    // where it is.
    if (pkChar != nullptr && !pkChar->HasPendingTurn()) {
        pkChar->SetPositionOnGround(Coordinate(uiX), Coordinate(uiY), false);
    }
    return uiLength;
}

// Walk (24) and run (26) share their steps; the mode decides the speed set and the move flags.
namespace {

// Moves a character other than the player. The body holds the handle, the start x and y, the
// target x and y, and the speed: 2 + 4 x 4 + 2 = 20 bytes. The start point is not used to place
// the character; it only helps to work out the speed at which the character should cover its own
// distance to the target.
void MoveOther(GameFrameWork& rkFrameWork, std::uint32_t uiLength, const std::uint8_t* pucBody,
               std::uint16_t usCommand, std::uint32_t uiFlags) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t auiCoords[4] = {};
    std::uint16_t usSpeed = 0;
    if (!kReader.U16(usHandle) || !kReader.U32(auiCoords[0]) || !kReader.U32(auiCoords[1]) ||
        !kReader.U32(auiCoords[2]) || !kReader.U32(auiCoords[3]) || !kReader.U16(usSpeed)) {
        return;
    }
    // The player's own walk and run are not driven by these messages, so its handle ends the work
    // before anything is looked up or cleared.
    if (usHandle == GetOwnHandle()) {
        return;
    }
    // An unknown handle is requested under the command that named it, and this move is dropped.
    Char* pkChar = rkFrameWork.FindCharOrRequest(usHandle, kActDepartment, usCommand);
    if (pkChar == nullptr) {
        return;
    }
    // The queue is emptied before the test for a pending turn. Points queued by OnActMovePath are
    // therefore gone even when that test then drops the move.
    pkChar->ClearMoveQueue();
    if (pkChar->HasPendingTurn()) {
        return;
    }
    const float fFromX = Coordinate(auiCoords[0]);
    const float fFromY = Coordinate(auiCoords[1]);
    const float fToX = Coordinate(auiCoords[2]);
    const float fToY = Coordinate(auiCoords[3]);
    // The distance starts from where this client has the character now, which can differ from the
    // start point in the message.
    const NiPoint3& kHere = pkChar->GetLookAtPositionRef();
    const float fD1 = PlanarDistance(kHere.x, kHere.y, fToX, fToY);
    const float fD2 = PlanarDistance(fFromX, fFromY, fToX, fToY);
    const bool bWalk = uiFlags == kWalking;
    float fSpeed = bWalk ? g_fDefaultWalkSpeed : g_fDefaultRunSpeed;
    // The speed is scaled so that the character needs as long as the server's move does. With a
    // stated speed of 50, a server distance of 100 and 120 still to go here, it becomes 50 x 120 /
    // 100 = 60, and both take 2 time units. A zero distance or a zero speed keeps the default
    // chosen above, which also rules out a division by zero.
    if (fD1 != 0.0f && fD2 != 0.0f && usSpeed != 0) {
        fSpeed = static_cast<float>(usSpeed) * fD1 / fD2;
    }
    if (bWalk) {
        pkChar->SetWalkSpeed(fSpeed);
    } else {
        pkChar->SetRunSpeed(fSpeed);
    }
    // The speed is set above, before this call starts the move, so the move runs at the new speed
    // from its beginning.
    MoveWithFlags(*pkChar, GroundOrOwnHeight(*pkChar, fToX, fToY), uiFlags);
}

} // namespace

std::uint32_t GameFrameWork::OnActWalk(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // The number is passed on for the request of an unknown character and has to match this
    // handler's entry in RegisterActCases, as does the 26 in OnActRun.
    MoveOther(*this, uiLength, pucBody, 24, kWalking);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActRun(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    MoveOther(*this, uiLength, pucBody, 26, kRunning);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActPlacePlayer(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    float fX = 0.0f;
    float fY = 0.0f;
    // The null test stands first because the last operand and the body both use the player. As in
    // OnActPlaceChar, a pending turn drops the placement.
    if (g_PKMAINCHAR != nullptr && ReadPoint(uiLength, pucBody, fX, fY) &&
        !g_PKMAINCHAR->HasPendingTurn()) {
        g_PKMAINCHAR->SetPositionOnGround(fX, fY, false);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActOpenNpc(std::uint32_t uiLength, const std::uint8_t*) {
    // The town-portal list (a MobViewInfo row of kind 23) and the NPC dialogue come with their
    // windows.
    return uiLength;
}

std::uint32_t GameFrameWork::OnActAction(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucIndex = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucIndex)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    // The message carries a row index, not the action itself; the action is a byte of that row. An
    // index without a row plays nothing. The player's handle is accepted here, unlike in
    // OnActActionAt.
    const std::uint8_t* pucRow = GetActionViewInfo(ucIndex);
    if (pkChar != nullptr && pucRow != nullptr) {
        pkChar->DoAction(pucRow[kActionByte]);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActActionAt(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucIndex = 0;
    std::uint16_t usElapsed = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucIndex) || !kReader.U16(usElapsed) ||
        usHandle == GetOwnHandle()) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    const std::uint8_t* pucRow = GetActionViewInfo(ucIndex);
    if (pkChar != nullptr && pucRow != nullptr) {
        pkChar->DoAction(pucRow[kActionByte]);
        // Seeking comes after DoAction because it applies to the action just started. The factor
        // turns a count of thousandths into units: 1500 becomes 1.5, so a late viewer joins the
        // action partway through.
        pkChar->SeekAction(true, static_cast<float>(usElapsed) * 0.001f);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActJump(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usHandle = 0;
    if (ReadCode(uiLength, pucBody, usHandle)) {
        if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
            pkChar->Jump();
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActRunSpeed(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucSpeed = 0;
    if (kReader.U16(usHandle) && kReader.U8(ucSpeed)) {
        if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
            // The speed is a single byte here, so it is at most 255. The walk speed is left alone,
            // and no move is started.
            pkChar->SetRunSpeed(static_cast<float>(ucSpeed));
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActHouseOpenAck(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    std::uint16_t usCode = 0;
    if (g_PKMAINCHAR == nullptr || !ReadCode(uiLength, pucBody, usCode)) {
        return uiLength;
    }
    switch (usCode) {
    case kHouseOkCode:
        // Auto-run and following are ended before the house state is entered, so that neither goes
        // on moving the player in it.
        m_kMoveState.m_aucFlags[kAutoRunFlag] = 0;
        SetFollowChar(nullptr);
        // The model id is stored before the state change, as in OnActHouseOn, so that the change
        // already finds the new model.
        g_PKMAINCHAR->m_ucHouseModelId = g_kInventory.GetStore12FirstViewByte();
        SetPlayerState(1, kHouseState);
        break;
    case kHouseRefusedCode:
        g_PKMAINCHAR->SetState(kStateStanding);
        AddSystemMessage(GetTextData(kHouseRefusedText));
        break;
    case kHouseRefused2Code:
        g_PKMAINCHAR->SetState(kStateStanding);
        AddSystemMessage(GetTextData2(kHouseRefused2Text));
        break;
    // Any other code also puts the player back to standing, but without a message.
    default:
        g_PKMAINCHAR->SetState(kStateStanding);
        break;
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActHouseOn(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucModel = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucModel)) {
        return uiLength;
    }
    if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
        // The character is halted first, then given its model, and only then switched, so it does
        // not enter the house state in the middle of a move.
        pkChar->StopMove(true);
        pkChar->m_ucHouseModelId = ucModel;
        pkChar->ChangeState(true, kHouseState);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActHouseCloseAck(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    std::uint16_t usCode = 0;
    // Only the OK code leaves the house state. With another code, or a body too short for one, the
    // player stays in it and no text is shown.
    if (ReadCode(uiLength, pucBody, usCode) && usCode == kHouseOkCode) {
        SetPlayerState(0, kHouseState);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActHouseOff(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t aucAppearance[CharAppearance::kSize];
    std::uint8_t aucLook[EquipLook::kSize];
    // The handle, the appearance and the look must all be present; otherwise the character stays
    // in the house state with its present equipment.
    if (!kReader.U16(usHandle) || !kReader.Bytes(aucAppearance, sizeof(aucAppearance)) ||
        !kReader.Bytes(aucLook, sizeof(aucLook))) {
        return uiLength;
    }
    if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
        const EquipLook kLook = EquipLook::FromBytes(aucLook);
        // The equipment is replaced before the house state is left, so the character comes out of
        // it with the look the message brought.
        pkChar->SetEquipPart(CharAppearance::FromBytes(aucAppearance), &kLook);
        pkChar->ChangeState(false, kHouseState);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActPlayerSpeed(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usWalk = 0;
    std::uint16_t usRun = 0;
    // Both speeds are read before either is set, so a body with only the walk speed changes
    // neither.
    if (g_PKMAINCHAR != nullptr && kReader.U16(usWalk) && kReader.U16(usRun)) {
        g_PKMAINCHAR->SetWalkSpeed(static_cast<float>(usWalk));
        g_PKMAINCHAR->SetRunSpeed(static_cast<float>(usRun));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActPlayerMount(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usMountId = 0;
    if (g_PKMAINCHAR == nullptr || !ReadCode(uiLength, pucBody, usMountId)) {
        return uiLength;
    }
    MountChar(*g_PKMAINCHAR, usMountId);
    // Both mounting and dismounting put the player into run mode. For other characters no mode is
    // set at this point; theirs comes with their walk and run messages.
    SetRunMode();
    // The mount window (OpenRidePetWin) and its text come with that window.
    return uiLength;
}

std::uint32_t GameFrameWork::OnActCharMount(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint16_t usMountId = 0;
    if (kReader.U16(usHandle) && kReader.U16(usMountId)) {
        // A character the client does not hold is requested with this command's number, 64, and
        // the mount is dropped for now.
        if (Char* pkChar = FindCharOrRequest(usHandle, kActDepartment, 64)) {
            MountChar(*pkChar, usMountId);
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActMountFailed(std::uint32_t uiLength, const std::uint8_t*) {
    return uiLength;
}

std::uint32_t GameFrameWork::OnActPlayerDismount(std::uint32_t uiLength, const std::uint8_t*) {
    if (g_PKMAINCHAR != nullptr) {
        DismountChar(*g_PKMAINCHAR);
        // Hiding the mount window (HideRidePetWinUnlessRiding) comes with that window.
        SetRunMode();
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActCharDismount(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    std::uint16_t usHandle = 0;
    if (ReadCode(uiLength, pucBody, usHandle)) {
        // An unknown handle is simply ignored, without the request that OnActCharMount makes.
        if (Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle)) {
            DismountChar(*pkChar);
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActMountGauge(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // The gauge itself (RidePetWin::SetGauge) comes with the mount window.
    std::uint16_t usValue = 0;
    // Only a gauge value of 0 has an effect: the player drops to walk mode and gets the tired
    // text, but stays mounted. Other values change nothing here.
    if (ReadCode(uiLength, pucBody, usValue) && usValue == 0) {
        SetWalkMode();
        AddSystemMessage(GetTextData(kMountTiredText));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActCastStart(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usMilliseconds = 0;
    if (!ReadCode(uiLength, pucBody, usMilliseconds)) {
        return uiLength;
    }
    // Auto-run and following end as soon as the duration is read, whether or not there is a
    // casting bar window to show it.
    m_kMoveState.m_aucFlags[kAutoRunFlag] = 0;
    SetFollowChar(nullptr);
    if (m_pkCastingBarWin != nullptr) {
        m_pkCastingBarWin->Start(usMilliseconds, kCastRate);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActRunPlayerTo(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    float fX = 0.0f;
    float fY = 0.0f;
    // The length must be exactly 8. The table lists this command with 0, so the test is made here,
    // and a longer body is refused as well.
    if (uiLength != 8 || g_PKMAINCHAR == nullptr || !ReadPoint(uiLength, pucBody, fX, fY)) {
        return uiLength;
    }
    MainChar& kPlayer = *g_PKMAINCHAR;
    // The run is carried out only while at least one of the two counts is not zero; with both at
    // zero the order is ignored.
    if (kPlayer.GetAbEffect38Count() == 0 && kPlayer.GetAbKind335Count() == 0) {
        return uiLength;
    }
    NiPoint3 kPoint;
    World& kWorld = World::GetInstance();
    // A target without ground or on a blocked spot is refused before the player is touched.
    // OnActWalkPlayerTo is more lenient and falls back to the player's own height.
    if (!kWorld.GetGroundHeight(fX, fY, kPoint) || kWorld.IsBlocked(fX, fY)) {
        return uiLength;
    }
    if (kPlayer.GetMoveFlags() != kRunning) {
        kPlayer.SetMoveFlags(kRunning);
    }
    kWorld.HideMoveIndicator();
    // The current move is stopped before the new one is given, so that the old target does not
    // compete with it.
    kPlayer.StopMover();
    kPlayer.MoveTo(kPoint, false, kNoFacing, true);
    return uiLength;
}

std::uint32_t GameFrameWork::On_NC_ACT_REINFORCE_STOP_CMD(std::uint32_t uiLength,
                                                          const std::uint8_t* pucBody) {
    float fX = 0.0f;
    float fY = 0.0f;
    if (g_PKMAINCHAR != nullptr && ReadPoint(uiLength, pucBody, fX, fY)) {
        // The placement happens even while a turn is pending, unlike in OnActPlacePlayer.
        g_PKMAINCHAR->SetPositionOnGround(fX, fY, false);
        char acLine[96];
        // The line fits its 96 bytes. The largest coordinate prints as 4294967296.000000, 17
        // characters, so the longest line is 44 + 17 + 3 + 17 + 1 = 82 characters plus the
        // terminator.
        std::snprintf(acLine, sizeof(acLine),
                      "g_PKMAINCHAR_On_NC_ACT_REINFORCE_STOP_CMD : %f,  %f\n",
                      static_cast<double>(fX), static_cast<double>(fY));
        OutputDebugStringA(acLine);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActResult76(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    ShowResultText(*this, uiLength, pucBody, kResult76SilentCode);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActResult104(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    ShowResultText(*this, uiLength, pucBody, kResult104SilentCode);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActWalkPlayerTo(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    float fX = 0.0f;
    float fY = 0.0f;
    if (g_PKMAINCHAR == nullptr || !ReadPoint(uiLength, pucBody, fX, fY)) {
        return uiLength;
    }
    MainChar& kPlayer = *g_PKMAINCHAR;
    if (kPlayer.GetMoveFlags() != kWalking) {
        kPlayer.SetMoveFlags(kWalking);
    }
    // The target is worked out while the player still stands where the message found it, because
    // its own z serves as the fallback height.
    const NiPoint3 kPoint = GroundOrOwnHeight(kPlayer, fX, fY);
    World::GetInstance().HideMoveIndicator();
    kPlayer.StopMover();
    kPlayer.MoveTo(kPoint, false, kNoFacing, true);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActMoveTo(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    std::uint16_t usSpeed = 0;
    std::uint8_t ucFlags = 0;
    // The eight bytes after the handle are stepped over unused. The whole record is 2 + 8 + 4 + 4
    // + 2 + 1 = 21 bytes, the length listed for this command in the table.
    if (!kReader.U16(usHandle) || !kReader.Skip(8) || !kReader.U32(uiX) || !kReader.U32(uiY) ||
        !kReader.U16(usSpeed) || !kReader.U8(ucFlags)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return uiLength;
    }
    pkChar->ClearMoveQueue();
    // The message does not say whether the character walks or runs, so both speeds get the same
    // value and the move has it in either mode.
    pkChar->SetWalkSpeed(static_cast<float>(usSpeed));
    pkChar->SetRunSpeed(static_cast<float>(usSpeed));
    const NiPoint3 kPoint = GroundOrOwnHeight(*pkChar, Coordinate(uiX), Coordinate(uiY));
    if (pkChar == g_PKMAINCHAR) {
        // The server's move: the point is the player's destination, its own command dropped.
        g_PKMAINCHAR->m_uiCommand = MainChar::kCommandNone;
        g_PKMAINCHAR->PlaceAt(kPoint);
    }
    // Bit 0 of the flags decides the facing: 1 or 3 passes the target itself as the facing point,
    // 0 or 2 lets the character turn along its move. The other bits are not looked at.
    pkChar->MoveTo(kPoint, false, (ucFlags & 1) != 0 ? kPoint : kNoFacing, false);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActMovePath(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint16_t usSpeed = 0;
    std::uint8_t ucCount = 0;
    if (!kReader.U16(usHandle) || !kReader.U16(usSpeed) || !kReader.Skip(1) ||
        !kReader.U8(ucCount)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return uiLength;
    }
    // The count stops at the body's end: only the points the body holds are read.
    const std::size_t uiCount =
        std::min<std::size_t>(ucCount, kReader.Remaining() / kPathPointSize);
    // The camera's turn toward the player's first point comes with the camera-turn queue.
    for (std::size_t ui = 0; ui < uiCount; ui++) {
        // A stated count of 5 with 20 bytes left gives min(5, 20 / 8) = 2 rounds; the last 4 bytes
        // are no whole point and stay unread.
        std::uint32_t uiX = 0;
        std::uint32_t uiY = 0;
        NiPoint3 kPoint;
        if (!kReader.U32(uiX) || !kReader.U32(uiY) ||
            !World::GetInstance().GetGroundHeight(Coordinate(uiX), Coordinate(uiY), kPoint)) {
            return uiLength;
        }
        // The queue is not cleared anywhere in this handler, unlike in the walk, run and move
        // messages, so a second path message adds to what is still queued.
        pkChar->QueueMovePoint(kPoint);
    }
    pkChar->SetRunSpeed(static_cast<float>(usSpeed));
    pkChar->SetWalkSpeed(static_cast<float>(usSpeed));
    return uiLength;
}

std::uint32_t GameFrameWork::OnActRouteFailed(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usCode = 0;
    // The silent code returns before the route graph is touched, so an automatic run in progress
    // carries on.
    if (!ReadCode(uiLength, pucBody, usCode) || usCode == kRouteSilentCode) {
        return uiLength;
    }
    RouteGraphPtr spGraph = GetRouteGraph();
    // The graph pointer can be null, and the flag is only cleared when a run is in fact active.
    if (spGraph != nullptr && spGraph->IsAutoRunning()) {
        spGraph->SetAutoRunning(false);
        // The centre-screen notice of the ended route comes with its window.
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActSequencePair(std::uint32_t uiLength, const std::uint8_t*) {
    // u8 unused, u16 handle, u32 v: the character's sequence pair ((v / 10000) x 10000,
    // ((v / 100) mod 100) x 100) comes with the character operation that takes it.
    return uiLength;
}

void RegisterActCases(GameDispatchTable& rkTable) {
    // Each entry holds the command, a length and the handler. Where a handler reads fixed fields,
    // the length is usually their sum: command 106 has 2 + 2 + 1 + 1 = 6, with its points coming
    // on top. A field added to a handler therefore needs its length changed here too.
    static constexpr GameHandlerCase akCases[] = {
        {9, 3, &GameFrameWork::OnActState},
        {19, 10, &GameFrameWork::OnActPlaceChar},
        {24, 20, &GameFrameWork::OnActWalk},
        {26, 20, &GameFrameWork::OnActRun},
        {27, 8, &GameFrameWork::OnActPlacePlayer},
        {28, 2, &GameFrameWork::OnActOpenNpc},
        {33, 3, &GameFrameWork::OnActAction},
        {35, 5, &GameFrameWork::OnActActionAt},
        {37, 2, &GameFrameWork::OnActJump},
        {38, 3, &GameFrameWork::OnActRunSpeed},
        {40, 2, &GameFrameWork::OnActHouseOpenAck},
        {41, 3, &GameFrameWork::OnActHouseOn},
        {43, 2, &GameFrameWork::OnActHouseCloseAck},
        {44, 2 + CharAppearance::kSize + EquipLook::kSize, &GameFrameWork::OnActHouseOff},
        {62, 4, &GameFrameWork::OnActPlayerSpeed},
        {63, 2, &GameFrameWork::OnActPlayerMount},
        {64, 4, &GameFrameWork::OnActCharMount},
        {65, 0, &GameFrameWork::OnActMountFailed},
        {66, 0, &GameFrameWork::OnActPlayerDismount},
        {67, 2, &GameFrameWork::OnActCharDismount},
        {70, 2, &GameFrameWork::OnActMountGauge},
        {71, 2, &GameFrameWork::OnActCastStart},
        {73, 0, &GameFrameWork::OnActRunPlayerTo},
        {74, 8, &GameFrameWork::On_NC_ACT_REINFORCE_STOP_CMD},
        {76, 2, &GameFrameWork::OnActResult76},
        {77, 8, &GameFrameWork::OnActWalkPlayerTo},
        {104, 2, &GameFrameWork::OnActResult104},
        {105, 21, &GameFrameWork::OnActMoveTo},
        {106, 6, &GameFrameWork::OnActMovePath},
        {113, 2, &GameFrameWork::OnActRouteFailed},
        {114, 7, &GameFrameWork::OnActSequencePair},
    };
    rkTable.AddHandlers(kActDepartment, akCases);
}
