#include "client/characters/PreviewChar.h"

#include "client/characters/CharListEntry.h"

PreviewChar::PreviewChar() {
    GetModelRoot()->SetAppCulled(false);
}

void PreviewChar::InitFromEntry(const CharListEntry& kEntry) {
    SetAppearance(kEntry.GetAppearance());
    SetLookBlock(kEntry.GetLookBlock());
}
