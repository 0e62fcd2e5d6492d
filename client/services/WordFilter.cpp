#include "client/services/WordFilter.h"

#include <array>
#include <cstring>
#include <utility>

#include "client/services/WordFilters.h"
#include "client/services/ZoneSend.h"
#include "platform/system/CodePage949.h"
#include "platform/system/DebugOutput.h"

namespace {

// The skippable punctuation, in the order the filters have always listed it.
constexpr unsigned char kSpecialChars[] = {
    0x60, 0x7E, 0x21, 0x40, 0x23, 0x24, 0x5E, 0x26, 0x2A, 0x28, 0x29, 0x5F, 0x2B, 0x7C, 0x2D, 0x3D,
    0x5C, 0x5B, 0x5D, 0x7B, 0x7D, 0x3B, 0x27, 0x3A, 0x22, 0x2C, 0x2E, 0x3C, 0x3E, 0x2F, 0x3F,
};

// The emote request: department, command, and one byte of body.
constexpr std::uint16_t kEmoteDepartment = 8;
constexpr std::uint16_t kEmoteCommand = 32;

// The player's states in which the character is shown as its player-house model.
constexpr std::uint8_t kHouseStateResting = 4;
constexpr std::uint8_t kHouseStateStore = 5;

PlayerStateHook& PlayerState() {
    static PlayerStateHook s_hook;
    return s_hook;
}

// Sends through the zone send; without one, it says so and sends nothing.
void SendEmote(const void* body, std::uint32_t length) {
    SendZoneMessage(kEmoteDepartment, kEmoteCommand, body, length);
}

// The player's state from the installed hook; without one, says so and answers none.
std::optional<std::uint8_t> GetPlayerState() {
    if (!PlayerState()) {
        OutputDebugStringA("WordFilter: no player state hook is installed; no player is known.\n");
        return std::nullopt;
    }
    return PlayerState()();
}

unsigned char Byte(char value) {
    return static_cast<unsigned char>(value);
}

// The bytes of the character at text: 2 for a lead byte with a byte after it, else 1.
std::size_t CharLength(const char* text) {
    return IsDBCSLeadByte(Byte(text[0])) && text[1] != '\0' ? 2 : 1;
}

// Whether word matches text from its start whole character by whole character, so that a
// match never ends inside a double-byte character either.
bool MatchesAt(const char* text, const std::string& word) {
    std::size_t i = 0;
    while (i < word.size()) {
        const std::size_t length = CharLength(word.c_str() + i);
        if (text[i] == '\0' || CharLength(text + i) != length ||
            std::memcmp(text + i, word.c_str() + i, length) != 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string LoweredCopy(const char* text) {
    std::string copy = text != nullptr ? text : "";
    Cp949MakeLower(copy.data());
    return copy;
}

} // namespace

PlayerStateHook SetPlayerStateHook(PlayerStateHook hook) {
    std::swap(PlayerState(), hook);
    return hook;
}

bool IsSpecialChar(char value) {
    static const std::array<bool, 256> s_special = [] {
        std::array<bool, 256> table{};
        for (const unsigned char special : kSpecialChars) {
            table[special] = true;
        }
        return table;
    }();
    return s_special[Byte(value)];
}

FilterTextBuffer::FilterTextBuffer() : m_text{}, m_normalised{}, m_positionMap{} {}

void FilterTextBuffer::Prepare(const char* text, bool skipSpecial) {
    const char* source = text != nullptr ? text : "";
    // Whole characters only: a text too long is cut before the one that would not fit.
    std::size_t length = 0;
    while (source[length] != '\0') {
        const std::size_t next = length + CharLength(source + length);
        if (next > kSize - 1) {
            break;
        }
        length = next;
    }
    std::memcpy(m_text, source, length);
    m_text[length] = '\0';

    std::size_t out = 0;
    for (std::size_t in = 0; in < length;) {
        const std::size_t charLength = CharLength(m_text + in);
        if (charLength == 1 && skipSpecial && IsSpecialChar(m_text[in])) {
            in++;
            continue;
        }
        for (std::size_t i = 0; i < charLength; i++) {
            m_normalised[out] = m_text[in + i];
            m_positionMap[out] = static_cast<std::uint16_t>(in + i);
            out++;
        }
        in += charLength;
    }
    m_normalised[out] = '\0';
    Cp949MakeLower(m_normalised);
}

bool FilterTextBuffer::Replace(std::size_t position, const std::string& word,
                               const std::string& replacement) {
    const std::size_t wordLength = word.size();
    const std::size_t replacementLength = replacement.size();
    const std::size_t normalisedLength = std::strlen(m_normalised);
    if (wordLength == 0 || position + wordLength > normalisedLength ||
        position + replacementLength > kSize) {
        return false;
    }
    const std::size_t start = m_positionMap[position];
    const std::size_t end = m_positionMap[position + wordLength - 1];
    const std::size_t spanLength = end - start + 1;
    const std::size_t textLength = std::strlen(m_text);
    if (textLength - spanLength + replacementLength >= kSize) {
        return false;
    }
    // A word inside a longer text needs a blank beside it, unless it starts on one itself.
    if (wordLength != normalisedLength && m_text[start] != ' ') {
        if (position + wordLength < normalisedLength) {
            if (m_text[m_positionMap[position + wordLength]] != ' ') {
                return false;
            }
        } else if (position > 0 && m_text[m_positionMap[position - 1]] != ' ') {
            return false;
        }
    }
    if (replacementLength != spanLength) {
        // The rest moves with its terminator, and so do the map entries that point into it.
        std::memmove(m_text + start + replacementLength, m_text + end + 1, textLength - end);
        for (std::size_t i = 0; i < normalisedLength; i++) {
            if (m_positionMap[i] > end) {
                m_positionMap[i] =
                    static_cast<std::uint16_t>(m_positionMap[i] - spanLength + replacementLength);
            }
        }
    }
    std::memset(m_normalised + position, ' ', wordLength);
    std::memcpy(m_text + start, replacement.data(), replacementLength);
    return true;
}

FilterWord::FilterWord(const char* word) : m_word(LoweredCopy(word)) {}

FilterWord::~FilterWord() = default;

void FilterWord::Apply(FilterTextBuffer& /*buffer*/, std::size_t /*position*/) {}

ReplaceWord::ReplaceWord(const char* word, const char* replacement)
    : FilterWord(word), m_replacement(replacement != nullptr ? replacement : "") {}

void ReplaceWord::Apply(FilterTextBuffer& buffer, std::size_t position) {
    buffer.Replace(position, GetWord(), m_replacement);
}

EmotionWord::EmotionWord(const char* word, const char* actionName)
    : FilterWord(word), m_actionName(actionName != nullptr ? actionName : "") {}

void EmotionWord::Apply(FilterTextBuffer& /*buffer*/, std::size_t /*position*/) {
    const std::optional<std::uint8_t> state = GetPlayerState();
    if (state == kHouseStateResting || state == kHouseStateStore) {
        return;
    }
    const std::uint8_t* row = FindActionViewInfo(m_actionName.c_str());
    if (row != nullptr) {
        SendEmote(row, 1);
    }
}

WordFilter::WordFilter() = default;

void WordFilter::AddWord(std::unique_ptr<FilterWord> word) {
    if (word != nullptr) {
        m_words.push_back(std::move(word));
    }
}

void WordFilter::Clear() {
    m_words.clear();
}

char* WordFilter::Filter(const char* text, bool skipSpecial) {
    m_buffer.Prepare(text, skipSpecial);
    const char* normalised = m_buffer.GetNormalised();
    for (const std::unique_ptr<FilterWord>& word : m_words) {
        if (word->GetWord().empty()) {
            continue;
        }
        // Character boundaries are walked afresh after each match, whose blanks may have split
        // a double-byte character of the copy; the search resumes after the match.
        std::size_t resume = 0;
        for (std::size_t at = 0; normalised[at] != '\0'; at += CharLength(normalised + at)) {
            if (at >= resume && MatchesAt(normalised + at, word->GetWord())) {
                word->Apply(m_buffer, at);
                resume = at + word->GetWord().size();
            }
        }
    }
    return m_buffer.GetText();
}
