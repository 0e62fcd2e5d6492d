// The game framework's messages about the connection and the login rather than the world:
// the latency probe and the server clock, notices and result codes shown as system messages,
// rare-monster announcements and the way back to character selection. Each handler answers the
// whole body as consumed; the message table hands them only bodies that hold their fixed
// fields, and they read those through a bounded reader all the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PerformanceCounter.h"

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/ServerClock.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Name16.h"
#include "client/services/TempFormat.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtFrameWorkSet.h"

namespace {

constexpr std::uint16_t kConnectionDepartment = 2;
constexpr std::uint16_t kLoginDepartment = 3;

constexpr std::uint16_t kQuestTimerCommand = 16;
constexpr std::uint16_t kTimeStampCommand = 19;
constexpr std::uint16_t kNotice66Command = 66;
constexpr std::uint16_t kChatOptionsCommand = 69;
constexpr std::uint16_t kRemainingTimeCommand = 72;
constexpr std::uint16_t kServerClockCommand = 73;
constexpr std::uint16_t kNameResult96Command = 96;
constexpr std::uint16_t kNameResult98Command = 98;
constexpr std::uint16_t kResult103Command = 103;
constexpr std::uint16_t kAnnounce108Command = 108;
constexpr std::uint16_t kAnnounce109Command = 109;
constexpr std::uint16_t kReturnToSelectCommand = 20;
constexpr std::uint16_t kLogoutNoticeCommand = 23;

// Where the probe's two stamps lie.
constexpr std::size_t kFirstStampOffset = 40;
constexpr std::size_t kSecondStampOffset = 44;

// The character list message: login number, count, then the entries.
constexpr std::uint32_t kCharListHeader = 3;

// The monster announcement's name, and where a "MobInfo.brn" row keeps its two names.
constexpr std::size_t kMonsterNameSize = 32;
constexpr std::size_t kMobIndexNameOffset = 2;
constexpr std::size_t kMobDisplayNameOffset = 34;

constexpr std::size_t kTextSize = kTempFormatBufferSize;

// TraceShortBody
//   One line naming a message whose body the handler cannot read.
void TraceShortBody(std::uint16_t usDepartment, std::uint16_t usCommand, std::uint32_t uiNeeded,
                    std::uint32_t uiLength) {
    char acLine[128];
    std::snprintf(acLine, sizeof(acLine), "GameFrameWork: %u/%u needs %u body bytes, got %u\n",
                  static_cast<unsigned>(usDepartment), static_cast<unsigned>(usCommand),
                  static_cast<unsigned>(uiNeeded), static_cast<unsigned>(uiLength));
    OutputDebugStringA(acLine);
}

// ReadCode
//   The u16 at the start of the body; false when the body is shorter.
bool ReadCode(std::uint32_t uiLength, const std::uint8_t* pucBody, std::uint16_t& usCode) {
    BoundedReader kBody(pucBody, uiLength);
    return kBody.U16(usCode);
}

// RowText
//   The row's text at the offset, up to its terminator, the row's end or uiLimit bytes,
//   whichever comes first; false for a row that ends at or before the offset.
bool RowText(const std::uint8_t* pucRow, std::size_t uiOffset, std::size_t uiLimit,
             std::string_view& kText) {
    const std::size_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
    if (uiSize <= uiOffset) {
        return false;
    }
    const char* pcText = reinterpret_cast<const char*>(pucRow + uiOffset);
    const std::size_t uiRoom = std::min(uiSize - uiOffset, uiLimit);
    const void* pvEnd = std::memchr(pcText, '\0', uiRoom);
    const std::size_t uiLength =
        pvEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(pvEnd) - pcText)
                         : uiRoom;
    kText = std::string_view(pcText, uiLength);
    return true;
}

// FindMobByIndexName
//   The first "MobInfo.brn" row whose index name, as a text of at most 32 bytes, is the name;
//   a row too short for the whole 32-byte field does not match.
const std::uint8_t* FindMobByIndexName(std::string_view kName) {
    return FirstRowWhere<MobInfoHolder>([&](const std::uint8_t* pucRow) {
        std::string_view kRowName;
        return DataTable::GetRecordDataSizeOf(pucRow) >= kMobIndexNameOffset + kMonsterNameSize &&
               RowText(pucRow, kMobIndexNameOffset, kMonsterNameSize, kRowName) &&
               kRowName == kName;
    });
}

