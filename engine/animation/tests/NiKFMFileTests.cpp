/*
 * Checks how NiKFMFile turns KFM actor files, text and binary, into sequences, transitions, chains
 * and layer groups, and which result codes its loading and building calls answer. Most tests
 * follow one path: contents are given as a KfmFileContents or as literal lines, turned into bytes,
 * written to a temporary folder and loaded through the fixture into a fresh object, which is then
 * queried. Others fill an object by direct Add calls to reach states and codes without a file.
 * Tests share no loaded object, but the fixture does change the client folder setting, which has
 * to be in place before a load and is cleared after each test. Tables of cases pair an input with
 * its expected code: 13 for a file that cannot be opened, 14 for a body that does not parse, 15
 * for a refused header.
 */
#include "engine/animation/NiKFMFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/ClientPath.h"
#include "testkit/KfmFileWriter.h"
#include "testkit/TempFolder.h"

namespace {

// The value is 4294967294 (0xFFFFFFFE), not all ones, as the text line test shows by storing a
// sequence under that code. It marks "no sequence" in a layer group member, yet it is still
// accepted as a sequence's own event code.
constexpr std::uint32_t NONE = NiKFMFile::NO_SEQUENCE;

// The name the fixture's files are loaded by: a client path with a backslash.
constexpr const char* ACTOR_NAME = "Char\\actor.kfm";

// Actor files written into a folder of their own, which is the client folder while a test runs,
// so that Windows names with backslashes reach them.
class KFMFileTest : public AnimationTest {
protected:
    // The base class goes first. A failed ASSERT here makes GoogleTest skip the test body, so no
    // test loads files without a working client folder; TearDown still runs.
    void SetUp() override {
        AnimationTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
    }
    void TearDown() override {
        // Cleared while m_kFolder still exists: the member is destroyed with the fixture, after
        // TearDown, so the setting does not outlive the folder it names.
        SetClientFolder(nullptr);
        AnimationTest::TearDown();
    }

    // Load
    //   Writes the bytes as Char/actor.kfm and loads them into a new file object, whose result
    //   goes to uiResult.
    NiRefPtr<NiKFMFile> Load(const std::string& kBytes, std::uint32_t& uiResult) {
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value
        // and so cannot be used in a function that returns one. A later call in the same test
        // overwrites the same file.
        EXPECT_TRUE(m_kFolder.WriteFile("Char/actor.kfm", kBytes));
        // A new object for each load keeps what one case read from hiding what the next one failed
        // to read.
        NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
        uiResult = spFile->Load(ACTOR_NAME);
        return spFile;
    }

