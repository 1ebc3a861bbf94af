// make_pictures: draws the pictures the snowfall game ships, from code, and writes them.
//
//   <assets-dir>/background.jpg    1024x768 progressive JPEG: a snowy forest behind the game
//   <assets-dir>/player.jpg        100x75 baseline JPEG: the player's figure
//   <assets-dir>/icon.rgba         32x32 window icon, one little-endian 0xAARRGGBB word a pixel
//   <pictures-dir>/1.jpg, 2.jpg    two animation frames of the figure (waving)
//   <pictures-dir>/3.jpg           the figure hit by a snowball
//   <icons-dir>/snowfall-<n>.png   the window icon's drawing for the desktop, n = 16 ... 256 pixels
//   <icons-dir>/snowfall.svg       the same drawing, scalable
//
// Nothing is copied from elsewhere: a small rasteriser fills signed-distance shapes, anti-aliased by
// supersampling, and a value-noise function and a fixed-seed random generator give texture, so every
// run writes the same bytes.
//
// Usage: make_pictures <assets-dir> <pictures-dir> <icons-dir>
//        make_pictures --fuzz-corpus <seed-dir> <hostile-dir>   (the picture fuzzer's corpus)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t without declaring them
#include <zlib.h>

#include "fuzz_corpus.h"

namespace {

// ------------------------------------------------------------------------------------------------
// Colours and images

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Rgb mix(Rgb a, Rgb b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)}; }
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float smoothstep(float edge0, float edge1, float v)
{
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A colour written as 0xRRGGBB.
constexpr Rgb hex(std::uint32_t rgb)
{
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f};
}

struct Image {
    int width;
    int height;
    std::vector<Rgb> pixels;

    Image(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h) {}
    Rgb& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

using PixelShader = std::function<Rgb(float x, float y, Rgb old)>;

// Sets every pixel to `shade(x, y, old)`, with (x, y) the pixel's centre.
void forEachPixel(Image& image, const PixelShader& shade)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.at(x, y) = shade(x + 0.5f, y + 0.5f, image.at(x, y));
}

// The same, for the pixels within `x0 <= x < x1, y0 <= y < y1` only.
void forEachPixelIn(Image& image, float x0, float y0, float x1, float y1, const PixelShader& shade)
{
    for (int y = std::max(0, int(y0)); y < std::min(image.height, int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(image.width, int(std::ceil(x1))); ++x)
            image.at(x, y) = shade(x + 0.5f, y + 0.5f, image.at(x, y));
}

// Two passes of a box blur in each direction, close to a Gaussian of about `radius` pixels.
void blur(Image& image, int radius)
{
    if (radius <= 0)
        return;
    std::vector<Rgb> line;
    auto blurLine = [&](int count, const std::function<Rgb&(int)>& pixel) {
        line.resize(count);
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < count; ++i)
                line[i] = pixel(i);
            for (int i = 0; i < count; ++i) {
                Rgb sum;
                for (int k = -radius; k <= radius; ++k)
                    sum = sum + line[std::clamp(i + k, 0, count - 1)];
                pixel(i) = sum * (1.f / (2 * radius + 1));
            }
        }
    };
    for (int y = 0; y < image.height; ++y)
        blurLine(image.width, [&](int x) -> Rgb& { return image.at(x, y); });
    for (int x = 0; x < image.width; ++x)
        blurLine(image.height, [&](int y) -> Rgb& { return image.at(x, y); });
}

// ------------------------------------------------------------------------------------------------
// Randomness: a fixed-seed generator and smooth value noise

class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    // splitmix64
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float uniform() { return float(next() >> 40) / float(1 << 24); }
    float uniform(float lo, float hi) { return lerp(lo, hi, uniform()); }
    int integer(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    bool chance(float p) { return uniform() < p; }
    // Standard normal, by Box-Muller.
    float normal()
    {
        const float u = std::max(uniform(), 1e-7f);
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi_v<float> * uniform());
    }

private:
    std::uint64_t m_state;
};

// A pseudo-random value in [0, 1] for each lattice point.
float latticeValue(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffff) / float(0xffffff);
}

// Smoothly interpolated lattice values, in [0, 1].
float valueNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    const float top = lerp(latticeValue(ix, iy, seed), latticeValue(ix + 1, iy, seed), tx);
    const float bottom = lerp(latticeValue(ix, iy + 1, seed), latticeValue(ix + 1, iy + 1, seed), tx);
    return lerp(top, bottom, ty);
}

// Octaves of value noise, each twice as fine and half as strong as the one before; in [0, 1].
float fractalNoise(float x, float y, std::uint32_t seed, int octaves = 4)
{
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x, y, seed + 101 * i);
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / total;
}

// ------------------------------------------------------------------------------------------------
// Shapes: a signed distance in pixels (negative inside) and a box that holds the shape

struct Point {
    float x, y;
};

struct Box {
    float x0, y0, x1, y1;
};

struct Shape {
    Box bounds;
    std::function<float(float x, float y)> distance;
};

Shape circle(Point c, float r)
{
    return {{c.x - r, c.y - r, c.x + r, c.y + r},
            [=](float x, float y) { return std::hypot(x - c.x, y - c.y) - r; }};
}

// An ellipse; its distance is exact along the short axis and smaller than the truth elsewhere.
Shape ellipse(Point c, float rx, float ry)
{
    return {{c.x - rx, c.y - ry, c.x + rx, c.y + ry}, [=](float x, float y) {
                return (std::hypot((x - c.x) / rx, (y - c.y) / ry) - 1) * std::min(rx, ry);
            }};
}

