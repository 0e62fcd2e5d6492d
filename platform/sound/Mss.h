#pragma once

// The sound library's interface: the AIL_ calls the engine's audio classes make, with the
// handle types and numeric values they rely on. One digital driver mixes every 2D sample,
// stream and 3D sample into stereo at the output device's rate (SDL2's audio device). There is
// one 3D provider, "Miles Fast 2D Positional Audio", which places its samples relative to its
// listener by attenuation between the minimum and maximum distances and by panning. The library
// works in a left-handed frame: x right, y up, z forward (the engine negates z on the way in and
// out). Positions are in the caller's units; the provider's distance factor turns them into the
// units of the minimum and maximum distances. Velocities, effects level and obstruction are
// stored and read back; no Doppler shift or reverb is made.
//
// Sound files are outside input: a damaged file is a failed read or an unknown type, a stream
// that meets damaged data ends as done, and nothing is read past a block. The library knows the
// size of every block it handed out (AIL_file_read, the decompressors), and bounds reads of
// those blocks by it; another file image is bounded by its own RIFF size.
//
// Every call may run from any one thread; the output device mixes on SDL's audio thread, under
// the library's lock.

#include <cstdint>

using S32 = std::int32_t;
using U32 = std::uint32_t;
using F32 = float;

struct MssDigitalDriver;
struct MssMidiDriver;
struct MssDlsDevice;
struct MssSample;
struct MssObject3D;
struct MssStream;
struct MssProvider;

using HDIGDRIVER = MssDigitalDriver*;
using HMDIDRIVER = MssMidiDriver*;
using HDLSDEVICE = MssDlsDevice*;
using HSAMPLE = MssSample*;
using H3DPOBJECT = MssObject3D*; // a 3D sample or a listener
using H3DSAMPLE = H3DPOBJECT;
using HSTREAM = MssStream*;
using HPROVIDER = MssProvider*;
using HPROENUM = U32;
using M3DRESULT = S32;

// The cursor value that starts a provider enumeration.
constexpr HPROENUM HPROENUM_FIRST = 0;

// M3DRESULT values.
constexpr M3DRESULT M3D_NOERR = 0;
constexpr M3DRESULT M3D_NOTINIT = 1;    // no digital driver to mix on
constexpr M3DRESULT M3D_INVALIDARG = 2; // not a provider handle

// AIL_file_type answers.
constexpr S32 AILFILETYPE_UNKNOWN = 0;
constexpr S32 AILFILETYPE_PCM_WAV = 1;
constexpr S32 AILFILETYPE_ADPCM_WAV = 2;
constexpr S32 AILFILETYPE_MPEG_L3_AUDIO = 13;

// Sample and stream statuses.
constexpr U32 SMP_FREE = 1;                // not a live handle
constexpr U32 SMP_DONE = 2;                // allocated and not playing: never started, or ended
constexpr U32 SMP_PLAYING = 4;             // being mixed
constexpr U32 SMP_STOPPED = 8;             // stopped or paused where it was
constexpr U32 SMP_PLAYINGBUTRELEASED = 16; // declared for callers; no handle here reaches it

// Speaker types; the stereo output accepts the two stereo ones.
constexpr S32 AIL_3D_2_SPEAKER = 0;
constexpr S32 AIL_3D_HEADPHONE = 1;
constexpr S32 AIL_3D_SURROUND = 2;
constexpr S32 AIL_3D_4_SPEAKER = 3;
constexpr S32 AIL_3D_51_SPEAKER = 4;
constexpr S32 AIL_3D_71_SPEAKER = 5;

// AILSOUNDINFO format codes (the WAVE format tags).
constexpr S32 WAVE_FORMAT_PCM = 1;
constexpr S32 WAVE_FORMAT_IMA_ADPCM = 0x11;

// The one provider's name.
inline constexpr const char* kMssProviderName = "Miles Fast 2D Positional Audio";

