#pragma once
#include "studio_training_global.h"

#include "augment/augment.h"

#include <QString>

// The augmentation library beside the studio, opened by its absolute path in the application
// folder: a library of the same name elsewhere on the loader's search path is never used.
class STUDIO_TRAINING_TEST_EXPORT AugmentLibrary
{
public:
    using AugFromFolder = decltype(&imageAugFromFoder);

    // The application folder's "libaugment.so".
    static QString defaultPath();

    explicit AugmentLibrary(const QString &path = defaultPath());

    // Loads the library and resolves "imageAugFromFoder"; false with errorText() otherwise.
    // The library stays loaded for the rest of the process (it is not safe to unload a
    // library that has run image code on other threads).
    bool load();
    AugFromFolder augFromFolder() const { return m_augFromFolder; }
    QString path() const { return m_path; }
    QString errorText() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    AugFromFolder m_augFromFolder = nullptr;
};
