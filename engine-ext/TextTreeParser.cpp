/*
 * Turns a text tree file into nodes with one loop over the tokenizer. A token found in the handler
 * map goes to its handler, which adds nodes under the root and reads on from the same tokenizer,
 * so the loop sees just what the handlers left. Other tokens at this level are skipped.
 */
#include "engine-ext/TextTreeParser.h"

#include "engine-ext/TextTokenizer.h"

TextTreeNode* TextTreeParser::ParseFile(const char* pcPath) {
    TextTokenizer kTokenizer;
    RegisterHandler("#", new TextTreeKeyHandler);
    RegisterHandler("{", new TextTreeBlockHandler);
    RegisterHandler("}", new TextTreeBlockEndHandler);
    RegisterHandler(":", new TextTreeValueHandler);
    RegisterHandler("\"", new TextTreeQuoteHandler);
    static const char s_acSpecials[] = {'#', '{', '}', ':', '"'};
    kTokenizer.SetSpecialChars(s_acSpecials, sizeof(s_acSpecials));
    if (!kTokenizer.LoadFile(pcPath)) {
        return m_spRoot;
    }
    m_spRoot = new TextTreeNode;
    char acToken[TextTokenizer::kTokenSize];
    while (kTokenizer.NextToken(acToken)) {
        const auto kIt = m_kHandlers.find(acToken);
        if (kIt != m_kHandlers.end()) {
            // The result is dropped, so a stray "}" at the top level does not end the parse.
            kIt->second->Handle(m_spRoot, kTokenizer, m_kHandlers);
        }
    }
    return m_spRoot;
}

void TextTreeParser::RegisterHandler(const char* pcToken, TextTreeHandler* pkHandler) {
    // The map's reference releases a handler that was not taken.
    NiRefPtr<TextTreeHandler> spHandler = pkHandler;
    // From the second ParseFile on, emplace finds the tokens present and the new handlers are
    // released.
    m_kHandlers.emplace(pcToken, spHandler);
}
