// The map ambience on the engine's audio over the deviceless output: the table read from the
// data folder, the emitters the player enters started and those left stopped, the plain slots
// and the positioned loops with handles of their own, the volume factors and a map change.

// Ahead of the sound library's headers, whose global U32 and F32 its column types would shadow.
#include "tools/tablewriter/TableWriter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/world/sound/AmbienceChannel.h"
#include "client/world/sound/tests/SoundPoolTestSupport.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/object/NiSystem.h"
#include "testkit/DebugOutputCapture.h"

namespace {

constexpr std::size_t kLoop = 44100; // a second

// One table record: the fields the channel reads, at their offsets.
struct Row {
    std::string kName;
    float fX = 0.0f;
    float fY = 0.0f;
    float fRadius = 0.0f;
    std::uint32_t uiVolume = 100;
    std::uint32_t uiKind = AmbienceEmitter::kKindPlain;
    // The loader takes a record only while this value lies strictly between -1e-5 and 1e-5; the
    // field test below pins both bounds.
    float fZero = 0.0f;
    std::size_t uiSize = 156; // the record's data, cut short when less
};

// Appends the fields in file order, so the order of these calls is the record layout. The last
// three values end at byte 156, which puts the volume at bytes 148 to 151 and the kind at 152 to
// 155.
std::vector<std::uint8_t> RowBytes(const Row& kRow) {
    TableRecord kRecord;
    kRecord.U32(1).Zeros(28).Text(kRow.kName, AmbienceChannel::kRecordNameSize);
    kRecord.Float(kRow.fX).Float(kRow.fY).Float(kRow.fRadius).Float(kRow.fZero);
    kRecord.U32(0).U32(kRow.uiVolume).U32(kRow.uiKind);
    std::vector<std::uint8_t> kBytes = kRecord.Data();
    // Cutting happens after the full record is built: a size of 155 takes one byte off the kind,
    // and 150 removes the kind and half the volume.
    kBytes.resize(kRow.uiSize);
    return kBytes;
}

// Null counts as not playing, so an empty slot or a failed PositionedSource lookup can be passed
// straight in.
bool IsPlaying(NiAudioSource* pkSource) {
    return pkSource && pkSource->GetStatus() == NiMilesSource::STATUS_PLAYING;
}

// Runs each test with a main character that the channel finds through the global pointer. Tests
// write sounds and a table, make a local channel ready, load the map and then drive it with Frame;
// emitters change state in the frame, not when the player is moved.
class AmbienceChannelTest : public SoundPoolTest {
protected:
    void SetUp() override {
        // The base fixture goes first here and last in TearDown, so the player exists only while
        // the audio set-up does.
        SoundPoolTest::SetUp();
        m_spPlayer = std::make_unique<MainChar>();
        g_PKMAINCHAR = m_spPlayer.get();
    }

    void TearDown() override {
        // Cleared before the player is deleted, so the global never points at a dead object.
        g_PKMAINCHAR = nullptr;
        m_spPlayer.reset();
        SoundPoolTest::TearDown();
    }

    // WriteTable
    //   The map's ambience table "<data dir>\AmbienceSound\<map>.brn" of the rows, scrambled as
    //   the game's tables are.
    void WriteTable(const char* pcMap, const std::vector<Row>& kRows,
                    std::uint32_t uiVersion = AmbienceChannel::kTableVersion) {
        TableWriter kWriter(uiVersion);
        kWriter.SetScrambled(true);
        for (const Row& kRow : kRows) {
            const std::vector<std::uint8_t> kBytes = RowBytes(kRow);
            // A failed assertion here leaves this helper only; the calling test runs on, without
            // the table having been written.
            ASSERT_TRUE(kWriter.AddRecordBytes(kBytes.data(), kBytes.size()));
        }
        const std::vector<std::uint8_t> kFile = kWriter.Build();
        // The string is built from the iterator range, not from a C string, because the table
        // holds zero bytes.
        WriteFile(std::string("ResSystem/AmbienceSound/") + pcMap + ".brn",
                  std::string(kFile.begin(), kFile.end()));
    }

    // Ready
    //   The channel initialised with the layer's 8 sources and enabled.
    void Ready(AmbienceChannel& kChannel) {
        // Eight is the smallest count the tests show Init accepting: three plain slots and five
        // positioned sources. Loading and playing also need the enabling that follows, since a new
        // pool starts disabled.
        ASSERT_TRUE(kChannel.Init(m_kBudget, 8));
        kChannel.SetEnabled(true);
    }

    // Frame
    //   The player placed at (x, y, z), then the layer's update of every pool.
    void Frame(float fX, float fY, float fZ = 0.0f) {
        // The move comes before the update, so the channel sees the new position in this very
        // frame. It goes through the fixture's own pointer and therefore works while the global is
        // null. The time passed is 0 in every frame, so no test depends on it advancing.
        m_spPlayer->GetRootNode()->SetTranslate(NiPoint3(fX, fY, fZ));
        SoundPool::UpdatePools(0.0f);
    }

