// The setting blocks byte for byte, the option files (stamps, whole blocks, forced distances,
// saves that a kill cannot tear), the gamma ramp on the Direct3D 9 device, and the setters of
// the outline, the glow effect and the chat filters.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "client/services/OptionSettings.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/DataFolder.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine-ext/CBaseObject.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"
#include "platform/system/ReplaceFile.h"
#include "testkit/MessageBoxCapture.h"

namespace {

// Serializes a block through its own Write into exactly kSize bytes. Tests compare these strings
// rather than the structs, so stamps and unused bytes count too. Write has to fill the whole
// array, which starts uninitialized.
template <class TBlock>
std::string BytesOf(const TBlock& kBlock) {
    std::uint8_t aucBytes[TBlock::kSize];
    kBlock.Write(aucBytes);
    return std::string(reinterpret_cast<const char*>(aucBytes), sizeof(aucBytes));
}

// ReadDataFile
//   The whole file of the data directory, or "<missing>".
std::string ReadDataFile(const DataFolder& kFolder, const char* pcName) {
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(kFolder.PathOf(pcName).c_str(), "rb");
    if (!spFile) {
        return "<missing>";
    }
    std::string kBytes;
    char acBuffer[256];
    std::size_t uiRead = 0;
    // Reads chunks of up to 256 bytes until a read returns 0. An empty file therefore gives an
    // empty string, which differs from the "<missing>" of a file that can't be opened.
    while ((uiRead = spFile->Read(acBuffer, sizeof(acBuffer))) > 0) {
        kBytes.append(acBuffer, uiRead);
    }
    return kBytes;
}

// One field of a block: its offset, width and the default value's bits.
struct FieldCase {
    std::size_t uiOffset;
    int iWidth; // 1, 4 or -4 for a float
    // A double holds every 32-bit integer and every float exactly, so one type serves all three
    // widths and the comparison can be exact.
    double dDefault;
};

// Does no bounds check, so callers assert the size of the block before they pass offsets. Any
// width other than 1 or 4 is read as a float.
void ExpectFields(const std::string& kBytes, std::initializer_list<FieldCase> kFields) {
    for (const FieldCase& kField : kFields) {
        double dValue = 0.0;
        const std::uint8_t* pucField =
            reinterpret_cast<const std::uint8_t*>(kBytes.data()) + kField.uiOffset;
        if (kField.iWidth == 1) {
            dValue = *pucField;
        } else if (kField.iWidth == 4) {
            dValue = LittleEndian::LoadI32(pucField);
        } else {
            dValue = LittleEndian::LoadFloat(pucField);
        }
        EXPECT_EQ(dValue, kField.dDefault) << "offset " << kField.uiOffset;
    }
}

// Builds the six stamp bytes at the head of a file: the major number as two little-endian bytes,
// three single bytes and the spare one. Stamp(2006, 11, 24, 0, 0) gives D6 07 0B 18 00 00.
std::string Stamp(std::uint16_t usMajor, std::uint8_t uc1, std::uint8_t uc2, std::uint8_t uc3,
                  std::uint8_t ucSpare) {
    std::string kBytes(6, '\0');
    LittleEndian::StoreU16(kBytes.data(), usMajor);
    kBytes[2] = static_cast<char>(uc1);
    kBytes[3] = static_cast<char>(uc2);
    kBytes[4] = static_cast<char>(uc3);
    kBytes[5] = static_cast<char>(ucSpare);
    return kBytes;
}

TEST(OptionBlocksTest, DefaultsLieAtTheirOffsets) {
    const std::string kGraphic = BytesOf(OptionBlock());
    ASSERT_EQ(kGraphic.size(), 56u);
    EXPECT_EQ(kGraphic.substr(0, 6), Stamp(5, 3, 24, 0, 0));
    // The fields are packed without alignment: the single byte at 34 is followed by a 4-byte value
    // at 35. The last byte sits at 55, which ends the block at 56.
    ExpectFields(kGraphic, {{6, -4, 1.0},
                            {10, -4, 5000.0},
                            {14, -4, 5000.0},
                            {18, -4, 200.0},
                            {22, -4, 500.0},
                            {26, -4, 1.0},
                            {30, 4, 0},
                            {34, 1, 1},
                            {35, 4, 0},
                            {39, 4, 1024},
                            {43, 4, 768},
                            {47, 1, 1},
                            {48, 4, 0},
                            {52, 1, 0},
                            {53, 1, 0},
                            {54, 1, 1},
                            {55, 1, 1}});

    const std::string kSound = BytesOf(SoundOptionBlock());
    ASSERT_EQ(kSound.size(), 24u);
    EXPECT_EQ(kSound.substr(0, 6), Stamp(6, 3, 20, 0, 0));
    // Bytes 6 and 7 lie between the stamp and the first volume and are not checked here. Four
    // 4-byte volumes from 8 on end at 24.
    ExpectFields(kSound, {{8, 4, 50}, {12, 4, 50}, {16, 4, 50}, {20, 4, 50}});

    const std::string kSystem = BytesOf(SystemOptionBlock());
    ASSERT_EQ(kSystem.size(), 52u);
    EXPECT_EQ(kSystem.substr(0, 6), Stamp(2006, 11, 24, 0, 0));
    // Sixteen single bytes fill 6 to 21, then six signed 4-byte filters run from 22 to 45, and six
    // more single bytes end the block at 52.
    ExpectFields(kSystem,
                 {{6, 1, 1},   {7, 1, 1},   {8, 1, 1},     {9, 1, 1},    {10, 1, 0},    {11, 1, 1},
                  {12, 1, 0},  {13, 1, 1},  {14, 1, 1},    {15, 1, 0},   {16, 1, 0},    {17, 1, 0},
                  {18, 1, 0},  {19, 1, 0},  {20, 1, 0},    {21, 1, 0},   {22, 4, -261}, {26, 4, 8},
                  {30, 4, 16}, {34, 4, 32}, {38, 4, 4096}, {42, 4, 260}, {46, 1, 1},    {47, 1, 1},
                  {48, 1, 1},  {49, 1, 1},  {50, 1, 1},    {51, 1, 1}});

    const std::string kKeys = BytesOf(KeyMappingBlock());
    ASSERT_EQ(kKeys.size(), 242u);
    EXPECT_EQ(kKeys.substr(0, 6), Stamp(2008, 3, 17, 0, 0));
    ExpectFields(kKeys, {{6, 4, 116}});
    // After the stamp and the 4-byte value at 6, the rest is 116 pairs of bytes: 10 + 116 * 2 =
    // 242.
    EXPECT_EQ(kKeys.substr(10), std::string(232, '\0'));
}

TEST(OptionBlocksTest, EveryBlockReadsBackWhatItWroteAndRefusesAShortBuffer) {
    OptionBlock kGraphic;
    kGraphic.m_fGamma = 1.8f;
    kGraphic.m_uiScreenWidth = 1280;
    kGraphic.m_ucCharacterAura = 0;
    // A non-zero spare byte shows that Read and Write carry it through unchanged and don't put the
    // default back.
    kGraphic.m_kStamp.ucSpare = 0xA5;
    const std::string kBytes = BytesOf(kGraphic);
    OptionBlock kRead;
    ASSERT_TRUE(kRead.Read(reinterpret_cast<const std::uint8_t*>(kBytes.data()), kBytes.size()));
    EXPECT_EQ(BytesOf(kRead), kBytes);
    // One byte less than the block is refused, and so is a null pointer even when the length given
    // is right.
    EXPECT_FALSE(kRead.Read(reinterpret_cast<const std::uint8_t*>(kBytes.data()), 55));
    EXPECT_FALSE(kRead.Read(nullptr, 56));

    SystemOptionBlock kSystem;
    // The last of the five tab filters, with all bits set, checks that the sign survives the trip.
    kSystem.m_aiChatTabFilters[4] = -1;
    kSystem.m_ucPlayGuideOn = 0;
    const std::string kSystemBytes = BytesOf(kSystem);
    SystemOptionBlock kSystemRead;
    ASSERT_TRUE(kSystemRead.Read(reinterpret_cast<const std::uint8_t*>(kSystemBytes.data()), 52));
    EXPECT_EQ(BytesOf(kSystemRead), kSystemBytes);
    EXPECT_FALSE(kSystemRead.Read(reinterpret_cast<const std::uint8_t*>(kSystemBytes.data()), 51));

    KeyMappingBlock kKeys;
    // The last byte of the last pair: 10 + 115 * 2 + 1 = 241, the final offset of the block.
    kKeys.m_aaucPairs[115][1] = 7;
    const std::string kKeyBytes = BytesOf(kKeys);
    EXPECT_EQ(static_cast<std::uint8_t>(kKeyBytes[241]), 7);
    KeyMappingBlock kKeysRead;
    ASSERT_TRUE(kKeysRead.Read(reinterpret_cast<const std::uint8_t*>(kKeyBytes.data()), 242));
    EXPECT_EQ(BytesOf(kKeysRead), kKeyBytes);
    EXPECT_FALSE(kKeysRead.Read(reinterpret_cast<const std::uint8_t*>(kKeyBytes.data()), 241));
}

// The option blocks are shared by the whole process, so this fixture puts the defaults back around
// each test. The load and save functions take no path. They work on the files in the data folder
// and on those shared blocks.
class OptionFilesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        GetGraphicOptionBlock() = OptionBlock();
        SetSoundOptions(SoundOptionBlock());
        GetSystemOptionBlock() = SystemOptionBlock();
    }
    // Running SetUp again leaves default blocks for whatever test comes next in the same process.
    void TearDown() override { SetUp(); }

    bool WriteOption(const std::string& kBytes) {
        return m_kFolder.WriteBytes(kOptionFileName, kBytes);
    }
    bool WriteSound(const std::string& kBytes) {
        return m_kFolder.WriteBytes(kSoundOptionFileName, kBytes);
    }

    // gtest builds a new fixture object per test, so each test has its own DataFolder. The tests
    // for missing files count on finding no option file in it at the start.
    DataFolder m_kFolder;
};

