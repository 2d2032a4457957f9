/*
 * Converts raw frames and image files between YUV, RGB, grey, BMP, QImage and QPixmap. 4:2:0
 * frames go through yuv420ToRgb24Ex, which takes either an AVX2 path or tabulated formulas; both
 * must give the bytes of yuvPixelReference. decodeImageFile handles common JPEG and BMP layouts
 * itself and leaves other input to Qt's reader, and pixmapOfImage then readies the picture for
 * display. Sizes taken from callers or file headers are computed in 64 bits and checked before
 * pixels are touched.
 */
#include "vximage.h"

#include "corelogging.h"
#include "vxsiblinglibrary.h"
#include "vxuihelper.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <libyuv.h>
#include <turbojpeg.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {
// 14 bytes of file header, 40 of information header and 256 palette entries of 4 bytes: 14 + 40 +
// 1024 = 1078.
constexpr int kHeaderSize = 1078;

void put32(uchar *p, quint32 v) { qToLittleEndian<quint32>(v, p); }
void put16(uchar *p, quint16 v) { qToLittleEndian<quint16>(v, p); }

// size counts pixels. The product is taken in 64 bits, so large sides cannot wrap round to a
// matching value; zero and negative sides are refused.
bool sizesMatch(int width, int height, qint64 size)
{
    return width > 0 && height > 0 && qint64(width) * height == size;
}

// Y' and the chroma terms as the formulas give them, once per byte value.
struct YuvTables {
    double y[256];
    double rv601[256], gu601[256], gv601[256], bu601[256];
    double rv709[256], gu709[256], gv709[256], bu709[256];
    YuvTables()
    {
        for (int i = 0; i < 256; ++i) {
            // Maps video-range luma to full range: 16 gives 0 and 235 gives 255. Bytes outside
            // that range go past the ends and are clamped later.
            y[i] = 1.1643835616438356 * i - 18.63013698630137;
            // Maps chroma 16 to -128 and 240 to 127, so the neutral point lies at about 128.4 and
            // not at exactly 128.
            const double c = 1.1383928571428572 * i - 146.21428571428572;
            rv601[i] = 1.596 * c;
            gu601[i] = 0.391 * c;
            gv601[i] = 0.813 * c;
            bu601[i] = 2.018 * c;
            rv709[i] = 1.5748 * c;
            gu709[i] = 0.187324 * c;
            gv709[i] = 0.468124 * c;
            bu709[i] = 1.8556 * c;
        }
    }
};

const YuvTables &yuvTables()
{
    static const YuvTables tables;
    return tables;
}

// Rounds halves up and clamps while still a double, because converting an out-of-range double to
// uchar is undefined. 254.5 gives 255, and -0.3 gives 0.
inline uchar clampRound(double value)
{
    const double r = std::floor(value + 0.5);
    return r <= 0 ? 0 : r >= 255 ? 255 : uchar(r);
}

// Every output byte tabulated from the formulas: red needs (V, Y), blue (U, Y), green all
// three. The green table is 16 MB per standard, laid out [U][V][Y] so one 2 x 2 block reads
// one 256-byte row. Built on first use.
struct RgbTables {
    std::vector<uchar> red;   // [v][y]
    std::vector<uchar> blue;  // [u][y]
    std::vector<uchar> green; // [u][v][y]
    explicit RgbTables(bool bt709)
        : red(65536), blue(65536), green(size_t(1) << 24)
    {
        const YuvTables &t = yuvTables();
        const double *rv = bt709 ? t.rv709 : t.rv601;
        const double *gu = bt709 ? t.gu709 : t.gu601;
        const double *gv = bt709 ? t.gv709 : t.gv601;
        const double *bu = bt709 ? t.bu709 : t.bu601;
        // c stands for V in the red table and for U in the blue one.
        for (int c = 0; c < 256; ++c)
            for (int y = 0; y < 256; ++y) {
                red[size_t(c) * 256 + y] = clampRound(t.y[y] + rv[c]);
                blue[size_t(c) * 256 + y] = clampRound(t.y[y] + bu[c]);
            }
        for (int u = 0; u < 256; ++u)
            for (int v = 0; v < 256; ++v) {
                // Rows are found by (U * 256 + V) * 256: U = 1, V = 2 starts at byte 66048. The
                // converters repeat this arithmetic, so the layout must change in all of them
                // together.
                uchar *row = green.data() + (size_t(u) * 256 + v) * 256;
                for (int y = 0; y < 256; ++y)
                    row[y] = clampRound(t.y[y] - gu[u] - gv[v]);
            }
    }
};

// Each standard has its own static, built by the first call that needs it; a program that converts
// no BT.709 frame does not pay for that table.
const RgbTables &rgbTables(bool bt709)
{
    static const RgbTables bt601Tables(false);
    if (!bt709)
        return bt601Tables;
    static const RgbTables bt709Tables(true);
    return bt709Tables;
}

// Products of each byte value with the seven factors of rgb24ToYuv420, in the order of its factors
// array.
float g_t[7][256];
bool g_tablesReady = false;
} // namespace

// One pixel by the formulas alone. The AVX2 path calls it for leftover columns, so its constants
// and the order of its operations must stay in step with lumaTerm and convertGroupsAvx2, or a seam
// could show in the picture.
void yuvPixelReference(int y, int u, int v, bool bt709, uchar rgb[3])
{
    const double yp = 1.1643835616438356 * y - 18.63013698630137;
    const double up = 1.1383928571428572 * u - 146.21428571428572;
    const double vp = 1.1383928571428572 * v - 146.21428571428572;
    double r, g, b;
    if (bt709) {
        r = yp + 1.5748 * vp;
        g = yp - 0.187324 * up - 0.468124 * vp;
        b = yp + 1.8556 * up;
    } else {
        r = yp + 1.596 * vp;
        g = yp - 0.391 * up - 0.813 * vp;
        b = yp + 2.018 * up;
    }
    rgb[0] = clampRound(r);
    rgb[1] = clampRound(g);
    rgb[2] = clampRound(b);
}

int bmpPaletteHeaderSize() { return kHeaderSize; }

