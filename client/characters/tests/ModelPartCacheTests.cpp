/*
 * Tests the character model cache against real files: first the packed keys and path builders,
 * then loading, sharing, flushing and preloading, and last the quest sign of an NPC. The fixture
 * gives its tests a temporary client folder, into which they write models, textures and table rows
 * before asking the cache. The cache and the table holders are single shared instances, so they
 * are emptied around each fixture test. Several tests prove a cache hit by deleting the file after
 * the first request and asking again. Find calls look up what is already held, while Get calls may
 * read from disk.
 */
#include "client/characters/ModelPartCache.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/CharQuestHooks.h"
#include "client/characters/NpcQuestSign.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/IconTextures.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiLight.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/ClientPath.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleLookTables.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;

// Copies the text without its terminator, so the field must hold zeros behind it. A field that
// already holds a longer text has to be cleared first, and the text must fit inside the row.
void PutText(Row& kRow, std::size_t uiOffset, const char* pcText) {
    std::memcpy(kRow.data() + uiOffset, pcText, std::strlen(pcText));
}

// The written character models over the sample class names, in a client folder of the test's
// own with the full image converter; the cache emptied before and after.
class ModelPartCacheTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        // Points the client directories at the temporary folder, so that the paths the loaders
        // build and the files the tests write share one root.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // Holding a reference keeps the former converter alive while another one is installed, so
        // that TearDown can put it back.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        // The cache outlives a single test; starting empty keeps the counts and the null lookups
        // below independent of the order of the tests.
        Cache().ReleaseAll();
        TableWriter kClasses = BuildSampleClassNames(ClassNameHolder::kVersion, 26);
        const std::string kPath = m_kFolder.PathOf("ClassName.brn");
        ASSERT_TRUE(kClasses.Write(kPath));
        // The path builders take the folder names of the character lines from this table, so it
        // has to be loaded before a test builds a path.
        ASSERT_TRUE(ClassNameHolder::Load(kPath.c_str()));
    }

    // Undoes SetUp: the cache and tables are emptied first, then the converter and the directories
    // go back to what other tests expect. Releasing a table that the test did not load is part of
    // the normal run.
    void TearDown() override {
        Cache().ReleaseAll();
        ClassNameHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        MobInfoHolder::ReleaseInstance();
        ItemViewInfoHolder::ReleaseInstance();
        HairInfoHolder::ReleaseInstance();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        InitClientDirectories();
    }

    static ModelPartCache& Cache() { return ModelPartCache::GetInstance(); }

    // Writes the whole set of sample models again, which also brings back files that a test has
    // removed. A failed assertion in this helper and the ones below ends the helper only, not the
    // test that called it.
    void WriteModels() {
        std::string kError;
        ASSERT_TRUE(WriteCharacterModels(m_kFolder.Path(), kError)) << kError;
    }

    void Write(const std::string& kRelative, const std::string& kBytes) {
        std::string kError;
        ASSERT_TRUE(WriteClientFile(m_kFolder.Path(), kRelative, kBytes, kError)) << kError;
    }

    void WriteScene(const std::string& kRelative, NiNode* pkNode) {
        std::string kError;
        ASSERT_TRUE(WriteSceneFile(m_kFolder.Path(), kRelative, {pkNode}, kError)) << kError;
    }

    // Takes a client path with backslashes and turns them into the separators of the disk. The
    // assertion demands that the file was there, so a later cache hit cannot come from a
    // misspelled name that removed nothing.
    void Remove(const std::string& kRelative) {
        std::string kPath = kRelative;
        for (char& c : kPath) {
            c = c == '\\' ? '/' : c;
        }
        ASSERT_TRUE(std::filesystem::remove(m_kFolder.PathOf(kPath))) << kRelative;
    }

    // Writes the rows under the holder's own file name and version and loads them at once. The
    // rows replace no other data on disk, since the folder belongs to the test.
    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // The client-relative form of a path the loaders built.
    static std::string Relative(const std::string& kPath) {
        // A path that does not start with the root comes back whole, so a wrong root shows up in
        // the failed comparison.
        const std::string kRoot = GetRootDir();
        return kPath.compare(0, kRoot.size(), kRoot) == 0 ? kPath.substr(kRoot.size()) : kPath;
    }

    TempFolder m_kFolder;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
};

// Mixed
//   The path with every other letter's case turned, as a folder tree of another case holds it.
std::string Mixed(const std::string& kPath) {
    std::string kOut = kPath;
    bool bTurn = false;
    for (char& c : kOut) {
        // Only letters advance the turn, so separators and digits do not disturb the pattern:
        // "ResChar\\Wolf" becomes "rEsChAr\\WoLf". The cast to unsigned char is needed because the
        // character functions are undefined for negative values.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            c = bTurn ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                      : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bTurn = !bTurn;
        }
    }
    return kOut;
}

} // namespace

TEST(ModelPartKeyTest, KeysPackTheirBytes) {
    struct Case {
        std::uint32_t uiKey;
        std::uint32_t uiExpected;
    };
    // The class fills the top byte and the gender the next one. Class 21 is 0x15, so (21, 0, 255)
    // gives 0x150000FF. A hair key puts the hair id and the part number into the two low bytes:
    // (16, 1, 200, 2) gives 10, 01, C8, 02. An item key has the gender on top and the item id in
    // the low 16 bits, 1234 being 0x04D2.
    const Case akCases[] = {
        {ClassGenderKey(1, 1, 0), 0x01010000u},       {ClassGenderKey(21, 0, 255), 0x150000FFu},
        {ClassGenderKey(11, 1, 0xBEEF), 0x0B01BEEFu}, {HairPartKey(0, 0, 7, 5), 0x00000705u},
        {HairPartKey(16, 1, 200, 2), 0x1001C802u},    {ItemModelKey(255, 1234), 0xFF0004D2u},
        {ItemModelKey(0, 65535), 0x0000FFFFu},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(kCase.uiKey, kCase.uiExpected);
    }
}

