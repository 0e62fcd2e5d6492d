#pragma once

// The model part cache: every actor, part model, armour set and texture a character is built
// from, loaded once per run under a key of class, gender and part number, and handed out as
// clones (so each character can be posed and re-textured on its own) or as shared objects (sets
// and the u32-keyed textures). One instance for the whole program. It is filled in advance at
// start-up and when the game framework is entered, emptied of actors when a preview framework
// changes, and emptied completely at termination. The loaders (ModelPartFiles.cpp) ask the cache
// first and read a file only on a miss; a failed load stores nothing.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "client/characters/CharBodyParts.h"
#include "engine-ext/NodeVisitor.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

// ClassGenderKey
//   ((c << 8 | g) << 16) | n, with c and g taken as bytes and n as 16 bits.
constexpr std::uint32_t ClassGenderKey(std::uint8_t c, std::uint8_t g, std::uint16_t n) {
    return ((static_cast<std::uint32_t>(c) << 8 | g) << 16) | n;
}

// HairPartKey / ItemModelKey
//   class << 24 | gender << 16 | hair id << 8 | part; gender << 24 | item id.
constexpr std::uint32_t HairPartKey(std::uint8_t c, std::uint8_t g, std::uint8_t hair,
                                    std::uint8_t part) {
    return static_cast<std::uint32_t>(c) << 24 | static_cast<std::uint32_t>(g) << 16 |
           static_cast<std::uint32_t>(hair) << 8 | part;
}
constexpr std::uint32_t ItemModelKey(std::uint8_t g, std::uint16_t itemId) {
    return static_cast<std::uint32_t>(g) << 24 | itemId;
}

// The kinds MakePartPath tells apart by the name's first two letters.
enum PartPathKind : std::int32_t {
    PART_CLASS = 0,  // the class's own "%s-m\" / "%s-f\" folder
    PART_COMMON = 1, // "_C": "Common\"
    PART_SEX = 2,    // "_S": "Common\M\" / "Common\F\"
    PART_GROUP = 3,  // "_G": "Common\M\FC\" ... by body group
};

// The buffers the loaders build names and paths in.
inline constexpr std::size_t kPartNameSize = 54;
inline constexpr std::size_t kPartPathSize = 260;
// The length of the name fields of the tables that supply part names.
inline constexpr std::size_t kTableNameLength = 32;

// The mode GetCharActor loads for: the game, or one of the two preview screens.
enum CharActorMode : std::uint32_t {
    ACTOR_GAME = 0,
    ACTOR_CHAR_SELECT = 1,
    ACTOR_CHAR_CREATE = 2,
};

// The sequence every game actor is given as its starting sequence as well.
inline constexpr std::uint32_t kBaseSequenceId = 801100;

// GetClassModelName
//   The model folder name (offset 5, 16 bytes) of the "ClassName.brn" row of the class's base
//   class; empty when the row is missing. Valid until the next call.
const char* GetClassModelName(std::uint8_t ucClassId);

// MakePartPath
//   The relative path of a part name (folder by the name's first letters, then the name and
//   ".nif" for a model or ".dds" for a texture) into pcOut (uiOutSize bytes, cut to fit), and
//   its kind. A null name reads as empty; the name is read up to kTableNameLength characters.
PartPathKind MakePartPath(char* pcOut, std::size_t uiOutSize, bool bModel, const char* pcName,
                          std::uint8_t ucGender, std::uint8_t ucClassId);

// ReducePartKey
//   The class and gender a part of the kind is cached under: 0, 0 for "_C"; 0, gender for "_S";
//   1 (base classes 1, 6, 21) or 11, gender for "_G"; the base class and gender otherwise.
void ReducePartKey(PartPathKind eKind, std::uint8_t ucClassId, std::uint8_t ucGender,
                   std::uint8_t& ucKeyClass, std::uint8_t& ucKeyGender);

// The full paths of the parts, each built in a kPartPathSize buffer into rkPath (false, path
// empty, when it does not fit). Gender 1 picks the "-m" files, every other gender "-f".
bool MakeCharActorPath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiMode,
                       std::string& rkPath);
bool MakeSequencePath(std::uint8_t ucClassId, std::uint8_t ucGender, const char* pcFile,
                      std::string& rkPath);
bool MakeSetPath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiSetNo,
                 std::string& rkPath);
bool MakeFaceModelPath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiNo,
                       std::string& rkPath);
bool MakeFaceTexturePath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiNo,
                         std::string& rkPath);
