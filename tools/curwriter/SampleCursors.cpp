/*
 * Draws the sample cursors from geometric predicates and writes them as files. Small functions
 * build Inside callables, Canvas::Paint samples them at pixel centres, and each drawing function
 * layers its paints and returns a picture with its hot spot. The table kShapes ties a file name
 * and a form to each drawing; the index functions and WriteSampleCursors all read it. Pictures are
 * drawn afresh on each request, and nothing is cached.
 */
#include "tools/curwriter/SampleCursors.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>

namespace {

constexpr std::uint32_t kSide = 32;
// Carries full alpha, unlike the writer's palette black, because here it is an opaque pixel
// colour.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Whether a pixel centre (x + 0.5, y + 0.5) lies in a shape.
using Inside = std::function<bool(double, double)>;

struct Point {
    double x;
    double y;
};

// A 32 x 32 picture drawn from shapes: each painted shape fills its inside and outlines the
// pixels of it that touch its outside.
class Canvas {
public:
    // A pixel is an edge when one of its four direct neighbours is outside; diagonal ones do not
    // count. Positions off the canvas count as outside, so a shape running over the border is
    // outlined along it. Later paints overwrite earlier ones, outline included, which makes the
    // order of calls part of each drawing.
    void Paint(const Inside& kInside, std::uint32_t uiFill, std::uint32_t uiOutline) {
        const auto In = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < static_cast<int>(kSide) && y < static_cast<int>(kSide) &&
                   kInside(x + 0.5, y + 0.5);
        };
        for (int y = 0; y < static_cast<int>(kSide); ++y) {
            for (int x = 0; x < static_cast<int>(kSide); ++x) {
                if (!In(x, y)) {
                    continue;
                }
                const bool bEdge = !In(x - 1, y) || !In(x + 1, y) || !In(x, y - 1) || !In(x, y + 1);
                m_kPixels[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)] =
                    bEdge ? uiOutline : uiFill;
            }
        }
    }

    CurPicture Picture(std::uint16_t usHotX, std::uint16_t usHotY) const {
        return CurPicture{kSide, kSide, usHotX, usHotY, m_kPixels};
    }

private:
    // Zero has alpha 0, so whatever no shape covers stays transparent.
    std::vector<std::uint32_t> m_kPixels = std::vector<std::uint32_t>(kSide * kSide, 0);
};

// Even-odd test: counts the edges crossed by a ray going right from the point, an odd count
// meaning inside. For Arrow and the point (0.5, 5.5), only the edge from (17, 16) to (0, 0) is
// crossed, at x = 5.84, so the point is inside. Starting j at the last point closes the outline.
Inside Polygon(std::vector<Point> kPoints) {
    return [kPoints](double x, double y) {
        bool bIn = false;
        for (std::size_t i = 0, j = kPoints.size() - 1; i < kPoints.size(); j = i++) {
            const Point& a = kPoints[i];
            const Point& b = kPoints[j];
            // The first comparison skips horizontal edges, which keeps the divisor b.y - a.y from
            // being zero, and counts a vertex shared by two edges consistently.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                bIn = !bIn;
            }
        }
        return bIn;
    };
}

// A segment of the given half thickness with round ends.
Inside Stroke(Point a, Point b, double dRadius) {
    return [a, b, dRadius](double x, double y) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double dLength = dx * dx + dy * dy;
        // t is the position of the nearest point along the segment, clamped to its ends, which
        // rounds them. With a and b equal it stays 0 and the shape is a disc.
        double t = dLength > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / dLength : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const double ex = a.x + t * dx - x;
        const double ey = a.y + t * dy - y;
        return ex * ex + ey * ey <= dRadius * dRadius;
    };
}

// An inner radius of 0 gives a filled disc, as Quest uses for its dot.
Inside Ring(Point c, double dInner, double dOuter) {
    return [c, dInner, dOuter](double x, double y) {
        const double d = std::hypot(x - c.x, y - c.y);
        return d >= dInner && d <= dOuter;
    };
}

Inside Box(double dLeft, double dTop, double dRight, double dBottom) {
    return
        [=](double x, double y) { return x >= dLeft && x <= dRight && y >= dTop && y <= dBottom; };
}

// Painting a union gives one outline around the whole; painting the parts separately would draw
// black lines where they meet.
Inside Union(Inside a, Inside b) {
    return [a, b](double x, double y) { return a(x, y) || b(x, y); };
}

// The pointing arrow, its tip at (0, 0).
Inside Arrow() {
    return Polygon({{0, 0}, {0, 23}, {6, 17}, {10, 27}, {14, 25}, {10, 16}, {17, 16}});
}

CurPicture NormalArrow() {
    Canvas kCanvas;
    kCanvas.Paint(Arrow(), kWhite, kBlack);
    return kCanvas.Picture(0, 0);
}

