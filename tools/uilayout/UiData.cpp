#include "tools/uilayout/UiData.h"

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

bool WriteUiData(const std::string& clientRoot, std::string& error) {
    return WriteMessageWinLayout(clientRoot, error) && WriteUiSlotTextures(clientRoot, error);
}
