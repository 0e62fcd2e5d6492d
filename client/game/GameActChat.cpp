// The department-8 communication messages: ordinary chat, whispers received, sent and failed,
// party chat and its failure, shouts and server notices. Each handler reads its fields through
// a bounded reader, writes the finished lines to the chat lines and the speech balloons, and
// answers the whole body as consumed. A stated text length beyond the body drops the message
// with one trace line; the connection stays.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameChatText.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint16_t kActDepartment = 8;
constexpr std::uint16_t kChatCommand = 2;
constexpr std::uint16_t kWhisperCommand = 13;
constexpr std::uint16_t kWhisperFailedCommand = 14;
constexpr std::uint16_t kWhisperSentCommand = 15;
constexpr std::uint16_t kNoticeCommand = 17;
constexpr std::uint16_t kPartyChatCommand = 21;
constexpr std::uint16_t kPartyChatFailedCommand = 22;
constexpr std::uint16_t kShoutCommand = 31;

// The flag bits of chat, whispers and shouts.
constexpr std::uint8_t kFlaggedBit = 0x01;
constexpr std::uint8_t kChatWindowsBit = 0x02;
constexpr std::uint8_t kMonsterShoutBit = 0x02;

// A text's room: every u8 length fits, terminator included.
constexpr std::size_t kTextRoom = 256;
// The formatted "[name] : text" line.
constexpr std::size_t kLineRoom = 256;
constexpr const char kSpeakerLineFormat[] = "[%s] : %s";

// The whisper failures that show a text: the code, the table (1 or 2) and the text.
struct CodeText {
    std::uint16_t usCode;
    std::uint8_t ucTable;
    std::uint32_t uiText;
};
constexpr CodeText kWhisperFailures[] = {
    {3945, 1, 0x4CB87A75},
    {3946, 1, 0x8BC37FD3},
    {3948, 2, 0xC10ADD20},
};
// The party-chat failures: 1984 shows nothing, 1985 a text of its own, any other code the
// general one.
constexpr std::uint16_t kPartyChatSilentCode = 1984;
constexpr std::uint16_t kPartyChatNoPartyCode = 1985;
constexpr std::uint32_t kPartyChatNoPartyText = 0xA300D0D3;
constexpr std::uint32_t kPartyChatFailedText = 0x88A89689;

// The notice line's display text (a format with one text).
constexpr std::uint32_t kNoticeText = 0x3830508A;
// A monster's shout goes to every chat window in the shout category.
constexpr std::uint32_t kMonsterShoutCategory = 2;
// "MobInfo.brn": the monster's name.
constexpr std::size_t kMobNameOffset = 34;

// IsSpeakerBlocked
//   Whether the player has blocked the speaker's chat. The block list comes with its window;
//   until then no speaker is blocked.
bool IsSpeakerBlocked(const Name16&) {
    return false;
}

// TraceLengthBeyondBody
//   The one trace line of a message whose stated text length runs past its body.
void TraceLengthBeyondBody(std::uint16_t usCommand, std::uint32_t uiStated,
                           std::size_t uiRemaining) {
    char acLine[112];
    std::snprintf(acLine, sizeof(acLine),
                  "game message %u/%u: a text of %u bytes runs past the body (%zu left)\n",
                  static_cast<unsigned>(kActDepartment), static_cast<unsigned>(usCommand), uiStated,
                  uiRemaining);
    OutputDebugStringA(acLine);
}

// ReadStatedText
//   The uiLength bytes of text at the reader into the zeroed acText, terminated; false (one
//   trace line) when the body holds fewer.
bool ReadStatedText(BoundedReader& kReader, std::uint16_t usCommand, std::uint32_t uiLength,
                    char (&acText)[kTextRoom]) {
    std::memset(acText, 0, sizeof(acText));
    if (uiLength >= kTextRoom || !kReader.Bytes(acText, uiLength)) {
        TraceLengthBeyondBody(usCommand, uiLength, kReader.Remaining());
        return false;
    }
    return true;
}

// ClampedLength
//   A whisper's, sent whisper's or party line's length: values above 128 count as 128.
std::uint32_t ClampedLength(std::uint8_t ucLength) {
    return std::min<std::uint32_t>(ucLength, GameFrameWork::kChatTextLimit);
}

// IsChatLength
//   Whether a chat or shout length is 1 to 128; other lengths drop the line.
bool IsChatLength(std::uint8_t ucLength) {
    return ucLength != 0 && ucLength <= GameFrameWork::kChatTextLimit;
}

// ReadName
//   The 16-byte name field at the reader; false when the body is shorter.
bool ReadName(BoundedReader& kReader, Name16& kName) {
    std::uint8_t aucName[Name16::kSize];
    if (!kReader.Bytes(aucName, sizeof(aucName))) {
        return false;
    }
    kName.Read(aucName);
    return true;
}

