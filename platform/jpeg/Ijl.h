#pragma once

// The JPEG encoder calls the client makes: a properties record is initialised, filled with the
// picture and the file to write, handed to ijlWrite and freed. The encoder is libjpeg-turbo
// (TurboJPEG); it writes baseline JPEG files. The whole picture is encoded in memory first and
// only then written out, so a picture the encoder fails on leaves no file, and a file that
// cannot be written whole is removed.

#include <cstdint>

// Results. IJL_OK is success; every failure is negative.
enum IJLERR : int {
    IJL_OK = 0,
    IJL_EXCEPTION_DETECTED = -1,          // the encoder failed inside
    IJL_INVALID_ENCODER = -2,             // no encoder: the record was not initialised
    IJL_UNSUPPORTED_SUBSAMPLING = -3,     // a subsampling code other than IJL_411
    IJL_UNSUPPORTED_BYTES_PER_PIXEL = -4, // channels other than 3
    IJL_MEMORY_ERROR = -5,                // the encoder's memory could not be had
    IJL_NULL_POINTER = -6,                // no record, no pixels or no file name
    IJL_INVALID_JPEG_PROPERTIES = -7,     // sizes, padding, colours or quality out of range
    IJL_INVALID_FILENAME = -8,            // the path is refused by the client path mapping
    IJL_FILE_ERROR = -9,                  // the file could not be written whole
    IJL_UNSUPPORTED_FRAME = -10,          // a write mode other than IJL_JFILE_WRITEWHOLEIMAGE
};

// Colour codes of the pixels handed in (DIBColor) and of the file (JPGColor). IJL_RGB pixels
// are 24-bit RGB laid out as Direct3D's R8G8B8 and Windows bitmaps keep them: blue, green and
// red bytes from the lowest address.
enum IJL_COLOR : int {
    IJL_RGB = 1,
    IJL_YCBCR = 3,
};

// Subsampling codes (JPGSubsampling). IJL_411 keeps one chroma sample per 2 x 2 pixels (the
// 4:2:0 of other encoders).
enum IJL_JPGSUBSAMPLING : int {
    IJL_411 = 1,
};

// Write modes (ijlWrite).
enum IJLIOTYPE : int {
    IJL_JFILE_WRITEWHOLEIMAGE = 8,
};

// The properties record: the pixels handed in (DIB) and the file written (JPG).
struct JPEG_CORE_PROPERTIES {
    std::uint32_t UseJPEGPROPERTIES = 0; // kept 0: the record alone says everything

    const std::uint8_t* DIBBytes = nullptr; // the first pixel of the top row
    std::uint32_t DIBWidth = 0;
    std::int32_t DIBHeight = 0;    // rows from the top; 0 or less is refused
    std::uint32_t DIBPadBytes = 0; // bytes after each row's pixels up to the next row
    std::uint32_t DIBChannels = 3;
    IJL_COLOR DIBColor = IJL_RGB;

    const char* JPGFile = nullptr; // the file to write, through the client path mapping
    std::uint32_t JPGWidth = 0;
    std::uint32_t JPGHeight = 0;
    std::uint32_t JPGChannels = 3;
    IJL_COLOR JPGColor = IJL_YCBCR;
    IJL_JPGSUBSAMPLING JPGSubsampling = IJL_411;
    std::uint32_t jquality = 75; // 1 to 100

    void* jprops = nullptr; // the encoder, made by ijlInit and let go by ijlFree
};

// ijlInit
//   Sets every field to its start value above and makes the encoder; IJL_OK, or
//   IJL_NULL_POINTER for no record, IJL_MEMORY_ERROR when the encoder cannot be made (the record
//   then has none).
IJLERR ijlInit(JPEG_CORE_PROPERTIES* jcprops);

// ijlWrite
//   Encodes the pixels and writes them as the whole file JPGFile (mode
//   IJL_JFILE_WRITEWHOLEIMAGE). The output must match the input's size, have 3 channels of
//   YCbCr; the input 3 channels of IJL_RGB. IJL_OK; a negative result for any failure, and
//   then no file: nothing is made when encoding fails, and a file not written whole is removed.
IJLERR ijlWrite(JPEG_CORE_PROPERTIES* jcprops, IJLIOTYPE iotype);

// ijlFree
//   Lets the record's encoder go; IJL_OK, IJL_NULL_POINTER for no record. Freeing twice is
//   harmless.
IJLERR ijlFree(JPEG_CORE_PROPERTIES* jcprops);