    // PlayingSlots
    //   How many own slots hold a playing loop.
    static std::uint32_t PlayingSlots(const AmbienceChannel& kChannel) {
        std::uint32_t uiCount = 0;
        for (std::uint32_t i = 0; i < AmbienceChannel::kPlainSlots; i++) {
            // Counts loops that are heard, not slots in use: a slot holding a stopped source adds
            // 0.
            uiCount += IsPlaying(kChannel.GetCachedSource(i)) ? 1u : 0u;
        }
        return uiCount;
    }

    // PositionedSource
    //   The source of the positioned record with the handle; null when there is none.
    static NiAudioSource* PositionedSource(const AmbienceChannel& kChannel, std::int32_t iHandle) {
        // Looks up by handle, not by emitter, because the handle is the link an emitter keeps to
        // its record. The pointer returned is not owning; a test that checks a source after its
        // record has gone must hold a NiRefPtr.
        for (const AmbienceChannel::PositionedSound& kSound : kChannel.GetPositionedSounds()) {
            if (kSound.iHandle == iHandle) {
                return kSound.spSource;
            }
        }
        return nullptr;
    }

    // Owns the player; g_PKMAINCHAR merely borrows it.
    std::unique_ptr<MainChar> m_spPlayer;
};

// Covers how Init splits its count: 8 becomes 3 plain slots and 5 positioned sources, taking the
// budget from 100 to 92.
TEST_F(AmbienceChannelTest, InitTakesThreeOwnSlotsAndFivePositionedSources) {
    AmbienceChannel kChannel;
    // One source short of the minimum is refused, and the budget must still read 100 afterwards,
    // so a refusal costs the layer nothing.
    EXPECT_FALSE(kChannel.Init(m_kBudget, 7));
    EXPECT_EQ(m_kBudget.GetLeft(), 100u);
    ASSERT_TRUE(kChannel.Init(m_kBudget, 8));
    EXPECT_EQ(m_kBudget.GetLeft(), 92u);
    EXPECT_EQ(kChannel.GetCapacity(), 3u);
    EXPECT_EQ(kChannel.GetNameCount(), 3u);
    EXPECT_EQ(kChannel.GetPositionedPool().GetCapacity(), 5u);
    // The positioned pool may keep more sources loaded than it may play: 10 against 5.
    EXPECT_EQ(kChannel.GetPositionedPool().GetLoadedLimit(), 10u);
    for (std::uint32_t i = 0; i < 3; i++) {
        EXPECT_EQ(kChannel.GetSlotFactor(i), 0.0f);
    }
    // Enabling and stopping reach both parts.
    kChannel.SetEnabled(true);
    EXPECT_TRUE(kChannel.GetPositionedPool().IsEnabled());
    kChannel.SetEnabled(false);
    EXPECT_FALSE(kChannel.GetPositionedPool().IsEnabled());
    // Too few sources left: refused.
    AmbienceChannel kSecond;
    // Here the request is large enough but the budget is not: 6 left against 8 wanted.
    SoundSourceBudget kSmall(System(), 6);
    EXPECT_FALSE(kSecond.Init(kSmall, 8));
}

// Writes usable and unusable records into one table and checks that the usable ones come out as
// emitters, in table order and with their fields intact.
TEST_F(AmbienceChannelTest, TheTableGivesOneEmitterPerUsableRecordInOrder) {
    const std::string kFullName(AmbienceChannel::kRecordNameSize, 'n');
    // NaN compares false with everything, so a range check written as "reject if too large" would
    // let it through; the case below demands that it is refused.
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Row kRow;
        bool bUsed;
    };
    // The values follow the order of Row: name, x, y, radius, volume, kind, the near-zero field,
    // size. Of the twelve rows six are usable. A kind of 2 still gives an emitter; it is starting
    // it that fails, as a later test shows.
    const Case kCases[] = {
        {{"amb\\wind.wav", 10.0f, -20.0f, 30.0f, 80, 0}, true},
        {{"amb\\brook.wav", -5.5f, 6.25f, 12.0f, 100, 1}, true},
        {{"amb\\other.wav", 0.0f, 0.0f, 1.0f, 100, 2}, true},
        {{"amb\\half.wav", 0.0f, 0.0f, 1.0f, 100, 0, 0.5f}, false},
        {{"amb\\small.wav", 0.0f, 0.0f, 1.0f, 100, 0, 9.9e-6f}, true},
        {{"amb\\minus.wav", 0.0f, 0.0f, 1.0f, 100, 0, -9.9e-6f}, true},
        {{"amb\\bound.wav", 0.0f, 0.0f, 1.0f, 100, 0, 1e-5f}, false},
        {{"amb\\minusbound.wav", 0.0f, 0.0f, 1.0f, 100, 0, -1e-5f}, false},
        {{"amb\\nan.wav", 0.0f, 0.0f, 1.0f, 100, 0, fNan}, false},
        // Too short for its kind, then for its volume.
        {{"amb\\short.wav", 0.0f, 0.0f, 1.0f, 100, 0, 0.0f, 155}, false},
        {{"amb\\shorter.wav", 0.0f, 0.0f, 1.0f, 100, 0, 0.0f, 150}, false},
        // A name filling its field without a terminator.
        {{kFullName, 1.0f, 2.0f, 3.0f, 0, 0}, true},
    };
    std::vector<Row> kRows;
    for (const Case& kCase : kCases) {
        kRows.push_back(kCase.kRow);
    }
    WriteTable("Fields", kRows);
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("Fields");
    const auto& kEmitters = kChannel.GetEmitters();
    std::size_t uiAt = 0;
    // uiAt moves on for usable rows only. A record wrongly kept or dropped shifts every later
    // comparison, so the names stop matching from that point.
    for (const Case& kCase : kCases) {
        if (!kCase.bUsed) {
            continue;
        }
        // Must stop the test rather than just report, because the next line indexes with uiAt.
        ASSERT_LT(uiAt, kEmitters.size()) << kCase.kRow.kName;
        const AmbienceEmitter& kEmitter = *kEmitters[uiAt++];
        // Comparing with a std::string compares the text. For the name that fills its field this
        // also proves that reading stopped at the field's end and did not run into the
        // coordinates.
        EXPECT_EQ(kEmitter.GetSoundName(), kCase.kRow.kName);
        float fX = 0.0f;
        float fY = 0.0f;
        kEmitter.GetCentre(fX, fY);
        EXPECT_EQ(fX, kCase.kRow.fX) << kCase.kRow.kName;
        EXPECT_EQ(fY, kCase.kRow.fY) << kCase.kRow.kName;
        EXPECT_EQ(kEmitter.GetRadius(), kCase.kRow.fRadius) << kCase.kRow.kName;
        EXPECT_EQ(kEmitter.GetVolume(), kCase.kRow.uiVolume) << kCase.kRow.kName;
        EXPECT_EQ(kEmitter.GetKind(), kCase.kRow.uiKind) << kCase.kRow.kName;
        // A fresh emitter already has handle 0, the same value as slot 0, so a handle of 0 alone
        // never proves that a loop was started.
        EXPECT_EQ(kEmitter.GetHandle(), 0);
        EXPECT_FALSE(kEmitter.IsInside());
        EXPECT_EQ(kEmitter.GetOwner(), &kChannel);
    }
    // Catches surplus emitters after the last expected one, which the loop cannot see.
    EXPECT_EQ(uiAt, kEmitters.size());
}