// Provider and 3D sample attribute and preference names (S32 values). "Maximum supported
// samples" is the provider's limit on live 3D samples, a preference that can lower it (1 to 64).
inline constexpr const char* kMssMaxSamplesName = "Maximum supported samples";

// What AIL_WAV_info tells of a WAV file image. data_ptr/data_len: the sound data chunk; rate in
// frames per second; bits per sample (4 for IMA ADPCM); samples: frames per channel; block_size:
// the block alignment (ADPCM: bytes per block); initial_ptr: the file image itself.
struct AILSOUNDINFO {
    S32 format;
    const void* data_ptr;
    U32 data_len;
    U32 rate;
    S32 bits;
    S32 channels;
    U32 samples;
    U32 block_size;
    const void* initial_ptr;
};

// The progress callback of the MP3 decompressor (accepted and never called).
using AILLENGTHYCB = S32 (*)(U32 state, std::uintptr_t user);

// ---- start-up and shut-down ----

// AIL_set_redist_directory
//   Stores the folder of the library's add-ons (none are loaded here); returns the stored text.
const char* AIL_set_redist_directory(const char* dir);

// AIL_startup
//   Starts the library; 1 (also when started already).
S32 AIL_startup();

// AIL_shutdown
//   Closes the output, every handle and the provider; harmless when not started.
void AIL_shutdown();

// AIL_quick_startup
//   Opens the digital driver on the output device when use_digital is non-zero (rate 0: 44100;
//   the output is always 16-bit stereo, bits and channels are not used); MIDI is never opened.
//   Non-zero on success (also when started already); 0 when no audio device opens.
S32 AIL_quick_startup(S32 use_digital, S32 use_MIDI, U32 output_rate, S32 output_bits,
                      S32 output_channels);

// AIL_quick_handles
//   Stores the digital driver (null when closed) and null MIDI and DLS handles where asked.
void AIL_quick_handles(HDIGDRIVER* pdig, HMDIDRIVER* pmdi, HDLSDEVICE* pdls);

// AIL_quick_shutdown
//   Closes the output device and the digital driver; harmless when closed.
void AIL_quick_shutdown();

// AIL_waveOutClose
//   Closes the digital driver: its samples and streams are released and nothing is mixed.
void AIL_waveOutClose(HDIGDRIVER dig);

// AIL_last_error
//   The text of the last failure (empty when none).
char* AIL_last_error();

// ---- files and memory ----

// AIL_file_size
//   The size in bytes of the file (mapped through the client paths), or -1.
S32 AIL_file_size(const char* filename);

// AIL_file_read
//   The file's bytes in dest, or in a new block (dest null) to free with AIL_mem_free_lock;
//   null when the file cannot be read.
void* AIL_file_read(const char* filename, void* dest);

// AIL_mem_free_lock
//   Frees a block of the library; null is ignored.
void AIL_mem_free_lock(void* ptr);

// AIL_file_type
//   AILFILETYPE_PCM_WAV, _ADPCM_WAV or _MPEG_L3_AUDIO for a sound file image of size bytes
//   whose header and data check out; AILFILETYPE_UNKNOWN otherwise.
S32 AIL_file_type(const void* data, S32 size);

// AIL_WAV_info
//   Fills info for a PCM or IMA ADPCM WAV image and answers 1; 0 (info untouched) otherwise.
S32 AIL_WAV_info(const void* data, AILSOUNDINFO* info);

// AIL_decompress_ADPCM
//   Decodes the IMA ADPCM data info describes into a new 16-bit PCM WAV block; 1 on success,
//   0 (outputs null and 0) for damaged data. outsize may be null.
S32 AIL_decompress_ADPCM(const AILSOUNDINFO* info, void** outdata, U32* outsize);

// AIL_decompress_ASI
//   Decodes an MPEG layer 3 image of insize bytes into a new 16-bit PCM WAV block; 1 on
//   success, 0 (outputs null and 0) when nothing decodes. The name and callback are not used.
S32 AIL_decompress_ASI(const void* indata, U32 insize, const char* filename_ext, void** outdata,
                       U32* outsize, AILLENGTHYCB callback);

