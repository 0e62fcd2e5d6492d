/*
 * Holds an on/off switch whose turning on runs Initialize when the effect is not yet created, so a
 * failed initialisation leaves it off.
 */
#include "engine-ext/CPostProcessEffect.h"

CPostProcessEffect::CPostProcessEffect(bool bEnabled) : m_bEnabled(bEnabled) {}

CPostProcessEffect::~CPostProcessEffect() = default;

bool CPostProcessEffect::IsEnabled() const {
    return m_bEnabled;
}

void CPostProcessEffect::SetEnabled(bool bEnabled) {
    if (!bEnabled) {
        m_bEnabled = false;
    } else if (m_bCreated) {
        m_bEnabled = true;
    } else {
        m_bEnabled = Initialize();
    }
}