// Bits of a row rounded up to whole 32-bit words, in bytes: 5 pixels of 24 bits are 120 bits, (120
// + 31) / 32 = 4 words, 16 bytes.
qint64 bmpStride(qint64 width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// Rewrites only the fields that depend on the size and leaves the rest of the header alone, so a
// header built once can serve frames of other sizes. A false result leaves the header untouched.
bool setBmpHeaderSizes(uchar *header, int width, int height, qint64 size, int bitsPerPixel)
{
    if (!sizesMatch(width, height, size) || !header)
        return false;
    // Readers expect the padded rows in both size fields.
    const qint64 padded = bmpStride(width, bitsPerPixel) * height;
    // Both size fields are 32 bits wide; a larger picture is refused rather than stored with a
    // wrapped size.
    if (padded + kHeaderSize > std::numeric_limits<quint32>::max())
        return false;
    put32(header + 2, quint32(padded + kHeaderSize));
    put32(header + 18, quint32(width));
    // A positive height tells readers that the bottom row comes first, which is why pixels go
    // through toBmpRowOrder.
    put32(header + 22, quint32(height));
    put16(header + 28, quint16(bitsPerPixel));
    put32(header + 34, quint32(padded));
    return true;
}

bool buildGray8BmpHeader(uchar *header, int width, int height, qint64 size, int bitsPerPixel)
{
    if (!sizesMatch(width, height, size))
        return false;
    // A null header asks only whether the sizes agree; the 32-bit limit is checked when a header
    // is really written.
    if (!header)
        return true;
    std::memset(header, 0, kHeaderSize);
    header[0] = 'B';
    header[1] = 'M';
    // Offset of the pixels, then the information header's own length, one plane, and 256 colours
    // both used and important.
    put32(header + 10, kHeaderSize);
    put32(header + 14, 40);
    put16(header + 26, 1);
    put32(header + 46, 256);
    put32(header + 50, 256);
    for (int i = 0; i < 256; ++i) {
        // Palette entry i is the grey i in blue, green and red; its fourth byte stays zero from
        // the memset.
        uchar *entry = header + 54 + 4 * i;
        entry[0] = entry[1] = entry[2] = uchar(i);
    }
    return setBmpHeaderSizes(header, width, height, size, bitsPerPixel);
}

bool appendGray8BmpHeader(int width, int height, qint64 size, QByteArray &out, int bitsPerPixel)
{
    // Built on the stack first, so out is unchanged when the sizes are refused.
    uchar header[kHeaderSize];
    if (!buildGray8BmpHeader(header, width, height, size, bitsPerPixel))
        return false;
    out.append(reinterpret_cast<const char *>(header), kHeaderSize);
    return true;
}

// Turns a top-down picture of one byte per pixel into BMP order, with each row padded to the
// stride. False leaves the pixels as they were.
bool toBmpRowOrder(QByteArray &pixels, int width, int height, qint64 size, int bitsPerPixel)
{
    if (!sizesMatch(width, height, size) || pixels.size() < size)
        return false;
    const qint64 stride = bmpStride(width, bitsPerPixel);
    // No padding needed, as with width 640 at 8 bits: rows are swapped in place from the outside
    // in, and the middle row of an odd height stays. A width of 641 needs 644 bytes a row and
    // takes the copy below.
    if (stride <= width) {
        char *data = pixels.data();
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(data + qint64(top) * width, data + qint64(top + 1) * width,
                             data + qint64(bottom) * width);
        return true;
    }
    if (stride * height > std::numeric_limits<int>::max())
        return false;
    // Filled with zeros, so the padding after each row is already right when only the pixels are
    // copied.
    QByteArray out(int(stride * height), '\0');
    for (int i = 0; i < height; ++i)
        std::memcpy(out.data() + i * stride, pixels.constData() + qint64(height - 1 - i) * width,
                    size_t(width));
    pixels = out;
    return true;
}

// Bytes of one frame, or 0 for sides that are not positive. For 5 x 3 it is 15 luma bytes plus two
// chroma rows of 5, 25 in all.
qint64 yuv420FrameSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // An odd height needs one more chroma row; an odd width ends each chroma row with a
    // lone first sample, whose partner is taken from the pair before it.
    return qint64(width) * height + qint64(width) * ((height + 1) / 2);
}

namespace {

// One chroma row of a 4:2:0 frame: its two luma rows (the same row twice at an odd height's
// end) and the output rows they land on.
struct ChromaRow
{
    int rows;
    const uchar *pairs;
    const uchar *luma[2];
    uchar *dst[2];
};

// row must be even. With one row left, both luma pointers and both output pointers name that same
// row, so the pointers stay valid and c.rows tells how many rows to write.
ChromaRow chromaRowAt(const uchar *yuv, uchar *out, int width, int height, int row, bool flip)
{
    ChromaRow c;
    c.rows = qMin(2, height - row);
    // A chroma row holds one U and one V for two columns, hence width bytes, and serves two luma
    // rows.
    c.pairs = yuv + qint64(width) * height + qint64(row / 2) * width;
    c.luma[0] = yuv + qint64(row) * width;
    c.luma[1] = yuv + qint64(row + c.rows - 1) * width;
    for (int k = 0; k < 2; ++k) {
        const int r = row + qMin(k, c.rows - 1);
        // With flip the first row lands last: for height 4, rows 0 and 1 go to output rows 3 and
        // 2.
        c.dst[k] = out + qint64(flip ? height - 1 - r : r) * width * 3;
    }
    return c;
}

// The chroma of column x; a lone last column takes its partner from the pair before it.
void chromaAt(const uchar *pairs, int x, int width, bool vBeforeU, int &u, int &v)
{
    const uchar *pair = pairs + x;
    // pair[-1] is the second byte of the preceding pair, so it plays the same part as the one that
    // is missing. A picture one column wide has no such pair and gets the neutral 128.
    const int second = x + 1 < width ? pair[1] : (x >= 2 ? pair[-1] : 128);
    u = vBeforeU ? second : pair[0];
    v = vBeforeU ? pair[0] : second;
}

// Two full luma rows over their chroma row, whole pairs only: with the byte order fixed at
// compile time the 2 x 2 block is straight-line code.
template <bool BlueFirst, bool VBeforeU>
void convertRowPairs(const RgbTables &t, const uchar *pairs, const uchar *luma0,
                     const uchar *luma1, uchar *dst0, uchar *dst1, int pairCount)
{
    // Places of red and blue within an output triple; green is always in the middle.
    constexpr int ri = BlueFirst ? 2 : 0;
    constexpr int bi = BlueFirst ? 0 : 2;
    for (int p = 0; p < pairCount; ++p) {
        const int u = VBeforeU ? pairs[1] : pairs[0];
        const int v = VBeforeU ? pairs[0] : pairs[1];
        const uchar *red = t.red.data() + size_t(v) * 256;
        const uchar *blue = t.blue.data() + size_t(u) * 256;
        // The four pixels of a block share U and V, so one 256-byte row of each table serves them
        // all and only luma varies.
        const uchar *green = t.green.data() + (size_t(u) * 256 + v) * 256;
        const auto put = [&](uchar *d, int y) {
            d[ri] = red[y];
            d[1] = green[y];
            d[bi] = blue[y];
        };
        put(dst0, luma0[0]);
        put(dst0 + 3, luma0[1]);
        put(dst1, luma1[0]);
        put(dst1 + 3, luma1[1]);
        pairs += 2;
        luma0 += 2;
        luma1 += 2;
        dst0 += 6;
        dst1 += 6;
    }
}

using RowPairsFn = void (*)(const RgbTables &, const uchar *, const uchar *, const uchar *,
                            uchar *, uchar *, int);

// Turns the two run-time flags into one of four instantiations, so the choice is made once a frame
// and not once a pixel.
RowPairsFn rowPairsFor(bool blueFirst, bool vBeforeU)
{
    if (blueFirst)
        return vBeforeU ? convertRowPairs<true, true> : convertRowPairs<true, false>;
    return vBeforeU ? convertRowPairs<false, true> : convertRowPairs<false, false>;
}

} // namespace

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define VX_YUV_AVX2 1

