#pragma once

// The display texts the message box's buttons show, with the captions the sample text table
// ("TextData.brn") gives them.

#include <cstdint>

struct MessageBoxCaption {
    std::uint32_t textId;
    const char* caption;
};

inline constexpr std::uint32_t kConfirmCaptionTextId = 1331644831;
inline constexpr std::uint32_t kCancelCaptionTextId = 2292357089;

// Confirm and cancel, then the first and second buttons of kinds 4 (with cancel third), 5 and 6.
inline constexpr MessageBoxCaption kMessageBoxCaptions[] = {
    {kConfirmCaptionTextId, "OK"}, {kCancelCaptionTextId, "Cancel"},
    {1113563817, "Accept"},        {1403753881, "Later"},
    {2462169771, "Yes"},           {2598894567, "No"},
    {1263611766, "Buy"},           {1536257685, "Decline"},
};
