#pragma once
#include "studio_core_global.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// Reading of a language table ("language" root, "property" entries keyed by "id").
namespace VXI18nTable {
// The table's texts by id; false when the bytes are not a well-formed table.
STUDIO_CORE_TEST_EXPORT bool read(const QByteArray &bytes, QHash<QString, QString> *texts,
                                  QString *error);
// The two ways read() takes: a scan of the plain tables the studio ships (false, and nothing
// read, for any other table) and the general XML reader for the rest.
STUDIO_CORE_TEST_EXPORT bool readPlain(const QByteArray &bytes, QHash<QString, QString> *texts);
STUDIO_CORE_TEST_EXPORT bool readWithXmlReader(const QByteArray &bytes,
                                               QHash<QString, QString> *texts, QString *error);
} // namespace VXI18nTable