CurPicture Sword() {
    Canvas kCanvas;
    kCanvas.Paint(Stroke({2, 2}, {22, 22}, 2.2), 0xFFD8D8E0, kBlack);
    kCanvas.Paint(Stroke({17, 25}, {25, 17}, 1.8), 0xFFB08020, kBlack);
    kCanvas.Paint(Stroke({23, 23}, {29, 29}, 1.8), 0xFF804010, kBlack);
    // The hot spot lies within the round end of the first stroke: the centre (1.5, 1.5) is about
    // 0.7 from (2, 2), inside the radius of 2.2.
    return kCanvas.Picture(1, 1);
}

// A downward arrow, its tip at the bottom middle.
Inside DownArrow() {
    // The box ends at y = 17, exactly where the triangle starts, so the two join without a gap.
    return Union(Box(11, 2, 20, 17), Polygon({{4, 17}, {27, 17}, {15.5, 30}}));
}

CurPicture Drop(std::uint32_t uiFill) {
    Canvas kCanvas;
    kCanvas.Paint(DownArrow(), uiFill, kBlack);
    // The tip at (15.5, 30) leaves pixel (15, 29) as the lowest one painted.
    return kCanvas.Picture(15, 29);
}

CurPicture NoCast() {
    Canvas kCanvas;
    kCanvas.Paint(Ring({16, 16}, 9, 14), 0xFF909090, kBlack);
    kCanvas.Paint(Stroke({9, 9}, {23, 23}, 2.5), 0xFF909090, kBlack);
    return kCanvas.Picture(15, 15);
}

CurPicture Cast() {
    Canvas kCanvas;
    kCanvas.Paint(Ring({16, 16}, 8, 12), 0xFF3070FF, kBlack);
    // Both box limits are inclusive, so 14.5 to 17.5 takes in four pixel centres: two columns of
    // fill between two of outline.
    kCanvas.Paint(Box(14.5, 1, 17.5, 9), 0xFF3070FF, kBlack);
    kCanvas.Paint(Box(14.5, 23, 17.5, 31), 0xFF3070FF, kBlack);
    kCanvas.Paint(Box(1, 14.5, 9, 17.5), 0xFF3070FF, kBlack);
    kCanvas.Paint(Box(23, 14.5, 31, 17.5), 0xFF3070FF, kBlack);
    return kCanvas.Picture(15, 15);
}

CurPicture Npc() {
    Canvas kCanvas;
    // An ellipse around (18, 14) with half axes 12 and 9; the triangle joined to it below reaches
    // towards the hot spot.
    const Inside kBubble = [](double x, double y) {
        const double dx = (x - 18) / 12;
        const double dy = (y - 14) / 9;
        return dx * dx + dy * dy <= 1;
    };
    kCanvas.Paint(Union(kBubble, Polygon({{1, 1}, {12, 12}, {7, 15}})), 0xFFFFFFE0, kBlack);
    return kCanvas.Picture(1, 1);
}

CurPicture Mining() {
    Canvas kCanvas;
    kCanvas.Paint(Stroke({10, 10}, {28, 28}, 2), 0xFF8B5A2B, kBlack);
    // A piece of the band between radii 12 and 16 around the middle. dAlong is the signed distance
    // from the diagonal x = y, which the handle follows, and x + y < 24 keeps only the upper left
    // part.
    const Inside kHead = [](double x, double y) {
        const double d = std::hypot(x - 16, y - 16);
        const double dAlong = (x - y) / std::sqrt(2.0);
        return d >= 12 && d <= 16 && dAlong > -12 && dAlong < 12 && x + y < 24;
    };
    kCanvas.Paint(kHead, 0xFFA0A0B0, kBlack);
    return kCanvas.Picture(3, 3);
}

CurPicture Collect() {
    Canvas kCanvas;
    Inside kHand = Box(7, 14, 24, 28);
    // Four upright strokes at x = 9, 13.5, 18 and 22.5 run down to y = 16, past the box's top at
    // 14, so they merge with it. Each Union holds copies of its parts, so reassigning kHand is
    // fine.
    for (int i = 0; i < 4; ++i) {
        const double x = 9 + i * 4.5;
        kHand = Union(kHand, Stroke({x, 4}, {x, 16}, 1.8));
    }
    kHand = Union(kHand, Stroke({6, 22}, {2, 14}, 1.8));
    kCanvas.Paint(kHand, 0xFFF0C8A0, kBlack);
    return kCanvas.Picture(9, 3);
}

CurPicture Quest() {
    Canvas kCanvas;
    kCanvas.Paint(Polygon({{12, 1}, {20, 1}, {18, 21}, {14, 21}}), 0xFFFFD800, kBlack);
    kCanvas.Paint(Ring({16, 27}, 0, 3.6), 0xFFFFD800, kBlack);
    return kCanvas.Picture(15, 1);
}

