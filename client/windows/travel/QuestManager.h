#pragma once

// The quest manager, made on first use. Only its existence and its per-frame slot, which the
// application calls once per frame while it exists, are here so far; the quest tables and the
// quest records come with the quest windows.

#include <cstdint>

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

private:
    QuestManager() = default;

    std::uint32_t m_uiUpdates = 0;
    float m_fLastTime = 0.0f;
};
