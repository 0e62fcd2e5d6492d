/*
 * Checks how action files are read, how their records are found by sequence id, name or kind, how
 * the files are cached per class, monster and mount, and how text keys turn into listener calls.
 * Most tests run in a fixture that points the client directories at a temporary folder, where a
 * writer puts the files the loader then reads; some feed bytes straight to the reader. The file
 * caches and the tables outlive a single test, so the fixture empties them around each one.
 */
#include "client/characters/ActionFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/ActionEventListener.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/ActionFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;

// With the default mask the record fits whatever weapon is held, so tests about names and
// sequences need no item table. Fields not set here keep the spec's own defaults, and a test
// overwrites them on the returned copy.
ActionRecordSpec Spec(const std::string& kName, const std::string& kKind, std::uint32_t uiSequence,
                      std::uint32_t uiMask = ActionRecord::kAnyWeapon) {
    ActionRecordSpec kSpec;
    kSpec.name = kName;
    kSpec.kind = kKind;
    kSpec.sequenceId = uiSequence;
    kSpec.weaponMask = uiMask;
    return kSpec;
}

// Reads from memory, with no file involved. The data holds zero bytes, so the length has to come
// from size() and not from a terminator.
std::unique_ptr<ActionFile> ReadBytes(const std::string& kBytes) {
    return ActionFile::Read(reinterpret_cast<const std::uint8_t*>(kBytes.data()), kBytes.size());
}

// An "ItemInfo.brn" row: id, index name at 2, flag byte at 114, weapon type at 223.
Row ItemRow(std::uint16_t usId, const char* pcName, std::uint8_t ucFlag, std::uint32_t uiType) {
    // 232 bytes leave room for the four type bytes at 223 to 226. The name is copied without its
    // terminator; the zeroed row supplies it, as long as the name ends before the flag at 114.
    Row kRow(232, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    std::memcpy(kRow.data() + 2, pcName, std::strlen(pcName));
    kRow[114] = ucFlag;
    LittleEndian::StoreU32(kRow.data() + 223, uiType);
    return kRow;
}

// A row of id usId with a name at uiOffset, uiSize bytes long.
Row NamedRow(std::uint16_t usId, std::size_t uiOffset, const char* pcName, std::size_t uiSize) {
    // The copy is not checked against the size, so offset plus name length must fit: "Hor" at 98
    // ends at 101 and fits a row of 104 bytes. The zeroed rest of the row ends the name.
    Row kRow(uiSize, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    std::memcpy(kRow.data() + uiOffset, pcName, std::strlen(pcName));
    return kRow;
}

// A client folder of the test's own; the caches and tables emptied after each test.
class ActionFileTest : public testing::Test {
protected:
    // The directories must point into the temporary folder before a test loads anything, because
    // the loaders build their paths from them. The caches are freed as well, so that a file cached
    // by earlier code cannot answer for one this test writes.
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        FreeActionFiles();
    }

    // The caches and holders are reached through free and static functions and would carry over
    // into the next test. The last call, without a path, puts the client directories back to their
    // default, since the folder belongs to this test alone.
    void TearDown() override {
        FreeActionFiles();
        ItemInfoHolder::ReleaseInstance();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        RidingHolder::ReleaseInstance();
        InitClientDirectories();
    }

    // Writing an existing model name again replaces its file, which the reload tests depend on. A
    // failed assertion here leaves this helper but not the calling test, which then goes on and
    // fails at its own checks.
    void Write(const std::string& kModel, const std::vector<ActionRecordSpec>& kRecords) {
        std::string kError;
        ASSERT_TRUE(WriteActionFile(m_kFolder.Path(), kModel, kRecords, kError)) << kError;
    }

    // The library's remove returns false when there was no file, so this also asserts that the
    // file had been written.
    void Remove(const std::string& kModel) {
        ASSERT_TRUE(std::filesystem::remove(m_kFolder.PathOf("ResChar/Action/" + kModel + ".dat")));
    }

    // Goes through a real table file, so the rows reach the holder the way client tables do. File
    // name and version are taken from the holder class. Rows may differ in length, which the tests
    // use for rows cut short.
    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // The test framework builds a new fixture object for each test, so no test sees the files of
    // another.
    TempFolder m_kFolder;
};

// Records every call it receives.
class RecordingListener : public ActionEventListener {
public:
    // Stores the letter and index as text, so "E2" stands for effect 2 and the order of mixed
    // calls shows in one list. The key is kept as a pointer, which lets a test tell the same
    // object from an equal value.
    void StartRecordEffect(std::uint32_t uiIndex, const std::uint16_t* pusKey) override {
        m_kCalls.push_back("E" + std::to_string(uiIndex));
        m_pusSeenKey = pusKey;
    }
    void PlayRecordSound(std::uint32_t uiIndex, const std::uint16_t* pusKey) override {
        m_kCalls.push_back("S" + std::to_string(uiIndex));
        m_pusSeenKey = pusKey;
    }

    std::vector<std::string> m_kCalls;
    const std::uint16_t* m_pusSeenKey = nullptr;
};

} // namespace

