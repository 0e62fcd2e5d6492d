/*
 * Builds the node tables of the three login windows once and paints the textures those nodes point
 * into, with both sides reading the same rectangle constants so that they agree. Layouts() holds
 * the tables; the two node lookups and the writer all read them. A pixel's colour goes through
 * LoginScreenTexturePixel, which checks the bounds and picks the painter by slot.
 * WriteLoginScreenData runs the whole: layouts, then slot textures, then the map pictures,
 * stopping at the first failure.
 */
#include "tools/uilayout/LoginScreenData.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "client/services/IconTextures.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/PngWriter.h"
#include "tools/uilayout/UiDataFile.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

constexpr UiTextureColour kBlack = {0, 0, 0};
constexpr UiTextureColour kPanelColour = {48, 56, 80};
constexpr UiTextureColour kFieldColour = {232, 232, 224};
constexpr UiTextureColour kListFrameColour = {32, 40, 64};
constexpr UiTextureColour kListPanelColour = {56, 64, 96};
// Indexed normal, click, over. The atlas frames below use another order: normal, over, click.
constexpr UiTextureColour kButtonColours[3] = {{64, 112, 176}, {176, 48, 48}, {64, 176, 80}};

// The atlas's cells.
constexpr std::int32_t kCellStepX = 100;
constexpr std::int32_t kCellStepY = 150;
// Narrower than the 100-pixel step, and the lowest frame ends at 111 + 37 = 148 of 150, so
// neighbouring cells never touch.
constexpr std::int32_t kCellWidth = 98;
constexpr std::int32_t kCellHeight = 37;
constexpr std::int32_t kFrameTops[3] = {11, 61, 111}; // normal, over, click
constexpr std::int32_t kRowCount = 8;

// The index also selects the picture in IconPart and the colour in kServerIconColours, so all
// three must keep one order.
const char* const kIconPrefixes[5] = {"ServerConGood_", "ServerConBusy_", "ServerConNormal_",
                                      "ServerConCheck_", "ServerConClosed_"};

// The right and bottom edges are outside: a rectangle at x = 10 of width 100 holds x = 10 to 109.
bool Inside(const UiLayoutRect& r, std::int32_t x, std::int32_t y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// One coloured part of a texture.
struct Part {
    UiLayoutRect rect;
    UiTextureColour colour;
};

// The nodes of one layout, their names kept alive beside them.
struct Layout {
    const char* file;
    const char* root;
    // The nodes point at the characters of these strings. A deque leaves its elements in place
    // when it grows at the end; a vector would move them and leave the pointers dangling. Copying
    // a Layout would leave the copy's nodes pointing at the source's names.
    std::deque<std::string> names;
    std::vector<UiLayoutNode> nodes;

    void Add(const std::string& name, const UiLayoutRect& rect, std::uint32_t slot,
             const UiLayoutRect& part) {
        // The name is stored first and the pointer taken from the stored copy, because callers
        // pass temporaries that end with the call.
        names.push_back(name);
        nodes.push_back({names.back().c_str(), rect, slot, part});
    }
};

// Counts rows from 0; the last, row 7, starts at 20 + 44 * 7 = 328 and ends at 365, still inside
// the list panel, which ends at 370.
UiLayoutRect Row(std::int32_t row) {
    return {kServerRowLeft, kServerRowTop + kServerRowStep * row, kCellWidth, kCellHeight};
}

// CellPart
//   The atlas picture of world number n: frame 0 normal, 1 over, 2 click.
UiLayoutRect CellPart(std::int32_t n, std::int32_t frame) {
    // World 5 in the click look (frame 2) gives x = 100 * 1 = 100 and y = 150 * 1 + 111 = 261.
    return {kCellStepX * (n % 4), kCellStepY * (n / 4) + kFrameTops[frame], kCellWidth,
            kCellHeight};
}

// The five icon pictures lie side by side: icon 4 starts at x = 330 + 20 * 4 = 410.
UiLayoutRect IconPart(std::int32_t icon) {
    return {kServerIconPartLeft + kServerIconPartStep * icon, kServerIconPartTop, kServerIconSize,
            kServerIconSize};
}

// Pads the number to two digits, so ("ServerNameNor_", 1) gives "ServerNameNor_01". The buffer
// limits a name to 63 characters.
std::string Numbered(const char* prefix, std::int32_t n) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s%.2d", prefix, n);
    return name;
}

