/*
 * Hands the two highlight nodes to the shared layout writer under root "ItemPick".
 */
#include "tools/uilayout/ItemPickLayout.h"

bool WriteItemPickLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kItemPickLayoutFile, "ItemPick", kItemPickNodes,
                         kItemPickNodeCount, error);
}
