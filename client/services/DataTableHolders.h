#pragma once

// One holder class per data table, made from the lists of DataTableList.h: "ItemInfo.brn" is
// held by ItemInfoHolder, "TextData.brn" by TextDataHolder. Each class has one instance, null
// until its loader first runs and then kept until exit:
//   if (!ItemInfoHolder::Load(JoinPath(GetDataDir(), ItemInfoHolder::kFileName))) ...
//   const std::uint8_t* row = ItemInfoHolder::Instance()->FindById(id);
// The catalogue at the end lists every holder with its facts, for the start-up list and the
// tools that write and check tables.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

#include "client/services/DataTableHolder.h"
#include "client/services/DataTableList.h"
#include "client/services/TableLoadReport.h"
#include "client/services/TextTableHolder.h"

// The design of a holder; see DataTableList.h.
enum class HolderKind : std::uint8_t { Plain, Colors, Texts, IdU16, IdU8 };

// Every holder, in the order of the lists: the start-up tables first.
enum class TableId : std::uint16_t {
#define ZORVIK_TABLE_ID(row, name, kind, version, failure) name,
    ZORVIK_STARTUP_TABLES(ZORVIK_TABLE_ID, ZORVIK_SKIP_TABLE) ZORVIK_OTHER_TABLES(ZORVIK_TABLE_ID)
#undef ZORVIK_TABLE_ID
        Count
};

// The number of holder classes.
inline constexpr std::size_t kTableHolderCount = static_cast<std::size_t>(TableId::Count);

// What the list says of one holder.
struct TableFacts {
    const char* fileName;
    std::uint32_t version;
    HolderKind kind;
    int startupRow; // 0 when the start-up list does not load it
    const char* failureText;
};

