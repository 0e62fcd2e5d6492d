// The entered map's loading picture, redrawn at fixed points of entering while the frame loop
// waits.

#include "client/game/GameFrameWork.h"

#include "client/characters/PlayerData.h"
#include "client/game/base/MapViewLookups.h"
#include "client/world/LoadingScreenFrame.h"

void GameFrameWork::DrawLoadingPicture(std::int32_t iProgress) {
    if (DrawLoadingScreenFrame(FindMapViewInfo(PlayerData::Get().GetMapName()), iProgress,
                               LoadingPictureFallback::CAPTION_ONLY)) {
        m_kDrawnLoadingPercents.push_back(iProgress);
    }
}
