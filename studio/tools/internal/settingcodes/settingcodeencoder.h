#pragma once

// One setting code: a code text rendered as a monochrome barcode image. The types are the
// item data of the sheet's code-type list; 1 and 5 carry the reader-initialisation flag, so a
// reader takes them as programming codes rather than as data.

#include "studio_tools_global.h"

#include <QBitmap>
#include <QImage>
#include <QString>

enum SettingCodeType {
    SettingCodeType_Code128 = 1,
    SettingCodeType_DataMatrix = 2,
    SettingCodeType_Pdf417 = 3,
    SettingCodeType_QrCode = 4,
    SettingCodeType_DataMatrixSquare = 5,
};

struct SettingCodeEntry
{
    QBitmap image;      // as the library rendered it, unscaled
    QString caption;    // the code text unless replaced
    QString text;       // what the code holds
    int height = 0;     // nominal height before vertical magnification
    bool isSetupCode = false;
};

// The barcode of text in the symbology of type, one pixel of the image per pixel the library
// drew, a mono image with dark bars as 1 (colour index 1 = black). False for a type outside 1..5 or when the
// library refused the text.
STUDIO_TOOLS_TEST_EXPORT bool encodeSettingCode(int type, const QString &text, QImage &image);
// The entry's image, text and caption (= text) from encodeSettingCode; height and isSetupCode
// stay.
STUDIO_TOOLS_TEST_EXPORT bool makeSettingCodeImage(int type, const QString &text, SettingCodeEntry &out);
