/*
 * Scales, colour-keys and gamma-converts images of float colours. Resample works one axis at a
 * time: MakeTaps turns sizes, filter and edge rule into weighted source pixels for each result
 * index, and ScaleAxis applies them along that axis. The passes alternate between two working
 * images and reach the caller's image only at the end, so a failed allocation leaves it unchanged.
 * Pixel k covers k to k + 1 with its centre at k + 0.5, and the weights rest on that.
 */
#include "platform/d3dx9/detail/D3DX9ColorImage.h"

#include <cmath>
#include <new>
#include <vector>

#include "platform/d3dx9/D3DX9TextureValues.h"
#include "platform/d3dx9/detail/D3DX9ImageFiles.h"

namespace d3dx9 {

namespace {

// One source pixel's share of a result pixel along an axis.
struct Tap {
    UINT Source;
    float Weight;
};

// The taps of every result index along one axis: those of index i are
// Taps[First[i]] to Taps[First[i + 1] - 1].
struct AxisTaps {
    // One entry more than there are result indices, so that First[i + 1] also exists for the last
    // one.
    std::vector<std::size_t> First;
    std::vector<Tap> Taps;
};

// A source index past either edge brought back inside, wrapping or mirroring.
UINT EdgeIndex(long long index, UINT size, bool mirror) {
    const long long n = size;
    if (!mirror) {
        // In C++ % keeps the sign of the dividend, hence the added n. With size 4, -1 becomes 3
        // and 4 becomes 0.
        return static_cast<UINT>(((index % n) + n) % n);
    }
    // The pattern repeats every 2 * n pixels and shows the edge pixel twice: with size 4, -1 gives
    // m = 7 and so 0, and 4 gives 3.
    long long m = ((index % (2 * n)) + 2 * n) % (2 * n);
    if (m >= n) {
        m = 2 * n - 1 - m;
    }
    return static_cast<UINT>(m);
}

// Adds a tap, folding taps that land on the same source pixel (as wrapped edges may).
void AddTap(AxisTaps& axis, std::size_t first, UINT source, double weight) {
    // The search starts at first so that taps of earlier result indices aren't touched.
    for (std::size_t i = first; i < axis.Taps.size(); ++i) {
        if (axis.Taps[i].Source == source) {
            axis.Taps[i].Weight += static_cast<float>(weight);
            return;
        }
    }
    axis.Taps.push_back({source, static_cast<float>(weight)});
}

// The taps for scaling sourceSize pixels to destSize with a filter kind other than NONE.
AxisTaps MakeTaps(UINT sourceSize, UINT destSize, DWORD kind, bool mirror) {
    AxisTaps axis;
    axis.First.reserve(std::size_t{destSize} + 1);
    const double scale = static_cast<double>(sourceSize) / destSize;
    for (UINT i = 0; i < destSize; ++i) {
        const std::size_t first = axis.Taps.size();
        axis.First.push_back(first);
        const double centre = (i + 0.5) * scale; // in source pixels
        double total = 0.0;
        const auto add = [&](long long k, double weight) {
            // Dropping weights of 0 or less lets a case offer more pixels than the filter covers,
            // as the triangle does.
            if (weight > 0.0) {
                AddTap(axis, first, EdgeIndex(k, sourceSize, mirror), weight);
                total += weight;
            }
        };
        switch (kind) {
        case D3DX_FILTER_POINT: {
            const auto k = static_cast<long long>(std::floor(centre));
            add(k < static_cast<long long>(sourceSize) ? k : sourceSize - 1, 1.0);
            break;
        }
        case D3DX_FILTER_LINEAR: {
            // Blends the two pixels whose centres enclose the point. Enlarging 2 to 4, index 0 has
            // centre 0.25 and c = -0.25: pixel -1 gets 0.25 and pixel 0 gets 0.75, and EdgeIndex
            // turns -1 into 1 when wrapping or 0 when mirroring.
            const double c = centre - 0.5;
            const double k0 = std::floor(c);
            const double f = c - k0;
            add(static_cast<long long>(k0), 1.0 - f);
            add(static_cast<long long>(k0) + 1, f);
            break;
        }
        case D3DX_FILTER_BOX: {
            // The weight is the overlap of a source pixel with the result pixel's span. From 3 to
            // 2, index 0 spans 0 to 1.5: pixel 0 weighs 1 and pixel 1 weighs 0.5, normalised to
            // 2/3 and 1/3.
            const double low = i * scale;
            const double high = (i + 1) * scale;
            for (auto k = static_cast<long long>(std::floor(low)); static_cast<double>(k) < high;
                 ++k) {
                const double from = std::fmax(low, static_cast<double>(k));
                const double to = std::fmin(high, static_cast<double>(k + 1));
                add(k, to - from);
            }
            break;
        }
        default: { // D3DX_FILTER_TRIANGLE
            // When shrinking, the radius grows with the scale so that no source pixel is skipped.
            // From 4 to 2, index 0 has centre 1 and radius 2: pixels -1 to 2 weigh 0.25, 0.75,
            // 0.75 and 0.25, halved by the total of 2.
            const double radius = std::fmax(1.0, scale);
            const auto from = static_cast<long long>(std::floor(centre - radius - 0.5));
            const auto to = static_cast<long long>(std::ceil(centre + radius - 0.5));
            for (long long k = from; k <= to; ++k) {
                add(k, 1.0 - std::fabs(static_cast<double>(k) + 0.5 - centre) / radius);
            }
            break;
        }
        }
        // The weights of a result index must sum to 1, or a flat image would change its
        // brightness.
        if (total > 0.0) {
            for (std::size_t t = first; t < axis.Taps.size(); ++t) {
                axis.Taps[t].Weight = static_cast<float>(axis.Taps[t].Weight / total);
            }
        }
    }
    axis.First.push_back(axis.Taps.size());
    return axis;
}

// One pass along an axis (0 x, 1 y, 2 z): dest has the source's size except on that axis.
void ScaleAxis(const ColorImage& source, const AxisTaps& axis, int along, ColorImage& dest) {
    // dest must be another image than source, whose pixels are still read after their neighbours
    // are written.
    for (UINT z = 0; z < dest.Depth(); ++z) {
        for (UINT y = 0; y < dest.Height(); ++y) {
            for (UINT x = 0; x < dest.Width(); ++x) {
                const UINT i = along == 0 ? x : (along == 1 ? y : z);
                Color sum = {0.0f, 0.0f, 0.0f, 0.0f};
                for (std::size_t t = axis.First[i]; t < axis.First[i + 1]; ++t) {
                    const Tap& tap = axis.Taps[t];
                    const Color& c = along == 0   ? source.At(tap.Source, y, z)
                                     : along == 1 ? source.At(x, tap.Source, z)
                                                  : source.At(x, y, tap.Source);
                    sum.r += c.r * tap.Weight;
                    sum.g += c.g * tap.Weight;
                    sum.b += c.b * tap.Weight;
                    sum.a += c.a * tap.Weight;
                }
                dest.At(x, y, z) = sum;
            }
        }
    }
}

float SrgbToLinear(float value) {
    // The straight piece also takes negative values, so pow gets no negative base. On the curve,
    // 0.5 gives about 0.214.
    if (value <= 0.04045f) {
        return value / 12.92f;
    }
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float value) {
    if (value <= 0.0031308f) {
        return value * 12.92f;
    }
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

} // namespace

HRESULT ColorImage::Allocate(UINT width, UINT height, UINT depth) {
    if (width == 0 || height == 0 || depth == 0) {
        return E_INVALIDARG;
    }
    const std::uint64_t count = std::uint64_t{width} * height * depth;
    if (count > kMostImagePixels) {
        return E_OUTOFMEMORY;
    }
    std::unique_ptr<Color[]> pixels(new (std::nothrow) Color[static_cast<std::size_t>(count)]());
    if (pixels == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The old pixels and size are replaced only once the new memory is there, so a failure leaves
    // the image as it was.
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_depth = depth;
    return S_OK;
}

bool IsFilterValid(DWORD filter) {
    // Tested first because the low byte of D3DX_DEFAULT is none of the five kinds.
    if (filter == D3DX_DEFAULT) {
        return true;
    }
    const DWORD kind = filter & 0xFF;
    return kind >= D3DX_FILTER_NONE && kind <= D3DX_FILTER_BOX;
}

HRESULT Resample(const ColorImage& source, DWORD filter, ColorImage& dest) {
    const DWORD kind = filter & 0xFF;
    if (kind == D3DX_FILTER_NONE) {
        for (UINT z = 0; z < dest.Depth(); ++z) {
            for (UINT y = 0; y < dest.Height(); ++y) {
                for (UINT x = 0; x < dest.Width(); ++x) {
                    const bool inside =
                        x < source.Width() && y < source.Height() && z < source.Depth();
                    dest.At(x, y, z) = inside ? source.At(x, y, z) : Color{0.0f, 0.0f, 0.0f, 0.0f};
                }
            }
        }
        return S_OK;
    }

    // Separable passes along x, y and z; an axis whose size stays is left out.
    const UINT sizes[3][2] = {{source.Width(), dest.Width()},
                              {source.Height(), dest.Height()},
                              {source.Depth(), dest.Depth()}};
    const DWORD mirrors[3] = {D3DX_FILTER_MIRROR_U, D3DX_FILTER_MIRROR_V, D3DX_FILTER_MIRROR_W};
    // The stage written is never the one current points to. With three axes the stages are 0, 1
    // and 0 again, when only stage 1 is still read.
    const ColorImage* current = &source;
    ColorImage stages[2];
    int next = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (sizes[axis][0] == sizes[axis][1]) {
            continue;
        }
        const AxisTaps taps =
            MakeTaps(sizes[axis][0], sizes[axis][1], kind, (filter & mirrors[axis]) != 0);
        ColorImage& stage = stages[next];
        // Axes already done have the result's size and later ones still the source's; current
        // carries both along.
        const HRESULT hr = stage.Allocate(axis == 0 ? dest.Width() : current->Width(),
                                          axis == 1 ? dest.Height() : current->Height(),
                                          axis == 2 ? dest.Depth() : current->Depth());
        if (FAILED(hr)) {
            return hr;
        }
        ScaleAxis(*current, taps, axis, stage);
        current = &stage;
        next = 1 - next;
    }
    // If no size changed, current is still the source and this is a plain copy.
    for (UINT z = 0; z < dest.Depth(); ++z) {
        for (UINT y = 0; y < dest.Height(); ++y) {
            for (UINT x = 0; x < dest.Width(); ++x) {
                dest.At(x, y, z) = current->At(x, y, z);
            }
        }
    }
    return S_OK;
}

std::uint8_t ToUnorm8(float value) {
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    // lround takes halves away from zero: 0.5 gives 127.5 and so 128.
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

void ApplyColorKey(ColorImage& image, D3DCOLOR key) {
    if (key == 0) {
        return;
    }
    for (UINT z = 0; z < image.Depth(); ++z) {
        for (UINT y = 0; y < image.Height(); ++y) {
            for (UINT x = 0; x < image.Width(); ++x) {
                Color& c = image.At(x, y, z);
                // Compared after rounding to 8 bits and with alpha included: opaque magenta
                // matches only 0xFFFF00FF.
                const D3DCOLOR packed =
                    D3DCOLOR_ARGB(ToUnorm8(c.a), ToUnorm8(c.r), ToUnorm8(c.g), ToUnorm8(c.b));
                if (packed == key) {
                    c = Color{0.0f, 0.0f, 0.0f, 0.0f};
                }
            }
        }
    }
}

void ToLinear(ColorImage& image) {
    for (UINT z = 0; z < image.Depth(); ++z) {
        for (UINT y = 0; y < image.Height(); ++y) {
            for (UINT x = 0; x < image.Width(); ++x) {
                Color& c = image.At(x, y, z);
                c = Color{SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a};
            }
        }
    }
}

void ToSrgb(ColorImage& image) {
    for (UINT z = 0; z < image.Depth(); ++z) {
        for (UINT y = 0; y < image.Height(); ++y) {
            for (UINT x = 0; x < image.Width(); ++x) {
                Color& c = image.At(x, y, z);
                c = Color{LinearToSrgb(c.r), LinearToSrgb(c.g), LinearToSrgb(c.b), c.a};
            }
        }
    }
}

} // namespace d3dx9