// A table that cannot be used leaves the map silent instead of keeping the old map's emitters.
TEST_F(AmbienceChannelTest, AMissingTableOrAnotherVersionGivesNoEmitters) {
    WriteSound("amb\\wind.wav", kLoop);
    const std::vector<Row> kRows = {{"amb\\wind.wav", 0.0f, 0.0f, 50.0f}};
    WriteTable("Good", kRows);
    WriteTable("Older", kRows, AmbienceChannel::kTableVersion - 1);
    WriteFile("ResSystem/AmbienceSound/Broken.brn", "not a table");
    struct Case {
        const char* pcMap;
        std::size_t uiEmitters;
    };
    // The lower-case "good" finds the same table as "Good", so the case of a map name makes no
    // difference.
    const Case kCases[] = {{"Missing", 0}, {"Older", 0}, {"Broken", 0},
                           {nullptr, 0},   {"Good", 1},  {"good", 1}};
    AmbienceChannel kChannel;
    Ready(kChannel);
    for (const Case& kCase : kCases) {
        // Every load starts from the previous map's emitter, which it drops.
        kChannel.LoadMapAmbience("Good");
        // Without this emitter in place, a result of 0 could not tell a dropped list from one that
        // was empty all along.
        ASSERT_EQ(kChannel.GetEmitters().size(), 1u);
        kChannel.LoadMapAmbience(kCase.pcMap);
        EXPECT_EQ(kChannel.GetEmitters().size(), kCase.uiEmitters)
            << (kCase.pcMap ? kCase.pcMap : "(null)");
    }
    // A map name too long for the path gives none either.
    kChannel.LoadMapAmbience(std::string(600, 'x').c_str());
    EXPECT_TRUE(kChannel.GetEmitters().empty());
    // Most maps have no table: that is reported nowhere.
    DebugOutputCapture kOutput;
    kChannel.LoadMapAmbience("Missing");
    EXPECT_EQ(kOutput.Text(), "");
}

