#include "tools/uilayout/CastingBarLayouts.h"

bool WriteCastingBarLayouts(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kCastingBarLayoutFile, "CastingBar", kCastingBarNodes,
                         kCastingBarNodeCount, error) &&
           WriteUiLayout(clientRoot, kProductBarLayoutFile, "ProductBar", kProductBarNodes,
                         kProductBarNodeCount, error);
}
