#include "tools/testserver/ListenerFaults.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "tools/testserver/LineWords.h"

namespace {

constexpr const char* LISTENER_NAMES[SERVER_LISTENER_COUNT] = {"login", "worldmgr", "zone0",
                                                               "zone1"};

bool ReadNumber(std::string_view kWord, std::uint32_t uiMax, std::uint32_t& uiValue) {
    const char* pcEnd = kWord.data() + kWord.size();
    const auto kResult = std::from_chars(kWord.data(), pcEnd, uiValue);
    return !kWord.empty() && kResult.ec == std::errc() && kResult.ptr == pcEnd && uiValue <= uiMax;
}

// "after N" or "on D/C" from the words at uiAt.
bool ReadTrigger(const std::vector<std::string_view>& kWords, std::size_t uiAt,
                 FaultTrigger& kTrigger) {
    if (kWords.size() != uiAt + 2) {
        return false;
    }
    if (kWords[uiAt] == "after") {
        kTrigger.eKind = FaultTrigger::Kind::AfterCount;
        return ReadNumber(kWords[uiAt + 1], 0xFFFFFFFFu, kTrigger.uiCount);
    }
    if (kWords[uiAt] == "on") {
        kTrigger.eKind = FaultTrigger::Kind::OnOpcode;
        return ParseOpcodeText(kWords[uiAt + 1], kTrigger.usOpcode);
    }
    return false;
}

bool ReadGarbageKind(std::string_view kWord, GarbageKind& eKind) {
    struct Name {
        const char* pcName;
        GarbageKind eKind;
    };
    constexpr Name NAMES[] = {{"random", GarbageKind::Random},
                              {"short", GarbageKind::Short},
                              {"long", GarbageKind::Long},
                              {"empty", GarbageKind::Empty},
                              {"overlong", GarbageKind::OverLong}};
    for (const Name& kName : NAMES) {
        if (kWord == kName.pcName) {
            eKind = kName.eKind;
            return true;
        }
    }
    return false;
}

} // namespace

const char* GetListenerName(ServerListener eListener) {
    return LISTENER_NAMES[static_cast<std::size_t>(eListener)];
}

bool FindListener(std::string_view kName, ServerListener& eListener) {
    for (std::size_t i = 0; i < SERVER_LISTENER_COUNT; i++) {
        if (kName == LISTENER_NAMES[i]) {
            eListener = static_cast<ServerListener>(i);
            return true;
        }
    }
    return false;
}

bool FaultTrigger::Matches(std::uint32_t uiTaken, std::uint16_t usMessageOpcode) const {
    switch (eKind) {
    case Kind::AfterCount:
        return uiTaken == uiCount;
    case Kind::OnOpcode:
        return uiTaken > 0 && usMessageOpcode == usOpcode;
    case Kind::Never:
        break;
    }
    return false;
}

bool ParseOpcodeText(std::string_view kText, std::uint16_t& usOpcode) {
    const std::size_t uiSlash = kText.find('/');
    std::uint32_t uiDepartment = 0;
    std::uint32_t uiCommand = 0;
    if (uiSlash == std::string_view::npos ||
        !ReadNumber(kText.substr(0, uiSlash), 63, uiDepartment) ||
        !ReadNumber(kText.substr(uiSlash + 1), 1023, uiCommand)) {
        return false;
    }
    usOpcode = static_cast<std::uint16_t>(uiDepartment << 10 | uiCommand);
    return true;
}

namespace {

// ReadClock
//   "HH:MM:SS" with an hour below 24 and minutes and seconds below 60.
bool ReadClock(std::string_view kWord, std::array<std::uint8_t, 3>& aucClock) {
    constexpr std::uint32_t kLimits[3] = {23, 59, 59};
    for (std::size_t i = 0; i < aucClock.size(); i++) {
        const std::size_t uiColon = i + 1 < aucClock.size() ? kWord.find(':') : kWord.size();
        std::uint32_t uiValue = 0;
        if (uiColon == std::string_view::npos ||
            !ReadNumber(kWord.substr(0, uiColon), kLimits[i], uiValue)) {
            return false;
        }
        aucClock[i] = static_cast<std::uint8_t>(uiValue);
        kWord.remove_prefix(std::min(kWord.size(), uiColon + 1));
    }
    return true;
}

} // namespace

