/*
 * Gives the speech bubble's node table to the shared name lookup and writer, with a count that
 * follows the array's size.
 */
#include "tools/uilayout/SpeechBubbleWinLayout.h"

const UiLayoutNode* FindSpeechBubbleNode(const char* name) {
    return FindUiLayoutNode(kSpeechBubbleNodes, kSpeechBubbleNodeCount, name);
}

bool WriteSpeechBubbleWinLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kSpeechBubbleLayoutFile, "SpeechBubbleWin", kSpeechBubbleNodes,
                         kSpeechBubbleNodeCount, error);
}
