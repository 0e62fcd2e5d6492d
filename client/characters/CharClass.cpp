#include "client/characters/CharClass.h"

namespace {

constexpr std::uint8_t kLineLength = 5;
constexpr std::uint8_t kLastClassId = 25;

} // namespace

std::uint8_t GetBaseClassId(std::uint8_t ucClassId) {
    if (ucClassId < 1 || ucClassId > kLastClassId) {
        return 0;
    }
    return static_cast<std::uint8_t>((ucClassId - 1) / kLineLength * kLineLength + 1);
}
