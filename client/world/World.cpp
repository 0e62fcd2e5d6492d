#include "client/world/World.h"

World& World::GetInstance() {
    static World s_kWorld;
    return s_kWorld;
}

void World::SetScreenSize(float fWidth, float fHeight) {
    m_fScreenWidth = fWidth;
    m_fScreenHeight = fHeight;
}

bool World::Init(float fWidth, float fHeight) {
    SetScreenSize(fWidth, fHeight);
    m_bInitialized = true;
    return true;
}

void World::ReleaseMapContent() {
    m_uiMapReleases++;
}
