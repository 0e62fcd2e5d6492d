#pragma once

// The game framework's message cases: for each department (2-49) and command the one thing the
// framework does with a message once the event tree has seen it. A case is a handler (a member
// of GameFrameWork taking the body length and the body and answering the bytes it consumed), an
// inline case (a function doing the same for a case without a handler of its own), or a
// consume-and-ignore case (the whole body counts as consumed). Every case carries the least
// body its fixed fields need: a shorter body never reaches it; it is dropped with one trace line
// and counts as consumed, and the connection stays open. The table is built once from the
// department files' registration functions and looks a case up in constant time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class GameFrameWork;

// A handler of the framework.
using GameMessageHandler = std::uint32_t (GameFrameWork::*)(std::uint32_t uiLength,
                                                            const std::uint8_t* pucBody);

// An inline case: the framework, the body length, the body and the fallback result (the body
// length when the event tree took the message, else 0).
using GameInlineCase = std::uint32_t (*)(GameFrameWork& rkFrameWork, std::uint32_t uiLength,
                                         const std::uint8_t* pucBody, std::uint32_t uiFallback);

struct GameMessageCase {
    enum Kind : std::uint8_t { KIND_HANDLER, KIND_INLINE, KIND_IGNORE };

    std::uint16_t m_usDepartment = 0;
    std::uint16_t m_usCommand = 0;
    Kind m_eKind = KIND_IGNORE;
    // The least body the case reads.
    std::uint32_t m_uiLeastBody = 0;
    GameMessageHandler m_pfnHandler = nullptr;
    GameInlineCase m_pfnInline = nullptr;
};

// A handler case as a registration lists it: of one department, and of any.
struct GameHandlerCase {
    std::uint16_t usCommand;
    std::uint32_t uiLeastBody;
    GameMessageHandler pfnHandler;
};
struct GameDepartmentCase {
    std::uint16_t usDepartment;
    std::uint16_t usCommand;
    std::uint32_t uiLeastBody;
    GameMessageHandler pfnHandler;
};

class GameDispatchTable {
public:
    // The departments that can have cases, and the commands of one.
    static constexpr std::uint32_t kFirstDepartment = 2;
    static constexpr std::uint32_t kLastDepartment = 49;
    static constexpr std::uint32_t kCommands = 1024;

    // Add
    //   Adds a case; false (nothing added) for a department outside 2-49, a command above 1023
    //   or a department and command that already have a case.
    bool AddHandler(std::uint16_t usDepartment, std::uint16_t usCommand, std::uint32_t uiLeastBody,
                    GameMessageHandler pfnHandler);
    bool AddInline(std::uint16_t usDepartment, std::uint16_t usCommand, std::uint32_t uiLeastBody,
                   GameInlineCase pfnInline);
    bool AddIgnored(std::uint16_t usDepartment, std::uint16_t usCommand);

    // AddHandlers
    //   AddHandler for each case in order: of the department, or each of its own.
    void AddHandlers(std::uint16_t usDepartment, std::span<const GameHandlerCase> kCases);
    void AddHandlers(std::span<const GameDepartmentCase> kCases);

    // Find
    //   The case of the department and command; null when there is none.
    const GameMessageCase* Find(std::uint32_t uiDepartment, std::uint32_t uiCommand) const;

    // GetCases
    //   Every case, in the order added.
    const std::vector<GameMessageCase>& GetCases() const { return m_kCases; }

private:
    bool Add(const GameMessageCase& kCase);

    std::vector<GameMessageCase> m_kCases;
    // Per department, for each command, 1 + the case's index (0: none); a department without
    // cases has no index.
    std::vector<std::uint16_t> m_akIndex[kLastDepartment + 1];
};

// GetGameDispatchTable
//   The framework's table, built on first use from the registration functions below.
const GameDispatchTable& GetGameDispatchTable();

// DispatchGameMessage
//   Steps 3-6 of the framework's message dispatch for a message the event tree has seen: the
//   fallback result without a case; the length for a consume-and-ignore case and for a body
//   shorter than its case's least (one trace line: department/command, needed and given
//   length); else what the handler or inline case answers.
std::uint32_t DispatchGameMessage(const GameDispatchTable& kTable, GameFrameWork& rkFrameWork,
                                  std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                  std::uint32_t uiLength, const std::uint8_t* pucBody,
                                  std::uint32_t uiFallback);

// The department files' registrations, each adding its cases.
//   RegisterDispatchCases: the consume-and-ignore and inline cases of the dispatcher itself.
//   RegisterConnectionCases: departments 2 and 3 (connection housekeeping and logout).
//   RegisterItemCases: department 12's item messages (slots, equipment, results, storage money).
//   RegisterActCases: department 8's act messages (movement, actions, house mode, mounts).
//   RegisterActChatCases: department 8's chat, whispers, shouts and notices.
//   RegisterObjectCases: department 7's messages on the other objects of the field.
//   RegisterSoulStoneCases: departments 18 and 20 (skill moves, revivals, soul stones).
//   RegisterTitleCases: departments 23 and 24 (weapon and character titles).
//   RegisterBattleStateCases: department 9's targets, vitals, experience and abnormal states.
//   RegisterOwnCharCases: department 4's own-character messages and the zone changes 6/9, 6/10.
//   RegisterBattleHitsCases: department 9's attacks, skills and hits.
//   RegisterMapCases: department 6's objects leaving, hostility, results and the mover.
//   RegisterScenarioCases: department 27's scripted scenes.
//   RegisterChargedCases: department 36's charged items, stat points and store slots.
void RegisterDispatchCases(GameDispatchTable& rkTable);
void RegisterConnectionCases(GameDispatchTable& rkTable);
void RegisterItemCases(GameDispatchTable& rkTable);
void RegisterActCases(GameDispatchTable& rkTable);
void RegisterActChatCases(GameDispatchTable& rkTable);
void RegisterObjectCases(GameDispatchTable& rkTable);
void RegisterSoulStoneCases(GameDispatchTable& rkTable);
void RegisterTitleCases(GameDispatchTable& rkTable);
void RegisterBattleStateCases(GameDispatchTable& rkTable);
void RegisterOwnCharCases(GameDispatchTable& rkTable);
void RegisterBattleHitsCases(GameDispatchTable& rkTable);
void RegisterMapCases(GameDispatchTable& rkTable);
void RegisterScenarioCases(GameDispatchTable& rkTable);
void RegisterChargedCases(GameDispatchTable& rkTable);
