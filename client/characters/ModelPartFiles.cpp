// The files of the character model parts: where each kind of part lies under the client's
// resource folders and what each loader of the model part cache does on a miss. Every path is
// built in a bounded buffer and opened through the engine's file layer, which maps it onto the
// disk without regard to letter case or doubled separators.

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "client/characters/CharClass.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/ModelPartCache.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/IconTextures.h"
// The sequences come from keyframe files and the models carry the collision volumes the
// world's picks test: the animation and collision classes must be known to the loader.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiLight.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// "ClassName.brn": the model folder name.
constexpr std::uint32_t kClassModelOffset = 5;
constexpr std::uint32_t kClassModelLength = 16;

// "MobViewInfo.brn": model and texture names; "MobInfo.brn": the model scale in thousandths.
constexpr std::uint32_t kMobViewModelOffset = 34;
// The model name field before it starts at 34 and is read for up to 32 characters, so it ends
// exactly where this one starts (34 + 32 = 66). A name that fills its field has no terminator, and
// only the length limit keeps the read from running on into the texture name.
constexpr std::uint32_t kMobViewTextureOffset = 66;
constexpr std::uint32_t kMobScaleOffset = 83;
constexpr float kMobScaleUnit = 0.001f;

// "Riding.brn": model and texture names.
constexpr std::uint32_t kRidingModelOffset = 2;
constexpr std::uint32_t kRidingTextureOffset = 164;

// "ItemViewInfo.brn": inner name, model and texture names.
constexpr std::uint32_t kItemViewNameOffset = 2;
constexpr std::uint32_t kItemViewModelOffset = 170;
// Follows directly on the model name, 170 + 32 = 202, so both reads depend on the length limit of
// kTableNameLength in the same way as the monster names.
constexpr std::uint32_t kItemViewTextureOffset = 202;

// "MiniHouse.brn": the house id byte and the item name; "ItemInfo.brn": the item id.
constexpr std::uint32_t kMiniHouseNameOffset = 2;

// The item gender that uses the item folder itself.
constexpr std::uint8_t kNoGender = 255;

constexpr const char kLightRoot[] = "Haduri Light";
constexpr const char kSceneRoot[] = "Scene Root";
constexpr const char kHouseFallback[] = "mushroom";

// Every value except 1 gives "f", including 255. MakeItemPath splits the other way: there 0 is
// female and the remaining values are male.
const char* GenderLetter(std::uint8_t ucGender) {
    return ucGender == 1 ? "m" : "f";
}

// Format
//   The text in a kPartPathSize buffer into rkOut; false (rkOut empty) when it does not fit.
bool Format(std::string& rkOut, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
// The text is built in the local buffer before rkOut is touched, so an argument may point into
// rkOut itself. vsnprintf returns the length the whole text needs without its terminator: 259
// characters still fit the 260-byte buffer, while 260 or more count as a failure, so a cut path is
// never handed on to be opened.
bool Format(std::string& rkOut, const char* pcFormat, ...) {
    char acBuffer[kPartPathSize];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    const int iLength = std::vsnprintf(acBuffer, sizeof(acBuffer), pcFormat, kArgs);
    va_end(kArgs);
    if (iLength < 0 || static_cast<std::size_t>(iLength) >= sizeof(acBuffer)) {
        rkOut.clear();
        return false;
    }
    rkOut.assign(acBuffer, static_cast<std::size_t>(iLength));
    return true;
}

// BoundedName
//   A name field of at most kTableNameLength characters, terminated.
struct BoundedName {
    explicit BoundedName(const char* pcName) {
        // strnlen stops after 32 characters, so a table field filled to its end without a
        // terminator is not read past. The buffer has one byte more than the limit for the
        // terminator added below.
        const std::size_t uiLength = pcName != nullptr ? strnlen(pcName, kTableNameLength) : 0;
        // memcpy must not be given a null pointer even for zero bytes, which is why a null name is
        // replaced by an empty literal here as well as counted as length 0.
        std::memcpy(m_acText, pcName != nullptr ? pcName : "", uiLength);
        m_acText[uiLength] = '\0';
    }
    const char* c_str() const { return m_acText; }
    // A lone "-" in a name field stands for no file, like an empty field. The comparison covers
    // the whole name, so a name that merely begins with a dash still counts as a name.
    bool IsEmptyOrDash() const { return m_acText[0] == '\0' || std::strcmp(m_acText, "-") == 0; }
    char m_acText[kTableNameLength + 1];
};

// SwitchLights
//   Switches every light at or under the object on or off.
void SwitchLights(NiAVObject* pkObject, bool bOn) {
    if (pkObject == nullptr) {
        return;
    }
    if (NiLight* pkLight = NiDynamicCast<NiLight>(pkObject)) {
        pkLight->SetSwitch(bOn);
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
            SwitchLights(pkNode->GetAt(i), bOn);
        }
    }
}

// ApplyTexture
//   The texture as base map over the object and its subtree (BaseTextureVisitor).
void ApplyTexture(NiAVObject* pkObject, NiTexture* pkTexture) {
    if (pkObject != nullptr && pkTexture != nullptr) {
        BaseTextureVisitor kVisitor(pkTexture);
        kVisitor.Apply(pkObject);
    }
}

// FirstChild
//   The node's first child; null for a null node or one without children.
NiAVObject* FirstChild(NiNode* pkNode) {
    return pkNode != nullptr && pkNode->GetChildCount() > 0 ? pkNode->GetAt(0) : nullptr;
}

