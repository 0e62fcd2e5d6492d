/*
 * Turns the loaded records into two parallel arrays sorted by text id, one of full entries and one
 * of bare ids. OnLoaded runs the build; FindText searches the bare ids and uses the position it
 * finds to pick the entry. OnRelease and the destructor drop both arrays. The entries' texts point
 * into the table's records, so an index must not be used after those records are gone.
 */
#include "client/services/TextTableHolder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Whether the field of size bytes at offset holds its terminator inside the record.
bool IsTerminatedField(const std::uint8_t* data, std::uint32_t dataSize, std::uint32_t offset,
                       std::uint32_t size) {
    if (offset >= dataSize) {
        return false;
    }
    // The offset is below dataSize here, so the subtraction cannot wrap. A field cut off by the
    // record's end is searched only as far as it goes: in 50 bytes of data the sound name at 36
    // gets min(32, 14) = 14 bytes.
    const std::uint32_t room = std::min(size, dataSize - offset);
    return std::memchr(data + offset, 0, room) != nullptr;
}

const char* TextAt(const std::uint8_t* data, std::uint32_t offset) {
    return reinterpret_cast<const char*>(data + offset);
}

} // namespace

TextIndexEntry::TextIndexEntry()
    : id(0), hasVoice(true), hasSound(true), text(""), voice(""), sound("") {}

TextTableHolder::TextTableHolder() : m_indexSize(0) {}

TextTableHolder::~TextTableHolder() {
    FreeTextIndex();
}

void TextTableHolder::OnRelease() {
    FreeTextIndex();
}

bool TextTableHolder::OnLoaded() {
    return BuildTextIndex();
}

bool TextTableHolder::BuildTextIndex() {
    const DataTable& table = GetTable();
    const std::uint32_t count = table.GetRecordCount();
    if (!table.HasFileBuffer() || count == 0) {
        return true;
    }
    // Dropped before the new index is built, so a failure further down leaves no index instead of
    // an outdated one.
    FreeTextIndex();
    std::unique_ptr<TextIndexEntry[]> index(new (std::nothrow) TextIndexEntry[count]);
    if (index == nullptr) {
        SetLoadFailure("no memory for a text index of %u entries", count);
        return false;
    }
    for (std::uint32_t i = 0; i < count; i++) {
        const std::uint8_t* data = table.GetRecord(i);
        const std::uint32_t size = table.GetRecordDataSize(i);
        // The lookups hand these texts out as C strings, so each must end inside its record.
        if (!IsTerminatedField(data, size, kVoiceOffset, kNameSize) ||
            !IsTerminatedField(data, size, kSoundOffset, kNameSize) ||
            !IsTerminatedField(data, size, kTextOffset, size)) {
            SetLoadFailure("record %u is too short for its fields or a text of it is not ended", i);
            return false;
        }
        TextIndexEntry& entry = index[i];
        BoundedReader record(data, size);
        record.Seek(kIdOffset);
        record.U32(entry.id);
        entry.text = TextAt(data, kTextOffset);
        entry.voice = TextAt(data, kVoiceOffset);
        entry.sound = TextAt(data, kSoundOffset);
        entry.hasVoice = std::strcmp(entry.voice, kNoSoundName) != 0;
        entry.hasSound = std::strcmp(entry.sound, kNoSoundName) != 0;
    }
    // Stable, so that of two records with one id the first in the file answers.
    std::stable_sort(index.get(), index.get() + count,
                     [](const TextIndexEntry& a, const TextIndexEntry& b) { return a.id < b.id; });
    // Copied only after the sort, because FindText relies on ids[i] and index[i] belonging to the
    // same record.
    std::unique_ptr<std::uint32_t[]> ids(new (std::nothrow) std::uint32_t[count]);
    if (ids == nullptr) {
        SetLoadFailure("no memory for %u text ids", count);
        return false;
    }
    for (std::uint32_t i = 0; i < count; i++) {
        ids[i] = index[i].id;
    }
    m_index = std::move(index);
    m_ids = std::move(ids);
    m_indexSize = count;
    return true;
}

void TextTableHolder::FreeTextIndex() {
    m_index.reset();
    m_ids.reset();
    m_indexSize = 0;
}

const TextIndexEntry* TextTableHolder::FindText(std::uint32_t id) const {
    std::uint32_t count = std::min(m_indexSize, GetTable().GetRecordCount());
    if (m_index == nullptr || count == 0) {
        return nullptr;
    }
    // A lower bound that halves without branching on the ids, which stay in cache.
    const std::uint32_t* base = m_ids.get();
    // With ids 3, 7, 7, 9 and id 7, half 2 sees 7 and stays, then half 1 sees 3 and moves to
    // position 1, the first of the two equal ids.
    while (count > 1) {
        const std::uint32_t half = count / 2;
        base += static_cast<std::uint32_t>(base[half - 1] < id) * half;
        count -= half;
    }
    // The halving ends on one candidate even for an absent id: 10 in the same list ends on 9 and
    // is refused here.
    if (*base != id) {
        return nullptr;
    }
    return &m_index[static_cast<std::size_t>(base - m_ids.get())];
}
