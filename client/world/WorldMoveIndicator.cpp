// The move-target marker the player's walks show: placed on the ground where the player walks
// to, and shown when the walk asks for it.

#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiNode.h"

void World::ShowMoveIndicator(float x, float y, float z) {
    if (!m_spMoveTargetMarker) {
        return;
    }
    m_spMoveTargetMarker->SetAppCulled(false);
    SetMoveIndicatorPosition(x, y, z);
}

void World::HideMoveIndicator() {
    if (m_spMoveTargetMarker) {
        m_spMoveTargetMarker->SetAppCulled(true);
    }
}

void World::SetMoveIndicatorPosition(float x, float y, float z) {
    if (!m_spMoveTargetMarker) {
        return;
    }
    NiPoint3 kPoint(x, y, z);
    GetGroundHeight(x, y, kPoint);
    m_spMoveTargetMarker->SetTranslate(kPoint);
    m_spMoveTargetMarker->Update(0.0f);
}
