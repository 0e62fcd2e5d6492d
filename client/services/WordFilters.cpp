#include "client/services/WordFilters.h"

#include <cstring>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/JoinPath.h"
#include "client/services/WordFilter.h"
#include "platform/system/CodePage949.h"

namespace {

// Where the fields of a filter row lie.
constexpr std::uint32_t kWordSize = 32;
constexpr std::uint32_t kSecondFieldOffset = 32;

// How a bad-name word refuses a name.
constexpr std::uint32_t kWholeName = 0;
constexpr std::uint32_t kAnywhere = 1;

// The room of the lower-cased name, terminator included.
constexpr std::size_t kNameBufferSize = 128;

struct ChatFilter {
    WordFilter filter;
    bool loadAttempted = false;
};

struct BadNameWord {
    std::string word; // lower-cased
    std::uint32_t mode;
};

struct NameFilter {
    bool loadAttempted = false;
    bool available = false;
    std::vector<BadNameWord> words;
    char lowered[kNameBufferSize] = {};
};

ChatFilter& Slander() {
    static ChatFilter s_filter;
    return s_filter;
}

ChatFilter& Emotion() {
    static ChatFilter s_filter;
    return s_filter;
}

NameFilter& Names() {
    static NameFilter s_filter;
    return s_filter;
}

// The zero-terminated text of at most size bytes at offset of a record's data; a field without
// a terminator ends with the record or after size bytes.
std::string FieldText(const DataTable& table, std::uint32_t index, std::uint32_t offset,
                      std::uint32_t size) {
    const std::uint32_t dataSize = table.GetRecordDataSize(index);
    if (offset >= dataSize) {
        return std::string();
    }
    const char* field = reinterpret_cast<const char*>(table.GetRecord(index) + offset);
    const std::uint32_t room = size < dataSize - offset ? size : dataSize - offset;
    const void* end = std::memchr(field, 0, room);
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : room;
    return std::string(field, length);
}

std::string RowWord(const DataTable& table, std::uint32_t index) {
    return FieldText(table, index, 0, kWordSize);
}

std::string RowSecondText(const DataTable& table, std::uint32_t index) {
    return FieldText(table, index, kSecondFieldOffset, table.GetRecordDataSize(index));
}

template <typename Holder>
bool LoadFilterTable() {
    return Holder::Load(JoinPath(GetDataDir(), Holder::kFileName));
}

// Copies name into the name buffer, cut before a character that would not fit, lower-cased.
void LowerNameInto(NameFilter& filter, const char* name) {
    std::size_t length = 0;
    while (name[length] != '\0') {
        const auto next = static_cast<std::size_t>(CharNextA(name + length) - name);
        if (next > kNameBufferSize - 1) {
            break;
        }
        length = next;
    }
    std::memcpy(filter.lowered, name, length);
    filter.lowered[length] = '\0';
    Cp949MakeLower(filter.lowered);
}

} // namespace

bool CheckSlanderFilterTable() {
    if (!LoadFilterTable<SlanderFilterHolder>()) {
        return false;
    }
    SlanderFilterHolder::ReleaseInstance();
    return true;
}

const char* FilterChatText(const char* text) {
    ChatFilter& slander = Slander();
    if (!slander.loadAttempted) {
        slander.loadAttempted = true;
        if (!LoadFilterTable<SlanderFilterHolder>()) {
            return text;
        }
        // A chat line never keeps a format conversion for a later printf to find.
        slander.filter.AddWord(std::make_unique<ReplaceWord>("%s", "s"));
        const DataTable& table = SlanderFilterHolder::Instance()->GetTable();
        for (std::uint32_t i = 0; i < table.GetRecordCount(); i++) {
            slander.filter.AddWord(std::make_unique<ReplaceWord>(RowWord(table, i).c_str(),
                                                                 RowSecondText(table, i).c_str()));
        }
        SlanderFilterHolder::ReleaseInstance();
    }
    return slander.filter.Filter(text, true);
}

const char* ApplyEmotionFilter(const char* text) {
    ChatFilter& emotion = Emotion();
    if (!emotion.loadAttempted) {
        emotion.loadAttempted = true;
        if (!LoadFilterTable<EmotionFilterHolder>()) {
            return nullptr;
        }
        const DataTable& table = EmotionFilterHolder::Instance()->GetTable();
        for (std::uint32_t i = 0; i < table.GetRecordCount(); i++) {
            emotion.filter.AddWord(std::make_unique<EmotionWord>(RowWord(table, i).c_str(),
                                                                 RowSecondText(table, i).c_str()));
        }
        EmotionFilterHolder::ReleaseInstance();
    }
    return emotion.filter.Filter(text, false);
}

bool IsBadName(const char* name) {
    NameFilter& names = Names();
    if (!names.loadAttempted) {
        names.loadAttempted = true;
        names.available = LoadFilterTable<BadNameFilterHolder>();
        if (names.available) {
            const DataTable& table = BadNameFilterHolder::Instance()->GetTable();
            for (std::uint32_t i = 0; i < table.GetRecordCount(); i++) {
                BoundedReader reader = table.GetRecordReader(i);
                std::uint32_t mode = 0;
                // A row too short for its mode has no mode, and other modes are ignored.
                if (!reader.Seek(kSecondFieldOffset) || !reader.U32(mode)) {
                    continue;
                }
                std::string word = RowWord(table, i);
                Cp949MakeLower(word.data());
                names.words.push_back({std::move(word), mode});
            }
        }
    }
    if (!names.available) {
        return true;
    }
    const char* checked = name != nullptr ? name : "";
    LowerNameInto(names, checked);
    for (const BadNameWord& word : names.words) {
        if (word.mode == kWholeName && Cp949CompareNoCase(checked, word.word.c_str()) == 0) {
            return true;
        }
        // An empty word would be found in every name.
        if (word.mode == kAnywhere && !word.word.empty() &&
            Cp949FindNoCase(names.lowered, word.word.c_str()) != nullptr) {
            return true;
        }
    }
    return false;
}

bool IsBlankOrSpaceEdged(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return true;
    }
    // No trail byte of the code page is a blank, so the last byte tells.
    return text[0] == ' ' || text[std::strlen(text) - 1] == ' ';
}

const std::uint8_t* FindActionViewInfo(const char* name) {
    const ActionViewInfoHolder* holder = ActionViewInfoHolder::Instance();
    if (holder == nullptr || name == nullptr) {
        return nullptr;
    }
    const DataTable& table = holder->GetTable();
    const std::size_t length = std::strlen(name);
    for (std::uint32_t i = 0; i < table.GetRecordCount(); i++) {
        // The name and its terminator must lie inside the row, after its id byte.
        const std::uint32_t size = table.GetRecordDataSize(i);
        const std::uint8_t* row = table.GetRecord(i);
        if (size >= length + 2 && row[1 + length] == 0 && std::memcmp(row + 1, name, length) == 0) {
            return row;
        }
    }
    return nullptr;
}

void ResetWordFilters() {
    Slander().filter.Clear();
    Slander().loadAttempted = false;
    Emotion().filter.Clear();
    Emotion().loadAttempted = false;
    NameFilter& names = Names();
    names.loadAttempted = false;
    names.available = false;
    names.words.clear();
}
