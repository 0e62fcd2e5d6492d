// Sound files: reading them through the client paths, their types and WAV information, the
// ADPCM and MP3 decompressors, and the library's blocks.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/sound/Mss.h"
#include "platform/sound/detail/ImaAdpcm.h"
#include "platform/sound/detail/Mp3Decoder.h"
#include "platform/sound/detail/MssLibrary.h"
#include "platform/sound/detail/WavFile.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

using namespace MssDetail;

namespace {

// FileSize: the size of the open file, or -1.
std::int64_t FileSize(PlatformFile& kFile) {
    // Seeks to the end, takes the offset there as the size, then rewinds so the caller's next Read
    // starts at byte 0. A failed rewind also gives -1, because a read after it would begin at the
    // wrong place.
    if (!kFile.Seek(0, SEEK_END)) {
        return -1;
    }
    const std::int64_t lSize = kFile.Tell();
    return kFile.Seek(0, SEEK_SET) ? lSize : -1;
}

// NewPcmWavBlock: a library block holding a 16-bit PCM WAV image of the frames; null when
// memory runs out or the data is too long for a WAV file.
void* NewPcmWavBlock(MssLibrary& kLibrary, const std::int16_t* psPcm, std::size_t uiSamples,
                     std::uint16_t usChannels, std::uint32_t uiRate, U32* puiSize) {
    // uiSamples counts single values over all channels, not frames: 1000 stereo frames are 2000
    // samples and 4000 bytes. The limit below leaves room for the header, so the size of the whole
    // image still fits a U32.
    const std::size_t uiDataLength = uiSamples * sizeof(std::int16_t);
    if (uiDataLength > 0xFFFFFFFFu - kPcmWavHeaderSize) {
        return nullptr;
    }
    // The block is entered in the library's shared state, so the caller must already hold kMutex;
    // this function does not take it.
    std::uint8_t* pucBlock =
        static_cast<std::uint8_t*>(kLibrary.NewBlock(kPcmWavHeaderSize + uiDataLength));
    if (pucBlock == nullptr) {
        return nullptr;
    }
    WritePcmWavHeader(pucBlock, usChannels, uiRate, static_cast<std::uint32_t>(uiDataLength));
    std::uint8_t* pucData = pucBlock + kPcmWavHeaderSize;
    // The empty case is kept away from memcpy, since the data pointer of an empty vector may be
    // null and memcpy needs a valid pointer even for zero bytes.
    if (uiDataLength == 0) {
        // A file that decodes to no frames gives a WAV image with an empty data chunk.
    } else if (LittleEndian::IsLittleHost()) {
        std::memcpy(pucData, psPcm, uiDataLength);
    } else {
        // WAV samples are little-endian, so on a big-endian host each one is stored byte by byte
        // in file order.
        for (std::size_t i = 0; i < uiSamples; ++i) {
            LittleEndian::Store(pucData + 2 * i, psPcm[i]);
        }
    }
    if (puiSize != nullptr) {
        *puiSize = static_cast<U32>(kPcmWavHeaderSize + uiDataLength);
    }
    return pucBlock;
}

// Called first by both decompressors, so that each later failure return leaves the caller with
// null and 0 and not with stale values.
void ClearOutputs(void** ppvOut, U32* puiSize) {
    if (ppvOut != nullptr) {
        *ppvOut = nullptr;
    }
    if (puiSize != nullptr) {
        *puiSize = 0;
    }
}

} // namespace

S32 AIL_file_size(const char* filename) {
    std::unique_ptr<PlatformFile> kFile =
        filename != nullptr ? PlatformFile::Open(filename, "rb") : nullptr;
    if (!kFile) {
        return -1;
    }
    const std::int64_t lSize = FileSize(*kFile);
    // A size that does not fit an S32 counts as a failure; a 3 GB file gives -1 instead of a
    // wrapped number.
    return lSize < 0 || lSize > 0x7FFFFFFF ? -1 : static_cast<S32>(lSize);
}

