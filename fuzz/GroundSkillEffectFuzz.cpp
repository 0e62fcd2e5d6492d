// Arbitrary bytes as the area-skill message, over an "ActiveSkillView.brn" with rows for
// skills 0 to 3 (skill 3's row too short to name both effects): an entry is kept exactly for a
// whole message of a skill with a whole row, and removing its area removes it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/services/DataTableHolders.h"
#include "client/services/GroundSkillEffects.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// LoadSkillViews
//   Writes and loads the view table once; false when that fails.
bool LoadSkillViews() {
    static TempFolder s_kFolder;
    TableWriter kTable(ActiveSkillViewHolder::kVersion);
    for (std::uint16_t usId = 0; usId < 4; usId++) {
        TableRecord kRow;
        kRow.U16(usId)
            .Zeros(453)
            .Text("AreaFire", 64)
            .Text(usId == 3 ? "" : "AreaFireEnd", usId == 3 ? 10 : 64);
        kTable.AddRecord(kRow);
    }
    const std::string kPath = s_kFolder.Path() + "/ActiveSkillView.brn";
    return s_kFolder.IsValid() && kTable.Write(kPath) && ActiveSkillViewHolder::Load(kPath.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_bLoaded = LoadSkillViews();
    if (!s_bLoaded) {
        std::abort();
    }
    const bool bKept = AddGroundSkillEffect(data, size);
    const bool bWhole =
        size >= GroundSkillEffect::kMessageSize && LittleEndian::LoadU16(data + 4) < 3;
    if (bKept != bWhole || GetGroundSkillEffects().GetCount() != (bKept ? 1u : 0u)) {
        std::abort();
    }
    if (bKept) {
        RemoveGroundSkillEffect(LittleEndian::LoadU16(data));
        if (GetGroundSkillEffects().GetCount() != 0) {
            std::abort();
        }
    }
    return 0;
}
