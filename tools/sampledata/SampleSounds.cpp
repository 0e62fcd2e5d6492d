/*
 * Writes the sample zone's sounds: the ambience table, the music tone and one tone per emitter.
 * kEmitters feeds both AmbienceTable's records and the WAV loop in WriteSampleSounds, so each
 * sound name in the table is also the name of a file written. Tone builds the WAV bytes in memory
 * and WriteClientFile puts them under the client folder.
 */
#include "tools/sampledata/SampleSounds.h"

#include <vector>

#include "testkit/WavWriter.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/tablewriter/AmbienceTableWriter.h"

namespace {

struct SampleEmitter {
    const char* sound;
    float x;
    float y;
    float radius;
    std::uint32_t volume;
    std::uint32_t kind;
    std::uint32_t frames;
    float hertz;
};

// Entry order is record order. Raising kSampleAmbienceEmitterCount without adding an entry would
// leave a zeroed one, with a null sound name.
constexpr SampleEmitter kEmitters[kSampleAmbienceEmitterCount] = {
    {kSampleAmbiencePlainSound, kSampleAmbiencePlainX, kSampleAmbiencePlainY,
     kSampleAmbiencePlainRadius, kSampleAmbiencePlainVolume, kSampleAmbiencePlainKind,
     kSampleAmbiencePlainFrames, kSampleAmbiencePlainHertz},
    {kSampleAmbiencePositionedSound, kSampleAmbiencePositionedX, kSampleAmbiencePositionedY,
     kSampleAmbiencePositionedRadius, kSampleAmbiencePositionedVolume,
     kSampleAmbiencePositionedKind, kSampleAmbiencePositionedFrames,
     kSampleAmbiencePositionedHertz},
};

// The ambience records: an id and reserved bytes before the sound name at 32, the centre, the
// radius and the value that must be 0 at 128 to 140, the volume and the kind at 148 and 152.
TableWriter AmbienceTable() {
    TableWriter writer = MakeAmbienceTable(kSampleAmbienceVersion);
    std::uint32_t id = 1;
    for (const SampleEmitter& emitter : kEmitters) {
        // Ids count from 1 in table order: the plain emitter gets 1, the positioned one 2.
        const TableRecord record =
            AmbienceTableRecord(id++, {emitter.sound, emitter.x, emitter.y, emitter.radius, 0.0f,
                                       emitter.volume, emitter.kind});
        writer.AddRecord(record);
    }
    return writer;
}

// The tone holds frames x hertz / rate cycles, 2000 x 220 / 8000 = 55 for the plain emitter; a
// looped sound needs a whole number here.
std::string Tone(std::uint32_t frames, float hertz) {
    return WavWriter::PcmWav(WavWriter::Sine(frames, kSampleSoundChannels, kSampleSoundRate, hertz,
                                             kSampleSoundAmplitude),
                             kSampleSoundChannels, kSampleSoundRate, kSampleSoundBits);
}

} // namespace

bool WriteSampleSounds(const std::string& folder, std::string& error) {
    const std::vector<std::uint8_t> table = AmbienceTable().Build();
    // The iterator pair copies the table byte for byte, zero bytes included.
    if (!WriteClientFile(folder, kSampleAmbienceTable, std::string(table.begin(), table.end()),
                         error) ||
        !WriteClientFile(folder, std::string(kSampleSoundFolder) + kSampleMusicTrack,
                         Tone(kSampleMusicFrames, kSampleMusicHertz), error)) {
        return false;
    }
    for (const SampleEmitter& emitter : kEmitters) {
        if (!WriteClientFile(folder, std::string(kSampleSoundFolder) + emitter.sound,
                             Tone(emitter.frames, emitter.hertz), error)) {
            return false;
        }
    }
    return true;
}