// Relaxed order is enough: the flag guards no other data, and both paths give the same bytes
// whichever value a thread sees.
std::atomic<bool> g_yuvVectorAllowed{true};

bool hasAvx2()
{
    // The processor is asked once; the switch is read on each call, so setYuvVectorPath acts from
    // the next frame on.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes && g_yuvVectorAllowed.load(std::memory_order_relaxed);
}

// The formulas four pixels at a time in double precision: each product and sum is the same
// IEEE operation the scalar code does, in the same order (no fused multiply-add), so every
// byte equals the plain evaluation's. Rounding is floor(value + 0.5) after clamping to
// [0, 255], where floor and truncation agree.
struct YuvAvx2Coeffs {
    double rv, gu, gv, bu;
};

// Half is added before clamping, so the conversion, which cuts toward zero, sees values from 0 to
// 255: 254.7 becomes 255.2, is held to 255.0 and gives 255.
__attribute__((target("avx2"))) inline __m128i roundClamped(__m256d value)
{
    value = _mm256_add_pd(value, _mm256_set1_pd(0.5));
    value = _mm256_min_pd(_mm256_max_pd(value, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
    return _mm256_cvttpd_epi32(value);
}

// Only the lowest four bytes of the register are used; callers shift the next four down.
__attribute__((target("avx2"))) inline __m256d lumaTerm(__m128i bytes4)
{
    const __m256d y = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(bytes4));
    return _mm256_sub_pd(_mm256_mul_pd(y, _mm256_set1_pd(1.1643835616438356)), _mm256_set1_pd(18.63013698630137));
}

// Eight pixels of `rows` luma rows over four chroma pairs, for each group of eight across.
template <bool BlueFirst, bool VBeforeU>
__attribute__((target("avx2"))) void convertGroupsAvx2(const YuvAvx2Coeffs &k, const uchar *pairs,
                                                      const uchar *const luma[2], uchar *const dst[2],
                                                      int rows, int groups)
{
    // Interleaving: first and second colour bytes from one register, the third from another.
    const __m128i firstLow = _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5);
    // An index of -1 writes a zero byte, so the two shuffles of a part can be joined by OR. Output
    // bytes 0, 1, 2 are first[0], second[0] (index 8) and third[0]; the Low masks make bytes 0 to
    // 15 and the High masks bytes 16 to 23.
    const __m128i thirdLow = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m128i firstHigh = _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i thirdHigh = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256d cScale = _mm256_set1_pd(1.1383928571428572);
    const __m256d cOffset = _mm256_set1_pd(146.21428571428572);
    for (int g = 0; g < groups; ++g) {
        // Loads exactly eight bytes, four pairs for eight columns. With groups = width / 8 the
        // load stays inside the chroma row.
        const __m128i chroma = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(pairs + 8 * g));
        const __m256i c32 = _mm256_cvtepu8_epi32(chroma);
        // Per pixel, in order: the two chroma bytes of pairs 0..3, each twice.
        __m256d cu[2], cv[2];
        for (int h = 0; h < 2; ++h) {
            // h picks pairs 0 and 1 or pairs 2 and 3, giving c0 to c3 as doubles.
            const __m256d c = _mm256_sub_pd(
                _mm256_mul_pd(_mm256_cvtepi32_pd(h ? _mm256_extracti128_si256(c32, 1) : _mm256_castsi256_si128(c32)),
                              cScale),
                cOffset);
            const __m256d even = _mm256_permute4x64_pd(c, 0xA0); // c0 c0 c2 c2
            const __m256d odd = _mm256_permute4x64_pd(c, 0xF5);  // c1 c1 c3 c3
            // Even bytes are U unless V comes first. Each value stands twice because a pair covers
            // two columns.
            cu[h] = VBeforeU ? odd : even;
            cv[h] = VBeforeU ? even : odd;
        }
        __m256d rv[2], gu[2], gv[2], bu[2];
        for (int h = 0; h < 2; ++h) {
            // The products depend on chroma alone, so they are made once per group and used for
            // both luma rows.
            rv[h] = _mm256_mul_pd(_mm256_set1_pd(k.rv), cv[h]);
            gu[h] = _mm256_mul_pd(_mm256_set1_pd(k.gu), cu[h]);
            gv[h] = _mm256_mul_pd(_mm256_set1_pd(k.gv), cv[h]);
            bu[h] = _mm256_mul_pd(_mm256_set1_pd(k.bu), cu[h]);
        }
        // rows is 1 at the end of an odd height, and that row is then written just once.
        for (int r = 0; r < rows; ++r) {
            const __m128i y8 = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(luma[r] + 8 * g));
            __m128i red[2], green[2], blue[2];
            for (int h = 0; h < 2; ++h) {
                const __m256d y = lumaTerm(h ? _mm_srli_si128(y8, 4) : y8);
                red[h] = roundClamped(_mm256_add_pd(y, rv[h]));
                // U's term is subtracted before V's, as in the scalar code; grouping them
                // otherwise could change the last bit and so a rounded byte.
                green[h] = roundClamped(_mm256_sub_pd(_mm256_sub_pd(y, gu[h]), gv[h]));
                blue[h] = roundClamped(_mm256_add_pd(y, bu[h]));
            }
            // The values already lie in 0 to 255, so neither of the saturating packs alters them;
            // they only narrow the lanes from 32 to 16 and then to 8 bits.
            const __m128i r16 = _mm_packs_epi32(red[0], red[1]);
            const __m128i g16 = _mm_packs_epi32(green[0], green[1]);
            const __m128i b16 = _mm_packs_epi32(blue[0], blue[1]);
            const __m128i firstSecond = _mm_packus_epi16(BlueFirst ? b16 : r16, g16);
            const __m128i third = _mm_packus_epi16(BlueFirst ? r16 : b16, BlueFirst ? r16 : b16);
            // Eight pixels take 24 bytes. The 16-byte and 8-byte stores below fill exactly those,
            // so nothing past the group is written, not even at the end of the buffer.
            uchar *d = dst[r] + 24 * g;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                             _mm_or_si128(_mm_shuffle_epi8(firstSecond, firstLow), _mm_shuffle_epi8(third, thirdLow)));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(d + 16),
                             _mm_or_si128(_mm_shuffle_epi8(firstSecond, firstHigh), _mm_shuffle_epi8(third, thirdHigh)));
        }
    }
}

using GroupsFn = void (*)(const YuvAvx2Coeffs &, const uchar *, const uchar *const[2], uchar *const[2], int, int);

// The vector counterpart of rowPairsFor: one choice per frame among the four byte orders.
GroupsFn groupsFor(bool blueFirst, bool vBeforeU)
{
    if (blueFirst)
        return vBeforeU ? convertGroupsAvx2<true, true> : convertGroupsAvx2<true, false>;
    return vBeforeU ? convertGroupsAvx2<false, true> : convertGroupsAvx2<false, false>;
}
#endif

} // namespace


