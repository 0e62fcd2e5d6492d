/*
 * Turns watch requests from the server into one-time answers. ReceiveMessage maps the command to a
 * kind and queues the raw name through Add; Update later tests the queued records and sends the
 * answers. The record list and the framework pointer link the two halves: records wait unanswered
 * while the framework or the player's character is null.
 */
#include "client/characters/ScenarioAreaWatch.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/services/ZoneSend.h"
#include "platform/system/DebugOutput.h"

ScenarioAreaWatch& ScenarioAreaWatch::Get() {
    static ScenarioAreaWatch s_kWatch;
    return s_kWatch;
}

bool ScenarioAreaWatch::ReceiveMessage(KtFrameWork* pkFrameWork, std::uint16_t usCommand,
                                       const std::uint8_t* pucBody, std::size_t uiLength) {
    std::uint32_t uiKind = 0;
    if (usCommand == kWatchEnteringCommand) {
        uiKind = kKindEntering;
    } else if (usCommand == kWatchLeavingCommand) {
        uiKind = kKindLeaving;
    }
    // uiKind stays 0 for any other command, so this one test also stops unknown commands, before
    // the framework or the list is touched.
    if (uiKind == 0 || pucBody == nullptr || uiLength != kNameSize) {
        char acLine[128];
        std::snprintf(acLine, sizeof(acLine),
                      "ScenarioAreaWatch: message %u/%u of %zu bytes dropped (a 32-byte area "
                      "name expected).\n",
                      static_cast<unsigned>(kDepartment), static_cast<unsigned>(usCommand),
                      uiLength);
        OutputDebugStringA(acLine);
        return false;
    }
    m_pkFrameWork = pkFrameWork;
    Add(pucBody, uiKind);
    return true;
}

void ScenarioAreaWatch::Add(const std::uint8_t* pucName, std::uint32_t uiKind) {
    WatchRecord kRecord;
    std::memcpy(kRecord.aucName, pucName, kNameSize);
    kRecord.uiKind = uiKind;
    m_kRecords.push_back(kRecord);
}

void ScenarioAreaWatch::Update() {
    if (m_pkFrameWork == nullptr || g_PKMAINCHAR == nullptr) {
        return;
    }
    const NiPoint3 kPoint = g_PKMAINCHAR->GetLookAtPosition();
    CharWorldHooks& kWorld = GetCharWorldHooks();
    std::size_t uiKept = 0;
    for (std::size_t i = 0; i < m_kRecords.size(); i++) {
        const WatchRecord& kRecord = m_kRecords[i];
        // The name as received may fill all 32 bytes without an end.
        const std::string kName(reinterpret_cast<const char*>(kRecord.aucName),
                                strnlen(reinterpret_cast<const char*>(kRecord.aucName), kNameSize));
        // The present position is tested, not a crossing: an entering watch added while the
        // character already stands in the area is answered at the next Update.
        const bool bInside = kWorld.IsInArea(kName.c_str(), kPoint.x, kPoint.y);
        std::uint16_t usAnswer = 0;
        if (bInside && kRecord.uiKind == kKindEntering) {
            usAnswer = kEnteredCommand;
        } else if (!bInside && kRecord.uiKind == kKindLeaving) {
            usAnswer = kLeftCommand;
        }
        if (usAnswer != 0) {
            SendZoneMessage(kDepartment, usAnswer, kRecord.aucName, kNameSize);
            continue;
        }
        // Kept records slide down over answered ones. With A, B, C and B answered, A stays at 0, C
        // is copied from 2 to 1 and uiKept ends at 2, the size the list is cut to.
        if (uiKept != i) {
            m_kRecords[uiKept] = kRecord;
        }
        uiKept++;
    }
    m_kRecords.resize(uiKept);
}