// Checks each builder twice: the text of the path must match, and the same path must then find a
// file whose name on disk differs in letter case.
TEST_F(ModelPartCacheTest, EveryPathOfThePartTableOpensOnAMixedCaseTree) {
    struct Case {
        const char* pcWhat;
        std::string kPath;
        bool bBuilt;
        const char* pcExpected;
    };
    std::vector<Case> kCases;
    // Builds the path right away but keeps the result for later, so that a builder that fails is
    // reported under the name of its case.
    auto Add = [&](const char* pcWhat, auto fnBuild, const char* pcExpected) {
        std::string kPath;
        const bool bBuilt = fnBuild(kPath);
        kCases.push_back({pcWhat, kPath, bBuilt, pcExpected});
    };
    using S = std::string;
    Add(
        "game actor", [](S& p) { return MakeCharActorPath(1, 1, ACTOR_GAME, p); },
        "ResChar\\Fighter-m\\Fighter-m.kfm");
    // Class 8 lies in the line that starts at 6 and so takes the Cleric name. The two preview
    // actors differ from the game actor in folder, and they have no folder per line.
    Add(
        "select actor", [](S& p) { return MakeCharActorPath(8, 0, ACTOR_CHAR_SELECT, p); },
        "ResMenu\\CharSelect\\CharSelectAni\\Cleric-f.kfm");
    Add(
        "create actor", [](S& p) { return MakeCharActorPath(11, 1, ACTOR_CHAR_CREATE, p); },
        "ResMenu\\charcreate\\CharCreateAni\\Archer-m.kfm");
    Add(
        "sequence", [](S& p) { return MakeSequencePath(17, 0, "Mage-f.kf", p); },
        "ResChar\\Mage-f\\Mage-f.kf");
    Add(
        "monster actor", [](S& p) { return MakeCreaturePath("Wolf", "Wolf", true, p); },
        "ResChar\\Wolf\\Wolf.kfm");
    Add(
        "monster texture", [](S& p) { return MakeCreaturePath("Wolf", "WolfSkin", false, p); },
        "ResChar\\Wolf\\WolfSkin.dds");
    Add(
        "set", [](S& p) { return MakeSetPath(2, 1, 12, p); }, "ResChar\\Fighter-m\\set012.nif");
    // Set 0 of the Joker is the model's own file rather than a numbered one. The next case shows
    // that its other sets follow the three-digit pattern of the other lines.
    Add(
        "joker set 0", [](S& p) { return MakeSetPath(23, 0, 0, p); },
        "ResChar\\Joker-f\\Joker-f.nif");
    Add(
        "joker set 3", [](S& p) { return MakeSetPath(21, 1, 3, p); },
        "ResChar\\Joker-m\\set003.nif");
    Add(
        "face model", [](S& p) { return MakeFaceModelPath(6, 1, 2, p); },
        "ResChar\\Cleric-m\\Face002.nif");
    Add(
        "face texture", [](S& p) { return MakeFaceTexturePath(11, 0, 7, p); },
        "ResChar\\Archer-f\\Archer-f-face007.dds");
    Add(
        "eye texture", [](S& p) { return MakeEyeTexturePath(16, 1, 1, p); },
        "ResChar\\Mage-m\\EyeShape001.dds");
    Add(
        "hair detail", [](S& p) { return MakeHairDetailPath("Brown", p); },
        "ResChar\\HDetail\\Brown.tga");
    // The start of a part name picks its folder. "_C" is shared by all and ignores class and
    // gender, "_S" adds a folder for the gender, and "_G" adds the gender and then a class group.
    Add(
        "common part", [](S& p) { return MakeNamedPartPath(true, "_CHairA", 1, 1, p); },
        "ResChar\\Common\\_CHairA.nif");
    Add(
        "sexed part", [](S& p) { return MakeNamedPartPath(false, "_SBand", 0, 16, p); },
        "ResChar\\Common\\F\\_SBand.dds");
    // The male of class 11 lands in AM and, in the next case, the female of class 21 in FC.
    Add(
        "group part AM", [](S& p) { return MakeNamedPartPath(true, "_GCape", 1, 11, p); },
        "ResChar\\Common\\M\\AM\\_GCape.nif");
    Add(
        "group part FC", [](S& p) { return MakeNamedPartPath(true, "_GCape", 0, 21, p); },
        "ResChar\\Common\\F\\FC\\_GCape.nif");
    // An underscore alone is not enough: "_X" is none of the three known starts, so the part is
    // sought in the folder of its class and gender, like a name without an underscore.
    Add(
        "other underscore", [](S& p) { return MakeNamedPartPath(true, "_XTail", 0, 6, p); },
        "ResChar\\Cleric-f\\_XTail.nif");
    Add(
        "class part", [](S& p) { return MakeNamedPartPath(false, "Braid", 1, 13, p); },
        "ResChar\\Archer-m\\Braid.dds");
    // For items, 255 stands for no gender and adds no folder, while 0 and 1 add Female and Male. A
    // leading underscore also drops the folder, even when a gender is given, as the "_Ring" case
    // shows.
    Add(
        "item no gender", [](S& p) { return MakeItemPath("Sword01", 255, true, p); },
        "ResItem\\Sword01.nif");
    Add(
        "item female", [](S& p) { return MakeItemPath("Sword01", 0, true, p); },
        "ResItem\\Female\\Sword01.nif");
    Add(
        "item male texture", [](S& p) { return MakeItemPath("Sword01", 1, false, p); },
        "ResItem\\Male\\Sword01.dds");
    Add(
        "item underscore", [](S& p) { return MakeItemPath("_Ring", 0, true, p); },
        "ResItem\\_Ring.nif");
    Add(
        "upgrade effect", [](S& p) { return MakeUpgradeTexEffectPath(3, p); },
        "ResItem\\UpgradeTexEff03.nif");
    // The doubled separator belongs to the path as built and is compared as such. The mapping has
    // to accept it, because the folder on disk has a single one.
    Add(
        "house model", [](S& p) { return MakeHousePath("mushroom", true, p); },
        "ResChar\\\\MiniHouse\\mushroom.nif");
    Add(
        "house texture", [](S& p) { return MakeHousePath("Roof", false, p); },
        "ResChar\\\\MiniHouse\\Roof.dds");
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        ASSERT_TRUE(kCase.bBuilt);
        EXPECT_EQ(Relative(kCase.kPath), kCase.pcExpected);
        // The tree on disk has other letter cases and single separators.
        std::string kDisk = Mixed(kCase.pcExpected);
        // Takes out one character of a pair per pass and searches again from the start until no
        // pair is left.
        for (std::size_t i; (i = kDisk.find("\\\\")) != std::string::npos;) {
            kDisk.erase(i, 1);
        }
        // The content does not matter here, only that the mapped path leads to an existing file.
        Write(kDisk, "x");
        std::string kMapped;
        ASSERT_TRUE(MapClientPath(kCase.kPath.c_str(), kMapped));
        EXPECT_TRUE(std::filesystem::exists(kMapped)) << kMapped;
    }
}