// The boundary belongs to the outside. For the circle at (100, 0) with radius 50, the point (130,
// 40) gives 900 + 1600 = 2500, exactly 50 squared, and is outside; (129, 40) gives 841 + 1600 =
// 2441 and is inside.
TEST_F(AmbienceChannelTest, APlayerExactlyOnTheCircleIsOutside) {
    WriteSound("amb\\wind.wav", kLoop);
    WriteTable("Edge", {{"amb\\wind.wav", 100.0f, 0.0f, 50.0f}});
    struct Case {
        float fX;
        float fY;
        bool bInside;
    };
    const Case kCases[] = {
        {150.0f, 0.0f, false},   {149.99f, 0.0f, true},  {100.0f, 50.0f, false},
        {100.0f, -50.0f, false}, {130.0f, 40.0f, false}, {129.0f, 40.0f, true},
        {100.0f, 0.0f, true},    {0.0f, 0.0f, false},
    };
    for (const Case& kCase : kCases) {
        // A new channel for each point, so no emitter starts out already entered and no loop is
        // left over from the case before. Eight channels of 8 sources take at most 64 of the
        // budget's 100.
        AmbienceChannel kChannel;
        Ready(kChannel);
        kChannel.LoadMapAmbience("Edge");
        ASSERT_EQ(kChannel.GetEmitters().size(), 1u);
        const AmbienceEmitter& kEmitter = *kChannel.GetEmitters()[0];
        // Contains is geometry alone and can be asked before a frame; IsInside is the state
        // remembered from the last frame, so it is checked after one.
        EXPECT_EQ(kEmitter.Contains(kCase.fX, kCase.fY), kCase.bInside);
        Frame(kCase.fX, kCase.fY);
        EXPECT_EQ(kEmitter.IsInside(), kCase.bInside) << kCase.fX << ", " << kCase.fY;
        EXPECT_EQ(PlayingSlots(kChannel), kCase.bInside ? 1u : 0u) << kCase.fX << ", " << kCase.fY;
    }
}

// Follows one plain loop through entering, staying, leaving and entering again.
TEST_F(AmbienceChannelTest, APlainLoopPlaysInTheLowestFreeSlotAndFadesOutWhenLeft) {
    WriteSound("amb\\wind.wav", kLoop);
    WriteTable("Plain", {{"amb\\wind.wav", 0.0f, 0.0f, 50.0f, 100}});
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("Plain");
    const AmbienceEmitter& kEmitter = *kChannel.GetEmitters()[0];
    Frame(0.0f, 0.0f);
    // Held by a counted reference because the slot lets go of the source on leaving, and its
    // status and fade time are read after that.
    NiRefPtr<NiAudioSource> spSource = kChannel.GetCachedSource(0);
    ASSERT_TRUE(IsPlaying(spSource));
    EXPECT_EQ(kEmitter.GetHandle(), 0);
    // The owner is what proves the start, as handle 0 is also the value before any start.
    EXPECT_EQ(kChannel.GetSlotOwner(0), &kEmitter);
    EXPECT_STREQ(kChannel.GetName(0), "amb\\wind.wav");
    EXPECT_EQ(spSource->GetType(), NiAudioSource::TYPE_2D);
    EXPECT_EQ(spSource->GetLoopCount(), 0u);
    // Full level: master 1, channel volume 1 and an emitter volume of 100 percent multiply to 1.
    EXPECT_NEAR(MixLevel(), 1.0, 0.01);
    // Staying inside starts nothing more.
    Frame(10.0f, 0.0f);
    EXPECT_EQ(kChannel.GetPlayingCount(), 1u);
    EXPECT_EQ(kChannel.GetCachedSource(0), spSource);
    // Leaving: the fade from now to 0 is started, then the loop stops and the slot is free.
    const float fBefore = NiHighResSeconds();
    Frame(60.0f, 0.0f);
    EXPECT_FALSE(IsPlaying(spSource));
    EXPECT_GE(spSource->GetFadeStartTime(), fBefore);
    EXPECT_LE(spSource->GetFadeStartTime(), NiHighResSeconds());
    EXPECT_EQ(kChannel.GetCachedSource(0), nullptr);
    EXPECT_EQ(kChannel.GetSlotOwner(0), nullptr);
    EXPECT_EQ(kChannel.GetPlayingCount(), 0u);
    EXPECT_NEAR(MixLevel(), 0.0, 1e-6);
    // Entering again plays again.
    Frame(0.0f, 0.0f);
    EXPECT_TRUE(IsPlaying(kChannel.GetCachedSource(0)));
}

// More plain emitters than slots: the one left over must neither push out a running loop nor stop
// one it does not own.
TEST_F(AmbienceChannelTest, FourPlainEmittersAtOnePointLoopThreeAndTheFourthStopsNone) {
    for (const char* pcName : {"amb\\a.wav", "amb\\b.wav", "amb\\c.wav", "amb\\d.wav"}) {
        WriteSound(pcName, kLoop);
    }
    // All four hold (20, 0); (20, -14) lies in the first three only, (40, 0) in all but the
    // first.
    WriteTable("Four", {{"amb\\a.wav", 0.0f, 0.0f, 25.0f},
                        {"amb\\b.wav", 0.0f, 0.0f, 50.0f},
                        {"amb\\c.wav", 0.0f, 0.0f, 50.0f},
                        {"amb\\d.wav", 30.0f, 0.0f, 15.0f}});
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("Four");
    const auto& kEmitters = kChannel.GetEmitters();
    ASSERT_EQ(kEmitters.size(), 4u);
    // The distances from (20, 0) are 20 to the first three centres, within 25 and 50, and 10 to
    // the fourth, within 15. The slots go out in table order, so the last emitter finds none.
    Frame(20.0f, 0.0f);
    for (std::uint32_t i = 0; i < 3; i++) {
        EXPECT_EQ(kEmitters[i]->GetHandle(), static_cast<std::int32_t>(i));
        EXPECT_EQ(kChannel.GetSlotOwner(i), kEmitters[i].get());
        EXPECT_STREQ(kChannel.GetName(i), kEmitters[i]->GetSoundName());
    }
    EXPECT_TRUE(kEmitters[3]->IsInside());
    // Failing to get a slot leaves the handle at 0, which is also a valid slot number. Leaving
    // must therefore compare the slot's owner before it stops anything.
    EXPECT_EQ(kEmitters[3]->GetHandle(), 0);
    EXPECT_EQ(PlayingSlots(kChannel), 3u);
    NiRefPtr<NiAudioSource> spFirst = kChannel.GetCachedSource(0);
    // The fourth's handle 0 is slot 0's, which is the first emitter's: leaving stops nothing.
    Frame(20.0f, -14.0f);
    EXPECT_FALSE(kEmitters[3]->IsInside());
    EXPECT_EQ(PlayingSlots(kChannel), 3u);
    EXPECT_EQ(kChannel.GetCachedSource(0), spFirst);
    // The first left frees slot 0; the fourth, entered again, retries and gets it.
    Frame(40.0f, 0.0f);
    EXPECT_FALSE(IsPlaying(spFirst));
    EXPECT_EQ(kEmitters[3]->GetHandle(), 0);
    EXPECT_EQ(kChannel.GetSlotOwner(0), kEmitters[3].get());
    EXPECT_STREQ(kChannel.GetName(0), "amb\\d.wav");
    EXPECT_EQ(PlayingSlots(kChannel), 3u);
}

