#pragma once

#include "vxannotationlabels.h"

#include <QStringList>

// The viewer's labels: a fixed palette handed out in turn, given back when a label goes.
class ViewerPalette : public VXAnnotationLabels
{
public:
    QString colorOf(const QString &label) override;
    void addLabel(const QString &oldLabel, const QString &newLabel) override;
    void updateLabels(const QSet<QString> &labels) override;

    QStringList labels() const { return m_labels; }

private:
    QStringList m_labels;
    QStringList m_colours;
};