const std::vector<Layout>& Layouts() {
    // Built on the first call and kept until the program ends, so node and name pointers handed
    // out by the lookups stay valid.
    static const std::vector<Layout> layouts = [] {
        // Sized up front: the references panel, list and exit below would dangle if the vector
        // grew.
        std::vector<Layout> all(3);
        Layout& panel = all[0];
        panel.file = kLoginInputPanelLayoutFile;
        panel.root = "LoginInputPanel";
        const std::uint32_t s3 = kLoginPanelTexture.slot;
        // The panel and its fields are painted on the sheet where they stand in the window, so
        // rectangle and part are equal. The buttons instead take their looks from below the panel.
        panel.Add("InputPanel", kLoginPanelRect, s3, kLoginPanelRect);
        panel.Add("ID", kLoginNameRect, s3, kLoginNameRect);
        panel.Add("Password", kLoginPasswordRect, s3, kLoginPasswordRect);
        panel.Add("Login", kLoginButtonRect, s3, kLoginNormalPart);
        panel.Add("LoginClick", kLoginButtonRect, s3, kLoginClickPart);
        panel.Add("LoginOver", kLoginButtonRect, s3, kLoginOverPart);
        panel.Add("Quit", kQuitButtonRect, s3, kQuitNormalPart);
        panel.Add("QuitClick", kQuitButtonRect, s3, kQuitClickPart);
        panel.Add("QuitOver", kQuitButtonRect, s3, kQuitOverPart);

        Layout& list = all[1];
        list.file = kLoginServerListLayoutFile;
        list.root = "LoginServerList";
        const std::uint32_t s16 = kServerListTexture.slot;
        const std::uint32_t s17 = kWorldNameAtlas.slot;
        list.Add("Frame", kServerListFrameRect, s16, kServerListFrameRect);
        list.Add("Panel01", kServerListPanelRect, s16, kServerListPanelRect);
        list.Add("SelectNor", kServerListSelectRect, s16, kSelectNormalPart);
        list.Add("SelectClick", kServerListSelectRect, s16, kSelectClickPart);
        list.Add("SelectOver", kServerListSelectRect, s16, kSelectOverPart);
        // Node names count from 1, rows and atlas worlds from 0. The three looks share one
        // rectangle, and click is atlas frame 2 while over is frame 1.
        for (std::int32_t n = 1; n <= kRowCount; n++) {
            list.Add(Numbered("ServerNameNor_", n), Row(n - 1), s17, CellPart(n - 1, 0));
            list.Add(Numbered("ServerNameClick_", n), Row(n - 1), s17, CellPart(n - 1, 2));
            list.Add(Numbered("ServerNameOver_", n), Row(n - 1), s17, CellPart(n - 1, 1));
        }
        for (std::int32_t n = 1; n <= kRowCount; n++) {
            // The offset of 10 centres the 16-pixel icon on the 37-pixel name picture: (37 - 16) /
            // 2 = 10. At x = 140 it clears the name, which ends at 30 + 98 = 128.
            const UiLayoutRect icon = {kServerIconLeft,
                                       kServerRowTop + kServerRowStep * (n - 1) + 10,
                                       kServerIconSize, kServerIconSize};
            // All five status icons of a row lie on the same spot, told apart by name and part.
            for (std::int32_t i = 0; i < 5; i++) {
                list.Add(Numbered(kIconPrefixes[i], n), icon, s16, IconPart(i));
            }
        }

        Layout& exit = all[2];
        exit.file = kLoginExitLayoutFile;
        exit.root = "Exit";
        exit.Add("Frame", kExitFrameRect, s16, kExitFramePart);
        exit.Add("ExitNor", kExitButtonRect, s16, kExitNormalPart);
        exit.Add("ExitClick", kExitButtonRect, s16, kExitClickPart);
        exit.Add("ExitOver", kExitButtonRect, s16, kExitOverPart);
        return all;
    }();
    return layouts;
}

UiTextureColour Scaled(UiTextureColour colour, int percent) {
    const auto scale = [percent](std::uint8_t value) {
        // Worked out as int and capped, since a brighter look can pass the byte range: 208 * 130 /
        // 100 = 270 becomes 255.
        const int scaled = value * percent / 100;
        return static_cast<std::uint8_t>(scaled > 255 ? 255 : scaled);
    };
    return {scale(colour.red), scale(colour.green), scale(colour.blue)};
}