#ifdef VX_YUV_AVX2
namespace {
// The whole frame with the vector path; the columns past the last group of eight and the
// lone column of an odd width take the plain evaluation.
bool yuv420ToRgb24Avx2(int width, int height, const uchar *yuv, uchar *out, bool bt709, bool blueFirst,
                       bool vBeforeU, bool flip)
{
    const YuvAvx2Coeffs k = bt709 ? YuvAvx2Coeffs{1.5748, 0.187324, 0.468124, 1.8556}
                                  : YuvAvx2Coeffs{1.596, 0.391, 0.813, 2.018};
    const GroupsFn groups = groupsFor(blueFirst, vBeforeU);
    const int ri = blueFirst ? 2 : 0;
    const int bi = blueFirst ? 0 : 2;
    // A width of 21 gives two groups, columns 0 to 15; the loop below takes 16 to 20, the last of
    // them alone.
    const int groupCount = width / 8;
    for (int row = 0; row < height; row += 2) {
        const ChromaRow c = chromaRowAt(yuv, out, width, height, row, flip);
        groups(k, c.pairs, c.luma, c.dst, c.rows, groupCount);
        for (int x = groupCount * 8; x < width; x += 2) {
            int u, v;
            chromaAt(c.pairs, x, width, vBeforeU, u, v);
            // 1 for the lone last column, which keeps the write inside the row.
            const int count = qMin(2, width - x);
            for (int r = 0; r < c.rows; ++r) {
                uchar *d = c.dst[r] + x * 3;
                for (int i = 0; i < count; ++i, d += 3) {
                    uchar rgb[3];
                    yuvPixelReference(c.luma[r][x + i], u, v, bt709, rgb);
                    d[ri] = rgb[0];
                    d[1] = rgb[1];
                    d[bi] = rgb[2];
                }
            }
        }
    }
    return true;
}
} // namespace
#endif

// Allows or forbids the vector path and returns the former setting, so a caller can restore it.
// Where that path is not compiled in, the call changes nothing and returns false.
bool setYuvVectorPath(bool allowed)
{
#ifdef VX_YUV_AVX2
    return g_yuvVectorAllowed.exchange(allowed);
#else
    Q_UNUSED(allowed);
    return false;
#endif
}

// Converts one frame and returns false before writing anything if a pointer, side or buffer size
// does not fit. yuvSize may exceed the frame's size. flip writes the bottom row first, the order a
// BMP needs.
bool yuv420ToRgb24Ex(int width, int height, const uchar *yuv, qint64 yuvSize, uchar *out,
                     qint64 outSize, bool bt709, bool blueFirst, bool vBeforeU, bool flip)
{
    if (!yuv || !out || width <= 0 || height <= 0)
        return false;
    // The single bounds check of the conversion: the loops of both paths rely on it and test
    // nothing themselves.
    if (yuvSize < yuv420FrameSize(width, height) || outSize < qint64(width) * height * 3)
        return false;
#ifdef VX_YUV_AVX2
    // Decided before rgbTables is called, so the large green table is not built where the vector
    // path runs.
    if (hasAvx2())
        return yuv420ToRgb24Avx2(width, height, yuv, out, bt709, blueFirst, vBeforeU, flip);
#endif
    const RgbTables &t = rgbTables(bt709);
    const int ri = blueFirst ? 2 : 0;
    const int bi = blueFirst ? 0 : 2;
    const RowPairsFn rowPairs = rowPairsFor(blueFirst, vBeforeU);
    // Both luma rows of a chroma row at once: each block's table rows are read once.
    for (int row = 0; row < height; row += 2) {
        const ChromaRow c = chromaRowAt(yuv, out, width, height, row, flip);
        // The lone last column of an odd width and the single last row of an odd height
        // take the general loop below.
        int first = 0;
        // Whole pairs go to the fast routine, which always writes two rows. For width 5 it does
        // columns 0 to 3 and first = 4 leaves the last to the loop; with a single row, first stays
        // 0 and the loop does all of it.
        if (c.rows == 2) {
            first = width & ~1;
            rowPairs(t, c.pairs, c.luma[0], c.luma[1], c.dst[0], c.dst[1], width / 2);
        }
        for (int x = first; x < width; x += 2) {
            int u, v;
            chromaAt(c.pairs, x, width, vBeforeU, u, v);
            const uchar *red = t.red.data() + size_t(v) * 256;
            const uchar *blue = t.blue.data() + size_t(u) * 256;
            const uchar *green = t.green.data() + (size_t(u) * 256 + v) * 256;
            // The lone last column has one pixel to write; a count of 2 there would run into the
            // next row.
            const int count = qMin(2, width - x);
            for (int k = 0; k < c.rows; ++k) {
                uchar *d = c.dst[k] + x * 3;
                for (int i = 0; i < count; ++i) {
                    const int y = c.luma[k][x + i];
                    d[ri] = red[y];
                    d[1] = green[y];
                    d[bi] = blue[y];
                    d += 3;
                }
            }
        }
    }
    return true;
}

bool yuv420ToRgb24(int width, int height, const uchar *yuv, qint64 yuvSize, uchar *out,
                   qint64 outSize)
{
    // BT.601, blue first, U before V and bottom row first: the pixel order of a 24-bit BMP, though
    // without its row padding.
    return yuv420ToRgb24Ex(width, height, yuv, yuvSize, out, outSize, false, true, false, true);
}

