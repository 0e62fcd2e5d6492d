/*
 * Converts the setting blocks between their members and fixed packed byte layouts. Write and Read
 * of a block pass its fields through a FieldWriter or FieldReader, which advances an offset by
 * each field's size, so both must name the fields in the same order. Read checks the length but
 * not the version; Matches is the separate test for that. Constructors supply the current stamp
 * and the defaults.
 */
#include "client/services/OptionBlocks.h"

#include <cstring>
#include <initializer_list>

#include "platform/system/LittleEndian.h"

namespace {

// Writes fields one after another into a block of known size.
class FieldWriter {
public:
    // Nothing here checks bounds: the field sizes of a block must add up to no more than its
    // kSize.
    explicit FieldWriter(std::uint8_t* pucData) : m_pucData(pucData) {}

    // The argument's type sets the number of bytes stored, so changing a member's type shifts
    // every field after it.
    template <typename T>
    void Put(T tValue) {
        LittleEndian::Store(m_pucData + m_uiOffset, tValue);
        m_uiOffset += sizeof(T);
    }
    // Overload resolution prefers this non-template form for a stamp, which is thus written by its
    // own routine as exactly six bytes, whatever the struct's layout in memory.
    void Put(const OptionStamp& kStamp) {
        kStamp.Write(m_pucData + m_uiOffset);
        m_uiOffset += kOptionStampSize;
    }
    void PutBytes(const std::uint8_t* pucBytes, std::size_t uiCount) {
        std::memcpy(m_pucData + m_uiOffset, pucBytes, uiCount);
        m_uiOffset += uiCount;
    }
    std::size_t GetOffset() const { return m_uiOffset; }

private:
    std::uint8_t* m_pucData;
    std::size_t m_uiOffset = 0;
};

// Reads fields one after another from a block whose whole size the caller has checked.
class FieldReader {
public:
    explicit FieldReader(const std::uint8_t* pucData) : m_pucData(pucData) {}

    // The type of the target decides how many bytes are taken, so it must be the type that Write
    // stored.
    template <typename T>
    void Get(T& tValue) {
        tValue = LittleEndian::Load<T>(m_pucData + m_uiOffset);
        m_uiOffset += sizeof(T);
    }
    void Get(OptionStamp& kStamp) {
        kStamp.Read(m_pucData + m_uiOffset);
        m_uiOffset += kOptionStampSize;
    }
    void GetBytes(std::uint8_t* pucBytes, std::size_t uiCount) {
        std::memcpy(pucBytes, m_pucData + m_uiOffset, uiCount);
        m_uiOffset += uiCount;
    }
    std::size_t GetOffset() const { return m_uiOffset; }

private:
    const std::uint8_t* m_pucData;
    std::size_t m_uiOffset = 0;
};

} // namespace

void OptionStamp::Write(std::uint8_t* pucData) const {
    // The stamp 2006, {11, 24, 0}, 0 becomes the bytes D6 07 0B 18 00 00, the low byte of the u16
    // first.
    LittleEndian::StoreU16(pucData, usMajor);
    pucData[2] = aucMinor[0];
    pucData[3] = aucMinor[1];
    pucData[4] = aucMinor[2];
    pucData[5] = ucSpare;
}

void OptionStamp::Read(const std::uint8_t* pucData) {
    usMajor = LittleEndian::LoadU16(pucData);
    aucMinor[0] = pucData[2];
    aucMinor[1] = pucData[3];
    aucMinor[2] = pucData[4];
    ucSpare = pucData[5];
}

bool OptionStamp::Matches(const std::uint8_t* pucData, std::size_t uiSize) const {
    if (!pucData || uiSize < kOptionStampSize) {
        return false;
    }
    // Comparing the written form gives the stored byte order on both sides. The last byte is left
    // out of the comparison, though all six must be present.
    std::uint8_t aucOwn[kOptionStampSize];
    Write(aucOwn);
    return std::memcmp(aucOwn, pucData, kOptionStampSize - 1) == 0;
}

OptionBlock::OptionBlock()
    : m_kStamp(kOptionBlockStamp), m_fGamma(1.0f), m_fGroundViewDistance(5000.0f),
      m_fSecondViewDistance(5000.0f), m_fCharacterNearDistance(200.0f),
      m_fCharacterFarDistance(500.0f), m_fObjectDetail(1.0f), m_uiCharacterShadow(0),
      m_ucCharacterOutline(1), m_uiReserved35(0), m_uiScreenWidth(1024), m_uiScreenHeight(768),
      m_ucWindowed(1), m_uiMultiSample(0), m_ucGlowEffect(0), m_ucReserved53(0), m_ucCameraShake(1),
      m_ucCharacterAura(1) {}

