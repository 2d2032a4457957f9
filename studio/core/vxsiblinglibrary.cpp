#include "vxsiblinglibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

QFunctionPointer vxSiblingLibraryFunction(const QString &fileName, const char *symbol, QString *error)
{
    Dl_info self {};
    if (!::dladdr(reinterpret_cast<void *>(&vxSiblingLibraryFunction), &self) || !self.dli_fname) {
        if (error)
            *error = QStringLiteral("the studio's library folder is unknown");
        return nullptr;
    }
    // Loaded for good: its functions are kept by the callers.
    QLibrary library(QFileInfo(QFile::decodeName(self.dli_fname)).absolutePath() + QLatin1Char('/') + fileName);
    const QFunctionPointer function = library.resolve(symbol);
    if (!function && error)
        *error = library.errorString();
    return function;
}

QFunctionPointer vxSystemLibraryFunction(const char *soname, const char *symbol, QString *error)
{
    // Loaded for good, as above; a second call finds the library already loaded.
    void *library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    const QFunctionPointer function =
        library ? reinterpret_cast<QFunctionPointer>(::dlsym(library, symbol)) : nullptr;
    if (!function && error)
        *error = QString::fromLocal8Bit(::dlerror());
    return function;
}