// FormatSpeakerLine
//   "[name] : text" into acLine, cut to fit.
void FormatSpeakerLine(char (&acLine)[kLineRoom], const char* pcName, const char* pcText) {
    if (std::snprintf(acLine, sizeof(acLine), kSpeakerLineFormat, pcName, pcText) < 0) {
        acLine[0] = '\0';
    }
}

// ShowBalloonOverName
//   The text in a balloon over the character of the name, when one is known.
void ShowBalloonOverName(const char* pcName, const char* pcText) {
    if (const Char* pkChar = CharManager::GetInstance().FindByName(pcName)) {
        HeadUpTextManager::GetInstance().ShowChatBalloon(pkChar->GetHandle(), pcText);
    }
}

// MonsterName
//   The name of the monster's "MobInfo.brn" row (up to 128 bytes, within the row) into acName;
//   false for an id without a row or a row that ends before its name.
bool MonsterName(std::uint16_t usMobId, char (&acName)[GameFrameWork::kChatTextLimit + 1]) {
    const std::uint8_t* pucRow = GetMobInfo(usMobId);
    if (pucRow == nullptr) {
        return false;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    if (!kRow.Seek(kMobNameOffset)) {
        return false;
    }
    const std::size_t uiField =
        std::min<std::size_t>(kRow.Remaining(), GameFrameWork::kChatTextLimit);
    return uiField > 0 && kRow.Text(acName, sizeof(acName), uiField);
}

} // namespace

std::uint32_t GameFrameWork::OnActChat(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucLength = 0;
    std::uint8_t ucFlags = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucLength) || !kReader.U8(ucFlags)) {
        return uiLength;
    }
    // 1. A speaker the client does not hold is asked for; the line is dropped.
    const Char* pkSpeaker = FindCharOrRequest(usHandle, kActDepartment, kChatCommand);
    if (pkSpeaker == nullptr) {
        return uiLength;
    }
    // 2.
    const Name16 kName(pkSpeaker->GetName());
    if (IsSpeakerBlocked(kName)) {
        return uiLength;
    }
    // 3.
    char acText[kTextRoom];
    if (!IsChatLength(ucLength) || !ReadStatedText(kReader, kChatCommand, ucLength, acText)) {
        return uiLength;
    }
    // 4-5.
    char acLine[kLineRoom];
    FormatSpeakerLine(acLine, kName.GetText().c_str(), acText);
    if ((ucFlags & kChatWindowsBit) != 0) {
        const bool bOwn = g_PKMAINCHAR != nullptr && usHandle == g_PKMAINCHAR->GetHandle();
        if ((ucFlags & kFlaggedBit) == 0) {
            bOwn ? AddOwnChatLine(acLine) : AddOthersChatLine(acLine);
        } else {
            bOwn ? AddOwnFlaggedChatLine(acLine) : AddOthersFlaggedChatLine(acLine);
        }
    }
    // 6. The balloon stands in every case, the chat windows' line or not.
    HeadUpTextManager::GetInstance().ShowChatBalloon(usHandle, acText);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActWhisper(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    Name16 kSender;
    std::uint8_t ucFlags = 0;
    std::uint8_t ucLength = 0;
    char acText[kTextRoom];
    if (!ReadName(kReader, kSender) || !kReader.U8(ucFlags) || !kReader.U8(ucLength) ||
        !ReadStatedText(kReader, kWhisperCommand, ClampedLength(ucLength), acText)) {
        return uiLength;
    }
    // 1.
    if (IsSpeakerBlocked(kSender)) {
        return uiLength;
    }
    // 2.
    if ((ucFlags & kFlaggedBit) != 0) {
        AddFlaggedWhisperFromLine(kSender, acText);
    } else {
        AddWhisperFromLine(kSender, acText);
    }
    // 3-4. Before any whisper was shown (whispers refused from the start) there is no partner
    // to recall.
    AddRecentWhisperName(kSender);
    if (!g_kLastWhisperPartner.IsEmpty()) {
        GetWhisperRecall().AddPartner(g_kLastWhisperPartner);
    }
    // 5. The signal of a new whisper comes with the tabbed chat window's whisper view.
    return uiLength;
}

