#include "settingcodeencoder.h"

#include "toolslogging.h"
#include "vxsiblinglibrary.h"

#include <QDebug>
#include <QtEndian>

#include <zint.h>

#include <cstring>
#include <memory>
#include <utility>

namespace {
// The barcode library loads with the first setting code drawn, not at every start of the studio.
struct Zint
{
    decltype(&ZBarcode_Create) create = nullptr;
    decltype(&ZBarcode_Encode_and_Buffer) encodeAndBuffer = nullptr;
    decltype(&ZBarcode_Delete) destroy = nullptr;
};

const Zint &zint()
{
    static const Zint functions = [] {
        Zint z;
        QString error;
        z.create = reinterpret_cast<decltype(&ZBarcode_Create)>(
            vxSystemLibraryFunction(VX_ZINT_SONAME, "ZBarcode_Create", &error));
        z.encodeAndBuffer = reinterpret_cast<decltype(&ZBarcode_Encode_and_Buffer)>(
            vxSystemLibraryFunction(VX_ZINT_SONAME, "ZBarcode_Encode_and_Buffer", &error));
        z.destroy = reinterpret_cast<decltype(&ZBarcode_Delete)>(
            vxSystemLibraryFunction(VX_ZINT_SONAME, "ZBarcode_Delete", &error));
        if (!z.create || !z.encodeAndBuffer || !z.destroy) {
            qCWarning(lcTools) << "setting codes: no" << VX_ZINT_SONAME << "- none can be drawn:" << error;
            z = Zint();
        }
        return z;
    }();
    return functions;
}

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { zint().destroy(s); }
};

// The symbol options of each type; false for an unknown type.
bool applyType(zint_symbol *s, int type)
{
    switch (type) {
    case SettingCodeType_Code128:
    case SettingCodeType_Pdf417:
        s->symbology = type == SettingCodeType_Code128 ? BARCODE_CODE128 : BARCODE_PDF417;
        s->input_mode = DATA_MODE;
        s->option_1 = s->option_2 = s->option_3 = 0;
        s->scale = 1.0f;
        s->height = 30.0f;
        break;
    case SettingCodeType_DataMatrix:
    case SettingCodeType_DataMatrixSquare:
        s->symbology = BARCODE_DATAMATRIX;
        s->option_3 = DM_SQUARE;
        s->scale = 2.0f;
        s->height = 60.0f;
        break;
    case SettingCodeType_QrCode:
        s->symbology = BARCODE_QRCODE;
        s->input_mode = DATA_MODE;
        s->option_1 = s->option_2 = s->option_3 = 0;
        s->scale = 2.0f;
        s->height = 30.0f;
        break;
    default:
        return false;
    }
    if (type == SettingCodeType_Code128 || type == SettingCodeType_DataMatrixSquare)
        s->output_options |= READER_INIT;
    return true;
}

// One line of the mono image from a row of the library's pixel characters: a pixel is dark
// unless its character is '0'. Eight characters make one byte, pixel 0 in bit 0; the bits
// past the last pixel stay 0.
void packRow(const unsigned char *row, int w, uchar *line, size_t bpl)
{
    int x = 0;
    size_t at = 0;
    for (; x + 8 <= w; x += 8, ++at) {
        const quint64 v = qFromLittleEndian<quint64>(row + x);
        // A byte of v ^ "00000000" is 0 exactly where the pixel is light; its high bit after
        // the carry trick says "not 0", and the multiply gathers byte k's flag into bit k.
        const quint64 d = v ^ 0x3030303030303030ull;
        const quint64 dark = ((((d & 0x7f7f7f7f7f7f7f7full) + 0x7f7f7f7f7f7f7f7full) | d) >> 7) & 0x0101010101010101ull;
        line[at] = uchar((dark * 0x0102040810204080ull) >> 56);
    }
    if (x < w) {
        uchar last = 0;
        for (int k = 0; x < w; ++x, ++k) {
            if (row[x] != '0')
                last |= uchar(1 << k);
        }
        line[at++] = last;
    }
    if (at < bpl)
        memset(line + at, 0, bpl - at);
}
} // namespace

bool encodeSettingCode(int type, const QString &text, QImage &image)
{
    if (!zint().create)
        return false;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(zint().create());
    if (!symbol)
        return false;
    zint_symbol *s = symbol.get();
    s->show_hrt = 0;
    if (!applyType(s, type))
        return false;
    s->border_width = 1;
    // One byte per pixel ('1' bar, '0' space) rather than three: less to write and to read.
    s->output_options |= OUT_BUFFER_INTERMEDIATE;
    const QByteArray bytes = text.toLocal8Bit();
    const int rc = zint().encodeAndBuffer(
        s, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), 0);
    // A refused text leaves no bitmap; a warning still draws a usable one.
    if (rc >= ZINT_ERROR || !s->bitmap || s->bitmap_width < 1 || s->bitmap_height < 1) {
        qCDebug(lcTools) << "setting code not encoded" << type << rc << s->errtxt;
        return false;
    }
    const int w = s->bitmap_width;
    QImage out(w, s->bitmap_height, QImage::Format_MonoLSB);
    out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Rows top to bottom, one character per pixel; bit x of a line is pixel x. Most rows of a
    // linear code repeat the one above, and are copied.
    uchar *bits = out.bits();
    const size_t bpl = size_t(out.bytesPerLine());
    const unsigned char *row = s->bitmap;
    for (int y = 0; y < s->bitmap_height; ++y, row += w) {
        uchar *line = bits + size_t(y) * bpl;
        if (y > 0 && memcmp(row, row - w, size_t(w)) == 0) {
            memcpy(line, line - bpl, bpl);
            continue;
        }
        packRow(row, w, line, bpl);
    }
    image = out;
    return true;
}

bool makeSettingCodeImage(int type, const QString &text, SettingCodeEntry &out)
{
    QImage image;
    if (!encodeSettingCode(type, text, image))
        return false;
    const QBitmap bitmap = QBitmap::fromImage(std::move(image), Qt::MonoOnly | Qt::ThresholdDither);
    if (bitmap.isNull())
        return false;
    out.image = bitmap;
    out.caption = text;
    out.text = text;
    return true;
}
