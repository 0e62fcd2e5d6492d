#pragma once

class NiObjectStream;

// An RGB colour of three floats, streamed like NiPoint3.
class NiColor {
public:
    // NiColor
    //   Black: (0, 0, 0).
    constexpr NiColor() : r(0.0f), g(0.0f), b(0.0f) {}

    // NiColor
    //   The colour (fR, fG, fB).
    constexpr NiColor(float fR, float fG, float fB) : r(fR), g(fG), b(fB) {}

    // operator== / operator!=
    //   Exact comparison of the three components.
    constexpr bool operator==(const NiColor& kColor) const {
        return r == kColor.r && g == kColor.g && b == kColor.b;
    }
    constexpr bool operator!=(const NiColor& kColor) const { return !(*this == kColor); }

    // LoadBinary
    //   Reads r, g and b as three floats; zeros when the stream runs short.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes r, g and b as three floats.
    void SaveBinary(NiObjectStream& kStream) const;

    // DebugString
    //   Returns NiMakePoint3String's "<label> = (r,g,b)" (%5.3f), sized the label's length
    //   plus 28; the caller owns it (new[]).
    char* DebugString(const char* pcLabel) const;

    float r;
    float g;
    float b;
};

// An RGBA colour of four floats, streamed like NiQuaternion.
class NiColorRGBA {
public:
    // NiColorRGBA
    //   Transparent black: (0, 0, 0, 0).
    constexpr NiColorRGBA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}

    // NiColorRGBA
    //   The colour (fR, fG, fB, fA).
    constexpr NiColorRGBA(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}

    // operator== / operator!=
    //   Exact comparison of the four components; any difference makes != true.
    constexpr bool operator==(const NiColorRGBA& kColor) const {
        return r == kColor.r && g == kColor.g && b == kColor.b && a == kColor.a;
    }
    constexpr bool operator!=(const NiColorRGBA& kColor) const { return !(*this == kColor); }

    // LoadBinary
    //   Reads r, g, b and a as four floats; zeros when the stream runs short.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes r, g, b and a as four floats.
    void SaveBinary(NiObjectStream& kStream) const;

    // DebugString
    //   Returns NiMakePoint4String's "<label> = (r,g,b,a)" (%5.3f), sized the label's length
    //   plus 36; the caller owns it (new[]).
    char* DebugString(const char* pcLabel) const;

    float r;
    float g;
    float b;
    float a;
};
