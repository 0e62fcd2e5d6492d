#include "client/game/GameDispatch.h"

#include <cstdio>

#include "platform/system/DebugOutput.h"

#include "client/game/GameFrameWork.h"

bool GameDispatchTable::AddHandler(std::uint16_t usDepartment, std::uint16_t usCommand,
                                   std::uint32_t uiLeastBody, GameMessageHandler pfnHandler) {
    GameMessageCase kCase;
    kCase.m_usDepartment = usDepartment;
    kCase.m_usCommand = usCommand;
    kCase.m_eKind = GameMessageCase::KIND_HANDLER;
    kCase.m_uiLeastBody = uiLeastBody;
    kCase.m_pfnHandler = pfnHandler;
    return Add(kCase);
}

bool GameDispatchTable::AddInline(std::uint16_t usDepartment, std::uint16_t usCommand,
                                  std::uint32_t uiLeastBody, GameInlineCase pfnInline) {
    GameMessageCase kCase;
    kCase.m_usDepartment = usDepartment;
    kCase.m_usCommand = usCommand;
    kCase.m_eKind = GameMessageCase::KIND_INLINE;
    kCase.m_uiLeastBody = uiLeastBody;
    kCase.m_pfnInline = pfnInline;
    return Add(kCase);
}

bool GameDispatchTable::AddIgnored(std::uint16_t usDepartment, std::uint16_t usCommand) {
    GameMessageCase kCase;
    kCase.m_usDepartment = usDepartment;
    kCase.m_usCommand = usCommand;
    kCase.m_eKind = GameMessageCase::KIND_IGNORE;
    return Add(kCase);
}

bool GameDispatchTable::Add(const GameMessageCase& kCase) {
    if (kCase.m_usDepartment < kFirstDepartment || kCase.m_usDepartment > kLastDepartment ||
        kCase.m_usCommand >= kCommands || m_kCases.size() >= 0xFFFFu ||
        Find(kCase.m_usDepartment, kCase.m_usCommand) != nullptr) {
        return false;
    }
    std::vector<std::uint16_t>& kIndex = m_akIndex[kCase.m_usDepartment];
    if (kIndex.empty()) {
        kIndex.assign(kCommands, 0);
    }
    m_kCases.push_back(kCase);
    kIndex[kCase.m_usCommand] = static_cast<std::uint16_t>(m_kCases.size());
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
    return &m_kCases[kIndex[uiCommand] - 1u];
}

const GameDispatchTable& GetGameDispatchTable() {
    static const GameDispatchTable s_kTable = [] {
        GameDispatchTable kTable;
        RegisterDispatchCases(kTable);
        RegisterConnectionCases(kTable);
        RegisterItemWindowCases(kTable);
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
    if (uiLength < pkCase->m_uiLeastBody) {
        char acLine[128];
        std::snprintf(acLine, sizeof(acLine), "GameFrameWork: %u/%u needs %u body bytes, got %u\n",
                      static_cast<unsigned>(uiDepartment), static_cast<unsigned>(uiCommand),
                      static_cast<unsigned>(pkCase->m_uiLeastBody),
                      static_cast<unsigned>(uiLength));
        OutputDebugStringA(acLine);
        return uiLength;
    }
    if (pkCase->m_eKind == GameMessageCase::KIND_HANDLER) {
        return pkCase->m_pfnHandler != nullptr
                   ? (rkFrameWork.*(pkCase->m_pfnHandler))(uiLength, pucBody)
                   : uiLength;
    }
    return pkCase->m_pfnInline != nullptr
               ? pkCase->m_pfnInline(rkFrameWork, uiLength, pucBody, uiFallback)
               : uiLength;
}

void RegisterDispatchCases(GameDispatchTable&) {}

void RegisterItemWindowCases(GameDispatchTable&) {}