// Checks the separate handles of positioned loops, where each is placed, and that stopping one
// leaves the other alone.
TEST_F(AmbienceChannelTest, TwoPositionedEmittersLeftOneAtATimeEachStopOnlyTheirOwnLoop) {
    WriteSound("amb\\a.wav", kLoop);
    WriteSound("amb\\b.wav", kLoop);
    WriteTable("Two", {{"amb\\a.wav", 30.0f, 0.0f, 40.0f, 100, AmbienceEmitter::kKindPositioned},
                       {"amb\\b.wav", -30.0f, 0.0f, 60.0f, 100, AmbienceEmitter::kKindPositioned}});
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("Two");
    const AmbienceEmitter& kA = *kChannel.GetEmitters()[0];
    const AmbienceEmitter& kB = *kChannel.GetEmitters()[1];
    // The height of 7 matters: the table has x and y only, and the sources are expected at the
    // player's height.
    Frame(0.0f, 0.0f, 7.0f);
    ASSERT_GT(kA.GetHandle(), 0);
    ASSERT_GT(kB.GetHandle(), 0);
    EXPECT_NE(kA.GetHandle(), kB.GetHandle());
    EXPECT_EQ(kChannel.GetPositionedSounds().size(), 2u);
    // Positioned loops count in the inner pool, not in the channel's own playing count.
    EXPECT_EQ(kChannel.GetPlayingCount(), 0u);
    EXPECT_EQ(kChannel.GetPositionedPool().GetPlayingCount(), 2u);
    struct Expected {
        const AmbienceEmitter* pkEmitter;
        NiPoint3 kAt;
        float fMin;
        float fMax;
    };
    // The minimum distance is the radius times 20 / 256 and the maximum is the radius: 40 gives
    // 3.125 and 40, and 60 gives 4.6875 and 60.
    const Expected kExpected[] = {
        {&kA, NiPoint3(30.0f, 0.0f, 7.0f), 40.0f * 20.0f / 256.0f, 40.0f},
        {&kB, NiPoint3(-30.0f, 0.0f, 7.0f), 60.0f * 20.0f / 256.0f, 60.0f}};
    for (const Expected& kWant : kExpected) {
        NiAudioSource* pkSource = PositionedSource(kChannel, kWant.pkEmitter->GetHandle());
        ASSERT_TRUE(IsPlaying(pkSource)) << kWant.pkEmitter->GetSoundName();
        EXPECT_EQ(pkSource->GetType(), NiAudioSource::TYPE_3D);
        EXPECT_EQ(pkSource->GetLoopCount(), 0u);
        EXPECT_EQ(pkSource->GetWorldTranslate(), kWant.kAt);
        float fMin = 0.0f;
        float fMax = 0.0f;
        pkSource->GetMinMaxDistance(fMin, fMax);
        EXPECT_FLOAT_EQ(fMin, kWant.fMin) << kWant.pkEmitter->GetSoundName();
        EXPECT_FLOAT_EQ(fMax, kWant.fMax) << kWant.pkEmitter->GetSoundName();
    }
    NiRefPtr<NiAudioSource> spA = PositionedSource(kChannel, kA.GetHandle());
    NiRefPtr<NiAudioSource> spB = PositionedSource(kChannel, kB.GetHandle());
    // Copied now, because entering again replaces the emitter's handle.
    const std::int32_t iFirstA = kA.GetHandle();
    // A left: only its loop stops, and its record goes.
    Frame(-20.0f, 0.0f, 7.0f);
    EXPECT_FALSE(IsPlaying(spA));
    EXPECT_TRUE(IsPlaying(spB));
    EXPECT_EQ(kChannel.GetPositionedSounds().size(), 1u);
    EXPECT_EQ(PositionedSource(kChannel, kB.GetHandle()), spB);
    // A entered again gets a handle not used before.
    Frame(0.0f, 0.0f, 7.0f);
    EXPECT_GT(kA.GetHandle(), 0);
    // A fresh handle for each start means an old one cannot reach a later loop by accident.
    EXPECT_NE(kA.GetHandle(), iFirstA);
    EXPECT_NE(kA.GetHandle(), kB.GetHandle());
    NiRefPtr<NiAudioSource> spAgain = PositionedSource(kChannel, kA.GetHandle());
    EXPECT_TRUE(IsPlaying(spAgain));
    // B left: only its loop stops.
    Frame(50.0f, 0.0f, 7.0f);
    EXPECT_FALSE(IsPlaying(spB));
    EXPECT_TRUE(IsPlaying(spAgain));
    // A left too: nothing plays.
    Frame(200.0f, 0.0f, 7.0f);
    EXPECT_FALSE(IsPlaying(spAgain));
    EXPECT_TRUE(kChannel.GetPositionedSounds().empty());
    EXPECT_EQ(kChannel.GetPositionedPool().GetPlayingCount(), 0u);
}

