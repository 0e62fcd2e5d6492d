// The player's '/' commands: the chat-channel prefixes (party, guild, academy, whisper, reply,
// shout), the party invitation, the friend request and the character actions (attack, loot,
// trade, follow, assist, auto-run). The keywords are tried in the order of the table below; the
// first that matches wins, and only an unmatched command answers false.

#include <cstdint>
#include <cstring>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/ChatHistory.h"
#include "client/game/GameChatText.h"
#include "client/game/GameFrameWork.h"
#include "client/services/DisplayText.h"
#include "client/services/Name16.h"
#include "client/shell/KtFrameClock.h"
#include "platform/system/CodePage949.h"

namespace {

// The room of the whisper's name buffer; a longer first word is cut there and refused.
constexpr std::size_t kWhisperWordSize = 256;
// The follow timer's interval that "stick" restarts it with.
constexpr float kStickFollowInterval = 1.0f;
// "trade" takes its name from the seventh byte of the command: the keyword and the one byte
// after it are skipped unread.
constexpr std::size_t kTradeNameOffset = 6;

// LowerAscii
//   The byte with an ASCII capital made small; every other byte as it is.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// MatchWord
//   A literal word keyword at the start of the command: its argument into rpcArgument.
bool MatchWord(const char* pcCommand, const char* pcKeyword, const char*& rpcArgument) {
    if (!GameFrameWork::BeginsWithKeyword(pcCommand, pcKeyword)) {
        return false;
    }
    rpcArgument = GameFrameWork::SkipCommandWord(pcCommand + std::strlen(pcKeyword));
    return true;
}

// MatchTextWord
//   A display-text word keyword (no text: no match): its argument into rpcArgument.
bool MatchTextWord(const char* pcCommand, std::uint32_t uiTextId, const char*& rpcArgument) {
    std::uint32_t uiLength = 0;
    if (!MatchTextKeyword(uiTextId, pcCommand, uiLength)) {
        return false;
    }
    rpcArgument = GameFrameWork::SkipCommandWord(pcCommand + uiLength);
    return true;
}

// A prefix test of the chat text operations.
using PrefixTest = bool (*)(const char* pcText, std::uint32_t& ruiLength);

// MatchPrefix
//   A channel prefix ("p " and the like) at the start of the command: its argument, past the
//   blanks after the prefix, into rpcArgument (empty when the prefix ends the text).
bool MatchPrefix(const char* pcCommand, PrefixTest pfnTest, const char*& rpcArgument) {
    std::uint32_t uiLength = 0;
    if (!pfnTest(pcCommand, uiLength)) {
        return false;
    }
    rpcArgument = pcCommand + uiLength;
    SkipBlanks(rpcArgument);
    return true;
}

bool IsEmpty(const char* pcText) {
    return pcText[0] == '\0';
}

} // namespace

bool GameFrameWork::BeginsWithKeyword(const char* pcText, const char* pcKeyword) {
    for (std::size_t i = 0; pcKeyword[i] != '\0'; ++i) {
        if (pcText[i] == '\0' || LowerAscii(pcText[i]) != LowerAscii(pcKeyword[i])) {
            return false;
        }
    }
    return true;
}

const char* GameFrameWork::SkipCommandWord(const char* pcText) {
    while (*pcText != '\0' && *pcText != ' ') {
        if (IsDBCSLeadByte(static_cast<BYTE>(*pcText)) && pcText[1] != '\0') {
            ++pcText;
        }
        ++pcText;
    }
    SkipBlanks(pcText);
    return pcText;
}