// The order of the calls is the stored layout, and packing puts fields at odd offsets such as 35,
// so the struct cannot simply be copied as memory. The array reference makes the compiler refuse a
// buffer of another size.
void OptionBlock::Write(std::uint8_t (&aucOut)[kSize]) const {
    FieldWriter kOut(aucOut);
    kOut.Put(m_kStamp);
    kOut.Put(m_fGamma);
    kOut.Put(m_fGroundViewDistance);
    kOut.Put(m_fSecondViewDistance);
    kOut.Put(m_fCharacterNearDistance);
    kOut.Put(m_fCharacterFarDistance);
    kOut.Put(m_fObjectDetail);
    kOut.Put(m_uiCharacterShadow);
    kOut.Put(m_ucCharacterOutline);
    kOut.Put(m_uiReserved35);
    kOut.Put(m_uiScreenWidth);
    kOut.Put(m_uiScreenHeight);
    kOut.Put(m_ucWindowed);
    kOut.Put(m_uiMultiSample);
    kOut.Put(m_ucGlowEffect);
    kOut.Put(m_ucReserved53);
    kOut.Put(m_ucCameraShake);
    kOut.Put(m_ucCharacterAura);
}

bool OptionBlock::Read(const std::uint8_t* pucData, std::size_t uiSize) {
    // One check covers all the reads below, and it comes before the first assignment, so a failure
    // changes nothing. Bytes beyond the 56th are ignored.
    if (!pucData || uiSize < kSize) {
        return false;
    }
    FieldReader kIn(pucData);
    // The stored stamp replaces the compiled-in one without a comparison, so a later Write puts
    // out the stamp that was read.
    kIn.Get(m_kStamp);
    kIn.Get(m_fGamma);
    kIn.Get(m_fGroundViewDistance);
    kIn.Get(m_fSecondViewDistance);
    kIn.Get(m_fCharacterNearDistance);
    kIn.Get(m_fCharacterFarDistance);
    kIn.Get(m_fObjectDetail);
    kIn.Get(m_uiCharacterShadow);
    kIn.Get(m_ucCharacterOutline);
    kIn.Get(m_uiReserved35);
    kIn.Get(m_uiScreenWidth);
    kIn.Get(m_uiScreenHeight);
    kIn.Get(m_ucWindowed);
    kIn.Get(m_uiMultiSample);
    kIn.Get(m_ucGlowEffect);
    kIn.Get(m_ucReserved53);
    kIn.Get(m_ucCameraShake);
    kIn.Get(m_ucCharacterAura);
    return true;
}

SoundOptionBlock::SoundOptionBlock()
    : m_kStamp(kSoundOptionBlockStamp), m_aucUnused{}, m_uiMasterVolume(50), m_uiBgmVolume(50),
      m_uiEffectVolume(50), m_uiEnvironmentVolume(50) {}

void SoundOptionBlock::Write(std::uint8_t (&aucOut)[kSize]) const {
    FieldWriter kOut(aucOut);
    kOut.Put(m_kStamp);
    // These two bytes keep the volumes at offset 8: 6 for the stamp, 2 here and 4 x 4 for the
    // volumes make 24. Read keeps them, so they survive a round trip.
    kOut.PutBytes(m_aucUnused, sizeof(m_aucUnused));
    kOut.Put(m_uiMasterVolume);
    kOut.Put(m_uiBgmVolume);
    kOut.Put(m_uiEffectVolume);
    kOut.Put(m_uiEnvironmentVolume);
}

bool SoundOptionBlock::Read(const std::uint8_t* pucData, std::size_t uiSize) {
    if (!pucData || uiSize < kSize) {
        return false;
    }
    FieldReader kIn(pucData);
    kIn.Get(m_kStamp);
    kIn.GetBytes(m_aucUnused, sizeof(m_aucUnused));
    kIn.Get(m_uiMasterVolume);
    kIn.Get(m_uiBgmVolume);
    kIn.Get(m_uiEffectVolume);
    kIn.Get(m_uiEnvironmentVolume);
    return true;
}

