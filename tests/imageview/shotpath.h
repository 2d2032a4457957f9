#pragma once
// Where the image view's screenshot tests write their pictures: <build>/screenshots/<name>.

#include <QDir>
#include <QString>

namespace ivtest {
inline QString shotPath(const char *name)
{
    const QString dir = QStringLiteral(VX_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(name);
}
} // namespace ivtest
