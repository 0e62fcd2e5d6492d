/*
 * Pins down how ActionPermission judges a move between two location kinds by the flag bytes of a
 * state's record. TestPermission overrides GetStateRecord to answer from a map of hand-made
 * records, and the tests call Check and the flag queries on it. One test sweeps the pairs of kinds
 * for three states; the others try chosen moves, kinds outside the tables, and records that are
 * missing, short or replaced by the default state's.
 */
#include "client/services/ActionPermission.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int, int>>;

// The states of the tests, by their flags.
constexpr std::uint32_t kPlainState = 1;
constexpr std::uint32_t kFlags578State = 2;
constexpr std::uint32_t kFlags58State = 3;
constexpr std::uint32_t kShortState = 4;    // a record one byte short
constexpr std::uint32_t kDefaultUser = 5;   // flag 4 set, plain flags of its own
constexpr std::uint32_t kFlag6State = 6;    // flag 6 only
constexpr std::uint32_t kMissingState = 99; // no record

// A record of the state with the flag bytes at offsets 4 to 9 set as given.
std::vector<std::uint8_t> Record(std::uint32_t state, std::initializer_list<std::size_t> flags,
                                 std::size_t size = ActionPermission::kStateRecordSize) {
    std::vector<std::uint8_t> record(size, 0);
    for (std::size_t i = 0; i < 4 && i < size; i++) {
        // The state goes in low byte first: state 2 gives 2, 0, 0, 0.
        record[i] = static_cast<std::uint8_t>(state >> (8 * i));
    }
    for (std::size_t flag : flags) {
        // A flag's number is its byte offset, written without a bounds check, so it must be below
        // size.
        record[flag] = 1;
    }
    return record;
}

// The records a test gives; state 0 (the default state) has flags 5, 7 and 8.
class TestPermission : public ActionPermission {
public:
    TestPermission() {
        m_records[0] = Record(0, {5, 7, 8});
        // Flag 9 is set, yet the tests expect the plain table for this state.
        m_records[kPlainState] = Record(kPlainState, {9});
        m_records[kFlags578State] = Record(kFlags578State, {5, 7, 8});
        m_records[kFlags58State] = Record(kFlags58State, {5, 8});
        // Flags 6 and 8 are clear in these bytes, yet the tests expect IsFlag6Clear and
        // IsFlag8Clear to answer false: a short record counts as none.
        m_records[kShortState] =
            Record(kShortState, {5, 7}, ActionPermission::kStateRecordSize - 1);
        m_records[kDefaultUser] = Record(kDefaultUser, {4});
        m_records[kFlag6State] = Record(kFlag6State, {6});
    }

    // The span views the vector inside the map, so it is good only until that entry is changed or
    // erased. An empty span stands for a missing record.
    std::span<const std::uint8_t> GetStateRecord(std::uint32_t state) const override {
        const auto found = m_records.find(state);
        if (found == m_records.end()) {
            return {};
        }
        return found->second;
    }

    // Public so that a test can take a record away.
    std::map<std::uint32_t, std::vector<std::uint8_t>> m_records;
};

// The cells every table allows, then each table's own.
Cells SharedDiagonal() {
    Cells cells;
    for (int kind : {0, 3, 6, 12, 13, 14, 15, 16}) {
        cells.insert({kind, kind});
    }
    return cells;
}

// Takes the cells by value, so the set passed in stays as it was and can be the base of several
// tables.
Cells With(Cells cells, std::initializer_list<std::pair<int, int>> more) {
    cells.insert(more);
    return cells;
}

// Eight diagonal cells and six moves into kind 9 make 14. The tables below build on this set, so
// it must stay defined before them: constants of one file are initialised in order.
const Cells kIntoBag = With(SharedDiagonal(), {{0, 9}, {2, 9}, {4, 9}, {5, 9}, {6, 9}, {8, 9}});
const Cells kPlainCells =
    With(kIntoBag,
         {{9, 0}, {9, 3}, {9, 6}, {9, 8}, {9, 9}, {9, 12}, {9, 13}, {9, 14}, {9, 15}, {9, 16}});