// pcName is optional; with null the texture keeps the name the file layer gave it. The result is
// null when the file cannot be loaded, and several callers pass that on to an insert and let the
// closing find decide what is returned.
NiTexturePtr LoadTexture(const std::string& kPath, const char* pcName) {
    NiSourceTexturePtr spTexture = CreateTextureFromFile(kPath.c_str());
    if (spTexture == nullptr) {
        return nullptr;
    }
    if (pcName != nullptr) {
        spTexture->SetName(pcName);
    }
    return NiTexturePtr(static_cast<NiTexture*>(spTexture));
}

const std::uint8_t* ItemViewRow(std::uint16_t usItemId) {
    const ItemViewInfoHolder* pkHolder = ItemViewInfoHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usItemId) : nullptr;
}

// FindMiniHouseRow
//   The first "MiniHouse.brn" row whose byte 0 is the house id.
const std::uint8_t* FindMiniHouseRow(std::uint32_t uiHouseId) {
    const MiniHouseHolder* pkHolder = MiniHouseHolder::Instance();
    if (pkHolder == nullptr || uiHouseId > 0xFFu) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
        std::uint8_t ucId = 0;
        if (pucRow != nullptr && kReader.U8(ucId) && ucId == uiHouseId) {
            return pucRow;
        }
    }
    return nullptr;
}

} // namespace

// The base class id is used directly as the row index. The text lives in one static string that
// every call overwrites, so a caller that needs it beyond its next call must copy it, as the path
// makers with a kFolder string do.
const char* GetClassModelName(std::uint8_t ucClassId) {
    static std::string s_kName;
    const ClassNameHolder* pkHolder = ClassNameHolder::Instance();
    const std::uint8_t* pucRow =
        pkHolder != nullptr ? pkHolder->GetTable().GetRecord(GetBaseClassId(ucClassId)) : nullptr;
    s_kName = ReadModelPartRowName(pucRow, kClassModelOffset, kClassModelLength);
    return s_kName.c_str();
}

// The prefix test is case sensitive, so "_c" falls through to the class folder. For a model named
// "_Gcap" with gender 1 and base class 6 the result is "Common\M\FC\_Gcap.nif"; with base class 11
// it is "Common\M\AM\_Gcap.nif". The kind is returned even when the path does not fit and pcOut is
// left empty, so callers test the first character of the buffer to learn of a failure.
PartPathKind MakePartPath(char* pcOut, std::size_t uiOutSize, bool bModel, const char* pcName,
                          std::uint8_t ucGender, std::uint8_t ucClassId) {
    const BoundedName kName(pcName);
    const char* pcText = kName.c_str();
    const char* pcExtension = bModel ? ".nif" : ".dds";
    const char* pcSex = ucGender == 1 ? "M\\" : "F\\";
    const std::uint8_t ucBase = GetBaseClassId(ucClassId);
    PartPathKind eKind = PART_CLASS;
    int iLength = 0;
    if (pcText[0] == '_' && pcText[1] == 'C') {
        eKind = PART_COMMON;
        iLength = std::snprintf(pcOut, uiOutSize, "Common\\%s%s", pcText, pcExtension);
    } else if (pcText[0] == '_' && pcText[1] == 'S') {
        eKind = PART_SEX;
        iLength = std::snprintf(pcOut, uiOutSize, "Common\\%s%s%s", pcSex, pcText, pcExtension);
    } else if (pcText[0] == '_' && pcText[1] == 'G') {
        eKind = PART_GROUP;
        // This split of base classes must stay the same as the one in ReducePartKey. If they
        // differed, two classes could share a cache key while their files lie in different
        // folders, and one would be given the other's part.
        const char* pcGroup = (ucBase == 1 || ucBase == 6 || ucBase == 21) ? "FC\\" : "AM\\";
        iLength = std::snprintf(pcOut, uiOutSize, "Common\\%s%s%s%s", pcSex, pcGroup, pcText,
                                pcExtension);
    } else {
        // The class folder gives the longest paths: a 16-character folder, "-m\", a 32-character
        // name and ".dds" make 55 characters, more than a kPartNameSize buffer of 54 holds with
        // its terminator. Such a name yields an empty path, while the longest "Common" path, 12 +
        // 32 + 4 = 48 characters, fits.
        iLength = std::snprintf(pcOut, uiOutSize, "%s-%s\\%s%s", GetClassModelName(ucClassId),
                                GenderLetter(ucGender), pcText, pcExtension);
    }
    if (iLength < 0 || static_cast<std::size_t>(iLength) >= uiOutSize) {
        // A cut name would open another file: none at all.
        if (uiOutSize > 0) {
            pcOut[0] = '\0';
        }
    }
    return eKind;
}

// Mirrors the folder choice of MakePartPath, so that classes reading the same file share one cache
// entry. For example, a "_G" part for base class 16 and gender 0 gets the key 11, 0, the same as
// for base class 11, because both read from "Common\F\AM\".
void ReducePartKey(PartPathKind eKind, std::uint8_t ucClassId, std::uint8_t ucGender,
                   std::uint8_t& ucKeyClass, std::uint8_t& ucKeyGender) {
    const std::uint8_t ucBase = GetBaseClassId(ucClassId);
    switch (eKind) {
    case PART_COMMON:
        ucKeyClass = 0;
        ucKeyGender = 0;
        break;
    case PART_SEX:
        ucKeyClass = 0;
        ucKeyGender = ucGender;
        break;
    case PART_GROUP:
        ucKeyClass = (ucBase == 1 || ucBase == 6 || ucBase == 21) ? 1 : 11;
        ucKeyGender = ucGender;
        break;
    default:
        ucKeyClass = ucBase;
        ucKeyGender = ucGender;
        break;
    }
}

