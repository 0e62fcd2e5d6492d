/*
 * Caps each grant at the sources left, so subtraction never wraps.
 */
#include "client/world/sound/SoundSourceBudget.h"

std::uint32_t SoundSourceBudget::Take(std::uint32_t uiRequested) {
    const std::uint32_t uiGranted = uiRequested < m_uiLeft ? uiRequested : m_uiLeft;
    m_uiLeft -= uiGranted;
    return uiGranted;
}