// Sends one record through the writer and the loader and compares each field. The numbers differ
// between fields and between slots, so a field read from a neighbour's offset shows: effect 1 has
// attachment 4, time 200, follow 1 and value 71, while sound 1 has attachment 10 and time 251.
TEST_F(ActionFileTest, EveryFieldIsReadFromItsOffsetAndTheReservedBytesAreNot) {
    ActionRecordSpec kSpec = Spec("&JumpStand_Land", "Run_Bow", 401020, 0x00000810);
    const char* apcEffects[3] = {"*Eff_Slash", "-", "Eff_Dust"};
    const char* apcSounds[2] = {"Snd_Swing", "Snd_Step"};
    for (std::uint32_t i = 0; i < 3; i++) {
        kSpec.effects[i] = apcEffects[i];
        kSpec.effectAttach[i] = 3 + i;
        kSpec.effectTime[i] = 100 * (i + 1);
        kSpec.effectFollow[i] = i;
        kSpec.effectValue[i] = 70 + i;
    }
    for (std::uint32_t i = 0; i < 2; i++) {
        kSpec.sounds[i] = apcSounds[i];
        kSpec.soundAttach[i] = 9 + i;
        kSpec.soundTime[i] = 250 + i;
    }
    kSpec.soundRandom = 1;
    Write("Fighter-M", {kSpec});

    const std::unique_ptr<ActionFile> spFile = LoadActionFile("Fighter-M");
    ASSERT_NE(spFile, nullptr);
    ASSERT_EQ(spFile->m_uiCount, 1u);
    const ActionRecord& kRecord = spFile->m_pRecords[0];
    EXPECT_STREQ(kRecord.acName, "&JumpStand_Land");
    EXPECT_STREQ(kRecord.acKind, "Run_Bow");
    EXPECT_EQ(kRecord.uiWeaponMask, 0x810u);
    EXPECT_EQ(kRecord.uiSequenceId, 401020u);
    for (std::uint32_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(kRecord.aacEffectName[i], apcEffects[i]);
        EXPECT_EQ(kRecord.auiEffectAttach[i], 3 + i);
        EXPECT_EQ(kRecord.auiEffectTime[i], 100 * (i + 1));
        EXPECT_EQ(kRecord.auiEffectFollow[i], i);
        EXPECT_EQ(kRecord.auiEffectValue[i], 70 + i);
    }
    for (std::uint32_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(kRecord.aacSoundName[i], apcSounds[i]);
        EXPECT_EQ(kRecord.auiSoundAttach[i], 9 + i);
        EXPECT_EQ(kRecord.auiSoundTime[i], 250 + i);
    }
    EXPECT_EQ(kRecord.uiSoundRandom, 1u);
    EXPECT_STREQ(spFile->m_szModelName, "") << "only the class files keep their model name";

    char acPath[kActionFilePathSize];
    // The path buffer is written even on failure: after the 300-character name it must hold an
    // empty string and not a cut path, which could name a different file.
    ASSERT_TRUE(MakeActionFilePath("Fighter-M", acPath));
    EXPECT_EQ(std::string(acPath), std::string(GetCharDir()) + "Action\\Fighter-M.dat");
    EXPECT_FALSE(MakeActionFilePath(std::string(300, 'x').c_str(), acPath)) << "too long";
    EXPECT_STREQ(acPath, "");
    EXPECT_FALSE(MakeActionFilePath(nullptr, acPath));
    EXPECT_EQ(LoadActionFile("Nobody"), nullptr) << "a missing file";
}

// The 33rd character is a "Z" after 32 times "L", so a reader that took one character too many
// would return a visibly different name. Checking it in the name, the kind, the last effect and
// the last sound covers both the first and the last text fields of a record.
TEST_F(ActionFileTest, NamesAreReadAsAtMost32Characters) {
    const std::string k32(32, 'N');
    const std::string k33 = std::string(32, 'L') + "Z"; // fills the field, no terminator
    ActionRecordSpec kFull = Spec(k33, k33, 2);
    kFull.effects[2] = k33;
    kFull.sounds[1] = k33;
    const std::unique_ptr<ActionFile> spFile =
        ReadBytes(ActionFileBytes({Spec(k32, "Kind", 1), kFull}));
    ASSERT_NE(spFile, nullptr);
    const ActionRecord& kRecord = spFile->m_pRecords[1];
    const std::string k33Read = k33.substr(0, 32);
    EXPECT_EQ(kRecord.acName, k33Read);
    EXPECT_EQ(kRecord.acKind, k33Read);
    EXPECT_EQ(kRecord.aacEffectName[2], k33Read);
    EXPECT_EQ(kRecord.aacSoundName[1], k33Read);
    EXPECT_EQ(spFile->m_pRecords[0].acName, k32);
    EXPECT_EQ(spFile->FindByName(k32.c_str()), &spFile->m_pRecords[0]);
    EXPECT_EQ(spFile->FindByName(k33Read.c_str()), &kRecord);
    EXPECT_EQ(spFile->FindByName(k33.c_str()), nullptr) << "the 33rd character is not read";
}

