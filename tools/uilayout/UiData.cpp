/*
 * Fills a client folder with the interface data by running one writer after another in a fixed
 * chain. Every writer gets the same client root and the same error string, and the next one runs
 * only when the one before it has returned true. Nothing is kept here between calls, so the folder
 * and the error string are the only results.
 */
#include "tools/uilayout/UiData.h"

#include "tools/uilayout/AccountScreenData.h"
#include "tools/uilayout/ActionWinLayout.h"
#include "tools/uilayout/AddFriendListLayout.h"
#include "tools/uilayout/BuffBarLayout.h"
#include "tools/uilayout/CalculatorLayout.h"
#include "tools/uilayout/CastingBarLayouts.h"
#include "tools/uilayout/CharCreateLayouts.h"
#include "tools/uilayout/CharCreateScenes.h"
#include "tools/uilayout/CharSelectScenes.h"
#include "tools/uilayout/CharTitleLayout.h"
#include "tools/uilayout/ChargedItemLayout.h"
#include "tools/uilayout/ChrInvLayout.h"
#include "tools/uilayout/ChrStatusLayout.h"
#include "tools/uilayout/HairShopLayouts.h"
#include "tools/uilayout/HairShopScene.h"
#include "tools/uilayout/IconMaterialLayout.h"
#include "tools/uilayout/ItemCursorLayout.h"
#include "tools/uilayout/ItemPickLayout.h"
#include "tools/uilayout/LoadingPictures.h"
#include "tools/uilayout/LoginScreenData.h"
#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/MoneyLayout.h"
#include "tools/uilayout/MyHomeRepairKitLayout.h"
#include "tools/uilayout/SelectPanelLayout.h"
#include "tools/uilayout/SignUpLayouts.h"
#include "tools/uilayout/SpeechBubbleWinLayout.h"
#include "tools/uilayout/StatTitleLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

// The error is worth reading only after false. There is no rollback: when a writer in the middle
// fails, the files of the writers before it stay in clientRoot and those after it are not written,
// so a false result can leave a partly filled folder.
bool WriteUiData(const std::string& clientRoot, std::string& error) {
    // The && operators stop at the first false, which keeps a later writer from replacing the
    // first failure's error. A new writer has to join this chain to be run. Layouts may come
    // before the slot textures they name, because WriteUiLayout stores only the texture's file
    // name with preloading off.
    return WriteMessageWinLayout(clientRoot, error) &&
           WriteAddFriendListLayout(clientRoot, error) && WriteItemPickLayout(clientRoot, error) &&
           WriteUiSlotTextures(clientRoot, error) && WriteIconMaterialLayout(clientRoot, error) &&
           WriteItemCursorLayout(clientRoot, error) && WriteLoadingPictures(clientRoot, error) &&
           WriteSpeechBubbleWinLayout(clientRoot, error) &&
           WriteCharSelectScenes(clientRoot, error) && WriteSelectPanelLayout(clientRoot, error) &&
           WriteLoginScreenData(clientRoot, error) && WriteAccountScreenData(clientRoot, error) &&
           WriteCharCreateScenes(clientRoot, error) && WriteHairShopScene(clientRoot, error) &&
           WriteCharCreateLayouts(clientRoot, error) && WriteHairShopLayouts(clientRoot, error) &&
           WriteSignUpLayouts(clientRoot, error) && WriteMyHomeRepairKitLayout(clientRoot, error) &&
           WriteCalculatorLayout(clientRoot, error) && WriteCastingBarLayouts(clientRoot, error) &&
           WriteChargedItemLayout(clientRoot, error) && WriteBuffBarLayout(clientRoot, error) &&
           WriteMoneyLayout(clientRoot, error) && WriteChrInvLayout(clientRoot, error) &&
           WriteChrStatusLayout(clientRoot, error) && WriteCharTitleLayout(clientRoot, error) &&
           WriteStatTitleLayout(clientRoot, error) && WriteActionWinLayouts(clientRoot, error);
}