bool FaultScript::AddLine(std::string_view kLine, std::string& kError) {
    const std::vector<std::string_view> kWords = SplitWords(kLine);
    ServerListener eListener = ServerListener::Login;
    if (kWords.size() < 2 || !FindListener(kWords[0], eListener)) {
        kError = "a fault starts with login, worldmgr, zone0 or zone1 and an action";
        return false;
    }
    ListenerFaults& kFaults = m_akListeners[static_cast<std::size_t>(eListener)];
    const std::string_view kAction = kWords[1];
    bool bGood = false;
    if (kAction == "close") {
        bGood = ReadTrigger(kWords, 2, kFaults.kClose);
    } else if (kAction == "reset") {
        bGood = ReadTrigger(kWords, 2, kFaults.kReset);
    } else if (kAction == "delay") {
        bGood = kWords.size() == 3 && ReadNumber(kWords[2], MAX_DELAY_MS, kFaults.uiDelayMs);
    } else if (kAction == "silent") {
        bGood = kWords.size() == 2;
        kFaults.bSilent = true;
    } else if (kAction == "refuse") {
        bGood = kWords.size() == 2;
        kFaults.bRefuse = true;
    } else if (kAction == "garbage") {
        GarbageFault kGarbage;
        bGood = kWords.size() >= 3 && ReadGarbageKind(kWords[2], kGarbage.eKind) &&
                ReadTrigger(kWords, 3, kGarbage.kTrigger);
        if (bGood) {
            kFaults.kGarbage.push_back(kGarbage);
        }
    } else if (kAction == "clock") {
        bGood = kWords.size() == 3 && ReadClock(kWords[2], kFaults.aucClock);
        kFaults.bFixedClock = bGood;
    } else if (kAction == "heartbeat") {
        if (kWords.size() == 3 && kWords[2] == "first") {
            kFaults.bHeartbeatFirst = true;
            bGood = true;
        } else {
            bGood = kWords.size() == 4 && kWords[2] == "every" &&
                    ReadNumber(kWords[3], 0xFFFFFFFFu, kFaults.uiHeartbeatEveryMs) &&
                    kFaults.uiHeartbeatEveryMs >= MIN_HEARTBEAT_MS;
        }
    }
    if (!bGood) {
        kError = "bad fault '" + std::string(kLine) + "'";
    }
    return bGood;
}

bool FaultScript::AddDataFileLines(std::string_view kText, std::string& kError) {
    std::size_t uiLineNumber = 0;
    std::size_t uiAt = 0;
    while (uiAt <= kText.size()) {
        std::size_t uiEnd = kText.find('\n', uiAt);
        if (uiEnd == std::string_view::npos) {
            uiEnd = kText.size();
        }
        std::string_view kLine = kText.substr(uiAt, uiEnd - uiAt);
        uiLineNumber++;
        uiAt = uiEnd + 1;
        const std::size_t uiComment = kLine.find('#');
        if (uiComment != std::string_view::npos) {
            kLine = kLine.substr(0, uiComment);
        }
        const std::vector<std::string_view> kWords = SplitWords(kLine);
        if (kWords.empty() || kWords[0] != "fault") {
            continue;
        }
        const std::size_t uiRest = static_cast<std::size_t>(kWords[0].data() + 5 - kLine.data());
        std::string kReason;
        if (!AddLine(kLine.substr(uiRest), kReason)) {
            kError = "line " + std::to_string(uiLineNumber) + ": " + kReason;
            return false;
        }
    }
    return true;
}
