#include "client/characters/NpcQuestSign.h"

NpcQuestSign::NpcQuestSign() : m_spSignNode(new NiNode) {}
