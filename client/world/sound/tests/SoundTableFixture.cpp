/*
 * Writes raw row bytes to a table file, returning false before any write if the writer refuses a
 * row; otherwise Write decides the result.
 */
#include "client/world/sound/tests/SoundTableFixture.h"

#include "tools/tablewriter/TableWriter.h"

namespace soundtest {

bool WriteTableFile(const std::string& kPath, std::uint32_t uiVersion,
                    const std::vector<TableRow>& kRows) {
    TableWriter kWriter(uiVersion);
    for (const TableRow& kRow : kRows) {
        if (!kWriter.AddRecordBytes(kRow.data(), kRow.size())) {
            return false;
        }
    }
    return kWriter.Write(kPath);
}

} // namespace soundtest