// AnnounceMonster
//   The announcement of the monster the body names, with the text of the second table.
void AnnounceMonster(GameFrameWork& rkFrameWork, std::uint32_t uiLength,
                     const std::uint8_t* pucBody, std::uint32_t uiText) {
    BoundedReader kBody(pucBody, uiLength);
    char acName[kMonsterNameSize + 1];
    if (!kBody.Text(acName, sizeof(acName), kMonsterNameSize)) {
        return;
    }
    const std::uint8_t* pucRow = FindMobByIndexName(acName);
    if (pucRow == nullptr) {
        return;
    }
    // A row cut off before its display name announces the monster without one.
    std::string_view kDisplayName;
    RowText(pucRow, kMobDisplayNameOffset, DataTable::GetRecordDataSizeOf(pucRow), kDisplayName);
    const std::string kName(kDisplayName);
    char acText[kTextSize];
    FormatDisplayText(acText, sizeof(acText), GetTextData2(uiText), kName.c_str());
    NiColorRGBA kColour;
    rkFrameWork.ShowAnnounce(acText, GetColorInfo(kColour, GameFrameWork::kAnnounceColour));
}

} // namespace

std::uint32_t GameFrameWork::OnQuestTimerStart(std::uint32_t uiLength, const std::uint8_t*) {
    // Kind 1 starts the quest-timer window's countdown; the window comes with the in-game
    // window set, and without it the message has no effect.
    return uiLength;
}

std::uint32_t GameFrameWork::OnTimeStampEcho(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint8_t aucProbe[kTimeStampProbeSize];
    BoundedReader kBody(pucBody, uiLength);
    std::uint32_t uiFirstStamp = 0;
    if (!kBody.Bytes(aucProbe, sizeof(aucProbe)) || !kBody.Seek(kFirstStampOffset) ||
        !kBody.U32(uiFirstStamp)) {
        TraceShortBody(kConnectionDepartment, kTimeStampCommand, kTimeStampProbeSize, uiLength);
        return uiLength;
    }
    // The zone server stamps first; its probe goes back there, the world manager's to it.
    const bool bZone = uiFirstStamp == 0;
    LittleEndian::StoreU32(aucProbe + (bZone ? kFirstStampOffset : kSecondStampOffset),
                           timeGetTime());
    KtNetManager::SendOn(bZone ? GetZoneConnection() : GetWorldConnection(), kConnectionDepartment,
                         kTimeStampCommand, aucProbe, sizeof(aucProbe));
    return uiLength;
}