// The two preview screens keep their actors in flat folders, "<name>-m.kfm", while the game actor
// lies in a folder of its own, "<name>-m\<name>-m.kfm". Any mode other than the two previews gets
// the game path. The folder name is copied because it is used more than once.
bool MakeCharActorPath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiMode,
                       std::string& rkPath) {
    const std::string kFolder = GetClassModelName(ucClassId);
    const char* pcSuffix = ucGender == 1 ? "-m.kfm" : "-f.kfm";
    if (uiMode == ACTOR_CHAR_SELECT || uiMode == ACTOR_CHAR_CREATE) {
        std::string kMenu;
        const char* pcScreen = uiMode == ACTOR_CHAR_SELECT ? "CharSelect\\CharSelectAni\\"
                                                           : "charcreate\\CharCreateAni\\";
        return Format(kMenu, "%s%s", GetMenuDir(), pcScreen) &&
               Format(rkPath, "%s%s%s", kMenu.c_str(), kFolder.c_str(), pcSuffix);
    }
    return Format(rkPath, "%s%s-%s\\%s-%s.kfm", GetCharDir(), kFolder.c_str(),
                  GenderLetter(ucGender), kFolder.c_str(), GenderLetter(ucGender));
}

bool MakeSequencePath(std::uint8_t ucClassId, std::uint8_t ucGender, const char* pcFile,
                      std::string& rkPath) {
    return pcFile != nullptr &&
           Format(rkPath, "%s%s-%s\\%s", GetCharDir(), GetClassModelName(ucClassId),
                  GenderLetter(ucGender), pcFile);
}

// Set 0 of base class 21 has a file name of its own; its other sets follow the common pattern. The
// number is padded to at least three digits, so set 7 becomes "set007.nif" and set 1234 becomes
// "set1234.nif".
bool MakeSetPath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiSetNo,
                 std::string& rkPath) {
    const std::string kFolder = GetClassModelName(ucClassId);
    const char* pcLetter = GenderLetter(ucGender);
    if (uiSetNo == 0 && GetBaseClassId(ucClassId) == 21) {
        return Format(rkPath, "%s%s-%s\\Joker-%s.nif", GetCharDir(), kFolder.c_str(), pcLetter,
                      pcLetter);
    }
    return Format(rkPath, "%s%s-%s\\set%03u.nif", GetCharDir(), kFolder.c_str(), pcLetter, uiSetNo);
}

bool MakeFaceModelPath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiNo,
                       std::string& rkPath) {
    return Format(rkPath, "%s%s-%s\\Face%03u.nif", GetCharDir(), GetClassModelName(ucClassId),
                  GenderLetter(ucGender), uiNo);
}

bool MakeFaceTexturePath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiNo,
                         std::string& rkPath) {
    const std::string kFolder = GetClassModelName(ucClassId);
    const char* pcLetter = GenderLetter(ucGender);
    return Format(rkPath, "%s%s-%s\\%s-%s-face%03u.dds", GetCharDir(), kFolder.c_str(), pcLetter,
                  kFolder.c_str(), pcLetter, uiNo);
}

bool MakeEyeTexturePath(std::uint8_t ucClassId, std::uint8_t ucGender, std::uint32_t uiNo,
                        std::string& rkPath) {
    return Format(rkPath, "%s%s-%s\\EyeShape%03u.dds", GetCharDir(), GetClassModelName(ucClassId),
                  GenderLetter(ucGender), uiNo);
}

bool MakeHairDetailPath(const char* pcName, std::string& rkPath) {
    const BoundedName kName(pcName);
    return Format(rkPath, "%sHDetail\\%s.tga", GetCharDir(), kName.c_str());
}

// The kind is reported whether or not the path could be built. GetSetTexture needs this: it forms
// its cache key from the kind and looks there before it considers the path.
bool MakeNamedPartPath(bool bModel, const char* pcName, std::uint8_t ucGender,
                       std::uint8_t ucClassId, std::string& rkPath, PartPathKind* peKind) {
    char acRelative[kPartNameSize];
    const PartPathKind eKind =
        MakePartPath(acRelative, sizeof(acRelative), bModel, pcName, ucGender, ucClassId);
    if (peKind != nullptr) {
        *peKind = eKind;
    }
    return acRelative[0] != '\0' && Format(rkPath, "%s%s", GetCharDir(), acRelative);
}

// The two format strings must take the same three arguments in the same order, since one argument
// list serves both. The model name is the folder in either case; pcName is the file in it.
bool MakeCreaturePath(const char* pcModel, const char* pcName, bool bActor, std::string& rkPath) {
    const BoundedName kModel(pcModel);
    const BoundedName kName(pcName);
    return Format(rkPath, bActor ? "%s%s\\%s.kfm" : "%s%s\\%s.dds", GetCharDir(), kModel.c_str(),
                  kName.c_str());
}

bool MakeItemPath(const char* pcName, std::uint8_t ucGender, bool bModel, std::string& rkPath) {
    const BoundedName kName(pcName);
    const char* pcFolder = "";
    // Gender 255 and names with a leading underscore leave the folder part empty. For the rest,
    // gender 0 with the name "cap" gives "Female\cap.nif" and gender 1 gives "Male\cap.nif" under
    // the item folder.
    if (ucGender != kNoGender && kName.c_str()[0] != '_') {
        pcFolder = ucGender == 0 ? "Female\\" : "Male\\";
    }
    return Format(rkPath, bModel ? "%s%s%s.nif" : "%s%s%s.dds", GetItemDir(), pcFolder,
                  kName.c_str());
}

bool MakeUpgradeTexEffectPath(std::uint32_t uiNo, std::string& rkPath) {
    return Format(rkPath, "%sUpgradeTexEff%02u.nif", GetItemDir(), uiNo);
}