TEST_F(ActionFileTest, AFileIsRefusedWhenItsCountPromisesMoreThanItHolds) {
    // A single record without the leading count. Placed behind a count of 0 it is surplus data,
    // which the reader has to ignore.
    const std::string kOne = ActionRecordBytes(Spec("Idle", "Idle", 101000));
    struct Case {
        const char* pcWhat;
        std::string kBytes;
        bool bRead;
        std::uint32_t uiCount;
    };
    std::string kCountOnly(4, '\0');
    // A file is a four-byte count followed by records of 352 bytes, so one record makes 356 bytes
    // and 355 is one short. Surplus bytes are accepted, missing ones are not. The two huge counts
    // test the size calculation: 0x80000000 times 352 is a multiple of 2 to the 32nd, so a product
    // kept in 32 bits would come out as 0 and wrongly pass.
    const Case akCases[] = {
        {"nothing", "", false, 0},
        {"three bytes", std::string(3, '\0'), false, 0},
        {"count 0", kCountOnly, true, 0},
        {"count 0 with a tail", kCountOnly + kOne, true, 0},
        {"count 1", ActionFileBytes({Spec("Idle", "Idle", 1)}), true, 1},
        {"count 1, one byte short", ActionFileBytes({Spec("Idle", "Idle", 1)}).substr(0, 355),
         false, 0},
        {"count 2, one record", ActionFileBytes({Spec("Idle", "Idle", 1)}, 2), false, 0},
        {"count 2, a byte over", ActionFileBytes({Spec("A", "A", 1), Spec("B", "B", 2)}) + "x",
         true, 2},
        {"count 0xFFFFFFFF", ActionFileBytes({Spec("Idle", "Idle", 1)}, 0xFFFFFFFFu), false, 0},
        {"count 0x80000000", ActionFileBytes({Spec("Idle", "Idle", 1)}, 0x80000000u), false, 0},
    };
    // The same from memory, from a file, and from a file into a holder loaded before.
    const std::string kBefore = ActionFileBytes({Spec("A", "A", 1), Spec("B", "B", 2)});
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        const std::unique_ptr<ActionFile> spFile = ReadBytes(kCase.kBytes);
        ASSERT_EQ(spFile != nullptr, kCase.bRead);
        if (spFile != nullptr) {
            EXPECT_EQ(spFile->m_uiCount, kCase.uiCount);
            // A count of 0 leaves no array at all, so code that uses the records has to look at
            // the count or the pointer first.
            EXPECT_EQ(spFile->m_pRecords == nullptr, kCase.uiCount == 0);
        }
        // The file first holds two good records and is then overwritten with the case's bytes, so
        // the kept holder has old contents that a refused reload must not leave behind.
        std::string kError;
        ASSERT_TRUE(
            WriteClientFile(m_kFolder.Path(), "ResChar\\Action\\Case.dat", kBefore, kError));
        const std::unique_ptr<ActionFile> spKept = LoadActionFile("Case");
        ASSERT_NE(spKept, nullptr);
        ASSERT_TRUE(
            WriteClientFile(m_kFolder.Path(), "ResChar\\Action\\Case.dat", kCase.kBytes, kError));
        const std::unique_ptr<ActionFile> spLoaded = LoadActionFile("Case");
        ASSERT_EQ(spLoaded != nullptr, kCase.bRead);
        EXPECT_EQ(ReloadActionFile("Case", *spKept), kCase.bRead);
        for (const ActionFile* pkFile : {spLoaded.get(), spKept.get()}) {
            if (pkFile != nullptr) {
                // A refused reload empties the kept holder: count 0 and no records, not the two it
                // had before. A caller that keeps such a holder across a reload therefore has to
                // cope with finding nothing in it.
                EXPECT_EQ(pkFile->m_uiCount, kCase.bRead ? kCase.uiCount : 0u);
                EXPECT_EQ(pkFile->m_pRecords == nullptr, pkFile->m_uiCount == 0);
            }
        }
    }
    EXPECT_EQ(ActionFile::Read(nullptr, 4), nullptr);

    // Through the file layer too, and a holder of no records finds nothing.
    std::string kError;
    // The count promises three records where the file holds one, so the load fails as a whole and
    // does not return the one complete record.
    ASSERT_TRUE(WriteClientFile(m_kFolder.Path(), "ResChar\\Action\\Short.dat",
                                ActionFileBytes({Spec("Idle", "Idle", 1)}, 3), kError));
    EXPECT_EQ(LoadActionFile("Short"), nullptr);
    Write("Empty", {});
    const std::unique_ptr<ActionFile> spEmpty = LoadActionFile("Empty");
    ASSERT_NE(spEmpty, nullptr);
    EXPECT_EQ(spEmpty->FindBySequence(0), nullptr);
    EXPECT_EQ(spEmpty->FindByName("-"), nullptr);
    EXPECT_EQ(spEmpty->FindByKind("-", nullptr, false), nullptr);
}

