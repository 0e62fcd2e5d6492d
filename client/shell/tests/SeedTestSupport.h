#pragma once

// The launcher's side of the hand-off for tests: SEED encryption (OpenSSL's, in the same
// little-endian word convention as the client's decryption) and the hexadecimal clipboard
// fields it makes.

#include <cstdint>
#include <string>
#include <string_view>

// SeedEncryptBlockForTesting
//   Encrypts the 16 bytes of pucIn with the 16-byte key into pucOut; false when OpenSSL's
//   SEED is not available.
bool SeedEncryptBlockForTesting(const std::uint8_t* pucKey, const std::uint8_t* pucIn,
                                std::uint8_t* pucOut);

// EncryptLauncherField
//   The hexadecimal field (lowercase, or uppercase when asked) of the plaintext split into
//   16-byte blocks, the last one zero-padded, encrypted with the first 16 bytes of the key
//   text (zero-padded); empty when the cipher is not available.
std::string EncryptLauncherField(std::string_view kPlain, std::string_view kKey,
                                 bool bUppercase = false);
