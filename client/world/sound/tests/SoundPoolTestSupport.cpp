/*
 * Starts the audio on a private sound folder before each test and puts the process-wide master
 * volume and client directories back afterwards. The helpers write fixtures into that folder, give
 * pools sources from the shared budget and render the mix.
 */
#include "client/world/sound/tests/SoundPoolTestSupport.h"

#include <algorithm>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "platform/sound/tests/SoundFixtures.h"

void SoundPoolTest::SetUp() {
    AudioTest::SetUp();
    ASSERT_TRUE(m_kFolder.MakeFolder("ResSound"));
    InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
    ASSERT_TRUE(StartSound());
    m_kBudget = SoundSourceBudget(System(), 100);
}

void SoundPoolTest::TearDown() {
    SoundPool::SetMasterVolume(1.0f);
    // Pools local to a test body are destroyed before this runs, so a count above zero means one
    // outlived its test.
    EXPECT_EQ(SoundPool::GetPoolCount(), 0u);
    InitClientDirectories();
    AudioTest::TearDown();
}

void SoundPoolTest::WriteSound(const char* pcName, std::size_t uiFrames) {
    std::string kRelative = std::string("ResSound/") + pcName;
    std::replace(kRelative.begin(), kRelative.end(), '\\', '/');
    WriteFile(kRelative, ConstantWav(uiFrames));
}

bool SoundPoolTest::Ready(SoundPool& kPool, std::uint32_t uiCapacity) {
    const bool bGranted = kPool.Init(m_kBudget, uiCapacity);
    kPool.SetEnabled(true);
    return bGranted;
}

double SoundPoolTest::MixLevel() const {
    const std::vector<std::int16_t> kOut = Render(4410);
    return SoundFixtures::Rms(kOut, 0, 441, 4410) / kFullLevel;
}

void SoundPoolTest::PlayOut(std::size_t uiFrames) const {
    Render(uiFrames);
}
