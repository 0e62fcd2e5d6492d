#pragma once

// What the item windows' tests share: a request as the framework's send saw it, a framework
// message as the window posted it, and the system-message lines recorded by the hook
// RecordSystemLine (SetSystemMessageHook).

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace itemwintest {

using Bytes = std::vector<std::uint8_t>;

// A request: department, command and body.
struct Sent {
    std::uint16_t m_usDepartment;
    std::uint16_t m_usCommand;
    Bytes m_kBody;
    bool operator==(const Sent&) const = default;
};

inline void PrintTo(const Sent& kSent, std::ostream* pkOut) {
    *pkOut << kSent.m_usDepartment << "/" << kSent.m_usCommand << " {";
    for (const std::uint8_t ucByte : kSent.m_kBody) {
        *pkOut << " " << static_cast<unsigned>(ucByte);
    }
    *pkOut << " }";
}

// A framework message and its two parameters.
struct Posted {
    std::uint32_t m_uiMessage, m_uiA, m_uiB;
    bool operator==(const Posted&) const = default;
};

inline void PrintTo(const Posted& kPosted, std::ostream* pkOut) {
    *pkOut << kPosted.m_uiMessage << "(" << kPosted.m_uiA << ", " << kPosted.m_uiB << ")";
}

// SystemLines / RecordSystemLine
//   The lines the hook recorded, oldest first; the hook (null reads as empty).
inline std::vector<std::string>& SystemLines() {
    static std::vector<std::string> s_kLines;
    return s_kLines;
}

inline void RecordSystemLine(const char* pcText) {
    SystemLines().emplace_back(pcText != nullptr ? pcText : "");
}

} // namespace itemwintest
