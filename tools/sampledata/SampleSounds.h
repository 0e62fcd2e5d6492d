#pragma once

// The sample zone's sounds (map 1, "Village01", SampleZone.h), written by the project's WAV and
// table writers:
// - the music: the MapViewInfo row of map 1 names one track (the first, at 14; the other two
//   "-"), a short tone in "ResSound\";
// - the ambience table "ResSystem\AmbienceSound\Village01.brn" (the data folder, the map's
//   name), version 1054, one record per emitter in the order below: the sound name at 32, the
//   centre's x and y at 128 and 132, the radius at 136, 0.0 at 140, the volume percentage at 148
//   and the kind (0 plain loop, 1 positioned) at 152, in records of 156 bytes;
// - the WAV files the emitters name, under "ResSound\".
// Every WAV is 16-bit mono PCM at a low rate, a few KB; the ambience loops are whole cycles of
// their tone, so they loop without a click.
//
// Both emitters lie on free ground west of the wall, apart from each other and with the start
// point (100, 100) and the zone's good spots outside both: walking north-west from the start
// enters the positioned one, walking east-north-east the plain one. A positioned sound is silent
// from the maximum distance (its radius) on, and the listener follows the camera (300 units
// behind the player, 40 at the nearest): the positioned emitter is heard with the camera near
// while the player stands inside.

#include <cstdint>
#include <string>

// ---- The folders (relative to the client folder) and the table.
inline constexpr const char kSampleSoundFolder[] = "ResSound\\";
inline constexpr const char kSampleAmbienceTable[] = "ResSystem\\AmbienceSound\\Village01.brn";
inline constexpr std::uint32_t kSampleAmbienceVersion = 1054;
inline constexpr std::uint32_t kSampleAmbienceRecordSize = 156; // record data, length excluded
inline constexpr std::uint32_t kSampleAmbienceEmitterCount = 2;

// ---- The WAV files' format.
inline constexpr std::uint32_t kSampleSoundRate = 8000;
inline constexpr std::uint16_t kSampleSoundChannels = 1;
inline constexpr std::uint16_t kSampleSoundBits = 16;

// ---- The music: map 1's only track (relative to the sound folder), played once: half a
// second of a 330 Hz tone.
inline constexpr const char kSampleMusicTrack[] = "Village01.wav";
inline constexpr std::uint32_t kSampleMusicFrames = 4000;
inline constexpr float kSampleMusicHertz = 330.0f;

// ---- The plain emitter (record 0): a murmur east of the start point, looped while the
// player stands inside, at 80 % of the environment volume.
inline constexpr const char kSampleAmbiencePlainSound[] = "ambience\\VillageMurmur.wav";
inline constexpr float kSampleAmbiencePlainX = 160.0f;
inline constexpr float kSampleAmbiencePlainY = 140.0f;
inline constexpr float kSampleAmbiencePlainRadius = 20.0f;
inline constexpr std::uint32_t kSampleAmbiencePlainVolume = 80;
inline constexpr std::uint32_t kSampleAmbiencePlainKind = 0;
inline constexpr std::uint32_t kSampleAmbiencePlainFrames = 2000; // a quarter second
inline constexpr float kSampleAmbiencePlainHertz = 220.0f;

// ---- The positioned emitter (record 1): a brook north-west of the start point, heard at its
// centre (minimum distance radius x 20 / 256, maximum the radius) at the full environment volume.
inline constexpr const char kSampleAmbiencePositionedSound[] = "ambience\\Brook.wav";
inline constexpr float kSampleAmbiencePositionedX = 50.0f;
inline constexpr float kSampleAmbiencePositionedY = 190.0f;
inline constexpr float kSampleAmbiencePositionedRadius = 50.0f;
inline constexpr std::uint32_t kSampleAmbiencePositionedVolume = 100;
inline constexpr std::uint32_t kSampleAmbiencePositionedKind = 1;
inline constexpr std::uint32_t kSampleAmbiencePositionedFrames = 2000; // a quarter second
inline constexpr float kSampleAmbiencePositionedHertz = 440.0f;

// The tones' peak.
inline constexpr float kSampleSoundAmplitude = 8000.0f;

// WriteSampleSounds
//   Writes the ambience table and the three WAV files under folder and returns true; false
//   with error naming the file that failed. (The music track's name is in the MapViewInfo
//   rows, SampleData.cpp.)
bool WriteSampleSounds(const std::string& folder, std::string& error);