UiTextureColour PaintParts(const Part* parts, std::size_t count, std::int32_t x, std::int32_t y) {
    // The last part holding the pixel wins: inner parts follow the frames around them.
    UiTextureColour colour = kBlack;
    for (std::size_t i = 0; i < count; i++) {
        if (Inside(parts[i].rect, x, y)) {
            colour = parts[i].colour;
        }
    }
    return colour;
}

UiTextureColour PanelPixel(std::int32_t x, std::int32_t y) {
    // The panel must come first: it surrounds both fields, and listed later it would paint over
    // them.
    const Part parts[] = {
        {kLoginPanelRect, kPanelColour},      {kLoginNameRect, kFieldColour},
        {kLoginPasswordRect, kFieldColour},   {kLoginNormalPart, kButtonColours[0]},
        {kLoginClickPart, kButtonColours[1]}, {kLoginOverPart, kButtonColours[2]},
        {kQuitNormalPart, kButtonColours[0]}, {kQuitClickPart, kButtonColours[1]},
        {kQuitOverPart, kButtonColours[2]},
    };
    return PaintParts(parts, sizeof(parts) / sizeof(parts[0]), x, y);
}

UiTextureColour ServerListPixel(std::int32_t x, std::int32_t y) {
    // Each frame stands before what lies inside it. A vector is used because the icon parts are
    // appended below.
    std::vector<Part> parts = {
        {kServerListFrameRect, kListFrameColour}, {kServerListPanelRect, kListPanelColour},
        {kSelectNormalPart, kButtonColours[0]},   {kSelectClickPart, kButtonColours[1]},
        {kSelectOverPart, kButtonColours[2]},     {kExitFramePart, kListFrameColour},
        {kExitNormalPart, kButtonColours[0]},     {kExitClickPart, kButtonColours[1]},
        {kExitOverPart, kButtonColours[2]},
    };
    for (std::int32_t i = 0; i < 5; i++) {
        parts.push_back({IconPart(i), kServerIconColours[i]});
    }
    return PaintParts(parts.data(), parts.size(), x, y);
}

UiTextureColour AtlasPixel(std::int32_t x, std::int32_t y) {
    // Reverses CellPart: pixel (120, 270) gives n = 1 * 4 + 1 = 5 with cellX = 20 and cellY = 120,
    // which falls in the click frame. Needs x and y not negative, which LoginScreenTexturePixel
    // ensures.
    const std::int32_t n = (y / kCellStepY) * 4 + x / kCellStepX;
    const std::int32_t cellX = x % kCellStepX;
    const std::int32_t cellY = y % kCellStepY;
    // In the order of kFrameTops: normal, over, click.
    const int percents[3] = {100, 130, 60};
    for (std::int32_t frame = 0; frame < 3; frame++) {
        if (cellX < kCellWidth && cellY >= kFrameTops[frame] &&
            cellY < kFrameTops[frame] + kCellHeight) {
            return Scaled(WorldNameColour(static_cast<std::uint32_t>(n)), percents[frame]);
        }
    }
    // The gaps between the pictures stay black.
    return kBlack;
}

// Png
//   A plain RGB picture of one colour.
bool Png(std::uint32_t width, std::uint32_t height, UiTextureColour colour, std::string& bytes) {
    PngWriteOptions options;
    options.width = width;
    options.height = height;
    // Colour type 2 is RGB without alpha, so a row holds three bytes per pixel.
    options.colorType = 2;
    std::vector<std::uint8_t> row;
    for (std::uint32_t x = 0; x < width; x++) {
        row.insert(row.end(), {colour.red, colour.green, colour.blue});
    }
    // Every row is the same, so one is built and copied height times.
    options.rows.assign(height, row);
    return WritePng(options, bytes);
}

} // namespace

const char* LoginScreenTextureFile(std::uint32_t slot) {
    switch (slot) {
    case 3:
        return "Login.tga";
    case 16:
        return "Account_SvList.tga";
    case 17:
        return "ServerList.tga";
    default:
        return nullptr;
    }
}