// The table holds deliberate duplicates: a second "Idle", a second "Move" and a second 101000.
// Each lookup must stop at the lowest index, so the order in which records are written to a file
// decides which one is used.
TEST_F(ActionFileTest, TheLookupsAnswerTheFirstRecordInFileOrder) {
    const std::unique_ptr<ActionFile> spFile = ReadBytes(ActionFileBytes({
        Spec("Idle", "Stand", 101000),      // 0
        Spec("Walk", "Move", 201000),       // 1
        Spec("Idle", "Restart", 101010),    // 2: a second "Idle"
        Spec("Attack", "Move", 101000),     // 3: a second 101000 and "Move"
        Spec("-", "ActionCollect", 301000), // 4
    }));
    ASSERT_NE(spFile, nullptr);
    const ActionRecord* pkRecords = spFile->m_pRecords.get();
    struct SequenceCase {
        std::uint32_t uiSequence;
        int iRecord; // -1 none
    };
    for (const SequenceCase& kCase :
         {SequenceCase{101000, 0}, SequenceCase{201000, 1}, SequenceCase{101010, 2},
          SequenceCase{301000, 4}, SequenceCase{0, -1}, SequenceCase{101001, -1}}) {
        SCOPED_TRACE(kCase.uiSequence);
        EXPECT_EQ(spFile->FindBySequence(kCase.uiSequence),
                  kCase.iRecord < 0 ? nullptr : pkRecords + kCase.iRecord);
    }
    struct TextCase {
        const char* pcText;
        int iByName;
        int iByKind;
    };
    // Names and kinds are separate keys: "Idle" is found as a name but not as a kind, "Move" the
    // other way round. The match takes the whole text and its case, so "idle" and "Idl" find
    // nothing, and neither do an empty text or null.
    for (const TextCase& kCase :
         {TextCase{"Idle", 0, -1}, TextCase{"Walk", 1, -1}, TextCase{"Attack", 3, -1},
          TextCase{"Move", -1, 1}, TextCase{"Restart", -1, 2}, TextCase{"idle", -1, -1},
          TextCase{"Idl", -1, -1}, TextCase{"", -1, -1}, TextCase{nullptr, -1, -1}}) {
        SCOPED_TRACE(kCase.pcText != nullptr ? kCase.pcText : "null");
        EXPECT_EQ(spFile->FindByName(kCase.pcText),
                  kCase.iByName < 0 ? nullptr : pkRecords + kCase.iByName);
        EXPECT_EQ(spFile->FindByKind(kCase.pcText, nullptr, false),
                  kCase.iByKind < 0 ? nullptr : pkRecords + kCase.iByKind);
    }
}

