/*
 * Splits a 16-bit handle into its kind and serial with a 32-entry table indexed by the low five
 * bits. InitHandleKinds fills the table from KindOf and has to run before the first decode.
 * DecodeHandleKind then looks up the kind and shifts the handle by that kind's code length.
 */
#include "client/services/HandleKind.h"

#include <array>

namespace {

// Until InitHandleKinds runs no handle decodes, rather than every one as kind 0.
std::array<std::uint8_t, 32> g_handleKinds = [] {
    std::array<std::uint8_t, 32> kinds{};
    kinds.fill(kNoHandleKind);
    return kinds;
}();

// Tests the shortest codes first, since the higher bits of a pattern already belong to the serial:
// 0x1A (11010) ends in 010 and is kind 2.
std::uint8_t KindOf(std::uint32_t bits) {
    if ((bits & 0x3) == 0x0) {
        return 5;
    }
    switch (bits & 0x7) {
    case 0x2:
        return 2;
    case 0x6:
        return 3;
    case 0x1:
        return 1;
    default:
        break;
    }
    switch (bits & 0xF) {
    case 0x5:
        return 0;
    case 0xD:
        return 4;
    case 0xB:
        return 8;
    default:
        break;
    }
    switch (bits & 0x1F) {
    case 0x03:
        return 9;
    case 0x07:
        return 6;
    case 0x0F:
        return 7;
    case 0x13:
        return 10;
    default:
        return kNoHandleKind;
    }
}

// The length of each kind's code, which is how far its serial is shifted.
std::uint32_t CodeLength(std::uint8_t kind) {
    switch (kind) {
    case 0:
    case 4:
    case 8:
        return 4;
    case 1:
    case 2:
    case 3:
        return 3;
    case 5:
        return 2;
    default:
        return 5;
    }
}

} // namespace

void InitHandleKinds() {
    for (std::uint32_t bits = 0; bits < g_handleKinds.size(); bits++) {
        g_handleKinds[bits] = KindOf(bits);
    }
}

std::int8_t DecodeHandleKind(const std::uint16_t* handle, std::uint16_t* serial) {
    if (handle == nullptr || serial == nullptr) {
        return -1;
    }
    // For handle 0x1235 the low five bits are 0x15, whose low four are 0101: kind 0, code length
    // 4, serial 0x123.
    const std::uint8_t kind = g_handleKinds[*handle & 0x1F];
    if (kind == kNoHandleKind) {
        return -1;
    }
    *serial = static_cast<std::uint16_t>(*handle >> CodeLength(kind));
    return static_cast<std::int8_t>(kind);
}

const std::uint8_t* GetHandleKindTable() {
    return g_handleKinds.data();
}
