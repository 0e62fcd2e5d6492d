// Arbitrary bytes as a zlib stream, inflated in memory by ZMemStream and from a file by
// ZFileInflater. Both must agree: a stream that inflates in memory gives the file inflater the
// same bytes (its first 4096 and Z_BUF_ERROR when longer); a failure leaves no memory output.
// The bytes themselves, deflated and inflated again, come back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "client/services/ZFileInflater.h"
#include "client/services/ZMemStream.h"
#include "testkit/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempFolder s_folder;
    static const std::string s_path = s_folder.PathOf("input.z");
    if (size > 1 << 20) {
        return 0;
    }
    const auto length = static_cast<std::uint32_t>(size);
    if (!s_folder.IsValid() ||
        !s_folder.WriteFile("input.z", std::string(reinterpret_cast<const char*>(data), size))) {
        std::abort();
    }

    ZMemStream memory;
    std::uint8_t* out = nullptr;
    std::uint32_t outSize = 0;
    const std::int32_t memoryResult = memory.Uncompress(data, length, out, outSize);
    if (memoryResult != 0 && (out != nullptr || outSize != 0 || memory.GetOutputSize() != 0)) {
        std::abort(); // a failure leaves no output
    }
    if (memoryResult == 0 && (outSize > memory.GetOutputCapacity() ||
                              memory.GetOutputCapacity() % ZMemStream::kChunkSize != 0)) {
        std::abort();
    }

    ZFileInflater file;
    const std::int32_t fileResult = file.UncompressFile(s_path.c_str());
    if (file.GetResultSize() > ZFileInflater::kAreaSize || fileResult != file.GetLastResult()) {
        std::abort();
    }
    if (memoryResult == 0) {
        const std::uint32_t kept =
            outSize < ZFileInflater::kAreaSize ? outSize : ZFileInflater::kAreaSize;
        const std::int32_t expected = outSize > ZFileInflater::kAreaSize ? Z_BUF_ERROR : 0;
        if (fileResult != expected || file.GetResultSize() != kept ||
            (kept != 0 && std::memcmp(file.GetResult(), out, kept) != 0)) {
            std::abort(); // the two readers disagree
        }
    } else if (fileResult == 0) {
        std::abort(); // the file inflater accepted what the memory stream refused
    }

    // The input as plain data survives a round trip.
    ZMemStream packer;
    std::uint8_t* packed = nullptr;
    std::uint32_t packedSize = 0;
    const int level = size > 0 ? data[0] % 10 : 6;
    if (packer.Compress(data, length, packed, packedSize, level) != 0) {
        std::abort();
    }
    const std::vector<std::uint8_t> copy(packed, packed + packedSize);
    ZMemStream unpacker;
    std::uint8_t* unpacked = nullptr;
    std::uint32_t unpackedSize = 0;
    if (unpacker.Uncompress(copy.data(), packedSize, unpacked, unpackedSize) != 0 ||
        unpackedSize != length || (size != 0 && std::memcmp(unpacked, data, size) != 0)) {
        std::abort();
    }
    return 0;
}