// With the check on, a record fits when it is meant for any weapon, when it shares a bit with the
// weapon's mask, or when both masks are 0. The axe gives 0x400: it passes over the hoe record
// (0x800) and the bare one (0), and takes the tools record, since 0xC00 holds 0x400 and 0x800.
TEST_F(ActionFileTest, TheKindLookupTakesTheFirstRecordThatFitsTheWeapon) {
    Load<ItemInfoHolder>({
        ItemRow(1, "Sword", 0, 1), // 0x1
        ItemRow(2, "Hoe", 0, 15),  // 0x800
        ItemRow(3, "Axe", 0, 15),  // 0x400
        ItemRow(4, "Staff", 0, 6), // 0
        ItemRow(5, "Bow", 1, 10),  // 0x10
    });
    const ItemInfoHolder* pkItems = ItemInfoHolder::Instance();
    const std::unique_ptr<ActionFile> spFile = ReadBytes(ActionFileBytes({
        Spec("Collect Hoe", "ActionCollect", 1, 0x800),
        Spec("Collect Bare", "ActionCollect", 2, 0),
        Spec("Collect Tools", "ActionCollect", 3, 0xC00),
        Spec("Collect Any", "ActionCollect", 4, ActionRecord::kAnyWeapon),
        Spec("Run Any", "Run_Bow", 5, ActionRecord::kAnyWeapon),
        Spec("Run Bow", "Run_Bow", 6, 0x10),
    }));
    ASSERT_NE(spFile, nullptr);
    struct Case {
        const char* pcKind;
        std::uint16_t usItem; // 0 no weapon
        bool bCheck;
        const char* pcFound; // null none
    };
    const Case akCases[] = {
        {"ActionCollect", 2, true, "Collect Hoe"},
        {"ActionCollect", 3, true, "Collect Tools"},
        {"ActionCollect", 0, true, "Collect Bare"},
        {"ActionCollect", 4, true, "Collect Bare"}, // a weapon without a bit
        {"ActionCollect", 1, true, "Collect Any"},
        {"ActionCollect", 1, false, "Collect Hoe"}, // without the check: the first kind
        {"Run_Bow", 5, true, "Run Any"},            // the first that fits
        {"Run_Bow", 0, true, "Run Any"},
        {"Run_CBow", 5, true, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcKind) + " item " + std::to_string(kCase.usItem));
        const std::uint8_t* pucRow = kCase.usItem != 0 ? pkItems->FindById(kCase.usItem) : nullptr;
        ASSERT_TRUE(kCase.usItem == 0 || pucRow != nullptr);
        // The weapon is handed over as its raw table row, or null for empty hands. The staff has a
        // row but a mask of 0, so it ends at the same record as empty hands.
        const ActionRecord* pkFound = spFile->FindByKind(kCase.pcKind, pucRow, kCase.bCheck);
        if (kCase.pcFound == nullptr) {
            EXPECT_EQ(pkFound, nullptr);
        } else {
            ASSERT_NE(pkFound, nullptr);
            EXPECT_STREQ(pkFound->acName, kCase.pcFound);
        }
    }
    // Only a record of mask 0 or one for any weapon fits no weapon at all.
    const std::unique_ptr<ActionFile> spHoeOnly =
        ReadBytes(ActionFileBytes({Spec("Hoe", "ActionProduct", 1, 0x800)}));
    // There is no fallback to a record of the right kind but the wrong weapon: neither empty hands
    // nor the axe get the hoe record, and the caller has to handle null.
    EXPECT_EQ(spHoeOnly->FindByKind("ActionProduct", nullptr, true), nullptr);
    EXPECT_EQ(spHoeOnly->FindByKind("ActionProduct", pkItems->FindById(3), true), nullptr);
    EXPECT_NE(spHoeOnly->FindByKind("ActionProduct", pkItems->FindById(2), true), nullptr);
}

// Types 1 to 14 and 17 to 18 depend on the flag byte, where values other than 0 count alike, as
// the 7 for type 4 shows. Type 16 ignores the flag. Type 15 ignores it too and goes by the exact
// name: "Hoe" gives 0x800, "Axe" 0x400, and other names, such as "hoe" or "Hoes", give 0x200.
TEST_F(ActionFileTest, TheWeaponMaskFollowsTypeFlagAndName) {
    struct Case {
        std::uint32_t uiType;
        std::uint8_t ucFlag;
        const char* pcName;
        std::uint32_t uiMask;
    };
    const Case akCases[] = {
        {0, 0, "W", 0},          {0, 1, "W", 0},        {1, 0, "W", 0x1},
        {1, 1, "W", 0x2},        {2, 0, "W", 0},        {2, 1, "W", 0x8},
        {3, 0, "W", 0},          {3, 1, "W", 0x80},     {4, 0, "W", 0},
        {4, 7, "W", 0x4},        {5, 0, "W", 0x40},     {5, 1, "W", 0},
        {6, 1, "W", 0},          {7, 1, "W", 0},        {8, 1, "W", 0},
        {9, 1, "W", 0},          {10, 0, "W", 0},       {10, 1, "W", 0x10},
        {11, 0, "W", 0},         {11, 1, "W", 0x100},   {12, 1, "W", 0},
        {13, 0, "W", 0x20},      {13, 1, "W", 0},       {14, 1, "W", 0},
        {15, 0, "Hoe", 0x800},   {15, 1, "Axe", 0x400}, {15, 0, "hoe", 0x200},
        {15, 0, "Hoes", 0x200},  {15, 0, "", 0x200},    {16, 0, "W", 0x10000},
        {16, 1, "W", 0x10000},   {17, 0, "W", 0},       {17, 1, "W", 0x20000},
        {18, 0, "W", 0},         {18, 1, "W", 0x40000}, {19, 1, "W", 0},
        {0xFFFFFFFF, 1, "W", 0},
    };
    std::vector<Row> kRows;
    for (std::size_t i = 0; i < std::size(akCases); i++) {
        // Ids start at 1, so case i is found again under i + 1, and the short row added afterwards
        // takes the next free id, which equals the final number of rows.
        kRows.push_back(ItemRow(static_cast<std::uint16_t>(i + 1), akCases[i].pcName,
                                akCases[i].ucFlag, akCases[i].uiType));
    }
    Row kShort = ItemRow(static_cast<std::uint16_t>(kRows.size() + 1), "Cut", 1, 1);
    // The type fills bytes 223 to 226, so 226 bytes keep three of its four. Its flag and type
    // would otherwise give 0x2, which makes a wrongly accepted row visible.
    kShort.resize(226); // the weapon type cut off
    kRows.push_back(kShort);
    Load<ItemInfoHolder>(kRows);
    const ItemInfoHolder* pkItems = ItemInfoHolder::Instance();
    for (std::size_t i = 0; i < std::size(akCases); i++) {
        SCOPED_TRACE("type " + std::to_string(akCases[i].uiType) + " flag " +
                     std::to_string(akCases[i].ucFlag) + " " + akCases[i].pcName);
        const std::uint8_t* pucRow = pkItems->FindById(static_cast<std::uint16_t>(i + 1));
        ASSERT_NE(pucRow, nullptr);
        EXPECT_EQ(GetWeaponActionMask(pucRow), akCases[i].uiMask);
    }
    EXPECT_EQ(GetWeaponActionMask(nullptr), 0u) << "no weapon";
    EXPECT_EQ(GetWeaponActionMask(pkItems->FindById(static_cast<std::uint16_t>(kRows.size()))), 0u)
        << "a row too short for its weapon type";
}

