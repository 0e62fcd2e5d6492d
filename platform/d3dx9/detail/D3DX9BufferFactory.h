#pragma once

// The buffers D3DX fills for its callers: assembled code and error texts.

#include <cstddef>
#include <string_view>

#include "platform/d3dx9/D3DX9Buffer.h"

namespace d3dx9 {

// MakeBuffer
//   A new buffer (one reference, the caller's) holding a copy of size bytes of data; null
//   when the size is above D3DX_LARGEST_BUFFER or memory runs out.
ID3DXBuffer* MakeBuffer(const void* data, std::size_t size);

// MakeTextBuffer
//   A new buffer holding the text and a terminating NUL, as error texts are handed out.
ID3DXBuffer* MakeTextBuffer(std::string_view text);

} // namespace d3dx9
