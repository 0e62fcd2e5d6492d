#pragma once

// Which moves of an item between two places the item's binding kind allows. A kind (a state)
// has a record of six flag bytes, found by the subclass (the player's one instance reads the
// rows of "BelongTypeInfo.brn"); three built-in 17 x 17 tables of allowed (from, to) pairs of
// location kinds answer the move, the kind's flags choosing the table:
//   flags 5, 7 and 8 set -> the flags 5, 7 and 8 table; flags 5 and 8 set -> the flags 5 and 8
//   table; otherwise the plain table.
// A location kind is the upper six bits of a 16-bit item slot key (key >> 10): 9 is the bag,
// 6 the storage.

#include <cstddef>
#include <cstdint>
#include <span>

class ActionPermission {
public:
    // The number of location kinds; each table is kLocationKindCount x kLocationKindCount.
    static constexpr std::uint16_t kLocationKindCount = 17;

    // A state record: u32 state id, then the flag bytes at offsets 4 to 9.
    static constexpr std::size_t kStateRecordSize = 10;
    static constexpr std::size_t kDefaultStateFlag = 4; // judge by state 0 at limit value 0
    static constexpr std::size_t kFlag5 = 5;
    static constexpr std::size_t kFlag6 = 6;
    static constexpr std::size_t kFlag7 = 7;
    static constexpr std::size_t kFlag8 = 8;
    static constexpr std::size_t kFlag9 = 9;

    // The state whose record replaces a default-state record at limit value 0.
    static constexpr std::uint32_t kDefaultState = 0;

    // The reasons Check writes.
    static constexpr std::int32_t kReasonNone = 0;     // allowed, or no table consulted
    static constexpr std::int32_t kReasonFlags578 = 1; // refused by the flags 5, 7 and 8 table
    static constexpr std::int32_t kReasonFlags58 = 2;  // refused by the flags 5 and 8 table
    static constexpr std::int32_t kReasonPlain = 3;    // refused by the plain table

    // ActionPermission
    //   The three tables, every cell refused but the built-in allowed ones.
    ActionPermission();

    // ~ActionPermission
    //   Nothing to free.
    virtual ~ActionPermission();

    ActionPermission(const ActionPermission&) = delete;
    ActionPermission& operator=(const ActionPermission&) = delete;

    // GetStateRecord
    //   The record of uiState; empty when the state has none. A record shorter than
    //   kStateRecordSize counts as none.
    virtual std::span<const std::uint8_t> GetStateRecord(std::uint32_t uiState) const = 0;

    // UsesDefaultState
    //   The record's default-state flag is set; false without a record.
    bool UsesDefaultState(std::uint32_t uiState) const;

    // IsFlag8Clear
    //   The effective record's flag 8 is 0; false without a record.
    bool IsFlag8Clear(std::uint32_t uiState, std::uint32_t uiLimitValue) const;

    // IsFlag6Clear
    //   The record's own flag 6 is 0; false without a record.
    bool IsFlag6Clear(std::uint32_t uiState) const;

    // HasFlags578
    //   The effective record has flags 5, 7 and 8 set; false without a record.
    bool HasFlags578(std::uint32_t uiState, std::uint32_t uiLimitValue) const;

    // HasFlags58
    //   The effective record has flags 5 and 8 set; false without a record.
    bool HasFlags58(std::uint32_t uiState, std::uint32_t uiLimitValue) const;

    // HasOwnFlags578
    //   The record itself has flags 5, 7 and 8 set; false without a record.
    bool HasOwnFlags578(std::uint32_t uiState) const;

    // HasOwnFlags58
    //   The record itself has flags 5 and 8 set; false without a record.
    bool HasOwnFlags58(std::uint32_t uiState) const;

    // Check
    //   1 when the state's table allows the move from usFromKind to usToKind (*piReason
    //   kReasonNone), 0 when it refuses it (*piReason naming the table). 0 without writing the
    //   reason when piReason is null or either kind is kLocationKindCount or more.
    //   A state without a record is judged by the plain table.
    int Check(std::uint32_t uiState, std::uint32_t uiLimitValue, std::uint16_t usFromKind,
              std::uint16_t usToKind, std::int32_t* piReason) const;

private:
    using Table = std::uint8_t[kLocationKindCount][kLocationKindCount];

    // StateRecord
    //   GetStateRecord, a short record taken as none.
    std::span<const std::uint8_t> StateRecord(std::uint32_t uiState) const;

    // EffectiveRecord
    //   The record of uiState, or state 0's when its default-state flag is set and
    //   uiLimitValue is 0; empty when the one chosen has none.
    std::span<const std::uint8_t> EffectiveRecord(std::uint32_t uiState,
                                                  std::uint32_t uiLimitValue) const;

    Table m_aaucPlain;
    Table m_aaucFlags578;
    Table m_aaucFlags58;
};
