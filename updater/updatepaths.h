#pragma once

#include <QString>

namespace VXUpdatePaths {

// The data folder the studio uses: VX_DATA_PATH, else the per-user application-data folder
// with the updater's name turned into `productWord`, else the program's own folder; a
// sub-folder named `productWord` is used unless the chosen folder already carries that name.
QString findDataPath(const QString &productWord);

// The install folder: the parent of the folder that holds the updater program.
QString targetDir();

} // namespace VXUpdatePaths
