#pragma once

// The choice of a firmware package, shared by the single-device and the batch dialog: the
// studio's own file dialog with the firmware filters, starting in the folder remembered for
// the dialog, and the check that a chosen package can be read.

#include "studio_tools_global.h"

#include <QString>

class QLineEdit;

namespace FirmwareChooser {
enum Mode { SingleDevice = 0, Batch = 1 };

// The file dialog's filter entries, joined with ";;".
STUDIO_TOOLS_TEST_EXPORT QString fileFilter();
// The chosen path, or empty when nothing (or a path over 512 characters) was chosen.
STUDIO_TOOLS_TEST_EXPORT QString chooseFirmwareFile(int mode);
// Asks for a package, remembers its folder for the mode and puts the path into the edit when
// the package can be read (an ".ifp" is unpacked and checked only at the start); otherwise a
// toast says so and the edit keeps its text.
STUDIO_TOOLS_TEST_EXPORT void pickPackage(int mode, QLineEdit *edit);
// The text after the last ".", or empty.
STUDIO_TOOLS_TEST_EXPORT QString suffixOf(const QString &path);
// Checks a package before a start: the file must still be there, an ".ifp" is unpacked, the
// header must be readable. The package's product key comes back in productKey, and whether
// that key is the package's hardware name (a ".pak" names no product) in keyIsHardware. A
// failure toasts its cause.
STUDIO_TOOLS_TEST_EXPORT bool validatePackage(const QString &path, QString *productKey, bool *isIfp = nullptr,
                                              bool *keyIsHardware = nullptr);
// What a package not made for a device is made for: another product, or other hardware when
// the package's key is its hardware name; with the package's key and the device's product.
STUDIO_TOOLS_TEST_EXPORT QString mismatchText(const QString &packageKey, bool keyIsHardware,
                                              const QString &deviceProduct);
} // namespace FirmwareChooser
