// Arbitrary bytes as a text tree file: the parse ends, every node has one of the node types,
// the tree is no deeper than the block limit allows and holds no more nodes than characters,
// and the tokenizer's tokens are never empty or longer than 255 characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine-ext/TextTokenizer.h"
#include "engine-ext/TextTreeParser.h"
#include "testkit/TempFolder.h"

namespace {

struct WalkState {
    int m_iStartDepth = 0;
    bool m_bStarted = false;
    std::size_t m_uiNodes = 0;
};

bool CheckNode(TextTreeNode* pkNode, void* pvArgument, int iDepth) {
    WalkState* pkState = static_cast<WalkState*>(pvArgument);
    if (!pkState->m_bStarted) {
        pkState->m_bStarted = true;
        pkState->m_iStartDepth = iDepth;
        if (!pkNode->m_kType.empty()) {
            std::abort(); // the root has no type
        }
    } else if (pkNode->m_kType != "#" && pkNode->m_kType != ":" && pkNode->m_kType != "{") {
        std::abort();
    }
    // Keys and blocks alternate below the root, each block level at most once per limit step.
    if (iDepth - pkState->m_iStartDepth > 2 * TextTreeBlockHandler::kMaxDepth + 3) {
        std::abort();
    }
    pkState->m_uiNodes++;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    static const std::string s_kPath = s_kFolder.PathOf("tree.ini");
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile("tree.ini",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }
    TextTreeParser kParser;
    TextTreeNode* pkRoot = kParser.ParseFile(s_kPath.c_str());
    if (!pkRoot) {
        std::abort(); // the file is there
    }
    WalkState kState;
    if (!WalkTextTree(pkRoot, &CheckNode, &kState) || kState.m_uiNodes > uiSize + 1) {
        std::abort(); // every node but the root takes at least one character
    }

    TextTokenizer kTokenizer;
    kTokenizer.SetSpecialChars("*{}", 3);
    if (!kTokenizer.LoadFile(s_kPath.c_str()) || kTokenizer.m_uiLength > uiSize) {
        std::abort();
    }
    char acToken[TextTokenizer::kTokenSize];
    std::size_t uiTokens = 0;
    while (kTokenizer.NextToken(acToken)) {
        const std::size_t uiLength = strnlen(acToken, sizeof(acToken));
        if (uiLength == 0 || uiLength >= sizeof(acToken) || ++uiTokens > uiSize) {
            std::abort();
        }
    }
    return 0;
}