// A class without a line gives an empty name, not null, and the builder still reports success. The
// folder is then just "-m", which has no gender or line to fall back on.
TEST_F(ModelPartCacheTest, ClassesOutsideTheLinesUseRowZero) {
    EXPECT_STREQ(GetClassModelName(30), "");
    EXPECT_STREQ(GetClassModelName(0), "");
    EXPECT_STREQ(GetClassModelName(25), "Joker");
    std::string kPath;
    ASSERT_TRUE(MakeSetPath(30, 1, 1, kPath));
    EXPECT_EQ(Relative(kPath), "ResChar\\-m\\set001.nif");
    // Without the table the lookup must still give an empty string, even for class 1, which had a
    // name before.
    ClassNameHolder::ReleaseInstance();
    EXPECT_STREQ(GetClassModelName(1), "");
}

TEST_F(ModelPartCacheTest, PartNamesGiveTheirKindAndReducedKey) {
    struct Case {
        const char* pcName;
        std::uint8_t ucClass;
        std::uint8_t ucGender;
        PartPathKind eKind;
        std::uint8_t ucKeyClass;
        std::uint8_t ucKeyGender;
    };
    // The reduced key is what lets classes share an entry. Common parts become 0/0 and sexed parts
    // keep only the gender. Grouped parts take class 1 or 11: 2, 9 and 22 go to 1, while 12 and 17
    // go to 11. Other parts take the first class of their line, so 7 becomes 6 and 14 becomes 11.
    // The starts are case sensitive, which makes "_cHair" a class part, and an empty name counts
    // as one too.
    const Case akCases[] = {
        {"_CHair", 7, 1, PART_COMMON, 0, 0},  {"_CHair", 18, 0, PART_COMMON, 0, 0},
        {"_SHair", 12, 1, PART_SEX, 0, 1},    {"_SHair", 3, 0, PART_SEX, 0, 0},
        {"_GHair", 2, 1, PART_GROUP, 1, 1},   {"_GHair", 9, 0, PART_GROUP, 1, 0},
        {"_GHair", 22, 1, PART_GROUP, 1, 1},  {"_GHair", 12, 1, PART_GROUP, 11, 1},
        {"_GHair", 17, 0, PART_GROUP, 11, 0}, {"_cHair", 7, 1, PART_CLASS, 6, 1},
        {"Hair", 14, 0, PART_CLASS, 11, 0},   {"", 1, 1, PART_CLASS, 1, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcName) + " " + std::to_string(kCase.ucClass));
        char acPath[kPartNameSize];
        const PartPathKind eKind =
            MakePartPath(acPath, sizeof(acPath), true, kCase.pcName, kCase.ucGender, kCase.ucClass);
        EXPECT_EQ(eKind, kCase.eKind);
        // 99 is no expected result, so an output that ReducePartKey left unwritten would fail the
        // comparison.
        std::uint8_t ucClass = 99;
        std::uint8_t ucGender = 99;
        ReducePartKey(eKind, kCase.ucClass, kCase.ucGender, ucClass, ucGender);
        EXPECT_EQ(ucClass, kCase.ucKeyClass);
        EXPECT_EQ(ucGender, kCase.ucKeyGender);
    }
}

TEST_F(ModelPartCacheTest, NameFieldsAreReadToThirtyTwoCharactersAndLongPathsAreRefused) {
    // The name fills its 32 characters and has no terminator, as a full table field does. The B
    // characters follow directly, so a read beyond the field would put them into the path.
    struct {
        char acName[32];
        char acNext[8];
    } kFields;
    std::memset(kFields.acName, 'A', sizeof(kFields.acName));
    std::memcpy(kFields.acNext, "BBBBBBB", 8);
    char acPath[kPartNameSize];
    MakePartPath(acPath, sizeof(acPath), true, kFields.acName, 1, 1);
    EXPECT_EQ(std::string(acPath), "Fighter-m\\" + std::string(32, 'A') + ".nif");
    std::string kFull;
    ASSERT_TRUE(MakeItemPath(kFields.acName, 255, true, kFull));
    EXPECT_EQ(Relative(kFull), "ResItem\\" + std::string(32, 'A') + ".nif");
    // A name that does not fit the part buffer gives no path, not a cut one.
    MakePartPath(acPath, 12, true, "LongEnough", 1, 1);
    // "Fighter-m\\LongEnough.nif" needs 24 characters and a terminator, which is more than the 12
    // bytes offered.
    EXPECT_STREQ(acPath, "");
    std::string kPath;
    // Either outcome is accepted for this long name, a refusal or a path; what must not happen is
    // success with a path longer than the limit.
    EXPECT_FALSE(MakeNamedPartPath(true, std::string(30, 'Q').c_str(), 1, 21, kPath) &&
                 kPath.size() > kPartPathSize);
}

TEST_F(ModelPartCacheTest, TheSameFaceModelTwiceIsOneReadAndTwoClones) {
    WriteModels();
    NiNodePtr spFirst = Cache().GetFaceModel(1, 1, 2);
    ASSERT_NE(spFirst, nullptr);
    // With the file gone, the next request can only be met from memory. It asks with class 3
    // instead of 1, which also shows that classes of one line share the entry.
    Remove("ResChar\\Fighter-m\\Face002.nif");
    NiNodePtr spSecond = Cache().GetFaceModel(3, 1, 2);
    ASSERT_NE(spSecond, nullptr);
    // Callers get clones of their own, so one character can change its face model without touching
    // another's.
    EXPECT_NE(spFirst, spSecond);
    EXPECT_STREQ(spFirst->GetName(), "Face");
    EXPECT_NE(spFirst->FindObjectByName("LODGroup01"), nullptr);
    EXPECT_EQ(Cache().GetFaceModel(1, 0, 9), nullptr);
}