void* AIL_file_read(const char* filename, void* dest) {
    MssLibrary& kLibrary = Library();
    std::unique_ptr<PlatformFile> kFile =
        filename != nullptr ? PlatformFile::Open(filename, "rb") : nullptr;
    // The file is opened before the lock is taken. From here on the lock covers the error text and
    // the block bookkeeping, and it stays held while the file is read.
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (!kFile) {
        kLibrary.SetError("cannot open the file");
        return nullptr;
    }
    const std::int64_t lSize = FileSize(*kFile);
    if (lSize < 0 || lSize > 0x7FFFFFFF) {
        kLibrary.SetError("cannot read the file's size");
        return nullptr;
    }
    const std::size_t uiSize = static_cast<std::size_t>(lSize);
    // A caller passing dest must have made room for the whole file, because its capacity is not
    // known here. AIL_file_size gives the size needed.
    void* pvBlock = dest != nullptr ? dest : kLibrary.NewBlock(uiSize);
    if (pvBlock == nullptr) {
        kLibrary.SetError("out of memory");
        return nullptr;
    }
    if (kFile->Read(pvBlock, uiSize) != uiSize) {
        // Just a block made by this call is freed. A caller's buffer stays the caller's, though
        // part of it may have been overwritten by the short read.
        if (dest == nullptr) {
            kLibrary.FreeBlock(pvBlock);
        }
        kLibrary.SetError("cannot read the file");
        return nullptr;
    }
    return pvBlock;
}

void AIL_mem_free_lock(void* ptr) {
    if (ptr == nullptr) {
        return;
    }
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    kLibrary.FreeBlock(ptr);
}

S32 AIL_file_type(const void* data, S32 size) {
    if (data == nullptr || size <= 0) {
        return AILFILETYPE_UNKNOWN;
    }
    const std::uint8_t* pucData = static_cast<const std::uint8_t*>(data);
    const std::size_t uiSize = static_cast<std::size_t>(size);
    WavLayout kLayout;
    if (ParseWav(pucData, uiSize, kLayout)) {
        // Whatever parses and is not PCM is reported as ADPCM, so a further format accepted by
        // ParseWav would need its own case here.
        return kLayout.kFormat.usFormat == kWaveFormatPcm ? AILFILETYPE_PCM_WAV
                                                          : AILFILETYPE_ADPCM_WAV;
    }
    // An image that starts as RIFF but failed to parse is not offered to the MP3 test, since bytes
    // inside a damaged WAV could pass for an MPEG frame.
    if (uiSize >= 4 && std::memcmp(pucData, "RIFF", 4) == 0) {
        return AILFILETYPE_UNKNOWN;
    }
    return LooksLikeMp3(pucData, uiSize) ? AILFILETYPE_MPEG_L3_AUDIO : AILFILETYPE_UNKNOWN;
}

S32 AIL_WAV_info(const void* data, AILSOUNDINFO* info) {
    MssLibrary& kLibrary = Library();
    // Held through the parse as well as the size lookup, so AIL_mem_free_lock on another thread
    // cannot free the block while it is being read.
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    const std::size_t uiSize = kLibrary.ImageSize(data, 0);
    const std::uint8_t* pucData = static_cast<const std::uint8_t*>(data);
    WavLayout kLayout;
    if (info == nullptr || !ParseWav(pucData, uiSize, kLayout)) {
        kLibrary.SetError("not a PCM or ADPCM WAV image");
        return 0;
    }
    info->format = kLayout.kFormat.usFormat;
    // Points into the caller's image, as initial_ptr does. Nothing is copied, so info is usable
    // only as long as the image lives.
    info->data_ptr = pucData + kLayout.uiDataOffset;
    info->data_len = kLayout.uiDataLength;
    info->rate = kLayout.kFormat.uiRate;
    info->bits = kLayout.kFormat.usBits;
    info->channels = kLayout.kFormat.usChannels;
    info->samples = kLayout.uiFrames;
    info->block_size = kLayout.kFormat.usBlockAlign;
    info->initial_ptr = data;
    return 1;
}

