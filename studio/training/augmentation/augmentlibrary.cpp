#include "augmentlibrary.h"

#include "traininglogging.h"
#include "vxconfig.h"

#include <QFileInfo>
#include <QLibrary>

QString AugmentLibrary::defaultPath()
{
    return VXConfig::appDir() + QStringLiteral("/libaugment.so");
}

AugmentLibrary::AugmentLibrary(const QString &path) : m_path(path) {}

bool AugmentLibrary::load()
{
    m_augFromFolder = nullptr;
    const QFileInfo info(m_path);
    // A bare or relative name would let the loader search LD_LIBRARY_PATH and the system.
    if (!info.isAbsolute() || !info.isFile()) {
        m_error = QStringLiteral("%1: no such library").arg(m_path);
        qCWarning(lcTraining) << "augment library load fail" << m_error;
        return false;
    }
    QLibrary library(info.absoluteFilePath());
    if (!library.load()) {
        m_error = library.errorString();
        qCWarning(lcTraining) << "augment library load fail" << m_error;
        return false;
    }
    m_augFromFolder = reinterpret_cast<AugFromFolder>(library.resolve("imageAugFromFoder"));
    if (!m_augFromFolder) {
        m_error = QStringLiteral("%1: no imageAugFromFoder").arg(m_path);
        qCWarning(lcTraining) << "imageAugFromFoder resolve" << m_error;
        // A library put right later, under the same name, must be loadable again.
        library.unload();
        return false;
    }
    m_error.clear();
    return true;
}