// A stroke from a to b with round ends, ra thick (as a radius) at a and rb at b.
Shape capsule(Point a, Point b, float ra, float rb)
{
    const float r = std::max(ra, rb);
    return {{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r},
            [=](float x, float y) {
                const float ex = b.x - a.x, ey = b.y - a.y;
                const float t = clamp01(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey));
                return std::hypot(x - a.x - ex * t, y - a.y - ey * t) - lerp(ra, rb, t);
            }};
}

Shape capsule(Point a, Point b, float r) { return capsule(a, b, r, r); }

// The band between two circles about one centre.
Shape ring(Point c, float inner, float outer)
{
    const float middle = (inner + outer) / 2, half = (outer - inner) / 2;
    return {{c.x - outer, c.y - outer, c.x + outer, c.y + outer},
            [=](float x, float y) { return std::abs(std::hypot(x - c.x, y - c.y) - middle) - half; }};
}

Shape roundedBox(Box box, float radius)
{
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    const float hx = (box.x1 - box.x0) / 2 - radius, hy = (box.y1 - box.y0) / 2 - radius;
    return {box, [=](float x, float y) {
                const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
                return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
            }};
}

Shape polygon(std::vector<Point> corners)
{
    Box box {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners)
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    return {box, [v = std::move(corners)](float x, float y) {
                float nearest = 1e30f;
                bool inside = false;
                for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
                    const float wx = x - v[i].x, wy = y - v[i].y;
                    const float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
                    nearest = std::min(nearest, std::hypot(wx - ex * t, wy - ey * t));
                    if ((v[i].y > y) != (v[j].y > y) && x < v[i].x + ex * (y - v[i].y) / ey)
                        inside = !inside;
                }
                return inside ? -nearest : nearest;
            }};
}

// A star with `points` tips, the first pointing up.
Shape star(Point c, int points, float outer, float inner, float turn = 0)
{
    std::vector<Point> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const float angle = turn + std::numbers::pi_v<float> * i / points;
        const float r = i % 2 ? inner : outer;
        corners.push_back({c.x + r * std::sin(angle), c.y - r * std::cos(angle)});
    }
    return polygon(std::move(corners));
}

// The shape grown by `amount` pixels all round (shrunk, if negative).
Shape grown(const Shape& s, float amount)
{
    return {{s.bounds.x0 - amount, s.bounds.y0 - amount, s.bounds.x1 + amount, s.bounds.y1 + amount},
            [d = s.distance, amount](float x, float y) { return d(x, y) - amount; }};
}

Shape unite(const Shape& a, const Shape& b)
{
    return {{std::min(a.bounds.x0, b.bounds.x0), std::min(a.bounds.y0, b.bounds.y0),
             std::max(a.bounds.x1, b.bounds.x1), std::max(a.bounds.y1, b.bounds.y1)},
            [da = a.distance, db = b.distance](float x, float y) { return std::min(da(x, y), db(x, y)); }};
}

Shape intersect(const Shape& a, const Shape& b)
{
    return {{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0),
             std::min(a.bounds.x1, b.bounds.x1), std::min(a.bounds.y1, b.bounds.y1)},
            [da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), db(x, y)); }};
}

// The half-plane below the line y = top.
Shape below(float top)
{
    return {{-1e6f, top, 1e6f, 1e6f}, [top](float, float y) { return top - y; }};
}

Shape above(float bottom)
{
    return {{-1e6f, -1e6f, 1e6f, bottom}, [bottom](float, float y) { return y - bottom; }};
}

// ------------------------------------------------------------------------------------------------
// Rasteriser

using Paint = std::function<Rgb(float x, float y)>;

// Blends `paint` into the image over `shape`. Pixels well inside or outside the shape are decided by
// the distance at their centre; those near its edge are measured by 4x4 supersampling.
void fill(Image& image, const Shape& shape, const Paint& paint, float opacity = 1)
{
    constexpr int kGrid = 4;
    const int x0 = std::max(0, int(std::floor(shape.bounds.x0)));
    const int y0 = std::max(0, int(std::floor(shape.bounds.y0)));
    const int x1 = std::min(image.width - 1, int(std::ceil(shape.bounds.x1)));
    const int y1 = std::min(image.height - 1, int(std::ceil(shape.bounds.y1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const float d = shape.distance(cx, cy);
            if (d > 1)
                continue;
            float coverage = 1;
            if (d > -1) {
                int hits = 0;
                for (int sy = 0; sy < kGrid; ++sy)
                    for (int sx = 0; sx < kGrid; ++sx)
                        hits += shape.distance(x + (sx + 0.5f) / kGrid, y + (sy + 0.5f) / kGrid) < 0;
                if (hits == 0)
                    continue;
                coverage = float(hits) / (kGrid * kGrid);
            }
            Rgb& pixel = image.at(x, y);
            pixel = mix(pixel, paint(cx, cy), coverage * opacity);
        }
    }
}

void fill(Image& image, const Shape& shape, Rgb colour, float opacity = 1)
{
    fill(image, shape, [colour](float, float) { return colour; }, opacity);
}

// ------------------------------------------------------------------------------------------------
// JPEG output

struct JpegSettings {
    int quality = 90;
    int tableScale = 0;            // if set, overrides quality: percent of the standard quantisation tables
    bool progressive = false;
    unsigned restartInterval = 0;  // in MCUs; 0 for no restart markers
    int jfifMinorVersion = 1;      // JFIF 1.xx
    int dotsPerInch = 72;
    std::string comment;           // written as a COM marker unless empty
};

// Encodes the image as 8-bit YCbCr JPEG with 4:2:0 sampling (luminance 2x2, chroma 1x1).
std::vector<unsigned char> encodeJpeg(const Image& image, const JpegSettings& settings)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr errors {};
    cinfo.err = jpeg_std_error(&errors);  // reports the error and exits, which suits a tool
    jpeg_create_compress(&cinfo);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (settings.tableScale > 0)
        jpeg_set_linear_quality(&cinfo, settings.tableScale, TRUE);
    else
        jpeg_set_quality(&cinfo, settings.quality, TRUE);
    if (settings.progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.restart_interval = settings.restartInterval;
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = UINT8(settings.jfifMinorVersion);
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = UINT16(settings.dotsPerInch);
    cinfo.Y_density = UINT16(settings.dotsPerInch);

    jpeg_start_compress(&cinfo, TRUE);
    if (!settings.comment.empty())
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(settings.comment.data()),
                          unsigned(settings.comment.size()));
    std::vector<JSAMPLE> row(std::size_t(image.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, y);
            row[3 * x + 0] = JSAMPLE(std::lround(clamp01(p.r) * 255));
            row[3 * x + 1] = JSAMPLE(std::lround(clamp01(p.g) * 255));
            row[3 * x + 2] = JSAMPLE(std::lround(clamp01(p.b) * 255));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// Encodes with the quantisation tables whose file size comes closest to `targetBytes`. The tables are
// scaled in steps of one percent, which is finer than whole steps of quality at high quality.
std::vector<unsigned char> encodeJpegNearSize(const Image& image, JpegSettings settings, std::size_t targetBytes)
{
    auto miss = [targetBytes](const std::vector<unsigned char>& bytes) {
        return std::abs(double(bytes.size()) - double(targetBytes));
    };
    std::vector<unsigned char> best;
    int bestScale = 0;
    for (int scale = 100; scale >= 1; --scale) {  // larger files as the scale falls
        settings.tableScale = scale;
        std::vector<unsigned char> bytes = encodeJpeg(image, settings);
        const bool over = bytes.size() > targetBytes;
        if (best.empty() || miss(bytes) < miss(best)) {
            best = std::move(bytes);
            bestScale = scale;
        }
        if (over)
            break;
    }
    std::printf("quantisation tables at %d%% of the standard ones\n", bestScale);
    return best;
}

bool writeFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        std::fprintf(stderr, "%s: could not write\n", path.c_str());
    else
        std::printf("wrote %s (%zu bytes)\n", path.c_str(), size);
    return written && closed;
}

bool writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    return writeFile(path, bytes.data(), bytes.size());
}

