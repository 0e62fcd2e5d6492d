// Handles: every sample, stream and 3D object call on a handle that names no live voice of its
// kind answers its documented default and leaves the live voices as they were.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/Mss.h"
#include "platform/sound/detail/MssLibrary.h"
#include "platform/sound/tests/SoundFixtures.h"

using namespace SoundFixtures;
using MssDetail::kObject3D;
using MssDetail::VoiceCall;
using MssDetail::VoiceKind;

namespace {

// Turns a plain number into a handle of any kind, which lets the tests pass values the library
// never gave out, or a handle of one kind to the calls of another.
template <typename H>
H AsHandle(std::uintptr_t uiValue) {
    return reinterpret_cast<H>(uiValue);
}

// The inverse of AsHandle: the handle's numeric value, for changing its bits, listing it with
// other kinds or printing it.
template <typename H>
std::uintptr_t ValueOf(H hHandle) {
    return reinterpret_cast<std::uintptr_t>(hHandle);
}

// One live voice of each kind, each set away from its defaults.
struct LiveVoices {
    // These are plain handles; the struct releases nothing. The listener is the session's own, and
    // the session's shutdown ends whatever is left.
    HSAMPLE h2D = nullptr;
    H3DSAMPLE h3D = nullptr;
    HSTREAM hStream = nullptr;
    H3DPOBJECT hListener = nullptr;
};

// Snapshot
//   Every value the calls read back from the live voices, in a fixed order.
std::vector<double> Snapshot(const LiveVoices& kLive) {
    // A double holds every 32-bit integer and float exactly, so two snapshots can be compared with
    // == and differ as soon as one value does. The test neither starts these voices nor renders,
    // so their positions stand still between snapshots.
    std::vector<double> kValues;
    F32 afValue[6] = {};
    S32 aiValue[2] = {};
    kValues.push_back(AIL_sample_status(kLive.h2D));
    kValues.push_back(AIL_sample_playback_rate(kLive.h2D));
    AIL_sample_volume_levels(kLive.h2D, &afValue[0], &afValue[1]);
    kValues.insert(kValues.end(), afValue, afValue + 2);
    AIL_sample_ms_position(kLive.h2D, &aiValue[0], &aiValue[1]);
    kValues.insert(kValues.end(), aiValue, aiValue + 2);

    kValues.push_back(AIL_3D_sample_status(kLive.h3D));
    kValues.push_back(AIL_3D_sample_volume(kLive.h3D));
    kValues.push_back(AIL_3D_sample_playback_rate(kLive.h3D));
    kValues.push_back(AIL_3D_sample_offset(kLive.h3D));
    kValues.push_back(AIL_3D_sample_effects_level(kLive.h3D));
    kValues.push_back(AIL_3D_sample_occlusion(kLive.h3D));
    kValues.push_back(AIL_3D_sample_obstruction(kLive.h3D));
    AIL_3D_sample_cone(kLive.h3D, &afValue[0], &afValue[1], &afValue[2]);
    kValues.insert(kValues.end(), afValue, afValue + 3);
    AIL_3D_sample_distances(kLive.h3D, &afValue[0], &afValue[1]);
    kValues.insert(kValues.end(), afValue, afValue + 2);

    // A 3D sample and a listener are both placeable objects, and the brace list compiles only
    // because their handles share one C++ type. The compiler therefore cannot tell them apart;
    // only the library's own check of the voice's kind can.
    for (H3DPOBJECT hObject : {kLive.h3D, kLive.hListener}) {
        AIL_3D_position(hObject, &afValue[0], &afValue[1], &afValue[2]);
        kValues.insert(kValues.end(), afValue, afValue + 3);
        AIL_3D_orientation(hObject, &afValue[0], &afValue[1], &afValue[2], &afValue[3], &afValue[4],
                           &afValue[5]);
        kValues.insert(kValues.end(), afValue, afValue + 6);
        AIL_3D_velocity(hObject, &afValue[0], &afValue[1], &afValue[2]);
        kValues.insert(kValues.end(), afValue, afValue + 3);
    }

    kValues.push_back(AIL_stream_status(kLive.hStream));
    kValues.push_back(AIL_stream_playback_rate(kLive.hStream));
    kValues.push_back(AIL_stream_position(kLive.hStream));
    AIL_stream_volume_levels(kLive.hStream, &afValue[0], &afValue[1]);
    kValues.insert(kValues.end(), afValue, afValue + 2);
    AIL_stream_ms_position(kLive.hStream, &aiValue[0], &aiValue[1]);
    kValues.insert(kValues.end(), aiValue, aiValue + 2);
    return kValues;
}

// SampleCallsOnUnknown
//   Every 2D sample call on h: the reads answer zeros and SMP_FREE, null outputs are skipped.
void SampleCallsOnUnknown(HSAMPLE h) {
    EXPECT_EQ(AIL_sample_status(h), SMP_FREE);
    EXPECT_EQ(AIL_sample_playback_rate(h), 0);
    // Starting at 9 shows that the call really wrote its zeros; outputs that began at 0 would pass
    // even if it wrote nothing.
    F32 afLevel[2] = {9.0f, 9.0f};
    AIL_sample_volume_levels(h, &afLevel[0], &afLevel[1]);
    EXPECT_EQ(afLevel[0], 0.0f);
    EXPECT_EQ(afLevel[1], 0.0f);
    AIL_sample_volume_levels(h, nullptr, nullptr);
    S32 aiMs[2] = {9, 9};
    AIL_sample_ms_position(h, &aiMs[0], &aiMs[1]);
    EXPECT_EQ(aiMs[0], 0);
    EXPECT_EQ(aiMs[1], 0);
    AIL_sample_ms_position(h, nullptr, nullptr);

    // The setters return nothing, so their effect is judged by the caller's snapshot. The level
    // and rate differ from those of the live 2D sample (0.1 against 0.25 and 0.5, 8000 against
    // 11025), so a write that reached it would show.
    AIL_set_sample_volume_levels(h, 0.1f, 0.1f);
    AIL_set_sample_playback_rate(h, 8000);
    AIL_set_sample_loop_count(h, 7);
    AIL_set_sample_position(h, 4);
    AIL_set_sample_ms_position(h, 5);
    AIL_start_sample(h);
    AIL_stop_sample(h);
    // Release goes last: had it hit a live voice, the next snapshot would read that voice as
    // SMP_FREE.
    AIL_release_sample_handle(h);
}

// ThreeDSampleCallsOnUnknown
//   Every 3D sample call on h; pvWav is an image a live 3D sample would take.
void ThreeDSampleCallsOnUnknown(H3DSAMPLE h, const void* pvWav) {
    // pvWav is a valid image, so the 0 can only be the answer to the handle, not to the data.
    EXPECT_EQ(AIL_set_3D_sample_file(h, pvWav), 0);
    EXPECT_EQ(AIL_3D_sample_status(h), SMP_FREE);
    EXPECT_EQ(AIL_3D_sample_volume(h), 0.0f);
    EXPECT_EQ(AIL_3D_sample_playback_rate(h), 0);
    EXPECT_EQ(AIL_3D_sample_offset(h), 0u);
    EXPECT_EQ(AIL_3D_sample_effects_level(h), 0.0f);
    EXPECT_EQ(AIL_3D_sample_occlusion(h), 0.0f);
    EXPECT_EQ(AIL_3D_sample_obstruction(h), 0.0f);
    F32 afValue[3] = {9.0f, 9.0f, 9.0f};
    AIL_3D_sample_cone(h, &afValue[0], &afValue[1], &afValue[2]);
    EXPECT_EQ(afValue[0], 0.0f);
    EXPECT_EQ(afValue[1], 0.0f);
    EXPECT_EQ(afValue[2], 0.0f);
    AIL_3D_sample_cone(h, nullptr, nullptr, nullptr);
    // The cone call has just zeroed these two, so they are set to 9 again before the distances are
    // read.
    afValue[0] = afValue[1] = 9.0f;
    AIL_3D_sample_distances(h, &afValue[0], &afValue[1]);
    EXPECT_EQ(afValue[0], 0.0f);
    EXPECT_EQ(afValue[1], 0.0f);
    AIL_3D_sample_distances(h, nullptr, nullptr);

    // The values differ from the ones the test gives its live 3D sample, for example offset 4
    // against 100 and distances 30 and 3 against 50 and 5, so a misdirected write changes the
    // snapshot.
    AIL_set_3D_sample_volume(h, 0.1f);
    AIL_set_3D_sample_playback_rate(h, 8000);
    AIL_set_3D_sample_offset(h, 4);
    AIL_set_3D_sample_loop_count(h, 7);
    AIL_set_3D_sample_cone(h, 10.0f, 20.0f, 0.1f);
    AIL_set_3D_sample_distances(h, 30.0f, 3.0f);
    AIL_set_3D_sample_effects_level(h, 0.1f);
    AIL_set_3D_sample_occlusion(h, 0.1f);
    AIL_set_3D_sample_obstruction(h, 0.1f);
    AIL_start_3D_sample(h);
    AIL_stop_3D_sample(h);
    AIL_release_3D_sample_handle(h);
}

// ObjectCallsOnUnknown
//   Every placement call on h: the position and velocity read zeros, the orientation a fresh
//   object's.
void ObjectCallsOnUnknown(H3DPOBJECT h) {
    F32 afPosition[3] = {9.0f, 9.0f, 9.0f};
    F32 afOrientation[6] = {9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f};
    F32 afVelocity[3] = {9.0f, 9.0f, 9.0f};
    AIL_3D_position(h, &afPosition[0], &afPosition[1], &afPosition[2]);
    AIL_3D_orientation(h, &afOrientation[0], &afOrientation[1], &afOrientation[2],
                       &afOrientation[3], &afOrientation[4], &afOrientation[5]);
    AIL_3D_velocity(h, &afVelocity[0], &afVelocity[1], &afVelocity[2]);
    for (F32 fValue : afPosition) {
        EXPECT_EQ(fValue, 0.0f);
    }
    // The orientation reads as a fresh object's: facing +z with +y up.
    const F32 afFresh[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    // Compares the face vector first and the up vector second. Zeros would be wrong here, since
    // they describe no direction at all.
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(afOrientation[i], afFresh[i]) << i;
    }
    for (F32 fValue : afVelocity) {
        EXPECT_EQ(fValue, 0.0f);
    }
    AIL_3D_position(h, nullptr, nullptr, nullptr);
    AIL_3D_orientation(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    AIL_3D_velocity(h, nullptr, nullptr, nullptr);

    // Position 1, 2, 3 matches neither the live 3D sample at 4, 5, 6 nor the listener at -1, -2,
    // -3, so moving either would be seen.
    AIL_set_3D_position(h, 1.0f, 2.0f, 3.0f);
    AIL_set_3D_orientation(h, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    AIL_set_3D_velocity_vector(h, 1.0f, 2.0f, 3.0f);
    // Closing must also respect the handle: given some other voice's handle, it may end neither
    // that voice nor the live listener.
    AIL_close_3D_listener(h);
}

// StreamCallsOnUnknown
//   Every stream call on h: the reads answer zeros and SMP_FREE.
void StreamCallsOnUnknown(HSTREAM h) {
    EXPECT_EQ(AIL_stream_status(h), static_cast<S32>(SMP_FREE));
    EXPECT_EQ(AIL_stream_playback_rate(h), 0);
    EXPECT_EQ(AIL_stream_position(h), 0);
    F32 afLevel[2] = {9.0f, 9.0f};
    AIL_stream_volume_levels(h, &afLevel[0], &afLevel[1]);
    EXPECT_EQ(afLevel[0], 0.0f);
    EXPECT_EQ(afLevel[1], 0.0f);
    AIL_stream_volume_levels(h, nullptr, nullptr);
    S32 aiMs[2] = {9, 9};
    AIL_stream_ms_position(h, &aiMs[0], &aiMs[1]);
    EXPECT_EQ(aiMs[0], 0);
    EXPECT_EQ(aiMs[1], 0);
    AIL_stream_ms_position(h, nullptr, nullptr);

    // As with the samples, the levels and the rate differ from the live stream's (0.5 and 0.25,
    // 44100), as does position 4 from its 200.
    AIL_set_stream_volume_levels(h, 0.1f, 0.1f);
    AIL_set_stream_playback_rate(h, 8000);
    AIL_set_stream_loop_count(h, 7);
    AIL_set_stream_position(h, 4);
    AIL_set_stream_ms_position(h, 5);
    AIL_start_stream(h);
    // Pauses and then resumes, because resuming is a second way to set a stream going; either
    // would show in the live stream's status.
    AIL_pause_stream(h, 1);
    AIL_pause_stream(h, 0);
    AIL_close_stream(h);
}

TEST(SoundHandleTest, UnknownHandlesAnswerTheirDefaultsAndTouchNothing) {
    Session kSession;
    const std::string kWav = PcmWav(Ramp(4000), 1, 22050);
    void* pvWav = kSession.Block(kWav);
    const std::string kPath = kSession.WriteFile("stream.wav", kWav);

    // Handles that were live once: their slots are free (and may be taken again below).
    HSAMPLE hReleased2D = AIL_allocate_file_sample(kSession.hDriver, pvWav, 0);
    H3DSAMPLE hReleased3D = AIL_allocate_3D_sample_handle(kSession.hProvider);
    HSTREAM hClosedStream = AIL_open_stream(kSession.hDriver, kPath.c_str(), 0);
    ASSERT_NE(hReleased2D, nullptr);
    ASSERT_NE(hReleased3D, nullptr);
    ASSERT_NE(hClosedStream, nullptr);
    // All three are released before the live voices are made, so the new ones may land in the same
    // slots. An old handle must then still miss, although its slot is in use again.
    AIL_release_sample_handle(hReleased2D);
    AIL_release_3D_sample_handle(hReleased3D);
    AIL_close_stream(hClosedStream);

    LiveVoices kLive;
    kLive.h2D = AIL_allocate_file_sample(kSession.hDriver, pvWav, 0);
    kLive.h3D = AIL_allocate_3D_sample_handle(kSession.hProvider);
    kLive.hStream = AIL_open_stream(kSession.hDriver, kPath.c_str(), 0);
    kLive.hListener = kSession.hListener;
    ASSERT_NE(kLive.h2D, nullptr);
    ASSERT_NE(kLive.h3D, nullptr);
    ASSERT_NE(kLive.hStream, nullptr);
    ASSERT_NE(kLive.hListener, nullptr);
    // The 3D sample starts without data, unlike the 2D sample and the stream, which get theirs
    // when they are made; the offset set below needs an image to point into.
    ASSERT_EQ(AIL_set_3D_sample_file(kLive.h3D, pvWav), 1);
    AIL_set_sample_volume_levels(kLive.h2D, 0.25f, 0.5f);
    AIL_set_sample_playback_rate(kLive.h2D, 11025);
    AIL_set_sample_ms_position(kLive.h2D, 20);
    AIL_set_3D_sample_volume(kLive.h3D, 0.75f);
    AIL_set_3D_sample_playback_rate(kLive.h3D, 16000);
    AIL_set_3D_sample_offset(kLive.h3D, 100);
    AIL_set_3D_sample_cone(kLive.h3D, 90.0f, 180.0f, 0.5f);
    AIL_set_3D_sample_distances(kLive.h3D, 50.0f, 5.0f);
    AIL_set_3D_sample_effects_level(kLive.h3D, 0.25f);
    AIL_set_3D_sample_occlusion(kLive.h3D, 0.5f);
    AIL_set_3D_sample_obstruction(kLive.h3D, 0.75f);
    AIL_set_3D_position(kLive.h3D, 4.0f, 5.0f, 6.0f);
    AIL_set_3D_velocity_vector(kLive.h3D, 0.5f, 0.0f, -0.5f);
    AIL_set_3D_position(kLive.hListener, -1.0f, -2.0f, -3.0f);
    AIL_set_3D_orientation(kLive.hListener, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    AIL_set_stream_volume_levels(kLive.hStream, 0.5f, 0.25f);
    AIL_set_stream_playback_rate(kLive.hStream, 44100);
    AIL_set_stream_position(kLive.hStream, 200);
    // Taken once all settings are in place; each handle tried below is checked against this one
    // snapshot, so changes cannot add up or cancel out unnoticed.
    const std::vector<double> kBefore = Snapshot(kLive);

    // Handles of no live voice: null, released ones, one past 32 bits (over a live voice's id)
    // and one whose slot never held a voice.
    const std::vector<std::uintptr_t> kNoVoice = {
        0,
        ValueOf(hReleased2D),
        ValueOf(hReleased3D),
        ValueOf(hClosedStream),
        (std::uintptr_t{1} << 32) | ValueOf(kLive.h2D),
        (std::uintptr_t{5} << 8) | 200u,
    };
    enum class Kind { Sample2D, Sample3D, Object3D, Stream };
    const struct {
        Kind eKind;
        const char* pcKind;
        // Live handles that belong to other kinds. The 3D object row leaves out the 3D sample and
        // the listener because both are objects, while the 3D sample row includes the listener,
        // which sample calls must not accept.
        std::vector<std::uintptr_t> kOtherKinds;
    } akKinds[] = {
        {Kind::Sample2D,
         "2D sample",
         {ValueOf(kLive.h3D), ValueOf(kLive.hStream), ValueOf(kLive.hListener)}},
        {Kind::Sample3D,
         "3D sample",
         {ValueOf(kLive.h2D), ValueOf(kLive.hStream), ValueOf(kLive.hListener)}},
        {Kind::Object3D, "3D object", {ValueOf(kLive.h2D), ValueOf(kLive.hStream)}},
        {Kind::Stream,
         "stream",
         {ValueOf(kLive.h2D), ValueOf(kLive.h3D), ValueOf(kLive.hListener)}},
    };
    for (const auto& kKind : akKinds) {
        // Each kind gets the six handles of no voice plus its own list: nine values for the
        // samples and the stream, eight for 3D objects. Released handles are thus also tried on
        // calls of kinds they never had.
        std::vector<std::uintptr_t> kUnknown = kNoVoice;
        kUnknown.insert(kUnknown.end(), kKind.kOtherKinds.begin(), kKind.kOtherKinds.end());
        for (std::uintptr_t uiValue : kUnknown) {
            // The trace prints the handle in decimal, so the one built from 5 and 200 appears as 5
            // * 256 + 200 = 1480.
            SCOPED_TRACE(std::string(kKind.pcKind) + " handle " + std::to_string(uiValue));
            switch (kKind.eKind) {
            case Kind::Sample2D:
                SampleCallsOnUnknown(AsHandle<HSAMPLE>(uiValue));
                break;
            case Kind::Sample3D:
                ThreeDSampleCallsOnUnknown(AsHandle<H3DSAMPLE>(uiValue), pvWav);
                break;
            case Kind::Object3D:
                ObjectCallsOnUnknown(AsHandle<H3DPOBJECT>(uiValue));
                break;
            case Kind::Stream:
                StreamCallsOnUnknown(AsHandle<HSTREAM>(uiValue));
                break;
            }
            // Comparing after each single value, inside its trace, ties a change to the handle
            // that caused it.
            EXPECT_EQ(Snapshot(kLive), kBefore);
        }
    }
    // The 3D object calls do reach the live 3D sample; the listener closes through its own call.
    F32 afPosition[3] = {};
    // The counter-check to the loop: with a valid handle the same call returns the 5 set above, so
    // the zeros seen before were not its only answer.
    AIL_3D_position(kLive.h3D, &afPosition[0], &afPosition[1], &afPosition[2]);
    EXPECT_EQ(afPosition[1], 5.0f);
    AIL_close_3D_listener(kLive.hListener);
    AIL_3D_position(kLive.hListener, &afPosition[0], &afPosition[1], &afPosition[2]);
    // The variable held 5 before this read and the listener stood at -2, so 0 means that the
    // closed handle now gets the default.
    EXPECT_EQ(afPosition[1], 0.0f);
}

// LockTakenElsewhere
//   Whether another thread finds the library's lock taken.
bool LockTakenElsewhere() {
    bool bTaken = false;
    // The check needs a second thread, because calling try_lock on a std::mutex the same thread
    // already holds is undefined. try_lock does not wait, so a held lock gives an answer instead
    // of a hang.
    std::thread kOther([&bTaken] {
        std::mutex& kMutex = MssDetail::Library().kMutex;
        bTaken = !kMutex.try_lock();
        // If the attempt succeeded, this thread now owns the mutex and must give it back before it
        // ends, or the next library call would block.
        if (!bTaken) {
            kMutex.unlock();
        }
    });
    // Joining before the read makes bTaken final and keeps the captured reference valid for as
    // long as the thread runs.
    kOther.join();
    return bTaken;
}

TEST(SoundHandleTest, VoiceCallHoldsTheLockAndFindsOnlyTheVoiceOfItsKind) {
    Session kSession;
    void* pvWav = kSession.Block(PcmWav(Ramp(100), 1, 22050));
    HSAMPLE h2D = AIL_allocate_file_sample(kSession.hDriver, pvWav, 0);
    H3DSAMPLE h3D = AIL_allocate_3D_sample_handle(kSession.hProvider);
    ASSERT_NE(h2D, nullptr);
    ASSERT_NE(h3D, nullptr);

    // Shows that the lock starts out free, so the check inside the scope below measures the
    // VoiceCall and not something left over.
    EXPECT_FALSE(LockTakenElsewhere());
    {
        // The lock is held from construction to the end of the scope. The mutex is not recursive,
        // so a second VoiceCall on this thread would never get past it; the checks inside use only
        // this object and the helper thread.
        VoiceCall kCall(h2D, VoiceKind::Sample2D);
        EXPECT_NE(kCall.GetVoice(), nullptr);
        EXPECT_EQ(&kCall.GetLibrary(), &MssDetail::Library());
        EXPECT_TRUE(LockTakenElsewhere());
    }
    EXPECT_FALSE(LockTakenElsewhere());

    // Each kind finds its own voices only; a 3D object is a 3D sample or the listener.
    const struct {
        const char* pcName;
        std::uintptr_t uiHandle;
        VoiceKind eKind;
        bool bFound;
    } akCases[] = {
        {"2D sample as 2D", ValueOf(h2D), VoiceKind::Sample2D, true},
        {"2D sample as 3D", ValueOf(h2D), VoiceKind::Sample3D, false},
        {"2D sample as stream", ValueOf(h2D), VoiceKind::Stream, false},
        {"3D sample as 3D", ValueOf(h3D), VoiceKind::Sample3D, true},
        {"3D sample as 2D", ValueOf(h3D), VoiceKind::Sample2D, false},
        {"listener as listener", ValueOf(kSession.hListener), VoiceKind::Listener, true},
        {"listener as 3D sample", ValueOf(kSession.hListener), VoiceKind::Sample3D, false},
        {"null", 0, VoiceKind::Sample2D, false},
        {"past 32 bits", (std::uintptr_t{1} << 32) | ValueOf(h2D), VoiceKind::Sample2D, false},
    };
    // kCall ends with each pass and frees the lock for the next one. Every value is cast to
    // HSAMPLE whatever it names, so only eKind can decide whether a voice is found.
    for (const auto& kCase : akCases) {
        VoiceCall kCall(AsHandle<HSAMPLE>(kCase.uiHandle), kCase.eKind);
        EXPECT_EQ(kCall.GetVoice() != nullptr, kCase.bFound) << kCase.pcName;
    }
    // kObject3D accepts two kinds at once, so both the sample and the listener are found while the
    // 2D sample is not. Each temporary VoiceCall gives up the lock when its statement ends.
    EXPECT_NE(VoiceCall(h3D, kObject3D).GetVoice(), nullptr);
    EXPECT_NE(VoiceCall(kSession.hListener, kObject3D).GetVoice(), nullptr);
    EXPECT_EQ(VoiceCall(AsHandle<H3DPOBJECT>(ValueOf(h2D)), kObject3D).GetVoice(), nullptr);

    // Releasing through a call of another kind frees nothing (the mixer's own release would
    // free any voice of the id); through its own kind the voice is gone.
    VoiceCall(AsHandle<HSAMPLE>(ValueOf(h3D)), VoiceKind::Sample2D).ReleaseVoice();
    // SMP_DONE, not SMP_FREE, shows that the 3D sample is still allocated after the release
    // through the wrong kind.
    EXPECT_EQ(AIL_3D_sample_status(h3D), SMP_DONE);
    {
        VoiceCall kCall(h3D, VoiceKind::Sample3D);
        // Releasing also clears the voice the call holds, so GetVoice answers null at once and the
        // second ReleaseVoice finds nothing to free.
        kCall.ReleaseVoice();
        EXPECT_EQ(kCall.GetVoice(), nullptr);
        kCall.ReleaseVoice();
    }
    // Asked only after the scope has closed, when the lock is free again. The 2D sample must still
    // read SMP_DONE, which shows that the release took just the one voice.
    EXPECT_EQ(AIL_3D_sample_status(h3D), SMP_FREE);
    EXPECT_EQ(AIL_sample_status(h2D), SMP_DONE);
}

} // namespace