TEST_F(OptionFilesTest, AStampWhoseSixthByteDiffersIsAccepted) {
    OptionBlock kStored;
    kStored.m_fGamma = 2.2f;
    kStored.m_ucWindowed = 0;
    kStored.m_kStamp.ucSpare = 0x7F;
    ASSERT_TRUE(WriteOption(BytesOf(kStored)));
    LoadOptions();
    EXPECT_EQ(GetGraphicOptionBlock().m_fGamma, 2.2f);
    EXPECT_EQ(GetGraphicOptionBlock().m_ucWindowed, 0);
    // The whole block can be compared because kStored keeps the default character distances of 200
    // and 500, the same values a load forces. The spare byte 0x7F stays in memory as well.
    EXPECT_EQ(BytesOf(GetGraphicOptionBlock()), BytesOf(kStored));
}

TEST_F(OptionFilesTest, TheCharacterDistancesAreForcedAfterALoad) {
    OptionBlock kStored;
    // Both values differ from the forced 200 and 500, so the load must replace them. The ground
    // distance of 1500 comes from the file and has to survive.
    kStored.m_fCharacterNearDistance = 100.0f;
    kStored.m_fCharacterFarDistance = 100.0f;
    kStored.m_fGroundViewDistance = 1500.0f;
    ASSERT_TRUE(WriteOption(BytesOf(kStored)));
    LoadOptions();
    EXPECT_EQ(GetGraphicOptionBlock().m_fCharacterNearDistance, 200.0f);
    EXPECT_EQ(GetGraphicOptionBlock().m_fCharacterFarDistance, 500.0f);
    EXPECT_EQ(GetGraphicOptionBlock().m_fGroundViewDistance, 1500.0f);
}