CurPicture Scroll() {
    Canvas kCanvas;
    Inside kArrows = Union(Box(14, 5, 18, 27), Box(5, 14, 27, 18));
    kArrows = Union(kArrows, Polygon({{16, 0}, {23, 7}, {9, 7}}));
    kArrows = Union(kArrows, Polygon({{16, 32}, {9, 25}, {23, 25}}));
    kArrows = Union(kArrows, Polygon({{0, 16}, {7, 9}, {7, 23}}));
    kArrows = Union(kArrows, Polygon({{32, 16}, {25, 23}, {25, 9}}));
    // White fill and black outline fall on opposite sides of the writer's brightness test, so the
    // drawing survives the 1-bit form.
    kCanvas.Paint(kArrows, kWhite, kBlack);
    return kCanvas.Picture(15, 15);
}

CurPicture Repair() {
    Canvas kCanvas;
    kCanvas.Paint(Stroke({12, 12}, {28, 28}, 2.2), 0xFF8B5A2B, kBlack);
    // Painted second to cover the handle's upper end, which starts inside this diamond.
    kCanvas.Paint(Polygon({{2, 10}, {10, 2}, {18, 10}, {10, 18}}), 0xFF707880, kBlack);
    return kCanvas.Picture(3, 3);
}

CurPicture PutOnClear() {
    Canvas kCanvas;
    kCanvas.Paint(Arrow(), kWhite, kBlack);
    kCanvas.Paint(Box(18, 18, 30, 30), 0xFFE03030, kBlack);
    // Fill and outline are both white, since a black edge would swallow strokes this thin.
    kCanvas.Paint(Stroke({21, 21}, {27, 27}, 1), kWhite, kWhite);
    kCanvas.Paint(Stroke({27, 21}, {21, 27}, 1), kWhite, kWhite);
    return kCanvas.Picture(0, 0);
}

struct CursorShape {
    const char* pcFile;
    CurFormat eFormat;
    // A plain function pointer, so table entries can be functions or lambdas without captures;
    // Drop needs a lambda because it takes a colour.
    CurPicture (*pfnDraw)();
};

// The position in the table is the shape index callers use, so reordering changes what an index
// means. The array size is fixed by kSampleCursorCount: raising that without adding a row would
// leave null pointers that the functions below use.
const CursorShape kShapes[kSampleCursorCount] = {
    {"cursor\\NorCursor.cur", CurFormat::Colour32, NormalArrow},
    {"cursor\\AtkCursor.cur", CurFormat::Colour32, Sword},
    {"cursor\\DropCursor.cur", CurFormat::Colour24, [] { return Drop(0xFF40C040); }},
    {"cursor\\DropCursor2.cur", CurFormat::Paletted8, [] { return Drop(0xFFC0A040); }},
    {"cursor\\NonCastCursor.cur", CurFormat::Paletted8, NoCast},
    {"cursor\\CastCursor.cur", CurFormat::Colour32, Cast},
    {"cursor\\NpcCursor.cur", CurFormat::Colour32, Npc},
    {"cursor\\MiningCursor.cur", CurFormat::Colour24, Mining},
    {"cursor\\CollectCursor.cur", CurFormat::Paletted8, Collect},
    {"cursor\\QuestCursor.cur", CurFormat::Colour32, Quest},
    {"cursor\\Scroll.cur", CurFormat::Monochrome, Scroll},
    {"cursor\\repairCursor.cur", CurFormat::Colour32, Repair},
    {"cursor\\repairCursor.cur", CurFormat::Colour32, Repair},
    {"cursor\\PutOnClear.cur", CurFormat::Paletted4, PutOnClear},
};

} // namespace

const char* SampleCursorFile(std::size_t uiIndex) {
    return uiIndex < kSampleCursorCount ? kShapes[uiIndex].pcFile : nullptr;
}

CurPicture SampleCursorPicture(std::size_t uiIndex) {
    return uiIndex < kSampleCursorCount ? kShapes[uiIndex].pfnDraw() : CurPicture{};
}

CurFormat SampleCursorFormat(std::size_t uiIndex) {
    // Beyond the shapes the answer is a valid form too, so it cannot tell a caller that the index
    // was wrong.
    return uiIndex < kSampleCursorCount ? kShapes[uiIndex].eFormat : CurFormat::Colour32;
}

// Stops at the first failure and leaves the files already written in place. The name shared by
// shapes 11 and 12 is simply written twice with the same content.
bool WriteSampleCursors(const std::string& clientRoot, std::string& error) {
    for (const CursorShape& kShape : kShapes) {
        std::string kRelative = kShape.pcFile;
        for (char& c : kRelative) {
            c = c == '\\' ? '/' : c;
        }
        const std::filesystem::path kPath = std::filesystem::path(clientRoot) / kRelative;
        std::error_code kFailure;
        std::filesystem::create_directories(kPath.parent_path(), kFailure);
        // kFailure is tested instead of the result of create_directories, which is also false when
        // the folder already exists.
        if (kFailure || !WriteCursorFile(kPath.string(), kShape.pfnDraw(), kShape.eFormat)) {
            error = "cannot write " + kPath.string();
            return false;
        }
    }
    return true;
}
