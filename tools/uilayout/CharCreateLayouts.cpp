#include "tools/uilayout/CharCreateLayouts.h"

#include "client/services/IconTextures.h"
#include "tools/uilayout/UiDataFile.h"

namespace {

constexpr UiTextureColour kBlack = {0, 0, 0};
constexpr UiTextureColour kLookEdgeColour = {240, 240, 240};

bool Inside(const UiLayoutRect& r, std::int32_t x, std::int32_t y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// OnEdge
//   Whether (x, y), inside r, lies within edge pixels of r's border.
bool OnEdge(const UiLayoutRect& r, std::int32_t x, std::int32_t y, std::int32_t edge) {
    return x < r.x + edge || x >= r.x + r.width - edge || y < r.y + edge ||
           y >= r.y + r.height - edge;
}

} // namespace

UiTextureColour CharCreateTexturePixel(std::int32_t x, std::int32_t y) {
    if (Inside(kCharCreateInfoPanelPart, x, y)) {
        return OnEdge(kCharCreateInfoPanelPart, x, y, 2) ? kCharCreatePanelEdgeColour
                                                         : kCharCreatePanelColour;
    }
    const struct {
        const UiLayoutRect& part;
        UiTextureColour colour;
    } looks[] = {
        {kCharCreateArrowNormalPart, kCharCreateArrowNormalColour},
        {kCharCreateArrowClickPart, kCharCreateArrowClickColour},
        {kCharCreateArrowOverPart, kCharCreateArrowOverColour},
        {kCharCreateTurnNormalPart, kCharCreateTurnNormalColour},
        {kCharCreateTurnClickPart, kCharCreateTurnClickColour},
    };
    for (const auto& look : looks) {
        if (Inside(look.part, x, y)) {
            return OnEdge(look.part, x, y, 1) ? kLookEdgeColour : look.colour;
        }
    }
    if (Inside(kCharCreateFaceMaskPart, x, y)) {
        return kCharCreateFaceMaskColour;
    }
    if (Inside(kCharCreateFieldPart, x, y)) {
        return kCharCreateFieldColour;
    }
    return kBlack;
}

bool WriteCharCreateLayouts(const std::string& clientRoot, std::string& error) {
    const std::string texture =
        OpaqueTga(10, kCharCreateTexture.width, kCharCreateTexture.height,
                  [](std::int32_t x, std::int32_t y) { return CharCreateTexturePixel(x, y); });
    const std::string textureName =
        std::string(GetSlotTextureName(kCharCreateTexture.slot)) + ".tga";
    return WriteMenuFile(clientRoot, textureName, texture, error) &&
           WriteUiLayoutIn(clientRoot, kCreatPanelLayoutFile, "CreatPanel", kCreatPanelNodes,
                           kCreatPanelNodeCount, kCreatPanelTextureFolder, error) &&
           WriteUiLayoutIn(clientRoot, kCreatTurnButtonLayoutFile, "CreatCharTurnButton",
                           kCreatTurnButtonNodes, kCreatTurnButtonNodeCount,
                           kCharCreateTextureFolder, error) &&
           WriteUiLayoutIn(clientRoot, kCreatCharInfoLayoutFile, "CreatCharInfo",
                           kCreatCharInfoNodes, kCreatCharInfoNodeCount, kCharCreateTextureFolder,
                           error);
}
