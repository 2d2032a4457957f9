#pragma once
#include "studio_graphics_global.h"
#include "vxroisnapshot.h"

// The per-picture store of annotation shapes and their undo history, owned by model training.
// It keeps clones without a Qt parent, so they outlive the view they came from. Without one
// registered a picture switch starts empty.
class STUDIO_GRAPHICS_EXPORT VXAnnotationStore
{
public:
    virtual ~VXAnnotationStore() = default;
    // Sets index to -1, or to the stored index with clones of the stored snapshots appended
    // to history (expected empty).
    virtual void readImageMarks(const QString &imagePath, int &index, VXRoiHistory &history) = 0;
    // Replaces what is stored for the picture with clones of history; the caller keeps its own.
    virtual void writeImageMarks(const QString &imagePath, int index, const VXRoiHistory *history) = 0;

    static VXAnnotationStore *instance();
    static void setInstance(VXAnnotationStore *store);
};