    // Lives as long as one test's fixture, so tests do not see each other's files.
    TempFolder m_kFolder;
};

// Text
//   The text lines after a header line.
std::string Text(const KfmTextForm& kForm, const std::string& kLines) {
    // The header line has to bring its own newline, since the lines are appended directly to it.
    return KfmTextHeaderLine(kForm) + kLines;
}

// The flag chooses the old header style, whose version is a short number such as 2.1; without it
// the file gets the KFM header with a four-part version. The version decides which lines and
// fields the reader expects.
const KfmTextForm OLD_2_1 = {true, "2.1"};
const KfmTextForm OLD_2_0 = {true, "2.0"};
const KfmTextForm OLD_1_1 = {true, "1.1"};
const KfmTextForm KFM_1_1 = {false, "1.1.0.0"};

// OneSequence
//   A model and one sequence (code 7, "Idle.kf", index 2) with a transition to itself.
KfmFileContents OneSequence() {
    KfmFileContents kContents;
    kContents.modelPath = "Man.nif";
    kContents.modelRoot = "Bip01";
    KfmSequence kIdle;
    kIdle.eventCode = 7;
    kIdle.fileName = "Idle.kf";
    kIdle.animIndex = 2;
    KfmTransition kSelf;
    // The destination is the sequence's own code, so tests can look the transition up as 7 to 7
    // without a second sequence.
    kSelf.destination = 7;
    // A MORPH carries no text key pairs; a test that needs pairs has to change the type to BLEND
    // first.
    kSelf.type = KFM_MORPH;
    kSelf.duration = 0.5f;
    kIdle.transitions.push_back(kSelf);
    kContents.sequences.push_back(kIdle);
    return kContents;
}

// IDsOf
//   The file's event codes as a set.
std::set<std::uint32_t> IDsOf(const NiKFMFile& kFile) {
    std::unique_ptr<std::uint32_t[]> spIDs;
    std::uint32_t uiCount = 0;
    kFile.GetSequenceIDs(spIDs, uiCount);
    // GetSequenceIDs hands over an array the caller owns. It has to be null exactly when the count
    // is 0, which every use of this helper checks along the way.
    EXPECT_EQ(spIDs == nullptr, uiCount == 0);
    // For an empty file this is the range from null to null + 0, which is valid and gives an empty
    // set. The set also frees callers from depending on the order of the codes.
    return std::set<std::uint32_t>(spIDs.get(), spIDs.get() + uiCount);
}

// ---- headers ----

TEST_F(KFMFileTest, TheHeaderChoosesTheFormAndBoundsTheVersion) {
    const std::string kText = WriteKfmText(OneSequence(), OLD_2_1);
    // Both forms start with one text line, so cutting after the first newline leaves a body that
    // can be put behind any other header.
    const std::string kBody = kText.substr(kText.find('\n') + 1);
    const std::string kBinary = WriteKfmBinary(OneSequence(), 0x02000000);
    const std::string kBinaryBody = kBinary.substr(kBinary.find('\n') + 1);
    const struct {
        const char* m_pcName;
        std::string m_kBytes;
        std::uint32_t m_uiResult;
        bool m_bRead; // the sequence was read
    } akCases[] = {
        {"2.0.0.0b binary", kBinary, 0, true},
        {"2.0.0.0 without b", ";Voduroru KFM File Version 2.0.0.0\n" + kBinaryBody, 14, false},
        {"2.0.0.1b", ";Voduroru KFM File Version 2.0.0.1b\n" + kBinaryBody, 15, false},
        {"1.2.0.0b binary", WriteKfmBinary(OneSequence(), 0x01020000), 0, true},
        {"1.1.0.0 text", ";Voduroru KFM File Version 1.1.0.0\n" + kBody, 0, true},
        {"1.1.0.0b is text too", ";Voduroru KFM File Version 1.1.0.0b\n" + kBody, 0, true},
        {"no version is text", ";Voduroru KFM File Version \n" + kBody, 0, true},
        {"old 1.0", ";DaVodived Version 1.0\n" + kBody, 15, false},
        {"old 1.1", WriteKfmText(OneSequence(), OLD_1_1), 0, true},
        {"old 5.0", ";DaVodived Version 5.0\n" + kBody, 0, true},
        {"old 5.1", ";DaVodived Version 5.1\n" + kBody, 15, false},
        {"old, only 3 characters", ";DaVodived Version 2.1.9.9\n" + kBody, 0, true},
        {"no header", "MODEL#Man.nif#Bip01\n", 15, false},
        {"empty file", "", 15, false},
    };
    for (const auto& kCase : akCases) {
        std::uint32_t uiResult = 0;
        NiRefPtr<NiKFMFile> spFile = Load(kCase.m_kBytes, uiResult);
        EXPECT_EQ(uiResult, kCase.m_uiResult) << kCase.m_pcName;
        // Sequence 7 stands for the whole body: it can only be there if the reader chose the right
        // form for the bytes after the header.
        EXPECT_EQ(spFile->GetSequence(7) != nullptr, kCase.m_bRead) << kCase.m_pcName;
        if (kCase.m_bRead) {
            EXPECT_STREQ(spFile->GetModelPath(), "Man.nif") << kCase.m_pcName;
            EXPECT_STREQ(spFile->GetModelRoot(), "Bip01") << kCase.m_pcName;
            EXPECT_STREQ(spFile->GetSequence(7)->GetFilename(), "Idle.kf") << kCase.m_pcName;
            EXPECT_EQ(spFile->GetSequence(7)->GetAnimIndex(), 2u) << kCase.m_pcName;
        }
    }
}

// A null name gives the same code as a missing file, and neither touches the base path given to
// the constructor. The base path is replaced only once a file could be opened, so a caller keeps
// its old one after a failed load.
TEST_F(KFMFileTest, AFileThatCannotBeOpenedGives13) {
    NiRefPtr<NiKFMFile> spFile = new NiKFMFile("C:\\Base\\");
    EXPECT_EQ(spFile->Load("Char\\missing.kfm"), 13u);
    EXPECT_EQ(spFile->Load(nullptr), 13u);
    EXPECT_STREQ(spFile->GetBasePath(), "C:\\Base\\");
}

TEST_F(KFMFileTest, TheBasePathIsTheNameUpToItsLastBackslash) {
    ASSERT_TRUE(m_kFolder.WriteFile("Char/actor.kfm", WriteKfmText(OneSequence(), OLD_2_1)));
    NiRefPtr<NiKFMFile> spFile = new NiKFMFile("C:\\Old\\");
    EXPECT_EQ(spFile->Load(ACTOR_NAME), 0u);
    // The path comes from the name as passed, not from the folder on disk, and keeps its closing
    // backslash, so a relative name can be appended directly. It replaces the one from the
    // constructor.
    EXPECT_STREQ(spFile->GetBasePath(), "Char\\");
    // The same file under a name without a backslash. The base path becomes null instead of
    // keeping "Char\\" from the load before.
    EXPECT_EQ(spFile->Load("Char/actor.kfm"), 0u);
    EXPECT_EQ(spFile->GetBasePath(), nullptr) << "forward slashes do not separate";
    spFile->SetBasePath("D:\\Game\\Char\\");
    EXPECT_STREQ(spFile->GetBasePath(), "D:\\Game\\Char\\");
    spFile->SetBasePath(nullptr);
    EXPECT_EQ(spFile->GetBasePath(), nullptr);
}

// ---- text ----

TEST_F(KFMFileTest, DefaultPathsAreReadFromOldStyle2_1AndEveryKfmHeaderTextFile) {
    // The directories end in a backslash because they are put straight before the names:
    // "Models\\" and "Man.nif" give "Models\\Man.nif".
    const std::string kPathLines =
        "DEFAULTPATHS#1\nDEFAULTNIFPATH#Models\\\nDEFAULTKFPATH#Anims\\\n";
    const std::string kRest = "MODEL#Man.nif#Bip01\nANIMATION#EVENTCODE 1#Idle#Idle.kf#INDEX 0\n";
    // Flag 1 is a promise that the NIF line and then the KF line come next. If either is missing
    // or they are swapped, the read ends with 14. NULL as a directory means no prefix. Flags 0 and
    // 2 announce no lines, so the read goes on with MODEL. Version 2.0 accepts the flag line but
    // expects nothing after it, which is why the bytes that fail under 2.1 load there.
    const struct {
        const char* m_pcName;
        std::string m_kBytes;
        std::uint32_t m_uiResult;
        const char* m_pcModel;
        const char* m_pcKeyframes;
    } akCases[] = {
        {"2.1 with both lines", Text(OLD_2_1, kPathLines + kRest), 0, "Models\\Man.nif",
         "Anims\\Idle.kf"},
        {"KFM header with both lines", Text(KFM_1_1, kPathLines + kRest), 0, "Models\\Man.nif",
         "Anims\\Idle.kf"},
        {"2.1, NULL paths",
         Text(OLD_2_1, "DEFAULTPATHS#1\nDEFAULTNIFPATH#NULL\nDEFAULTKFPATH#NULL\n" + kRest), 0,
         "Man.nif", "Idle.kf"},
        {"2.1, flag 0", Text(OLD_2_1, "DEFAULTPATHS#0\n" + kRest), 0, "Man.nif", "Idle.kf"},
        {"2.1, flag 2 announces nothing", Text(OLD_2_1, "DEFAULTPATHS#2\n" + kRest), 0, "Man.nif",
         "Idle.kf"},
        {"2.0 ignores the flag", Text(OLD_2_0, "DEFAULTPATHS#1\n" + kRest), 0, "Man.nif",
         "Idle.kf"},
        {"2.1 without the lines", Text(OLD_2_1, "DEFAULTPATHS#1\n" + kRest), 14, nullptr, nullptr},
        {"KFM header without the lines", Text(KFM_1_1, "DEFAULTPATHS#1\n" + kRest), 14, nullptr,
         nullptr},
        {"2.1, lines swapped",
         Text(OLD_2_1, "DEFAULTPATHS#1\nDEFAULTKFPATH#A\\\nDEFAULTNIFPATH#M\\\n" + kRest), 14,
         nullptr, nullptr},
        {"2.1, a path line alone", Text(OLD_2_1, "DEFAULTNIFPATH#Models\\\n" + kRest), 14, nullptr,
         nullptr},
        {"2.1, the flag missing", Text(OLD_2_1, "DEFAULTPATHS\n" + kRest), 14, nullptr, nullptr},
        {"2.1, the path missing", Text(OLD_2_1, "DEFAULTPATHS#1\nDEFAULTNIFPATH\n" + kRest), 14,
         nullptr, nullptr},
    };
    for (const auto& kCase : akCases) {
        std::uint32_t uiResult = 0;
        NiRefPtr<NiKFMFile> spFile = Load(kCase.m_kBytes, uiResult);
        EXPECT_EQ(uiResult, kCase.m_uiResult) << kCase.m_pcName;
        if (kCase.m_uiResult == 0) {
            EXPECT_STREQ(spFile->GetModelPath(), kCase.m_pcModel) << kCase.m_pcName;
            // Fatal, because the next line dereferences the sequence.
            ASSERT_NE(spFile->GetSequence(1), nullptr) << kCase.m_pcName;
            EXPECT_STREQ(spFile->GetSequence(1)->GetFilename(), kCase.m_pcKeyframes)
                << kCase.m_pcName;
        } else {
            // In each failing case the bad line stands before MODEL, so no model path can have
            // been stored yet.
            EXPECT_EQ(spFile->GetModelPath(), nullptr) << kCase.m_pcName;
        }
    }
}

TEST_F(KFMFileTest, TextLinesFillTheFileAndABadLineEndsTheReadWith14) {
    // Comments, empty lines and a lone "#" are skipped. The TRANSITION before the first ANIMATION
    // is parsed but has no source to be added to. Event codes are unsigned 32-bit numbers, so -3
    // becomes 0xFFFFFFFD. After LAYERS and its count come pairs of event code and priority:
    // 2#1#-5#2#7 is two members, code 1 with priority -5 and code 2 with priority 7.
    const std::string kGood = "; a comment\n"
                              "\n"
                              "#\n"
                              "\tTRANSITION#EVENTCODE 1#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 1#"
                              "5#TEXTKEYPAIRS 1#a#b\n"
                              "MODEL#NULL#Bip01\n"
                              "ANIMATION#EVENTCODE 4294967294#Name with blanks#Clips\\Run fast.kf"
                              "#INDEX 3\n"
                              "ANIMATION#EVENTCODE -3#x#NULL#INDEX 1\n"
                              "LAYERGROUP#GROUPID 9#Upper body#LAYERS 2#1#-5#2#7\n"
                              "LAYERGROUP#GROUPID 10#NULL#LAYERS 0\n";
    std::uint32_t uiResult = 0;
    // END_KFM_FILE stops the reading, so the line after it, which would fail, is never parsed.
    NiRefPtr<NiKFMFile> spFile = Load(Text(OLD_2_1, kGood + "END_KFM_FILE\nbad line\n"), uiResult);
    EXPECT_EQ(uiResult, 0u);
    EXPECT_EQ(spFile->GetModelPath(), nullptr);
    EXPECT_STREQ(spFile->GetModelRoot(), "Bip01");
    EXPECT_EQ(IDsOf(*spFile), (std::set<std::uint32_t>{NONE, 0xFFFFFFFDu}));
    EXPECT_STREQ(spFile->GetSequence(NONE)->GetFilename(), "Clips\\Run fast.kf");
    EXPECT_EQ(spFile->GetSequence(NONE)->GetAnimIndex(), 3u);
    EXPECT_EQ(spFile->GetSequence(0xFFFFFFFDu)->GetFilename(), nullptr);
    EXPECT_EQ(spFile->GetSequence(NONE)->GetTransitions().GetCount(), 0u)
        << "a transition before any sequence has no source";

    // Fatal, because the group is dereferenced below.
    ASSERT_NE(spFile->GetLayerGroup(9), nullptr);
    const NiKFMFile::LayerGroup* pkGroup = spFile->GetLayerGroup(9);
    EXPECT_STREQ(pkGroup->GetName(), "Upper body");
    ASSERT_EQ(pkGroup->GetMemberCount(), 2u);
    const NiKFMFile::LayerGroupMember* pkMember = pkGroup->GetMember(0);
    EXPECT_EQ(pkMember->m_uiEventCode, 1u);
    EXPECT_EQ(pkMember->m_iPriority, -5);
    // A text member gives only its code and priority. Weight 1, no easing and no synchronization
    // are the values the reader fills in.
    EXPECT_EQ(pkMember->m_fWeight, 1.0f);
    EXPECT_EQ(pkMember->m_fEaseInTime, 0.0f);
    EXPECT_EQ(pkMember->m_fEaseOutTime, 0.0f);
    EXPECT_EQ(pkMember->m_uiSynchronizeToEventCode, NONE);
    EXPECT_EQ(pkGroup->GetMember(1)->m_iPriority, 7);
    // An index equal to the count gives null, so loops may not rely on a pointer beyond the last
    // member.
    EXPECT_EQ(pkGroup->GetMember(2), nullptr);
    EXPECT_EQ(spFile->GetLayerGroup(10)->GetName(), nullptr);
    EXPECT_EQ(spFile->GetLayerGroup(10)->GetMemberCount(), 0u);

    // Each bad line fails the read; the lines before it stay.
    const char* apcBad[] = {
        "UNKNOWN#1\n",
        "MODEL#Man.nif\n",
        "ANIMATION#EVENTCODE 1#x#a.kf\n",
        "ANIMATION#INDEX 1#x#a.kf#EVENTCODE 0\n",
        "ANIMATION#EVENTCODE#1#x#a.kf#INDEX 0\n",
        "ANIMATION#EVENTCODE 1#x#a.kf#INDEX\n",
        "\tTRANSITION#EVENTCODE 1#TYPE CROSSFADE#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
        "\tTRANSITION#EVENTCODE 1#TYPE CHAIN#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
        "\tTRANSITION#EVENTCODE 1#TYPE BLEND#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
        "\tTRANSITION#EVENTCODE 1#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 2#5#TEXTKEYPAIRS 0\n",
        "\tTRANSITION#EVENTCODE 1#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 0\n",
        "\tTRANSITION#EVENTCODE 1#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#a\n",
        "TRANSITION#EVENTCODE 1#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
        "LAYERGROUP#GROUPID 3#G#LAYERS 2#1#1#2\n",
        "LAYERGROUP#GROUPID 3#G\n",
        "END_KFM_FILE_NOT\n",
    };
    for (const char* pcBad : apcBad) {
        // The valid MODEL line after the bad one proves that reading stops there: if it went on,
        // the root would change from "Bip01" to "Late".
        spFile = Load(Text(OLD_2_1, kGood + pcBad + "MODEL#Late.nif#Late\n"), uiResult);
        EXPECT_EQ(uiResult, 14u) << pcBad;
        EXPECT_STREQ(spFile->GetModelRoot(), "Bip01") << pcBad;
        EXPECT_EQ(spFile->GetSequenceCount(), 2u) << pcBad;
        EXPECT_NE(spFile->GetLayerGroup(9), nullptr) << pcBad;
    }
}

// A transition belongs to the ANIMATION line before it. The cases cover what the reader changes or
// drops without failing the file: pairs a type cannot hold, empty pairs, a type overridden by
// intermediate sequences, and numbers that do not parse.
TEST_F(KFMFileTest, TextTransitionsTakeTheirTypeDurationStagesAndKeyPairs) {
    const std::string kLines =
        "ANIMATION#EVENTCODE 1#A#a.kf#INDEX 0\n"
        "\tTRANSITION#EVENTCODE 2#TYPE MORPH#DURATION 0.75#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#"
        "start#end\n"
        "\tTRANSITION#EVENTCODE 3#TYPE BLEND#DURATION 1.5#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 3#"
        "NULL#NULL#hit#NULL#NULL#land\n"
        "\tTRANSITION#EVENTCODE 4#TYPE MORPH#DURATION 2#INTERMEDIATEANIMS 2#2#3#TEXTKEYPAIRS 1#"
        "a#b\n"
        "\tTRANSITION#EVENTCODE 5#TYPE BLEND#DURATION   -.5#INTERMEDIATEANIMS -1#TEXTKEYPAIRS 0\n"
        "\tTRANSITION#EVENTCODE 6#TYPE BLEND#DURATION x#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n"
        "ANIMATION#EVENTCODE 2#B#b.kf#INDEX 1\n";
    std::uint32_t uiResult = 0;
    NiRefPtr<NiKFMFile> spFile = Load(Text(OLD_2_1, kLines), uiResult);
    ASSERT_EQ(uiResult, 0u);

    // A key pair on a MORPH is dropped; the transition stays.
    const NiKFMFile::Transition* pkMorph = spFile->GetTransition(1, 2);
    ASSERT_NE(pkMorph, nullptr);
    EXPECT_EQ(pkMorph->GetType(), NiKFMFile::TYPE_MORPH);
    EXPECT_EQ(pkMorph->GetDuration(), 0.75f);
    EXPECT_EQ(pkMorph->GetTextKeyPairCount(), 0u);
    // A transition with its own type and duration answers INVALID here; only the file's two shared
    // defaults have a default kind.
    EXPECT_EQ(pkMorph->GetDefaultKind(), NiKFMFile::TYPE_DEFAULT_INVALID);

    // A pair of two NULLs is skipped; pairs with one key are kept.
    const NiKFMFile::Transition* pkBlend = spFile->GetTransition(1, 3);
    ASSERT_NE(pkBlend, nullptr);
    EXPECT_EQ(pkBlend->GetType(), NiKFMFile::TYPE_BLEND);
    // The file lists three pairs, NULL/NULL, hit/NULL and NULL/land. The first is dropped and the
    // others move up, so "hit" is at index 0 and not 1.
    ASSERT_EQ(pkBlend->GetTextKeyPairCount(), 2u);
    EXPECT_STREQ(pkBlend->GetTextKeyPair(0)->GetStartKey(), "hit");
    EXPECT_EQ(pkBlend->GetTextKeyPair(0)->GetTargetKey(), nullptr);
    EXPECT_EQ(pkBlend->GetTextKeyPair(1)->GetStartKey(), nullptr);
    EXPECT_STREQ(pkBlend->GetTextKeyPair(1)->GetTargetKey(), "land");
    EXPECT_EQ(pkBlend->GetTextKeyPair(2), nullptr);

    // Intermediate sequences make a chain of unspecified stages, which takes no pairs.
    const NiKFMFile::Transition* pkChain = spFile->GetTransition(1, 4);
    ASSERT_NE(pkChain, nullptr);
    // The line says TYPE MORPH, but INTERMEDIATEANIMS 2 makes it a chain through 2 and 3. The
    // stages need not exist as sequences: 2 is defined only later in the file, and 3 never.
    EXPECT_EQ(pkChain->GetType(), NiKFMFile::TYPE_CHAIN);
    ASSERT_EQ(pkChain->GetChainCount(), 2u);
    EXPECT_EQ(pkChain->GetChainInfo(0)->m_uiSequenceID, 2u);
    EXPECT_EQ(pkChain->GetChainInfo(1)->m_uiSequenceID, 3u);
    // -1 stands for an unspecified duration. It stays here because sequence 2 has no transition to
    // 3 that could settle it.
    EXPECT_EQ(pkChain->GetChainInfo(1)->m_fDuration, -1.0f);
    EXPECT_EQ(pkChain->GetChainInfo(2), nullptr);
    EXPECT_EQ(pkChain->GetTextKeyPairCount(), 0u);

    // Blanks before the number and a missing leading zero are accepted, and a count of -1 means no
    // intermediate sequences, so the type stays BLEND.
    EXPECT_EQ(spFile->GetTransition(1, 5)->GetDuration(), -0.5f);
    EXPECT_EQ(spFile->GetTransition(1, 5)->GetType(), NiKFMFile::TYPE_BLEND);
    // A duration that is no number becomes 0 and does not fail the line.
    EXPECT_EQ(spFile->GetTransition(1, 6)->GetDuration(), 0.0f);
    // Transitions are directed: 1 to 2 exists, 2 to 1 does not.
    EXPECT_EQ(spFile->GetTransition(2, 1), nullptr);
}

// Below version 2.0 a TRANSITION line has no INTERMEDIATEANIMS or TEXTKEYPAIRS field; at most the
// start and target key of one pair follow the duration. The layout is chosen by version alone, so
// the two forms cannot be mixed.
TEST_F(KFMFileTest, OldStyleTextBelow2_0HasOneKeyPairAndNoCounts) {
    KfmFileContents kContents = OneSequence();
    kContents.sequences[0].transitions[0].type = KFM_BLEND;
    kContents.sequences[0].transitions[0].textKeyPairs = {{"end", "start"}};
    KfmTransition kPlain;
    // This transition gets no pair, which checks that the two key fields may be left out.
    kPlain.destination = 8;
    kContents.sequences[0].transitions.push_back(kPlain);
    // 1.1 is the oldest version the reader takes, and 1.9 lies just under the change of layout at
    // 2.0.
    for (const KfmTextForm& kForm : {OLD_1_1, KfmTextForm{true, "1.9"}}) {
        std::uint32_t uiResult = 0;
        NiRefPtr<NiKFMFile> spFile = Load(WriteKfmText(kContents, kForm), uiResult);
        ASSERT_EQ(uiResult, 0u) << kForm.version;
        const NiKFMFile::Transition* pkBlend = spFile->GetTransition(7, 7);
        ASSERT_NE(pkBlend, nullptr);
        ASSERT_EQ(pkBlend->GetTextKeyPairCount(), 1u);
        EXPECT_STREQ(pkBlend->GetTextKeyPair(0)->GetStartKey(), "end");
        EXPECT_STREQ(pkBlend->GetTextKeyPair(0)->GetTargetKey(), "start");
        EXPECT_EQ(spFile->GetTransition(7, 8)->GetTextKeyPairCount(), 0u);
    }
    // A 2.0 file carries the counts: a line without them does not parse.
    std::uint32_t uiResult = 0;
    // Only the code matters, so the returned object is dropped at once.
    Load(Text(OLD_2_0, "ANIMATION#EVENTCODE 1#A#a.kf#INDEX 0\n"
                       "\tTRANSITION#EVENTCODE 1#TYPE BLEND#DURATION 1#end#start\n"),
         uiResult);
    EXPECT_EQ(uiResult, 14u);
}

// The reader takes a line in pieces of at most 255 characters and treats each further piece as a
// line of its own. A long comment therefore protects only its first 255 characters; what comes
// after must parse by itself.
TEST_F(KFMFileTest, LinesOver255CharactersGoOnAsTheNextLine) {
    // The semicolon and 254 letters fill one piece exactly, so whatever is appended starts the
    // next one.
    const std::string kComment255 = ";" + std::string(254, 'c');
    const struct {
        const char* m_pcName;
        std::string m_kLine;
        std::uint32_t m_uiResult;
        const char* m_pcRoot;
    } akCases[] = {
        {"a comment of 255", kComment255 + "\n", 0, nullptr},
        {"a comment, then a model", kComment255 + "MODEL#Man.nif#Tail\n", 0, "Tail"},
        {"a comment, then text", kComment255 + "more comment\n", 14, nullptr},
    };
    for (const auto& kCase : akCases) {
        std::uint32_t uiResult = 0;
        NiRefPtr<NiKFMFile> spFile = Load(Text(OLD_2_1, kCase.m_kLine), uiResult);
        EXPECT_EQ(uiResult, kCase.m_uiResult) << kCase.m_pcName;
        // The root is compared as null, not as an empty string, when no MODEL line was read.
        EXPECT_STREQ(spFile->GetModelRoot(), kCase.m_pcRoot) << kCase.m_pcName;
    }
    // The long model line's root is cut at the line's 255 characters.
    std::uint32_t uiResult = 0;
    NiRefPtr<NiKFMFile> spFile =
        Load(Text(OLD_2_1, "MODEL#Man.nif#" + std::string(300, 'r') + "\n"), uiResult);
    EXPECT_EQ(uiResult, 14u);
    // "MODEL#Man.nif#" takes 14 characters, which leaves 241 of the 300 letters for the root. The
    // other 59 become the next line, which starts with no known keyword, hence the 14 above; the
    // model line before it is kept.
    EXPECT_EQ(std::strlen(spFile->GetModelRoot()), 255u - 14u);
}

// Directory and name are joined into at most 259 characters, and the rest is cut without an error:
// the load still answers 0. Callers may thus get a shortened path that names no file.
TEST_F(KFMFileTest, DefaultDirectoriesAreCutAt259Characters) {
    // 239 is long enough to force the cut and still short enough for the line limit:
    // "DEFAULTNIFPATH#" adds 15 characters, which makes 254 of the 255 allowed.
    const std::string kDirectory(239, 'd');
    const std::string kModel = "ModelNameThatIsLong_0123456789.nif";
    const std::string kKeyframes = "KeyframeNameThatIsLong_0123.kf";
    std::uint32_t uiResult = 0;
    NiRefPtr<NiKFMFile> spFile =
        Load(Text(KFM_1_1, "DEFAULTPATHS#1\nDEFAULTNIFPATH#" + kDirectory + "\nDEFAULTKFPATH#" +
                               kDirectory + "\nMODEL#" + kModel + "#R\nANIMATION#EVENTCODE 1#A#" +
                               kKeyframes + "#INDEX 0\n"),
             uiResult);
    ASSERT_EQ(uiResult, 0u);
    // 239 and 34 characters would make 273, so only the first 20 of the model name are left. The
    // keyframe path, 239 and 30, also keeps 20 characters of its name.
    EXPECT_EQ(std::string(spFile->GetModelPath()), (kDirectory + kModel).substr(0, 259));
    EXPECT_EQ(std::string(spFile->GetSequence(1)->GetFilename()),
              (kDirectory + kKeyframes).substr(0, 259));
}

// ---- chains ----

TEST_F(KFMFileTest, ChainStagesAreCheckedAndACycleIsRefusedWith10) {
    NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
    for (std::uint32_t ui = 1; ui <= 3; ui++) {
        EXPECT_EQ(spFile->AddSequence(ui, "x.kf", ui), 0u);
    }
    // The checks run from source to transition to type, each with its own code: 2 for an unknown
    // source sequence, 3 for no transition to the destination, 4 for a transition that is not a
    // chain.
    EXPECT_EQ(spFile->AddChainAnimation(9, 3, 2, -1.0f), 2u);
    EXPECT_EQ(spFile->AddChainAnimation(1, 3, 2, -1.0f), 3u);
    EXPECT_EQ(spFile->AddTransition(1, 3, NiKFMFile::TYPE_BLEND, 1.0f), 0u);
    EXPECT_EQ(spFile->AddChainAnimation(1, 3, 2, -1.0f), 4u);

    // Adding a transition between the same two codes replaces the old one, so the BLEND becomes an
    // empty chain that can take stages.
    EXPECT_EQ(spFile->AddTransition(1, 3, NiKFMFile::TYPE_CHAIN, 1.0f), 0u);
    EXPECT_EQ(spFile->AddChainAnimation(1, 3, 2, -1.0f), 0u);
    EXPECT_EQ(spFile->AddTransition(1, 2, NiKFMFile::TYPE_CHAIN, 1.0f), 0u);
    // 1->2 through 3 would expand 1->3, which passes through 2 again.
    EXPECT_EQ(spFile->AddChainAnimation(1, 2, 3, 0.5f), 10u);
    // A refused stage is not kept, and the chain it would have run into is unchanged.
    EXPECT_EQ(spFile->GetTransition(1, 2)->GetChainCount(), 0u);
    EXPECT_EQ(spFile->GetTransition(1, 3)->GetChainCount(), 1u);
    // A later stage is looked at from the stage before it: 2 has no chain to 3.
    EXPECT_EQ(spFile->AddChainAnimation(1, 3, 3, 0.5f), 0u);
    EXPECT_EQ(spFile->GetTransition(1, 3)->GetChainCount(), 2u);
    // The check for a cycle can also be run on a finished chain, given its source and destination
    // codes.
    EXPECT_TRUE(spFile->IsChainValid(*spFile->GetTransition(1, 3), 1, 3));
    // A chain whose first stage is its own destination expands itself.
    EXPECT_EQ(spFile->AddTransition(1, 4, NiKFMFile::TYPE_CHAIN, 1.0f), 0u);
    EXPECT_EQ(spFile->AddChainAnimation(1, 4, 4, 0.5f), 10u);
    EXPECT_EQ(spFile->GetTransition(1, 4)->GetChainCount(), 0u);
}

// The limit counts source, stages and destination together. It applies to chains without a cycle
// too, so code 10 does not by itself mean that a chain repeats.
TEST_F(KFMFileTest, AChainExpandsToAtMost1000Codes) {
    NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
    spFile->AddSequence(1, nullptr, 0);
    spFile->AddTransition(1, 2, NiKFMFile::TYPE_CHAIN, 1.0f);
    // The capacity after each of the first five stages: it doubles whenever a stage no longer
    // fits, so the third stage takes it from 2 to 4 and the fifth from 4 to 8.
    const std::uint32_t auiCapacities[] = {1, 2, 4, 4, 8};
    for (std::uint32_t ui = 0; ui < 998; ui++) {
        // The codes run from 100 to 1097, clear of source 1 and destination 2, so no stage can
        // close a cycle and only the length is tested.
        ASSERT_EQ(spFile->AddChainAnimation(1, 2, 100 + ui, 0.1f), 0u) << ui;
        if (ui < 5) {
            EXPECT_EQ(spFile->GetTransition(1, 2)->GetChainCapacity(), auiCapacities[ui]);
        }
    }
    // The source, 998 stages and the destination are 1000 codes; one more stage is too many.
    EXPECT_EQ(spFile->AddChainAnimation(1, 2, 5000, 0.1f), 10u);
    EXPECT_EQ(spFile->GetTransition(1, 2)->GetChainCount(), 998u);
}

// When 1 to 3 through 2 and 4 is read, no transition 1 to 2 exists yet, so both stages pass. For 1
// to 2, stage 3 would expand 1 to 3, which passes through 2 again, and is refused. Stage 5 is then
// checked as the first stage and accepted. The order of the lines thus decides which chain loses a
// stage, and the file still loads with 0.
TEST_F(KFMFileTest, TwoTextChainsNamingEachOtherStayFinite) {
    const std::string kLines =
        "ANIMATION#EVENTCODE 1#A#a.kf#INDEX 0\n"
        "\tTRANSITION#EVENTCODE 3#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 2#2#4#TEXTKEYPAIRS 0\n"
        "\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 2#3#5#TEXTKEYPAIRS 0\n";
    std::uint32_t uiResult = 0;
    NiRefPtr<NiKFMFile> spFile = Load(Text(OLD_2_1, kLines), uiResult);
    ASSERT_EQ(uiResult, 0u);
    const NiKFMFile::Transition* pkSecond = spFile->GetTransition(1, 2);
    ASSERT_EQ(pkSecond->GetChainCount(), 1u) << "the stage closing the cycle is dropped";
    EXPECT_EQ(pkSecond->GetChainInfo(0)->m_uiSequenceID, 5u);
    EXPECT_EQ(spFile->GetTransition(1, 3)->GetChainCount(), 2u);
}

// An unspecified stage becomes 0 when the transition leaving it, to the next stage or from the
// last one to the destination, is a BLEND with a single pair that starts at "end". Two such pairs
// or another type leave the stage at -1.
TEST_F(KFMFileTest, ResolveChainDurationsZeroesStagesLeftAtAnEndKey) {
    // 1 -> 9 through 2, 3, 4, 5: 2 leaves to 3 at "end" (0), 3 leaves to 4 with two pairs, 4
    // leaves to 5 by a MORPH, 5 leaves to the destination 9 at "end" (0).
    KfmFileContents kContents;
    auto Sequence = [](std::uint32_t uiCode, std::vector<KfmTransition> kTransitions) {
        KfmSequence kSequence;
        kSequence.eventCode = uiCode;
        kSequence.fileName = "s.kf";
        kSequence.transitions = std::move(kTransitions);
        return kSequence;
    };
    // The fields in order are destination, type, duration, text key pairs and chain stages. Only
    // the last stage names a duration, which separates the text and binary results below.
    KfmTransition kChain{9, KFM_CHAIN, 1.0f, {}, {{2, -1.0f}, {3, -1.0f}, {4, -1.0f}, {5, 2.0f}}};
    KfmTransition kAtEnd{3, KFM_BLEND, 0.5f, {{"end", "start"}}, {}};
    KfmTransition kTwoPairs{4, KFM_BLEND, 0.5f, {{"end", "a"}, {"end", "b"}}, {}};
    KfmTransition kMorph{5, KFM_MORPH, 0.5f, {}, {}};
    // The pair has no target key; its start key alone is enough for the stage to be zeroed.
    KfmTransition kLast{9, KFM_BLEND, 0.5f, {{"end", std::nullopt}}, {}};
    kContents.sequences = {Sequence(1, {kChain}), Sequence(2, {kAtEnd}), Sequence(3, {kTwoPairs}),
                           Sequence(4, {kMorph}), Sequence(5, {kLast})};

    // Text stages are unspecified; the last one too, so it gets 0.
    std::uint32_t uiResult = 0;
    NiRefPtr<NiKFMFile> spFile = Load(WriteKfmText(kContents, OLD_2_1), uiResult);
    ASSERT_EQ(uiResult, 0u);
    const NiKFMFile::Transition* pkChain = spFile->GetTransition(1, 9);
    ASSERT_EQ(pkChain->GetChainCount(), 4u);
    // The 2.0 of the last stage is lost because the text form lists stage codes without durations.
    // It is read as -1 and then resolved to 0.
    const float afText[] = {0.0f, -1.0f, -1.0f, 0.0f};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(pkChain->GetChainInfo(ui)->m_fDuration, afText[ui]) << "text stage " << ui;
    }

