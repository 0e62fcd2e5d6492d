#pragma once

// Action maps and the reports they produce: the actions a framework asks for, the semantic
// encoding that names a device control, the queued action data and the pool they come from.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/NiRefObject.h"

class NiInputAction {
public:
    enum Flags : std::uint32_t {
        USE_RANGE = 0x40,
        ONLY_CHANGES = 0x80,
        RETURN_BOOLEAN = 0x100,
        USE_MODIFIERS = 0x200,
        DEVICE_SPECIFIC = 0x400,
        CONTINUOUS = 0x1000,
    };
    enum Status : std::uint32_t { MAPPED = 2, DEVICE_REFUSED = 4, UNSUPPORTED = 6 };

    std::uint32_t m_uiAppData = 0;
    std::uint32_t m_uiSemantic = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiDeviceID = 0;
    std::int32_t m_iRangeLow = 0;
    std::int32_t m_iRangeHigh = 0;
    std::uint32_t m_uiContext = 0;
    std::uint32_t m_uiKeyboardModifiers = 0;
    std::uint32_t m_uiMouseModifiers = 0;
    std::uint32_t m_uiGamePadModifiers = 0;
    std::uint32_t m_uiControl = 0;
    std::uint32_t m_uiStatus = 0;
};

class NiInputActionMap : public NiRefObject {
public:
    // AddAction
    //   Appends an action; answers the new count.
    std::uint32_t AddAction(const NiInputAction& kAction);
    std::uint32_t GetActionCount() const { return static_cast<std::uint32_t>(m_kActions.size()); }
    // GetAction
    //   The action at an index; null at or past the count.
    NiInputAction* GetAction(std::uint32_t uiIndex);

private:
    std::vector<std::unique_ptr<NiInputAction>> m_kActions;
};

// Semantic families.
constexpr std::uint32_t NI_SEMANTIC_GAMEPAD = 0x10000000;
constexpr std::uint32_t NI_SEMANTIC_KEYBOARD = 0x20000000;
constexpr std::uint32_t NI_SEMANTIC_MOUSE = 0x40000000;

// NiInputSemanticToControl
//   The control index a semantic names; 0xFFFFFFFF for none (also for the modifier semantics
//   and the game-pad axes 5 to 8).
std::uint32_t NiInputSemanticToControl(std::uint32_t uiSemantic);

// NiInputSemanticIsUnsupported
//   Whether a semantic is one of the modifier or special semantics no device maps (status 6).
bool NiInputSemanticIsUnsupported(std::uint32_t uiSemantic);

class NiInputActionData {
public:
    virtual ~NiInputActionData() = default;

    std::uint32_t m_uiAppData = 0;
    std::uint32_t m_uiDeviceID = 0xFFFFFFFF;
    std::uint32_t m_uiDataValue = 0;
    std::uint32_t m_uiContext = 0;
    std::uint32_t m_uiSequence = 0;
};

// Action data entries in blocks of 8, 16, 32 ...; entries go back to a free list.
class NiInputActionDataPool {
public:
    // Take
    //   A free entry (the pool grows by a block when none is free).
    NiInputActionData* Take();
    // Return
    //   Puts an entry back on the free list unless it is already there; nothing for null.
    void Return(NiInputActionData* pkData);
    std::uint32_t GetFreeCount() const { return static_cast<std::uint32_t>(m_kFree.size()); }
    std::uint32_t GetBlockCount() const { return static_cast<std::uint32_t>(m_kBlocks.size()); }

private:
    std::vector<std::unique_ptr<NiInputActionData[]>> m_kBlocks;
    std::vector<NiInputActionData*> m_kFree;
    std::uint32_t m_uiNextBlock = 8;
};
