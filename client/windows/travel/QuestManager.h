#pragma once

// The quest manager, made on first use: its per-frame slot, which the application calls once
// per frame while it exists, its clock and the quest messages of the zone login, kept as they
// arrive. The quest tables and the reading of the quest records come with the quest windows.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class QuestManager {
public:
    // Get
    //   The quest manager, made on first use; null when it cannot be allocated.
    static QuestManager* Get();

    // Exists
    //   Whether Get has made it (and Release has not deleted it).
    static bool Exists();

    // Release
    //   Deletes it; the next Get makes a new one.
    static void Release();

    // Update
    //   The per-frame step at the frame time; counted.
    void Update(float fTime);

    std::uint32_t GetUpdateCount() const { return m_uiUpdates; }
    float GetLastUpdateTime() const { return m_fLastTime; }

    // ReceiveQuestList / ReceiveQuestData
    //   Keep the zone login's quest list and quest data messages (the body copied, a later one
    //   replacing the earlier); false for a null body with a length.
    bool ReceiveQuestList(const std::uint8_t* pucBody, std::size_t uiLength);
    bool ReceiveQuestData(const std::uint8_t* pucBody, std::size_t uiLength);
    const std::vector<std::uint8_t>& GetQuestList() const { return m_kQuestList; }
    const std::vector<std::uint8_t>& GetQuestData() const { return m_kQuestData; }

    // ClearRecords
    //   Forgets the quest records (the kept quest list and quest data, the quest states).
    void ClearRecords();

    // SetClock / GetClock
    //   The quest clock, set to the current time when a zone login begins.
    void SetClock(float fTime) { m_fClock = fTime; }
    float GetClock() const { return m_fClock; }

    // SetValue / GetValue / GetValueCount
    //   The value recorded for a quest (the id widened without sign is the key): one entry per
    //   quest, a later value replacing the earlier; GetValue is 0 for a quest without one.
    void SetValue(std::uint16_t usQuestId, std::uint32_t uiValue);
    std::uint32_t GetValue(std::uint16_t usQuestId) const;
    std::size_t GetValueCount() const { return m_kValues.size(); }

    // SetQuestState / GetQuestState
    //   A quest's state byte; 0 for a quest the manager holds no record of.
    void SetQuestState(std::int32_t iQuestId, std::uint8_t ucState) {
        m_kStates[iQuestId] = ucState;
    }
    std::uint8_t GetQuestState(std::int32_t iQuestId) const;

private:
    QuestManager() = default;

    static bool Keep(std::vector<std::uint8_t>& kOut, const std::uint8_t* pucBody,
                     std::size_t uiLength);

    std::vector<std::uint8_t> m_kQuestList;
    std::vector<std::uint8_t> m_kQuestData;
    std::map<std::int32_t, std::uint32_t> m_kValues;
    std::map<std::int32_t, std::uint8_t> m_kStates;
    float m_fClock = 0.0f;

    std::uint32_t m_uiUpdates = 0;
    float m_fLastTime = 0.0f;
};