TEST_F(ModelPartCacheTest, ACommonHairPartIsReadOnceForAllClasses) {
    Write("ResChar\\Common\\_CHairA.nif", "");
    NiNodePtr spPart = BuildPartModel("HairA", 100);
    WriteScene("ResChar\\Common\\_CHairA.nif", spPart);
    Write("ResChar\\Common\\_CHairA.dds", TextureBytes(4, 4, 90, 60, 30));
    // The name starts with "_C", so the key is reduced to class 0 and gender 0, with hair 7 and
    // part 2. The later request for class 11 and gender 0 reduces to the same key and needs no
    // file.
    NiNodePtr spFirst = Cache().GetHairPart(1, 1, 7, 2, "_CHairA", "_CHairA");
    ASSERT_NE(spFirst, nullptr);
    EXPECT_STREQ(spFirst->GetName(), "Hair");
    // The cast rests on the property having been asked for by its texturing type. The texture is
    // looked for on the first child, not on the root that is returned.
    auto* pkTexturing = static_cast<NiTexturingProperty*>(
        spFirst->GetAt(0)->GetProperty(NiTexturingProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    EXPECT_NE(pkTexturing->GetBaseTexture(), nullptr);
    Remove("ResChar\\Common\\_CHairA.nif");
    NiNodePtr spSecond = Cache().GetHairPart(11, 0, 7, 2, "_CHairA", "_CHairA");
    ASSERT_NE(spSecond, nullptr);
    EXPECT_NE(spFirst, spSecond);
    EXPECT_NE(Cache().FindHairPart(0, 0, 7, 2), nullptr);
    EXPECT_EQ(Cache().GetHairPartCount(), 1u);
    // Another part number is another key: its file is gone.
    EXPECT_EQ(Cache().GetHairPart(1, 1, 7, 3, "_CHairA", "_CHairA"), nullptr);
}

TEST_F(ModelPartCacheTest, TheGameActorHoldsItsSequencesAndSwitchesItsLightsOff) {
    WriteModels();
    // Asks with class 2 but the actor is kept under class 1, the first of its line. What comes
    // back is not the cached actor itself.
    NiKFMAnimatorPtr spActor = Cache().GetCharActor(2, 1, ACTOR_GAME);
    ASSERT_NE(spActor, nullptr);
    NiKFMAnimator* pkCached = Cache().FindCachedActor(1, 1);
    ASSERT_NE(pkCached, nullptr);
    EXPECT_NE(pkCached, spActor);
    const ModelPartCache::SequenceTable* pkTable = Cache().GetSequenceTable(1, 1);
    ASSERT_NE(pkTable, nullptr);
    EXPECT_EQ(pkTable->size(), CharLineSequenceIds(0).size())
        << "every sequence of the Fighter line";
    // The cached actor carries the base sequence only. The others wait in the table beside it and
    // are fetched one by one through FindSequence, which keeps the actor small to clone.
    EXPECT_NE(pkCached->GetSequence(kBaseSequenceId), nullptr);
    EXPECT_EQ(pkCached->GetSequence(kCharSequenceIds[1]), nullptr);
    // Class 4 and class 1 reach the same table, and yet each call gives a sequence object of its
    // own, so two characters can play the same one independently.
    NiControllerSequencePtr spA = Cache().FindSequence(4, 1, kCharSequenceIds[1]);
    NiControllerSequencePtr spB = Cache().FindSequence(1, 1, kCharSequenceIds[1]);
    ASSERT_NE(spA, nullptr);
    EXPECT_NE(spA, spB);
    EXPECT_EQ(Cache().FindSequence(1, 1, 12345), nullptr);
    // The female actor was never asked for, and FindSequence does not load it, although its files
    // are on disk.
    EXPECT_EQ(Cache().FindSequence(1, 0, kBaseSequenceId), nullptr);
    // The light is checked on the cached actor, the one that later requests start from.
    auto* pkLight = NiDynamicCast<NiLight>(
        NiDynamicCast<NiNode>(pkCached->GetModelRoot())->FindObjectByName("Haduri Point"));
    ASSERT_NE(pkLight, nullptr);
    EXPECT_FALSE(pkLight->GetSwitch());
}

TEST_F(ModelPartCacheTest, AfterAFlushTheNextCharacterGetsAFreshActorAndSetsStay) {
    WriteModels();
    ASSERT_TRUE(Cache().PreloadBaseActors());
    // The reference keeps the flushed actor in memory. Without it the fresh actor could be given
    // the same address, and the comparison at the end would prove nothing.
    NiRefPtr<NiKFMAnimator> spOld = Cache().FindCachedActor(6, 0);
    ASSERT_NE(spOld, nullptr);
    NiTexture* pkFace = Cache().GetFaceTexture(6, 0, 1);
    ASSERT_NE(pkFace, nullptr);
    CharBodyParts* pkSet = Cache().FindSetParts(6, 0, 0);
    ASSERT_NE(pkSet, nullptr);
    // A flush drops the actors together with their sequence tables. The face texture and the body
    // set must stay at the same addresses.
    Cache().FlushActors();
    EXPECT_EQ(Cache().GetActorCount(), 0u);
    EXPECT_EQ(Cache().GetSequenceTableCount(), 0u);
    EXPECT_EQ(Cache().FindActor(6, 0), nullptr);
    EXPECT_EQ(Cache().FindSetParts(6, 0, 0), pkSet);
    EXPECT_EQ(Cache().FindFaceTexture(6, 0, 1), pkFace);
    ASSERT_NE(Cache().GetCharActor(6, 0, ACTOR_GAME), nullptr);
    EXPECT_NE(Cache().FindCachedActor(6, 0), spOld);
}

TEST_F(ModelPartCacheTest, PreviewActorsShareTheGameActorsKey) {
    WriteModels();
    // The preview is read from its own file but stored under the class and gender key alone, so
    // whichever kind is asked for first decides what the later requests get.
    NiKFMAnimatorPtr spPreview = Cache().GetCharActor(16, 1, ACTOR_CHAR_SELECT);
    ASSERT_NE(spPreview, nullptr);
    // The preview actor holds every sequence and no sequence table.
    EXPECT_NE(spPreview->GetSequence(kCharSequenceIds[2]), nullptr);
    EXPECT_EQ(Cache().GetSequenceTable(16, 1), nullptr);
    // The game asks next and gets the preview's actor: its own file is not read.
    Remove("ResChar\\Mage-m\\Mage-m.kfm");
    EXPECT_NE(Cache().GetCharActor(16, 1, ACTOR_GAME), nullptr);
    // Once the preview's entry is gone, the game actor has to be read from its own file, which was
    // removed above. The create preview then succeeds and fills the same key again.
    Cache().FlushActors();
    EXPECT_EQ(Cache().GetCharActor(16, 1, ACTOR_GAME), nullptr);
    ASSERT_NE(Cache().GetCharActor(16, 1, ACTOR_CHAR_CREATE), nullptr);
    EXPECT_NE(Cache().FindCachedActor(16, 1), nullptr);
}

TEST_F(ModelPartCacheTest, BasePreloadLoadsTheTenActorsAndTheBaseBodies) {
    WriteModels();
    ASSERT_TRUE(Cache().PreloadBaseActors());
    // Ten is five lines times two genders, with one sequence table for each actor.
    EXPECT_EQ(Cache().GetActorCount(), 10u);
    EXPECT_EQ(Cache().GetSequenceTableCount(), 10u);
    EXPECT_NE(Cache().GetDamageShakeController(), nullptr);
    ASSERT_NE(Cache().GetDamageShakeNode(), nullptr);
    // The controller and its node are loaded together and belong together: the controller drives
    // exactly this node and stays inactive until it is started.
    EXPECT_EQ(Cache().GetDamageShakeController()->GetTarget(), Cache().GetDamageShakeNode());
    EXPECT_FALSE(Cache().GetDamageShakeController()->GetActive());
    EXPECT_EQ(Cache().GetDamageShakeController()->GetFlags() & 1u, 1u);
    // These four lines keep their base body under set 0. The Joker is left out because its
    // numbering differs.
    for (int iClass : {1, 6, 11, 16}) {
        for (int iGender : {0, 1}) {
            EXPECT_NE(Cache().FindSetParts(static_cast<std::uint8_t>(iClass),
                                           static_cast<std::uint8_t>(iGender), 0),
                      nullptr);
        }
    }
    // The Joker's base body stands under set 1; its set 0 is read from the model's file.
    EXPECT_NE(Cache().FindSetParts(21, 1, 1), nullptr);
    EXPECT_EQ(Cache().FindSetParts(21, 1, 0), nullptr);
    // Unlike the lookup before it, this call reads the file and adds the set. Its root carries the
    // general set name and not the name from the model file.
    CharBodyParts* pkJoker = Cache().GetSetParts(21, 1, 0);
    ASSERT_NE(pkJoker, nullptr);
    EXPECT_STREQ(pkJoker->GetRoot()->GetName(), "CharSet");
    // A full release goes further than a flush: the sets and the damage shake controller go as
    // well as the actors.
    Cache().ReleaseAll();
    EXPECT_EQ(Cache().GetActorCount(), 0u);
    EXPECT_EQ(Cache().GetSetCount(), 0u);
    EXPECT_EQ(Cache().GetDamageShakeController(), nullptr);
}

TEST_F(ModelPartCacheTest, BasePreloadStopsAtTheFirstMissingFile) {
    struct Case {
        const char* pcRemove;
        std::uint32_t uiActors;
    };
    // The count shows how far the preload got before the missing file, and so its order. The shake
    // file comes first, with 0 actors; the female Fighter is second, with 1 already loaded; the
    // female Joker is last, with 9. Losing set000 of the Fighter changes nothing, so all 10 load
    // and the preload succeeds.
    const Case akCases[] = {
        {"ResCtrl\\CharDamageShake.nif", 0},    {"ResChar\\Fighter-f\\Fighter-f.kfm", 1},
        {"ResChar\\Fighter-m\\set000.nif", 10}, {"ResChar\\Joker-f\\Joker-f.nif", 9},
        {"ResChar\\Joker-f\\Joker-f.kfm", 9},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcRemove);
        // Both steps are needed for each case: the release forgets the actors of the case before,
        // and the writing restores the file it removed.
        Cache().ReleaseAll();
        WriteModels();
        Remove(kCase.pcRemove);
        // Set 0 files are not read by the base preload; the Joker's set 0 is its model.
        EXPECT_EQ(Cache().PreloadBaseActors(), kCase.uiActors == 10);
        EXPECT_EQ(Cache().GetActorCount(), kCase.uiActors);
    }
}

TEST_F(ModelPartCacheTest, QuestSignsAreReadOncePerKindAndOtherKindsTouchNothing) {
    WriteModels();
    NiNodePtr spFirst = Cache().GetQuestSign(6);
    ASSERT_NE(spFirst, nullptr);
    // The second sign of kind 6 must come from the model in memory, as another clone.
    Remove("ResSystem\\IngQuest.nif");
    NiNodePtr spSecond = Cache().GetQuestSign(6);
    ASSERT_NE(spSecond, nullptr);
    EXPECT_NE(spFirst, spSecond);
    struct Case {
        std::uint32_t uiKind;
        const char* pcRoot; // null: no sign
    };
    // Kinds 4 and 5 show the same model, and 8 has its own. The remaining kinds have no sign, and
    // asking for them must leave no entry behind, which the lookup after the request checks.
    const Case akCases[] = {{4, "GetQuest"}, {5, "GetQuest"}, {8, "FinQuest"}, {7, nullptr},
                            {3, nullptr},    {9, nullptr},    {0, nullptr}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiKind);
        NiNodePtr spSign = Cache().GetQuestSign(kCase.uiKind);
        if (kCase.pcRoot == nullptr) {
            EXPECT_EQ(spSign, nullptr);
            EXPECT_EQ(Cache().FindQuestSignModel(kCase.uiKind), nullptr);
        } else {
            ASSERT_NE(spSign, nullptr);
            EXPECT_STREQ(spSign->GetName(), kCase.pcRoot);
        }
    }
}

