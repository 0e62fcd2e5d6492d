/*
 * Loads action files and owns them in three caches, one each for player classes, mobs and mounts.
 * LoadClassActionFiles fills the class cache in one pass and class lookups only search it, whereas
 * a mob or mount lookup loads its file on a miss. Lookups hand out raw pointers that the cache
 * still owns, so a pointer is good only until its entry is removed or FreeActionFiles runs. A
 * failed mob or mount load is not remembered, and the next lookup tries again.
 */
#include "client/characters/PlayerActionFiles.h"

#include "client/characters/ActionFile.h"
#include "client/characters/CharClass.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/object/NiHashMap.h"

namespace {

// "MobViewInfo.brn" and "Riding.brn": the action-file names.
constexpr std::size_t kMobViewActionOffset = 34;
constexpr std::size_t kRidingActionOffset = 98;
constexpr std::size_t kRowNameLength = 32;

struct PlayerModel {
    const char* pcName;
    std::uint32_t uiClass;
    std::uint32_t uiGender;
};

// Each class id appears twice, once per gender, and the two numbers together make the cache key. A
// row fewer than kPlayerModelCount would still compile and leave a null name for the loader.
constexpr PlayerModel kModels[kPlayerModelCount] = {
    {"Fighter-M", 1, 1}, {"Fighter-F", 1, 0}, {"Cleric-M", 6, 1}, {"Cleric-F", 6, 0},
    {"Archer-M", 11, 1}, {"Archer-F", 11, 0}, {"Mage-M", 16, 1},  {"Mage-F", 16, 0},
    {"Joker-M", 21, 1},  {"Joker-F", 21, 0},
};

// ActionFileCache
//   A hash map that owns its files: each is deleted when replaced, removed or at exit.
class ActionFileCache {
public:
    ActionFileCache() : m_kFiles(37) {}
    ~ActionFileCache() { RemoveAll(); }

    // A copied cache would hold the same raw pointers, and both destructors would delete them.
    ActionFileCache(const ActionFileCache&) = delete;
    ActionFileCache& operator=(const ActionFileCache&) = delete;

    ActionFile* Find(std::uint32_t uiKey) const {
        ActionFile* pkFile = nullptr;
        return m_kFiles.GetAt(uiKey, pkFile) ? pkFile : nullptr;
    }

    // Keep
    //   Takes the file under the key, deleting the one it replaces; the file kept.
    ActionFile* Keep(std::uint32_t uiKey, std::unique_ptr<ActionFile> spFile) {
        // The old file has to go first, since SetAt would overwrite its pointer and nothing could
        // delete it afterwards.
        Remove(uiKey);
        ActionFile* pkFile = spFile.release();
        m_kFiles.SetAt(uiKey, pkFile);
        return pkFile;
    }

    void Remove(std::uint32_t uiKey) {
        ActionFile* pkFile = Find(uiKey);
        if (pkFile != nullptr) {
            // The entry leaves the map before the delete, so the map does not hold a pointer to a
            // freed file.
            m_kFiles.RemoveAt(uiKey);
            delete pkFile;
        }
    }

    void RemoveAll() {
        auto kPos = m_kFiles.GetFirstPos();
        while (kPos) {
            std::uint32_t uiKey = 0;
            ActionFile* pkFile = nullptr;
            // GetNext moves kPos on as it hands out the pair, so the loop ends without touching
            // the map's entries; they are cleared together below.
            m_kFiles.GetNext(kPos, uiKey, pkFile);
            delete pkFile;
        }
        m_kFiles.RemoveAll();
    }

