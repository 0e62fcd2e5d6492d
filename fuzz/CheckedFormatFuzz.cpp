// Arbitrary display texts used as formats with arbitrary arguments: the checked format never
// reads an argument it was not given, always terminates its output within the buffer, and
// shows an unmatched text as it stands.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/services/CheckedFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // Byte 0: the output size; byte 1: how many arguments (0 to 4); then one kind byte each.
    const std::size_t outSize = data[0] % 96;
    const std::size_t count = data[1] % 5;
    if (size < 2 + count) {
        return 0;
    }
    static const char* const kTexts[] = {"Mira", "", "a longer argument text"};
    FormatArgument args[4];
    for (std::size_t i = 0; i < count; i++) {
        const std::uint8_t kind = data[2 + i];
        switch (kind % 5) {
        case 0:
            args[i] = MakeFormatArgument(static_cast<std::int32_t>(kind * 977 - 100000));
            break;
        case 1:
            args[i] = MakeFormatArgument(static_cast<std::uint64_t>(kind) << 40);
            break;
        case 2:
            args[i] = MakeFormatArgument(kind / 7.0);
            break;
        case 3:
            args[i] = MakeFormatArgument(kTexts[kind % 3]);
            break;
        default:
            args[i] = MakeFormatArgument(static_cast<const void*>(&args[0]));
            break;
        }
    }
    const std::string text(reinterpret_cast<const char*>(data + 2 + count), size - 2 - count);
    char out[96];
    std::memset(out, 0x5A, sizeof(out));
    const bool formatted = FormatDisplayTextArgs(out, outSize, text.c_str(), args, count);
    if (outSize == 0) {
        if (formatted || out[0] != 0x5A) {
            std::abort();
        }
        return 0;
    }
    const std::size_t length = strnlen(out, outSize);
    if (length >= outSize) {
        std::abort(); // not terminated within the buffer
    }
    if (!formatted && std::strncmp(out, text.c_str(), length) != 0) {
        std::abort(); // an unmatched text is shown as it stands
    }
    return 0;
}
