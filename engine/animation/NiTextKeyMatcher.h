#pragma once

#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

// Decides which text keys of a clip a lookup wants: here a key whose text equals the wanted
// text exactly (case-sensitive). The last matched text is remembered for the caller.
class NiTextKeyMatcher : public NiRefObject {
public:
    // NiTextKeyMatcher
    //   A matcher for a copy of pcMatchText; a null text matches nothing.
    explicit NiTextKeyMatcher(const char* pcMatchText);
    ~NiTextKeyMatcher() override;

    NiTextKeyMatcher(const NiTextKeyMatcher&) = delete;
    NiTextKeyMatcher& operator=(const NiTextKeyMatcher&) = delete;

    // Matches
    //   Whether pcKeyText equals the wanted text; false for a null key text or a null wanted
    //   text. A match is remembered as the last matched text.
    virtual bool Matches(const char* pcKeyText);

    // GetMatchText
    //   The wanted text; null when none was given.
    const char* GetMatchText() const { return m_pcMatchText.get(); }

    // GetLastMatch
    //   The key text of the last match (the caller's pointer), null before any.
    const char* GetLastMatch() const { return m_pcLastMatch; }

private:
    std::unique_ptr<char[]> m_pcMatchText;
    const char* m_pcLastMatch;
};

using NiTextKeyMatcherPtr = NiRefPtr<NiTextKeyMatcher>;
