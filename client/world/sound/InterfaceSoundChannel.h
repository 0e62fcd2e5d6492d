#pragma once

#include <cstdint>

#include "client/world/sound/CachedSoundPool.h"
#include "client/world/sound/RecyclingSoundPool.h"

// The interface channel: interface sounds by id (the table of its 63 entries, each loaded once
// and restarted) and, embedded, a named part that plays interface sounds by file name.
class InterfaceSoundChannel : public CachedSoundPool {
public:
    // The table's size, and the named part's loaded-sound limit.
    static constexpr std::uint32_t kSoundCount = 63;
    static constexpr std::uint32_t kNamedLoadedLimit = 7;

    InterfaceSoundChannel() = default;
    ~InterfaceSoundChannel() override;

    // Init
    //   uiCount sources for the ids, uiCount - 1 for the named part and the id table; true
    //   only when both got all they asked.
    bool Init(SoundSourceBudget& kLayer, std::uint32_t uiCount) override;

    // SetVolume / SetEnabled
    //   Both parts.
    void SetVolume(float fVolume) override;
    void SetEnabled(bool bEnabled) override;

    // PlayNamed
    //   The file (relative to the sound folder) once on the named part; null when it does not
    //   start.
    NiAudioSource* PlayNamed(const char* pcFile);

    // GetTableName
    //   The file of an id of the table; null for id 10 and ids outside it.
    static const char* GetTableName(std::uint32_t uiId);

    RecyclingSoundPool& GetNamedPart() { return m_kNamed; }
    const RecyclingSoundPool& GetNamedPart() const { return m_kNamed; }

private:
    RecyclingSoundPool m_kNamed;
};
