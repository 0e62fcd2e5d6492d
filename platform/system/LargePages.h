#pragma once

// Large pages for large buffers: a buffer of many megabytes that is about to be written whole
// costs one page fault per 4 KiB page on first touch. Backing it with the system's large pages
// (2 MiB on x86-64 Linux) takes a fault per large page instead. The advice changes nothing in
// the buffer; where the system has no large pages it is ignored.

#include <cstddef>

// kLargePageBytes
//   The size of a large page; buffers with no whole, aligned large page inside get no advice.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

// kLargeBufferBytes
//   The size from which a buffer that is about to be written whole is worth the advice: four
//   large pages, so that the small pages left at its two ends are a small part of it.
constexpr std::size_t kLargeBufferBytes = std::size_t(8) << 20;

// AdviseLargePages
//   Asks for large pages behind the whole, aligned large pages inside the uiBytes at pvBuffer,
//   best before they are first written; true when the system took the advice. False, and
//   nothing asked, for a null buffer or one without a whole large page inside.
bool AdviseLargePages(void* pvBuffer, std::size_t uiBytes);