bool MakeHousePath(const char* pcName, bool bModel, std::string& rkPath) {
    const BoundedName kName(pcName);
    // A separator is written after the character folder here, whereas the other makers join the
    // folder and the next name without one and so depend on the folder ending in a separator. The
    // doubled one is harmless, as the file layer accepts it.
    return Format(rkPath, bModel ? "%s\\MiniHouse\\%s.nif" : "%s\\MiniHouse\\%s.dds", GetCharDir(),
                  kName.c_str());
}

// Skipping ends the visit for the named object and what lies below it, but not for its siblings.
// Objects without a texturing property are passed over and none is created for them; it is the
// base map of an existing property that gets set.
std::int32_t BaseTextureVisitor::Visit(NiAVObject* pkObject, void* /*pvArgument*/) {
    const char* pcName = pkObject->GetName();
    if (pcName != nullptr && std::strcmp(pcName, kSceneRoot) == 0) {
        return SKIP;
    }
    if (auto* pkTexturing = static_cast<NiTexturingProperty*>(
            pkObject->GetProperty(NiTexturingProperty::TEXTURING))) {
        pkTexturing->SetBaseTexture(m_pkTexture);
    }
    return CONTINUE;
}

// When pkObject itself carries the skipped name, nothing below it is changed at all. Callers that
// pass a model's first child instead of its root therefore keep the root's own name out of this
// test.
void BaseTextureVisitor::Apply(NiAVObject* pkObject) {
    if (pkObject == nullptr || Visit(pkObject, nullptr) == SKIP) {
        return;
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        // The depth is set back before each walk, so that a visitor applied to a second object
        // starts from the same value whatever the first walk left in it.
        m_iDepth = -1;
        Traverse(pkNode, &NiAVObject::ms_kTypeRecord, nullptr);
    }
}

// Each early return is CONTINUE, so an object that cannot be re-partitioned does not stop the walk
// from reaching its children. Geometry without an existing partition is left as it is, even when
// it is skinned.
std::int32_t SkinPartitionVisitor::Visit(NiAVObject* pkObject, void* /*pvArgument*/) {
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
    NiSkinInstance* pkSkin = pkGeometry != nullptr ? pkGeometry->GetSkinInstance() : nullptr;
    if (pkSkin == nullptr || pkSkin->GetSkinPartition() == nullptr) {
        return CONTINUE;
    }
    const auto* pkData = NiDynamicCast<NiTriBasedGeomData>(pkGeometry->GetModelData());
    if (pkData == nullptr || pkSkin->GetSkinData() == nullptr) {
        return CONTINUE;
    }
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    // The new partition replaces the old one only after it has been built completely. On failure
    // the smart pointer frees the attempt and the geometry goes on using its previous partition.
    if (spPartition->MakePartitions(pkData, pkSkin->GetSkinData(), m_ucBonesPerPartition, 4,
                                    false)) {
        pkSkin->SetSkinPartition(spPartition);
    }
    return CONTINUE;
}

void SkinPartitionVisitor::Apply(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return;
    }
    Visit(pkObject, nullptr);
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        m_iDepth = -1;
        Traverse(pkNode, &NiAVObject::ms_kTypeRecord, nullptr);
    }
}

// Any failure up to the model gives null and leaves the cache untouched. After that, a sequence
// that is missing or does not load is merely left out of the table, so an actor can come back with
// few sequences or none.
NiKFMAnimatorPtr ModelPartCache::LoadGameActor(const std::string& kPath, std::uint8_t ucBase,
                                               std::uint8_t ucGender) {
    NiKFMAnimatorPtr spActor = NiKFMAnimator::Create(kPath.c_str(), false, false);
    if (spActor == nullptr) {
        return nullptr;
    }
    NiKFMFile* pkFile = spActor->GetKFMFile();
    // The short model path is tested before the full one is asked for, so a KFM file that names no
    // model ends the load here.
    const char* pcModel = pkFile->GetModelPath() != nullptr ? pkFile->GetFullModelPath() : nullptr;
    if (pcModel == nullptr) {
        return nullptr;
    }
    NiObjectStream kStream;
    if (!kStream.Load(std::string(pcModel).c_str())) {
        return nullptr;
    }
    NiAVObject* pkRoot = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0));
    if (pkRoot == nullptr || !spActor->RebuildForModel(pkRoot)) {
        return nullptr;
    }
    SequenceTable kTable;
    std::unique_ptr<std::uint32_t[]> spIds;
    std::uint32_t uiCount = 0;
    pkFile->GetSequenceIDs(spIds, uiCount);
    std::vector<std::uint32_t> kIds(spIds.get(), spIds.get() + uiCount);
    // The base sequence is added whether or not the file lists it. If it does, as in 5, 801100,
    // the list becomes 5, 801100, 801100, and the count test in the loop drops the second copy
    // once the first has loaded. With no listed ids the base id is the whole list.
    kIds.push_back(kBaseSequenceId);
    for (std::uint32_t uiId : kIds) {
        const NiKFMFile::Sequence* pkEntry = pkFile->GetSequence(uiId);
        std::string kSequencePath;
        if (pkEntry == nullptr || kTable.count(uiId) != 0 ||
            !MakeSequencePath(ucBase, ucGender, pkEntry->GetFilename(), kSequencePath)) {
            continue;
        }
        NiControllerSequencePtr spSequence =
            NiControllerSequence::LoadFromKF(kSequencePath.c_str(), pkEntry->GetAnimIndex());
        if (spSequence != nullptr) {
            kTable[uiId] = spSequence;
        }
    }
    const auto kBase = kTable.find(kBaseSequenceId);
    if (kBase != kTable.end()) {
        // Besides its place in the table, the base sequence is handed to the actor itself, so
        // clones of the actor have it without a lookup through FindSequence.
        spActor->ChangeSequence(kBaseSequenceId, kBase->second);
    }
    // The key is the bare address of this actor and holds no reference. GetCharActor must
    // therefore cache this very object, not a clone, for the sequences to be found again, and the
    // actor table and the sequence tables have to be emptied together, or an address could outlive
    // its actor.
    m_kSequenceTables[spActor] = std::move(kTable);
    return spActor;
}