// ---- 2D samples ----

// AIL_allocate_file_sample
//   A sample on dig holding a PCM WAV, IMA ADPCM WAV or MP3 image (compressed ones are decoded
//   now; a PCM image is used in place and must outlive the handle). block: the image's size when
//   it is not a library block (0: unknown). Null for a closed driver, a damaged image or when
//   every sample is in use.
HSAMPLE AIL_allocate_file_sample(HDIGDRIVER dig, const void* file_image, S32 block);

// AIL_release_sample_handle
//   Frees the sample (playing or not).
void AIL_release_sample_handle(HSAMPLE S);

// AIL_start_sample
//   Plays from the position set since the last start, else from the beginning.
void AIL_start_sample(HSAMPLE S);

// AIL_stop_sample
//   A playing sample stops where it is (SMP_STOPPED).
void AIL_stop_sample(HSAMPLE S);

// AIL_set_sample_volume_levels / AIL_sample_volume_levels
//   The left and right gains (clamped to 0..1); zeros read back for a dead handle.
void AIL_set_sample_volume_levels(HSAMPLE S, F32 left_level, F32 right_level);
void AIL_sample_volume_levels(HSAMPLE S, F32* left_level, F32* right_level);

// AIL_set_sample_playback_rate / AIL_sample_playback_rate
//   Frames per second played (the file's rate until set; a rate below 1 is ignored); 0 when dead.
void AIL_set_sample_playback_rate(HSAMPLE S, S32 playback_rate);
S32 AIL_sample_playback_rate(HSAMPLE S);

// AIL_set_sample_loop_count
//   How many times the sample plays (0: forever).
void AIL_set_sample_loop_count(HSAMPLE S, S32 loop_count);

// AIL_set_sample_position
//   Moves to byte offset pos of the sound data (clamped, whole frames).
void AIL_set_sample_position(HSAMPLE S, U32 pos);

// AIL_set_sample_ms_position / AIL_sample_ms_position
//   Position in milliseconds at the playback rate; the read gives the total and the current
//   time (either pointer may be null).
void AIL_set_sample_ms_position(HSAMPLE S, S32 milliseconds);
void AIL_sample_ms_position(HSAMPLE S, S32* total_milliseconds, S32* current_milliseconds);

// AIL_sample_status
//   SMP_DONE, SMP_PLAYING or SMP_STOPPED; SMP_FREE for a dead handle.
U32 AIL_sample_status(HSAMPLE S);

// ---- 3D providers ----

// AIL_enumerate_3D_providers
//   Gives the next provider and its name and answers 1; 0 when there is none left.
S32 AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* dest, char** name);

// AIL_open_3D_provider
//   M3D_NOERR when the provider is open (also when it was); M3D_NOTINIT without a digital
//   driver; M3D_INVALIDARG for another handle.
M3DRESULT AIL_open_3D_provider(HPROVIDER lib);

// AIL_close_3D_provider
//   Closes the provider: its 3D samples and listener are released.
void AIL_close_3D_provider(HPROVIDER lib);

// AIL_set_3D_speaker_type / AIL_3D_speaker_type
//   AIL_3D_2_SPEAKER and AIL_3D_HEADPHONE are accepted; others leave the type as it was.
void AIL_set_3D_speaker_type(HPROVIDER lib, S32 speaker_type);
S32 AIL_3D_speaker_type(HPROVIDER lib);

// AIL_set_3D_room_type / AIL_3D_room_type
//   Any room type of 0 or more is stored and read back (no reverb is made); the read answers
//   -1 for a handle that is not the provider.
void AIL_set_3D_room_type(HPROVIDER lib, S32 room_type);
S32 AIL_3D_room_type(HPROVIDER lib);

// AIL_set_3D_distance_factor
//   How many distance units one position unit makes (greater than 0; 1 at first).
void AIL_set_3D_distance_factor(HPROVIDER lib, F32 factor);

