#include "testkit/PngWriter.h"

#include <png.h>

#include <csetjmp>

namespace {

// What the encoder sees: plain data only, since libpng's errors jump back into EncodePng.
struct PngSink {
    std::string* bytes;
    png_structp png;
    png_infop info;
};

struct PngImage {
    const PngWriteSpec* spec;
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

bool EncodePng(PngSink& sink, const PngImage& image) {
    const PngWriteSpec& spec = *image.spec;
    sink.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!sink.png) {
        return false;
    }
    sink.info = png_create_info_struct(sink.png);
    if (!sink.info) {
        png_destroy_write_struct(&sink.png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(sink.png))) {
        png_destroy_write_struct(&sink.png, &sink.info);
        return false;
    }
    png_set_write_fn(sink.png, &sink, AppendBytes, FlushNothing);
    png_set_IHDR(sink.png, sink.info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.paletteCount > 0) {
        png_set_PLTE(sink.png, sink.info, image.palette, image.paletteCount);
    }
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(sink.png, sink.info, spec.paletteAlpha.data(),
                     static_cast<int>(spec.paletteAlpha.size()), nullptr);
    } else if (spec.colorKey) {
        png_color_16 color = {};
        color.gray = spec.key[0];
        color.red = spec.key[0];
        color.green = spec.key[1];
        color.blue = spec.key[2];
        png_set_tRNS(sink.png, sink.info, nullptr, 0, &color);
    }
    png_set_rows(sink.png, sink.info, image.rows);
    png_write_png(sink.png, sink.info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&sink.png, &sink.info);
    return true;
}

} // namespace

bool WritePng(const PngWriteSpec& spec, std::string& bytes) {
    bytes.clear();
    if (spec.rows.size() != spec.height) {
        return false;
    }
    std::vector<png_bytep> rows;
    for (const std::vector<std::uint8_t>& row : spec.rows) {
        rows.push_back(const_cast<png_bytep>(row.data()));
    }
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    PngSink sink = {&bytes, nullptr, nullptr};
    const PngImage image = {&spec, rows.data(), palette.data(), static_cast<int>(palette.size())};
    if (!EncodePng(sink, image)) {
        bytes.clear();
        return false;
    }
    return true;
}
