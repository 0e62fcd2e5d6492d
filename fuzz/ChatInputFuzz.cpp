// Arbitrary chat lines into the chat entry of an entered game framework
// (fuzz/FuzzEnteredGame.h), as the chat input line hands them over. The input is:
//   u8 flags: bit 0 the administrator flag; bits 1 to 3 the chat mode's prefix: 0 none,
//             1 "/w ", 2 "/p ", 3 "/g ", 4 "/a ", 5 "/s ", 6 "/r ", 7 one read from the input
//             (u8 length, then its bytes, cut at a zero byte);
//   then lines of code page 949 bytes, each ended by a newline or the input's end (a zero
//   byte ends a line's text as it would end a window's text).
// Each line is handed in a buffer of exactly its length plus the terminator, as the entry
// modifies it in place. Whatever the client sends arrives at the peers, which read it all
// after each line; every chat request the zone peer gets holds a length of at most 127 and
// exactly that many bytes of text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/shell/KtNetConnection.h"
#include "client/ui/KtFrameWorkManager.h"
#include "fuzz/FuzzEnteredGame.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

using fuzz_entered_game::Bytes;
using fuzz_entered_game::Check;
using fuzz_entered_game::EnteredGame;
using fuzz_entered_game::TheGame;

// The chat modes' prefixes that a chat window supplies.
constexpr const char* kModePrefixes[] = {nullptr, "/w ", "/p ", "/g ", "/a ", "/s ", "/r "};
constexpr std::uint8_t kModeFromInput = 7;
// The chat request and the most text it carries.
constexpr std::uint16_t kChatDepartment = 8;
constexpr std::uint16_t kChatCommand = 1;
constexpr std::size_t kChatTextMost = 127;
// The inputs an entered framework takes before a fresh one enters: its chat history keeps
// every line the player typed, which over a long run would only grow.
constexpr std::uint32_t kInputsPerFrameWork = 4096;

// CheckChatRequests
//   Every chat request among the payloads is well formed.
void CheckChatRequests(const std::vector<Bytes>& kPayloads) {
    const std::uint16_t usChat = KtNetConnection::MakeOpcode(kChatDepartment, kChatCommand);
    for (const Bytes& kPayload : kPayloads) {
        Check(kPayload.size() >= KtNetConnection::OPCODE_SIZE, "a payload without an opcode");
        if (LittleEndian::LoadU16(kPayload.data()) != usChat) {
            continue;
        }
        Check(kPayload.size() > KtNetConnection::OPCODE_SIZE, "a chat request without a length");
        const std::size_t uiLength = kPayload[KtNetConnection::OPCODE_SIZE];
        Check(uiLength <= kChatTextMost, "a chat request longer than 127 bytes");
        Check(kPayload.size() == KtNetConnection::OPCODE_SIZE + 1 + uiLength,
              "a chat request whose length is not its text's");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDebugOutputEnabled(false);
    TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::uint32_t s_uiInputs = 0;
    if (size == 0) {
        return 0;
    }
    EnteredGame& kGame = TheGame();
    if (++s_uiInputs % kInputsPerFrameWork == 0) {
        kGame.Leave();
        kGame.Enter();
    }
    GameFrameWork& rkGame = *kGame.m_spGame;
    std::size_t uiAt = 0;
    const std::uint8_t ucFlags = data[uiAt++];
    rkGame.SetAdmin((ucFlags & 1) != 0);
    const std::uint8_t ucMode = (ucFlags >> 1) & 7;
    std::string kPrefix;
    const char* pcPrefix = nullptr;
    if (ucMode == kModeFromInput) {
        if (uiAt < size) {
            const std::size_t uiStated = data[uiAt++];
            const std::size_t uiLength = std::min(uiStated, size - uiAt);
            kPrefix.assign(reinterpret_cast<const char*>(data + uiAt), uiLength);
            kPrefix = kPrefix.substr(0, kPrefix.find('\0'));
            uiAt += uiLength;
        }
        pcPrefix = kPrefix.c_str();
    } else {
        pcPrefix = kModePrefixes[ucMode];
    }

    while (uiAt < size) {
        std::size_t uiEnd = uiAt;
        while (uiEnd < size && data[uiEnd] != '\n') {
            uiEnd++;
        }
        std::string kLine(reinterpret_cast<const char*>(data + uiAt), uiEnd - uiAt);
        kLine = kLine.substr(0, kLine.find('\0'));
        uiAt = uiEnd + 1;
        // Exactly the line and its terminator, so that a write past them is seen.
        std::vector<char> kBuffer(kLine.begin(), kLine.end());
        kBuffer.push_back('\0');
        const std::uint16_t usZoneIndex =
            kGame.m_kZone.m_spConnection->GetSocket().GetScrambleIndex();
        rkGame.OnChatInput(kBuffer.data(), pcPrefix, nullptr);
        rkGame.DispatchMessages();
        KtFrameWorkManager::GetInstance().RunCommands();
        // The peers read after every line, so that a long run of lines never fills the
        // sockets' buffers.
        std::vector<Bytes> kZoneSent = kGame.m_kZone.ReadAll(0);
        kGame.m_kZone.Unscramble(usZoneIndex, kZoneSent);
        CheckChatRequests(kZoneSent);
        kGame.m_kWorld.ReadAll(0);
    }
    rkGame.SetAdmin(false);
    kGame.Restore();
    return 0;
}