// Handles must outlive changes in the source behind them: once a source has been reused, an
// emitter that had it earlier may not stop it.
TEST_F(AmbienceChannelTest, ARecycledSourceBelongsOnlyToTheEmitterThatStartedItLast) {
    WriteSound("amb\\a.wav", kLoop);
    const std::uint32_t uiKind = AmbienceEmitter::kKindPositioned;
    // Two emitters of one file around the origin and a third beside them, of the same file.
    WriteTable("Shared", {{"amb\\a.wav", 0.0f, 0.0f, 50.0f, 100, uiKind},
                          {"amb\\a.wav", 0.0f, 0.0f, 50.0f, 100, uiKind},
                          {"amb\\a.wav", 60.0f, 0.0f, 50.0f, 100, uiKind}});
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("Shared");
    const auto& kEmitters = kChannel.GetEmitters();
    Frame(0.0f, 0.0f);
    NiRefPtr<NiAudioSource> spFirst = PositionedSource(kChannel, kEmitters[0]->GetHandle());
    ASSERT_TRUE(IsPlaying(spFirst));
    // The listener far away: both loops end out of range, and the first one's source, whose
    // sound data the second shares, is recycled.
    Listener()->SetTranslate(NiPoint3(0.0f, 6000.0f, 0.0f));
    Listener()->UpdateWorldData();
    Frame(0.0f, 0.0f);
    EXPECT_EQ(kChannel.GetPositionedPool().GetPlayingCount(), 0u);
    ASSERT_EQ(kChannel.GetPositionedPool().GetFreeCount(NiAudioSource::TYPE_3D), 1u);
    // The listener has to be back before the third emitter is entered, as a positioned sound out
    // of range is refused.
    Listener()->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    Listener()->UpdateWorldData();
    // The third entered takes that source again.
    Frame(30.0f, 0.0f);
    NiAudioSource* pkThird = PositionedSource(kChannel, kEmitters[2]->GetHandle());
    // The same object now serves the third emitter, which is the condition the rest of the test
    // depends on.
    ASSERT_EQ(pkThird, spFirst);
    EXPECT_TRUE(IsPlaying(pkThird));
    // The first two left: the third's loop plays on.
    Frame(90.0f, 0.0f);
    EXPECT_FALSE(kEmitters[0]->IsInside());
    EXPECT_TRUE(IsPlaying(pkThird));
    EXPECT_EQ(kChannel.GetPositionedSounds().size(), 1u);
}

// A start is attempted on entering, not in every frame spent inside, so a missing file is not
// looked for again each frame.
TEST_F(AmbienceChannelTest, EmittersThatCannotStartAreRetriedOnlyAfterLeavingAndEnteringAgain) {
    const std::uint32_t uiKind = AmbienceEmitter::kKindPositioned;
    WriteTable("Late", {{"amb\\late.wav", 0.0f, 0.0f, 50.0f},
                        {"amb\\far.wav", 0.0f, 0.0f, 50.0f, 100, uiKind}});
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("Late");
    const auto& kEmitters = kChannel.GetEmitters();
    Frame(0.0f, 0.0f);
    EXPECT_EQ(kEmitters[0]->GetHandle(), 0);
    EXPECT_EQ(kEmitters[1]->GetHandle(), 0);
    EXPECT_EQ(kChannel.GetCachedSource(0), nullptr);
    // A failed start must not keep the slot reserved.
    EXPECT_EQ(kChannel.GetSlotOwner(0), nullptr);
    EXPECT_TRUE(kChannel.GetPositionedSounds().empty());
    WriteSound("amb\\late.wav", kLoop);
    WriteSound("amb\\far.wav", kLoop);
    // The files exist now, but the player has not left, so nothing may start; the trip to x = 100
    // and back brings the second attempt.
    Frame(1.0f, 0.0f);
    EXPECT_EQ(PlayingSlots(kChannel), 0u);
    EXPECT_TRUE(kChannel.GetPositionedSounds().empty());
    Frame(100.0f, 0.0f);
    Frame(0.0f, 0.0f);
    EXPECT_EQ(PlayingSlots(kChannel), 1u);
    EXPECT_GT(kEmitters[1]->GetHandle(), 0);
    EXPECT_TRUE(IsPlaying(PositionedSource(kChannel, kEmitters[1]->GetHandle())));
}

