#pragma once

// The sample sign-up address file "ResSystem\Quillnest.hb": group 1 holds the sign-up page
// (index 0) and the notice page (index 1) of hosted mode, two placeholder addresses of the
// domain kept for examples.

#include <string>

// The sample's two addresses.
inline constexpr const char kSampleSignUpAddress[] = "https://example.com/signup";
inline constexpr const char kSampleNoticeAddress[] = "https://example.com/notice";

// WriteQuillnestAddressFile
//   Writes the file into folder + "/ResSystem" (which must exist) and returns true; false with
//   error naming the file when it cannot be written.
bool WriteQuillnestAddressFile(const std::string& folder, std::string& error);
