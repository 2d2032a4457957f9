#pragma once
#include "vxi18nutil.h"

#include <QLatin1String>
#include <QString>

// Short form for looking up a text key ("#IDS_OK") in the current language, for the source
// files that build many labels. A using-declaration brings it in: `using VXText::tr_;`.
namespace VXText {
inline QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }
inline QString tr_(const QString &key) { return VXI18nUtil::translate(key); }
} // namespace VXText