std::uint32_t GameFrameWork::OnServerNotice66(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usCode = 0;
    if (ReadCode(uiLength, pucBody, usCode) && usCode == kNoticeCode66) {
        AddSystemMessage(GetTextData2(kNoticeText66));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnChatOptions(std::uint32_t uiLength, const std::uint8_t*) {
    // The two switches and the filter level belong to the tabbed chat window, which comes with
    // the in-game window set; without it the message has no effect.
    return uiLength;
}

std::uint32_t GameFrameWork::OnRemainingTime(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint32_t uiSeconds = 0;
    if (!kBody.U32(uiSeconds)) {
        return uiLength;
    }
    const std::uint32_t uiMinutes = uiSeconds / 60;
    const std::uint32_t uiRest = uiSeconds % 60;
    char acText[kTextSize];
    if (uiMinutes == 0) {
        FormatDisplayText(acText, sizeof(acText), GetTextData2(kSecondsLeftText), uiRest);
    } else {
        FormatDisplayText(acText, sizeof(acText), GetTextData2(kMinutesLeftText), uiMinutes,
                          uiRest);
    }
    AddSystemMessage(acText);
    return uiLength;
}

std::uint32_t GameFrameWork::OnServerClock(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::int32_t aiFields[ServerClock::kCalendarFields] = {};
    for (std::int32_t& iField : aiFields) {
        if (!kBody.I32(iField)) {
            return uiLength;
        }
    }
    std::uint8_t ucOffset = 0;
    if (!kBody.U8(ucOffset)) {
        return uiLength;
    }
    ServerClock& kClock = GetServerClock();
    kClock.m_iSecond = aiFields[0];
    kClock.m_iMinute = aiFields[1];
    kClock.m_iHour = aiFields[2];
    kClock.m_iDayOfMonth = aiFields[3];
    kClock.m_iMonth = aiFields[4];
    kClock.m_iYear = aiFields[5];
    kClock.m_iWeekday = aiFields[6];
    kClock.m_iDayOfYear = aiFields[7];
    kClock.m_iDaylightSaving = aiFields[8];
    kClock.m_cGmtOffset = static_cast<std::int8_t>(ucOffset);
    LARGE_INTEGER kCounter{};
    QueryPerformanceCounter(&kCounter);
    kClock.m_llCounterAtReceipt = kCounter.QuadPart;
    kClock.m_fFrameTimeAtReceipt = GetFrameClock().m_fCurrent;
    return uiLength;
}

std::uint32_t GameFrameWork::OnNameResult96(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint16_t usCode = 0;
    if (ReadCode(uiLength, pucBody, usCode) && usCode != kSilentNameResult96) {
        AddSystemMessage(GetServerErrorText(usCode));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnNameResult98(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    char acName[Name16::kSize + 1];
    std::uint16_t usCode = 0;
    if (!kBody.Text(acName, sizeof(acName), Name16::kSize) || !kBody.U16(usCode)) {
        return uiLength;
    }
    if (usCode == kNameResultCode98) {
        char acText[kTextSize];
        FormatDisplayText(acText, sizeof(acText), GetTextData2(kNameResultText98), acName);
        AddSystemMessage(acText);
    } else {
        AddSystemMessage(GetServerErrorText(usCode));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnServerResult103(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    std::uint16_t usCode = 0;
    if (ReadCode(uiLength, pucBody, usCode)) {
        AddSystemMessage(usCode == kResultCode103 ? GetTextData2(kResultText103)
                                                  : GetServerErrorText(usCode));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnMonsterAnnounce108(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    AnnounceMonster(*this, uiLength, pucBody, kMonsterAnnounceText108);
    return uiLength;
}

std::uint32_t GameFrameWork::OnMonsterAnnounce109(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    AnnounceMonster(*this, uiLength, pucBody, kMonsterAnnounceText109);
    return uiLength;
}

std::uint32_t GameFrameWork::OnReturnToCharSelect(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    BoundedReader kBody(pucBody, uiLength);
    std::uint16_t usLoginNumber = 0;
    std::uint8_t ucCount = 0;
    if (!kBody.U16(usLoginNumber) || !kBody.U8(ucCount)) {
        TraceShortBody(kLoginDepartment, kReturnToSelectCommand, kCharListHeader, uiLength);
        return uiLength;
    }
    KtSessionInfo::Get().SetSelectedCharacterHandle(usLoginNumber);
    // Only the whole entries the body holds are taken, at most the list's five.
    const std::size_t uiHeld = kBody.Remaining() / CharListEntry::kSize;
    const std::uint32_t uiKept = static_cast<std::uint32_t>(
        std::min<std::size_t>({ucCount, uiHeld, static_cast<std::size_t>(PlayerData::kMaxChars)}));
    PlayerData::Get().SetCharList(pucBody + kCharListHeader, uiKept);
    if (KtGameConnection* pkWorld = GetWorldConnection()) {
        pkWorld->SendRequest2_13();
    }
    ReturnToCharacterSelect();
    return uiLength;
}

std::uint32_t GameFrameWork::OnLogoutNotice(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // While the world's map is a field map and the item-mall window is shown, its web page is
    // closed first; that window comes with the in-game window set.
    std::uint16_t usCode = 0;
    if (ReadCode(uiLength, pucBody, usCode) && usCode == kLoggedInElsewhereCode) {
        KtSessionInfo::Get().SetKicked(true);
    }
    return uiLength;
}

void GameFrameWork::ShowAnnounce(const char* pcText, const NiColorRGBA& kColour) {
    m_kLastAnnounceText = pcText != nullptr ? pcText : "";
    m_kLastAnnounceColour = kColour;
    m_uiAnnounceCount++;
}

ServerClock& GetServerClock() {
    static ServerClock s_kClock;
    return s_kClock;
}

void RegisterConnectionCases(GameDispatchTable& rkTable) {
    static constexpr GameDepartmentCase akCases[] = {
        {kConnectionDepartment, kQuestTimerCommand, 3, &GameFrameWork::OnQuestTimerStart},
        {kConnectionDepartment, kTimeStampCommand, GameFrameWork::kTimeStampProbeSize,
         &GameFrameWork::OnTimeStampEcho},
        {kConnectionDepartment, kNotice66Command, 2, &GameFrameWork::OnServerNotice66},
        {kConnectionDepartment, kChatOptionsCommand, 3, &GameFrameWork::OnChatOptions},
        {kConnectionDepartment, kRemainingTimeCommand, 4, &GameFrameWork::OnRemainingTime},
        {kConnectionDepartment, kServerClockCommand, ServerClock::kMessageSize,
         &GameFrameWork::OnServerClock},
        {kConnectionDepartment, kNameResult96Command, 2, &GameFrameWork::OnNameResult96},
        {kConnectionDepartment, kNameResult98Command, Name16::kSize + 2,
         &GameFrameWork::OnNameResult98},
        {kConnectionDepartment, kResult103Command, 2, &GameFrameWork::OnServerResult103},
        {kConnectionDepartment, kAnnounce108Command, kMonsterNameSize,
         &GameFrameWork::OnMonsterAnnounce108},
        {kConnectionDepartment, kAnnounce109Command, kMonsterNameSize,
         &GameFrameWork::OnMonsterAnnounce109},
        {kLoginDepartment, kReturnToSelectCommand, kCharListHeader,
         &GameFrameWork::OnReturnToCharSelect},
        {kLoginDepartment, kLogoutNoticeCommand, 2, &GameFrameWork::OnLogoutNotice},
    };
    rkTable.AddHandlers(akCases);
}