// The first tab's mask -261 is the bitwise complement of 260, the system message filter: by
// default that tab has every bit except the two (4 and 256) in the system filter. The other four
// tabs start with a single bit each.
SystemOptionBlock::SystemOptionBlock()
    : m_kStamp(kSystemOptionBlockStamp), m_ucMyChrName(1), m_ucOtChrName(1), m_ucNpcName(1),
      m_ucMonName(1), m_ucItName(0), m_ucHpName(1), m_ucSpName(0), m_ucInterfaceName(1),
      m_ucSpeechName(1), m_ucInterfacePosName(0), m_ucWisRej(0), m_ucTrdRej(0), m_ucParRej(0),
      m_ucAgRej(0), m_ucSystemMsgRej(0),
      m_ucOKMsgBoxRej(0), m_aiChatTabFilters{-261, 8, 16, 32, 4096}, m_iSystemMessageFilter(260),
      m_ucChattingHideName(1), m_ucGuildFlag(1), m_ucChatInputRej(1), m_ucNamePanel3D(1),
      m_ucGameTipOn(1), m_ucPlayGuideOn(1) {}

void SystemOptionBlock::Write(std::uint8_t (&aucOut)[kSize]) const {
    FieldWriter kOut(aucOut);
    kOut.Put(m_kStamp);
    // The order in this list fixes the offsets 6 to 21. The loop variable must stay a one-byte
    // type, since Put would store an int as four bytes.
    for (std::uint8_t ucFlag :
         {m_ucMyChrName, m_ucOtChrName, m_ucNpcName, m_ucMonName, m_ucItName, m_ucHpName,
          m_ucSpName, m_ucInterfaceName, m_ucSpeechName, m_ucInterfacePosName, m_ucWisRej,
          m_ucTrdRej, m_ucParRej, m_ucAgRej, m_ucSystemMsgRej, m_ucOKMsgBoxRej}) {
        kOut.Put(ucFlag);
    }
    for (std::int32_t iFilter : m_aiChatTabFilters) {
        kOut.Put(iFilter);
    }
    kOut.Put(m_iSystemMessageFilter);
    // The last six flags follow the masks: 22 + 5 x 4 + 4 puts the first of them at 46 and the end
    // at 52.
    for (std::uint8_t ucFlag : {m_ucChattingHideName, m_ucGuildFlag, m_ucChatInputRej,
                                m_ucNamePanel3D, m_ucGameTipOn, m_ucPlayGuideOn}) {
        kOut.Put(ucFlag);
    }
}

bool SystemOptionBlock::Read(const std::uint8_t* pucData, std::size_t uiSize) {
    if (!pucData || uiSize < kSize) {
        return false;
    }
    FieldReader kIn(pucData);
    kIn.Get(m_kStamp);
    // The list holds pointers because the elements of an initializer list are constant copies;
    // reading into those could not reach the members. The order must match that in Write.
    for (std::uint8_t* pucFlag :
         {&m_ucMyChrName, &m_ucOtChrName, &m_ucNpcName, &m_ucMonName, &m_ucItName, &m_ucHpName,
          &m_ucSpName, &m_ucInterfaceName, &m_ucSpeechName, &m_ucInterfacePosName, &m_ucWisRej,
          &m_ucTrdRej, &m_ucParRej, &m_ucAgRej, &m_ucSystemMsgRej, &m_ucOKMsgBoxRej}) {
        kIn.Get(*pucFlag);
    }
    for (std::int32_t& iFilter : m_aiChatTabFilters) {
        kIn.Get(iFilter);
    }
    kIn.Get(m_iSystemMessageFilter);
    for (std::uint8_t* pucFlag : {&m_ucChattingHideName, &m_ucGuildFlag, &m_ucChatInputRej,
                                  &m_ucNamePanel3D, &m_ucGameTipOn, &m_ucPlayGuideOn}) {
        kIn.Get(*pucFlag);
    }
    return true;
}

// A new block has the full pair count but every pair zero.
KeyMappingBlock::KeyMappingBlock()
    : m_kStamp(kKeyMappingBlockStamp), m_uiPairCount(kPairCount), m_aaucPairs{} {}

void KeyMappingBlock::Write(std::uint8_t (&aucOut)[kSize]) const {
    FieldWriter kOut(aucOut);
    kOut.Put(m_kStamp);
    kOut.Put(m_uiPairCount);
    // The pairs lie next to each other in the array and go out as one run of 232 bytes, which with
    // the stamp and the count makes 242.
    kOut.PutBytes(&m_aaucPairs[0][0], sizeof(m_aaucPairs));
}

bool KeyMappingBlock::Read(const std::uint8_t* pucData, std::size_t uiSize) {
    if (!pucData || uiSize < kSize) {
        return false;
    }
    FieldReader kIn(pucData);
    kIn.Get(m_kStamp);
    // The count is kept as stored and does not steer the copy: all 116 pairs are taken whatever it
    // says.
    kIn.Get(m_uiPairCount);
    kIn.GetBytes(&m_aaucPairs[0][0], sizeof(m_aaucPairs));
    return true;
}