// AIL_set_3D_provider_preference
//   Sets a known S32 preference (kMssMaxSamplesName, 1 to 64) and answers 1; 0 otherwise.
S32 AIL_set_3D_provider_preference(HPROVIDER lib, const char* name, const void* val);

// AIL_3D_provider_attribute
//   Writes the S32 of a known attribute (kMssMaxSamplesName) to val; nothing otherwise.
void AIL_3D_provider_attribute(HPROVIDER lib, const char* name, void* val);

// AIL_active_3D_sample_count
//   How many 3D samples of the provider are playing; 0 when it is closed.
S32 AIL_active_3D_sample_count(HPROVIDER lib);

// ---- 3D samples ----

// AIL_allocate_3D_sample_handle / AIL_release_3D_sample_handle
//   A 3D sample of the open provider (null when closed or at the sample limit); releasing it.
H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER lib);
void AIL_release_3D_sample_handle(H3DSAMPLE S);

// AIL_set_3D_sample_file
//   Attaches a PCM WAV image (stereo is mixed down to mono; used in place, it must outlive the
//   handle); the sample is back at its start, not playing. 1 on success, 0 for another image.
S32 AIL_set_3D_sample_file(H3DSAMPLE S, const void* file_image);

// AIL_start_3D_sample / AIL_stop_3D_sample
//   As AIL_start_sample and AIL_stop_sample.
void AIL_start_3D_sample(H3DSAMPLE S);
void AIL_stop_3D_sample(H3DSAMPLE S);

// AIL_set_3D_sample_volume / AIL_3D_sample_volume
//   The gain before placement (0..1; 1 at first).
void AIL_set_3D_sample_volume(H3DSAMPLE S, F32 volume);
F32 AIL_3D_sample_volume(H3DSAMPLE S);

// AIL_set_3D_sample_playback_rate / AIL_3D_sample_playback_rate
void AIL_set_3D_sample_playback_rate(H3DSAMPLE S, S32 playback_rate);
S32 AIL_3D_sample_playback_rate(H3DSAMPLE S);

// AIL_set_3D_sample_offset / AIL_3D_sample_offset
//   Byte offset into the sound data (clamped, whole frames).
void AIL_set_3D_sample_offset(H3DSAMPLE S, U32 offset);
U32 AIL_3D_sample_offset(H3DSAMPLE S);

// AIL_set_3D_sample_loop_count
void AIL_set_3D_sample_loop_count(H3DSAMPLE S, U32 loops);

// AIL_3D_sample_status
U32 AIL_3D_sample_status(H3DSAMPLE S);

// AIL_set_3D_sample_cone / AIL_3D_sample_cone
//   Full inner and outer angles in degrees and the level outside (0..1). Inside the inner cone
//   the level is whole, outside the outer cone it is outer_volume, in between it goes linearly
//   from one to the other. 360, 360, 1 at first (no cone).
void AIL_set_3D_sample_cone(H3DSAMPLE S, F32 inner_angle, F32 outer_angle, F32 outer_volume);
void AIL_3D_sample_cone(H3DSAMPLE S, F32* inner_angle, F32* outer_angle, F32* outer_volume);

// AIL_set_3D_sample_distances / AIL_3D_sample_distances
//   The maximum distance first. Up to the minimum distance the level is whole, then it falls as
//   min / distance, and at the maximum distance and beyond the sample is silent. 1000000 and 1
//   at first; a minimum below 0.0001 counts as 0.0001 and a maximum below the minimum as it.
void AIL_set_3D_sample_distances(H3DSAMPLE S, F32 max_dist, F32 min_dist);
void AIL_3D_sample_distances(H3DSAMPLE S, F32* max_dist, F32* min_dist);

// Effects level (stored), occlusion (0..1, lowers the level to 1 - occlusion) and obstruction
// (stored), each with its read-back.
void AIL_set_3D_sample_effects_level(H3DSAMPLE S, F32 effects_level);
F32 AIL_3D_sample_effects_level(H3DSAMPLE S);
void AIL_set_3D_sample_occlusion(H3DSAMPLE S, F32 occlusion);
F32 AIL_3D_sample_occlusion(H3DSAMPLE S);
void AIL_set_3D_sample_obstruction(H3DSAMPLE S, F32 obstruction);
F32 AIL_3D_sample_obstruction(H3DSAMPLE S);

