#pragma once

// The holder design of the two display-text tables. A record's data is a u32 text id, a
// 32-byte voice name and a 32-byte interface sound name (each zero-terminated, "None" for none)
// and the text itself, zero-terminated, to the end of the record. After the load an index sorted
// by id points into the file, so a lookup is one binary search over the ids and no allocation;
// whether a row plays its voice and sound is settled when the index is built.

#include <cstdint>
#include <memory>

#include "client/services/DataTableHolder.h"

struct TextIndexEntry {
    // TextIndexEntry
    //   Id 0 and the three texts empty.
    TextIndexEntry();

    std::uint32_t id;
    bool hasVoice;     // the voice is not exactly "None", so a lookup plays it
    bool hasSound;     // the sound is not exactly "None", so a lookup plays it
    const char* text;  // into the record
    const char* voice; // into the record
    const char* sound; // into the record
};

class TextTableHolder : public DataTableHolder {
public:
    // Where the fields of a text record lie in its data.
    static constexpr std::uint32_t kIdOffset = 0;
    static constexpr std::uint32_t kVoiceOffset = 4;
    static constexpr std::uint32_t kSoundOffset = 36;
    static constexpr std::uint32_t kNameSize = 32;
    static constexpr std::uint32_t kTextOffset = 68;
    // The name that stands for no voice and no sound.
    static constexpr const char* kNoSoundName = "None";

    // OnRelease
    //   FreeTextIndex.
    void OnRelease() override;

    // OnLoaded
    //   BuildTextIndex.
    bool OnLoaded() override;

    // ~TextTableHolder
    //   Frees the index, then the table.
    ~TextTableHolder() override;

    // BuildTextIndex
    //   Indexes every record by id and returns true; true with the index left as it was for a
    //   table without a file or records. False, no index, when a record is too short for its
    //   fields or a name or the text has no terminator inside it, or when memory runs out.
    bool BuildTextIndex();

    // FreeTextIndex
    //   Drops the index; every FindText is null until the next BuildTextIndex.
    void FreeTextIndex();

    // FindText
    //   The entry of the id, the first of the file's records with that id; null when absent.
    const TextIndexEntry* FindText(std::uint32_t id) const;

    // GetIndexSize
    //   The number of index entries; 0 while there is no index.
    std::uint32_t GetIndexSize() const { return m_indexSize; }

protected:
    // TextTableHolder
    //   An empty table without an index.
    TextTableHolder();

private:
    std::unique_ptr<TextIndexEntry[]> m_index; // sorted by id, or null
    std::unique_ptr<std::uint32_t[]> m_ids;    // the entries' ids, searched apart from them
    std::uint32_t m_indexSize;
};
