#include "client/game/AccountBlocks.h"

#include <algorithm>
#include <array>

#include "platform/system/LittleEndian.h"

namespace {

std::array<std::uint8_t, kGameOptionBlockSize>& GameOption() {
    static std::array<std::uint8_t, kGameOptionBlockSize> s_aucBlock{};
    return s_aucBlock;
}

std::array<std::uint8_t, kWindowLayoutBlockSize>& WindowLayout() {
    static std::array<std::uint8_t, kWindowLayoutBlockSize> s_aucBlock{};
    return s_aucBlock;
}

// WriteStamp
//   The stamp's five bytes (u16, three u8) and the spare byte at the block's start.
void WriteStamp(std::span<std::uint8_t> kBlock, std::uint16_t usMajor, std::uint8_t ucA,
                std::uint8_t ucB, std::uint8_t ucC) {
    std::fill(kBlock.begin(), kBlock.end(), 0);
    LittleEndian::StoreU16(kBlock.data(), usMajor);
    kBlock[2] = ucA;
    kBlock[3] = ucB;
    kBlock[4] = ucC;
}

bool s_bStamped = false;

void StampOnce() {
    if (!s_bStamped) {
        s_bStamped = true;
        ResetAccountBlocks();
    }
}

} // namespace

std::span<std::uint8_t> GetGameOptionBlock() {
    StampOnce();
    return GameOption();
}

std::span<std::uint8_t> GetWindowLayoutBlock() {
    StampOnce();
    return WindowLayout();
}

void ResetAccountBlocks() {
    s_bStamped = true;
    WriteStamp(GameOption(), 5, 3, 24, 0);
    WriteStamp(WindowLayout(), 2007, 1, 24, 0);
}