// Handle -1 stands apart from 0, which would name slot 0 and the loop running there.
TEST_F(AmbienceChannelTest, AnEmitterOfAnotherKindGetsHandleMinusOneAndStopsNothing) {
    WriteSound("amb\\wind.wav", kLoop);
    WriteSound("amb\\odd.wav", kLoop);
    WriteTable("Odd", {{"amb\\wind.wav", 0.0f, 0.0f, 100.0f},
                       {"amb\\odd.wav", 0.0f, 0.0f, 20.0f, 100, 2}});
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("Odd");
    const auto& kEmitters = kChannel.GetEmitters();
    Frame(0.0f, 0.0f);
    EXPECT_EQ(kEmitters[1]->GetHandle(), -1);
    EXPECT_TRUE(kEmitters[1]->IsInside());
    EXPECT_EQ(PlayingSlots(kChannel), 1u);
    EXPECT_EQ(kChannel.GetCachedSource(1), nullptr);
    EXPECT_TRUE(kChannel.GetPositionedSounds().empty());
    NiRefPtr<NiAudioSource> spWind = kChannel.GetCachedSource(0);
    // At x = 50 the odd emitter, radius 20, is left, while the wind emitter, radius 100, still
    // holds the player.
    Frame(50.0f, 0.0f);
    EXPECT_FALSE(kEmitters[1]->IsInside());
    EXPECT_TRUE(IsPlaying(spWind));
    EXPECT_EQ(kChannel.GetSlotOwner(0), kEmitters[0].get());
}

TEST_F(AmbienceChannelTest, WithoutAMainCharacterTheFrameStartsAndStopsNothing) {
    WriteSound("amb\\wind.wav", kLoop);
    WriteTable("Alone", {{"amb\\wind.wav", 0.0f, 0.0f, 50.0f}});
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("Alone");
    const AmbienceEmitter& kEmitter = *kChannel.GetEmitters()[0];
    // Frame still moves the fixture's player into the circle, so it is the missing global alone
    // that keeps the emitter from being entered.
    g_PKMAINCHAR = nullptr;
    Frame(0.0f, 0.0f);
    EXPECT_FALSE(kEmitter.IsInside());
    EXPECT_EQ(PlayingSlots(kChannel), 0u);
    g_PKMAINCHAR = m_spPlayer.get();
    Frame(0.0f, 0.0f);
    EXPECT_EQ(PlayingSlots(kChannel), 1u);
    // Gone while inside: the loop plays on, the pool's update still reaps.
    g_PKMAINCHAR = nullptr;
    // Position 500 is far outside, yet the emitter stays entered, since without a character no
    // emitter is tested.
    Frame(500.0f, 0.0f);
    EXPECT_TRUE(kEmitter.IsInside());
    EXPECT_EQ(PlayingSlots(kChannel), 1u);
    // StopAll only stops the source; the count falls to 0 in the next frame, which shows that
    // reaping goes on without a character.
    kChannel.StopAll();
    Frame(500.0f, 0.0f);
    EXPECT_EQ(kChannel.GetPlayingCount(), 0u);
}

