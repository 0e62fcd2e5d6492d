/*
 * Makes the single handler on first use, hands out the same pointer afterwards, and clears that
 * pointer in the destructor so that a later Get makes a new one.
 */
#include "client/game/base/ItemUseHandler.h"

#include <new>

namespace {

ItemUseHandler* g_pkHandler = nullptr;

} // namespace

ItemUseHandler::ItemUseHandler()
    : EventTreeNode(nullptr), m_iSlotIndex(kNoSlot), m_pkOwner(nullptr) {}

ItemUseHandler::~ItemUseHandler() {
    if (g_pkHandler == this) {
        g_pkHandler = nullptr;
    }
}

ItemUseHandler* ItemUseHandler::Get() {
    if (g_pkHandler == nullptr) {
        g_pkHandler = new (std::nothrow) ItemUseHandler();
    }
    return g_pkHandler;
}

bool ItemUseHandler::Exists() {
    return g_pkHandler != nullptr;
}
