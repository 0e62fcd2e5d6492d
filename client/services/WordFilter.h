#pragma once

// Word filters over player-written text. A filter searches a normalised copy of the text
// (lower case, punctuation optionally dropped) that remembers where each of its bytes came from,
// so a replacement lands in the text itself, whose case and punctuation stay. Texts are code
// page 949: a double-byte character is one unit in every step, and a match never begins or ends
// inside one. Player text is only copied and compared here, never used as a format.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the emotion words ask of the subsystems above the services: the characters install the
// player's state at start-up (the emote goes out through the zone send, ZoneSend.h). Until a hook
// is installed, its call does nothing but write one line naming it on the debugger output.

// PlayerStateHook
//   The state number of the player's character; none while there is no such character.
using PlayerStateHook = std::function<std::optional<std::uint8_t>()>;

// SetPlayerStateHook
//   Installs the player's state and returns the one it replaces; an empty hook uninstalls it.
PlayerStateHook SetPlayerStateHook(PlayerStateHook hook);

// IsSpecialChar
//   True for the 31 punctuation characters a filter may skip (printable ASCII punctuation but
//   '%'); false for every other byte, all of 128 and above among them.
bool IsSpecialChar(char value);

class FilterTextBuffer {
public:
    // The room of the text and its normalised copy, terminator included.
    static constexpr std::size_t kSize = 512;

    // FilterTextBuffer
    //   An empty text.
    FilterTextBuffer();

    // Prepare
    //   Copies text (null reads as empty; a text of 512 bytes or more is cut before the
    //   character that would pass 511) and builds its lower-cased copy, without the special
    //   characters when skipSpecial is set.
    void Prepare(const char* text, bool skipSpecial);

    // Replace
    //   Replaces the text under the match of word at position of the normalised copy with
    //   replacement, then blanks the match there so it cannot match again; true when done. False,
    //   nothing changed, when it would not fit in 511 bytes or when a word that is not the whole
    //   text and does not start on a blank has no blank after it (before it, at the end).
    bool Replace(std::size_t position, const std::string& word, const std::string& replacement);

    // GetText
    //   The text with the replacements made so far.
    char* GetText() { return m_text; }

    // GetNormalised
    //   The normalised copy, with matches replaced so far blanked.
    const char* GetNormalised() const { return m_normalised; }

    // GetTextPosition
    //   The byte of the text that byte position of the normalised copy came from.
    std::size_t GetTextPosition(std::size_t position) const { return m_positionMap[position]; }

private:
    char m_text[kSize];
    char m_normalised[kSize];
    std::uint16_t m_positionMap[kSize]; // text byte of each normalised byte
};

class FilterWord {
public:
    // FilterWord
    //   A word to look for, kept lower-cased; null reads as empty, which matches nothing.
    explicit FilterWord(const char* word);

    // Apply
    //   What a match of the word at position of buffer's normalised copy does; nothing here.
    virtual void Apply(FilterTextBuffer& buffer, std::size_t position);

    // ~FilterWord
    //   Frees the word.
    virtual ~FilterWord();

    FilterWord(const FilterWord&) = delete;
    FilterWord& operator=(const FilterWord&) = delete;

    // GetWord
    //   The lower-cased word.
    const std::string& GetWord() const { return m_word; }

private:
    std::string m_word;
};

class ReplaceWord : public FilterWord {
public:
    // ReplaceWord
    //   Replaces word (any case) with replacement, kept as given; null reads as empty.
    ReplaceWord(const char* word, const char* replacement);

    // Apply
    //   FilterTextBuffer::Replace with the replacement.
    void Apply(FilterTextBuffer& buffer, std::size_t position) override;

private:
    std::string m_replacement;
};

class EmotionWord : public FilterWord {
public:
    // EmotionWord
    //   Asks for the emote of actionName where word appears; null reads as empty.
    EmotionWord(const char* word, const char* actionName);

    // Apply
    //   Unless the player's character is in state 4 or 5 (shown as its player-house model),
    //   sends the emote request (department 8, command 32, the action id of the
    //   "ActionViewInfo.brn" row named actionName) through the emote send; nothing without such
    //   a row. The text stays.
    void Apply(FilterTextBuffer& buffer, std::size_t position) override;

private:
    std::string m_actionName;
};

class WordFilter {
public:
    // WordFilter
    //   No words and an empty buffer.
    WordFilter();

    // AddWord
    //   Appends word, which the filter owns from now on; null is ignored.
    void AddWord(std::unique_ptr<FilterWord> word);

    // Filter
    //   Prepares the buffer with text, lets every word act on each of its matches in turn (the
    //   search goes on after each match), and returns the buffer's text.
    char* Filter(const char* text, bool skipSpecial);

    // Clear
    //   Deletes every word.
    void Clear();

    // GetWordCount
    //   The number of words.
    std::size_t GetWordCount() const { return m_words.size(); }

private:
    std::vector<std::unique_ptr<FilterWord>> m_words; // in insertion order
    FilterTextBuffer m_buffer;
};