// The facts of every holder, by TableId.
inline constexpr TableFacts kTableFacts[] = {
#define ZORVIK_TABLE_FACTS(row, name, kind, version, failure)                                      \
    {#name ".brn", version, HolderKind::kind, row, failure},
    ZORVIK_STARTUP_TABLES(ZORVIK_TABLE_FACTS, ZORVIK_SKIP_TABLE)
        ZORVIK_OTHER_TABLES(ZORVIK_TABLE_FACTS)
#undef ZORVIK_TABLE_FACTS
};
static_assert(std::size(kTableFacts) == kTableHolderCount);

// GetTableFacts
//   The facts of the holder id.
constexpr const TableFacts& GetTableFacts(TableId id) {
    return kTableFacts[static_cast<std::size_t>(id)];
}

// The holder class a kind builds on.
template <HolderKind Kind>
struct HolderBaseOf {
    using Type = DataTableHolder;
};
template <>
struct HolderBaseOf<HolderKind::Texts> {
    using Type = TextTableHolder;
};
template <>
struct HolderBaseOf<HolderKind::IdU16> {
    using Type = U16IdTableHolder;
};
template <>
struct HolderBaseOf<HolderKind::IdU8> {
    using Type = U8IdTableHolder;
};

// The holder class of one table; its file, version and post-load step come from the list.
template <TableId Id>
class TableHolder final : public HolderBaseOf<GetTableFacts(Id).kind>::Type {
public:
    using Base = typename HolderBaseOf<GetTableFacts(Id).kind>::Type;
    static constexpr TableId kId = Id;
    static constexpr const char* kFileName = GetTableFacts(Id).fileName;
    static constexpr std::uint32_t kVersion = GetTableFacts(Id).version;
    static constexpr HolderKind kKind = GetTableFacts(Id).kind;
    // The record count a colour table must have.
    static constexpr std::uint32_t kColorCount = 54;

    // Instance
    //   The class's one holder; null until its loader first ran, and again after ReleaseInstance.
    static TableHolder* Instance() { return s_instance.get(); }

    // Load
    //   Makes the holder when there is none, reads the file at path into it and returns true
    //   when the version is kVersion and the post-load step agrees. False when the holder cannot
    //   be made, the file cannot be read (the table empty) or it is refused (the file kept);
    //   every false reports the path and its cause.
    static bool Load(const char* path) {
        if (s_instance == nullptr) {
            s_instance.reset(new (std::nothrow) TableHolder);
            if (s_instance == nullptr) {
                ReportTableLoadFailure(path, "no memory for its holder");
                return false;
            }
        }
        // An index into the file about to be dropped must not outlive it, whatever comes next.
        if constexpr (kKind == HolderKind::IdU16 || kKind == HolderKind::IdU8) {
            s_instance->FreeIdIndex();
        } else if constexpr (kKind == HolderKind::Texts) {
            s_instance->FreeTextIndex();
        }
        return s_instance->LoadFile(path, kVersion);
    }

    // ReleaseInstance
    //   The exit step, also used to drop a table that is read once: OnRelease, then the holder
    //   is deleted and Instance is null. Nothing happens without a holder.
    static void ReleaseInstance() {
        if (s_instance != nullptr) {
            s_instance->OnRelease();
            s_instance.reset();
        }
    }

    // OnLoaded
    //   The kind's post-load step: the index of an indexed or text table; for a colour table,
    //   true exactly when it holds a file of kColorCount records; true for the others.
    bool OnLoaded() override {
        if constexpr (kKind == HolderKind::Colors) {
            const std::uint32_t count = this->GetTable().GetRecordCount();
            if (!this->GetTable().HasFileBuffer() || count != kColorCount) {
                this->SetLoadFailure("%u records, a colour table has exactly %u", count,
                                     kColorCount);
                return false;
            }
            return true;
        } else if constexpr (kKind == HolderKind::Texts) {
            return s_instance != nullptr && Base::OnLoaded();
        } else {
            return Base::OnLoaded();
        }
    }

private:
    // TableHolder
    //   An empty holder; the first one made registers the class's exit step, so that at exit
    //   the holders go in the reverse order of their making.
    TableHolder() {
        static const bool registered = std::atexit(&TableHolder::ReleaseInstance) == 0;
        static_cast<void>(registered);
    }

    static inline std::unique_ptr<TableHolder> s_instance;
};

// The holder classes by their names: ClassNameHolder, ItemInfoHolder, TextDataHolder ... A
// table whose NameHolder is a class of the game has a ZORVIK_HOLDER_RENAMED_Name line giving
// its holder another name: "AbState.brn"'s is AbStateTableHolder, as AbStateHolder is the
// characters' abnormal-state base.
#define ZORVIK_HOLDER_RENAMED_AbState , AbStateTableHolder
#define ZORVIK_HOLDER_SECOND(first, second, ...) second
#define ZORVIK_HOLDER_PICK(...) ZORVIK_HOLDER_SECOND(__VA_ARGS__)
#define ZORVIK_HOLDER_NAME(name) ZORVIK_HOLDER_PICK(ZORVIK_HOLDER_RENAMED_##name, name##Holder, ~)
#define ZORVIK_TABLE_HOLDER(row, name, kind, version, failure)                                     \
    using ZORVIK_HOLDER_NAME(name) = TableHolder<TableId::name>;
ZORVIK_STARTUP_TABLES(ZORVIK_TABLE_HOLDER, ZORVIK_SKIP_TABLE)
ZORVIK_OTHER_TABLES(ZORVIK_TABLE_HOLDER)
#undef ZORVIK_TABLE_HOLDER

// One holder of the catalogue, reached without naming its class.
struct DataTableHolderInfo {
    TableId id;
    const TableFacts* facts;
    bool (*load)(const char* path);       // the class's Load
    DataTableHolder* (*instance)();       // the class's Instance
    IndexedDataTableHolder* (*indexed)(); // the class's Instance when indexed, else null
    TextTableHolder* (*texts)();          // the class's Instance when a text table, else null
    void (*releaseInstance)();            // the class's ReleaseInstance
};

// GetDataTableHolders
//   Every holder class, in TableId order.
std::span<const DataTableHolderInfo> GetDataTableHolders();

// GetDataTableHolderInfo
//   The catalogue entry of the holder id.
const DataTableHolderInfo& GetDataTableHolderInfo(TableId id);

// ReleaseAllDataTableHolders
//   ReleaseInstance on every holder class, the last of the lists first.
void ReleaseAllDataTableHolders();

// FirstRowWhere
//   The first row of the holder's table, in row order, that the test accepts; rows the table
//   has none for are skipped. Null without a holder or without a match.
template <typename Holder, typename Test>
const std::uint8_t* FirstRowWhere(Test&& test) {
    const Holder* holder = Holder::Instance();
    if (holder == nullptr) {
        return nullptr;
    }
    const DataTable& table = holder->GetTable();
    const std::uint32_t count = table.GetRecordCount();
    for (std::uint32_t i = 0; i < count; i++) {
        const std::uint8_t* row = table.GetRecord(i);
        if (row != nullptr && test(row)) {
            return row;
        }
    }
    return nullptr;
}
