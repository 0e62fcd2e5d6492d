#include "client/world/ShadowDecal.h"

#include "engine/collision/NiCollisionSet.h"
#include "engine/core/scene/NiNode.h"

ShadowDecal::ShadowDecal() : m_pkCollisionSet(nullptr) {}

ShadowDecal::~ShadowDecal() = default;

void ShadowDecal::SetReceiver(NiNode* pkNode) {
    if (m_pkCollisionSet) {
        if (m_spReceiver) {
            m_pkCollisionSet->RemoveCollidee(m_spReceiver);
        }
        if (pkNode) {
            m_pkCollisionSet->AddCollidee(pkNode, false, -1, 1);
        }
    }
    m_spReceiver = pkNode;
}
