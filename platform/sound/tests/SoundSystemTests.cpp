// Start-up and shut-down, the output device, the provider and its settings, and the listener.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/sound/Mss.h"
#include "platform/sound/MssOutput.h"
#include "platform/sound/tests/SoundFixtures.h"
#include "platform/system/ClientPath.h"

using namespace SoundFixtures;

namespace {

// The SDL audio driver for one test, restored afterwards.
class AudioDriverScope {
public:
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned.
    explicit AudioDriverScope(const char* pcDriver) {
        const char* pcOld = std::getenv("SDL_AUDIODRIVER");
        m_bHad = pcOld != nullptr;
        m_kOld = m_bHad ? pcOld : "";
        setenv("SDL_AUDIODRIVER", pcDriver, 1);
    }
    ~AudioDriverScope() {
        // An unset variable and one set to empty text are different states, so m_bHad, not the
        // text, decides between setting and unsetting.
        if (m_bHad) {
            setenv("SDL_AUDIODRIVER", m_kOld.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    bool m_bHad = false;
    std::string m_kOld;
};

// The dummy driver lets SDL open a device without sound hardware. The handle and the rate are read
// while the device is open and again after two shutdowns, so the test shows both that the state is
// cleared and that the second call does no harm.
TEST(SoundSystemTest, QuickStartupOpensTheDeviceAndShutdownIsHarmlessAgain) {
    AudioDriverScope kDriver("dummy");
    AIL_set_redist_directory("client/miles");
    EXPECT_EQ(AIL_startup(), 1);
    ASSERT_NE(AIL_quick_startup(1, 0, 0, 0, 0), 0);
    HDIGDRIVER hDriver = nullptr;
    AIL_quick_handles(&hDriver, nullptr, nullptr);
    EXPECT_NE(hDriver, nullptr);
    EXPECT_GT(MssOutputRate(), 0u);
    // Only the deviceless output renders on demand.
    std::int16_t asFrames[4] = {};
    EXPECT_EQ(MssRenderOutput(asFrames, 2), 0u);
    AIL_waveOutClose(hDriver);
    AIL_quick_shutdown();
    AIL_shutdown();
    AIL_shutdown();
    // hDriver still holds the handle from the first call, so a null here proves that the call
    // wrote its result.
    AIL_quick_handles(&hDriver, nullptr, nullptr);
    EXPECT_EQ(hDriver, nullptr);
    EXPECT_EQ(MssOutputRate(), 0u);
}

// An SDL driver name that does not exist makes opening the device fail. Quick start-up then
// answers 0 and leaves an error text, while the provider can still be listed but refuses to open.
TEST(SoundSystemTest, QuickStartupAnswersZeroWithoutAnAudioDevice) {
    AudioDriverScope kDriver("no-such-audio-driver");
    AIL_startup();
    EXPECT_EQ(AIL_quick_startup(1, 0, 0, 0, 0), 0);
    EXPECT_NE(std::strlen(AIL_last_error()), 0u);
    // A non-null marker, never dereferenced here, so that the null below must come from
    // AIL_quick_handles.
    HDIGDRIVER hDriver = reinterpret_cast<HDIGDRIVER>(1);
    AIL_quick_handles(&hDriver, nullptr, nullptr);
    EXPECT_EQ(hDriver, nullptr);
    HPROENUM uiNext = HPROENUM_FIRST;
    HPROVIDER hProvider = nullptr;
    char* pcName = nullptr;
    ASSERT_EQ(AIL_enumerate_3D_providers(&uiNext, &hProvider, &pcName), 1);
    EXPECT_EQ(AIL_open_3D_provider(hProvider), M3D_NOTINIT);
    AIL_shutdown();
    AIL_shutdown();
}

// The name passed to MssUseProviderName outlives each loop turn, so the null row has to come last:
// it puts the library's own name back before the test ends.
TEST(SoundSystemTest, TheProviderListCanNameAnotherProviderOrNone) {
    const struct {
        const char* pcListed;   // null: the library's own name
        const char* pcExpected; // null: nothing listed
    } kCases[] = {
        {"Another 3D Provider", "Another 3D Provider"},
        {"", nullptr},
        {nullptr, "Miles Fast 2D Positional Audio"},
    };
    for (const auto& kCase : kCases) {
        MssUseProviderName(kCase.pcListed);
        HPROENUM uiNext = HPROENUM_FIRST;
        HPROVIDER hProvider = nullptr;
        char* pcName = nullptr;
        const S32 iListed = AIL_enumerate_3D_providers(&uiNext, &hProvider, &pcName);
        // Gives the null row a readable label in failure messages.
        const char* pcLabel = kCase.pcListed ? kCase.pcListed : "(own)";
        if (kCase.pcExpected) {
            ASSERT_EQ(iListed, 1) << pcLabel;
            EXPECT_STREQ(pcName, kCase.pcExpected) << pcLabel;
            // uiNext carries the position from the first call, so the second call finds the end of
            // the one-entry list.
            EXPECT_EQ(AIL_enumerate_3D_providers(&uiNext, &hProvider, &pcName), 0) << pcLabel;
        } else {
            EXPECT_EQ(iListed, 0) << pcLabel;
        }
    }
}

// Walks one open provider through its speaker type, room type and sample limit. A refused value
// must leave the earlier one in place, so most refusals are followed by a read.
TEST(SoundSystemTest, OneProviderWithItsSettings) {
    Session kSession;
    HPROENUM uiNext = HPROENUM_FIRST;
    HPROVIDER hProvider = nullptr;
    char* pcName = nullptr;
    ASSERT_EQ(AIL_enumerate_3D_providers(&uiNext, &hProvider, &pcName), 1);
    EXPECT_NE(std::strstr(pcName, "Miles Fast 2D Positional Audio"), nullptr);
    EXPECT_EQ(hProvider, kSession.hProvider);
    EXPECT_EQ(AIL_enumerate_3D_providers(&uiNext, &hProvider, &pcName), 0);
    EXPECT_EQ(AIL_open_3D_provider(hProvider), M3D_NOERR);
    EXPECT_NE(AIL_open_3D_provider(nullptr), M3D_NOERR);

    // Speaker types: the stereo ones read back; the best of 5 down to 0 is headphones.
    const struct {
        S32 iType;
        bool bAccepted;
    } akSpeakers[] = {{AIL_3D_2_SPEAKER, true},
                      {AIL_3D_71_SPEAKER, false},
                      {AIL_3D_HEADPHONE, true},
                      {AIL_3D_SURROUND, false},
                      {7, false}};
    for (const auto& kCase : akSpeakers) {
        // Read before the set, since a refused type must leave the current one standing: surround
        // and 7 both come after headphones and must still read back as headphones.
        const S32 iBefore = AIL_3D_speaker_type(hProvider);
        AIL_set_3D_speaker_type(hProvider, kCase.iType);
        EXPECT_EQ(AIL_3D_speaker_type(hProvider), kCase.bAccepted ? kCase.iType : iBefore)
            << kCase.iType;
    }
    S32 iBest = -1;
    // Tries the types from the highest down and stops at the first that reads back as set, the way
    // a caller finds the best type on offer.
    for (S32 iType = 5; iType >= 0 && iBest < 0; --iType) {
        AIL_set_3D_speaker_type(hProvider, iType);
        iBest = AIL_3D_speaker_type(hProvider) == iType ? iType : -1;
    }
    EXPECT_EQ(iBest, AIL_3D_HEADPHONE);

    AIL_set_3D_room_type(hProvider, 7);
    EXPECT_EQ(AIL_3D_room_type(hProvider), 7);
    // A negative room type is ignored, so the 7 set before it remains.
    AIL_set_3D_room_type(hProvider, -3);
    EXPECT_EQ(AIL_3D_room_type(hProvider), 7);
    EXPECT_EQ(AIL_3D_room_type(nullptr), -1);

    // The sample limit is an attribute and a preference.
    S32 iLimit = 0;
    AIL_3D_provider_attribute(hProvider, kMssMaxSamplesName, &iLimit);
    EXPECT_EQ(iLimit, 64);
    const S32 iTwo = 2;
    const S32 iTooMany = 65;
    EXPECT_EQ(AIL_set_3D_provider_preference(hProvider, kMssMaxSamplesName, &iTwo), 1);
    // 65 is one above the limit of 64 and is refused rather than clamped, which is why the limit
    // read below is 2.
    EXPECT_EQ(AIL_set_3D_provider_preference(hProvider, kMssMaxSamplesName, &iTooMany), 0);
    EXPECT_EQ(AIL_set_3D_provider_preference(hProvider, "Unknown", &iTwo), 0);
    AIL_3D_provider_attribute(hProvider, kMssMaxSamplesName, &iLimit);
    EXPECT_EQ(iLimit, 2);
    H3DSAMPLE hFirst = AIL_allocate_3D_sample_handle(hProvider);
    H3DSAMPLE hSecond = AIL_allocate_3D_sample_handle(hProvider);
    EXPECT_NE(hFirst, nullptr);
    EXPECT_NE(hSecond, nullptr);
    // Both places under the limit of 2 are taken, so the third request gets null until hFirst is
    // released.
    EXPECT_EQ(AIL_allocate_3D_sample_handle(hProvider), nullptr);
    AIL_release_3D_sample_handle(hFirst);
    EXPECT_NE(AIL_allocate_3D_sample_handle(hProvider), nullptr);
    AIL_set_3D_provider_preference(hProvider, kMssMaxSamplesName, &iTooMany);
    const S32 iAll = 64;
    // Returns the limit to the 64 it started with, after the refused 65 left it at 2.
    AIL_set_3D_provider_preference(hProvider, kMssMaxSamplesName, &iAll);
    EXPECT_EQ(AIL_set_3D_sample_preference(hSecond, "Any", &iAll), 0);

    // hSecond and the handle allocated after hFirst's release are still held here, so a count of 0
    // shows that closing the provider drops its samples.
    AIL_close_3D_provider(hProvider);
    EXPECT_EQ(AIL_active_3D_sample_count(hProvider), 0);
    EXPECT_EQ(AIL_open_3D_listener(hProvider), nullptr);
}

// Opening the listener twice gives the same object, and only closing it makes the next open return
// a new one. The values set are exact in binary floating point, so they can be compared for
// equality.
TEST(SoundSystemTest, ListenerIsOnePlacedObject) {
    Session kSession;
    ASSERT_NE(kSession.hListener, nullptr);
    EXPECT_EQ(AIL_open_3D_listener(kSession.hProvider), kSession.hListener);
    // Filled with 9, which no check expects, so that a value left unwritten shows up.
    F32 afValue[6] = {9, 9, 9, 9, 9, 9};
    AIL_3D_orientation(kSession.hListener, &afValue[0], &afValue[1], &afValue[2], &afValue[3],
                       &afValue[4], &afValue[5]);
    EXPECT_EQ(afValue[2], 1.0f); // facing +z
    EXPECT_EQ(afValue[4], 1.0f); // up +y
    AIL_set_3D_position(kSession.hListener, 5.0f, 6.0f, -7.0f);
    AIL_3D_position(kSession.hListener, &afValue[0], &afValue[1], &afValue[2]);
    EXPECT_EQ(afValue[0], 5.0f);
    EXPECT_EQ(afValue[2], -7.0f);
    AIL_set_3D_velocity_vector(kSession.hListener, 1.0f, 0.0f, -0.5f);
    AIL_3D_velocity(kSession.hListener, &afValue[0], &afValue[1], &afValue[2]);
    EXPECT_EQ(afValue[2], -0.5f);
    AIL_close_3D_listener(kSession.hListener);
    // Reads through the closed handle on purpose. afValue[0] last received the velocity's 1.0, so
    // the 0 expected next has to be written by this call.
    AIL_3D_position(kSession.hListener, &afValue[0], &afValue[1], &afValue[2]);
    EXPECT_EQ(afValue[0], 0.0f);
    H3DPOBJECT hAgain = AIL_open_3D_listener(kSession.hProvider);
    EXPECT_NE(hAgain, nullptr);
    EXPECT_NE(hAgain, kSession.hListener);
}

TEST(SoundSystemTest, InterfaceSoundThroughATwoDimensionalSample) {
    // What the game's sound layer does with an interface file: read it, allocate, set, play.
    Session kSession;
    // Written in mixed case with forward slashes and read back below in lower case with
    // backslashes, so the read depends on the case-blind path mapping.
    kSession.WriteFile("Sound/UI/Click.wav",
                       PcmWav(Sine(2205, 1, 22050, 800.0f, 10000.0f), 1, 22050));
    ASSERT_TRUE(SetClientFolder(kSession.kFolder.Path().c_str()));
    void* pvData = AIL_file_read("sound\\ui\\click.wav", nullptr);
    // Goes back to the default folder before the result is checked, so a failed read does not
    // leave later tests with this session's folder.
    SetClientFolder(nullptr);
    ASSERT_NE(pvData, nullptr);
    HSAMPLE h = AIL_allocate_file_sample(kSession.hDriver, pvData, 0);
    ASSERT_NE(h, nullptr);
    AIL_set_sample_volume_levels(h, 0.7f, 0.7f);
    // 50 ms at 22050 Hz is 1102.5 frames, which is cut to frame 1102 of 2205.
    AIL_set_sample_ms_position(h, 50);
    AIL_set_sample_loop_count(h, 1);
    AIL_start_sample(h);
    // From frame 1102 on, each of the 1103 frames left lasts two output frames.
    const std::vector<std::int16_t> kOut = kSession.Render(2205);
    // A sine's RMS is its peak divided by the square root of two, so 10000 at volume 0.7 gives
    // about 4950.
    EXPECT_NEAR(Rms(kOut, 0, 0, 2000), 10000.0 * 0.7 / std::sqrt(2.0), 200.0);
    EXPECT_EQ(AIL_sample_status(h), SMP_PLAYING);
    kSession.Render(1);
    EXPECT_EQ(AIL_sample_status(h), SMP_DONE);
    // The sample goes before its file data, so it can never refer to freed memory.
    AIL_release_sample_handle(h);
    AIL_mem_free_lock(pvData);

    // Closing the driver releases its samples.
    h = AIL_allocate_file_sample(kSession.hDriver,
                                 kSession.Block(PcmWav(Constant(10, 1, 1), 1, 8000)), 0);
    ASSERT_NE(h, nullptr);
    AIL_waveOutClose(kSession.hDriver);
    // The old handle can still be asked for its status after the close, and answers that it is
    // free.
    EXPECT_EQ(AIL_sample_status(h), SMP_FREE);
    EXPECT_EQ(AIL_allocate_file_sample(kSession.hDriver, nullptr, 0), nullptr);
}

} // namespace
