#pragma once

// The door "Gate" the door tests share: a block file of one door, 8 x 8 cells at (8, 8) with
// one byte a row, its first mask the whole door and its second none, written into a folder and
// loaded by the world; the 64 cells as the world's block map has them; and the cells as they
// are over a fixed block pattern, with the door's block set and with it cleared.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/world/World.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace game_door_test {

class GateDoor {
public:
    // Load
    //   Writes "Map.sbi" into the folder and has the world load it, then takes the three
    //   pictures of the cells; false (with a test failure) when the world refuses a step.
    bool Load(TempFolder& rkFolder) {
        std::vector<std::uint8_t> kFile(4 + 56, 0);
        LittleEndian::StoreU32(kFile.data(), 1);
        std::copy_n("Gate", 4, kFile.begin() + 4);
        const std::uint32_t auiFields[6] = {8, 8, 15, 15, 8, 0};
        for (std::uint32_t k = 0; k < 6; k++) {
            LittleEndian::StoreU32(kFile.data() + 4 + 32 + 4 * k, auiFields[k]);
        }
        kFile.insert(kFile.end(), 8, 0xFF);
        kFile.insert(kFile.end(), 8, 0x00);
        World& kWorld = World::GetInstance();
        if (!rkFolder.WriteFile("Map.sbi", std::string(kFile.begin(), kFile.end())) ||
            !kWorld.LoadDoorFile(rkFolder.PathOf("Map.sbi").c_str()) || !Reset()) {
            ADD_FAILURE() << "the door file does not load";
            return false;
        }
        m_kUnchanged = Cells();
        if (!kWorld.ApplyDoorBlock("Gate", 1)) {
            ADD_FAILURE() << "the door's block cannot be set";
            return false;
        }
        m_kSet = Cells();
        if (!Reset() || !kWorld.ApplyDoorBlock("Gate", 0)) {
            ADD_FAILURE() << "the door's block cannot be cleared";
            return false;
        }
        m_kCleared = Cells();
        EXPECT_NE(m_kSet, m_kCleared);
        return Reset();
    }

    // Cells
    //   The door's 64 cells, '#' blocked and '.' free, a row after another.
    static std::string Cells() {
        const World& kWorld = World::GetInstance();
        std::string kCells;
        for (std::uint32_t y = 8; y < 16; y++) {
            for (std::uint32_t x = 8; x < 16; x++) {
                kCells += kWorld.IsBlockedCell(x, y) ? '#' : '.';
            }
        }
        return kCells;
    }

    // Reset
    //   The block map back to its fixed pattern.
    static bool Reset() {
        return World::GetInstance().SetBlockBitmap(4, 32, std::vector<std::uint8_t>(4 * 32, 0x55));
    }

    const std::string& Unchanged() const { return m_kUnchanged; }
    const std::string& Set() const { return m_kSet; }
    const std::string& Cleared() const { return m_kCleared; }

private:
    std::string m_kUnchanged;
    std::string m_kSet;
    std::string m_kCleared;
};

} // namespace game_door_test