// The pointer returned refers to a constant from the header, so the caller neither frees it nor
// loses it.
const UiSlotTexture* FindLoginScreenTexture(std::uint32_t slot) {
    for (const UiSlotTexture* texture :
         {&kLoadingSlotTexture, &kLoginPanelTexture, &kServerListTexture, &kWorldNameAtlas}) {
        if (texture->slot == slot) {
            return texture;
        }
    }
    return nullptr;
}

UiTextureColour WorldNameColour(std::uint32_t number) {
    // Sixteen distinct colours, one per cell of the atlas.
    const std::uint8_t red = static_cast<std::uint8_t>(64 + 48 * (number % 4));
    const std::uint8_t green = static_cast<std::uint8_t>(64 + 48 * ((number / 4) % 4));
    const std::uint8_t blue = static_cast<std::uint8_t>(200 - 10 * (number % 16));
    return {red, green, blue};
}

UiTextureColour LoginScreenTexturePixel(const UiSlotTexture& texture, std::int32_t x,
                                        std::int32_t y) {
    // Comes before the painters, since AtlasPixel divides the coordinates and would pick a wrong
    // cell for negative ones.
    if (x < 0 || y < 0 || x >= texture.width || y >= texture.height) {
        return kBlack;
    }
    switch (texture.slot) {
    case 2:
        return kSlotLoadingColour;
    case 3:
        return PanelPixel(x, y);
    case 16:
        return ServerListPixel(x, y);
    case 17:
        return AtlasPixel(x, y);
    default:
        return kBlack;
    }
}

const UiLayoutNode* FindLoginScreenNode(const char* file, const char* name) {
    // strcmp must not be given null, so a null file counts as not found.
    if (file == nullptr) {
        return nullptr;
    }
    for (const Layout& layout : Layouts()) {
        // The file must match exactly, including case and the "Account\" folder.
        if (std::strcmp(layout.file, file) == 0) {
            return FindUiLayoutNode(layout.nodes.data(), layout.nodes.size(), name);
        }
    }
    return nullptr;
}

const UiLayoutNode* GetLoginScreenNodes(const char* file, std::size_t& count) {
    // Cleared first, so each path that finds nothing leaves 0 beside the null pointer.
    count = 0;
    if (file == nullptr) {
        return nullptr;
    }
    for (const Layout& layout : Layouts()) {
        if (std::strcmp(layout.file, file) == 0) {
            count = layout.nodes.size();
            return layout.nodes.data();
        }
    }
    return nullptr;
}

bool WriteLoginScreenData(const std::string& clientRoot, std::string& error) {
    // A failure returns at once with the error set by the writer; files written before it stay on
    // disk.
    for (const Layout& layout : Layouts()) {
        if (!WriteUiLayout(clientRoot, layout.file, layout.root, layout.nodes.data(),
                           layout.nodes.size(), error)) {
            return false;
        }
    }
    for (const UiSlotTexture* texture :
         {&kLoadingSlotTexture, &kLoginPanelTexture, &kServerListTexture, &kWorldNameAtlas}) {
        // A std::string cannot be made from null, so GetSlotTextureName must know each of these
        // four slots.
        const std::string name = std::string(GetSlotTextureName(texture->slot)) + ".tga";
        const std::string bytes = OpaqueTga(10, texture->width, texture->height,
                                            [texture](std::int32_t x, std::int32_t y) {
                                                return LoginScreenTexturePixel(*texture, x, y);
                                            });
        if (!WriteMenuFile(clientRoot, name, bytes, error)) {
            return false;
        }
    }
    std::string field;
    // Png reports only success or failure, so the error text is set here.
    if (!Png(kMapLoadingPictureWidth, kMapLoadingPictureHeight, kFieldLoadingColour, field)) {
        error = "cannot encode the field loading picture";
        return false;
    }
    const std::string town =
        OpaqueTga(10, kMapLoadingPictureWidth, kMapLoadingPictureHeight,
                  [](std::int32_t, std::int32_t) { return kTownLoadingColour; });
    // The town picture is written only once the field picture has been.
    return WriteMenuFile(clientRoot, std::string("Loading\\") + kFieldLoadingPicture + ".png",
                         field, error) &&
           WriteMenuFile(clientRoot, std::string("Loading\\") + kTownLoadingPicture + ".tga", town,
                         error);
}
