/*
 * Checks the length of a received message body before a handler reads it. Each check returns true
 * on a match; otherwise it words the reason and hands over to RefuseMessage, which writes a debug
 * line and fails the connection.
 */
#include "client/shell/login/NetMessageCheck.h"

#include <cstdio>

#include "client/shell/KtNetConnection.h"
#include "platform/system/DebugOutput.h"

namespace {

// The connection keeps its failure path for its own kinds; a refused message needs the same
// path, so this names it through a kind of connection.
class RefusingConnection : public KtNetConnection {
public:
    // FailConnection is named through the derived class to satisfy its access rule, yet the member
    // pointer applies to a plain KtNetConnection; no RefusingConnection object is ever made.
    static void Fail(KtNetConnection& kConnection) {
        (kConnection.*(&RefusingConnection::FailConnection))();
    }
};

} // namespace

// The result is always false, so a check can return it directly. A null connection still gets the
// debug line, and a long reason is cut to the buffer.
bool RefuseMessage(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                   std::uint32_t uiCommand, std::uint32_t uiLength, const char* pcWhy) {
    char acLine[256];
    std::snprintf(acLine, sizeof(acLine), "refused %u/%u (%u bytes): %s\n", uiDepartment, uiCommand,
                  uiLength, pcWhy != nullptr ? pcWhy : "");
    OutputDebugStringA(acLine);
    if (pkConnection != nullptr) {
        RefusingConnection::Fail(*pkConnection);
    }
    return false;
}

bool CheckFixedBody(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                    std::uint32_t uiCommand, std::uint32_t uiLength, std::uint32_t uiExpected) {
    if (uiLength == uiExpected) {
        return true;
    }
    char acWhy[96];
    std::snprintf(acWhy, sizeof(acWhy), "a body of %u bytes expected", uiExpected);
    return RefuseMessage(pkConnection, uiDepartment, uiCommand, uiLength, acWhy);
}

// Longer bodies pass, so this only proves that a header can be read.
bool CheckMinimumBody(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                      std::uint32_t uiCommand, std::uint32_t uiLength, std::uint32_t uiMinimum) {
    if (uiLength >= uiMinimum) {
        return true;
    }
    char acWhy[96];
    std::snprintf(acWhy, sizeof(acWhy), "a body of at least %u bytes expected", uiMinimum);
    return RefuseMessage(pkConnection, uiDepartment, uiCommand, uiLength, acWhy);
}

bool CheckCountedBody(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                      std::uint32_t uiCommand, std::uint32_t uiLength, std::uint32_t uiHeader,
                      std::uint32_t uiCount, std::uint32_t uiEntrySize) {
    // The sum is made in 64 bits because a 32-bit product could wrap: 65536 x 65536 would become 0
    // and let a bare header pass. Five entries of 121 bytes after a 3-byte header need 608.
    const std::uint64_t ulExpected =
        static_cast<std::uint64_t>(uiHeader) +
        static_cast<std::uint64_t>(uiCount) * static_cast<std::uint64_t>(uiEntrySize);
    if (ulExpected == uiLength) {
        return true;
    }
    char acWhy[128];
    std::snprintf(acWhy, sizeof(acWhy), "%u + %u x %u bytes expected", uiHeader, uiCount,
                  uiEntrySize);
    return RefuseMessage(pkConnection, uiDepartment, uiCommand, uiLength, acWhy);
}
