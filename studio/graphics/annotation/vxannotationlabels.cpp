/*
 * Forwards the static calls to one registered object held as a plain pointer. Nothing here deletes
 * it, so whoever registered it has to set null before destroying it.
 */
#include "vxannotationlabels.h"

namespace {
VXAnnotationLabels *g_labels = nullptr;
}

VXAnnotationLabels *VXAnnotationLabels::instance() { return g_labels; }
void VXAnnotationLabels::setInstance(VXAnnotationLabels *labels) { g_labels = labels; }

QString VXAnnotationLabels::colorFor(const QString &label)
{
    return g_labels ? g_labels->colorOf(label) : QStringLiteral("#00FF00");
}

void VXAnnotationLabels::add(const QString &oldLabel, const QString &newLabel)
{
    if (g_labels)
        g_labels->addLabel(oldLabel, newLabel);
}

void VXAnnotationLabels::release(const QSet<QString> &labels)
{
    if (g_labels)
        g_labels->updateLabels(labels);
}