TEST_F(OptionFilesTest, AnOptionFileThatIsNotAWholeBlockOfThisVersionKeepsTheDefaults) {
    // No file at all leaves the block as it is.
    GetGraphicOptionBlock().m_fGamma = 1.25f;
    // 1.25 is not the default of 1.0, so a load that reset the block when the file is missing
    // would show here.
    LoadOptions();
    EXPECT_EQ(GetGraphicOptionBlock().m_fGamma, 1.25f);
    GetGraphicOptionBlock() = OptionBlock();

    OptionBlock kStored;
    kStored.m_fGamma = 0.5f;
    const std::string kWhole = BytesOf(kStored);
    // The stored gamma of 0.5 differs from the default. A short file whose leading bytes were
    // copied into the block before the length was checked would fail the comparison below.
    const std::string akFiles[] = {
        Stamp(5, 3, 25, 0, 0) + kWhole.substr(6), // another version
        Stamp(6, 3, 24, 0, 0) + kWhole.substr(6), // another major
        kWhole.substr(0, 55),                     // short: the last byte is missing
        kWhole.substr(0, 6),                      // the stamp alone
        kWhole.substr(0, 3),                      // not even a stamp
        "",                                       // empty
    };
    for (const std::string& kFile : akFiles) {
        ASSERT_TRUE(WriteOption(kFile));
        LoadOptions();
        EXPECT_EQ(BytesOf(GetGraphicOptionBlock()), BytesOf(OptionBlock())) << kFile.size();
    }
}