// rows counts the rows of the whole frame, luma and chroma together: 1080 rows mean a picture 720
// high. The early refusals leave out as it was; later failures empty it.
bool yuv420ToBmp(const QByteArray &yuv, int width, int rows, QByteArray &out)
{
    if (yuv.isEmpty() || width < 1 || rows < 1)
        return false;
    // Always even, so a row count that is not a multiple of three is rounded down: 1081 rows still
    // give 720.
    const int height = 2 * (rows / 3);
    if (height < 1 || qint64(yuv.size()) < qint64(width) * rows)
        return false;
    // A 24-bit bitmap written as it is converted: bottom row first, blue first, each row
    // padded to four bytes; the same file QImage writes for the picture, without the
    // picture in between.
    constexpr int kRgbHeader = 54;
    const qint64 dense = qint64(width) * 3;
    // For width 5 a dense row is 15 bytes and its stride 16; the two agree when the width is a
    // multiple of four.
    const qint64 stride = bmpStride(width, 24);
    const qint64 pixelBytes = stride * height;
    // QByteArray counts its bytes in an int, so the total is checked before the casts below.
    if (kRgbHeader + pixelBytes > std::numeric_limits<int>::max())
        return false;
    // QImage's resolution for a new picture, which its writer puts in the header.
    static const int dotsPerMeter = QImage(1, 1, QImage::Format_RGB888).dotsPerMeterX();
    // The file takes the whole of out.
    try {
        out.resize(kRgbHeader + int(pixelBytes));
    } catch (const std::bad_alloc &) {
        out.clear();
        return false;
    }
    if (out.size() != kRgbHeader + int(pixelBytes)) {
        out.clear();
        return false;
    }
    uchar *header = reinterpret_cast<uchar *>(out.data());
    // resize does not initialise the bytes it adds, and the fields not set below, such as
    // compression, must read as zero.
    std::memset(header, 0, kRgbHeader);
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, quint32(kRgbHeader + pixelBytes));
    put32(header + 10, kRgbHeader);
    put32(header + 14, 40);
    put32(header + 18, quint32(width));
    put32(header + 22, quint32(height));
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 34, quint32(pixelBytes));
    put32(header + 38, quint32(dotsPerMeter));
    put32(header + 42, quint32(dotsPerMeter));
    uchar *pixels = header + kRgbHeader;
    const uchar *frame = reinterpret_cast<const uchar *>(yuv.constData());
    // Rows without padding are converted straight into the file's bytes, with no second buffer.
    if (stride == dense) {
        if (yuv420ToRgb24Ex(width, height, frame, yuv.size(), pixels, pixelBytes, false, true, false, true))
            return true;
        out.clear();
        return false;
    }
    // The converter writes dense rows, so a padded picture is made on the side and copied row by
    // row, with zeros in the padding.
    QByteArray rgb;
    rgb.resize(int(dense * height));
    if (!yuv420ToRgb24Ex(width, height, frame, yuv.size(), reinterpret_cast<uchar *>(rgb.data()), rgb.size(),
                         false, true, false, true)) {
        out.clear();
        return false;
    }
    for (int row = 0; row < height; ++row) {
        uchar *dst = pixels + qint64(row) * stride;
        std::memcpy(dst, rgb.constData() + qint64(row) * dense, size_t(dense));
        std::memset(dst + dense, 0, size_t(stride - dense));
    }
    return true;
}

namespace {
// Owns one TurboJPEG handle and frees it when its thread ends. The handle may be null if creating
// it failed, so users check it first.
struct JpegDecompressor {
    tjhandle handle = tjInitDecompress();
    ~JpegDecompressor()
    {
        if (handle)
            tjDestroy(handle);
    }
};

// The density of the file's JFIF segment, set on the picture as the image reader sets it.
void applyJfifDensity(const uchar *b, qint64 size, QImage &image)
{
    // Starts behind the two-byte start marker and walks from segment to segment until the density
    // is found, the picture data begins or the bytes run out.
    qint64 at = 2;
    while (at + 4 <= size && b[at] == 0xFF) {
        const uchar marker = b[at + 1];
        // A frame header (C0 to CF without the three codes that mean other things) or a scan start
        // ends the search: the JFIF segment stands before them.
        if (marker == 0xDA || (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
                               && marker != 0xCC))
            return;
        const int length = (b[at + 2] << 8) | b[at + 3];
        // The test against size covers p[0] to p[11], all that is read below, even when the stated
        // length runs past the end of the file.
        if (marker == 0xE0 && length >= 14 && at + 4 + 12 <= size && std::memcmp(b + at + 4, "JFIF\0", 5) == 0) {
            const uchar *p = b + at + 4;
            const int unit = p[7];
            const int x = (p[8] << 8) | p[9];
            const int y = (p[10] << 8) | p[11];
            // Dots per inch become dots per metre, cut to an integer: 72 gives 2834. Unit 2 is per
            // centimetre, so 28 gives 2800. Other units state only a ratio and leave the picture's
            // own density.
            if (unit == 1) {
                image.setDotsPerMeterX(int(100. * x / 2.54));
                image.setDotsPerMeterY(int(100. * y / 2.54));
            } else if (unit == 2) {
                image.setDotsPerMeterX(int(100. * x));
                image.setDotsPerMeterY(int(100. * y));
            }
            return;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20. Even a length of 0 moves on by 2, so the walk ends.
        at += 2 + length;
    }
}

// A grey or colour JPEG decoded straight into the picture's own rows, in the format and with
// the pixels the image reader gives; null for anything else (CMYK, damage, warnings), which
// the reader then takes.
QImage decodeJpeg(const uchar *b, qint64 size, QImage *reuse)
{
    if (size < 4 || size > std::numeric_limits<int>::max() || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF)
        return QImage();
    // One handle per thread, kept between frames: a TurboJPEG handle must not be used by two
    // threads at once, and making one per picture would cost time.
    thread_local JpegDecompressor decompressor;
    if (!decompressor.handle)
        return QImage();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto *source = const_cast<uchar *>(b);
    // Reads only the header, so the claimed size is checked against the limit before memory for
    // pixels is taken.
    if (tjDecompressHeader3(decompressor.handle, source, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colorspace)
            != 0
        || width <= 0 || height <= 0 || qint64(width) * height > MaxDecodedPixels)
        return QImage();
    const bool grey = colorspace == TJCS_GRAY;
    if (!grey && colorspace != TJCS_YCbCr && colorspace != TJCS_RGB)
        return QImage();
    // Grey files stay at one byte per pixel; colour ones get four.
    const QImage::Format format = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    QImage image;
    // Only a picture whose pixels nobody else shares is reused; otherwise writing would first copy
    // pixels that are about to be replaced. Size and format must match as well.
    if (reuse && reuse->isDetached() && reuse->size() == QSize(width, height) && reuse->format() == format) {
        // Every row is written anew; what a fresh picture would not carry is reset.
        static const QImage fresh(1, 1, QImage::Format_RGB32);
        // From here the caller's picture is moved from, even if decoding then fails and a null
        // image is returned.
        image = std::move(*reuse);
        image.setDotsPerMeterX(fresh.dotsPerMeterX());
        image.setDotsPerMeterY(fresh.dotsPerMeterY());
        image.setOffset(QPoint());
        image.setDevicePixelRatio(1.0);
    } else {
        image = QImage(width, height, format);
    }
    if (image.isNull())
        return QImage();
    // The X byte of each pixel comes out as 0xff, as an opaque RGB32 pixel needs.
    if (tjDecompress2(decompressor.handle, source, static_cast<unsigned long>(size), image.bits(), width,
                      image.bytesPerLine(), height, grey ? TJPF_GRAY : TJPF_BGRX, 0)
        != 0)
        return QImage();
    // Set after the reset above, so a file without a density gets the default and not that of the
    // frame before.
    applyJfifDensity(b, size, image);
    return image;
}
} // namespace

QImage decodeImageFile(const QByteArray &file)
{
    return decodeImageFile(file, nullptr);
}

// Sorts files by their first bytes: JPEG, 8-bit BMP with full palette, 24-bit BMP, then the
// generic reader. A file that looks like one of the first three but misses a condition also ends
// at that reader. Only the JPEG path makes use of reuse, which may be null.
QImage decodeImageFile(const QByteArray &file, QImage *reuse)
{
    const auto *b = reinterpret_cast<const uchar *>(file.constData());
    const qint64 size = file.size();
    // A bitmap header may claim any size, and the generic reader makes the whole picture
    // before it reads a row: a few bytes from a device could cost a gigabyte. No device sends
    // frames near this many pixels.
    if (size >= 26 && b[0] == 'B' && b[1] == 'M' && qFromLittleEndian<quint32>(b + 14) >= 40) {
        // Widened before qAbs, because the lowest 32-bit number has no positive 32-bit
        // counterpart. The largest product, 2^31 * 2^31 = 2^62, still fits.
        const qint64 claimed = qAbs(qint64(qFromLittleEndian<qint32>(b + 18)))
                               * qAbs(qint64(qFromLittleEndian<qint32>(b + 22)));
        if (claimed > MaxDecodedPixels) {
            qCWarning(lcCore) << "bitmap refused: its header claims" << claimed << "pixels";
            return QImage();
        }
    }
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        QImage jpeg = decodeJpeg(b, size, reuse);
        // A null result may only mean a kind decodeJpeg declines, such as CMYK, so the generic
        // reader has the last word.
        return jpeg.isNull() ? QImage::fromData(file) : jpeg;
    }
    // The grey frames appendGray8BmpHeader writes and their like: 8 bits, a full palette,
    // bottom row first; the picture keeps the file's palette, as the reader's does.
    if (size >= kHeaderSize && b[0] == 'B' && b[1] == 'M' && qFromLittleEndian<quint32>(b + 14) == 40
        && qFromLittleEndian<quint16>(b + 26) == 1 && qFromLittleEndian<quint16>(b + 28) == 8
        && qFromLittleEndian<quint32>(b + 30) == 0
        && (qFromLittleEndian<quint32>(b + 46) == 0 || qFromLittleEndian<quint32>(b + 46) == 256)) {
        const qint32 width = qFromLittleEndian<qint32>(b + 18);
        const qint32 height = qFromLittleEndian<qint32>(b + 22);
        const quint32 offset = qFromLittleEndian<quint32>(b + 10);
        const qint64 stride = bmpStride(width, 8);
        // The offset must lie past the palette, which is read at fixed places, and the last row
        // must end inside the file. Width and height are tested first, so the stride counts only
        // when it is meaningful. A top-down file, with its negative height, is left to the reader.
        if (width > 0 && height > 0 && offset >= quint32(kHeaderSize) && qint64(offset) + stride * height <= size) {
            QImage image(width, height, QImage::Format_Indexed8);
            if (!image.isNull()) {
                QVector<QRgb> palette(256);
                for (int i = 0; i < 256; ++i) {
                    const uchar *entry = b + 54 + 4 * i;
                    // The file stores blue, green, red; qRgb wants red first.
                    palette[i] = qRgb(entry[2], entry[1], entry[0]);
                }
                image.setColorTable(palette);
                for (int y = 0; y < height; ++y)
                    std::memcpy(image.scanLine(y), b + offset + qint64(height - 1 - y) * stride, size_t(width));
                image.setDotsPerMeterX(qFromLittleEndian<qint32>(b + 38));
                image.setDotsPerMeterY(qFromLittleEndian<qint32>(b + 42));
                return image;
            }
        }
    }
    // Only the bitmaps yuv420ToBmp writes and their like: an information header of 40 bytes,
    // one plane, 24 bits, no compression, bottom row first. Anything else is the reader's.
    if (size < 54 || b[0] != 'B' || b[1] != 'M' || qFromLittleEndian<quint32>(b + 14) != 40
        || qFromLittleEndian<quint16>(b + 26) != 1 || qFromLittleEndian<quint16>(b + 28) != 24
        || qFromLittleEndian<quint32>(b + 30) != 0)
        return QImage::fromData(file);
    const qint32 width = qFromLittleEndian<qint32>(b + 18);
    const qint32 height = qFromLittleEndian<qint32>(b + 22);
    const quint32 offset = qFromLittleEndian<quint32>(b + 10);
    // The size was bounded above, before any reader ran.
    if (width <= 0 || height <= 0 || offset < 54)
        return QImage::fromData(file);
    const qint64 stride = bmpStride(width, 24);
    // Pixels cut short go to the reader, as copying them here would read past the end of the
    // bytes.
    if (qint64(offset) + stride * height > size)
        return QImage::fromData(file);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage::fromData(file);
    for (int y = 0; y < height; ++y) {
        // The file's last row is the picture's top row, so rows are taken from the end backwards.
        const uchar *src = b + offset + qint64(height - 1 - y) * stride;
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Three bytes in the order blue, green, red become 0xffRRGGBB: 10, 20, 30 gives
        // 0xff1e140a. The top byte must be 0xff in Format_RGB32.
        for (int x = 0; x < width; ++x, src += 3)
            dst[x] = 0xff000000u | (uint(src[2]) << 16) | (uint(src[1]) << 8) | src[0];
    }
    image.setDotsPerMeterX(qFromLittleEndian<qint32>(b + 38));
    image.setDotsPerMeterY(qFromLittleEndian<qint32>(b + 42));
    return image;
}

