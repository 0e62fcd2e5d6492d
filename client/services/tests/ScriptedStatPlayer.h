#pragma once

// A player's data and bag for the stat point tests: five stat bytes, the allocated total, the
// free points and the number of "FreeStatusReloadOne" items, installed while it lives; and a
// listener that keeps the events it got as text.

#include <cstdint>
#include <cstring>
#include <string>

#include "client/services/StatPointHooks.h"
#include "client/services/StatPointRequester.h"

class ScriptedStatPlayer : public StatPointPlayer {
public:
    ScriptedStatPlayer() : m_pkPrevious(SetStatPointPlayer(this)) {}
    ~ScriptedStatPlayer() override { SetStatPointPlayer(m_pkPrevious); }

    std::int32_t GetFreeStatPoints() const override { return m_iFree; }
    std::uint8_t GetStatPoints(std::uint8_t ucStat) const override { return m_aucStats[ucStat]; }
    void AddStatPoint(std::uint8_t ucStat, int iDelta) override {
        m_aucStats[ucStat] = static_cast<std::uint8_t>(m_aucStats[ucStat] + iDelta);
        m_ucTotal = static_cast<std::uint8_t>(m_ucTotal + iDelta);
        m_iFree -= iDelta;
    }
    std::uint32_t CountItemsNamed(const char* pcName) const override {
        return std::strcmp(pcName, "FreeStatusReloadOne") == 0 ? m_uiReloadItems : 0;
    }

    // The counts as one text: the five stats, the total, the free points.
    std::string Counts() const {
        std::string kText;
        for (const std::uint8_t ucStat : m_aucStats) {
            kText += std::to_string(ucStat) + ",";
        }
        return kText + std::to_string(m_ucTotal) + "," + std::to_string(m_iFree);
    }

    std::uint8_t m_aucStats[5] = {};
    std::uint8_t m_ucTotal = 0;
    std::int32_t m_iFree = 0;
    std::uint32_t m_uiReloadItems = 0;

private:
    StatPointPlayer* m_pkPrevious;
};

class RecordingStatListener : public StatPointListener {
public:
    explicit RecordingStatListener(const char* pcName) : m_kName(pcName) {}

    void OnStatPointEvent(std::uint32_t uiEvent, std::uint32_t uiValue,
                          const char* pcText) override {
        *m_pkLog += m_kName + ":" + std::to_string(uiEvent) + ":" + std::to_string(uiValue);
        if (pcText != nullptr) {
            *m_pkLog += ":" + std::string(pcText);
        }
        *m_pkLog += ";";
    }

    std::string m_kName;
    std::string m_kOwnLog;
    std::string* m_pkLog = &m_kOwnLog;
};
