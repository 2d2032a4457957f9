#pragma once
#include "studio_training_global.h"

#include <QObject>

class ControlBaseWidget;
class QWidget;

// Builds the form control of one id of "controls.json" by its kind.
class STUDIO_TRAINING_TEST_EXPORT ControlBaseWidgetFactory : public QObject
{
public:
    // Owned by parent; null for an id without a description of a known kind.
    static ControlBaseWidget *createControl(const QString &id, QWidget *parent);
};
