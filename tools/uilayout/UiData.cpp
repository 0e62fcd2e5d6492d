#include "tools/uilayout/UiData.h"

#include "tools/uilayout/AccountScreenData.h"
#include "tools/uilayout/AddFriendListLayout.h"
#include "tools/uilayout/CharSelectScenes.h"
#include "tools/uilayout/IconMaterialLayout.h"
#include "tools/uilayout/ItemCursorLayout.h"
#include "tools/uilayout/ItemPickLayout.h"
#include "tools/uilayout/LoadingPictures.h"
#include "tools/uilayout/LoginScreenData.h"
#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/SelectPanelLayout.h"
#include "tools/uilayout/SpeechBubbleWinLayout.h"
#include "tools/uilayout/UiSlotTextures.h"
// creation and hair-shop scenes
#include "tools/uilayout/CharCreateScenes.h"
#include "tools/uilayout/HairShopScene.h"

// creation window layouts
#include "tools/uilayout/CharCreateLayouts.h"
// hair-shop window layouts
#include "tools/uilayout/HairShopLayouts.h"

// sign-up window layouts
#include "tools/uilayout/SignUpLayouts.h"

bool WriteUiData(const std::string& clientRoot, std::string& error) {
    const bool bWritten =
        WriteMessageWinLayout(clientRoot, error) && WriteAddFriendListLayout(clientRoot, error) &&
        WriteItemPickLayout(clientRoot, error) && WriteUiSlotTextures(clientRoot, error) &&
        WriteIconMaterialLayout(clientRoot, error) && WriteItemCursorLayout(clientRoot, error) &&
        WriteLoadingPictures(clientRoot, error) && WriteSpeechBubbleWinLayout(clientRoot, error) &&
        WriteCharSelectScenes(clientRoot, error) && WriteSelectPanelLayout(clientRoot, error) &&
        WriteLoginScreenData(clientRoot, error) && WriteAccountScreenData(clientRoot, error);
    if (!bWritten) {
        return false;
    }
    // creation and hair-shop scenes
    if (!WriteCharCreateScenes(clientRoot, error)) {
        return false;
    }
    if (!WriteHairShopScene(clientRoot, error)) {
        return false;
    }

    // creation window layouts
    if (!WriteCharCreateLayouts(clientRoot, error)) {
        return false;
    }
    // hair-shop window layouts
    if (!WriteHairShopLayouts(clientRoot, error)) {
        return false;
    }

    // sign-up window layouts
    if (!WriteSignUpLayouts(clientRoot, error)) {
        return false;
    }

    return true;
}