// ------------------------------------------------------------------------------------------------
// The background: a snowy forest of slender trees in cold morning light

constexpr int kBackgroundWidth = 1024;
constexpr int kBackgroundHeight = 768;
constexpr float kHorizonY = 566;  // where the forest floor meets the mist
constexpr std::size_t kBackgroundTargetBytes = 181000;

Rgb skyColour(float x, float y)
{
    const float t = smoothstep(-80, kHorizonY + 20, y);
    Rgb sky = mix(hex(0x3f5f8e), hex(0xa9bdd6), std::pow(t, 0.85f));
    // Hazy sunlight behind the trees, up on the right.
    const float dx = (x - 790) / 430, dy = (y - 150) / 330;
    sky = sky + hex(0x2a2620) * std::exp(-(dx * dx + dy * dy));
    // Faint cloud texture.
    sky = sky + Rgb {1, 1, 1} * (0.05f * (fractalNoise(x / 260, y / 90, 7, 5) - 0.5f));
    return sky;
}

// The colour of the mist at height y: what far-away things fade into.
Rgb mistColour(float y) { return mix(hex(0x7890b3), hex(0xa8b9d0), smoothstep(0, kHorizonY, y)); }

Rgb snowColour(float x, float y)
{
    const float t = smoothstep(kHorizonY, float(kBackgroundHeight), y);
    Rgb snow = mix(hex(0xbac8db), hex(0xa9b8d0), t);
    // Gentle drifts: long, flat undulations of light and shade.
    const float drift = fractalNoise(x / 170, y / 14, 11, 4) - 0.5f;
    return snow + hex(0x101418) * (drift * 1.6f);
}

// The snow on the ground, fading into the mist towards the horizon.
Rgb groundColour(float x, float y)
{
    return mix(snowColour(x, y), mistColour(y), 0.9f * smoothstep(kHorizonY + 40, kHorizonY, y));
}

// One layer of trees at one distance: 1 is the far edge of the forest, 0 its front.
struct ForestLayer {
    float distance;
    int trees;
    int blurAfter;  // depth of field: how much everything drawn so far is softened afterwards
};

struct Trunk {
    float x;           // centre at the base
    float baseY;
    float halfWidth;   // at the base
    float taper;       // half-width lost per pixel of height
    float bend, bendPeriod, bendPhase;
    bool birch;        // pale bark with dark marks, rather than grey-brown
    std::uint32_t seed;

    float centreAt(float y) const
    {
        return x + bend * (std::sin((baseY - y) / bendPeriod + bendPhase) - std::sin(bendPhase));
    }
    float halfWidthAt(float y) const { return std::max(0.6f, halfWidth - taper * (baseY - y)); }
};

// How much a thing in the layer at `distance` fades into the mist, at height y.
float mistAmount(float distance, float y)
{
    const float height = 1 - clamp01(y / kHorizonY);  // 0 at the horizon, 1 at the top
    return clamp01(0.86f * std::pow(distance, 0.75f) + 0.55f * distance * height * height);
}

Rgb fadeIntoMist(Rgb c, float distance, float y) { return mix(c, mistColour(y), mistAmount(distance, y)); }

Shape trunkShape(const Trunk& t)
{
    const float top = -40, reach = t.halfWidth + 2 * std::abs(t.bend) + 1;
    return {{t.x - reach, top, t.x + reach, t.baseY + 1}, [t, top](float x, float y) {
                const float across = std::abs(x - t.centreAt(y)) - t.halfWidthAt(y);
                // The foot's lower edge is uneven where snow has drifted against it.
        const float drift = t.halfWidth * 0.5f * valueNoise(x / std::max(t.halfWidth, 1.f), 0.5f, t.seed);
                return std::max({across, y - t.baseY + drift, top - y});
            }};
}

