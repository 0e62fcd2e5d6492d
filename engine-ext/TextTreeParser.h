#pragma once

// Parses a text tree file: keys introduced by "#", values by ":", blocks in braces and quoted
// strings, into a tree of TextTreeNode. The parser keeps the last tree it built alive.

#include "engine-ext/TextTreeHandler.h"
#include "engine-ext/TextTreeNode.h"

class TextTreeParser {
public:
    TextTreeParser() = default;

    // ParseFile
    //   The root of the tree of pcPath's file, which the parser holds until it is destroyed or
    //   parses again (no reference is added for the caller). When the file cannot be read the
    //   previous root is returned unchanged, null for a new parser.
    virtual TextTreeNode* ParseFile(const char* pcPath);

    // ~TextTreeParser
    //   Releases the handlers and the last tree.
    virtual ~TextTreeParser() = default;

    TextTreeParser(const TextTreeParser&) = delete;
    TextTreeParser& operator=(const TextTreeParser&) = delete;

    // RegisterHandler
    //   Adds pkHandler for pcToken; a token already present keeps its first handler.
    void RegisterHandler(const char* pcToken, TextTreeHandler* pkHandler);

    TextTreeHandlerMap m_kHandlers;
    NiRefPtr<TextTreeNode> m_spRoot;
};
