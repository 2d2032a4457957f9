#pragma once
#include "studio_graphics_global.h"

#include <QSet>
#include <QString>

// The annotation labels and their colours, owned by model training. Without one registered
// every label is "#00FF00" and adding or releasing labels does nothing.
class STUDIO_GRAPHICS_EXPORT VXAnnotationLabels
{
public:
    virtual ~VXAnnotationLabels() = default;
    // Colour name of a label; an unknown label is listed with a new colour.
    virtual QString colorOf(const QString &label) = 0;
    // Releases oldLabel, then lists newLabel.
    virtual void addLabel(const QString &oldLabel, const QString &newLabel) = 0;
    // Gives the colours of these labels back (the labels of deleted shapes).
    virtual void updateLabels(const QSet<QString> &labels) = 0;

    static VXAnnotationLabels *instance();
    static void setInstance(VXAnnotationLabels *labels);

    static QString colorFor(const QString &label);
    static void add(const QString &oldLabel, const QString &newLabel);
    static void release(const QSet<QString> &labels);
};
