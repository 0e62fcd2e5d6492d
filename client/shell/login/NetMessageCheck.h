#pragma once

// The checks every login-road handler runs on a server message before it reads a field: the
// body must have exactly the length its layout gives (a fixed body, or a header and a counted
// list), or at least the length of its leading fields. A refused message is logged with its
// department, command, length and the reason (never its bytes), its connection ends as failed
// so that the framework's loss path shows its box, and the handler applies nothing.

#include <cstdint>

class KtNetConnection;

// RefuseMessage
//   Logs "refused d/c (n bytes): why" and fails the connection (its socket goes at once,
//   disconnected is set and OnDisconnect runs). A null connection is only logged. Returns false.
bool RefuseMessage(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                   std::uint32_t uiCommand, std::uint32_t uiLength, const char* pcWhy);

// CheckFixedBody
//   True when uiLength is uiExpected; otherwise refuses the message (false).
bool CheckFixedBody(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                    std::uint32_t uiCommand, std::uint32_t uiLength, std::uint32_t uiExpected);

// CheckMinimumBody
//   True when uiLength is uiMinimum or more; otherwise refuses the message (false).
bool CheckMinimumBody(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                      std::uint32_t uiCommand, std::uint32_t uiLength, std::uint32_t uiMinimum);

// CheckCountedBody
//   True when uiLength is exactly uiHeader + uiCount x uiEntrySize (computed without
//   overflow); otherwise refuses the message (false).
bool CheckCountedBody(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                      std::uint32_t uiCommand, std::uint32_t uiLength, std::uint32_t uiHeader,
                      std::uint32_t uiCount, std::uint32_t uiEntrySize);
