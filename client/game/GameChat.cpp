// The chat input: each line the player enters is remembered when it is a whisper, trimmed,
// filtered, then run as a '/' command or an administrator's '$' command, or stored in the
// history and sent as chat. Beside it the three forwarders to the player character's fade.

#include <cstring>
#include <string>

#include "client/characters/MainChar.h"
#include "client/game/GameChatText.h"
#include "client/game/GameFrameWork.h"
#include "client/services/DisplayText.h"
#include "client/services/TempFormat.h"
#include "client/services/WordFilters.h"
#include "engine-ext/RdFadeNode.h"
#include "platform/system/CodePage949.h"

namespace {

constexpr char kBlank = ' ';
constexpr char kSlash = '/';
constexpr char kAdminPrefix = '$';

// IsCommandLine
//   The line begins with '/' standing as a byte of its own.
bool IsCommandLine(const char* pcLine) {
    return pcLine[0] == kSlash && IsDBCSLeadByte(static_cast<BYTE>(pcLine[0])) == 0;
}

// AddToHistory
//   A line that is not empty and not all blanks to the history.
void AddToHistory(ChatHistory& rkHistory, const char* pcLine) {
    if (pcLine[0] != '\0' && !IsAllBlanks(pcLine)) {
        rkHistory.Add(pcLine);
    }
}

// MainCharFadeNode
//   The player character's scene node when it is a fade node; null otherwise.
RdFadeNode* MainCharFadeNode() {
    if (g_PKMAINCHAR == nullptr) {
        return nullptr;
    }
    return NiDynamicCast<RdFadeNode>(g_PKMAINCHAR->GetRootNode());
}

} // namespace

void GameFrameWork::OnChatInput(char* pcText, const char* pcModePrefix, void*) {
    if (pcText == nullptr) {
        return;
    }
    if (pcText[0] == kSlash && (pcText[1] == 'w' || pcText[1] == 'W')) {
        std::memset(m_acLastWhisper, 0, sizeof(m_acLastWhisper));
        std::strncpy(m_acLastWhisper, pcText, sizeof(m_acLastWhisper) - 1);
        m_bLastWhisperValid = 1;
    }
    std::size_t uiLength = std::strlen(pcText);
    if (uiLength == 0) {
        return;
    }
    while (uiLength > 0 && pcText[uiLength - 1] == kBlank) {
        pcText[--uiLength] = '\0';
    }
    if (uiLength == 0) {
        return;
    }
    // The filter's buffer lasts until its next use, which a command may make.
    const std::string kLine = FilterChatText(pcText);
    const char* pcLine = kLine.c_str();
    if (IsCommandLine(pcLine)) {
        if (!ProcessSlashCommand(pcLine + 1)) {
            AddSystemMessageFormat(GetTextData(kUnknownCommandText));
        }
        return;
    }
    switch (pcLine[0]) {
    case kAdminPrefix:
        if (IsAdmin() && ProcessAdminCommand(pcLine + 1)) {
            return;
        }
        break;
    case '%':
    case '&':
    case '*':
        break;
    default:
        // The filter asks the server for the emotes the line names; the line stays as it is.
        ApplyEmotionFilter(pcLine);
        break;
    }
    if (pcModePrefix == nullptr || pcModePrefix[0] == '\0') {
        AddToHistory(m_kChatHistory, pcLine);
        SendChat(pcLine);
        return;
    }
    // In whisper mode the history keeps the message without the addressee.
    std::uint32_t uiPrefix = 0;
    std::uint32_t uiSpan = 0;
    if (MatchWhisperPrefix(pcModePrefix + 1, uiPrefix) && HasTwoWords(pcLine) &&
        GetFirstWordSpan(uiSpan, pcLine)) {
        m_kChatHistory.Add(pcLine + uiSpan);
    } else {
        AddToHistory(m_kChatHistory, pcLine);
    }
    const std::string kCommand = TempFormat("%s%s", pcModePrefix, pcLine);
    if (!IsCommandLine(kCommand.c_str())) {
        SendChat(pcLine);
        return;
    }
    if (ProcessSlashCommand(kCommand.c_str() + 1)) {
        return;
    }
    AddSystemMessageFormat(GetTextData(kUnknownCommandText));
    SendChat(pcLine);
}

void GameFrameWork::StopMainCharFade() {
    if (RdFadeNode* pkFade = MainCharFadeNode()) {
        pkFade->m_iFadeState = RdFadeNode::FADE_NONE;
    }
}

void GameFrameWork::StartMainCharFade() {
    if (RdFadeNode* pkFade = MainCharFadeNode()) {
        pkFade->StartFade(g_PKMAINCHAR->m_fLastUpdateTime, false);
    }
}

void GameFrameWork::StartMainCharFadeReversed() {
    if (RdFadeNode* pkFade = MainCharFadeNode()) {
        pkFade->StartFade(g_PKMAINCHAR->m_fLastUpdateTime, true);
    }
}
