#include "client/services/InitTables.h"

#include <span>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/JoinPath.h"
#include "client/services/StartupTableHooks.h"
#include "client/services/StartupTableOwner.h"
#include "client/services/StartupTables.h"
#include "client/services/WordFilters.h"

namespace {

// RunTableRows
//   Loads the tables of rows first to last from the data directory, in order; false after
//   showing the failure text of the first that does not load.
bool RunTableRows(StartupTableOwner& kOwner, int iFirst, int iLast) {
    const std::span<const StartupTableStep> kSteps = GetStartupTableSteps();
    for (int iRow = iFirst; iRow <= iLast; iRow++) {
        const StartupTableStep& kStep = kSteps[static_cast<std::size_t>(iRow - 1)];
        if (!kStep.load(JoinPath(GetDataDir(), kStep.fileName))) {
            kOwner.ShowStartupError(kStep.failureText);
            return false;
        }
    }
    return true;
}

// DrawProgress
//   One loading frame at uiPercent with the owner's two pictures.
void DrawProgress(StartupTableOwner& kOwner, std::uint32_t uiPercent) {
    kOwner.DrawLoadingProgress(kOwner.GetLoadingPicture(), kOwner.GetProgressBarPicture(),
                               uiPercent);
}

} // namespace

bool InitTables(StartupTableOwner& kOwner) {
    // "ClassName.brn" to "ItemInfo.brn", then the item-name index over the items.
    if (!RunTableRows(kOwner, 1, 10)) {
        return false;
    }
    RunBuildItemNameIndex();

    // "ItemViewInfo.brn" to "UpgradeInfo.brn", the skill tables and "ActionViewInfo.brn".
    if (!RunTableRows(kOwner, 11, 17)) {
        return false;
    }
    if (!RunLoadSkillTables()) {
        return false; // the application's own box is the only message
    }
    if (!RunTableRows(kOwner, 18, 18)) {
        return false;
    }

    DrawProgress(kOwner, 40);
    if (!RunLoadPlayerActionFiles()) {
        return false; // the application's own box is the only message
    }
    DrawProgress(kOwner, 50);

    // "KingdomQuestDesc.brn" to "ItemDismantle.brn", the two title tables among them.
    if (!RunTableRows(kOwner, 19, 36)) {
        return false;
    }
    DrawProgress(kOwner, 60);

    // "ColorInfo.brn" to "ChargedEffect.brn", the slander filter, and the rest.
    if (!RunTableRows(kOwner, 37, 40)) {
        return false;
    }
    if (!CheckSlanderFilterTable()) {
        // "FilterSlander InitError!!", the slander table's own text in the list.
        kOwner.ShowStartupError(GetTableFacts(TableId::SlanderFilter).failureText);
        return false;
    }
    return RunTableRows(kOwner, 41, kStartupTableCount);
}