    // Binary stages keep what the file says.
    spFile = Load(WriteKfmBinary(kContents, 0x02000000), uiResult);
    ASSERT_EQ(uiResult, 0u);
    pkChain = spFile->GetTransition(1, 9);
    ASSERT_EQ(pkChain->GetChainCount(), 4u);
    const float afBinary[] = {-1.0f, -1.0f, -1.0f, 2.0f};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(pkChain->GetChainInfo(ui)->m_fDuration, afBinary[ui]) << "binary stage " << ui;
    }
    // Resolving them afterwards treats them as the text reader does.
    spFile->ResolveChainDurations();
    EXPECT_EQ(pkChain->GetChainInfo(0)->m_fDuration, 0.0f);
    EXPECT_EQ(pkChain->GetChainInfo(3)->m_fDuration, 2.0f);
}

// ---- shared defaults and ownership ----

TEST_F(KFMFileTest, TheSharedDefaultsSurviveTheSequencesThatUseThem) {
    NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
    // The file owns one transition of each default kind and lends the same object to every pair of
    // sequences that uses it. Code that replaces or destroys a transition must therefore check for
    // a shared default first, or the other users would be left with a freed object.
    const NiKFMFile::Transition* pkSync = spFile->GetDefaultSyncTransition();
    const NiKFMFile::Transition* pkNonSync = spFile->GetDefaultNonSyncTransition();
    EXPECT_EQ(pkSync->GetType(), NiKFMFile::TYPE_MORPH);
    EXPECT_EQ(pkSync->GetDuration(), 0.25f);
    EXPECT_EQ(pkSync->GetDefaultKind(), NiKFMFile::TYPE_DEFAULT_SYNC);
    EXPECT_EQ(pkNonSync->GetType(), NiKFMFile::TYPE_CROSSFADE);
    EXPECT_EQ(pkNonSync->GetDuration(), 0.25f);
    EXPECT_EQ(pkNonSync->GetDefaultKind(), NiKFMFile::TYPE_DEFAULT_NONSYNC);

    spFile->AddSequence(1, "a.kf", 0);
    spFile->AddSequence(2, "b.kf", 0);
    // A default type does not skip the check for the source sequence.
    EXPECT_EQ(spFile->AddTransition(3, 1, NiKFMFile::TYPE_DEFAULT_SYNC, 0.0f), 2u);
    // The duration passed with a default type is ignored: 9.0 is given here, and the shared
    // transition still says 0.25 below.
    EXPECT_EQ(spFile->AddTransition(1, 2, NiKFMFile::TYPE_DEFAULT_SYNC, 9.0f), 0u);
    EXPECT_EQ(spFile->AddTransition(2, 1, NiKFMFile::TYPE_DEFAULT_SYNC, 9.0f), 0u);
    EXPECT_EQ(spFile->AddTransition(1, 1, NiKFMFile::TYPE_DEFAULT_NONSYNC, 9.0f), 0u);
    EXPECT_EQ(spFile->GetTransition(1, 2), pkSync);
    EXPECT_EQ(spFile->GetTransition(2, 1), pkSync);
    EXPECT_EQ(spFile->GetTransition(1, 1), pkNonSync);
    EXPECT_EQ(pkSync->GetDuration(), 0.25f);
    // Replacing the shared transitions, then the sequences, frees neither default.
    EXPECT_EQ(spFile->AddTransition(1, 1, NiKFMFile::TYPE_BLEND, 1.0f), 0u);
    // Here the old and the new transition are the same object, so freeing the old one would also
    // destroy the new one.
    EXPECT_EQ(spFile->AddTransition(1, 2, NiKFMFile::TYPE_DEFAULT_SYNC, 1.0f), 0u);
    // Adding a sequence under a used code destroys the old sequence and its transitions, which
    // exercises the release of the shared ones.
    spFile->AddSequence(1, "c.kf", 0);
    spFile->AddSequence(2, "d.kf", 0);
    EXPECT_EQ(spFile->GetDefaultSyncTransition()->GetType(), NiKFMFile::TYPE_MORPH);
    EXPECT_EQ(spFile->GetDefaultNonSyncTransition()->GetType(), NiKFMFile::TYPE_CROSSFADE);
    EXPECT_TRUE(pkSync->IsSharedDefault());
    EXPECT_FALSE(NiKFMFile::Transition(NiKFMFile::TYPE_BLEND, 1.0f).IsSharedDefault());
}