// Each file holds one record named after its model, so a lookup by that name proves which file a
// holder was filled from. The key carries the first class of a group of five in its high byte and
// the sex in its low byte: class 13 with sex 0 belongs to class 11 and gives 0x0B00.
TEST_F(ActionFileTest, TheTenPlayerFilesAreKeptUnderClassAndSex) {
    for (const char* pcModel : kPlayerActionModels) {
        Write(pcModel, {Spec(pcModel, "Idle", 101000)});
    }
    EXPECT_EQ(GetPlayerActionFileCount(), 0u);
    EXPECT_TRUE(LoadPlayerActionFiles());
    EXPECT_EQ(GetPlayerActionFileCount(), kPlayerModelCount);
    struct Case {
        std::uint8_t ucClass;
        std::uint8_t ucSex;
        std::uint32_t uiKey;
        const char* pcModel;
    };
    const Case akCases[] = {
        {1, 1, 0x0101, "Fighter-M"}, {5, 0, 0x0100, "Fighter-F"}, {6, 1, 0x0601, "Cleric-M"},
        {10, 0, 0x0600, "Cleric-F"}, {11, 1, 0x0B01, "Archer-M"}, {13, 0, 0x0B00, "Archer-F"},
        {16, 1, 0x1001, "Mage-M"},   {20, 0, 0x1000, "Mage-F"},   {21, 1, 0x1501, "Joker-M"},
        {25, 0, 0x1500, "Joker-F"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcModel);
        const ActionFile* pkFile = FindClassActionFile(kCase.ucClass, kCase.ucSex);
        ASSERT_NE(pkFile, nullptr);
        EXPECT_STREQ(pkFile->m_szModelName, kCase.pcModel);
        ASSERT_NE(pkFile->FindByName(kCase.pcModel), nullptr) << "its own file";
        EXPECT_STREQ(FindPlayerActionModel(kCase.uiKey), kCase.pcModel);
        EXPECT_EQ(FindClassActionFile(kCase.ucClass, kCase.ucSex), pkFile) << "the same holder";
    }
    EXPECT_EQ(FindClassActionFile(0, 1), nullptr);
    EXPECT_EQ(FindClassActionFile(26, 1), nullptr);
    EXPECT_EQ(FindClassActionFile(1, 2), nullptr);
    EXPECT_EQ(FindPlayerActionModel(0x0201), nullptr) << "class 2 is no base class";
    EXPECT_EQ(FindPlayerActionModel(0x0102), nullptr);
    EXPECT_EQ(GetPlayerActionKey(11, 1), 0x0B01u);
    // A second load reads every file again into the holder it kept, whose records' memory
    // serves a count that fits; a larger count gets a new array.
    ActionFile* pkFighter = FindClassActionFile(1, 1);
    // The raw address is kept to show that a reload with the same number of records reuses the
    // array. Pointers to records therefore see new contents after a reload, and they go stale when
    // the count grows.
    const ActionRecord* pkFighterRecords = pkFighter->m_pRecords.get();
    Write("Fighter-M", {Spec("Fighter-M", "Walk", 201000)});
    Write("Cleric-M", {Spec("Heal", "Cast", 301000), Spec("Bless", "Cast", 301001)});
    EXPECT_TRUE(LoadPlayerActionFiles());
    EXPECT_EQ(GetPlayerActionFileCount(), kPlayerModelCount) << "a second load replaces";
    ASSERT_EQ(FindClassActionFile(1, 1), pkFighter) << "the same holder";
    EXPECT_EQ(pkFighter->m_pRecords.get(), pkFighterRecords) << "the same records";
    EXPECT_EQ(pkFighter->m_uiCount, 1u);
    EXPECT_EQ(pkFighter->FindByKind("Idle", nullptr, false), nullptr) << "the old record gone";
    EXPECT_NE(pkFighter->FindBySequence(201000), nullptr) << "the new one read";
    EXPECT_STREQ(pkFighter->m_szModelName, "Fighter-M");
    const ActionFile* pkCleric = FindClassActionFile(6, 1);
    ASSERT_NE(pkCleric, nullptr);
    ASSERT_EQ(pkCleric->m_uiCount, 2u);
    EXPECT_STREQ(pkCleric->m_pRecords[1].acName, "Bless");
    // A file with no records is a successful load, unlike a missing file: the holder stays in the
    // cache under the same address but is empty and has dropped its array.
    Write("Cleric-M", {});
    EXPECT_TRUE(LoadPlayerActionFiles());
    EXPECT_EQ(FindClassActionFile(6, 1), pkCleric);
    EXPECT_EQ(pkCleric->m_uiCount, 0u);
    EXPECT_EQ(pkCleric->m_pRecords, nullptr);
    EXPECT_EQ(pkCleric->FindByName("Heal"), nullptr);

    // A file that fails to load is skipped; the others load again.
    Remove("Archer-F");
    // One missing file does not make the whole load fail, but it costs the class its old holder
    // too: the count drops by one and the lookup for that class and sex returns null instead of
    // last time's records.
    EXPECT_TRUE(LoadPlayerActionFiles());
    EXPECT_EQ(GetPlayerActionFileCount(), kPlayerModelCount - 1);
    EXPECT_EQ(FindClassActionFile(11, 0), nullptr);
    EXPECT_NE(FindClassActionFile(11, 1), nullptr);
    FreeActionFiles();
    EXPECT_EQ(GetPlayerActionFileCount(), 0u);
    EXPECT_EQ(FindClassActionFile(1, 1), nullptr);
}