// AIL_set_3D_sample_preference / AIL_3D_sample_attribute
//   3D samples have no preferences of their own: 0, and nothing is written.
S32 AIL_set_3D_sample_preference(H3DSAMPLE S, const char* name, const void* val);
void AIL_3D_sample_attribute(H3DSAMPLE S, const char* name, void* val);

// ---- 3D objects (samples and listeners) ----

// Placement of a 3D sample or listener, each with its read-back. A fresh object is at the
// origin facing +z with +y up, not moving; a dead handle reads as a fresh object.
void AIL_set_3D_position(H3DPOBJECT obj, F32 X, F32 Y, F32 Z);
void AIL_3D_position(H3DPOBJECT obj, F32* X, F32* Y, F32* Z);
void AIL_set_3D_orientation(H3DPOBJECT obj, F32 X_face, F32 Y_face, F32 Z_face, F32 X_up, F32 Y_up,
                            F32 Z_up);
void AIL_3D_orientation(H3DPOBJECT obj, F32* X_face, F32* Y_face, F32* Z_face, F32* X_up, F32* Y_up,
                        F32* Z_up);
void AIL_set_3D_velocity_vector(H3DPOBJECT obj, F32 dX_per_ms, F32 dY_per_ms, F32 dZ_per_ms);
void AIL_3D_velocity(H3DPOBJECT obj, F32* dX_per_ms, F32* dY_per_ms, F32* dZ_per_ms);

// AIL_open_3D_listener / AIL_close_3D_listener
//   The provider's listener (the same one while it is open; null when the provider is closed);
//   without one, 3D samples are heard from the origin facing +z.
H3DPOBJECT AIL_open_3D_listener(HPROVIDER lib);
void AIL_close_3D_listener(H3DPOBJECT listener);

// ---- streams ----

// AIL_open_stream
//   A stream on dig decoding the file (PCM WAV, IMA ADPCM WAV or MP3) piece by piece while it
//   plays; null for a closed driver, a missing file or a damaged header. stream_mem is not used.
HSTREAM AIL_open_stream(HDIGDRIVER dig, const char* filename, S32 stream_mem);

// AIL_close_stream
void AIL_close_stream(HSTREAM stream);

// AIL_start_stream
//   Plays from the position set since the last start, else from the beginning.
void AIL_start_stream(HSTREAM stream);

// AIL_pause_stream
//   onoff 1: a playing stream pauses (SMP_STOPPED); 0: a paused one goes on.
void AIL_pause_stream(HSTREAM stream, S32 onoff);

void AIL_set_stream_volume_levels(HSTREAM stream, F32 left_level, F32 right_level);
void AIL_stream_volume_levels(HSTREAM stream, F32* left_level, F32* right_level);
void AIL_set_stream_playback_rate(HSTREAM stream, S32 rate);
S32 AIL_stream_playback_rate(HSTREAM stream);
void AIL_set_stream_loop_count(HSTREAM stream, S32 count);

// AIL_set_stream_ms_position / AIL_stream_ms_position
//   As for samples (an MP3's total comes from a scan of its frames at open).
void AIL_set_stream_ms_position(HSTREAM stream, S32 milliseconds);
void AIL_stream_ms_position(HSTREAM stream, S32* total_milliseconds, S32* current_milliseconds);

// AIL_set_stream_position / AIL_stream_position
//   Byte offset into the decoded 16-bit data (frames times channels times 2).
void AIL_set_stream_position(HSTREAM stream, S32 offset);
S32 AIL_stream_position(HSTREAM stream);

// AIL_stream_status
//   SMP_DONE, SMP_PLAYING or SMP_STOPPED; SMP_FREE for a dead handle. A stream that meets
//   damaged data ends there as done.
S32 AIL_stream_status(HSTREAM stream);