// A binary file can set the type and duration of both defaults. Transitions of a default kind must
// then point to the file's own objects, not to copies, which is why the pointers are compared. All
// values differ from the built-in MORPH and CROSSFADE of 0.25.
TEST_F(KFMFileTest, BinaryDefaultTransitionsShareTheFileDefaults) {
    KfmFileContents kContents = OneSequence();
    kContents.defaultSyncType = KFM_BLEND;
    kContents.defaultSyncDuration = 0.1f;
    kContents.defaultNonSyncType = KFM_MORPH;
    kContents.defaultNonSyncDuration = 0.2f;
    KfmSequence kWalk;
    kWalk.eventCode = 8;
    kWalk.transitions = {{7, KFM_DEFAULT_SYNC, 0.0f, {}, {}},
                         {8, KFM_DEFAULT_NONSYNC, 0.0f, {}, {}}};
    kContents.sequences.push_back(kWalk);
    std::uint32_t uiResult = 0;
    NiRefPtr<NiKFMFile> spFile = Load(WriteKfmBinary(kContents, 0x01020600), uiResult);
    ASSERT_EQ(uiResult, 0u);
    EXPECT_EQ(spFile->GetTransition(8, 7), spFile->GetDefaultSyncTransition());
    EXPECT_EQ(spFile->GetTransition(8, 8), spFile->GetDefaultNonSyncTransition());
    EXPECT_EQ(spFile->GetDefaultSyncTransition()->GetType(), NiKFMFile::TYPE_BLEND);
    EXPECT_EQ(spFile->GetDefaultSyncTransition()->GetDuration(), 0.1f);
    EXPECT_EQ(spFile->GetDefaultNonSyncTransition()->GetType(), NiKFMFile::TYPE_MORPH);
    EXPECT_EQ(spFile->GetDefaultNonSyncTransition()->GetDuration(), 0.2f);
    // Destroying the sequence leaves the default intact.
    spFile->AddSequence(8, nullptr, 0);
    EXPECT_EQ(spFile->GetDefaultSyncTransition()->GetDuration(), 0.1f);
    EXPECT_EQ(spFile->GetDefaultSyncTransition()->GetDefaultKind(), NiKFMFile::TYPE_DEFAULT_SYNC);
}

