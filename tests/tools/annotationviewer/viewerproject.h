#pragma once

#include "vxannotationproject.h"

// The viewer's project: new, with the train type the OCR switch sets.
class ViewerProject : public VXAnnotationProject
{
public:
    QString trainType() const override { return m_trainType; }
    bool isNewProject() const override { return true; }
    void setTrainType(const QString &type) { m_trainType = type; }

private:
    QString m_trainType;
};
