/*
 * Forwards each path to its own table's holder and hands back the holder's result.
 */
#include "client/shell/app/KtStartupTexts.h"

#include "client/services/DataTableHolders.h"

bool LoadTextData(const char* pcPath) {
    return TextDataHolder::Load(pcPath);
}

bool LoadTextData2(const char* pcPath) {
    return TextData2Holder::Load(pcPath);
}
