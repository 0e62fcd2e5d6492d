/*
 * Maps a message's department and command to one registered case and runs it. The adding functions
 * fill in a case and pass it to Add, which refuses keys out of range or already taken, so the
 * first registration of a key wins. Cases sit in one vector, and an index per department leads to
 * them. DispatchGameMessage finds the case and checks the body length before it calls the handler
 * or inline function.
 */
#include "client/game/GameDispatch.h"

#include <cstdio>

#include "client/game/GameFrameWork.h"
#include "platform/system/DebugOutput.h"

bool GameDispatchTable::AddHandler(std::uint16_t usDepartment, std::uint16_t usCommand,
                                   std::uint32_t uiLeastBody, GameMessageHandler pfnHandler) {
    GameMessageCase kCase;
    kCase.m_usDepartment = usDepartment;
    kCase.m_usCommand = usCommand;
    kCase.m_eKind = GameMessageCase::KIND_HANDLER;
    kCase.m_uiLeastBody = uiLeastBody;
    kCase.m_pfnHandler = pfnHandler;
    // A null pointer is refused before the table is touched, so the dispatch can call a stored one
    // without testing it.
    return pfnHandler != nullptr && Add(kCase);
}

bool GameDispatchTable::AddInline(std::uint16_t usDepartment, std::uint16_t usCommand,
                                  std::uint32_t uiLeastBody, GameInlineCase pfnInline) {
    GameMessageCase kCase;
    kCase.m_usDepartment = usDepartment;
    kCase.m_usCommand = usCommand;
    kCase.m_eKind = GameMessageCase::KIND_INLINE;
    kCase.m_uiLeastBody = uiLeastBody;
    kCase.m_pfnInline = pfnInline;
    return pfnInline != nullptr && Add(kCase);
}

bool GameDispatchTable::AddIgnored(std::uint16_t usDepartment, std::uint16_t usCommand) {
    GameMessageCase kCase;
    kCase.m_usDepartment = usDepartment;
    kCase.m_usCommand = usCommand;
    kCase.m_eKind = GameMessageCase::KIND_IGNORE;
    return Add(kCase);
}

void GameDispatchTable::AddHandlers(std::uint16_t usDepartment,
                                    std::span<const GameHandlerCase> kCases) {
    for (const GameHandlerCase& kCase : kCases) {
        // The result is dropped: a refused case is skipped silently and the rest are still added.
        AddHandler(usDepartment, kCase.usCommand, kCase.uiLeastBody, kCase.pfnHandler);
    }
}

void GameDispatchTable::AddHandlers(std::span<const GameDepartmentCase> kCases) {
    for (const GameDepartmentCase& kCase : kCases) {
        AddHandler(kCase.usDepartment, kCase.usCommand, kCase.uiLeastBody, kCase.pfnHandler);
    }
}

bool GameDispatchTable::Add(const GameMessageCase& kCase) {
    // The department is checked before it is used as an array index. The size limit keeps position
    // plus one within 16 bits: the last case accepted gets 65535.
    if (kCase.m_usDepartment < kFirstDepartment || kCase.m_usDepartment > kLastDepartment ||
        kCase.m_usCommand >= kCommands || m_kCases.size() >= 0xFFFF ||
        Find(kCase.m_usDepartment, kCase.m_usCommand) != nullptr) {
        return false;
    }
    std::vector<std::uint16_t>& rkIndex = m_akIndex[kCase.m_usDepartment];
    if (rkIndex.empty()) {
        rkIndex.assign(kCommands, 0);
    }
    m_kCases.push_back(kCase);
    // Read after the push, the size is already the index plus one: the first case stores 1,
    // leaving 0 for none.
    rkIndex[kCase.m_usCommand] = static_cast<std::uint16_t>(m_kCases.size());
    return true;
}

const GameMessageCase* GameDispatchTable::Find(std::uint32_t uiDepartment,
                                               std::uint32_t uiCommand) const {
    if (uiDepartment < kFirstDepartment || uiDepartment > kLastDepartment ||
        uiCommand >= kCommands) {
        return nullptr;
    }
    const std::vector<std::uint16_t>& kIndex = m_akIndex[uiDepartment];
    if (kIndex.empty() || kIndex[uiCommand] == 0) {
        return nullptr;
    }
    // The pointer leads into the vector, so a later Add may invalidate it.
    return &m_kCases[kIndex[uiCommand] - 1u];
}

const GameDispatchTable& GetGameDispatchTable() {
    // Built once, even if several threads call first, and const afterwards, so pointers from Find
    // stay valid.
    static const GameDispatchTable s_kTable = [] {
        GameDispatchTable kTable;
        RegisterDispatchCases(kTable);
        RegisterConnectionCases(kTable);
        RegisterItemCases(kTable);
        RegisterActCases(kTable);
        RegisterActChatCases(kTable);
        RegisterObjectCases(kTable);
        RegisterSoulStoneCases(kTable);
        RegisterTitleCases(kTable);
        RegisterBattleStateCases(kTable);
        RegisterOwnCharCases(kTable);
        RegisterBattleHitsCases(kTable);
        RegisterMapCases(kTable);
        RegisterScenarioCases(kTable);
        RegisterChargedCases(kTable);
        return kTable;
    }();
    return s_kTable;
}

std::uint32_t DispatchGameMessage(const GameDispatchTable& kTable, GameFrameWork& rkFrameWork,
                                  std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                  std::uint32_t uiLength, const std::uint8_t* pucBody,
                                  std::uint32_t uiFallback) {
    const GameMessageCase* pkCase = kTable.Find(uiDepartment, uiCommand);
    if (pkCase == nullptr) {
        return uiFallback;
    }
    if (pkCase->m_eKind == GameMessageCase::KIND_IGNORE) {
        return uiLength;
    }
    // A null body passes only when the case needs no bytes; such a case must cope with null
    // itself. Answering the full length consumes the dropped message.
    if (uiLength < pkCase->m_uiLeastBody || (pucBody == nullptr && pkCase->m_uiLeastBody > 0)) {
        char acLine[112];
        std::snprintf(acLine, sizeof(acLine),
                      "game message %u/%u dropped: needs %u bytes, has %u\n", uiDepartment,
                      uiCommand, pkCase->m_uiLeastBody, uiLength);
        OutputDebugStringA(acLine);
        return uiLength;
    }
    if (pkCase->m_eKind == GameMessageCase::KIND_HANDLER) {
        return (rkFrameWork.*(pkCase->m_pfnHandler))(uiLength, pucBody);
    }
    // Only inline cases receive the fallback, so they can still return it.
    return pkCase->m_pfnInline(rkFrameWork, uiLength, pucBody, uiFallback);
}
