#pragma once

#include <QList>
#include <QMap>
#include <QString>

class VXGraphicsROIBase;

// Annotation shapes by ROI kind ("ROI", "SOI", "TOI"), then node id, in drawing order. The
// live set of a kit owns its shapes; a snapshot of the undo history owns clones.
using VXRoiSnapshot = QMap<QString, QMap<QString, QList<VXGraphicsROIBase *>>>;
using VXRoiHistory = QList<VXRoiSnapshot>;