// The mode chooses the file on a miss but is not part of the cache key. While an actor for the
// class and gender is cached, it is returned for every mode, so the actor table must be flushed
// between a preview screen and the game for the other file to be read.
NiKFMAnimatorPtr ModelPartCache::GetCharActor(std::uint8_t ucClassId, std::uint8_t ucGender,
                                              std::uint32_t uiMode) {
    if (NiKFMAnimatorPtr spCached = FindActor(ucClassId, ucGender)) {
        return spCached;
    }
    const std::uint8_t ucBase = GetBaseClassId(ucClassId);
    std::string kPath;
    if (!MakeCharActorPath(ucBase, ucGender, uiMode, kPath)) {
        return nullptr;
    }
    NiKFMAnimatorPtr spActor;
    if (uiMode == ACTOR_CHAR_SELECT || uiMode == ACTOR_CHAR_CREATE) {
        // Preview actors are created in one step and get no entry in the sequence tables here;
        // that entry is written by LoadGameActor alone, on the branch below.
        spActor = NiKFMAnimator::Create(kPath.c_str(), false, true);
    } else {
        spActor = LoadGameActor(kPath, ucBase, ucGender);
    }
    if (spActor == nullptr) {
        return nullptr;
    }
    NiAVObject* pkModel = spActor->GetModelRoot();
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkModel)) {
        // This and the updates that follow work on the original before it is stored, so each clone
        // starts with these lights off and posed at time 0, without the caller repeating the work.
        SwitchLights(pkNode->FindObjectByName(kLightRoot), false);
    }
    spActor->Update(0.0f);
    if (pkModel != nullptr) {
        pkModel->Update(0.0f, false);
    }
    InsertActor(ucBase, ucGender, spActor);
    // The caller gets what the find hands out, a clone, rather than spActor. Returning spActor
    // would let one character's pose and textures change the master that later clones are made
    // from.
    return FindActor(ucBase, ucGender);
}

NiKFMAnimatorPtr ModelPartCache::LoadCreatureActor(const char* pcModel, const char* pcTexture) {
    std::string kPath;
    // The model name serves as both folder and file name, so a model "wolf" is read from
    // "wolf\wolf.kfm" under the character folder.
    if (!MakeCreaturePath(pcModel, pcModel, true, kPath)) {
        return nullptr;
    }
    NiKFMAnimatorPtr spActor = NiKFMAnimator::Create(kPath.c_str(), false, true);
    if (spActor == nullptr) {
        return nullptr;
    }
    const BoundedName kTexture(pcTexture);
    std::string kTexturePath;
    // A texture named in the table overrides those of the model. An empty or "-" name, a path that
    // does not fit or a file that does not load leaves the model's own textures, and the actor is
    // still returned.
    if (!kTexture.IsEmptyOrDash() &&
        MakeCreaturePath(pcModel, kTexture.c_str(), false, kTexturePath)) {
        NiTexturePtr spTexture = LoadTexture(kTexturePath, nullptr);
        ApplyTexture(spActor->GetModelRoot(), spTexture);
    }
    return spActor;
}

NiKFMAnimatorPtr ModelPartCache::GetMobActor(std::uint16_t usMobId) {
    if (NiKFMAnimatorPtr spCached = FindMobActor(usMobId)) {
        return spCached;
    }
    const std::uint8_t* pucView = FindMobViewInfo(usMobId);
    if (pucView == nullptr) {
        return nullptr;
    }
    const std::string kModel = ReadModelPartRowName(pucView, kMobViewModelOffset, kTableNameLength);
    const std::string kTexture =
        ReadModelPartRowName(pucView, kMobViewTextureOffset, kTableNameLength);
    NiKFMAnimatorPtr spActor = LoadCreatureActor(kModel.c_str(), kTexture.c_str());
    if (spActor == nullptr) {
        return nullptr;
    }
    BoundedReader kMob = DataTable::GetRecordReaderOf(GetMobInfo(usMobId));
    std::uint32_t uiScale = 0;
    if (spActor->GetModelRoot() != nullptr && kMob.Seek(kMobScaleOffset) && kMob.U32(uiScale)) {
        // The stored number is read as signed and its sign is dropped: 1500 gives 1.5 and -1500
        // gives 1.5 too. The scale is set before the insert, so clones carry it; when the monster
        // row is missing or too short, the model keeps the scale from its file.
        spActor->GetModelRoot()->SetScale(
            std::fabs(static_cast<float>(static_cast<std::int32_t>(uiScale)) * kMobScaleUnit));
    }
    InsertMobActor(usMobId, spActor);
    return FindMobActor(usMobId);
}