bool MakeEyeTexturePath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiNo,
                        std::string& rkPath);
bool MakeHairDetailPath(const char* pcName, std::string& rkPath);
bool MakeNamedPartPath(bool bModel, const char* pcName, std::uint8_t ucGender,
                       std::uint8_t ucClassId, std::string& rkPath, PartPathKind* peKind = nullptr);
// Monster and mount files: "ResChar\<model>\<name>.kfm" / ".dds".
bool MakeCreaturePath(const char* pcModel, const char* pcName, bool bActor, std::string& rkPath);
// Item files: the item folder itself for gender 255 or a name beginning with '_', else
// "Female\" (gender 0) or "Male\".
bool MakeItemPath(const char* pcName, std::uint8_t ucGender, bool bModel, std::string& rkPath);
bool MakeUpgradeTexEffectPath(std::uint32_t uiNo, std::string& rkPath);
bool MakeHousePath(const char* pcName, bool bModel, std::string& rkPath);

// LoadModelPartNode
//   The first top-level object of a scene file when it is a node; null otherwise.
NiNodePtr LoadModelPartNode(const char* pcPath);

// ReadModelPartRowName
//   A text field of a table row: up to uiLength characters, the terminator or the row's end,
//   whichever comes first; empty for a missing row or a row too short for the field.
std::string ReadModelPartRowName(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                                 std::uint32_t uiLength);

// BaseTextureVisitor
//   Gives every object with a texturing property the texture as its base map (made when
//   missing); the subtree of an object named "Scene Root" is skipped.
class BaseTextureVisitor : public NodeVisitor {
public:
    explicit BaseTextureVisitor(NiTexture* pkTexture) : m_pkTexture(pkTexture) {}
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;

    // Apply
    //   Visits pkObject itself, then walks it when it is a node.
    void Apply(NiAVObject* pkObject);

private:
    NiTexture* m_pkTexture;
};

// SkinPartitionVisitor
//   Re-partitions the skin data of every skinned geometry that has a partition, with the bone
//   count per partition and 4 bones per vertex.
class SkinPartitionVisitor : public NodeVisitor {
public:
    explicit SkinPartitionVisitor(std::uint8_t ucBonesPerPartition)
        : m_ucBonesPerPartition(ucBonesPerPartition) {}
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;
    void Apply(NiAVObject* pkObject);

private:
    std::uint8_t m_ucBonesPerPartition;
};

class ModelPartCache {
public:
    // The per-class and gender tables of sequences, by the cached game actor.
    using SequenceTable = std::map<std::uint32_t, NiControllerSequencePtr>;

    // GetInstance
    //   The one cache.
    static ModelPartCache& GetInstance();

    ModelPartCache(const ModelPartCache&) = delete;
    ModelPartCache& operator=(const ModelPartCache&) = delete;

