/*
 * Builds a tree of nodes by recursive dispatch: handlers are looked up in a map by token text,
 * work on the node they are given and call one another for what follows. They share one tokenizer,
 * so each takes over where the last one stopped. The returned bool is a signal to the enclosing
 * block: false closes it, and only TextTreeBlockEndHandler answers that.
 */
#include "engine-ext/TextTreeHandler.h"

#include "engine-ext/TextTokenizer.h"
#include "engine-ext/TextTreeNode.h"

namespace {

// FindHandler
//   The handler registered for pcToken, or null.
TextTreeHandler* FindHandler(const TextTreeHandlerMap& kHandlers, const char* pcToken) {
    const auto kIt = kHandlers.find(pcToken);
    return kIt != kHandlers.end() ? static_cast<TextTreeHandler*>(kIt->second) : nullptr;
}

// ReadNodeText
//   Reads the next token as the text of a new node of type pcType appended to pkParent: the
//   token itself, or the quoted string when it is the double quote. Null at the end of the text.
TextTreeNode* ReadNodeText(const char* pcType, TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                           const TextTreeHandlerMap& kHandlers) {
    char acToken[TextTokenizer::kTokenSize];
    if (!kTokenizer.NextToken(acToken)) {
        return nullptr;
    }
    TextTreeNode* pkNode = new TextTreeNode;
    pkNode->m_kType = pcType;
    pkParent->AddChild(pkNode);
    TextTreeHandler* pkQuote = nullptr;
    // Without a quote handler in the map, the node's text becomes the quote character itself.
    if (acToken[0] == '"' && acToken[1] == 0 && (pkQuote = FindHandler(kHandlers, "\""))) {
        pkQuote->Handle(pkNode, kTokenizer, kHandlers);
    } else {
        pkNode->m_kText = acToken;
    }
    return pkNode;
}

} // namespace

bool TextTreeKeyHandler::Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                                const TextTreeHandlerMap& kHandlers) {
    TextTreeNode* pkKey = ReadNodeText("#", pkParent, kTokenizer, kHandlers);
    if (!pkKey) {
        return true;
    }
    // At most one follower is taken, and it is consumed even when the map has no handler for it.
    // With TextTreeValueHandler under ":", the tokens size : 10 give a "#" node with the text size
    // and below it a ":" node with the text 10.
    for (const char* pcFollower : {"{", ":"}) {
        if (kTokenizer.PeekTokenEquals(pcFollower) == 0) {
            char acToken[TextTokenizer::kTokenSize];
            kTokenizer.NextToken(acToken);
            if (TextTreeHandler* pkHandler = FindHandler(kHandlers, pcFollower)) {
                pkHandler->Handle(pkKey, kTokenizer, kHandlers);
            }
            break;
        }
    }
    return true;
}

bool TextTreeBlockHandler::Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                                  const TextTreeHandlerMap& kHandlers) {
    TextTreeNode* pkBlock = new TextTreeNode;
    pkBlock->m_kType = "{";
    pkParent->AddChild(pkBlock);
    // Nested blocks come back here through the map, so m_iDepth counts the open ones and bounds
    // the recursion. At the limit the node is added but no token is read for it.
    if (m_iDepth >= kMaxDepth) {
        return true;
    }
    m_iDepth++;
    char acToken[TextTokenizer::kTokenSize];
    while (kTokenizer.NextToken(acToken)) {
        TextTreeHandler* pkHandler = FindHandler(kHandlers, acToken);
        // Tokens without a handler are passed over. The text "}" marks a block that was closed;
        // running out of text does not set it.
        if (pkHandler && !pkHandler->Handle(pkBlock, kTokenizer, kHandlers)) {
            pkBlock->m_kText = "}";
            break;
        }
    }
    m_iDepth--;
    return true;
}

bool TextTreeBlockEndHandler::Handle(TextTreeNode*, TextTokenizer&, const TextTreeHandlerMap&) {
    return false;
}

bool TextTreeValueHandler::Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                                  const TextTreeHandlerMap& kHandlers) {
    // A value missing at the end of the text adds no node, and the answer is still true, as false
    // would close the enclosing block.
    ReadNodeText(":", pkParent, kTokenizer, kHandlers);
    return true;
}

bool TextTreeQuoteHandler::Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                                  const TextTreeHandlerMap&) {
    std::string kText;
    char cChar = 0;
    // Raw reading keeps blanks, line breaks and "//" in the string, without the length limit of a
    // token. A backslash has no special meaning, and the closing quote is consumed but not stored.
    while (kTokenizer.NextRawChar(cChar) && cChar != '"') {
        kText += cChar;
    }
    pkParent->m_kText = std::move(kText);
    return true;
}