S32 AIL_decompress_ADPCM(const AILSOUNDINFO* info, void** outdata, U32* outsize) {
    ClearOutputs(outdata, outsize);
    MssLibrary& kLibrary = Library();
    // The upper bound on block_size matters because it is narrowed to 16 bits below: 0x10400 would
    // otherwise pass on as 0x400.
    if (info == nullptr || outdata == nullptr || info->format != WAVE_FORMAT_IMA_ADPCM ||
        info->data_ptr == nullptr || info->rate == 0 || info->block_size == 0 ||
        info->block_size > 0xFFFF || (info->channels != 1 && info->channels != 2)) {
        std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
        kLibrary.SetError("not IMA ADPCM data");
        return 0;
    }
    // The block layout is checked as the format chunk of a file would be.
    WavFormat kFormat;
    kFormat.usFormat = kWaveFormatImaAdpcm;
    kFormat.usChannels = static_cast<std::uint16_t>(info->channels);
    kFormat.usBlockAlign = static_cast<std::uint16_t>(info->block_size);
    const unsigned uiHeader = 4u * kFormat.usChannels;
    std::uint32_t uiFrames = 0;
    std::vector<std::int16_t> kPcm;
    bool bDecoded = false;
    // A block holds a 4-byte header per channel, then data in 4-byte groups per channel, so the
    // rest must divide evenly by the header size. Each data byte holds two samples and the header
    // holds one more. A mono block of 256 bytes gives 252 * 2 / 1 + 1 = 505 samples; a stereo
    // block of 512 gives 504 * 2 / 2 + 1 = 505 per channel.
    if (kFormat.usBlockAlign > uiHeader && (kFormat.usBlockAlign - uiHeader) % uiHeader == 0) {
        kFormat.usSamplesPerBlock = static_cast<std::uint16_t>(
            (kFormat.usBlockAlign - uiHeader) * 2u / kFormat.usChannels + 1u);
        // CheckFrames has to come first, as it settles uiFrames, which the decoder is then given.
        bDecoded = CheckFrames(kFormat, info->data_len, true, info->samples, uiFrames) &&
                   DecodeImaAdpcmData(static_cast<const std::uint8_t*>(info->data_ptr),
                                      info->data_len, kFormat.usBlockAlign, kFormat.usChannels,
                                      kFormat.usSamplesPerBlock, uiFrames, kPcm);
    }
    // Decoding ran without the lock, so other library calls were not held up by it; only the error
    // text and the new block need it.
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (!bDecoded) {
        kLibrary.SetError("damaged IMA ADPCM data");
        return 0;
    }
    *outdata =
        NewPcmWavBlock(kLibrary, kPcm.data(), kPcm.size(), kFormat.usChannels, info->rate, outsize);
    // When no block could be made, outsize still holds the 0 from ClearOutputs, because
    // NewPcmWavBlock writes the size only on success.
    return *outdata != nullptr ? 1 : 0;
}

S32 AIL_decompress_ASI(const void* indata, U32 insize, const char*, void** outdata, U32* outsize,
                       AILLENGTHYCB) {
    ClearOutputs(outdata, outsize);
    MssLibrary& kLibrary = Library();
    const std::uint8_t* pucData = static_cast<const std::uint8_t*>(indata);
    std::size_t uiPcmBytes = 0;
    std::uint16_t usChannels = 0;
    std::uint32_t uiRate = 0;
    // Decoded straight into the block after room for its WAV header.
    std::uint8_t* pucBlock =
        outdata != nullptr && LooksLikeMp3(pucData, insize)
            ? static_cast<std::uint8_t*>(DecodeMp3Block(pucData, insize, kPcmWavHeaderSize,
                                                        uiPcmBytes, usChannels, uiRate))
            : nullptr;
    if (pucBlock != nullptr && uiPcmBytes > 0xFFFFFFFFu - kPcmWavHeaderSize) {
        // The block is not yet known to the library at this point, so it goes back through
        // std::free and not through FreeBlock.
        std::free(pucBlock);
        pucBlock = nullptr;
    }
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (pucBlock == nullptr) {
        kLibrary.SetError("no MPEG layer 3 audio decodes");
        return 0;
    }
    WritePcmWavHeader(pucBlock, usChannels, uiRate, static_cast<std::uint32_t>(uiPcmBytes));
    // The decoder leaves samples in host order. On a big-endian host they are rewritten in place,
    // each one loaded whole before its two bytes are overwritten.
    if (!LittleEndian::IsLittleHost()) {
        for (std::size_t i = 0; i < uiPcmBytes; i += 2) {
            std::int16_t sValue;
            std::memcpy(&sValue, pucBlock + kPcmWavHeaderSize + i, sizeof(sValue));
            LittleEndian::Store(pucBlock + kPcmWavHeaderSize + i, sValue);
        }
    }
    const std::size_t uiSize = kPcmWavHeaderSize + uiPcmBytes;
    // From here the library owns the block: AIL_mem_free_lock can release it, and its recorded
    // size bounds later reads of the image.
    kLibrary.AdoptBlock(pucBlock, uiSize);
    *outdata = pucBlock;
    if (outsize != nullptr) {
        *outsize = static_cast<U32>(uiSize);
    }
    return 1;
}
