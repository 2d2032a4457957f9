#pragma once
#include "vxi18nutil.h"

#include <QLatin1String>
#include <QString>

// The one way a source looks up a text key ("#IDS_OK") in the current language (VXI18nUtil
// keeps the lookups with a fallback or a found flag). A using-declaration brings it in:
// `using VXText::tr_;`.
namespace VXText {
inline QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }
inline QString tr_(const QString &key) { return VXI18nUtil::translate(key); }
} // namespace VXText
