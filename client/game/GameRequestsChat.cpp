// The game framework's requests of departments 2 to 8: the time check, the name and guest-book
// requests, the attendance reward claim, the map-ready report, the wing stone, the gate
// channel, chat and its channels, the NPC clicks, the moves and the action requests. Each body
// is laid out in a local buffer and sent whole, so a refusal never leaves staged bytes.

#include <cstring>

#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameRequestBodies.h"
#include "client/services/ActRequestBody.h"
#include "client/services/DataTableHolders.h"
#include "client/services/RouteGraph.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/NameLookups.h"
#include "client/world/World.h"
#include "platform/system/CodePage949.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// The departments of this file's requests.
constexpr std::uint16_t kConnectionDepartment = 2;
constexpr std::uint16_t kCharDepartment = 4;
constexpr std::uint16_t kMapDepartment = 6;
constexpr std::uint16_t kActDepartment = 8;
// Only SendMapReady uses this department, for the second report that a special map mode needs
// beside the one of department 6.
constexpr std::uint16_t kMiniHouseDepartment = 35;

// The commands, by department.
constexpr std::uint16_t kTimeCheckCommand = 18;
constexpr std::uint16_t kGuestBookCommand = 27;
constexpr std::uint16_t kChatOptionsCommand = 70;
constexpr std::uint16_t kNameRequest95Command = 95;
constexpr std::uint16_t kNameRequest97Command = 97;
constexpr std::uint16_t kReviveChoiceCommand = 78;
constexpr std::uint16_t kCharRequest188Command = 188;
constexpr std::uint16_t kAttendRewardCommand = 241;
constexpr std::uint16_t kMapReadyCommand = 3;
constexpr std::uint16_t kWingStoneSaveCommand = 20;
constexpr std::uint16_t kWingStoneMoveCommand = 22;
constexpr std::uint16_t kGateChannelCommand = 31;
constexpr std::uint16_t kChatCommand = 1;
constexpr std::uint16_t kStanceCommand = 8;
constexpr std::uint16_t kNpcClickCommand = 10;
constexpr std::uint16_t kNpcMenuCloseCommand = 11;
constexpr std::uint16_t kWhisperCommand = 12;
constexpr std::uint16_t kAdminWorldCommand = 16;
constexpr std::uint16_t kMoveStopCommand = 18;
constexpr std::uint16_t kChannelText20Command = 20;
constexpr std::uint16_t kMove23Command = 23;
constexpr std::uint16_t kMove25Command = 25;
constexpr std::uint16_t kActByte29Command = 29;
constexpr std::uint16_t kChannelText30Command = 30;
constexpr std::uint16_t kActRequest34Command = 34;
constexpr std::uint16_t kActRequest36Command = 36;
constexpr std::uint16_t kActRequest39Command = 39;
constexpr std::uint16_t kActRequest42Command = 42;
constexpr std::uint16_t kRoarCommand = 75;
// This command belongs to department 35. kNpcClickCommand has the same value 10 in department 8,
// so a command number means something only together with its department.
constexpr std::uint16_t kMapModeReadyCommand = 10;

// The time check's clock field, and the chat filter's level per slider step.
constexpr std::uint32_t kTimeCheckClockOffset = 4;
constexpr std::uint32_t kFilterLevelTop = 100;
// The level falls by this much per slider step: step 0 gives 100, step 4 gives 100 - 5 * 4 = 80.
constexpr std::uint32_t kFilterLevelPerStep = 5;
// The line prefix of administrator commands, which never go out as chat.
constexpr char kAdminPrefix = '$';

} // namespace

