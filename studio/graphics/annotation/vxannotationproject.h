#pragma once
#include "studio_graphics_global.h"

#include <QString>

// What the annotation view needs of the open training project: its train type (the value
// "OCR_ANNOTATION" selects OCR annotation) and whether it is new. Model training fills it at
// start-up; without one the type is empty and every project counts as new.
class STUDIO_GRAPHICS_EXPORT VXAnnotationProject
{
public:
    virtual ~VXAnnotationProject() = default;
    virtual QString trainType() const = 0;
    virtual bool isNewProject() const = 0;

    // The registered project, or null; the caller keeps ownership.
    static VXAnnotationProject *instance();
    static void setInstance(VXAnnotationProject *project);

    // The registered values or the defaults.
    static QString currentTrainType();
    static bool currentIsNew();
};
