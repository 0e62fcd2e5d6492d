#pragma once

// What each item class keeps in its record, as the subclasses of ItemClasses.h read it: the
// width of the stack count at record offset 2, whether SetCount stores it, the data size, and
// where the accessors find their fields (record offsets; 0 where the class has no such field).

#include <cstdint>

struct ItemClassLayout {
    std::uint8_t m_ucCountWidth; // 1, 2 or 4 bytes at record offset 2; 0: the count is 1
    bool m_bCountSettable;
    std::uint8_t m_ucDataSize;
    std::uint8_t m_ucUpgradeLevel; // a byte
    std::uint8_t m_ucAttrBlock;
    std::uint8_t m_ucOptionBlock;
    std::uint8_t m_ucAttrBlock2;
    std::uint8_t m_ucLimitValue; // a u32
    std::uint8_t m_ucValue32;
    std::uint8_t m_ucValue16A;
    std::uint8_t m_ucValue8;
    std::uint8_t m_ucValue16B;
};

// The layouts of classes 0 to 31, by class.
inline constexpr ItemClassLayout kItemClassLayouts[32] = {
    // count, settable, data size, upgrade, attr, option, attr2, limit, v32, v16A, v8, v16B
    {1, true, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 0
    {2, true, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 1
    {4, true, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 2
    {2, true, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 3
    {0, false, 48, 10, 2, 23, 13, 6, 0, 0, 0, 0}, // 4
    {0, false, 75, 2, 46, 50, 0, 5, 0, 0, 0, 0},  // 5, weapons
    {0, false, 38, 2, 9, 13, 0, 5, 0, 0, 0, 0},   // 6
    {0, false, 38, 2, 9, 13, 0, 5, 0, 0, 0, 0},   // 7
    {0, false, 38, 2, 9, 13, 0, 5, 0, 0, 0, 0},   // 8
    {0, false, 38, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 9
    {0, false, 10, 0, 2, 0, 0, 6, 0, 0, 0, 0},    // 10
    {0, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 11
    {1, true, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 12
    {0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 13
    {1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 14
    {0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 15
    {0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 16
    {0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 17
    {0, false, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},     // 18
    {1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 19
    {1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 20
    {2, false, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 21
    {1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 22
    {0, false, 14, 0, 4, 0, 0, 10, 0, 0, 0, 0},   // 23
    {0, false, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 24
    {1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 25
    {0, false, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 26, costumes
    {0, false, 6, 0, 2, 0, 0, 0, 0, 0, 0, 0},     // 27
    {0, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // 28
    {0, false, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 29
    {0, false, 11, 0, 0, 0, 0, 0, 2, 6, 8, 9},    // 30
    {0, false, 7, 0, 0, 0, 0, 0, 2, 0, 6, 0},     // 31
};
