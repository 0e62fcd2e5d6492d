#include "testkit/PngWriter.h"

#include <png.h>

#include <csetjmp>

namespace {

// What the encoder sees: plain data only, since libpng's errors jump back into EncodePng.
struct PngSink {
    std::string* bytes;
};

// Owns the libpng write and info structures of one encoding and frees both however it ends.
// It lives in WritePng, outside the frames libpng's error jump crosses.
class PngWriteState {
public:
    PngWriteState() = default;
    ~PngWriteState() {
        if (png) {
            png_destroy_write_struct(&png, &info);
        }
    }
    PngWriteState(const PngWriteState&) = delete;
    PngWriteState& operator=(const PngWriteState&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

struct PngImage {
    const PngWriteOptions* options;
    png_bytepp rows;
    png_colorp palette;
    int paletteCount;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp /*png*/) {}

[[noreturn]] void OnError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// EncodePng
//   Encodes the image into the sink through state's structures (made here, freed by state);
//   false when they cannot be made or libpng fails. Kept free of C++ objects with destructors,
//   since libpng's error path jumps back into it.
bool EncodePng(PngWriteState& state, PngSink& sink, const PngImage& image) {
    const PngWriteOptions& options = *image.options;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!state.png) {
        return false;
    }
    state.info = png_create_info_struct(state.png);
    if (!state.info) {
        return false;
    }
    if (setjmp(png_jmpbuf(state.png))) {
        return false;
    }
    png_set_write_fn(state.png, &sink, AppendBytes, FlushNothing);
    png_set_IHDR(state.png, state.info, options.width, options.height, options.bitDepth,
                 options.colorType, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.paletteCount > 0) {
        png_set_PLTE(state.png, state.info, image.palette, image.paletteCount);
    }
    if (!options.paletteAlpha.empty()) {
        png_set_tRNS(state.png, state.info, options.paletteAlpha.data(),
                     static_cast<int>(options.paletteAlpha.size()), nullptr);
    } else if (options.colorKey) {
        png_color_16 color = {};
        color.gray = options.key[0];
        color.red = options.key[0];
        color.green = options.key[1];
        color.blue = options.key[2];
        png_set_tRNS(state.png, state.info, nullptr, 0, &color);
    }
    png_set_rows(state.png, state.info, image.rows);
    png_write_png(state.png, state.info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

} // namespace

bool WritePng(const PngWriteOptions& options, std::string& bytes) {
    bytes.clear();
    if (options.rows.size() != options.height) {
        return false;
    }
    std::vector<png_bytep> rows;
    for (const std::vector<std::uint8_t>& row : options.rows) {
        rows.push_back(const_cast<png_bytep>(row.data()));
    }
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < options.palette.size(); i += 3) {
        palette.push_back({options.palette[i], options.palette[i + 1], options.palette[i + 2]});
    }
    PngSink sink = {&bytes};
    const PngImage image = {&options, rows.data(), palette.data(),
                            static_cast<int>(palette.size())};
    PngWriteState state;
    if (!EncodePng(state, sink, image)) {
        bytes.clear();
        return false;
    }
    return true;
}