namespace {
// The grey expansion's library (and the JPEG library it brings) loads with the first grey
// frame shown, not at every start of the studio.
decltype(&libyuv::J400ToARGB) greyToArgb()
{
    // Runs once. A failed lookup is remembered too, so the warning appears a single time and later
    // frames go straight to Qt's conversion.
    static const auto function = [] {
        QString error;
        auto f = reinterpret_cast<decltype(&libyuv::J400ToARGB)>(
            vxSystemLibraryFunction(VX_YUV_SONAME, "J400ToARGB", &error));
        if (!f)
            qCWarning(lcCore) << "Images: no" << VX_YUV_SONAME << "- grey frames are expanded by Qt:" << error;
        return f;
    }();
    return function;
}
} // namespace

QPixmap pixmapOfImage(const QImage &image)
{
    // The fast path needs 8-bit indexes, a full palette and the library; a picture that lacks one
    // of these is converted by Qt.
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() != 256 || !greyToArgb())
        return QPixmap::fromImage(image);
    const QVector<QRgb> palette = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        // The library takes each index for the grey itself, so a single entry that is not opaque
        // grey i would come out in the wrong colour.
        if (palette.at(i) != qRgb(i, i, i))
            return QPixmap::fromImage(image);
    }
    // Frames come one after another at one size: the pixels of a frame no longer shown (only
    // this list holds them) are written again, rather than a new picture's pages being mapped
    // and faulted in one by one. Two: the one shown and the one before it.
    thread_local QImage spares[2];
    QImage *rgb = nullptr;
    for (QImage &spare : spares) {
        // Detached means no pixmap shares these pixels any more, so writing over them cannot
        // change a frame still in use.
        if (spare.size() == image.size() && spare.isDetached()) {
            rgb = &spare;
            break;
        }
    }
    if (!rgb) {
        // With no spare of the right size, an empty or unshared one is replaced. If both are still
        // shared the first gives way; its pixels live on in the pixmap that holds them.
        rgb = &spares[0];
        for (QImage &spare : spares) {
            if (spare.isNull() || spare.isDetached()) {
                rgb = &spare;
                break;
            }
        }
        *rgb = QImage(image.size(), QImage::Format_RGB32);
        if (rgb->isNull())
            return QPixmap::fromImage(image);
    }
    // Each grey byte to blue, green and red, alpha 255: the opaque pixel the palette gives.
    greyToArgb()(image.constBits(), int(image.bytesPerLine()), rgb->bits(), int(rgb->bytesPerLine()),
                 image.width(), image.height());
    // A reused picture still carries the density and pixel ratio of its last frame, so all three
    // are set again.
    rgb->setDotsPerMeterX(image.dotsPerMeterX());
    rgb->setDotsPerMeterY(image.dotsPerMeterY());
    rgb->setDevicePixelRatio(image.devicePixelRatio());
    // The pixmap shares the pixels; painting on it detaches it from this list.
    return QPixmap::fromImage(*rgb);
}

