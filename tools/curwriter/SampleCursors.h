#pragma once

// The sample cursor files of the client folder: fourteen shapes, "cursor\NorCursor.cur" to
// "cursor\PutOnClear.cur" (shapes 11 and 12 are one file), drawn as 32 x 32 pictures with
// their hot spots in every form the writer has, "cursor\Scroll.cur" the monochrome one.

#include <cstddef>
#include <string>

#include "tools/curwriter/CurWriter.h"

// The number of cursor shapes.
inline constexpr std::size_t kSampleCursorCount = 14;

// SampleCursorFile
//   The client's name of shape index's file ("cursor\NorCursor.cur" ...); null beyond the
//   shapes.
const char* SampleCursorFile(std::size_t uiIndex);

// SampleCursorPicture
//   The 32 x 32 picture and hot spot of shape index (11 and 12 the same); an empty picture
//   beyond the shapes.
CurPicture SampleCursorPicture(std::size_t uiIndex);

// SampleCursorFormat
//   The form shape index's file is written in.
CurFormat SampleCursorFormat(std::size_t uiIndex);

// WriteSampleCursors
//   Writes every shape's file under clientRoot ('\' as '/', the names' case as written, the
//   folder made when missing) and returns true; false with error naming the file that failed.
bool WriteSampleCursors(const std::string& clientRoot, std::string& error);