// The codes seen here are 2 for an unknown source sequence, 3 for a missing transition, 4 for a
// transition of the wrong type, 6 for a pair with no key at all and 11 for an unknown layer group.
// 0 is success. A missing transition is no error for HasTransition, which reports it through its
// flag.
TEST_F(KFMFileTest, BuildingOperationsAnswerTheirCodes) {
    NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
    // Starts as true so that the false expected after the second call must have been written by
    // it.
    bool bHas = true;
    EXPECT_EQ(spFile->HasTransition(1, 2, bHas), 2u);
    EXPECT_TRUE(IDsOf(*spFile).empty());
    spFile->AddSequence(1, "a.kf", 0);
    spFile->AddSequence(2, "b.kf", 0);
    EXPECT_EQ(spFile->HasTransition(1, 2, bHas), 0u);
    EXPECT_FALSE(bHas);
    EXPECT_EQ(spFile->AddTransition(1, 2, NiKFMFile::TYPE_MORPH, 1.0f), 0u);
    EXPECT_EQ(spFile->HasTransition(1, 2, bHas), 0u);
    EXPECT_TRUE(bHas);

    EXPECT_EQ(spFile->AddTextKeyPair(5, 2, "a", "b"), 2u);
    EXPECT_EQ(spFile->AddTextKeyPair(2, 1, "a", "b"), 3u);
    // The transition is still a MORPH at this point, and a MORPH takes no key pairs.
    EXPECT_EQ(spFile->AddTextKeyPair(1, 2, "a", "b"), 4u);
    EXPECT_EQ(spFile->AddTransition(1, 2, NiKFMFile::TYPE_BLEND, 2.0f), 0u);
    EXPECT_EQ(spFile->GetTransition(1, 2)->GetDuration(), 2.0f) << "replaced";
    EXPECT_EQ(spFile->AddTextKeyPair(1, 2, nullptr, nullptr), 6u);
    EXPECT_EQ(spFile->AddTextKeyPair(1, 2, nullptr, "b"), 0u);
    EXPECT_EQ(spFile->GetTransition(1, 2)->GetTextKeyPairCount(), 1u);

    EXPECT_EQ(spFile->AddLayerGroupMember(4, 1, 0, 1.0f, 0.0f, 0.0f, NONE), 11u);
    EXPECT_EQ(spFile->AddLayerGroup(4, "G"), 0u);
    EXPECT_EQ(spFile->AddLayerGroupMember(4, 1, 2, 0.5f, 0.1f, 0.2f, 2), 0u);
    EXPECT_EQ(spFile->GetLayerGroup(4)->GetMember(0)->m_uiSynchronizeToEventCode, 2u);
    // A group added under a used ID replaces the old one with its members; the two are not merged.
    EXPECT_EQ(spFile->AddLayerGroup(4, "H"), 0u);
    EXPECT_STREQ(spFile->GetLayerGroup(4)->GetName(), "H");
    EXPECT_EQ(spFile->GetLayerGroup(4)->GetMemberCount(), 0u) << "replaced";
    EXPECT_EQ(spFile->GetLayerGroupCount(), 1u);

    EXPECT_EQ(IDsOf(*spFile), (std::set<std::uint32_t>{1, 2}));
    // Sequences have to be added before their transitions, because adding one again under the same
    // code throws its transitions away.
    EXPECT_EQ(spFile->AddSequence(1, "c.kf", 4), 0u);
    EXPECT_EQ(spFile->GetSequenceCount(), 2u);
    EXPECT_EQ(spFile->GetTransition(1, 2), nullptr) << "the replaced sequence's transitions go";
    EXPECT_EQ(spFile->GetSequence(1)->GetAnimIndex(), 4u);
}

