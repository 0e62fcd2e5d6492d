#pragma once

// A request a window prepares for the game framework to send: its department and command and
// the body it points at (none for a null body). The window keeps the body alive until the
// send returns.

#include <cstdint>

struct PreparedRequest {
    std::uint16_t m_usDepartment = 0;
    std::uint16_t m_usCommand = 0;
    const void* m_pvBody = nullptr;
    std::uint32_t m_uiLength = 0;
};