// Bark lit from the right by the hazy sun and from the left by the blue sky, with snow plastered on
// the windward (left) side and its foot sunk in the snow.
Paint barkPaint(const Trunk& t, float distance)
{
    return [t, distance](float x, float y) {
        const float u = std::clamp((x - t.centreAt(y)) / t.halfWidthAt(y), -1.f, 1.f);
        const float along = y / std::max(t.halfWidth, 2.f);  // in trunk widths, so texture scales with the tree
        const float offset = float(t.seed % 997);
        Rgb bark;
        if (t.birch) {
            // Pale bark with short dark horizontal dashes.
            const float marks = fractalNoise(u * 0.7f + offset, along * 2.2f, t.seed + 3, 4);
            bark = mix(hex(0x7d8592), hex(0x9da3ae), valueNoise(u * 3, along * 0.3f, t.seed));
            bark = mix(bark, hex(0x2a292e), 0.85f * smoothstep(0.64f, 0.72f, marks));
        } else {
            const float furrows = fractalNoise(u * 5 + offset, along * 0.12f, t.seed, 3);
            const float plates = fractalNoise(u * 2.5f + offset, along * 0.6f, t.seed + 1, 4);
            bark = mix(hex(0x2d2c31), hex(0x5a5656), plates);
            bark = bark * (1 - 0.45f * smoothstep(0.45f, 0.75f, furrows));
        }
        const float lit = clamp01(0.3f * std::sqrt(1 - u * u) + 0.75f * u);
        Rgb c = bark * (0.6f + 0.75f * lit);
        c = mix(c, hex(0x6f86aa) * 0.75f, 0.3f * smoothstep(0.1f, 1.f, -u));  // sky light on the shaded side

        const float plaster = fractalNoise(u * 1.2f + offset, along * 0.22f, t.seed + 9, 5) - 0.2f * u;
        const Rgb snow = mix(hex(0x9cadc6), hex(0xc3cfdf), 0.5f + 0.5f * u);
        c = mix(c, snow, 0.9f * smoothstep(0.62f, 0.74f, plaster));

        c = fadeIntoMist(c, distance, y);
        return mix(c, groundColour(x, t.baseY), smoothstep(t.baseY - t.halfWidth * 0.5f - 1, t.baseY, y));
    };
}

// One straight piece of a limb, tapering from radius ra at a to rb at b.
struct LimbSegment {
    Point a, b;
    float ra, rb;
};

// A limb grows from `from` in short steps, turning a little at random and sagging under its own
// weight; now and then a twig splits off. `angle` is in radians, 0 pointing right, -pi/2 up.
void growLimb(std::vector<LimbSegment>& out, Point from, float angle, float length, float radius, int twigDepth,
              Rng& rng)
{
    constexpr int kSteps = 5;
    Point p = from;
    for (int i = 0; i < kSteps; ++i) {
        angle += rng.uniform(-0.35f, 0.35f) + 0.08f * std::cos(angle);
        const Point q {p.x + std::cos(angle) * length / kSteps, p.y + std::sin(angle) * length / kSteps};
        const float ra = lerp(radius, 0.5f, float(i) / kSteps), rb = lerp(radius, 0.5f, float(i + 1) / kSteps);
        out.push_back({p, q, ra, rb});
        if (twigDepth > 0 && i > 0 && rng.chance(0.45f)) {
            const float turn = (rng.chance(0.5f) ? -1.f : 1.f) * rng.uniform(0.4f, 0.8f);
            growLimb(out, q, angle + turn, length * rng.uniform(0.25f, 0.4f), rb * 0.7f, twigDepth - 1, rng);
        }
        p = q;
    }
}

// Sparse branches, with a line of snow along the top of their flatter parts.
void drawBranches(Image& image, const Trunk& t, float distance, Rng& rng)
{
    const int count = rng.integer(0, distance < 0.3f ? 4 : 2);
    const float scale = t.halfWidth / 12;
    for (int i = 0; i < count; ++i) {
        const float y = rng.uniform(20, t.baseY - 140 * scale);
        const float side = rng.chance(0.5f) ? -1.f : 1.f;
        const float rise = rng.uniform(0.35f, 0.9f);
        const float angle = side > 0 ? -rise : std::numbers::pi_v<float> + rise;
        const float radius = std::clamp(t.halfWidthAt(y) * 0.3f, 0.7f, 3.f);
        std::vector<LimbSegment> limb;
        growLimb(limb, {t.centreAt(y), y}, angle, rng.uniform(40, 120) * scale, radius, 1, rng);

        const Rgb wood = fadeIntoMist(hex(0x2e2d32), distance, y);
        const Rgb snow = fadeIntoMist(hex(0xbac7da), distance, y);
        for (const LimbSegment& s : limb)
            fill(image, capsule(s.a, s.b, s.ra, s.rb), wood);
        for (const LimbSegment& s : limb) {
            // Snow settles on the flatter pieces, thinner the steeper they are.
            const float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
            const float depth = 0.55f * smoothstep(0.5f, 0.9f, std::abs(dx) / std::hypot(dx, dy));
            if (depth > 0 && s.rb > 0.6f)
                fill(image, capsule({s.a.x, s.a.y - s.ra * 0.9f}, {s.b.x, s.b.y - s.rb * 0.9f}, s.ra * depth,
                                    s.rb * depth),
                     snow);
        }
    }
}