// The plain cells without 9->0 and 9->6: 14 + 8 = 22.
const Cells kFlags578Cells =
    With(kIntoBag, {{9, 3}, {9, 8}, {9, 9}, {9, 12}, {9, 13}, {9, 14}, {9, 15}, {9, 16}});
// The plain cells without 9->0 alone: 14 + 9 = 23.
const Cells kFlags58Cells =
    With(kIntoBag, {{9, 3}, {9, 6}, {9, 8}, {9, 9}, {9, 12}, {9, 13}, {9, 14}, {9, 15}, {9, 16}});

TEST(ActionPermissionTest, EachTableAllowsExactlyItsCells) {
    const TestPermission permission;
    const struct {
        const char* table;
        std::uint32_t state;
        const Cells& allowed;
        std::size_t count;
        std::int32_t refusal;
    } kTables[] = {
        {"plain", kPlainState, kPlainCells, 24, ActionPermission::kReasonPlain},
        {"flags 5, 7 and 8", kFlags578State, kFlags578Cells, 22, ActionPermission::kReasonFlags578},
        {"flags 5 and 8", kFlags58State, kFlags58Cells, 23, ActionPermission::kReasonFlags58},
    };
    for (const auto& table : kTables) {
        // A set drops duplicates silently, so the size check catches a cell listed twice or left
        // out above.
        EXPECT_EQ(table.allowed.size(), table.count) << table.table;
        std::size_t allowed = 0;
        for (int from = 0; from < ActionPermission::kLocationKindCount; from++) {
            for (int to = 0; to < ActionPermission::kLocationKindCount; to++) {
                // No expected reason is -1, so the test fails if Check leaves the reason
                // unwritten, for an allowed move too.
                std::int32_t reason = -1;
                const int result =
                    permission.Check(table.state, 1, static_cast<std::uint16_t>(from),
                                     static_cast<std::uint16_t>(to), &reason);
                const bool expected = table.allowed.count({from, to}) == 1;
                EXPECT_EQ(result, expected ? 1 : 0) << table.table << " " << from << "->" << to;
                EXPECT_EQ(reason, expected ? ActionPermission::kReasonNone : table.refusal)
                    << table.table << " " << from << "->" << to;
                // Counts the moves Check itself allowed, to be held against the same total as the
                // expected cells.
                allowed += result == 1 ? 1 : 0;
            }
        }
        EXPECT_EQ(allowed, table.count) << table.table;
    }
}

TEST(ActionPermissionTest, ChecksMovesByTheStatesFlags) {
    const TestPermission permission;
    // The last two columns are the result and the reason: 0 for allowed, 1 for flags 5, 7 and 8, 2
    // for flags 5 and 8, 3 for plain. kDefaultUser has flag 4 set, so at limit 0 it is judged by
    // state 0's record and 9->6 is refused with 1; at limit 1 its own plain record allows the
    // move. Missing and short records fall back to the plain table.
    const struct {
        const char* name;
        std::uint32_t state;
        std::uint32_t limit;
        std::uint16_t from;
        std::uint16_t to;
        int result;
        std::int32_t reason;
    } kCases[] = {
        {"bag to storage, plain", kPlainState, 1, 9, 6, 1, 0},
        {"bag to storage, flags 5 7 8", kFlags578State, 1, 9, 6, 0, 1},
        {"bag to storage, flags 5 8", kFlags58State, 1, 9, 6, 1, 0},
        {"bag to 0, plain", kPlainState, 1, 9, 0, 1, 0},
        {"bag to 0, flags 5 7 8", kFlags578State, 1, 9, 0, 0, 1},
        {"bag to 0, flags 5 8", kFlags58State, 1, 9, 0, 0, 2},
        {"from 1, plain", kPlainState, 1, 1, 9, 0, 3},
        {"from 1, flags 5 7 8", kFlags578State, 1, 1, 1, 0, 1},
        {"from 1, flags 5 8", kFlags58State, 1, 1, 16, 0, 2},
        {"default state at limit 0", kDefaultUser, 0, 9, 6, 0, 1},
        {"own flags at limit 1", kDefaultUser, 1, 9, 6, 1, 0},
        {"missing state", kMissingState, 0, 9, 0, 1, 0},
        {"missing state refused", kMissingState, 0, 1, 9, 0, 3},
        {"short record as missing", kShortState, 1, 2, 2, 0, 3},
        {"state 0 itself", 0, 0, 9, 6, 0, 1},
    };
    for (const auto& test : kCases) {
        std::int32_t reason = -1;
        EXPECT_EQ(permission.Check(test.state, test.limit, test.from, test.to, &reason),
                  test.result)
            << test.name;
        EXPECT_EQ(reason, test.reason) << test.name;
    }
}