TEST_F(ActionFileTest, MonsterAndMountFilesLoadOnceAndFailuresAreNotKept) {
    // A monster needs a row in both tables, and its action file is named by the view row. Monster
    // 17 shares the name "SlimeAct" with 15, so it fails for the lack of its first row and not for
    // the lack of a file.
    Load<MobInfoHolder>({NamedRow(15, 34, "Slime", 110), NamedRow(16, 34, "Wolf", 110),
                         NamedRow(18, 34, "Ghost", 110)});
    // Monster 17 has a view row but no MobInfo row; 18 no view row.
    Load<MobViewInfoHolder>({NamedRow(15, 34, "SlimeAct", 181), NamedRow(16, 34, "WolfAct", 181),
                             NamedRow(17, 34, "SlimeAct", 181)});
    Load<RidingHolder>({NamedRow(9, 98, "HorseAct", 196), NamedRow(10, 98, "NoFile", 196),
                        NamedRow(11, 98, "Hor", 104)}); // 11: cut inside its name
    Write("SlimeAct", {Spec("Idle", "Idle", 101000)});
    Write("HorseAct", {Spec("Run", "Run", 201000)});

    ActionFile* pkSlime = FindMobActionFile(15);
    ASSERT_NE(pkSlime, nullptr);
    ASSERT_NE(pkSlime->FindByName("Idle"), nullptr);
    // With the file gone, a lookup that went back to disk would return null, so the unchanged
    // pointer proves that the cache answered.
    Remove("SlimeAct");
    EXPECT_EQ(FindMobActionFile(15), pkSlime) << "loaded once, then cached";

    struct Case {
        std::uint16_t usMobId;
        const char* pcWhy;
    };
    for (const Case& kCase : {Case{16, "no file yet"}, Case{17, "no MobInfo row"},
                              Case{18, "no view row"}, Case{0xFFFF, "no monster"}}) {
        EXPECT_EQ(FindMobActionFile(kCase.usMobId), nullptr) << kCase.pcWhy;
    }
    // The earlier lookup of monster 16 returned null because this file did not exist. If that
    // failure were cached, the monster would stay without actions until the caches were freed.
    Write("WolfAct", {Spec("Howl", "Idle", 101000)});
    ActionFile* pkWolf = FindMobActionFile(16);
    ASSERT_NE(pkWolf, nullptr) << "a failed load is tried again";
    EXPECT_NE(pkWolf->FindByName("Howl"), nullptr);

    ActionFile* pkHorse = FindMountActionFile(9);
    ASSERT_NE(pkHorse, nullptr);
    EXPECT_NE(pkHorse->FindBySequence(201000), nullptr);
    EXPECT_EQ(FindMountActionFile(9), pkHorse);
    EXPECT_NE(pkHorse, pkSlime);
    EXPECT_EQ(FindMountActionFile(10), nullptr) << "no file";
    EXPECT_EQ(FindMountActionFile(11), nullptr) << "a row cut inside its name";
    EXPECT_EQ(FindMountActionFile(12), nullptr) << "no row";
    // The low 16 bits of 0x10009 are 9, the id of the horse, so an id cut to 16 bits would wrongly
    // return the horse's file.
    EXPECT_EQ(FindMountActionFile(0x10009), nullptr) << "beyond the table's ids";

    FreeActionFiles();
    // Both caches are empty now, and the two results differ because of the disk: the slime's file
    // was removed earlier, the horse's is still there.
    EXPECT_EQ(FindMobActionFile(15), nullptr) << "emptied; the file is gone";
    EXPECT_NE(FindMountActionFile(9), nullptr) << "loaded again";
}