// A soft blue shadow on the snow round the foot of the trunk and, for near trees, a faint long
// one reaching towards the viewer, away from the sun behind the forest.
void drawTreeShadow(Image& image, const Trunk& t, float distance)
{
    const Rgb shade = fadeIntoMist(hex(0x5d6d8c), distance, t.baseY);
    const float rx = t.halfWidth * 3.5f, ry = t.halfWidth * 0.8f + 1;
    const Point foot {t.x + t.halfWidth * 0.5f, t.baseY};
    forEachPixelIn(image, foot.x - rx, foot.y - ry, foot.x + rx, foot.y + ry, [=](float x, float y, Rgb old) {
        const float e = std::pow((x - foot.x) / rx, 2.f) + std::pow((y - foot.y) / ry, 2.f);
        return mix(old, shade, 0.35f * (1 - smoothstep(0, 1, e)));
    });
    if (distance > 0.35f)
        return;
    // The long shadow widens as it comes nearer, and leans left.
    const float slope = -0.75f;  // sideways pixels per pixel down
    auto halfWidthAt = [t](float down) { return t.halfWidth * (1 + down / 60); };
    const float length = kBackgroundHeight - t.baseY;
    const float x0 = t.x + slope * length - 1.2f * halfWidthAt(length), x1 = t.x + 1.2f * t.halfWidth;
    forEachPixelIn(image, x0, t.baseY, x1, kBackgroundHeight, [=](float x, float y, Rgb old) {
        const float down = y - t.baseY;
        const float halfWidth = halfWidthAt(down);
        const float across = std::abs(x - (t.x + slope * down)) / halfWidth;
        const float strength = 0.12f * (1 - smoothstep(0.5f, 1.2f, across)) * smoothstep(0, 6, down);
        return mix(old, shade, strength);
    });
}

// A trunk rising out of the top of the picture, its shadow, and for the nearer ones a few branches.
void drawTree(Image& image, const Trunk& t, float distance, Rng& rng)
{
    fill(image, trunkShape(t), barkPaint(t, distance));
    drawTreeShadow(image, t, distance);
    if (distance < 0.7f)
        drawBranches(image, t, distance, rng);
}

Trunk randomTrunk(float distance, Rng& rng)
{
    Trunk t {};
    const float nearness = 1 - distance;
    t.halfWidth = lerp(1.6f, 13.f, nearness * nearness) * rng.uniform(0.75f, 1.25f);
    t.x = rng.uniform(-20, kBackgroundWidth + 20);
    // Seen from low down, a trunk's foot is further below the horizon the nearer (wider) it is.
    t.baseY = kHorizonY + 2 + 2.6f * t.halfWidth + rng.uniform(-2, 4) * (0.3f + nearness);
    t.taper = t.halfWidth * rng.uniform(0.25f, 0.45f) / (t.baseY + 40);
    t.bend = rng.uniform(-1, 1) * (1 + 4 * nearness);
    t.bendPeriod = rng.uniform(120, 300);
    t.bendPhase = rng.uniform(0, 6.28f);
    t.birch = distance < 0.8f && rng.chance(0.22f);
    t.seed = std::uint32_t(rng.next());
    return t;
}

// Low mist lying over the forest floor, between one layer of trees and the next.
void addGroundMist(Image& image, float strength)
{
    forEachPixel(image, [strength](float x, float y, Rgb old) {
        const float band = std::exp(-std::pow((y - kHorizonY + 25) / 90, 2.f));
        const float wisps = 0.6f + 0.8f * fractalNoise(x / 220, y / 40, 23, 3);
        return mix(old, mistColour(y), clamp01(strength * band * wisps + 0.02f));
    });
}

// Pale shafts of sunlight slanting down from the upper right.
void addLightShafts(Image& image)
{
    const Point sun {930, -260};
    forEachPixel(image, [sun](float x, float y, Rgb old) {
        const float angle = std::atan2(y - sun.y, x - sun.x);
        const float rays = std::pow(fractalNoise(angle * 38, 0.5f, 31, 3), 3.f);
        const float fade = smoothstep(kBackgroundHeight, 200, y) * smoothstep(-200, 150, y);
        return old + hex(0xdfe6f0) * (0.16f * rays * fade);
    });
}

void addVignetteAndGrain(Image& image, Rng& rng)
{
    forEachPixel(image, [&rng](float x, float y, Rgb old) {
        const float dx = x / kBackgroundWidth - 0.5f, dy = y / kBackgroundHeight - 0.5f;
        Rgb c = old * (1 - 0.35f * (dx * dx + dy * dy));
        const float grain = 0.013f * rng.normal();
        return c + Rgb {grain, grain, grain * 1.1f};
    });
}

Image drawBackground()
{
    Image image(kBackgroundWidth, kBackgroundHeight);
    Rng rng(20241215);

    forEachPixel(image, [](float x, float y, Rgb) {
        const float ground = kHorizonY + 3 * std::sin(x / 140) + 2 * std::sin(x / 53 + 1);
        return y < ground ? skyColour(x, y) : groundColour(x, y);
    });
    blur(image, 1);

    const ForestLayer layers[] = {
        {1.00f, 110, 0}, {0.85f, 80, 2}, {0.68f, 50, 0}, {0.50f, 30, 2}, {0.32f, 16, 0}, {0.16f, 9, 1}, {0.0f, 5, 0},
    };
    for (const ForestLayer& layer : layers) {
        std::vector<Trunk> trunks;
        for (int i = 0; i < layer.trees; ++i)
            trunks.push_back(randomTrunk(layer.distance, rng));
        // The ones whose feet are higher up stand further away: draw them first.
        std::sort(trunks.begin(), trunks.end(), [](const Trunk& a, const Trunk& b) { return a.baseY < b.baseY; });
        for (const Trunk& t : trunks)
            drawTree(image, t, layer.distance, rng);
        if (layer.distance > 0)
            addGroundMist(image, 0.18f);
        blur(image, layer.blurAfter);
    }

    addLightShafts(image);
    addVignetteAndGrain(image, rng);
    return image;
}