    std::uint32_t GetCount() const { return m_kFiles.GetCount(); }

private:
    NiHashMap<std::uint32_t, ActionFile*> m_kFiles;
};

// The maps are separate because their keys overlap: mob id 1537 equals the key of class 6 with sex
// 1.
ActionFileCache ClassActionFiles;
ActionFileCache MobActionFiles;
ActionFileCache MountActionFiles;

// LoadRowActionFile
//   The file named by the row's text field at uiOffset (32 characters at most); null for a
//   row too short for it.
std::unique_ptr<ActionFile> LoadRowActionFile(const std::uint8_t* pucRow, std::size_t uiOffset) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    // One byte more than the field leaves room for a terminator when all 32 characters are used.
    char acName[kRowNameLength + 1];
    if (!kRow.Seek(uiOffset) || !kRow.Text(acName, sizeof(acName), kRowNameLength)) {
        return nullptr;
    }
    return LoadActionFile(acName);
}

} // namespace

// A model that fails to load ends up without an entry and the pass goes on to the next, so true
// does not mean that all files are present.
bool LoadClassActionFiles() {
    for (const PlayerModel& kModel : kModels) {
        const std::uint32_t uiKey = GetPlayerActionKey(kModel.uiClass, kModel.uiGender);
        // A file kept from an earlier load is read again in place: the characters holding it
        // keep a valid holder, and its records' memory is used again.
        if (ActionFile* pkKept = ClassActionFiles.Find(uiKey)) {
            if (ReloadActionFile(kModel.pcName, *pkKept)) {
                pkKept->SetModelName(kModel.pcName);
            } else {
                ClassActionFiles.Remove(uiKey);
            }
            continue;
        }
        std::unique_ptr<ActionFile> spFile = LoadActionFile(kModel.pcName);
        if (spFile == nullptr) {
            ClassActionFiles.Remove(uiKey);
            continue;
        }
        spFile->SetModelName(kModel.pcName);
        ClassActionFiles.Keep(uiKey, std::move(spFile));
    }
    return true;
}

bool LoadPlayerActionFiles() {
    return LoadClassActionFiles();
}

ActionFile* FindClassActionFile(std::uint8_t ucClassId, std::uint8_t ucSex) {
    // This has to build the same key as GetPlayerActionKey does at load, or the lookup misses.
    // Base class 6 with sex 1 gives 6 x 256 + 1 = 1537.
    return ClassActionFiles.Find((static_cast<std::uint32_t>(GetBaseClassId(ucClassId)) << 8) |
                                 ucSex);
}

const char* FindPlayerActionModel(std::uint32_t uiKey) {
    const ActionFile* pkFile = ClassActionFiles.Find(uiKey);
    return pkFile != nullptr ? pkFile->m_szModelName : nullptr;
}

std::uint32_t GetPlayerActionFileCount() {
    return ClassActionFiles.GetCount();
}

ActionFile* FindMobActionFile(std::uint16_t usMobId) {
    if (ActionFile* pkCached = MobActionFiles.Find(usMobId)) {
        return pkCached;
    }
    if (GetMobInfo(usMobId) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ActionFile> spFile =
        LoadRowActionFile(FindMobViewInfo(usMobId), kMobViewActionOffset);
    return spFile != nullptr ? MobActionFiles.Keep(usMobId, std::move(spFile)) : nullptr;
}

ActionFile* FindMountActionFile(std::uint32_t uiRidingId) {
    if (ActionFile* pkCached = MountActionFiles.Find(uiRidingId)) {
        return pkCached;
    }
    const RidingHolder* pkHolder = RidingHolder::Instance();
    // The table takes 16-bit ids, so a larger one is turned away before the cast; otherwise 65,541
    // would be cut to 5 and find another mount's row.
    const std::uint8_t* pucRow = pkHolder != nullptr && uiRidingId <= 0xFFFFu
                                     ? pkHolder->FindById(static_cast<std::uint16_t>(uiRidingId))
                                     : nullptr;
    std::unique_ptr<ActionFile> spFile = LoadRowActionFile(pucRow, kRidingActionOffset);
    return spFile != nullptr ? MountActionFiles.Keep(uiRidingId, std::move(spFile)) : nullptr;
}

// Mob and mount files come back on their next lookup, but class files stay absent until
// LoadClassActionFiles runs again.
void FreeActionFiles() {
    ClassActionFiles.RemoveAll();
    MobActionFiles.RemoveAll();
    MountActionFiles.RemoveAll();
}