NiKFMAnimatorPtr ModelPartCache::GetRidingActor(std::uint32_t uiRidingId) {
    if (NiKFMAnimatorPtr spCached = FindRidingActor(uiRidingId)) {
        return spCached;
    }
    const RidingHolder* pkHolder = RidingHolder::Instance();
    // The range test comes before the cast to 16 bits. Without it, id 65537 would be cut to 1 and
    // return the mount of another row.
    const std::uint8_t* pucRow = pkHolder != nullptr && uiRidingId <= 0xFFFFu
                                     ? pkHolder->FindById(static_cast<std::uint16_t>(uiRidingId))
                                     : nullptr;
    if (pucRow == nullptr) {
        return nullptr;
    }
    const std::string kModel = ReadModelPartRowName(pucRow, kRidingModelOffset, kTableNameLength);
    const std::string kTexture =
        ReadModelPartRowName(pucRow, kRidingTextureOffset, kTableNameLength);
    NiKFMAnimatorPtr spActor = LoadCreatureActor(kModel.c_str(), kTexture.c_str());
    if (spActor == nullptr) {
        return nullptr;
    }
    InsertRidingActor(uiRidingId, spActor);
    return FindRidingActor(uiRidingId);
}

CharBodyParts* ModelPartCache::GetSetParts(std::uint8_t ucClassId, std::uint8_t ucGender,
                                           std::uint16_t usSetNo) {
    if (CharBodyParts* pkCached = FindSetParts(ucClassId, ucGender, usSetNo)) {
        return pkCached;
    }
    std::string kPath;
    if (!MakeSetPath(ucClassId, ucGender, usSetNo, kPath)) {
        return nullptr;
    }
    NiNodePtr spModel = LoadModelPartNode(kPath.c_str());
    if (spModel == nullptr) {
        return nullptr;
    }
    spModel->SetName("CharSet");
    CharBodyPartsPtr spParts = new CharBodyParts;
    // Parts that cannot be bound are dropped together with the model and nothing is stored, so a
    // later request reads the file again. On success the cache's own reference keeps the parts
    // alive after spParts goes out of scope, which makes the plain pointer returned below usable.
    if (!spParts->Bind(spModel)) {
        return nullptr;
    }
    InsertSetParts(ucClassId, ucGender, usSetNo, spParts);
    return FindSetParts(ucClassId, ucGender, usSetNo);
}

NiNodePtr ModelPartCache::GetFaceModel(std::uint8_t ucClassId, std::uint8_t ucGender,
                                       std::uint16_t usNo) {
    if (NiNodePtr spCached = FindFaceModel(ucClassId, ucGender, usNo)) {
        return spCached;
    }
    std::string kPath;
    NiNodePtr spModel = MakeFaceModelPath(ucClassId, ucGender, usNo, kPath)
                            ? LoadModelPartNode(kPath.c_str())
                            : nullptr;
    if (spModel == nullptr) {
        return nullptr;
    }
    spModel->SetName("Face");
    InsertFaceModel(ucClassId, ucGender, usNo, spModel);
    return FindFaceModel(ucClassId, ucGender, usNo);
}

NiTexture* ModelPartCache::GetFaceTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                          std::uint16_t usNo) {
    if (NiTexture* pkCached = FindFaceTexture(ucClassId, ucGender, usNo)) {
        return pkCached;
    }
    std::string kPath;
    if (!MakeFaceTexturePath(ucClassId, ucGender, usNo, kPath)) {
        return nullptr;
    }
    NiTexturePtr spTexture = LoadTexture(kPath, "FaceTexture");
    InsertFaceTexture(ucClassId, ucGender, usNo, spTexture);
    return FindFaceTexture(ucClassId, ucGender, usNo);
}

NiTexture* ModelPartCache::GetEyeTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                         std::uint16_t usNo) {
    if (NiTexture* pkCached = FindEyeTexture(ucClassId, ucGender, usNo)) {
        return pkCached;
    }
    std::string kPath;
    NiTexturePtr spTexture = MakeEyeTexturePath(ucClassId, ucGender, usNo, kPath)
                                 ? LoadTexture(kPath, "EyeTexture")
                                 : nullptr;
    // Shape 0 ends the recursion: if 7 is missing, 0 is tried, and if that is missing too the
    // result is null. The fallback is not stored under 7, so each request for 7 tries its file
    // again first.
    if (spTexture == nullptr) {
        // A missing eye shape falls back to the first one.
        return usNo != 0 ? GetEyeTexture(ucClassId, ucGender, 0) : nullptr;
    }
    InsertEyeTexture(ucClassId, ucGender, usNo, spTexture);
    return FindEyeTexture(ucClassId, ucGender, usNo);
}

// The colour id alone is the key. pcName is looked at on a miss, so a later call with the same id
// and another name still gets the texture loaded first.
NiTexture* ModelPartCache::GetHairDetailTexture(std::uint32_t uiColourId, const char* pcName) {
    if (NiTexture* pkCached = FindHairDetailTexture(uiColourId)) {
        return pkCached;
    }
    std::string kPath;
    if (!MakeHairDetailPath(pcName, kPath)) {
        return nullptr;
    }
    InsertHairDetailTexture(uiColourId, LoadTexture(kPath, "HairDetailTexture"));
    return FindHairDetailTexture(uiColourId);
}

// The relative path is the cache key, so classes and genders whose names lead to the same file,
// such as a "_C" texture, read it once. True means that the texture was found or loaded; a node
// without children has nothing to put it on and still gives true.
bool ModelPartCache::ApplyPartTexture(std::uint8_t ucClassId, std::uint8_t ucGender, NiNode* pkNode,
                                      const char* pcTexture) {
    const BoundedName kName(pcTexture);
    if (pkNode == nullptr || kName.IsEmptyOrDash()) {
        return false;
    }
    char acRelative[kPartNameSize];
    MakePartPath(acRelative, sizeof(acRelative), false, kName.c_str(), ucGender, ucClassId);
    if (acRelative[0] == '\0') {
        return false;
    }
    NiTexturePtr spTexture = FindHairPartTexture(acRelative);
    if (spTexture == nullptr) {
        std::string kPath;
        if (!Format(kPath, "%s%s", GetCharDir(), acRelative)) {
            return false;
        }
        NiTexturePtr spLoaded = LoadTexture(kPath, nullptr);
        if (spLoaded == nullptr) {
            return false;
        }
        InsertHairPartTexture(acRelative, spLoaded);
        spTexture = FindHairPartTexture(acRelative);
    }
    ApplyTexture(FirstChild(pkNode), spTexture);
    return true;
}

