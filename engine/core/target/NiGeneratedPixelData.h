#pragma once

#include <cstdint>

class NiPixelData;
class NiPixelFormat;
class NiTexture;

// The built-in images that the renderer shows in place of a texture it cannot make from its
// source: 32 x 32 checkerboards of two colours, one or six faces, asked for by an id whose high
// bit is set (0x80000000 to 0x80000009). They are built in the generated pixel format, which the
// renderer sets once it has chosen its texture formats, and kept until that format changes or
// the core library shuts down.

// The side of every generated image and the number of ids (the low 31 bits of an id).
constexpr std::uint32_t NI_GENERATED_IMAGE_SIZE = 32;
constexpr std::uint32_t NI_GENERATED_IMAGE_COUNT = 10;

// The function that makes the image of an id for a texture; it answers an image it keeps (no
// reference for the caller), or null.
using NiGeneratedPixelDataCreator = NiPixelData* (*)(NiTexture* pkContext, std::int32_t iID);

// GetGeneratedPixelData
//   The image of an id through the current creator (the default one until another is set);
//   null for an id of 0 or above.
NiPixelData* GetGeneratedPixelData(NiTexture* pkContext, std::int32_t iID);

// NiDefaultGeneratedPixelDataCreator
//   The cached image of the id, built on first use; null when the id's low 31 bits are 10 or
//   more, or when the image cannot be made.
NiPixelData* NiDefaultGeneratedPixelDataCreator(NiTexture* pkContext, std::int32_t iID);

// SetGeneratedPixelDataCreator / GetGeneratedPixelDataCreator
//   Replaces the creator (null: the default one on next use) and answers the previous one; the
//   creator in place, null before the first use.
NiGeneratedPixelDataCreator SetGeneratedPixelDataCreator(NiGeneratedPixelDataCreator pfnCreator);
NiGeneratedPixelDataCreator GetGeneratedPixelDataCreator();

// SetGeneratedPixelFormat / GetGeneratedPixelFormat
//   The format the images are built in (all zero until set); setting it releases every cached
//   image so that the next request builds it in the new format.
void SetGeneratedPixelFormat(const NiPixelFormat& kFormat);
const NiPixelFormat& GetGeneratedPixelFormat();

// ReleaseGeneratedPixelData
//   Releases every cached image (core library shutdown).
void ReleaseGeneratedPixelData();