// The body starts zeroed and only the clock word is filled in, so the bytes around it go out as 0.
// The clock is the system's millisecond counter, which wraps after about 49.7 days; it is no time
// of day.
bool GameFrameWork::SendTimeCheck() {
    std::uint8_t aucBody[kTimeCheckSize] = {};
    LittleEndian::StoreU32(aucBody + kTimeCheckClockOffset, timeGetTime());
    return Send(kConnectionDepartment, kTimeCheckCommand, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendWorldRequest27() {
    return SendWorld(kConnectionDepartment, kGuestBookCommand, nullptr, 0);
}

bool GameFrameWork::SendChatOptions(std::uint8_t ucOptionA, std::uint8_t ucOptionB,
                                    std::uint32_t uiFilterStep) {
    // The bound must come before the subtraction, which is unsigned: step 21 would give 100 - 105,
    // which wraps and would be cut to the byte 251 instead of a low level.
    if (uiFilterStep > kChatFilterLastStep) {
        return false;
    }
    const std::uint8_t aucBody[3] = {
        ucOptionA, ucOptionB,
        static_cast<std::uint8_t>(kFilterLevelTop - kFilterLevelPerStep * uiFilterStep)};
    return KtNetManager::GetInstance().SendWorld(kConnectionDepartment, kChatOptionsCommand,
                                                 aucBody, sizeof(aucBody));
}

// The buffer isn't zeroed first, so the body relies on Write filling each of its Name16::kSize
// bytes. The other name requests built this way rest on the same rule.
bool GameFrameWork::SendNameRequest95(const Name16& kName) {
    std::uint8_t aucBody[Name16::kSize];
    kName.Write(aucBody);
    return SendWorld(kConnectionDepartment, kNameRequest95Command, aucBody, sizeof(aucBody));
}

// The body is laid out as in SendNameRequest95; the command number alone tells the two apart.
bool GameFrameWork::SendNameRequest97(const Name16& kName) {
    std::uint8_t aucBody[Name16::kSize];
    kName.Write(aucBody);
    return SendWorld(kConnectionDepartment, kNameRequest97Command, aucBody, sizeof(aucBody));
}

// The parameter's own address serves as the one-byte body. It dies with this call, so Send must
// have taken the byte by the time it returns; the other one-byte requests and the local buffers
// depend on this too.
bool GameFrameWork::SendCharRequest188(std::uint8_t ucValue) {
    return Send(kCharDepartment, kCharRequest188Command, &ucValue, sizeof(ucValue));
}

bool GameFrameWork::SendReviveChoice4() {
    return Send(kCharDepartment, kReviveChoiceCommand, nullptr, 0);
}

// The claim is checked against the local reward table first: a table that isn't there, an unknown
// reward id or a day above kLastAttendDay is refused without a message.
bool GameFrameWork::SendAttendRewardClaim(std::uint16_t usRewardId, std::uint8_t ucDayIndex) {
    const AttendRewardHolder* pkHolder = AttendRewardHolder::Instance();
    // A missing holder ends in the same null row as an unknown id, so the single test below covers
    // both.
    const std::uint8_t* pucRow = pkHolder != nullptr ? pkHolder->FindById(usRewardId) : nullptr;
    if (pucRow == nullptr || ucDayIndex > kLastAttendDay) {
        return false;
    }
    // The reward id only serves to find the row. What goes out is the day index, then the row's
    // first byte.
    const std::uint8_t aucBody[2] = {ucDayIndex, pucRow[0]};
    return SendWorld(kCharDepartment, kAttendRewardCommand, aucBody, sizeof(aucBody));
}

// The result tells only about the first report, 6/3. The special-mode report and the auto-run
// handling take place whether or not that one was sent.
bool GameFrameWork::SendMapReady() {
    // Without a zone connection nothing at all is done: the auto-run phase stays as it is, so a
    // walk waiting at a gate goes on waiting.
    if (m_spZoneConnection == nullptr) {
        return false;
    }
    const bool bSent = Send(kMapDepartment, kMapReadyCommand, nullptr, 0);
    // A house visit or another special map mode also needs its own ready report.
    if (World::GetInstance().GetMapMode() != 0) {
        KtNetManager::GetInstance().Send(kMiniHouseDepartment, kMapModeReadyCommand, nullptr, 0);
    }
    // The auto-run walk: a walk that waited at a gate goes on on the new map; any other walk
    // ends with the map change, and the player is set down again where it stands.
    RouteGraphPtr spRoute = GetRouteGraph();
    if (spRoute != nullptr && spRoute->IsAutoRunning()) {
        if (spRoute->GetPhase() == RouteGraph::PHASE_GATE_WAIT) {
            // Only the phase changes here; the auto-run flag stays set, which keeps the walk alive
            // across the map change.
            spRoute->SetPhase(RouteGraph::PHASE_RESUME);
        } else {
            spRoute->SetAutoRunning(false);
            if (g_PKMAINCHAR != nullptr) {
                NiPoint3 kPosition;
                g_PKMAINCHAR->GetPosition(kPosition);
                // The character's own x and y go back in, so it doesn't shift sideways. The height
                // that was read is not handed over.
                g_PKMAINCHAR->SetPositionOnGround(kPosition.x, kPosition.y, false);
            }
        }
    }
    return bSent;
}

bool GameFrameWork::SendWingStoneSave(std::uint8_t ucSlot) {
    return Send(kMapDepartment, kWingStoneSaveCommand, &ucSlot, sizeof(ucSlot));
}

bool GameFrameWork::SendWingStoneMove(std::uint8_t ucSlot) {
    return Send(kMapDepartment, kWingStoneMoveCommand, &ucSlot, sizeof(ucSlot));
}

// A name that the map table doesn't hold is refused here. An accepted one goes out as the raw
// bytes of Name12, its full fixed size, without a length in front.
bool GameFrameWork::SendGateChannelChoice(const Name12& kMapName) {
    if (FindMapInfoByName(kMapName) == nullptr) {
        return false;
    }
    return KtNetManager::GetInstance().Send(kMapDepartment, kGateChannelCommand,
                                            kMapName.m_aucBytes, Name12::kSize);
}

// The body is a length byte and the text without a terminator: "hi" goes as 02 68 69. A text over
// kChatTextMax bytes is cut, not refused. False stands both for a refused line and for a failed
// send.
bool GameFrameWork::SendChat(const char* pcLine) {
    if (pcLine == nullptr || pcLine[0] == '\0' || pcLine[0] == kAdminPrefix) {
        return false;
    }
    // Read as unsigned, a lead byte of a Korean character, which lies above 0x7F, can't turn into
    // a negative value.
    const auto* pucLine = reinterpret_cast<const std::uint8_t*>(pcLine);
    std::uint32_t uiLength = 0;
    // The byte after the current one is read only while the current one isn't the NUL, so the loop
    // never looks past the terminator.
    while (pucLine[uiLength] != 0) {
        // A lead byte and its trail are one character; a lead byte before the end stands alone.
        const std::uint32_t uiChar =
            (IsDBCSLeadByte(pucLine[uiLength]) && pucLine[uiLength + 1] != 0) ? 2 : 1;
        // The test takes the whole character, so a two-byte one that would pass the limit by one
        // byte is left out entirely. The text may then end one byte short of kChatTextMax, but
        // never in half a character.
        if (uiLength + uiChar > kChatTextMax) {
            break;
        }
        uiLength += uiChar;
    }
    std::uint8_t aucBody[1 + kChatTextMax];
    // The length has one byte, so kChatTextMax must not exceed 255.
    aucBody[0] = static_cast<std::uint8_t>(uiLength);
    std::memcpy(aucBody + 1, pucLine, uiLength);
    return Send(kActDepartment, kChatCommand, aucBody, 1 + uiLength);
}

bool GameFrameWork::SendStanceChange(std::uint8_t ucStance) {
    return Send(kActDepartment, kStanceCommand, &ucStance, sizeof(ucStance));
}

bool GameFrameWork::SendNpcClick(std::uint16_t usNpcHandle) {
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usNpcHandle);
    return Send(kActDepartment, kNpcClickCommand, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendNpcMenuClose() {
    return Send(kActDepartment, kNpcMenuCloseCommand, nullptr, 0);
}

// The text is written first, behind the space kept for the name, because WriteText's result
// decides the refusal. A result of 0 means there is nothing to send, and the name is then never
// written.
bool GameFrameWork::SendWhisper(const Name16& kAddressee, const char* pcText) {
    std::uint8_t aucBody[Name16::kSize + 1 + kChannelTextMax];
    const std::uint32_t uiText =
        game_request::WriteText(aucBody + Name16::kSize, pcText, kChannelTextMax);
    if (uiText == 0) {
        return false;
    }
    kAddressee.Write(aucBody);
    return SendWorld(kActDepartment, kWhisperCommand, aucBody, Name16::kSize + uiText);
}

// Lines with the administrator prefix are refused by SendChat; this sender doesn't look at the
// prefix and neither demands nor strips it.
bool GameFrameWork::SendAdminWorldCommand(const char* pcText) {
    std::uint8_t aucBody[1 + kChannelTextMax];
    const std::uint32_t uiLength = game_request::WriteText(aucBody, pcText, kChannelTextMax);
    if (uiLength == 0) {
        return false;
    }
    const bool bSent = SendWorld(kActDepartment, kAdminWorldCommand, aucBody, uiLength);
    // CheckSend runs directly after the request, even if SendWorld returned false. The result
    // handed back is still the one of SendWorld.
    if (m_spWorldConnection != nullptr) {
        m_spWorldConnection->CheckSend();
    }
    return bSent;
}

// A position takes 8 bytes. SendActRequest39 and SendPrivateStoreOpen also call this to report
// where the character stands.
bool GameFrameWork::SendMoveStop(const NiPoint3& kPosition) {
    std::uint8_t aucBody[8];
    game_request::StorePosition(aucBody, kPosition);
    return Send(kActDepartment, kMoveStopCommand, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendChannelText20(const char* pcText) {
    std::uint8_t aucBody[1 + kChannelTextMax];
    const std::uint32_t uiLength = game_request::WriteText(aucBody, pcText, kChannelTextMax);
    // The length test comes first, so a text that WriteText turns down never reaches SendWorld.
    return uiLength != 0 && SendWorld(kActDepartment, kChannelText20Command, aucBody, uiLength);
}

bool GameFrameWork::SendChannelText30(const char* pcText) {
    std::uint8_t aucBody[1 + kChannelTextMax];
    const std::uint32_t uiLength = game_request::WriteText(aucBody, pcText, kChannelTextMax);
    // This channel goes through Send, while SendChannelText20 uses SendWorld. The bodies look
    // alike, so the two calls are easily mixed up.
    return uiLength != 0 && Send(kActDepartment, kChannelText30Command, aucBody, uiLength);
}

// The start takes bytes 0 to 7 and the destination bytes 8 to 15. SendMove25 has the same layout
// under its own command.
bool GameFrameWork::SendMove23(const NiPoint3& kStart, const NiPoint3& kDestination) {
    std::uint8_t aucBody[16];
    game_request::StorePosition(aucBody, kStart);
    game_request::StorePosition(aucBody + 8, kDestination);
    return Send(kActDepartment, kMove23Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendMove25(const NiPoint3& kStart, const NiPoint3& kDestination) {
    std::uint8_t aucBody[16];
    game_request::StorePosition(aucBody, kStart);
    game_request::StorePosition(aucBody + 8, kDestination);
    return Send(kActDepartment, kMove25Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendActByte29(std::uint32_t uiNumber) {
    // Only the low byte survives: 300, which is 0x12C, goes out as 0x2C, or 44.
    const std::uint8_t ucByte = static_cast<std::uint8_t>(uiNumber & 0xFF);
    return Send(kActDepartment, kActByte29Command, &ucByte, sizeof(ucByte));
}

// The body depends on the player's current action state, so it can't be made without a player. A
// missing player and a body that WriteActByte32Body declines both end as length 0, and nothing is
// sent.
bool GameFrameWork::SendActByte32(std::uint8_t ucActionCode) {
    const MainChar* pkPlayer = g_PKMAINCHAR;
    std::uint8_t aucBody[kActByte32BodySize];
    const std::uint32_t uiLength =
        pkPlayer != nullptr ? WriteActByte32Body(aucBody, ucActionCode, pkPlayer->GetActionState())
                            : 0;
    return uiLength != 0 && Send(kActByte32Department, kActByte32Command, aucBody, uiLength);
}

bool GameFrameWork::SendActRequest34(std::uint8_t ucActionCode, float fValue) {
    std::uint8_t aucBody[3];
    aucBody[0] = ucActionCode;
    // Only the low 16 bits of the position word fit the field: a word of 0x00010005 goes out as
    // 0x0005.
    LittleEndian::StoreU16(aucBody + 1,
                           static_cast<std::uint16_t>(game_request::PositionWord(fValue) & 0xFFFF));
    return Send(kActDepartment, kActRequest34Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendActRequest36() {
    return Send(kActDepartment, kActRequest36Command, nullptr, 0);
}

bool GameFrameWork::SendActRequest39() {
    if (g_PKMAINCHAR == nullptr) {
        return false;
    }
    // The stop report goes ahead of the request, so the position arrives first. Its result is
    // dropped; the caller learns only how request 39 fared.
    SendMoveStop(g_PKMAINCHAR->GetLookAtPositionRef());
    return Send(kActDepartment, kActRequest39Command, nullptr, 0);
}

bool GameFrameWork::SendActRequest42() {
    return Send(kActDepartment, kActRequest42Command, nullptr, 0);
}

// Only a null text is refused. An empty one is sent as three bytes: the kind, a length of 1 and
// the NUL.
bool GameFrameWork::SendRoar(std::uint8_t ucRoarKind, const char* pcText) {
    if (pcText == nullptr) {
        return false;
    }
    // n counts the NUL and must fit its byte: the text is cut to 254 bytes.
    const std::uint32_t uiLength = static_cast<std::uint32_t>(strnlen(pcText, kRoarTextMax));
    std::uint8_t aucBody[2 + kRoarTextMax + 1];
    aucBody[0] = ucRoarKind;
    // The length includes the terminator, unlike the one in SendChat: "Hi" gives 3, and the whole
    // body is 2 + 2 + 1 = 5 bytes.
    aucBody[1] = static_cast<std::uint8_t>(uiLength + 1);
    std::memcpy(aucBody + 2, pcText, uiLength);
    aucBody[2 + uiLength] = 0;
    return Send(kActDepartment, kRoarCommand, aucBody, 2 + uiLength + 1);
}
