/*
 * Writes the shop panel's layout first and the shop window's second; the && stops at a failure, so
 * the second file is then not attempted.
 */
#include "tools/uilayout/HairShopLayouts.h"

#include "tools/uilayout/UiDataFile.h"

bool WriteHairShopLayouts(const std::string& clientRoot, std::string& error) {
    return WriteUiLayoutIn(clientRoot, kShopPanelLayoutFile, "ShopPanel", kShopPanelNodes,
                           kShopPanelNodeCount, kHairShopTextureFolder, error) &&
           WriteUiLayoutIn(clientRoot, kHairShopWinLayoutFile, "HairShopWin", kHairShopWinNodes,
                           kHairShopWinNodeCount, kHairShopTextureFolder, error);
}