// ------------------------------------------------------------------------------------------------
// The player's figure: a child in a red coat and bobble hat, on snow under a blue sky

constexpr int kPlayerWidth = 100;
constexpr int kPlayerHeight = 75;
constexpr float kInkWidth = 1.7f;
constexpr Rgb kInk = hex(0x1b1626);

struct Pose {
    float leftArm = 20;   // degrees out from hanging straight down; 180 points straight up
    float rightArm = 20;
    bool surprised = false;
    bool hitBySnow = false;
};

// Fills a shape with a dark cartoon outline round it.
void fillInked(Image& image, const Shape& shape, Rgb colour)
{
    fill(image, grown(shape, kInkWidth), kInk);
    fill(image, shape, colour);
}

void drawWinterDay(Image& image)
{
    forEachPixel(image, [](float, float y, Rgb) {
        return mix(hex(0x3f7fd6), hex(0xa9d2f5), smoothstep(0, 56, y));  // sky
    });
    // A puffy cloud.
    const Shape cloud = unite(unite(circle({14, 15}, 6), circle({23, 11}, 8)),
                              unite(circle({32, 15}, 6), roundedBox({10, 13, 36, 21}, 4)));
    fill(image, cloud, [](float, float y) { return mix(hex(0xffffff), hex(0xd6e4f5), smoothstep(10, 21, y)); });
    // Rolling snow.
    const Shape ground = {{0, 50, kPlayerWidth, kPlayerHeight},
                          [](float x, float y) { return 57 + 2.5f * std::sin(x / 13 + 0.8f) - y; }};
    fill(image, ground, [](float, float y) { return mix(hex(0xf4f8ff), hex(0xc2d6f0), smoothstep(56, 75, y)); });
}

Point armEnd(Point shoulder, float degrees, float length, float side)
{
    const float a = degrees * std::numbers::pi_v<float> / 180;
    return {shoulder.x + side * length * std::sin(a), shoulder.y + length * std::cos(a)};
}

void drawArm(Image& image, Point shoulder, float degrees, float side)
{
    const Point hand = armEnd(shoulder, degrees, 14, side);
    fillInked(image, capsule(shoulder, hand, 4.2f, 3.6f), hex(0xd42a2a));
    fillInked(image, circle(hand, 3.8f), hex(0x2f8f3f));  // green mitten
}

void drawFace(Image& image, const Pose& pose)
{
    const Point leftEye {45.5f, 24.5f}, rightEye {54.5f, 24.5f};
    if (pose.surprised) {
        // Wide round eyes and a gasping mouth.
        for (Point eye : {leftEye, rightEye})
            fill(image, circle(eye, 2.1f), kInk);
        fillInked(image, ellipse({50, 30.8f}, 1.9f, 2.4f), hex(0x7a1a24));
    } else {
        for (Point eye : {leftEye, rightEye})
            fill(image, ellipse(eye, 1.4f, 2.0f), kInk);
        fill(image, intersect(ring({50, 26.5f}, 4.1f, 5.9f), below(28.8f)), kInk);  // smile
    }
    const Rgb cheek = hex(0xf28a8a);
    fill(image, circle({42.8f, 29}, 2.1f), cheek, 0.8f);
    fill(image, circle({57.2f, 29}, 2.1f), cheek, 0.8f);
}

void drawSnowSplat(Image& image)
{
    // A snowball burst on top of the hat, one drip running down, lumps flying off and stars for the
    // surprise.
    Shape splat = unite(ellipse({50, 12}, 9.5f, 4.5f), circle({49, 8}, 4.5f));
    splat = unite(splat, unite(circle({43, 12.5f}, 3.5f), circle({57, 12}, 3.8f)));
    splat = unite(splat, capsule({41.5f, 14}, {40.8f, 22}, 1.9f, 1.5f));
    fillInked(image, splat, hex(0xf6fbff));
    fill(image, ellipse({47, 8}, 3.5f, 1.8f), hex(0xffffff));
    for (Point lump : {Point {36, 5}, Point {64, 4}, Point {67, 11}, Point {33, 11}})
        fillInked(image, circle(lump, 2.2f), hex(0xf6fbff));
    fillInked(image, star({26, 17}, 4, 6.5f, 2.2f), hex(0xffe44d));
    fillInked(image, star({75, 17}, 4, 6.5f, 2.2f, 0.4f), hex(0xffe44d));
}