// Splits a picture, blue first, into three planes: y at full size, u and v at half size both ways.
// Returns 0 on success, 1 for an odd side and 2 for a null pointer, a side that is not positive or
// lack of memory; the odd side is tested first.
int rgb24ToYuv420(int width, int height, const uchar *rgb, uchar *y, uchar *u, uchar *v,
                  bool topDown)
{
    static const float factors[7] = {0.299f, 0.587f, 0.114f, 0.1684f, 0.3316f, 0.4187f, 0.0813f};
    if (!g_tablesReady) {
        for (int c = 0; c < 7; ++c)
            for (int i = 0; i < 256; ++i)
                g_t[c][i] = float(i) * factors[c];
        g_tablesReady = true;
    }
    if ((width & 1) || (height & 1))
        return 1;
    if (!rgb || !y || !u || !v || width <= 0 || height <= 0)
        return 2;
    const size_t plane = size_t(width) * size_t(height);
    // Chroma is computed for each pixel at full size and averaged afterwards, which needs two
    // planes of working memory. nothrow turns a shortage into a return code.
    uchar *su = new (std::nothrow) uchar[plane];
    uchar *sv = new (std::nothrow) uchar[plane];
    if (!su || !sv) {
        // One of the two may have been allocated; deleting the null one does nothing.
        delete[] su;
        delete[] sv;
        return 2;
    }
    for (int r = 0; r < height; ++r) {
        const uchar *src = rgb + size_t(r) * width * 3;
        // Without topDown the rows are turned over: input row 0 lands in the last output row. The
        // chroma planes are turned the same way, so blocks still match their luma.
        const size_t outRow = size_t(topDown ? r : height - 1 - r) * width;
        for (int x = 0; x < width; ++x) {
            const int B = src[0], G = src[1], R = src[2];
            src += 3;
            const float fy = g_t[0][R] + g_t[1][G] + g_t[2][B];
            // The half weight of blue is an integer shift, so 255 counts as 127: pure blue gives
            // 127 + 128 = 255, which still fits a byte, where 127.5 would be cut to the same
            // value.
            const float fu = -g_t[3][R] - g_t[4][G] + float(B >> 1) + 128.0f;
            const float fv = float(R >> 1) - g_t[5][G] - g_t[6][B] + 128.0f;
            // Fractions are cut, not rounded: pure red gives 0.299 * 255 = 76.245, stored as 76.
            y[outRow + x] = uchar(int(fy) & 0xff);
            su[outRow + x] = uchar(int(fu) & 0xff);
            sv[outRow + x] = uchar(int(fv) & 0xff);
        }
    }
    const int halfW = width / 2;
    for (int j = 0; j < height / 2; ++j) {
        for (int i = 0; i < halfW; ++i) {
            const size_t a = size_t(2 * j) * width + 2 * i;
            const size_t b = a + width;
            // The mean of a 2 x 2 block, rounded down: 100, 101, 101, 101 add up to 403 and give
            // 100. b is the pixel just below a.
            u[size_t(j) * halfW + i] = uchar((su[a] + su[a + 1] + su[b] + su[b + 1]) >> 2);
            v[size_t(j) * halfW + i] = uchar((sv[a] + sv[a + 1] + sv[b] + sv[b + 1]) >> 2);
        }
    }
    delete[] su;
    delete[] sv;
    return 0;
}

// Reads blue, green, red and, at 32 bits, skips the fourth byte. The input must be exactly step *
// width * height bytes, so rows padded as in a BMP are refused with an empty result.
QByteArray rgb24ToGray8(const QByteArray &pixels, int width, int height, int bitsPerPixel)
{
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || width <= 0 || height <= 0)
        return QByteArray();
    const int step = bitsPerPixel / 8;
    if (qint64(pixels.size()) != qint64(step) * width * height)
        return QByteArray();
    QByteArray out(width * height, '\0');
    const auto *src = reinterpret_cast<const uchar *>(pixels.constData());
    // The weights 77, 151 and 28 add up to 256, so the shift by 8 keeps white at 255 and no grey
    // can exceed a byte.
    for (int i = 0; i < width * height; ++i, src += step)
        out[i] = char((77 * src[2] + 151 * src[1] + 28 * src[0]) >> 8);
    return out;
}

// The result always has the canvas's size. A smaller picture is centred; a larger one starts at
// the top left corner and is cut off at the right and bottom.
QPixmap centerOnBlackCanvas(const QPixmap &pixmap, int width, int height)
{
    if (pixmap.isNull())
        return QPixmap();
    const QImage source = pixmap.toImage();
    // QPainter cannot paint on an indexed image, so such a picture is drawn on an RGB32 canvas and
    // converted back afterwards.
    QImage canvas(width, height, source.format() == QImage::Format_Indexed8
                                     ? QImage::Format_RGB32
                                     : source.format());
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    // A picture 640 wide on a canvas of 800 starts at column 80. qMax keeps a larger picture from
    // starting at a negative place.
    painter.drawImage(qMax(0, (width - source.width()) / 2), qMax(0, (height - source.height()) / 2),
                      source);
    // Painting must be finished before the canvas is converted and handed on.
    painter.end();
    // Brings the canvas back to the source's own palette, so an indexed picture keeps its colours;
    // black becomes whatever entry lies nearest to it.
    if (source.format() == QImage::Format_Indexed8)
        canvas = canvas.convertToFormat(QImage::Format_Indexed8, source.colorTable());
    return QPixmap::fromImage(canvas);
}