// Unlike the graphic block, which stays as it is, the sound block is actively reset by a file that
// doesn't match. The block is therefore loaded with other values before each file is tried.
TEST_F(OptionFilesTest, ASoundFileOfAnotherStampOrShortResetsTheVolumes) {
    // The volumes in this file are the defaults already, so the stamp check at the end of the loop
    // is what tells a reset from a load.
    const std::string kOtherStamp = Stamp(6, 3, 21, 0, 0) + BytesOf(SoundOptionBlock()).substr(6);
    SoundOptionBlock kStored;
    kStored.m_uiMasterVolume = 10;
    // 23 of the 24 bytes. The master volume of 10 is inside them, so a partial read would show 10
    // instead of 50.
    const std::string kShort = BytesOf(kStored).substr(0, 23);
    for (const std::string& kFile : {kOtherStamp, kShort, std::string()}) {
        SoundOptionBlock kLoud;
        kLoud.m_uiMasterVolume = 90;
        kLoud.m_uiBgmVolume = 80;
        kLoud.m_uiEffectVolume = 70;
        kLoud.m_uiEnvironmentVolume = 60;
        // Spoils the stamp in memory too, as the reset must restore the stamp along with the
        // volumes.
        kLoud.m_kStamp.aucMinor[2] = 9;
        SetSoundOptions(kLoud);
        ASSERT_TRUE(WriteSound(kFile));
        LoadSoundOptions();
        // GetOptionBlock returns the sound block. The graphic one comes from
        // GetGraphicOptionBlock.
        const SoundOptionBlock* pkBlock = GetOptionBlock();
        EXPECT_EQ(pkBlock->m_uiMasterVolume, 50u);
        EXPECT_EQ(pkBlock->m_uiBgmVolume, 50u);
        EXPECT_EQ(pkBlock->m_uiEffectVolume, 50u);
        EXPECT_EQ(pkBlock->m_uiEnvironmentVolume, 50u);
        EXPECT_EQ(BytesOf(*pkBlock).substr(0, 6), Stamp(6, 3, 20, 0, 0));
    }
}

TEST_F(OptionFilesTest, AMissingSoundFileLeavesTheBlockAndAMatchRereadsIt) {
    SoundOptionBlock kCurrent;
    kCurrent.m_uiBgmVolume = 12;
    SetSoundOptions(kCurrent);
    // No sound file exists yet, so the volume of 12 must stay, where a file that doesn't match
    // would have reset it to 50.
    LoadSoundOptions();
    EXPECT_EQ(GetOptionBlock()->m_uiBgmVolume, 12u);

    SoundOptionBlock kStored;
    kStored.m_uiMasterVolume = 0;
    kStored.m_uiEnvironmentVolume = 100;
    // The unused bytes belong to the block as well, and the comparison of all 24 bytes below
    // covers them.
    kStored.m_aucUnused[0] = 0x33;
    ASSERT_TRUE(WriteSound(BytesOf(kStored)));
    LoadSoundOptions();
    EXPECT_EQ(BytesOf(*GetOptionBlock()), BytesOf(kStored));
}

TEST_F(OptionFilesTest, SavesWriteTheBlocksByteForByteAndLoadBack) {
    GetGraphicOptionBlock().m_fGamma = 1.5f;
    GetGraphicOptionBlock().m_uiScreenHeight = 600;
    GetOptionBlock()->m_uiEffectVolume = 33;
    ASSERT_TRUE(SaveOptionFiles());
    EXPECT_EQ(ReadDataFile(m_kFolder, kOptionFileName), BytesOf(GetGraphicOptionBlock()));
    EXPECT_EQ(ReadDataFile(m_kFolder, kSoundOptionFileName), BytesOf(*GetOptionBlock()));

    const std::string kGraphic = BytesOf(GetGraphicOptionBlock());
    const std::string kSound = BytesOf(*GetOptionBlock());
    // Both blocks go back to defaults first, so the values found after the load can only come from
    // the files.
    GetGraphicOptionBlock() = OptionBlock();
    ResetSoundOptions();
    ASSERT_TRUE(LoadOptionFiles());
    EXPECT_EQ(BytesOf(GetGraphicOptionBlock()), kGraphic);
    EXPECT_EQ(BytesOf(*GetOptionBlock()), kSound);
}

