#include "vxpropertywidget.h"

VXPropertyWidget::VXPropertyWidget(QWidget *parent) : QWidget(parent) {}

VXPropertyWidget::~VXPropertyWidget() = default;