// ---- paths ----

TEST(KFMFilePathTest, JoinBasePathClimbsOneDirectoryPerDotDot) {
    // One "..\\" takes "Char\\" off "C:\\Data\\Char\\", and "Models\\a.nif" is appended to
    // "C:\\Data\\". Climbing stops at the drive, so a third ".." changes nothing. Only the
    // backslash form climbs; "../" is kept as part of the name. No separator is inserted between
    // base and path. A null path gives the base alone, and a null base gives the path unchanged.
    const struct {
        const char* m_pcPath;
        const char* m_pcBase;
        const char* m_pcJoined;
    } akCases[] = {
        {"..\\Models\\a.nif", "C:\\Data\\Char\\", "C:\\Data\\Models\\a.nif"},
        {"..\\..\\a.nif", "C:\\Data\\Char\\", "C:\\a.nif"},
        {"..\\..\\..\\a.nif", "C:\\Data\\Char\\", "C:\\a.nif"},
        {"a.nif", "C:\\Data\\", "C:\\Data\\a.nif"},
        {"..\\a.nif", "C:\\", "C:\\a.nif"},
        {"..\\a.nif", "Data", "Dataa.nif"},
        {"..\\a.nif", "Data\\", "Dataa.nif"},
        {"../a.nif", "C:\\Data\\", "C:\\Data\\../a.nif"},
        {nullptr, "C:\\Data\\", "C:\\Data\\"},
        {"a.nif", nullptr, "a.nif"},
    };
    NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
    for (const auto& kCase : akCases) {
        EXPECT_STREQ(spFile->JoinBasePath(kCase.m_pcPath, kCase.m_pcBase), kCase.m_pcJoined)
            << (kCase.m_pcPath ? kCase.m_pcPath : "null") << " on "
            << (kCase.m_pcBase ? kCase.m_pcBase : "null");
    }
    // The base is taken at 259 characters.
    const std::string kLongBase(300, 'b');
    // The base is cut to 259 characters and the path is appended after that: 259 and the one
    // character of "x" make 260.
    EXPECT_EQ(std::strlen(spFile->JoinBasePath("x", kLongBase.c_str())), 260u);
}