    // Finds: a clone of a cached model, actor or text-keyed texture; the cached object itself
    // for sets and u32-keyed textures; null for an absent key. Actor and face keys use the base
    // class.
    NiKFMAnimatorPtr FindActor(std::uint8_t ucClassId, std::uint8_t ucGender);
    NiKFMAnimator* FindCachedActor(std::uint8_t ucClassId, std::uint8_t ucGender) const;
    NiKFMAnimatorPtr FindMobActor(std::uint32_t uiMobId);
    NiKFMAnimatorPtr FindRidingActor(std::uint32_t uiRidingId);
    CharBodyParts* FindSetParts(std::uint8_t ucClassId, std::uint8_t ucGender,
                                std::uint16_t usSetNo) const;
    NiNodePtr FindHouseModel(std::uint32_t uiHouseId);
    NiNodePtr FindHairPart(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint8_t ucHairId,
                           std::uint8_t ucPart);
    NiNodePtr FindFaceModel(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usNo);
    NiNodePtr FindItemModel(std::uint8_t ucGender, std::uint16_t usItemId);
    NiNodePtr FindQuestSignModel(std::uint32_t uiKind);
    NiNode* FindUpgradeTexEffect(std::uint32_t uiNo) const;
    NiTexture* FindHairDetailTexture(std::uint32_t uiColourId) const;
    NiTexture* FindFaceTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                               std::uint16_t usNo) const;
    NiTexture* FindEyeTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                              std::uint16_t usNo) const;
    NiTexture* FindSetTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                              std::uint16_t usItemId) const;
    NiNodePtr FindGenderedModel(const char* pcPath);
    NiTexturePtr FindGenderedTexture(const char* pcPath);
    NiTexturePtr FindItemTexture(const char* pcKey);
    NiTexturePtr FindHouseTexture(const char* pcName);
    NiTexturePtr FindHairPartTexture(const char* pcPath);

    // Inserts: store the value under its key with one added reference, replacing an older one.
    void InsertActor(std::uint8_t ucClassId, std::uint8_t ucGender, NiKFMAnimator* pkActor);
    void InsertMobActor(std::uint32_t uiMobId, NiKFMAnimator* pkActor);
    void InsertRidingActor(std::uint32_t uiRidingId, NiKFMAnimator* pkActor);
    void InsertSetParts(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usSetNo,
                        CharBodyParts* pkParts);
    void InsertHouseModel(std::uint32_t uiHouseId, NiNode* pkModel);
    void InsertHairPart(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint8_t ucHairId,
                        std::uint8_t ucPart, NiNode* pkModel);
    void InsertFaceModel(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usNo,
                         NiNode* pkModel);
    void InsertItemModel(std::uint8_t ucGender, std::uint16_t usItemId, NiNode* pkModel);
    void InsertQuestSignModel(std::uint32_t uiKind, NiNode* pkModel);
    void InsertUpgradeTexEffect(std::uint32_t uiNo, NiNode* pkEffect);
    void InsertHairDetailTexture(std::uint32_t uiColourId, NiTexture* pkTexture);
    void InsertFaceTexture(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usNo,
                           NiTexture* pkTexture);
    void InsertEyeTexture(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usNo,
                          NiTexture* pkTexture);
    void InsertSetTexture(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usItemId,
                          NiTexture* pkTexture);
    void InsertGenderedModel(const char* pcPath, NiNode* pkModel);
    void InsertGenderedTexture(const char* pcPath, NiTexture* pkTexture);
    void InsertItemTexture(const char* pcKey, NiTexture* pkTexture);
    void InsertHouseTexture(const char* pcName, NiTexture* pkTexture);
    void InsertHairPartTexture(const char* pcPath, NiTexture* pkTexture);

    // FindSequence
    //   A clone of the sequence of the cached game actor of the class's base class and gender;
    //   null when the actor or the sequence is not cached.
    NiControllerSequencePtr FindSequence(std::uint8_t ucClassId, std::uint8_t ucGender,
                                         std::uint32_t uiSequenceId) const;

    // GetSequenceTable
    //   The sequence table of the cached game actor; null when there is none.
    const SequenceTable* GetSequenceTable(std::uint8_t ucClassId, std::uint8_t ucGender) const;

    // PreloadBaseActors
    //   The shared character models (LoadDamageShake), then for (1,1), (1,0), (6,1), (6,0),
    //   (11,1), (11,0), (16,1), (16,0), (21,1), (21,0) the game actor and the base body parts
    //   (set 0; set 1 for base class 21). False at the first failure.
    bool PreloadBaseActors();

    // PreloadGameParts
    //   The armour sets of the base classes, the hair parts of every "HairInfo.brn" row, the face
    //   textures, then house model 0. False when one of the first three steps fails.
    bool PreloadGameParts();

    // FlushActors
    //   Empties the character actor table and the sequence tables.
    void FlushActors();

    // ReleaseAll
    //   Empties every table and lets go of the shared character models.
    void ReleaseAll();

    // LoadDamageShake
    //   Loads "CharDamageShake.nif" from the controller folder: its first transform controller
    //   (the node's, then its children's) is kept, set to application-init timing and inactive,
    //   and made to animate a new empty node. False when the file does not load or holds no
    //   transform controller.
    bool LoadDamageShake();
    NiTransformController* GetDamageShakeController() const { return m_spDamageShakeCtrl; }
    NiNode* GetDamageShakeNode() const { return m_spDamageShakeNode; }

    // GetQuestSign
    //   A clone of the sign model of the kind: kinds 4 and 5 "GetQuest.nif", 6 "IngQuest.nif",
    //   8 "FinQuest.nif" from the data folder, each read once; null for other kinds (without
    //   touching the disk) and for files that cannot be loaded.
    NiNodePtr GetQuestSign(std::uint32_t uiKind);

    // The loaders (ModelPartFiles.cpp): the cache first, then the file. Each returns what the
    // cache hands out for its table, or null when the file or a table row is missing.
    NiKFMAnimatorPtr GetCharActor(std::uint8_t ucClassId, std::uint8_t ucGender,
                                  std::uint32_t uiMode);
    NiKFMAnimatorPtr GetMobActor(std::uint16_t usMobId);
    NiKFMAnimatorPtr GetRidingActor(std::uint32_t uiRidingId);
    CharBodyParts* GetSetParts(std::uint8_t ucClassId, std::uint8_t ucGender,
                               std::uint16_t usSetNo);
    NiNodePtr GetFaceModel(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usNo);
    NiTexture* GetFaceTexture(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usNo);
    NiTexture* GetEyeTexture(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usNo);
    NiTexture* GetHairDetailTexture(std::uint32_t uiColourId, const char* pcName);
    NiNodePtr GetHairPart(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint8_t ucHairId,
                          std::uint8_t ucPart, const char* pcModel, const char* pcTexture);
    // ApplyPartTexture
    //   The part texture of the name (its path by MakePartPath, cached by that path) on the
    //   node's first child. False when the texture cannot be loaded.
    bool ApplyPartTexture(std::uint8_t ucClassId, std::uint8_t ucGender, NiNode* pkNode,
                          const char* pcTexture);
    NiNodePtr GetGenderedPart(const char* pcModel, std::uint8_t ucClassId, std::uint8_t ucGender,
                              const char* pcTexture);
    NiTexture* GetSetTexture(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint16_t usItemId);
    NiNodePtr GetItemModel(std::uint16_t usItemId, std::uint8_t ucGender);
    NiTexturePtr GetItemTexture(const char* pcName, std::uint8_t ucGender);
    NiNode* GetUpgradeTexEffect(std::uint32_t uiNo);
    NiNodePtr GetHouseModel(std::uint32_t uiHouseId);

    // Table sizes, for tests.
    std::uint32_t GetActorCount() const { return m_kActors.GetCount(); }
    std::uint32_t GetSetCount() const { return m_kSets.GetCount(); }
    std::uint32_t GetHairPartCount() const { return m_kHairParts.GetCount(); }
    std::uint32_t GetFaceTextureCount() const { return m_kFaceTextures.GetCount(); }
    std::uint32_t GetSequenceTableCount() const {
        return static_cast<std::uint32_t>(m_kSequenceTables.size());
    }

    // How often FlushActors and PreloadBaseActors ran.
    unsigned GetFlushCount() const { return m_uiFlushes; }
    unsigned GetBaseActorPreloadCount() const { return m_uiBaseActorPreloads; }

