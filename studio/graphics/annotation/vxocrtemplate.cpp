/*
 * Gives each default-constructed record a random UUID without braces; copies keep it.
 */
#include "vxocrtemplate.h"

#include <QUuid>

VXOcrTemplate::VXOcrTemplate() : uuid(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}