TEST_F(ModelPartCacheTest, AMissingEyeShapeFallsBackToNumberZero) {
    WriteModels();
    NiTexture* pkZero = Cache().GetEyeTexture(11, 1, 0);
    ASSERT_NE(pkZero, nullptr);
    EXPECT_STREQ(pkZero->GetName(), "EyeTexture");
    // Number 3 is not written, so the texture of number 0 is returned in its place. Number 1 does
    // exist and must not be replaced.
    EXPECT_EQ(Cache().GetEyeTexture(11, 1, 3), pkZero);
    EXPECT_NE(Cache().GetEyeTexture(11, 1, 1), pkZero);
    // When number 0 is missing too, the fallback has nothing to give and the result is null. The
    // male textures loaded above do not stand in for the female ones.
    Remove("ResChar\\Archer-f\\EyeShape000.dds");
    EXPECT_EQ(Cache().GetEyeTexture(11, 0, 3), nullptr);
    EXPECT_EQ(Cache().GetEyeTexture(11, 0, 0), nullptr);
}

TEST_F(ModelPartCacheTest, MonsterTexturesAndScale) {
    // The row has the id at 0, the model name at 34 and the texture name at 66, with each name in
    // a field of zeros.
    Row kWolf(182, 0);
    LittleEndian::StoreU16(kWolf.data(), 40);
    PutText(kWolf, 34, "Wolf");
    PutText(kWolf, 66, "WolfSkin");
    Row kBear = kWolf;
    LittleEndian::StoreU16(kBear.data(), 41);
    // The copied row still holds "WolfSkin". Writing "-" over it would replace one character only
    // and leave "-olfSkin", so the field is cleared first.
    std::memset(kBear.data() + 66, 0, 32);
    PutText(kBear, 66, "-");
    Load<MobViewInfoHolder>({kWolf, kBear});
    Row kWolfInfo(110, 0);
    LittleEndian::StoreU16(kWolfInfo.data(), 40);
    LittleEndian::StoreU32(kWolfInfo.data() + 83, 1500);
    Row kBearInfo = kWolfInfo;
    LittleEndian::StoreU16(kBearInfo.data(), 41);
    // The value counts in thousandths: 1500 gives a scale of 1.5. Here -250 is stored in its
    // unsigned 32-bit form and is expected to give 0.25, so the sign is dropped.
    LittleEndian::StoreU32(kBearInfo.data() + 83, static_cast<std::uint32_t>(-250));
    Load<MobInfoHolder>({kWolfInfo, kBearInfo});
    std::string kError;
    CharBodyOptions kOptions;
    kOptions.rootName = "WolfRoot";
    ASSERT_TRUE(WriteCharActor(m_kFolder.Path(), "ResChar\\Wolf\\", "Wolf", 1, kOptions, kError))
        << kError;
    // The actor file names "Wolf-m": the monster's own name is the model folder's.
    std::filesystem::rename(m_kFolder.PathOf("ResChar/Wolf/Wolf-m.kfm"),
                            m_kFolder.PathOf("ResChar/Wolf/Wolf.kfm"));
    Write("ResChar\\Wolf\\WolfSkin.dds", TextureBytes(4, 4, 120, 120, 120));
    struct Case {
        std::uint16_t usMob;
        bool bTextured;
        float fScale;
    };
    // Both monsters use the same model file. Monster 41 has "-" for its texture, which means none,
    // and must not inherit the texture that 40 put on its copy.
    const Case akCases[] = {{40, true, 1.5f}, {41, false, 0.25f}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.usMob);
        NiKFMAnimatorPtr spActor = Cache().GetMobActor(kCase.usMob);
        ASSERT_NE(spActor, nullptr);
        NiAVObject* pkRoot = spActor->GetModelRoot();
        EXPECT_FLOAT_EQ(pkRoot->GetScale(), kCase.fScale);
        NiAVObject* pkBody = NiDynamicCast<NiNode>(pkRoot)->FindObjectByName("Body");
        ASSERT_NE(pkBody, nullptr);
        auto* pkTexturing =
            static_cast<NiTexturingProperty*>(pkBody->GetProperty(NiTexturingProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        EXPECT_EQ(pkTexturing->GetBaseTexture() != nullptr, kCase.bTextured);
    }
    // No row exists for 42, so there is no name to build a path from.
    EXPECT_EQ(Cache().GetMobActor(42), nullptr);
    // A mount of the same model: its texture, without a scale.
    Row kMount(200, 0);
    LittleEndian::StoreU16(kMount.data(), 7);
    PutText(kMount, 2, "Wolf");
    PutText(kMount, 164, "WolfSkin");
    Load<RidingHolder>({kMount});
    NiKFMAnimatorPtr spMount = Cache().GetRidingActor(7);
    ASSERT_NE(spMount, nullptr);
    EXPECT_FLOAT_EQ(spMount->GetModelRoot()->GetScale(), 1.0f);
    // Looks at another mesh than the monster check did, since the texture has to reach more than
    // one part of the body.
    NiAVObject* pkLeg = NiDynamicCast<NiNode>(spMount->GetModelRoot())->FindObjectByName("Leg");
    ASSERT_NE(pkLeg, nullptr);
    EXPECT_NE(static_cast<NiTexturingProperty*>(pkLeg->GetProperty(NiTexturingProperty::TEXTURING))
                  ->GetBaseTexture(),
              nullptr);
    EXPECT_EQ(Cache().GetRidingActor(8), nullptr);
    // The fixture does not release this table, so the test that loaded it does.
    RidingHolder::ReleaseInstance();
}

TEST_F(ModelPartCacheTest, WithoutAHouseRowTheMushroomStandsUnderIdZero) {
    WriteModels();
    // No house table is loaded here, so number 5 finds no row and gets the default model. It is
    // stored under 0 and not under 5, which lets number 9 share it below after the file is gone.
    NiNodePtr spHouse = Cache().GetHouseModel(5);
    ASSERT_NE(spHouse, nullptr);
    EXPECT_STREQ(spHouse->GetName(), "mushroom");
    EXPECT_EQ(Cache().FindHouseModel(5), nullptr);
    EXPECT_NE(Cache().FindHouseModel(0), nullptr);
    Remove("ResChar\\MiniHouse\\mushroom.nif");
    EXPECT_NE(Cache().GetHouseModel(9), nullptr);
}

TEST_F(ModelPartCacheTest, ItemTexturesAreKeyedByGenderAndName) {
    Write("ResItem\\Female\\Gem.dds", TextureBytes(2, 2, 10, 20, 30));
    Write("ResItem\\Gem.dds", TextureBytes(2, 2, 10, 20, 30));
    NiTexturePtr spFemale = Cache().GetItemTexture("Gem", 0);
    ASSERT_NE(spFemale, nullptr);
    // The key is the gender number, an underscore and the name, so the three genders of one name
    // are three separate entries.
    EXPECT_NE(Cache().FindItemTexture("0_Gem"), nullptr);
    EXPECT_EQ(Cache().FindItemTexture("1_Gem"), nullptr);
    // There is no male file. The file without a gender exists but does not stand in for it; it is
    // used only when 255 is asked for.
    EXPECT_EQ(Cache().GetItemTexture("Gem", 1), nullptr);
    EXPECT_NE(Cache().GetItemTexture("Gem", 255), nullptr);
    EXPECT_NE(Cache().FindItemTexture("255_Gem"), nullptr);
    // Textures clone to themselves: the clone shares the pixel data.
    EXPECT_EQ(Cache().GetItemTexture("Gem", 0), spFemale);
}

TEST_F(ModelPartCacheTest, TheBaseTextureSkipsTheSceneRootSubtree) {
    NiNodePtr spModel = BuildPartModel("Model", 100);
    NiNodePtr spSkipped = BuildPartModel("Scene Root", 100);
    // The skipped node is attached behind the child that the model already has, so index 0 below
    // still means the model's own part.
    spModel->AttachChild(spSkipped);
    Write("Tex.dds", TextureBytes(2, 2, 1, 2, 3));
    NiSourceTexturePtr spTexture = CreateTextureFromFile(m_kFolder.PathOf("Tex.dds").c_str());
    ASSERT_NE(spTexture, nullptr);
    BaseTextureVisitor kVisitor(spTexture);
    kVisitor.Apply(spModel);
    // Gives null both for an object without a texturing property and for one whose property has no
    // base texture; either counts as untouched.
    auto BaseOf = [](NiAVObject* pkObject) {
        auto* pkTexturing = static_cast<NiTexturingProperty*>(
            pkObject->GetProperty(NiTexturingProperty::TEXTURING));
        return pkTexturing != nullptr ? pkTexturing->GetBaseTexture() : nullptr;
    };
    EXPECT_EQ(BaseOf(spModel->GetAt(0)), spTexture);
    EXPECT_EQ(BaseOf(spSkipped->GetAt(0)), nullptr);
}

TEST_F(ModelPartCacheTest, LoadedObjectsAreNamedByTheirKind) {
    WriteModels();
    // The row has the item id at 0, the item's name at 2, the model name at 170 and the texture
    // name at 202.
    Row kView(240, 0);
    LittleEndian::StoreU16(kView.data(), 3001);
    PutText(kView, 2, "IronBlade");
    PutText(kView, 170, "Blade");
    PutText(kView, 202, "BladeSkin");
    Row kSetView = kView;
    LittleEndian::StoreU16(kSetView.data(), 3002);
    // Clears "BladeSkin" before the shorter name is written, or its last letters would stay behind
    // "_SMail".
    std::memset(kSetView.data() + 202, 0, 32);
    PutText(kSetView, 202, "_SMail");
    Load<ItemViewInfoHolder>({kView, kSetView});
    WriteScene("ResItem\\Male\\Blade.nif", BuildPartModel("BladeRoot", 90));
    Write("ResItem\\Male\\BladeSkin.dds", TextureBytes(2, 2, 9, 9, 9));
    // The "_S" start sends this texture to the folder of the gender. It is asked for with class 11
    // below and found again under class 0.
    Write("ResChar\\Common\\M\\_SMail.dds", TextureBytes(2, 2, 9, 9, 9));
    Write("ResChar\\HDetail\\Brown.tga", TextureBytes(2, 2, 90, 50, 20, true));
    WriteScene("ResChar\\Cleric-f\\Cape.nif", BuildPartModel("CapeRoot", 90));
    WriteScene("ResChar\\Common\\F\\FC\\_GWing.nif", BuildPartModel("WingRoot", 90));
    struct Case {
        const char* pcWhat;
        const NiObjectNET* pkObject;
        const char* pcName;
    };
    // The table below holds plain pointers that own nothing. These variables keep the clones alive
    // until their names have been compared.
    NiNodePtr spFace = Cache().GetFaceModel(6, 1, 1);
    NiNodePtr spItem = Cache().GetItemModel(3001, 1);
    // The last argument names no usable texture, "-" here and an empty text in the next line, and
    // the part must still load.
    NiNodePtr spCape = Cache().GetGenderedPart("Cape", 7, 0, "-");
    NiNodePtr spWing = Cache().GetGenderedPart("_GWing", 21, 0, "");
    // The names come from the cache and not from the files. The item takes the name in its view
    // row instead of "BladeRoot", and a gendered part takes the name it was asked for instead of
    // "CapeRoot".
    const Case akCases[] = {
        {"face model", spFace, "Face"},
        {"face texture", Cache().GetFaceTexture(6, 1, 0), "FaceTexture"},
        {"eye texture", Cache().GetEyeTexture(6, 1, 1), "EyeTexture"},
        {"hair detail", Cache().GetHairDetailTexture(2, "Brown"), "HairDetailTexture"},
        {"set", Cache().GetSetParts(1, 1, 0)->GetRoot(), "CharSet"},
        {"set texture", Cache().GetSetTexture(11, 1, 3002), "SetTexture"},
        {"item model", spItem, "IronBlade"},
        {"gendered part", spCape, "Cape"},
        {"grouped gendered part", spWing, "_GWing"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        ASSERT_NE(kCase.pkObject, nullptr);
        EXPECT_STREQ(kCase.pkObject->GetName(), kCase.pcName);
    }
    // The sexed set texture is kept once for every class of the gender.
    EXPECT_EQ(Cache().FindSetTexture(0, 1, 3002), Cache().GetSetTexture(16, 1, 3002));
    // The item's texture is on its first child, under the "%d_%s" key.
    EXPECT_NE(Cache().FindItemTexture("1_BladeSkin"), nullptr);
    // Only the male model was written, and the request for gender 0 does not fall back to it.
    EXPECT_EQ(Cache().GetItemModel(3001, 0), nullptr) << "no female model";
    EXPECT_EQ(Cache().GetItemModel(3999, 1), nullptr) << "no view row";
    ItemViewInfoHolder::ReleaseInstance();
}

TEST_F(ModelPartCacheTest, GamePartsPreloadHairPartsFaceTexturesAndTheFallbackHouse) {
    WriteModels();
    Row kHair(485, 0);
    kHair[0] = 9;
    LittleEndian::StoreU32(kHair.data() + 66, 1); // class 1: male parts
    LittleEndian::StoreU32(kHair.data() + 70, 2); // class 16: female parts
    LittleEndian::StoreU32(kHair.data() + 74, 3); // class 6: nothing
    // A part is a flag byte followed by its name, and its place in the row is the part number in
    // the key. Part 0 is used, part 1 has its flag at 0, part 2 has the name "-", and part 3 is
    // "Braid". Parts 1 and 2 must load nothing.
    kHair[86] = 1;
    PutText(kHair, 87, "_CHairA");
    kHair[151] = 0;
    PutText(kHair, 152, "Unused");
    kHair[216] = 1;
    PutText(kHair, 217, "-");
    kHair[289] = 1;
    PutText(kHair, 290, "Braid");
    // This row ends at 80 bytes, before the first part flag at 86. The preload must get past it
    // without reading parts from it.
    Row kShort(80, 0);
    kShort[0] = 10;
    Load<HairInfoHolder>({kHair, kShort});
    WriteScene("ResChar\\Common\\_CHairA.nif", BuildPartModel("HairA", 90));
    WriteScene("ResChar\\Fighter-m\\Braid.nif", BuildPartModel("BraidM", 90));
    WriteScene("ResChar\\Mage-f\\Braid.nif", BuildPartModel("BraidF", 90));
    // This file exists on purpose. Class 6 has the value for no parts, so the missing entry
    // checked below comes from the row and not from a missing file.
    WriteScene("ResChar\\Cleric-m\\Braid.nif", BuildPartModel("BraidC", 90));
    ASSERT_TRUE(Cache().PreloadGameParts());
    // The common part counts once, although both class 1 and class 16 use it. "Braid" counts
    // twice, once for the male Fighter and once for the female Mage.
    EXPECT_EQ(Cache().GetHairPartCount(), 3u);
    EXPECT_NE(Cache().FindHairPart(0, 0, 9, 0), nullptr);
    EXPECT_NE(Cache().FindHairPart(1, 1, 9, 3), nullptr);
    EXPECT_NE(Cache().FindHairPart(16, 0, 9, 3), nullptr);
    EXPECT_EQ(Cache().FindHairPart(6, 1, 9, 3), nullptr);
    // Four face textures per line and gender are written.
    EXPECT_EQ(Cache().GetFaceTextureCount(), 40u);
    EXPECT_NE(Cache().FindHouseModel(0), nullptr);
    // Set 0 is not among the preloaded set numbers.
    EXPECT_EQ(Cache().GetSetCount(), 0u);
    HairInfoHolder::ReleaseInstance();
    // The hair table is required: without it the preload reports failure.
    EXPECT_FALSE(Cache().PreloadGameParts()) << "no hair table";
}

namespace {

// A quest manager whose NPCs are in the quest state of a sign kind, by mob id.
class SignQuests : public CharQuestHooks {
public:
    void RefreshQuests() override { m_uiRefreshes++; }
    // Fills the whole record with a pattern, 0xA0 at byte 0 up to 0xAF at byte 15, and then puts
    // the kind over bytes 8 to 11. The test can so tell whether the record was copied in full. The
    // mob id is noted to show who was asked about.
    bool GetNpcQuestState(std::uint16_t usMobId, std::uint8_t* pucState) override {
        m_kAsked.push_back(usMobId);
        for (std::uint32_t i = 0; i < kStateSize; i++) {
            pucState[i] = static_cast<std::uint8_t>(0xA0 + i);
        }
        LittleEndian::StoreU32(pucState + 8, m_uiKind);
        return true;
    }
    std::uint32_t m_uiKind = 0;
    std::uint32_t m_uiRefreshes = 0;
    std::vector<std::uint16_t> m_kAsked;
};

// The signs under the node (empty slots not counted) and the first one's name.
std::uint32_t SignCount(const NpcQuestSign& kSign, std::string* pkName = nullptr) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < kSign.m_spSignNode->GetChildCount(); i++) {
        // Slots can be empty after a child was detached, so each one is checked before it counts.
        if (NiAVObject* pkChild = kSign.m_spSignNode->GetAt(i)) {
            if (uiCount++ == 0 && pkName != nullptr) {
                *pkName = pkChild->GetName();
            }
        }
    }
    return uiCount;
}

} // namespace