void drawFigure(Image& image, const Pose& pose)
{
    const Rgb coat = hex(0xd42a2a), skin = pose.hitBySnow ? hex(0xf7dcd2) : hex(0xffd2b0);

    fill(image, ellipse({50, 69.5f}, 17, 3), hex(0x9fb8dc), 0.8f);  // shadow on the snow

    // Legs and boots.
    fillInked(image, capsule({45, 55}, {44, 65}, 3.8f), hex(0x2b3d78));
    fillInked(image, capsule({55, 55}, {56, 65}, 3.8f), hex(0x2b3d78));
    fillInked(image, roundedBox({36.5f, 63.5f, 47.5f, 70}, 3), hex(0x4a2e1e));
    fillInked(image, roundedBox({52.5f, 63.5f, 63.5f, 70}, 3), hex(0x4a2e1e));

    // Arms hanging down go behind the coat; raised ones in front of it.
    const Point leftShoulder {41, 37}, rightShoulder {59, 37};
    if (pose.leftArm < 60)
        drawArm(image, leftShoulder, pose.leftArm, -1);
    if (pose.rightArm < 60)
        drawArm(image, rightShoulder, pose.rightArm, 1);

    // Coat, widening to a hem trimmed with white.
    fillInked(image, grown(polygon({{43, 33}, {57, 33}, {62, 55}, {38, 55}}), 2), coat);
    fillInked(image, roundedBox({35.5f, 53, 64.5f, 59}, 3), hex(0xf4f4f4));
    fill(image, capsule({50, 38}, {50, 53}, 0.8f), hex(0x8a1618));
    for (float y : {41.f, 47.f})
        fill(image, circle({52.8f, y}, 1.4f), hex(0xffd34d));

    if (pose.leftArm >= 60)
        drawArm(image, leftShoulder, pose.leftArm, -1);
    if (pose.rightArm >= 60)
        drawArm(image, rightShoulder, pose.rightArm, 1);

    // Scarf.
    fillInked(image, roundedBox({40, 31, 60, 36.5f}, 2.7f), hex(0xffc928));
    fillInked(image, roundedBox({53, 34, 58, 44}, 2), hex(0xffc928));

    // Head, face and bobble hat.
    fillInked(image, circle({50, 24}, 9.5f), skin);
    drawFace(image, pose);
    fillInked(image, intersect(circle({50, 20}, 10.2f), above(17.5f)), coat);
    fillInked(image, roundedBox({38.5f, 15, 61.5f, 20.5f}, 2.7f), hex(0xf4f4f4));
    if (pose.hitBySnow)
        drawSnowSplat(image);
    else
        fillInked(image, circle({50, 7.5f}, 3.8f), hex(0xf4f4f4));
}

Image drawPlayer(const Pose& pose)
{
    Image image(kPlayerWidth, kPlayerHeight);
    drawWinterDay(image);
    drawFigure(image, pose);
    if (pose.hitBySnow)  // chilled: a pale blue tint over everything
        forEachPixel(image, [](float, float, Rgb old) { return mix(old, hex(0xc8e0ff), 0.22f); });
    return image;
}

JpegSettings playerJpegSettings()
{
    JpegSettings settings;
    settings.quality = 92;
    settings.restartInterval = 7;
    settings.jfifMinorVersion = 2;
    settings.dotsPerInch = 72;
    settings.comment = "snowfall player, drawn by tools/make_pictures";
    return settings;
}

// ------------------------------------------------------------------------------------------------
// The icon: a white snowflake on a round blue badge, in the 16 VGA colours. One drawing, made of
// discs, rings and round-ended strokes on a 32-unit square, gives the window icon (32x32, each
// pixel fully in or out, as a 1-bit mask allows), the anti-aliased PNGs of the desktop's icon
// sizes and the scalable SVG.

constexpr int kIconSize = 32;

enum class Vga : std::uint32_t {
    Black = 0x000000, Maroon = 0x800000, Green = 0x008000, Olive = 0x808000,
    Navy = 0x000080, Purple = 0x800080, Teal = 0x008080, Silver = 0xc0c0c0,
    Grey = 0x808080, Red = 0xff0000, Lime = 0x00ff00, Yellow = 0xffff00,
    Blue = 0x0000ff, Fuchsia = 0xff00ff, Aqua = 0x00ffff, White = 0xffffff,
};

// One piece of the icon's drawing, in icon units: a disc (a, r1), a ring (a, r1 inside, r2
// outside) or a stroke with round ends from a to b, r1 thick as a radius.
struct IconPart {
    enum class Kind { Disc, Ring, Stroke } kind;
    Point a;
    Point b;
    float r1;
    float r2;
    Vga colour;
};

Shape iconPartShape(const IconPart& part, float scale)
{
    const Point a {part.a.x * scale, part.a.y * scale}, b {part.b.x * scale, part.b.y * scale};
    if (part.kind == IconPart::Kind::Disc)
        return circle(a, part.r1 * scale);
    if (part.kind == IconPart::Kind::Ring)
        return ring(a, part.r1 * scale, part.r2 * scale);
    return capsule(a, b, part.r1 * scale);
}

std::vector<IconPart> iconDrawing()
{
    using Kind = IconPart::Kind;
    const Point centre {16, 16};
    std::vector<IconPart> parts {
        {Kind::Disc, centre, {}, 15.9f, 0, Vga::Navy},
        {Kind::Ring, centre, {}, 13.8f, 15.9f, Vga::Blue},
    };
    for (int arm = 0; arm < 6; ++arm) {
        const float a = std::numbers::pi_v<float> / 3 * arm;
        const float dx = std::sin(a), dy = -std::cos(a);
        parts.push_back({Kind::Stroke, centre, {centre.x + 11 * dx, centre.y + 11 * dy}, 1.2f, 0, Vga::White});
        // A V of side branches two thirds of the way out.
        const Point fork {centre.x + 6.8f * dx, centre.y + 6.8f * dy};
        for (float turn : {-1.f, 1.f}) {
            const float b = a + turn * std::numbers::pi_v<float> / 3;
            parts.push_back({Kind::Stroke, fork, {fork.x + 3.6f * std::sin(b), fork.y - 3.6f * std::cos(b)}, 0.8f, 0,
                             Vga::White});
        }
    }
    parts.push_back({Kind::Disc, centre, {}, 2.7f, 0, Vga::Aqua});
    return parts;
}

// The window icon: each pixel takes the colour of the last part whose inside holds the pixel's
// centre; pixels no part holds stay transparent (0). Little-endian 0xAARRGGBB words: each
// pixel's bytes are B, G, R, A.
std::vector<unsigned char> windowIconBytes()
{
    std::array<std::uint32_t, kIconSize * kIconSize> pixels {};
    for (const IconPart& part : iconDrawing()) {
        const Shape shape = iconPartShape(part, 1);
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x)
                if (shape.distance(x + 0.5f, y + 0.5f) < 0)
                    pixels[y * kIconSize + x] = 0xff000000u | std::uint32_t(part.colour);
    }
    std::vector<unsigned char> out;
    for (std::uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>(p >> shift));
    return out;
}

