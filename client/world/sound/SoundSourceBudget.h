#pragma once

#include <cstdint>

class NiAudioSystem;

// What the sound layer lends its channels: the audio system they play on and the sources still
// grantable to them. A channel takes its capacity from here and gives it back when it takes a
// new one.
class SoundSourceBudget {
public:
    SoundSourceBudget() = default;
    SoundSourceBudget(NiAudioSystem* pkAudioSystem, std::uint32_t uiLeft)
        : m_pkAudioSystem(pkAudioSystem), m_uiLeft(uiLeft) {}

    // SetAudioSystem / GetAudioSystem
    //   The audio system the channels play on; null before the layer has one.
    void SetAudioSystem(NiAudioSystem* pkAudioSystem) { m_pkAudioSystem = pkAudioSystem; }
    NiAudioSystem* GetAudioSystem() const { return m_pkAudioSystem; }

    // SetLeft / GetLeft
    //   The sources still grantable.
    void SetLeft(std::uint32_t uiLeft) { m_uiLeft = uiLeft; }
    std::uint32_t GetLeft() const { return m_uiLeft; }

    // Take
    //   Grants min(uiRequested, left), subtracts it and returns it.
    std::uint32_t Take(std::uint32_t uiRequested);

    // GiveBack
    //   Adds uiCount sources back.
    void GiveBack(std::uint32_t uiCount) { m_uiLeft += uiCount; }

private:
    NiAudioSystem* m_pkAudioSystem = nullptr;
    std::uint32_t m_uiLeft = 0;
};