private:
    ModelPartCache();
    ~ModelPartCache();

    // Loads the game actor without sequences, its model, then its listed sequences.
    NiKFMAnimatorPtr LoadGameActor(const std::string& kPath, std::uint8_t ucBase,
                                   std::uint8_t ucGender);
    NiKFMAnimatorPtr LoadCreatureActor(const char* pcModel, const char* pcTexture);
    bool PreloadSets(std::uint8_t ucClassId);
    bool PreloadHairParts();
    bool PreloadFaceTextures();

    template <class T>
    using U32Table = NiHashMap<std::uint32_t, NiRefPtr<T>>;
    template <class T>
    using TextTable = std::map<std::string, NiRefPtr<T>>;

    U32Table<NiKFMAnimator> m_kActors;
    U32Table<NiKFMAnimator> m_kMobActors;
    U32Table<NiKFMAnimator> m_kRidingActors;
    U32Table<CharBodyParts> m_kSets;
    U32Table<NiNode> m_kHouseModels;
    U32Table<NiNode> m_kHairParts;
    U32Table<NiNode> m_kFaceModels;
    U32Table<NiNode> m_kItemModels;
    U32Table<NiNode> m_kQuestSigns;
    U32Table<NiNode> m_kUpgradeTexEffects;
    U32Table<NiTexture> m_kHairDetailTextures;
    U32Table<NiTexture> m_kFaceTextures;
    U32Table<NiTexture> m_kEyeTextures;
    U32Table<NiTexture> m_kSetTextures;
    TextTable<NiNode> m_kGenderedModels;
    TextTable<NiTexture> m_kGenderedTextures;
    TextTable<NiTexture> m_kItemTextures;
    TextTable<NiTexture> m_kHouseTextures;
    TextTable<NiTexture> m_kHairPartTextures;
    std::map<const NiKFMAnimator*, SequenceTable> m_kSequenceTables;

    NiRefPtr<NiTransformController> m_spDamageShakeCtrl;
    NiNodePtr m_spDamageShakeNode;
    unsigned m_uiFlushes = 0;
    unsigned m_uiBaseActorPreloads = 0;
};
