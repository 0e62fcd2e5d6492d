/*
 * Holds the node tables of both sign-up windows and computes the colours of the texture they show.
 * One list pairs each file name with its root name and nodes, and both the lookup and the writer
 * walk it, so a layout added there reaches both. The pixel function uses the same part rectangles
 * as the nodes, which keeps picture and layouts in step.
 */
#include "tools/uilayout/SignUpLayouts.h"

#include <cstring>
#include <iterator>

namespace {

constexpr UiTextureColour kBlack = {0, 0, 0};
constexpr std::uint32_t kSlot = kSignUpTexture.slot;

constexpr UiLayoutNode kButtonNodes[] = {
    {"Frame", kSignUpButtonFrameRect, kSlot, kSignUpButtonFramePart},
    {"RegisterNor", kSignUpRegisterRect, kSlot, kSignUpRegisterNormalPart},
    {"RegisterClick", kSignUpRegisterRect, kSlot, kSignUpRegisterClickPart},
    {"RegisterOver", kSignUpRegisterRect, kSlot, kSignUpRegisterOverPart},
};

constexpr UiLayoutNode kNoticeNodes[] = {
    {"Frame", kSignUpNoticeFrameRect, kSlot, kSignUpNoticeFramePart},
    {"Title", kSignUpNoticeTitleRect, kSlot, kSignUpNoticeTitlePart},
    {"WebPage", kSignUpNoticePageRect, kSlot, kSignUpNoticePagePart},
    {"ClsNor", kSignUpNoticeCloseRect, kSlot, kSignUpCloseNormalPart},
    {"ClsClick", kSignUpNoticeCloseRect, kSlot, kSignUpCloseClickPart},
    {"ClsOver", kSignUpNoticeCloseRect, kSlot, kSignUpCloseOverPart},
};

// The nodes pointer refers to a constant table that lives as long as the program, so callers may
// keep it.
struct Layout {
    const char* file;
    const char* root;
    const UiLayoutNode* nodes;
    std::size_t count;
};

constexpr Layout kLayouts[] = {
    {kSignUpButtonLayoutFile, "QuillnestButton", kButtonNodes, std::size(kButtonNodes)},
    {kSignUpNoticeLayoutFile, "QuillnestNotice", kNoticeNodes, std::size(kNoticeNodes)},
};

// Right and bottom edges are excluded, so neighbouring parts never share a pixel: x = 100, y = 48
// lies in the register button's click part, not its normal part.
bool Inside(const UiLayoutRect& r, std::int32_t x, std::int32_t y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

} // namespace

UiTextureColour SignUpTexturePixel(std::int32_t x, std::int32_t y) {
    // Inner parts follow the frames around them: the last part holding the pixel wins.
    const struct {
        UiLayoutRect part;
        UiTextureColour colour;
    } parts[] = {
        {kSignUpButtonFramePart, kSignUpFrameColour},
        {kSignUpRegisterNormalPart, kSignUpNormalColour},
        {kSignUpRegisterClickPart, kSignUpClickColour},
        {kSignUpRegisterOverPart, kSignUpOverColour},
        {kSignUpCloseNormalPart, kSignUpNormalColour},
        {kSignUpCloseClickPart, kSignUpClickColour},
        {kSignUpCloseOverPart, kSignUpOverColour},
        {kSignUpNoticeFramePart, kSignUpFrameColour},
        {kSignUpNoticeTitlePart, kSignUpTitleColour},
        {kSignUpNoticePagePart, kSignUpPageColour},
    };
    UiTextureColour colour = kBlack;
    // No early exit, since later entries must override earlier ones: (20, 140) takes the notice
    // frame's colour first, then the page's.
    for (const auto& part : parts) {
        if (Inside(part.part, x, y)) {
            colour = part.colour;
        }
    }
    return colour;
}

const UiLayoutNode* GetSignUpLayoutNodes(const char* file, std::size_t& count) {
    // Set before any return, so a null result comes with a count of 0.
    count = 0;
    if (file == nullptr) {
        return nullptr;
    }
    for (const Layout& layout : kLayouts) {
        // The match is exact, including case and the backslash.
        if (std::strcmp(layout.file, file) == 0) {
            count = layout.count;
            return layout.nodes;
        }
    }
    return nullptr;
}

bool WriteSignUpLayouts(const std::string& clientRoot, std::string& error) {
    // Stops at the first failure; if the notice fails, the button's file has already been written
    // and is not removed here.
    for (const Layout& layout : kLayouts) {
        if (!WriteUiLayout(clientRoot, layout.file, layout.root, layout.nodes, layout.count,
                           error)) {
            return false;
        }
    }
    return true;
}