TEST_F(ModelPartCacheTest, AnNpcsQuestSignFollowsItsQuestStateWithOneSignAtMost) {
    WriteModels();
    SignQuests kQuests;
    // The hooks are a global pointer to an object on this test's stack. The former one is kept and
    // put back before the test ends, so that no later code calls into a dead object.
    CharQuestHooks* pkBefore = SetCharQuestHooks(&kQuests);
    NpcQuestSign kSign;
    struct Step {
        std::uint32_t uiKind;
        const char* pcSign; // null: an empty node
    };
    // Offered, offered again (one sign still), running, finished, a kind without a sign, and a
    // sign again after none.
    const Step akSteps[] = {{4, "GetQuest"}, {4, "GetQuest"}, {6, "IngQuest"}, {8, "FinQuest"},
                            {7, nullptr},    {5, "GetQuest"}, {0, nullptr}};
    // The step number labels the trace, because the same kind occurs more than once in the list.
    std::uint32_t uiStep = 0;
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(uiStep++);
        kQuests.m_uiKind = kStep.uiKind;
        // The same sign object goes through all the steps, so each refresh has to remove what the
        // one before has hung up.
        kSign.Refresh(1207);
        EXPECT_EQ(kSign.GetSignKind(), kStep.uiKind);
        EXPECT_EQ(kSign.m_aucState[0], 0xA0) << "the record is kept whole";
        EXPECT_EQ(kSign.m_aucState[15], 0xAF);
        // The name is filled only when a sign is found, so it is compared only in that case.
        std::string kName;
        EXPECT_EQ(SignCount(kSign, &kName), kStep.pcSign != nullptr ? 1u : 0u);
        if (kStep.pcSign != nullptr) {
            EXPECT_EQ(kName, kStep.pcSign);
        }
        // GetChildCount also counts empty slots, unlike SignCount, so this catches a node that
        // grows with each change of sign.
        EXPECT_LE(kSign.m_spSignNode->GetChildCount(), 1u) << "no empty slots pile up";
    }
    EXPECT_EQ(kQuests.m_uiRefreshes, 7u) << "the quest manager is brought up to date each time";
    // The parentheses build seven copies of 1207, one for each step.
    EXPECT_EQ(kQuests.m_kAsked, std::vector<std::uint16_t>(7, 1207));
    SetCharQuestHooks(pkBefore);

    // Without a quest manager there is no state, and the sign goes.
    kQuests.m_uiKind = 6;
    // The last step left no sign, so one of kind 6 is put up first. Otherwise the empty node at
    // the end would prove nothing.
    SetCharQuestHooks(&kQuests);
    kSign.Refresh(1207);
    SetCharQuestHooks(pkBefore);
    ASSERT_EQ(SignCount(kSign), 1u);
    kSign.Refresh(1207);
    EXPECT_EQ(kSign.GetSignKind(), 0u);
    EXPECT_EQ(SignCount(kSign), 0u);
}