// Forks one child per file, lets the save kill it, and checks from the parent that both old files
// are still complete and can be loaded.
TEST_F(OptionFilesTest, AChildKilledInTheMiddleOfASaveLeavesTheOldFileWhole) {
    OptionBlock kOld;
    kOld.m_fGamma = 0.75f;
    SoundOptionBlock kOldSound;
    kOldSound.m_uiBgmVolume = 5;
    ASSERT_TRUE(WriteOption(BytesOf(kOld)));
    ASSERT_TRUE(WriteSound(BytesOf(kOldSound)));
    for (int iFile = 0; iFile < 2; iFile++) {
        // The child works on its own copy of the process memory, so its changed options and the
        // kill point set below don't reach the parent. Only the files are shared.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GetGraphicOptionBlock().m_fGamma = 2.0f;
            GetOptionBlock()->m_uiBgmVolume = 99;
            SetReplaceFileKillPoint(10);
            // The first round saves the graphic block and the second the sound block, each in a
            // new child because the first one is dead.
            if (iFile == 0) {
                SaveOptions();
            } else {
                SaveSoundOptions();
            }
            // If the save did return, _exit would end the child without running the rest of the
            // tests a second time. The parent would then fail at WIFSIGNALED.
            _exit(0); // not reached: the save kills the child
        }
        int iStatus = 0;
        ASSERT_EQ(waitpid(child, &iStatus, 0), child);
        // WTERMSIG has a meaning only for a child ended by a signal, so this has to hold before
        // the next line.
        ASSERT_TRUE(WIFSIGNALED(iStatus));
        EXPECT_EQ(WTERMSIG(iStatus), SIGKILL);
    }
    EXPECT_EQ(ReadDataFile(m_kFolder, kOptionFileName), BytesOf(kOld));
    EXPECT_EQ(ReadDataFile(m_kFolder, kSoundOptionFileName), BytesOf(kOldSound));
    // The parent's blocks still hold the defaults here, so 0.75 and 5 prove that the old files
    // were read.
    LoadOptionFiles();
    EXPECT_EQ(GetGraphicOptionBlock().m_fGamma, 0.75f);
    EXPECT_EQ(GetOptionBlock()->m_uiBgmVolume, 5u);
}

TEST_F(OptionFilesTest, FilterSettersWriteTheSystemBlock) {
    // Tab n lies at offset 22 + 4 * n, so tab 3 puts 103 at 34.
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        SetChatTabFilter(ui, static_cast<std::int32_t>(100 + ui));
    }
    // The tabs run from 0 to 4, which makes 5 the first index out of range. The checks below still
    // find 100 to 104 in the five tabs.
    SetChatTabFilter(5, 7);
    SetSystemMessageFilter(-2);
    const std::string kBytes = BytesOf(GetSystemOptionBlock());
    ExpectFields(kBytes, {{22, 4, 100},
                          {26, 4, 101},
                          {30, 4, 102},
                          {34, 4, 103},
                          {38, 4, 104},
                          {42, 4, -2},
                          {46, 1, 1}});
}

TEST(GammaRampTest, RampsFollowTheFormula) {
    D3DGAMMARAMP kRamp;
    BuildGammaRamp(1.0f, 1.0f, 0.0f, kRamp);
    for (int i = 0; i < 256; i++) {
        // The cast drops the fraction, so the expected value must be worked out in double in this
        // same order. A product just under a whole number would otherwise land one step off.
        const WORD usExpected = static_cast<WORD>(static_cast<double>(i) / 255.0 * 65535.0);
        ASSERT_EQ(kRamp.red[i], usExpected) << i;
        ASSERT_EQ(kRamp.green[i], usExpected) << i;
        ASSERT_EQ(kRamp.blue[i], usExpected) << i;
    }
    EXPECT_EQ(kRamp.red[0], 0);
    EXPECT_EQ(kRamp.red[255], 65535);

    // Gamma 2: the square root; contrast 2 clamps at the top; a negative brightness at 0.
    BuildGammaRamp(2.0f, 1.0f, 0.0f, kRamp);
    // The exponent is 1 / gamma, here 0.5. Entry 64 rises from 16448 on the straight ramp to about
    // 32831.
    EXPECT_EQ(kRamp.red[64], static_cast<WORD>(std::pow(64.0f / 255.0f, 0.5f) * 65535.0f));
    BuildGammaRamp(1.0f, 2.0f, 0.0f, kRamp);
    // Contrast is a factor: 200 / 255 * 2 is about 1.57 and is cut to 1, while 100 / 255 * 2 is
    // about 0.78 and stays in range.
    EXPECT_EQ(kRamp.red[200], 65535);
    EXPECT_EQ(kRamp.red[100], static_cast<WORD>((100.0f / 255.0f * 2.0f) * 65535.0f));
    BuildGammaRamp(1.0f, 1.0f, -2.0f, kRamp);
    // Brightness is added, so the top entry becomes 1 - 2 = -1 and is raised to 0.
    EXPECT_EQ(kRamp.red[255], 0);
    // NaN fails every ordered comparison and has no defined conversion to an integer, so the ramp
    // code must turn it into 0 before the cast.
    BuildGammaRamp(1.0f, std::nanf(""), 0.0f, kRamp);
    for (int i = 0; i < 256; i++) {
        ASSERT_EQ(kRamp.red[i], 0) << i;
    }
}

