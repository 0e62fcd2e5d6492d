/*
 * Expands the table list into a constant array of steps and hands it out as a span; compile-time
 * checks hold its size and row numbering.
 */
#include "client/services/StartupTables.h"

#include <iterator>

#include "client/services/DataTableHolders.h"
#include "client/services/LevelTables.h"

namespace {

// Holder rows take the file name from their TableHolder; title rows build it from the list name,
// so their loader must be called Load plus that name.
constexpr StartupTableStep kSteps[] = {
#define ZORVIK_HOLDER_STEP(row, name, kind, version, failure)                                      \
    {row, TableHolder<TableId::name>::kFileName, failure, &TableHolder<TableId::name>::Load},
#define ZORVIK_TITLES_STEP(row, name, version, size, failure)                                      \
    {row, #name ".brn", failure, &Load##name},
    ZORVIK_STARTUP_TABLES(ZORVIK_HOLDER_STEP, ZORVIK_TITLES_STEP)
#undef ZORVIK_HOLDER_STEP
#undef ZORVIK_TITLES_STEP
};
static_assert(std::size(kSteps) == kStartupTableCount);

// The rows are numbered in the list; a slip there would misplace the steps run between them.
constexpr bool RowsRunInOrder() {
    for (int i = 0; i < kStartupTableCount; i++) {
        // Index 0 must hold row 1 and index 75 row 76; a gap, duplicate or swap stops the build.
        if (kSteps[i].row != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(RowsRunInOrder());

} // namespace

std::span<const StartupTableStep> GetStartupTableSteps() {
    return kSteps;
}