TEST(ActionPermissionTest, KindsOutsideTheTablesAreRefusedWithoutAReason) {
    const TestPermission permission;
    for (const auto& [from, to] : std::vector<std::pair<std::uint16_t, std::uint16_t>>{
             {17, 9}, {9, 17}, {17, 17}, {0xFFFF, 0}, {0, 0xFFFF}}) {
        // 77 has to survive: for a kind above 16 Check returns 0 and leaves the reason alone,
        // unlike a refusal by a table.
        std::int32_t reason = 77;
        EXPECT_EQ(permission.Check(kPlainState, 1, from, to, &reason), 0) << from << "->" << to;
        EXPECT_EQ(reason, 77) << from << "->" << to;
    }
    // The plain table allows 9->9, so the 0 comes from the null reason pointer alone.
    EXPECT_EQ(permission.Check(kPlainState, 1, 9, 9, nullptr), 0);
}

TEST(ActionPermissionTest, FlagTestsReadTheOwnOrTheEffectiveRecord) {
    TestPermission permission;
    const struct {
        const char* name;
        std::uint32_t state;
        std::uint32_t limit;
        // The own columns ignore the limit and the default state. HasFlags58 does not look at flag
        // 7, so it is also true for the state with flags 5, 7 and 8. Without a usable record even
        // the two "clear" queries answer false, so false there does not prove that the flag is
        // set.
        bool usesDefault, flag8Clear, flag6Clear, flags578, flags58, own578, own58;
    } kCases[] = {
        {"plain", kPlainState, 0, false, true, true, false, false, false, false},
        {"flags 5 7 8", kFlags578State, 0, false, false, true, true, true, true, true},
        {"flags 5 8", kFlags58State, 0, false, false, true, false, true, false, true},
        {"flag 6", kFlag6State, 0, false, true, false, false, false, false, false},
        // At limit 0 the effective record is state 0's (flags 5, 7 and 8); the own tests and
        // flag 6 still read the state's record.
        {"default user at 0", kDefaultUser, 0, true, false, true, true, true, false, false},
        {"default user at 1", kDefaultUser, 1, true, true, true, false, false, false, false},
        {"missing", kMissingState, 0, false, false, false, false, false, false, false},
        {"short", kShortState, 0, false, false, false, false, false, false, false},
    };
    for (const auto& test : kCases) {
        EXPECT_EQ(permission.UsesDefaultState(test.state), test.usesDefault) << test.name;
        EXPECT_EQ(permission.IsFlag8Clear(test.state, test.limit), test.flag8Clear) << test.name;
        EXPECT_EQ(permission.IsFlag6Clear(test.state), test.flag6Clear) << test.name;
        EXPECT_EQ(permission.HasFlags578(test.state, test.limit), test.flags578) << test.name;
        EXPECT_EQ(permission.HasFlags58(test.state, test.limit), test.flags58) << test.name;
        EXPECT_EQ(permission.HasOwnFlags578(test.state), test.own578) << test.name;
        EXPECT_EQ(permission.HasOwnFlags58(test.state), test.own58) << test.name;
    }
    // Without a record of state 0, a default-state record at limit 0 has no effective record.
    permission.m_records.erase(0);
    EXPECT_FALSE(permission.IsFlag8Clear(kDefaultUser, 0));
    // Limit 1 reads the state's own record, so the loss of record 0 does not matter.
    EXPECT_TRUE(permission.IsFlag8Clear(kDefaultUser, 1));
    std::int32_t reason = -1;
    // With record 0 in place this move was refused with reason 1; without it Check falls back to
    // the plain table, which allows 9->6.
    EXPECT_EQ(permission.Check(kDefaultUser, 0, 9, 6, &reason), 1);
    EXPECT_EQ(reason, ActionPermission::kReasonNone);
}

} // namespace