std::uint32_t GameFrameWork::OnActWhisperFailed(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usCode = 0;
    if (!kReader.U16(usCode)) {
        return uiLength;
    }
    for (const CodeText& kFailure : kWhisperFailures) {
        if (kFailure.usCode == usCode) {
            AddSystemMessage(kFailure.ucTable == 2 ? GetTextData2(kFailure.uiText)
                                                   : GetTextData(kFailure.uiText));
            break;
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnActWhisperSent(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    Name16 kReceiver;
    std::uint8_t ucLength = 0;
    char acText[kTextRoom];
    if (!ReadName(kReader, kReceiver) || !kReader.U8(ucLength) ||
        !ReadStatedText(kReader, kWhisperSentCommand, ClampedLength(ucLength), acText)) {
        return uiLength;
    }
    AddWhisperToLine(kReceiver, acText);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActNotice(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucLength = 0;
    char acText[kTextRoom];
    if (!kReader.U8(ucLength) || ucLength == 0) {
        return uiLength;
    }
    // 1.
    if (!ReadStatedText(kReader, kNoticeCommand, ucLength, acText)) {
        return uiLength;
    }
    // 2. The administrator notice counts only as the answer to this client's own query;
    // every notice ends the query, so the same text at any other time changes nothing.
    const bool bAnswer = IsAdminQueryPending(GetFrameClock().m_fCurrent);
    m_bAdminQueryPending = 0;
    if (bAnswer && std::strcmp(acText, KtSessionInfo::Get().GetAdminNotice()) == 0) {
        m_bAdmin = 1;
    }
    // 3.
    char acNotice[kLineRoom];
    FormatDisplayText(acNotice, sizeof(acNotice), GetTextData(kNoticeText), acText);
    // 4. The announce window's notice mode comes with the window.
    NiColorRGBA kColour;
    ShowAnnounce(acNotice, GetColorInfo(kColour, kAnnounceColour));
    // 5.
    AddNoticeMessage(acNotice);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActPartyChat(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    Name16 kSpeaker;
    std::uint8_t ucLength = 0;
    char acText[kTextRoom];
    if (!ReadName(kReader, kSpeaker) || !kReader.U8(ucLength) ||
        !ReadStatedText(kReader, kPartyChatCommand, ClampedLength(ucLength), acText)) {
        return uiLength;
    }
    if (IsSpeakerBlocked(kSpeaker)) {
        return uiLength;
    }
    AddPartyChatLine(kSpeaker, acText);
    return uiLength;
}

std::uint32_t GameFrameWork::OnActPartyChatFailed(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usCode = 0;
    if (!kReader.U16(usCode) || usCode == kPartyChatSilentCode) {
        return uiLength;
    }
    AddSystemMessage(GetTextData(usCode == kPartyChatNoPartyCode ? kPartyChatNoPartyText
                                                                 : kPartyChatFailedText));
    return uiLength;
}

std::uint32_t GameFrameWork::OnActShout(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t aucShouter[Name16::kSize];
    std::uint8_t ucFlags = 0;
    std::uint8_t ucLength = 0;
    if (!kReader.Bytes(aucShouter, sizeof(aucShouter)) || !kReader.U8(ucFlags) ||
        !kReader.U8(ucLength)) {
        return uiLength;
    }
    // 1.
    char acText[kTextRoom];
    if (!IsChatLength(ucLength) || !ReadStatedText(kReader, kShoutCommand, ucLength, acText)) {
        return uiLength;
    }
    if ((ucFlags & kMonsterShoutBit) != 0) {
        // 2. A monster's shout: its name from its row, to every window without the hidden test.
        char acName[kChatTextLimit + 1] = {};
        if (!MonsterName(LittleEndian::LoadU16(aucShouter), acName)) {
            return uiLength;
        }
        char acLine[kLineRoom];
        FormatSpeakerLine(acLine, acName, acText);
        AddChatLine(ChatLineWindow::Tabbed, kMonsterShoutCategory, acLine);
        AddChatLine(ChatLineWindow::SystemMessages, kMonsterShoutCategory, acLine);
        ShowBalloonOverName(acName, acText);
        return uiLength;
    }
    // 3. A player's shout.
    Name16 kShouter;
    kShouter.Read(aucShouter);
    if (IsSpeakerBlocked(kShouter)) {
        return uiLength;
    }
    if ((ucFlags & kFlaggedBit) != 0) {
        AddShoutLineTabbed(kShouter, acText);
    } else {
        AddShoutLine(kShouter, acText);
    }
    ShowBalloonOverName(kShouter.GetText().c_str(), acText);
    return uiLength;
}

void GameFrameWork::StartAdminQuery(float fTime) {
    m_bAdminQueryPending = 1;
    m_fAdminQueryTime = fTime;
}

bool GameFrameWork::IsAdminQueryPending(float fTime) const {
    // A clock behind the query's time (a new clock) ends the wait as well.
    return m_bAdminQueryPending != 0 && fTime >= m_fAdminQueryTime &&
           fTime - m_fAdminQueryTime <= kAdminQueryWait;
}

void RegisterActChatCases(GameDispatchTable& rkTable) {
    static constexpr GameHandlerCase akCases[] = {
        {kChatCommand, 4, &GameFrameWork::OnActChat},
        {kWhisperCommand, Name16::kSize + 2, &GameFrameWork::OnActWhisper},
        {kWhisperFailedCommand, 2, &GameFrameWork::OnActWhisperFailed},
        {kWhisperSentCommand, Name16::kSize + 1, &GameFrameWork::OnActWhisperSent},
        {kNoticeCommand, 1, &GameFrameWork::OnActNotice},
        {kPartyChatCommand, Name16::kSize + 1, &GameFrameWork::OnActPartyChat},
        {kPartyChatFailedCommand, 2, &GameFrameWork::OnActPartyChatFailed},
        {kShoutCommand, Name16::kSize + 2, &GameFrameWork::OnActShout},
    };
    rkTable.AddHandlers(kActDepartment, akCases);
}
