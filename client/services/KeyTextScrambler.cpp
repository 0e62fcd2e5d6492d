#include "client/services/KeyTextScrambler.h"

#include <cstring>

#include "client/services/ByteBuffer.h"

namespace {

// The key repeated over a block whose length is a multiple of both the key length and 8, so
// that whole blocks are combined eight bytes at a time.
constexpr std::size_t kWordSize = sizeof(std::uint64_t);

std::uint64_t LoadWord(const std::uint8_t* pucBytes) {
    std::uint64_t uiWord = 0;
    std::memcpy(&uiWord, pucBytes, kWordSize);
    return uiWord;
}

void StoreWord(std::uint8_t* pucBytes, std::uint64_t uiWord) {
    std::memcpy(pucBytes, &uiWord, kWordSize);
}

} // namespace

void XorWithKeyText(std::uint8_t* pucOutput, const std::uint8_t* pucInput, std::size_t uiLength,
                    const char* pcKey) {
    if (pcKey == nullptr || pcKey[0] == '\0' || pucInput == nullptr || pucOutput == nullptr ||
        uiLength == 0) {
        return;
    }
    const std::size_t uiKeyLength = std::strlen(pcKey);
    // A key of at most 31 characters repeated 8 times: the block holds whole keys and words.
    std::uint8_t aucBlock[KeyTextScrambler::KEY_TEXT_SIZE * kWordSize];
    std::size_t uiBlockLength = 0;
    if (uiKeyLength <= KeyTextScrambler::KEY_TEXT_SIZE) {
        uiBlockLength = uiKeyLength * kWordSize;
        for (std::size_t i = 0; i < uiBlockLength; i++) {
            aucBlock[i] = static_cast<std::uint8_t>(pcKey[i % uiKeyLength]);
        }
    }
    std::size_t uiDone = 0;
    if (uiBlockLength > 0) {
        std::uint64_t auiKeyWords[KeyTextScrambler::KEY_TEXT_SIZE];
        const std::size_t uiWords = uiBlockLength / kWordSize;
        for (std::size_t w = 0; w < uiWords; w++) {
            auiKeyWords[w] = LoadWord(aucBlock + w * kWordSize);
        }
        for (; uiLength - uiDone >= uiBlockLength; uiDone += uiBlockLength) {
            for (std::size_t w = 0; w < uiWords; w++) {
                const std::size_t uiAt = uiDone + w * kWordSize;
                StoreWord(pucOutput + uiAt, LoadWord(pucInput + uiAt) ^ auiKeyWords[w]);
            }
        }
    }
    // The rest (and every byte of a key too long for the block) one at a time.
    for (std::size_t i = uiDone; i < uiLength; i++) {
        pucOutput[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(pcKey[i % uiKeyLength]) ^
                                                 pucInput[i]);
    }
}

std::uint8_t SumBytes(const std::uint8_t* pucBytes, std::size_t uiLength) {
    if (pucBytes == nullptr) {
        return 0;
    }
    // Eight bytes at a time: the two bytes of every pair are added into 16-bit lanes, which
    // take 128 words (at most 510 each) before they must be folded into the total.
    constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    constexpr std::size_t kWordsPerFold = 128;
    std::uint64_t uiTotal = 0;
    std::size_t i = 0;
    while (uiLength - i >= kWordSize) {
        std::uint64_t uiLanes = 0;
        for (std::size_t n = 0; n < kWordsPerFold && uiLength - i >= kWordSize;
             n++, i += kWordSize) {
            const std::uint64_t uiWord = LoadWord(pucBytes + i);
            uiLanes += (uiWord & kLowBytes) + ((uiWord >> 8) & kLowBytes);
        }
        uiTotal += (uiLanes & 0xFFFF) + ((uiLanes >> 16) & 0xFFFF) + ((uiLanes >> 32) & 0xFFFF) +
                   (uiLanes >> 48);
    }
    for (; i < uiLength; i++) {
        uiTotal += pucBytes[i];
    }
    return static_cast<std::uint8_t>(uiTotal);
}

KeyTextScrambler::KeyTextScrambler(const char* pcKey) : m_acKeyText{} {
    if (pcKey != nullptr) {
        std::strncpy(m_acKeyText, pcKey, KEY_TEXT_SIZE - 1);
        m_acKeyText[KEY_TEXT_SIZE - 1] = '\0';
    }
}

KeyTextScrambler::~KeyTextScrambler() = default;

bool KeyTextScrambler::Encode(ByteBuffer& kOutput, const ByteBuffer& kInput) const {
    if (&kOutput == &kInput || kInput.GetSize() == 0 || kInput.GetData() == nullptr ||
        m_acKeyText[0] == '\0') {
        return false;
    }
    const std::uint32_t uiSize = kInput.GetSize();
    // One byte more than a u32 can count cannot be written.
    if (uiSize == UINT32_MAX || !kOutput.Resize(uiSize + 1)) {
        return false;
    }
    XorWithKeyText(kOutput.GetData(), kInput.GetData(), uiSize, m_acKeyText);
    kOutput.GetData()[uiSize] = SumBytes(kOutput.GetData(), uiSize);
    return true;
}

bool KeyTextScrambler::Decode(ByteBuffer& kOutput, const ByteBuffer& kInput) const {
    if (&kOutput == &kInput || kInput.GetSize() == 0 || kInput.GetData() == nullptr ||
        m_acKeyText[0] == '\0') {
        return false;
    }
    const std::uint32_t uiSize = kInput.GetSize() - 1;
    if (SumBytes(kInput.GetData(), uiSize) != kInput.GetData()[uiSize]) {
        return false;
    }
    if (!kOutput.Resize(uiSize)) {
        return false;
    }
    XorWithKeyText(kOutput.GetData(), kInput.GetData(), uiSize, m_acKeyText);
    return true;
}