NiNodePtr ModelPartCache::GetHairPart(std::uint8_t ucClassId, std::uint8_t ucGender,
                                      std::uint8_t ucHairId, std::uint8_t ucPart,
                                      const char* pcModel, const char* pcTexture) {
    char acRelative[kPartNameSize];
    const PartPathKind eKind =
        MakePartPath(acRelative, sizeof(acRelative), true, pcModel, ucGender, ucClassId);
    std::uint8_t ucKeyClass = 0;
    std::uint8_t ucKeyGender = 0;
    ReducePartKey(eKind, ucClassId, ucGender, ucKeyClass, ucKeyGender);
    // The find uses the reduced key, so a "_C" part loaded for one class is a hit for every other
    // class with the same hair id and part. A hit returns before either the path or pcTexture is
    // used.
    if (NiNodePtr spCached = FindHairPart(ucKeyClass, ucKeyGender, ucHairId, ucPart)) {
        return spCached;
    }
    std::string kPath;
    if (acRelative[0] == '\0' || !Format(kPath, "%s%s", GetCharDir(), acRelative)) {
        return nullptr;
    }
    NiNodePtr spModel = LoadModelPartNode(kPath.c_str());
    if (spModel == nullptr) {
        return nullptr;
    }
    spModel->SetName("Hair");
    // The result is ignored on purpose of the flow: hair without a usable texture name keeps the
    // model's own. The texture goes on before the insert, so the cached model and its clones carry
    // it.
    ApplyPartTexture(ucClassId, ucGender, spModel, pcTexture);
    InsertHairPart(ucKeyClass, ucKeyGender, ucHairId, ucPart, spModel);
    return FindHairPart(ucKeyClass, ucKeyGender, ucHairId, ucPart);
}

NiNodePtr ModelPartCache::GetGenderedPart(const char* pcModel, std::uint8_t ucClassId,
                                          std::uint8_t ucGender, const char* pcTexture) {
    char acRelative[kPartNameSize];
    MakePartPath(acRelative, sizeof(acRelative), true, pcModel, ucGender, ucClassId);
    if (acRelative[0] == '\0') {
        return nullptr;
    }
    // The model path is the whole key. The texture is applied once, when the model is first
    // loaded, and a hit returns the model with that texture whatever pcTexture says.
    if (NiNodePtr spCached = FindGenderedModel(acRelative)) {
        return spCached;
    }
    std::string kPath;
    NiNodePtr spModel = Format(kPath, "%s%s", GetCharDir(), acRelative)
                            ? LoadModelPartNode(kPath.c_str())
                            : nullptr;
    if (spModel == nullptr) {
        return nullptr;
    }
    const BoundedName kModelName(pcModel);
    spModel->SetName(kModelName.c_str());
    const BoundedName kTexture(pcTexture);
    if (!kTexture.IsEmptyOrDash()) {
        char acTexture[kPartNameSize];
        MakePartPath(acTexture, sizeof(acTexture), false, kTexture.c_str(), ucGender, ucClassId);
        NiTexturePtr spTexture = FindGenderedTexture(acTexture);
        std::string kTexturePath;
        if (spTexture == nullptr && acTexture[0] != '\0' &&
            Format(kTexturePath, "%s%s", GetCharDir(), acTexture)) {
            NiTexturePtr spLoaded = LoadTexture(kTexturePath, nullptr);
            InsertGenderedTexture(acTexture, spLoaded);
            spTexture = FindGenderedTexture(acTexture);
        }
        // A texture that could not be found or loaded is null here and changes nothing; the model
        // is still cached and returned with its own textures.
        ApplyTexture(FirstChild(spModel), spTexture);
    }
    InsertGenderedModel(acRelative, spModel);
    return FindGenderedModel(acRelative);
}

NiTexture* ModelPartCache::GetSetTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                         std::uint16_t usItemId) {
    const std::string kName =
        ReadModelPartRowName(ItemViewRow(usItemId), kItemViewTextureOffset, kTableNameLength);
    if (kName.empty() || kName == "-") {
        return nullptr;
    }
    PartPathKind eKind = PART_CLASS;
    std::string kPath;
    const bool bPath = MakeNamedPartPath(false, kName.c_str(), ucGender, ucClassId, kPath, &eKind);
    std::uint8_t ucKeyClass = 0;
    std::uint8_t ucKeyGender = 0;
    ReducePartKey(eKind, ucClassId, ucGender, ucKeyClass, ucKeyGender);
    // The item id in the key keeps two items apart even if they name the same file, while the
    // reduced class and gender let characters share one item's texture. The cache is asked before
    // bPath is tested, so the path matters on a miss only.
    if (NiTexture* pkCached = FindSetTexture(ucKeyClass, ucKeyGender, usItemId)) {
        return pkCached;
    }
    if (!bPath) {
        return nullptr;
    }
    InsertSetTexture(ucKeyClass, ucKeyGender, usItemId, LoadTexture(kPath, "SetTexture"));
    return FindSetTexture(ucKeyClass, ucKeyGender, usItemId);
}