// Follows the gain through each way of changing it. For master 0.5, volume 0.8 and 50 percent it
// starts at 0.2; SetVolume(0.4) gives 0.5 x 0.4 = 0.2 without the factor, and ReapplyVolume brings
// it to 0.1.
TEST_F(AmbienceChannelTest, GainsCarryTheEmittersFactorsAndSetVolumeDropsThemTillReapplied) {
    WriteSound("amb\\wind.wav", kLoop);
    WriteSound("amb\\brook.wav", kLoop);
    struct Case {
        float fMaster;
        float fVolume;
        std::uint32_t uiPercent;
        float fNewVolume;
    };
    const Case kCases[] = {{1.0f, 1.0f, 50, 0.8f},
                           {0.5f, 0.8f, 50, 0.4f},
                           {1.0f, 0.5f, 100, 1.0f},
                           {0.5f, 1.0f, 20, 0.0f}};
    for (const Case& kCase : kCases) {
        WriteTable("Gain", {{"amb\\wind.wav", 0.0f, 0.0f, 50.0f, kCase.uiPercent},
                            {"amb\\brook.wav", 0.0f, 10.0f, 50.0f, kCase.uiPercent,
                             AmbienceEmitter::kKindPositioned}});
        AmbienceChannel kChannel;
        Ready(kChannel);
        // Set before the frame that starts the loops, so their very first gain must already carry
        // both volumes.
        SoundPool::SetMasterVolume(kCase.fMaster);
        kChannel.SetVolume(kCase.fVolume);
        kChannel.LoadMapAmbience("Gain");
        Frame(0.0f, 0.0f);
        NiAudioSource* pkPlain = kChannel.GetCachedSource(0);
        ASSERT_TRUE(IsPlaying(pkPlain));
        NiAudioSource* pkPositioned =
            PositionedSource(kChannel, kChannel.GetEmitters()[1]->GetHandle());
        ASSERT_TRUE(IsPlaying(pkPositioned));
        const float fFactor = static_cast<float>(kCase.uiPercent) * 0.01f;
        const float fGain = kCase.fMaster * kCase.fVolume * fFactor;
        EXPECT_FLOAT_EQ(kChannel.GetSlotFactor(0), fFactor);
        EXPECT_FLOAT_EQ(kChannel.GetPositionedSounds()[0].fFactor, fFactor);
        EXPECT_FLOAT_EQ(pkPlain->GetGain(), fGain) << kCase.uiPercent;
        EXPECT_FLOAT_EQ(pkPositioned->GetGain(), fGain) << kCase.uiPercent;
        // The positioned loop is silenced to hear the plain one alone.
        pkPositioned->Stop();
        EXPECT_NEAR(MixLevel(), fGain, 0.01) << kCase.uiPercent;
        pkPositioned->Play();
        // SetVolume: master x volume on every playing source of both parts.
        kChannel.SetVolume(kCase.fNewVolume);
        EXPECT_FLOAT_EQ(kChannel.GetVolume(), kCase.fNewVolume);
        EXPECT_FLOAT_EQ(kChannel.GetPositionedPool().GetVolume(), kCase.fNewVolume);
        EXPECT_FLOAT_EQ(pkPlain->GetGain(), kCase.fMaster * kCase.fNewVolume);
        EXPECT_FLOAT_EQ(pkPositioned->GetGain(), kCase.fMaster * kCase.fNewVolume);
        // ReapplyVolume: the factors again.
        kChannel.ReapplyVolume();
        const float fNewGain = kCase.fMaster * kCase.fNewVolume * fFactor;
        EXPECT_FLOAT_EQ(pkPlain->GetGain(), fNewGain);
        EXPECT_FLOAT_EQ(pkPositioned->GetGain(), fNewGain);
        // The master volume re-applies the channel's volume through the registry.
        SoundPool::SetMasterVolume(1.0f);
        EXPECT_FLOAT_EQ(pkPlain->GetGain(), kCase.fNewVolume);
        kChannel.ReapplyVolume();
        EXPECT_FLOAT_EQ(pkPlain->GetGain(), kCase.fNewVolume * fFactor);
        EXPECT_FLOAT_EQ(pkPositioned->GetGain(), kCase.fNewVolume * fFactor);
    }
}

// Loading a map ends the old sounds at once; the checks right after the load run without a frame
// in between.
TEST_F(AmbienceChannelTest, AMapChangeStopsThePreviousMapsSounds) {
    WriteSound("amb\\wind.wav", kLoop);
    WriteSound("amb\\brook.wav", kLoop);
    WriteSound("amb\\town.wav", kLoop);
    WriteTable("First",
               {{"amb\\wind.wav", 0.0f, 0.0f, 50.0f},
                {"amb\\brook.wav", 0.0f, 0.0f, 50.0f, 100, AmbienceEmitter::kKindPositioned}});
    WriteTable("Second", {{"amb\\town.wav", 500.0f, 0.0f, 50.0f}});
    AmbienceChannel kChannel;
    Ready(kChannel);
    kChannel.LoadMapAmbience("First");
    Frame(0.0f, 0.0f);
    // Both references keep the old sources alive, so their status can be read once the channel has
    // let go of them.
    NiRefPtr<NiAudioSource> spPlain = kChannel.GetCachedSource(0);
    ASSERT_TRUE(IsPlaying(spPlain));
    NiRefPtr<NiAudioSource> spPositioned =
        PositionedSource(kChannel, kChannel.GetEmitters()[1]->GetHandle());
    ASSERT_TRUE(IsPlaying(spPositioned));
    kChannel.LoadMapAmbience("Second");
    EXPECT_FALSE(IsPlaying(spPlain));
    EXPECT_FALSE(IsPlaying(spPositioned));
    EXPECT_EQ(kChannel.GetCachedSource(0), nullptr);
    EXPECT_EQ(kChannel.GetSlotOwner(0), nullptr);
    EXPECT_TRUE(kChannel.GetPositionedSounds().empty());
    ASSERT_EQ(kChannel.GetEmitters().size(), 1u);
    EXPECT_STREQ(kChannel.GetEmitters()[0]->GetSoundName(), "amb\\town.wav");
    // The player stands where the old emitters were, and the new one is 500 away, so any sound
    // here would come from the previous map.
    Frame(0.0f, 0.0f);
    EXPECT_EQ(kChannel.GetPositionedPool().GetPlayingCount(), 0u);
    EXPECT_NEAR(MixLevel(), 0.0, 1e-6);
    // The new map's emitter takes slot 0.
    Frame(500.0f, 0.0f);
    EXPECT_EQ(kChannel.GetSlotOwner(0), kChannel.GetEmitters()[0].get());
    EXPECT_TRUE(IsPlaying(kChannel.GetCachedSource(0)));
    // A failed load stops them too.
    kChannel.LoadMapAmbience("Missing");
    EXPECT_EQ(PlayingSlots(kChannel), 0u);
}

} // namespace