// The icon at `size` pixels square as 8-bit RGBA rows, anti-aliased: each part covers a pixel by
// the share of its 4x4 sample points inside the part, and is laid over what is below it.
std::vector<unsigned char> iconPixels(int size)
{
    constexpr int kGrid = 4;
    std::vector<Rgb> colour(std::size_t(size) * size);  // premultiplied by alpha
    std::vector<float> alpha(colour.size());
    for (const IconPart& part : iconDrawing()) {
        const Shape shape = iconPartShape(part, float(size) / kIconSize);
        const Rgb paint = hex(std::uint32_t(part.colour));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float d = shape.distance(x + 0.5f, y + 0.5f);
                float coverage = d < -1 ? 1 : 0;
                if (d >= -1 && d <= 1) {
                    int hits = 0;
                    for (int sy = 0; sy < kGrid; ++sy)
                        for (int sx = 0; sx < kGrid; ++sx)
                            hits += shape.distance(x + (sx + 0.5f) / kGrid, y + (sy + 0.5f) / kGrid) < 0;
                    coverage = float(hits) / (kGrid * kGrid);
                }
                const std::size_t i = std::size_t(y) * size + x;
                colour[i] = colour[i] * (1 - coverage) + paint * coverage;
                alpha[i] = alpha[i] * (1 - coverage) + coverage;
            }
        }
    }
    std::vector<unsigned char> rgba;
    for (std::size_t i = 0; i < colour.size(); ++i) {
        const Rgb c = alpha[i] > 0 ? colour[i] * (1 / alpha[i]) : Rgb {};
        for (float channel : {c.r, c.g, c.b, alpha[i]})
            rgba.push_back(static_cast<unsigned char>(std::lround(clamp01(channel) * 255)));
    }
    return rgba;
}

// A PNG file of 8-bit RGBA pixels, `width` a row, rows top down.
std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgba, int width, int height)
{
    std::vector<unsigned char> out {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto put32 = [](std::vector<unsigned char>& bytes, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(v >> shift));
    };
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        put32(out, std::uint32_t(data.size()));
        const std::size_t typeAt = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        put32(out, std::uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
    };

    std::vector<unsigned char> header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, no interlace
    chunk("IHDR", header);

    // Each row starts with its filter type: 0, none.
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(y * rowBytes), rgba.begin() + std::ptrdiff_t((y + 1) * rowBytes));
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        std::fprintf(stderr, "zlib could not compress the icon\n");
        std::exit(1);
    }
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// The same drawing as SVG elements on a 32-unit view box.
std::vector<unsigned char> iconSvg()
{
    auto number = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", v);
        return std::string(text);
    };
    auto colourName = [](Vga colour) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", unsigned(colour));
        return std::string(text);
    };
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    for (const IconPart& part : iconDrawing()) {
        const std::string centre = "cx=\"" + number(part.a.x) + "\" cy=\"" + number(part.a.y) + "\"";
        switch (part.kind) {
        case IconPart::Kind::Disc:
            svg += "  <circle " + centre + " r=\"" + number(part.r1) + "\" fill=\"" + colourName(part.colour) +
                   "\" stroke=\"none\"/>\n";
            break;
        case IconPart::Kind::Ring:
            svg += "  <circle " + centre + " r=\"" + number((part.r1 + part.r2) / 2) + "\" fill=\"none\" stroke=\"" +
                   colourName(part.colour) + "\" stroke-width=\"" + number(part.r2 - part.r1) + "\"/>\n";
            break;
        case IconPart::Kind::Stroke:
            svg += "  <line x1=\"" + number(part.a.x) + "\" y1=\"" + number(part.a.y) + "\" x2=\"" + number(part.b.x) +
                   "\" y2=\"" + number(part.b.y) + "\" stroke=\"" + colourName(part.colour) + "\" stroke-width=\"" +
                   number(2 * part.r1) + "\" stroke-linecap=\"round\"/>\n";
            break;
        }
    }
    svg += "</svg>\n";
    return {svg.begin(), svg.end()};
}

// The desktop's icon files: snowfall-<size>.png for the usual theme sizes, and snowfall.svg.
bool writeDesktopIcons(const std::filesystem::path& folder)
{
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= writeFile(folder / ("snowfall-" + std::to_string(size) + ".png"), encodePng(iconPixels(size), size, size));
    ok &= writeFile(folder / "snowfall.svg", iconSvg());
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--fuzz-corpus")
        return WriteFuzzCorpus(argv[2], argv[3]) ? 0 : 1;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <assets-dir> <pictures-dir> <icons-dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path assets = argv[1], pictures = argv[2], icons = argv[3];

    JpegSettings background;
    background.progressive = true;
    background.jfifMinorVersion = 1;
    background.dotsPerInch = 120;
    bool ok = writeFile(assets / "background.jpg",
                        encodeJpegNearSize(drawBackground(), background, kBackgroundTargetBytes));
    ok &= writeFile(assets / "icon.rgba", windowIconBytes());

    const JpegSettings player = playerJpegSettings();
    const Pose standing {}, armOut {.rightArm = 100}, armUp {.rightArm = 160};
    const Pose hit {.leftArm = 140, .rightArm = 140, .surprised = true, .hitBySnow = true};
    ok &= writeFile(assets / "player.jpg", encodeJpeg(drawPlayer(standing), player));
    ok &= writeFile(pictures / "1.jpg", encodeJpeg(drawPlayer(armOut), player));
    ok &= writeFile(pictures / "2.jpg", encodeJpeg(drawPlayer(armUp), player));
    ok &= writeFile(pictures / "3.jpg", encodeJpeg(drawPlayer(hit), player));
    ok &= writeDesktopIcons(icons);
    return ok ? 0 : 1;
}