class GammaDeviceTest : public HeadlessRendererTest {
protected:
    // SetGamma writes the shared graphic block, which is put back before the base class takes the
    // renderer down.
    void TearDown() override {
        GetGraphicOptionBlock() = OptionBlock();
        HeadlessRendererTest::TearDown();
    }
};

TEST_F(GammaDeviceTest, SetGammaStoresAndHandsTheRampToTheDevice) {
    // Without a renderer the value is only stored.
    SetGamma(1.4f);
    EXPECT_EQ(GetGraphicOptionBlock().m_fGamma, 1.4f);

    MakeRenderer();
    SetGamma(2.0f);
    EXPECT_EQ(GetGraphicOptionBlock().m_fGamma, 2.0f);
    D3DGAMMARAMP kExpected;
    // SetGamma passes on only the gamma. The expected ramp uses a contrast of 1 and a brightness
    // of 0.
    BuildGammaRamp(2.0f, 1.0f, 0.0f, kExpected);
    D3DGAMMARAMP kDevice{};
    m_spRenderer->GetD3DDevice()->GetGammaRamp(0, &kDevice);
    EXPECT_EQ(std::memcmp(&kDevice, &kExpected, sizeof(kDevice)), 0);

    // Sends a ramp straight to the device without storing anything, so the stored gamma is still 2
    // at the end. Entry 3 of the straight ramp is 3 * 257 = 771.
    ApplyGammaRamp(1.0f, 1.0f, 0.0f);
    m_spRenderer->GetD3DDevice()->GetGammaRamp(0, &kDevice);
    EXPECT_EQ(kDevice.red[3], 771);
    EXPECT_EQ(kDevice.blue[255], 65535);
    EXPECT_EQ(GetGraphicOptionBlock().m_fGamma, 2.0f);
}

// A glow object as the screen effects will register it, with its Boolean "Enable".
class GlowObject : public CBaseObject {
public:
    // SetGlowEffect reaches the object by this name through the registry, so the text must match
    // the one looked up.
    GlowObject() { m_strName = "GlowScreenEffect"; }
    const PropertySet* GetPropertySet() const override {
        // Built once on the first call and shared by all objects of the class. It is chained to
        // the base set, and its one property goes through GetEnable and SetEnable.
        static const PropertySet s_kSet(
            "class CGlowScreenEffect", &GetBasePropertySet(), [](PropertySet& kSet) {
                kSet.Add(new MemberProperty<GlowObject, bool>(
                    "Enable", &kSet, &GlowObject::GetEnable, &GlowObject::SetEnable));
            });
        return &s_kSet;
    }
    bool GetEnable() const { return m_bEnable; }
    void SetEnable(bool bEnable) { m_bEnable = bEnable; }

private:
    bool m_bEnable = false;
};