namespace {
// Checks and reads an uncompressed 24-bit BMP and returns its pixel rows as stored, padding and
// row order included. width and height are set on success alone, and height keeps the header's
// sign: negative means the top row comes first. An empty result means failure.
QByteArray readBmp(QIODevice &file, qint64 fileSize, int &width, int &height)
{
    uchar head[14];
    if (file.read(reinterpret_cast<char *>(head), 14) != 14) {
        qCDebug(lcCore) << "Error: Unable to read file header";
        return QByteArray();
    }
    if (head[0] != 'B' || head[1] != 'M') {
        qCDebug(lcCore) << "Error: Invalid bitmap file type: "
                        << QByteArray(reinterpret_cast<char *>(head), 2);
        return QByteArray();
    }
    const quint32 offset = qFromLittleEndian<quint32>(head + 10);
    uchar info[40];
    if (file.read(reinterpret_cast<char *>(info), 40) != 40) {
        qCDebug(lcCore) << "Error: Unable to read info header";
        return QByteArray();
    }
    const quint32 infoSize = qFromLittleEndian<quint32>(info);
    // Places count from the information header, which begins at byte 14: its byte 4 is byte 18 of
    // the file.
    const qint32 w = qFromLittleEndian<qint32>(info + 4);
    const qint32 h = qFromLittleEndian<qint32>(info + 8);
    const quint16 bits = qFromLittleEndian<quint16>(info + 14);
    const quint32 compression = qFromLittleEndian<quint32>(info + 16);
    const quint32 imageSize = qFromLittleEndian<quint32>(info + 20);
    // The header states its own length, which may exceed the 40 bytes read here; pixels that would
    // start inside it are refused.
    if (infoSize < 40 || qint64(offset) < 14 + qint64(infoSize)) {
        qCDebug(lcCore) << "Error: Unable to read info header";
        return QByteArray();
    }
    if (bits != 24) {
        qCDebug(lcCore) << "Error: Unsupported bitmap pixel format: " << bits;
        return QByteArray();
    }
    if (compression != 0) {
        qCDebug(lcCore) << "Error: Unsupported bitmap compression: " << compression;
        return QByteArray();
    }
    // Both sizes come from the file: as unsigned 64-bit numbers their products stay exact
    // (at most 2^31 x 3 x 2^31) however large the header says they are.
    const quint64 absHeight = h < 0 ? quint64(-qint64(h)) : quint64(h);
    // A negative width counts as 0 in these sums and is refused below by its sign.
    const quint64 width64 = w < 0 ? 0 : quint64(w);
    // Row length rounded up to four bytes: width 5 gives (15 + 3) / 4 * 4 = 16.
    const quint64 stride = (width64 * 3 + 3) / 4 * 4;
    const quint64 padded = absHeight * stride;
    qCDebug(lcCore) << " Widht: " << w << " Height: " << h;
    qCDebug(lcCore) << (h > 0 ? " DIB: Bottom-UP;" : " DIB: Top-Down;");
    qCDebug(lcCore) << " Image Size: " << imageSize << " Raw RGB Data: " << absHeight * width64 * 3
                    << " Adjusted RGB Data: " << padded << " Bitmap file size: " << padded + 54;
    // The header is checked against the file before anything is allocated.
    if (w <= 0 || absHeight == 0 || qint64(offset) > fileSize || padded > quint64(fileSize - qint64(offset))
        || padded > quint64(std::numeric_limits<int>::max())) {
        qCDebug(lcCore) << "Error: Unable to read RGB data";
        return QByteArray();
    }
    // The pixels need not follow the 54 bytes read so far, as a longer header may stand between,
    // so the stated offset is used.
    if (!file.seek(offset)) {
        qCDebug(lcCore) << "Error: Unable to read RGB data";
        return QByteArray();
    }
    QByteArray pixels = file.read(qint64(padded));
    // A read can still come back short after the size check; a partial picture is not returned.
    if (quint64(pixels.size()) != padded) {
        qCDebug(lcCore) << "Error: Unable to read RGB data";
        return QByteArray();
    }
    width = w;
    height = h;
    return pixels;
}
} // namespace

// Runs the same checks as readBmpFile on bytes in memory, so both accept and refuse the same
// bitmaps.
QByteArray readBmpBytes(const QByteArray &file, int &width, int &height)
{
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readBmp(buffer, copy.size(), width, height);
}

QByteArray readBmpFile(const QString &path, int &width, int &height)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcCore) << "Error: Unable to open file " << path;
        return QByteArray();
    }
    return readBmp(file, file.size(), width, height);
}

// Takes the depth from the reader's text entries if one holds a number, otherwise from the two
// bytes at offset 28, where a BMP header keeps its bits per pixel. -1 means the reader does not
// know the file or the bytes cannot be read.
int readImageBitDepth(const QString &path)
{
    QImageReader reader(path);
    if (!reader.canRead()) {
        qCDebug(lcCore) << "Cannot read the image file";
        return -1;
    }
    for (const char *key : {"BitDepth", "Depth"}) {
        bool ok = false;
        const int depth = reader.text(QString::fromLatin1(key)).toInt(&ok);
        if (!reader.text(QString::fromLatin1(key)).isEmpty() && ok)
            return depth;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 30 || !file.seek(28))
        return -1;
    const QByteArray bytes = file.read(2);
    return bytes.size() == 2 ? qFromLittleEndian<quint16>(bytes.constData()) : -1;
}

// Returns true for a file that is missing, empty or damaged. Cheap tests on the first and last
// bytes come first, since a decoder may accept a picture whose end is missing; a full decode
// follows for files that pass.
bool VXUIHelper::checkImageDamaged(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return true;
    const qint64 size = file.size();
    const QByteArray head = file.read(14);
    if (head.startsWith("BM") && head.size() >= 14) {
        // A BMP states its own length at byte 2, so both a cut-off file and one with extra bytes
        // differ from it.
        const quint32 stored = qFromLittleEndian<quint32>(head.constData() + 2);
        if (qint64(stored) != size) {
            qCDebug(lcCore) << "VXUIHelper::checkImageDamaged...BMP fail, Expected size: " << stored
                            << ", Actual size: " << size;
            return true;
        }
    } else if (head.startsWith("\x89PNG")) {
        static const QByteArray iend = QByteArray::fromHex("0000000049454E44AE426082");
        // A PNG closes with an empty IEND chunk: length, type and checksum, 12 bytes in all.
        // Another ending means the file was cut short or added to.
        if (size < 12 || !file.seek(size - 12) || file.read(12) != iend)
            return true;
    } else if (head.startsWith("\xFF\xD8")) {
        // The end marker must be the very last two bytes, so a JPEG with anything appended counts
        // as damaged too.
        if (!file.seek(size - 2) || file.read(2) != QByteArray("\xFF\xD9", 2))
            return true;
    }
    // Closed before QImageReader opens the same path by itself.
    file.close();
    QImageReader reader(filePath);
    if (reader.read().isNull()) {
        qCDebug(lcCore) << "VXUIHelper::checkImageDamaged...QImageReader fail, Error:"
                        << reader.error() << reader.errorString();
        return true;
    }
    return false;
}

// Judges by content, not by a file name. Known signatures answer without a decoder; other bytes go
// to Qt, which gives an empty name for a format it does not know.
QString VXUIHelper::imageTypeOf(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    if (bytes.startsWith(QByteArray::fromHex("89504E470D0A1A0A")))
        return QStringLiteral("png");
    if (bytes.startsWith(QByteArray::fromHex("FFD8FF")))
        return QStringLiteral("jpg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    // RIFF is a container for several formats: bytes 4 to 7 hold its length, and the name at bytes
    // 8 to 11 tells a picture from, say, a sound.
    if (bytes.startsWith("RIFF") && bytes.size() >= 13 && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    // Qt's "jpeg" is turned into "jpg", so both ways of recognising the format give the same name.
    return format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(format);
}