NiNodePtr ModelPartCache::GetItemModel(std::uint16_t usItemId, std::uint8_t ucGender) {
    if (NiNodePtr spCached = FindItemModel(ucGender, usItemId)) {
        return spCached;
    }
    const std::uint8_t* pucView = ItemViewRow(usItemId);
    if (pucView == nullptr) {
        return nullptr;
    }
    const std::string kModel =
        ReadModelPartRowName(pucView, kItemViewModelOffset, kTableNameLength);
    const std::string kTexture =
        ReadModelPartRowName(pucView, kItemViewTextureOffset, kTableNameLength);
    std::string kPath;
    NiNodePtr spModel = MakeItemPath(kModel.c_str(), ucGender, true, kPath)
                            ? LoadModelPartNode(kPath.c_str())
                            : nullptr;
    if (spModel == nullptr) {
        return nullptr;
    }
    if (!kTexture.empty() && kTexture != "-") {
        // The temporary smart pointer returned by GetItemTexture lives until the whole call is
        // finished, long enough for the texture to be set on the model's properties.
        ApplyTexture(FirstChild(spModel), GetItemTexture(kTexture.c_str(), ucGender));
    }
    spModel->SetName(ReadModelPartRowName(pucView, kItemViewNameOffset, kTableNameLength).c_str());
    InsertItemModel(ucGender, usItemId, spModel);
    return FindItemModel(ucGender, usItemId);
}

NiTexturePtr ModelPartCache::GetItemTexture(const char* pcName, std::uint8_t ucGender) {
    const BoundedName kName(pcName);
    std::string kKey;
    // The gender is written in front of the name because the same name can lie in the female, male
    // and common item folders: "0_cap" and "1_cap" are separate entries.
    if (!Format(kKey, "%d_%s", static_cast<int>(ucGender), kName.c_str())) {
        return nullptr;
    }
    if (NiTexturePtr spCached = FindItemTexture(kKey.c_str())) {
        return spCached;
    }
    std::string kPath;
    if (!MakeItemPath(kName.c_str(), ucGender, false, kPath)) {
        return nullptr;
    }
    InsertItemTexture(kKey.c_str(), LoadTexture(kPath, nullptr));
    return FindItemTexture(kKey.c_str());
}

// The effect node is shared, not cloned: callers get a plain pointer to the cached object, so a
// change made through it shows for every user, and it must not be kept past ReleaseAll without a
// reference. The file number has at least two digits, so 3 reads "UpgradeTexEff03.nif".
NiNode* ModelPartCache::GetUpgradeTexEffect(std::uint32_t uiNo) {
    if (NiNode* pkCached = FindUpgradeTexEffect(uiNo)) {
        return pkCached;
    }
    std::string kPath;
    if (!MakeUpgradeTexEffectPath(uiNo, kPath)) {
        return nullptr;
    }
    InsertUpgradeTexEffect(uiNo, LoadModelPartNode(kPath.c_str()));
    return FindUpgradeTexEffect(uiNo);
}

// Resolves a house in steps: house id to item name, item name to item row, the row's first 16 bits
// to the item id, and that id to the view row with the model and texture names. A step that fails
// leaves the next one empty, so all failures arrive at the single test of spModel.
NiNodePtr ModelPartCache::GetHouseModel(std::uint32_t uiHouseId) {
    if (NiNodePtr spCached = FindHouseModel(uiHouseId)) {
        return spCached;
    }
    const std::string kItemName =
        ReadModelPartRowName(FindMiniHouseRow(uiHouseId), kMiniHouseNameOffset, kTableNameLength);
    const std::uint8_t* pucItem =
        kItemName.empty() ? nullptr : FindItemInfoByName(kItemName.c_str());
    BoundedReader kItem = DataTable::GetRecordReaderOf(pucItem);
    std::uint16_t usItemId = 0;
    const std::uint8_t* pucView =
        pucItem != nullptr && kItem.U16(usItemId) ? ItemViewRow(usItemId) : nullptr;
    const std::string kModel =
        ReadModelPartRowName(pucView, kItemViewModelOffset, kTableNameLength);
    std::string kPath;
    NiNodePtr spModel = !kModel.empty() && MakeHousePath(kModel.c_str(), true, kPath)
                            ? LoadModelPartNode(kPath.c_str())
                            : nullptr;
    if (spModel == nullptr) {
        // Any missing step gives the fallback house, kept under id 0.
        if (NiNodePtr spFallback = FindHouseModel(0)) {
            return spFallback;
        }
        if (!MakeHousePath(kHouseFallback, true, kPath)) {
            return nullptr;
        }
        NiNodePtr spMushroom = LoadModelPartNode(kPath.c_str());
        if (spMushroom == nullptr) {
            return nullptr;
        }
        InsertHouseModel(0, spMushroom);
        return FindHouseModel(0);
    }
    const std::string kTexture =
        ReadModelPartRowName(pucView, kItemViewTextureOffset, kTableNameLength);
    if (!kTexture.empty() && kTexture != "-") {
        NiTexturePtr spTexture = FindHouseTexture(kTexture.c_str());
        std::string kTexturePath;
        if (spTexture == nullptr && MakeHousePath(kTexture.c_str(), false, kTexturePath)) {
            InsertHouseTexture(kTexture.c_str(), LoadTexture(kTexturePath, nullptr));
            spTexture = FindHouseTexture(kTexture.c_str());
        }
        // Unlike the item and hair loaders, this passes the model's root rather than its first
        // child, so the texture reaches every branch of the house, and a root named "Scene Root"
        // would keep its own textures.
        ApplyTexture(spModel, spTexture);
    }
    InsertHouseModel(uiHouseId, spModel);
    return FindHouseModel(uiHouseId);
}
