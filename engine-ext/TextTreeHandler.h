#pragma once

// The handlers of the text tree parser, one per special token, each building the nodes that its
// token introduces. A handler reads on from the tokenizer and may hand a token to another
// handler of the parser's map.

#include <functional>
#include <map>
#include <string>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class TextTokenizer;
class TextTreeHandler;
class TextTreeNode;

// The parser's handlers by their token (found by a C string without a copy).
using TextTreeHandlerMap = std::map<std::string, NiRefPtr<TextTreeHandler>, std::less<>>;

class TextTreeHandler : public NiRefObject {
public:
    // TextTreeHandler
    //   A handler of the token pcToken.
    explicit TextTreeHandler(const char* pcToken) : m_kToken(pcToken) {}

    // Handle
    //   Reads what follows the token and adds its nodes under pkParent; false only from the "}"
    //   handler.
    virtual bool Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                        const TextTreeHandlerMap& kHandlers) = 0;

    std::string m_kToken;
};

// "#": a key node named by the next token, with the value or block that follows it.
class TextTreeKeyHandler : public TextTreeHandler {
public:
    TextTreeKeyHandler() : TextTreeHandler("#") {}

    // Handle
    //   Adds a key node (nothing at the end of the text); a following ":" or "{" goes to its
    //   handler with the key node as parent. True.
    bool Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                const TextTreeHandlerMap& kHandlers) override;
};

// "{": a block node holding the entries up to its "}".
class TextTreeBlockHandler : public TextTreeHandler {
public:
    // Blocks nested deeper than this are added empty and their entries go to the block around
    // them, so that no text can drive the parse's recursion past the stack.
    static constexpr int kMaxDepth = 256;

    TextTreeBlockHandler() : TextTreeHandler("{") {}

    // Handle
    //   Adds a block node and parses the entries after it; its text becomes "}" when the block
    //   was closed, else stays empty. True.
    bool Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                const TextTreeHandlerMap& kHandlers) override;

private:
    int m_iDepth = 0; // blocks being parsed
};

// "}": ends the innermost block.
class TextTreeBlockEndHandler : public TextTreeHandler {
public:
    TextTreeBlockEndHandler() : TextTreeHandler("}") {}

    // Handle
    //   False.
    bool Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                const TextTreeHandlerMap& kHandlers) override;
};

// ":": a value node holding the next token.
class TextTreeValueHandler : public TextTreeHandler {
public:
    TextTreeValueHandler() : TextTreeHandler(":") {}

    // Handle
    //   Adds a value node (nothing at the end of the text). True.
    bool Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                const TextTreeHandlerMap& kHandlers) override;
};

// The double quote: the raw characters up to the next double quote, blanks and specials too.
class TextTreeQuoteHandler : public TextTreeHandler {
public:
    TextTreeQuoteHandler() : TextTreeHandler("\"") {}

    // Handle
    //   Makes the quoted characters pkParent's text; the closing quote is consumed, and an
    //   unclosed quote runs to the end of the text. True.
    bool Handle(TextTreeNode* pkParent, TextTokenizer& kTokenizer,
                const TextTreeHandlerMap& kHandlers) override;
};