TEST(OptionSettersTest, GlowIsOnlyStoredBeforeTheEffectIsRegistered) {
    // The first half needs a registry without the effect. An object left registered by another
    // test would make it meaningless.
    ASSERT_EQ(PropertyRegistry::Get().FindObject("GlowScreenEffect"), nullptr);
    SetGlowEffect(1);
    EXPECT_EQ(IsGlowEnabled(), 1);
    EXPECT_EQ(GetGraphicOptionBlock().m_ucGlowEffect, 1);

    GlowObject kGlow;
    ASSERT_TRUE(PropertyRegistry::Get().Register(&kGlow));
    // Registering doesn't hand over the stored value of 1. The object changes only at the next
    // SetGlowEffect.
    EXPECT_FALSE(kGlow.GetEnable());
    SetGlowEffect(1);
    EXPECT_TRUE(kGlow.GetEnable());
    SetGlowEffect(0);
    EXPECT_FALSE(kGlow.GetEnable());
    EXPECT_EQ(IsGlowEnabled(), 0);
    // kGlow lives on the stack, so it has to leave the registry before the test returns.
    EXPECT_TRUE(PropertyRegistry::Get().Unregister(&kGlow));
}

// Starts at 0xFF, which is neither on nor off, so a hook that was not called can be told from one
// called with 0. It is a global because the hook lambda captures nothing.
std::uint8_t g_ucOutlineApplied = 0xFF;

TEST(OptionSettersTest, OutlineGoesToTheToonSettingsAndTheCharacters) {
    // The setter returns the hook that was in place, which is kept so that it can be put back at
    // the end.
    ApplyOutlineHook pfnBefore =
        SetApplyOutlineHook([](std::uint8_t ucOn) { g_ucOutlineApplied = ucOn; });
    // Before the shader start-up there are no toon settings.
    SetCharacterOutline(0);
    EXPECT_EQ(GetGraphicOptionBlock().m_ucCharacterOutline, 0);
    EXPECT_EQ(g_ucOutlineApplied, 0);

    {
        MessageBoxCapture kBoxes(1);
        ASSERT_TRUE(InitShaders(nullptr));
    }
    // Stops the test here if start-up left no toon settings, as the lines below dereference the
    // pointer.
    ASSERT_NE(GetToonExtraData(), nullptr);
    SetCharacterOutline(0);
    EXPECT_FALSE(GetToonExtraData()->m_bOn);
    SetCharacterOutline(1);
    EXPECT_TRUE(GetToonExtraData()->m_bOn);
    EXPECT_EQ(g_ucOutlineApplied, 1);
    ReleaseShaders();

    SetApplyOutlineHook(pfnBefore);
    // The earlier hook is back, so this 0 must not arrive in the variable, which keeps the 1 from
    // before.
    SetCharacterOutline(0);
    EXPECT_EQ(g_ucOutlineApplied, 1);
    GetGraphicOptionBlock() = OptionBlock();
}

// The seeds of the option-file fuzz target, written into $OPTION_FUZZ_SEEDS when it is set
// (fuzz/seeds/option_files holds what this wrote).
TEST(OptionFilesSeedTest, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("OPTION_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        // GTEST_SKIP returns from the test, so pcFolder is not null below.
        GTEST_SKIP() << "OPTION_FUZZ_SEEDS is not set";
    }
    OptionBlock kDistances;
    // 100 differs from the forced near distance of 200, and the spare byte is not zero. This seed
    // is accepted by the stamp check and then has its distance replaced.
    kDistances.m_fCharacterNearDistance = 100.0f;
    kDistances.m_kStamp.ucSpare = 0x7F;
    SoundOptionBlock kSound;
    kSound.m_uiMasterVolume = 7;
    // The seeds cover a whole block, a changed value, a cut block, a wrong stamp and a stamp with
    // nothing after it, for the loaders' different branches.
    const struct {
        const char* pcName;
        std::string kBytes;
    } akSeeds[] = {
        {"option-default.mco", BytesOf(OptionBlock())},
        {"option-distances.mco", BytesOf(kDistances)},
        {"option-short.mco", BytesOf(OptionBlock()).substr(0, 40)},
        {"option-other-stamp.mco", Stamp(5, 3, 25, 0, 0) + BytesOf(OptionBlock()).substr(6)},
        {"sound-default.mco", BytesOf(SoundOptionBlock())},
        {"sound-volume.mco", BytesOf(kSound)},
        {"sound-stamp-21.mco", Stamp(6, 3, 21, 0, 0) + BytesOf(kSound).substr(6)},
        {"stamp-only.mco", Stamp(6, 3, 20, 0, 0)},
    };
    for (const auto& kSeed : akSeeds) {
        // Mode "wb" replaces an older seed of the same name but creates no folder, so the folder
        // has to exist already.
        std::FILE* pkFile = std::fopen((std::string(pcFolder) + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}

} // namespace
