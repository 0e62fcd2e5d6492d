/*
 * Decides whether an item may move between two kinds of place. The constructor fills three tables
 * from the move lists below, and they do not change afterwards. Check picks one of them by the
 * flags of the state's record, which a subclass supplies through GetStateRecord. Records pass
 * through StateRecord, which drops short ones, and for most questions through EffectiveRecord,
 * which may put state 0's record in their place.
 */
#include "client/services/ActionPermission.h"

#include <cstring>
#include <initializer_list>

namespace {

struct Move {
    std::uint8_t from;
    std::uint8_t to;
};

// The moves every table allows: a place to itself.
constexpr std::uint8_t kSharedDiagonal[] = {0, 3, 6, 12, 13, 14, 15, 16};

// Into the bag from the other places, and out of it; the plain table allows them all.
constexpr Move kPlainMoves[] = {{0, 9},  {2, 9},  {4, 9},  {5, 9}, {6, 9}, {8, 9},
                                {9, 0},  {9, 3},  {9, 6},  {9, 8}, {9, 9}, {9, 12},
                                {9, 13}, {9, 14}, {9, 15}, {9, 16}};

// Kinds with flags 5, 7 and 8 leave the bag neither to place 0 nor to the storage.
constexpr Move kFlags578Moves[] = {{0, 9}, {2, 9}, {4, 9},  {5, 9},  {6, 9},  {8, 9},  {9, 3},
                                   {9, 8}, {9, 9}, {9, 12}, {9, 13}, {9, 14}, {9, 15}, {9, 16}};

// Kinds with flags 5 and 8 do not leave the bag to place 0.
constexpr Move kFlags58Moves[] = {{0, 9},  {2, 9},  {4, 9},  {5, 9},  {6, 9},
                                  {8, 9},  {9, 3},  {9, 6},  {9, 8},  {9, 9},
                                  {9, 12}, {9, 13}, {9, 14}, {9, 15}, {9, 16}};

// Only sets cells to 1, so the table must have been cleared before. The bag's move to itself, 9 to
// 9, is not in the shared diagonal and has to stand in each move list.
template <std::size_t N>
void SetCells(std::uint8_t (&aaucTable)[ActionPermission::kLocationKindCount]
                                       [ActionPermission::kLocationKindCount],
              const Move (&akMoves)[N]) {
    for (std::uint8_t ucKind : kSharedDiagonal) {
        aaucTable[ucKind][ucKind] = 1;
    }
    for (const Move& kMove : akMoves) {
        aaucTable[kMove.from][kMove.to] = 1;
    }
}

// HasFlags
//   Every flag byte at the offsets is set in a record of ActionPermission::kStateRecordSize
//   bytes; false for an empty record.
bool HasFlags(std::span<const std::uint8_t> kRecord, std::initializer_list<std::size_t> kFlags) {
    if (kRecord.empty()) {
        return false;
    }
    // The offsets are not checked against the record's length; StateRecord sees to that by passing
    // on either an empty record or one of at least kStateRecordSize bytes.
    for (std::size_t uiFlag : kFlags) {
        if (kRecord[uiFlag] == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

ActionPermission::ActionPermission() {
    // The tables have no initial values of their own, and a cell left unset would count as an
    // allowed move, so they are cleared before SetCells runs.
    std::memset(m_aaucPlain, 0, sizeof(m_aaucPlain));
    std::memset(m_aaucFlags578, 0, sizeof(m_aaucFlags578));
    std::memset(m_aaucFlags58, 0, sizeof(m_aaucFlags58));
    SetCells(m_aaucPlain, kPlainMoves);
    SetCells(m_aaucFlags578, kFlags578Moves);
    SetCells(m_aaucFlags58, kFlags58Moves);
}

ActionPermission::~ActionPermission() = default;

std::span<const std::uint8_t> ActionPermission::StateRecord(std::uint32_t uiState) const {
    const std::span<const std::uint8_t> kRecord = GetStateRecord(uiState);
    if (kRecord.data() == nullptr || kRecord.size() < kStateRecordSize) {
        return {};
    }
    return kRecord;
}

std::span<const std::uint8_t> ActionPermission::EffectiveRecord(std::uint32_t uiState,
                                                                std::uint32_t uiLimitValue) const {
    const std::span<const std::uint8_t> kRecord = StateRecord(uiState);
    // The replacement is made once: state 0's record is used as it is, even if its own
    // default-state flag is set. With a limit value of 1 the state keeps its own record.
    if (!kRecord.empty() && kRecord[kDefaultStateFlag] != 0 && uiLimitValue == 0) {
        return StateRecord(kDefaultState);
    }
    return kRecord;
}

bool ActionPermission::UsesDefaultState(std::uint32_t uiState) const {
    return HasFlags(StateRecord(uiState), {kDefaultStateFlag});
}

bool ActionPermission::IsFlag8Clear(std::uint32_t uiState, std::uint32_t uiLimitValue) const {
    const std::span<const std::uint8_t> kRecord = EffectiveRecord(uiState, uiLimitValue);
    // Without a record the answer is false, so false does not prove that the flag is set.
    return !kRecord.empty() && kRecord[kFlag8] == 0;
}

bool ActionPermission::IsFlag6Clear(std::uint32_t uiState) const {
    const std::span<const std::uint8_t> kRecord = StateRecord(uiState);
    return !kRecord.empty() && kRecord[kFlag6] == 0;
}

bool ActionPermission::HasFlags578(std::uint32_t uiState, std::uint32_t uiLimitValue) const {
    return HasFlags(EffectiveRecord(uiState, uiLimitValue), {kFlag5, kFlag7, kFlag8});
}

bool ActionPermission::HasFlags58(std::uint32_t uiState, std::uint32_t uiLimitValue) const {
    return HasFlags(EffectiveRecord(uiState, uiLimitValue), {kFlag5, kFlag8});
}

bool ActionPermission::HasOwnFlags578(std::uint32_t uiState) const {
    return HasFlags(StateRecord(uiState), {kFlag5, kFlag7, kFlag8});
}

bool ActionPermission::HasOwnFlags58(std::uint32_t uiState) const {
    return HasFlags(StateRecord(uiState), {kFlag5, kFlag8});
}

int ActionPermission::Check(std::uint32_t uiState, std::uint32_t uiLimitValue,
                            std::uint16_t usFromKind, std::uint16_t usToKind,
                            std::int32_t* piReason) const {
    // The last valid kind is 16. Beyond it the tables would be read out of bounds, so 17 is
    // refused here.
    if (piReason == nullptr || usFromKind >= kLocationKindCount || usToKind >= kLocationKindCount) {
        return 0;
    }
    *piReason = kReasonNone;
    int iResult = 0;
    // The stricter test must come first, since a record with flags 5, 7 and 8 also passes the test
    // for 5 and 8. For the move 9 to 6 this table gives 0 with reason 1, while the table for flags
    // 5 and 8 gives 1.
    if (HasFlags578(uiState, uiLimitValue)) {
        iResult = m_aaucFlags578[usFromKind][usToKind];
        if (iResult == 0) {
            *piReason = kReasonFlags578;
        }
    } else if (HasFlags58(uiState, uiLimitValue)) {
        iResult = m_aaucFlags58[usFromKind][usToKind];
        if (iResult == 0) {
            *piReason = kReasonFlags58;
        }
    } else {
        iResult = m_aaucPlain[usFromKind][usToKind];
        if (iResult == 0) {
            *piReason = kReasonPlain;
        }
    }
    return iResult;
}