TEST_F(KFMFileTest, FullPathsJoinRelativePathsToTheBasePath) {
    // A drive letter or two leading backslashes make a path absolute: it is returned as it is,
    // with or without a base. A single leading backslash counts as relative, which leaves two
    // backslashes in the joined path. A relative path without a base has no full path, so the
    // result is null.
    const struct {
        const char* m_pcModel;
        const char* m_pcBase;
        const char* m_pcFull;
    } akCases[] = {
        {"..\\Models\\a.nif", "C:\\Data\\Char\\", "C:\\Data\\Models\\a.nif"},
        {"D:\\x.nif", "C:\\Data\\Char\\", "D:\\x.nif"},
        {"D:\\x.nif", nullptr, "D:\\x.nif"},
        {"\\\\server\\x.nif", nullptr, "\\\\server\\x.nif"},
        {"\\x.nif", "C:\\Data\\", "C:\\Data\\\\x.nif"},
        {"..\\Models\\a.nif", nullptr, nullptr},
    };
    for (const auto& kCase : akCases) {
        KfmFileContents kContents = OneSequence();
        kContents.modelPath = kCase.m_pcModel;
        kContents.sequences[0].fileName = kCase.m_pcModel;
        std::uint32_t uiResult = 0;
        NiRefPtr<NiKFMFile> spFile = Load(WriteKfmText(kContents, OLD_2_1), uiResult);
        ASSERT_EQ(uiResult, 0u);
        // Has to come after the load, which sets the base path to "Char\\" from the file name.
        spFile->SetBasePath(kCase.m_pcBase);
        EXPECT_STREQ(spFile->GetFullModelPath(), kCase.m_pcFull) << kCase.m_pcModel;
        EXPECT_STREQ(spFile->GetFullSequencePath(7), kCase.m_pcFull) << kCase.m_pcModel;
    }

    KfmFileContents kContents = OneSequence();
    kContents.modelPath.reset();
    kContents.sequences[0].fileName.reset();
    std::uint32_t uiResult = 0;
    NiRefPtr<NiKFMFile> spFile = Load(WriteKfmText(kContents, OLD_2_1), uiResult);
    ASSERT_EQ(uiResult, 0u);
    // The base path is set, so the nulls below come from the missing names and, for code 8, from
    // the missing sequence.
    EXPECT_STREQ(spFile->GetBasePath(), "Char\\");
    EXPECT_EQ(spFile->GetFullModelPath(), nullptr);
    EXPECT_EQ(spFile->GetFullSequencePath(7), nullptr);
    EXPECT_EQ(spFile->GetFullSequencePath(8), nullptr);
}

// ---- binary ----

// Everything each binary version can hold: default directories, defaults, a sequence of every
// transition kind, a layer group.
KfmFileContents FullContents() {
    KfmFileContents kContents;
    kContents.defaultNifPath = "Models\\";
    kContents.defaultKfPath = "Anims\\";
    kContents.modelPath = "Man.nif";
    kContents.modelRoot = "Bip01";
    // These four values differ from the built-in defaults, so a version that does not store them
    // can be told from one that does.
    kContents.defaultSyncType = KFM_BLEND;
    kContents.defaultSyncDuration = 0.5f;
    kContents.defaultNonSyncType = KFM_MORPH;
    kContents.defaultNonSyncDuration = 0.75f;
    KfmSequence kIdle;
    kIdle.eventCode = 1;
    kIdle.fileName = "Idle.kf";
    kIdle.animIndex = 3;
    kIdle.transitions = {
        {2, KFM_BLEND, 0.25f, {{"end", "start"}, {std::nullopt, "hit"}}, {}},
        {3, KFM_CHAIN, 1.5f, {}, {{2, 0.5f}, {4, -1.0f}}},
        {4, KFM_CROSSFADE, 2.0f, {}, {}},
        {5, KFM_DEFAULT_SYNC, 0.0f, {}, {}},
        {6, KFM_DEFAULT_NONSYNC, 0.0f, {}, {}},
    };
    KfmSequence kRun;
    // 0xFFFFFFFD, a code with the top bit set, which would go wrong if codes were handled as
    // signed numbers.
    kRun.eventCode = NONE - 1;
    kRun.transitions = {{1, KFM_MORPH, 0.125f, {}, {}}};
    kContents.sequences = {kIdle, kRun};
    KfmLayerGroup kGroup;
    kGroup.groupId = 12;
    kGroup.name = "Upper";
    // The first member synchronizes to sequence 2 and the second to nothing, to cover both values
    // of the last field.
    kGroup.members = {{1, -3, 0.5f, 0.25f, 0.125f, 2}, {2, 4, 1.0f, 0.0f, 0.0f, NONE}};
    kContents.layerGroups = {kGroup};
    return kContents;
}

struct BinaryCase {
    std::uint32_t m_uiVersion;
    KfmByteOrder m_eOrder;
};

std::vector<BinaryCase> EveryBinaryVersion() {
    std::vector<BinaryCase> kCases;
    for (std::uint32_t uiVersion : {0x01020000u, 0x01020100u, 0x01020200u, 0x01020300u, 0x01020400u,
                                    0x01020500u, 0x01020600u, 0x02000000u}) {
        kCases.push_back({uiVersion, KfmByteOrder::Little});
        if (uiVersion >= 0x01020600u) {
            kCases.push_back({uiVersion, KfmByteOrder::Big});
        }
    }
    return kCases;
}

// Used as the trace text, so a failure inside a loop over versions tells which file it came from.
std::string NameOf(const BinaryCase& kCase) {
    return KfmVersionText(kCase.m_uiVersion) +
           (kCase.m_eOrder == KfmByteOrder::Big ? " big-endian" : " little-endian");
}

// The same contents go through each version, but a version stores only part of them. What an old
// file lacks must come out as the built-in value, and what a new file dropped must leave no trace
// in the names.
TEST_F(KFMFileTest, EveryBinaryVersionReadsInBothByteOrders) {
    for (const BinaryCase& kCase : EveryBinaryVersion()) {
        SCOPED_TRACE(NameOf(kCase));
        const std::uint32_t uiVersion = kCase.m_uiVersion;
        std::uint32_t uiResult = 0;
        NiRefPtr<NiKFMFile> spFile =
            Load(WriteKfmBinary(FullContents(), uiVersion, kCase.m_eOrder), uiResult);
        ASSERT_EQ(uiResult, 0u);

        // Default directories exist only in files before 1.2.3.0. Later ones give the plain names.
        const bool bPaths = uiVersion < 0x01020300u;
        EXPECT_STREQ(spFile->GetModelPath(), bPaths ? "Models\\Man.nif" : "Man.nif");
        EXPECT_STREQ(spFile->GetModelRoot(), "Bip01");
        const bool bDefaults = uiVersion >= 0x01020200u;
        EXPECT_EQ(spFile->GetDefaultSyncTransition()->GetType(),
                  bDefaults ? NiKFMFile::TYPE_BLEND : NiKFMFile::TYPE_MORPH);
        EXPECT_EQ(spFile->GetDefaultSyncTransition()->GetDuration(), bDefaults ? 0.5f : 0.25f);
        EXPECT_EQ(spFile->GetDefaultNonSyncTransition()->GetType(),
                  bDefaults ? NiKFMFile::TYPE_MORPH : NiKFMFile::TYPE_CROSSFADE);
        EXPECT_EQ(spFile->GetDefaultNonSyncTransition()->GetDuration(), bDefaults ? 0.75f : 0.25f);

        EXPECT_EQ(IDsOf(*spFile), (std::set<std::uint32_t>{1, NONE - 1}));
        const NiKFMFile::Sequence* pkIdle = spFile->GetSequence(1);
        ASSERT_NE(pkIdle, nullptr);
        EXPECT_STREQ(pkIdle->GetFilename(), bPaths ? "Anims\\Idle.kf" : "Idle.kf");
        EXPECT_EQ(pkIdle->GetAnimIndex(), 3u);
        EXPECT_EQ(pkIdle->GetTransitions().GetCount(), 5u);
        EXPECT_EQ(spFile->GetSequence(NONE - 1)->GetFilename(), nullptr);

        const NiKFMFile::Transition* pkBlend = spFile->GetTransition(1, 2);
        ASSERT_NE(pkBlend, nullptr);
        EXPECT_EQ(pkBlend->GetType(), NiKFMFile::TYPE_BLEND);
        EXPECT_EQ(pkBlend->GetDuration(), 0.25f);
        ASSERT_EQ(pkBlend->GetTextKeyPairCount(), 2u);
        EXPECT_STREQ(pkBlend->GetTextKeyPair(0)->GetStartKey(), "end");
        EXPECT_STREQ(pkBlend->GetTextKeyPair(0)->GetTargetKey(), "start");
        EXPECT_EQ(pkBlend->GetTextKeyPair(1)->GetStartKey(), nullptr);
        EXPECT_STREQ(pkBlend->GetTextKeyPair(1)->GetTargetKey(), "hit");

        const NiKFMFile::Transition* pkChain = spFile->GetTransition(1, 3);
        ASSERT_NE(pkChain, nullptr);
        EXPECT_EQ(pkChain->GetType(), NiKFMFile::TYPE_CHAIN);
        EXPECT_EQ(pkChain->GetDuration(), 1.5f);
        ASSERT_EQ(pkChain->GetChainCount(), 2u);
        EXPECT_EQ(pkChain->GetChainInfo(0)->m_uiSequenceID, 2u);
        EXPECT_EQ(pkChain->GetChainInfo(0)->m_fDuration, 0.5f);
        EXPECT_EQ(pkChain->GetChainInfo(1)->m_uiSequenceID, 4u);
        EXPECT_EQ(pkChain->GetChainInfo(1)->m_fDuration, -1.0f);

        EXPECT_EQ(spFile->GetTransition(1, 4)->GetType(), NiKFMFile::TYPE_CROSSFADE);
        EXPECT_EQ(spFile->GetTransition(1, 4)->GetDuration(), 2.0f);
        EXPECT_EQ(spFile->GetTransition(1, 5), spFile->GetDefaultSyncTransition());
        EXPECT_EQ(spFile->GetTransition(1, 6), spFile->GetDefaultNonSyncTransition());
        EXPECT_EQ(spFile->GetTransition(NONE - 1, 1)->GetType(), NiKFMFile::TYPE_MORPH);
        EXPECT_EQ(spFile->GetTransition(NONE - 1, 1)->GetDuration(), 0.125f);

        const NiKFMFile::LayerGroup* pkGroup = spFile->GetLayerGroup(12);
        ASSERT_NE(pkGroup, nullptr);
        EXPECT_STREQ(pkGroup->GetName(), "Upper");
        ASSERT_EQ(pkGroup->GetMemberCount(), 2u);
        const NiKFMFile::LayerGroupMember* pkMember = pkGroup->GetMember(0);
        EXPECT_EQ(pkMember->m_uiEventCode, 1u);
        EXPECT_EQ(pkMember->m_iPriority, -3);
        EXPECT_EQ(pkMember->m_fWeight, 0.5f);
        EXPECT_EQ(pkMember->m_fEaseInTime, 0.25f);
        EXPECT_EQ(pkMember->m_fEaseOutTime, 0.125f);
        EXPECT_EQ(pkMember->m_uiSynchronizeToEventCode, uiVersion >= 0x01020100u ? 2u : NONE);
        EXPECT_EQ(pkGroup->GetMember(1)->m_iPriority, 4);
    }
}

