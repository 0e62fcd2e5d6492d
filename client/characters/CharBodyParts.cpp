#include "client/characters/CharBodyParts.h"

bool CharBodyParts::Bind(NiNode* pkRoot) {
    if (pkRoot == nullptr) {
        return false;
    }
    m_spRoot = pkRoot;
    return true;
}