bool GameFrameWork::ProcessSlashCommand(const char* pcCommand) {
    if (pcCommand == nullptr) {
        return false;
    }
    const char* pcArgument = nullptr;
    std::uint32_t uiLength = 0;
    MainChar* pkPlayer = g_PKMAINCHAR;
    Char* pkTarget = pkPlayer != nullptr ? pkPlayer->m_pTargetChar : nullptr;

    // Party management: the invitation by name, leaving, removing a member and handing over
    // the leadership.
    if (MatchTextWord(pcCommand, kSlashPartyInviteText, pcArgument) ||
        MatchWord(pcCommand, "contract", pcArgument)) {
        if (!IsEmpty(pcArgument)) {
            SendPartyInvite(pcArgument);
        }
        return true;
    }
    // Leaving, removing and the leadership are refused or sent by the party record's answers
    // (its member count and members); they come with that record and its window.
    if (MatchTextWord(pcCommand, kSlashPartyLeaveText, pcArgument) ||
        MatchTextWord(pcCommand, kSlashPartyKickText, pcArgument) ||
        MatchTextWord(pcCommand, kSlashPartyLeaderText, pcArgument)) {
        return true;
    }

    // The chat channels.
    if (MatchPrefix(pcCommand, MatchPartyPrefix, pcArgument)) {
        if (!IsEmpty(pcArgument)) {
            SendChannelText20(pcArgument);
        }
        return true;
    }
    if (MatchPrefix(pcCommand, MatchGuildPrefix, pcArgument)) {
        if (!IsEmpty(pcArgument)) {
            SendGuildChat(pcArgument);
        }
        return true;
    }
    if (MatchPrefix(pcCommand, MatchAcademyPrefix, pcArgument)) {
        if (!IsEmpty(pcArgument)) {
            SendAcademyChat(pcArgument);
        }
        return true;
    }
    if (MatchPrefix(pcCommand, MatchWhisperPrefix, pcArgument)) {
        if (!IsEmpty(pcArgument)) {
            WhisperFromCommand(pcArgument);
        }
        return true;
    }
    if (MatchPrefix(pcCommand, MatchReplyPrefix, pcArgument)) {
        if (!IsEmpty(pcArgument)) {
            ReplyFromCommand(pcArgument);
        }
        return true;
    }
    if (MatchWord(pcCommand, "friendship", pcArgument)) {
        if (!IsEmpty(pcArgument)) {
            SendFriendRequest1(Name16(pcArgument));
        }
        return true;
    }
    if (MatchPrefix(pcCommand, MatchShoutPrefix, pcArgument)) {
        if (!IsEmpty(pcArgument)) {
            SendChannelText30(pcArgument);
        }
        return true;
    }

    // The character actions: the keyword over its own length, the rest ignored.
    if (BeginsWithKeyword(pcCommand, "attack")) {
        if (pkPlayer != nullptr) {
            InteractWithChar(pkTarget);
        }
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "looting")) {
        StartLooting(0);
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "trade")) {
        if (std::strlen(pcCommand) > kTradeNameOffset) {
            Char* pkOther = CharManager::GetInstance().FindByName(pcCommand + kTradeNameOffset);
            if (pkOther != nullptr && pkOther->IsPlayer()) {
                RequestTrade(pkOther);
            }
        }
        return true;
    }
    // "whisper" and a blank open the tabbed chat window's input with "/w " and the name; the
    // input comes with that window.
    if (BeginsWithKeyword(pcCommand, "whisper")) {
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "stick")) {
        if (pkPlayer != nullptr) {
            const float fNow = GetFrameClock().m_fCurrent;
            m_kFollowTimer.m_fInterval = kStickFollowInterval;
            m_kFollowTimer.Start(fNow);
            FollowChar(pkTarget, true, fNow);
        }
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "assist")) {
        AssistTarget();
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "autorun")) {
        ToggleAutoRun();
        return true;
    }
    if (MatchNoticePrefix(pcCommand, uiLength)) {
        return true;
    }
    // The HP and SP soul stones are used through the status window, and "Ignore" adds to the
    // chat block list: they come with those windows.
    if (BeginsWithKeyword(pcCommand, "HPSton") || BeginsWithKeyword(pcCommand, "SPSton") ||
        BeginsWithKeyword(pcCommand, "Ignore")) {
        return true;
    }
    return false;
}

void GameFrameWork::WhisperFromCommand(const char* pcArgument) {
    char acWord[kWhisperWordSize];
    std::uint32_t uiCount = 0;
    CopyWord(pcArgument, acWord, sizeof(acWord), uiCount);
    if (uiCount == 0 || uiCount > Name16::kSize) {
        AddSystemMessage(GetTextData(kWhisperNameInvalidText));
        return;
    }
    const Name16 kPartner(acWord);
    const char* pcMessage = pcArgument + uiCount;
    if (IsEmpty(pcMessage) || IsAllBlanks(pcMessage)) {
        return;
    }
    SkipBlanks(pcMessage);
    SendWhisper(kPartner, pcMessage);
    GetWhisperRecall().AddPartner(kPartner);
}

void GameFrameWork::ReplyFromCommand(const char* pcMessage) {
    const Name16 kPartner(g_kLastWhisperPartner.GetText().c_str());
    if (kPartner.IsEmpty()) {
        AddSystemMessage(GetTextData(kReplyNoPartnerText));
        return;
    }
    SendWhisper(kPartner, pcMessage);
    GetWhisperRecall().AddPartner(kPartner);
}