// The byte after the header line gives the order of all numbers that follow: 1 means
// little-endian, and another value makes the reader swap. The test puts a 7 in place of the
// writer's byte to show that the value itself does not matter.
TEST_F(KFMFileTest, AnyByteOrderByteButOneSwapsTheNumbers) {
    std::string kBytes = WriteKfmBinary(FullContents(), 0x02000000, KfmByteOrder::Big);
    kBytes[kBytes.find('\n') + 1] = 7;
    std::uint32_t uiResult = 0;
    NiRefPtr<NiKFMFile> spFile = Load(kBytes, uiResult);
    EXPECT_EQ(uiResult, 0u);
    EXPECT_EQ(spFile->GetSequence(1)->GetAnimIndex(), 3u);
    // Big-endian numbers read as little-endian ones do not fit the file.
    kBytes[kBytes.find('\n') + 1] = 1;
    spFile = Load(kBytes, uiResult);
    EXPECT_EQ(uiResult, 14u);
    EXPECT_STREQ(spFile->GetModelPath(), nullptr);
}

TEST_F(KFMFileTest, EveryCutOfABinaryFileGives14AndKeepsWhatWasRead) {
    for (const BinaryCase& kCase : EveryBinaryVersion()) {
        SCOPED_TRACE(NameOf(kCase));
        const std::string kBytes =
            WriteKfmBinary(FullContents(), kCase.m_uiVersion, kCase.m_eOrder);
        const std::size_t uiHeader = kBytes.find('\n') + 1;
        std::size_t uiModelRead = 0;
        // Cuts start right after the header so that it stays whole and 14, not 15, is the expected
        // code. The first round has an empty body.
        for (std::size_t uiSize = uiHeader; uiSize < kBytes.size(); uiSize++) {
            std::uint32_t uiResult = 0;
            NiRefPtr<NiKFMFile> spFile = Load(kBytes.substr(0, uiSize), uiResult);
            ASSERT_EQ(uiResult, 14u) << "cut at " << uiSize;
            if (spFile->GetModelPath() && !uiModelRead) {
                uiModelRead = uiSize;
            }
            // Once some length was enough to read the model path, each longer cut must give it
            // too: data read before the break is not taken back.
            if (uiModelRead) {
                EXPECT_NE(spFile->GetModelPath(), nullptr) << "cut at " << uiSize;
            }
        }
        // This also fails if no cut ever gave a model path, since the variable would still be 0.
        EXPECT_GT(uiModelRead, uiHeader);
        std::uint32_t uiResult = 0;
        // The whole file loads although a single byte less does not, so the writer leaves no
        // unused bytes at the end and the loop did test the last one.
        Load(kBytes, uiResult);
        EXPECT_EQ(uiResult, 0u);
    }
}

TEST_F(KFMFileTest, BinaryLengthsAndCountsAreHeldAgainstTheBytesLeft) {
    const std::string kHeader = ";Voduroru KFM File Version 2.0.0.0b\n";
    // Writes the lowest byte first, to match the order byte 1 that is put before each body below.
    auto U32 = [](std::uint32_t uiValue) {
        std::string kBytes(4, '\0');
        for (int i = 0; i < 4; i++) {
            kBytes[static_cast<std::size_t>(i)] = static_cast<char>((uiValue >> (8 * i)) & 0xFF);
        }
        return kBytes;
    };
    // The 16 bytes of default transitions that lie between the model strings and the sequence
    // count in this version.
    const std::string kDefaults = U32(1) + U32(2) + U32(0x3E800000) + U32(0x3E800000);
    // Counts and lengths are checked against the bytes left before they are used, so a huge one
    // ends the read with 14. A sequence is stored before its transition count is checked, which is
    // why that case keeps one. A member takes six fields of 4 bytes, so the 48 zero bytes hold two
    // members where three are announced. A length with the top bit set counts as negative: it is
    // read as no string, and reading goes on after its 4 bytes.
    const struct {
        const char* m_pcName;
        std::string m_kBody;
        std::uint32_t m_uiResult;
        std::uint32_t m_uiSequences;
    } akCases[] = {
        {"a model path past the end", U32(1000) + "Man.nif", 14, 0},
        {"a negative length is no string", U32(0x80000000u) + U32(0) + kDefaults + U32(0) + U32(0),
         0, 0},
        {"a sequence count past the end", U32(0) + U32(0) + kDefaults + U32(0xFFFFFFFFu), 14, 0},
        {"a transition count past the end",
         U32(0) + U32(0) + kDefaults + U32(1) + U32(5) + U32(0) + U32(0) + U32(0x10000000u), 14, 1},
        {"a group count past the end",
         U32(0) + U32(0) + kDefaults + U32(0) + U32(2) + U32(1) + U32(0) + U32(0), 14, 0},
        {"a member count past the end",
         U32(0) + U32(0) + kDefaults + U32(0) + U32(1) + U32(1) + U32(0) + U32(3) +
             std::string(48, '\0'),
         14, 0},
    };
    for (const auto& kCase : akCases) {
        std::uint32_t uiResult = 0;
        NiRefPtr<NiKFMFile> spFile = Load(kHeader + '\x01' + kCase.m_kBody, uiResult);
        EXPECT_EQ(uiResult, kCase.m_uiResult) << kCase.m_pcName;
        EXPECT_EQ(spFile->GetSequenceCount(), kCase.m_uiSequences) << kCase.m_pcName;
    }
}

// A refused stage is left out without failing the load, as in the text form, and the stages after
// it are still tried: chain 1 to 2 loses 3 and keeps 5 as its first stage.
TEST_F(KFMFileTest, BinaryChainStagesPassTheTextReadersValidation) {
    // 1->3 through 2 and 1->2 through 3 name each other; the stage closing the cycle is
    // dropped. Stages on a transition that is no chain are dropped too.
    KfmFileContents kContents;
    KfmSequence kOne;
    kOne.eventCode = 1;
    kOne.transitions = {{3, KFM_CHAIN, 1.0f, {}, {{2, 0.5f}}},
                        {2, KFM_CHAIN, 1.0f, {}, {{3, 0.5f}, {5, 0.25f}}},
                        {4, KFM_BLEND, 1.0f, {}, {{2, 0.5f}}}};
    kContents.sequences = {kOne};
    // The oldest and the newest version of the binary list, so both ends are held to the same
    // check.
    for (std::uint32_t uiVersion : {0x01020000u, 0x02000000u}) {
        std::uint32_t uiResult = 0;
        NiRefPtr<NiKFMFile> spFile = Load(WriteKfmBinary(kContents, uiVersion), uiResult);
        ASSERT_EQ(uiResult, 0u);
        EXPECT_EQ(spFile->GetTransition(1, 3)->GetChainCount(), 1u);
        ASSERT_EQ(spFile->GetTransition(1, 2)->GetChainCount(), 1u);
        EXPECT_EQ(spFile->GetTransition(1, 2)->GetChainInfo(0)->m_uiSequenceID, 5u);
        EXPECT_EQ(spFile->GetTransition(1, 4)->GetChainCount(), 0u);
    }
}

} // namespace
