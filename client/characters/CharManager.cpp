#include "client/characters/CharManager.h"

#include <new>

#include "client/characters/MainChar.h"

namespace {

bool s_bCharResources = false;
bool s_bDropItems = false;
unsigned s_uiPortraitReleases = 0;

} // namespace

CharManager& CharManager::GetInstance() {
    static CharManager s_kManager;
    return s_kManager;
}

MainChar* CharManager::FindByHandle(std::uint16_t usHandle) const {
    // The player's own character is the only one the manager lists so far.
    if (usHandle == MainChar::kNoHandle || !m_spMainChar || m_spMainChar->GetHandle() != usHandle) {
        return nullptr;
    }
    return m_spMainChar.get();
}

bool CharManager::CreateMainChar() {
    if (!m_spMainChar) {
        m_spMainChar.reset(new (std::nothrow) MainChar);
        if (!m_spMainChar) {
            return false;
        }
    }
    g_PKMAINCHAR = m_spMainChar.get();
    return true;
}

void CharManager::RemoveAll() {
    if (g_PKMAINCHAR == m_spMainChar.get()) {
        g_PKMAINCHAR = nullptr;
    }
    m_spMainChar.reset();
}

void CharManager::SetDefaultSpeeds(float fWalk, float fRun) {
    m_fWalkSpeed = fWalk;
    m_fRunSpeed = fRun;
}

bool CharResourceManager::Init() {
    s_bCharResources = true;
    return true;
}

void CharResourceManager::Shutdown() {
    s_bCharResources = false;
}

bool CharResourceManager::IsInitialized() {
    return s_bCharResources;
}

bool DropItemManager::Init() {
    s_bDropItems = true;
    return true;
}

void DropItemManager::Shutdown() {
    s_bDropItems = false;
}

bool DropItemManager::IsInitialized() {
    return s_bDropItems;
}

void Portrait::ReleaseAll() {
    s_uiPortraitReleases++;
}

unsigned Portrait::GetReleaseCount() {
    return s_uiPortraitReleases;
}