// The names are compared whole and with their case. "OP_HairLink" is known only in that spelling,
// so "Op_HairLink" falls back to 8, as does a trailing blank. "-" and "0" are entries of their own
// and give 9, while "--" and "00" do not match them.
TEST(ActionFileAttachPointTest, NamesMapToTheirIndexAndTheRestToGround) {
    struct Case {
        const char* pcName;
        std::uint32_t uiIndex;
    };
    const Case akCases[] = {
        {"HairLink", 0},
        {"Chest", 1},
        {"LeftHand", 2},
        {"RightHand", 3},
        {"LeftShoesAcc", 4},
        {"RightShoesAcc", 5},
        {"BC_ChestParallel", 6},
        {"BC_ChestToChest", 7},
        {"Ground", 8},
        {"Op_Ground", 9},
        {"Op_Chest", 10},
        {"World", 11},
        {"Op_World", 12},
        {"Spot", 13},
        {"OP_HairLink", 14},
        {"-", 9},
        {"0", 9},
        {"chest", 8},
        {"Op_HairLink", 8},
        {"HairLink ", 8},
        {"", 8},
        {"00", 8},
        {"--", 8},
        {nullptr, 8},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName != nullptr ? kCase.pcName : "null");
        EXPECT_EQ(GetAttachPointIndex(kCase.pcName), kCase.uiIndex);
    }
}

TEST(ActionFileEventListenerTest, BangKeysWithTheRightCheckDigitStartEffectsAndSounds) {
    // Check values: 0x0000 -> 0; 0x0102 -> 1 + 2 = 3; 0x1234 -> 1 + 3 + 18 + 52 = 74 -> 10;
    // on signed bytes 0x00FF -> -1 + -1 = -2 -> 14; 0x907F -> -7 + 7 - 112 + 127 = 15;
    // 0x8080 -> -8 - 8 - 128 - 128 = -272 -> 0.
    struct Case {
        std::uint16_t usKey;
        const char* pcText;
        std::vector<std::string> kCalls;
    };
    // A key is '!', the check digit in lower-case hex, 'E' or 'S', and one index digit; text after
    // that is ignored. For 0x1234 the sum 74 leaves 10 modulo 16, so the digit must be "a". A '/'
    // lies one below '0', so its index would be -1, a huge number once unsigned.
    const Case akCases[] = {
        {0x0000, "!0E0", {"E0"}}, {0x0000, "!0E2", {"E2"}}, {0x0000, "!0S1", {"S1"}},
        {0x0102, "!3E1", {"E1"}}, {0x1234, "!aS0", {"S0"}}, {0x00FF, "!eE0", {"E0"}},
        {0x907F, "!fS1", {"S1"}}, {0x8080, "!0E1", {"E1"}}, {0x0102, "!3E1 and more", {"E1"}},
        {0x1234, "!AS0", {}}, // upper case is no check digit
        {0x0102, "!2E1", {}}, // wrong digit
        {0x0000, "!0E3", {}}, // effects 0 to 2
        {0x0000, "!0S2", {}}, // sounds 0 and 1
        {0x0000, "!0E/", {}}, // below '0'
        {0x0000, "!0E", {}},  // no index
        {0x0000, "!0X0", {}}, // neither effect nor sound
        {0x0000, "!0e0", {}},     {0x0000, "!0", {}},       {0x0000, "!", {}},
        {0x0000, "0E0", {}}, // no '!'
        {0x0000, "", {}},         {0x0000, "!gE0", {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcText);
        RecordingListener kListener;
        const std::uint16_t usKey = kCase.usKey;
        // The listener holds a pointer to the key and not a copy, so the variable has to live as
        // long as the listener gets text keys.
        kListener.m_pusKey = &usKey;
        kListener.OnTextKey(kCase.pcText);
        EXPECT_EQ(kListener.m_kCalls, kCase.kCalls);
        if (!kCase.kCalls.empty()) {
            EXPECT_EQ(kListener.m_pusSeenKey, &usKey) << "the key value's pointer";
        }
    }
    // No key pointer is set on this listener, so even "!0E0", which is right for key 0, starts
    // nothing: a missing key does not count as 0. Null text is accepted as well.
    RecordingListener kNoKey;
    kNoKey.OnTextKey("!0E0");
    kNoKey.OnTextKey(nullptr);
    EXPECT_TRUE(kNoKey.m_kCalls.empty()) << "no key value, no events";
}
