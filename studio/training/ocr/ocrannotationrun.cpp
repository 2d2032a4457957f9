#include "ocrannotationrun.h"

#include "ocrpicdataitemsmanager.h"
#include "ocrtempletsitemsmanager.h"
#include "traininglogging.h"
#include "trainprojectinfo.h"
#include "trainroistore.h"
#include "vxnotifier.h"
#include "vxtr.h"
#include "vxtrainingentry.h"
#include "vxocrannotationdlg.h"

using VXText::tr_;

namespace {
const QString kOcrType = QStringLiteral("OCR_ANNOTATION");
} // namespace

bool runOcrAnnotation(const QByteArray &unprocesseds, const QByteArray &templates, QByteArray *result)
{
    if (result)
        result->clear();
    // A training window works on the same project record and shape store, which this run
    // retypes and empties.
    if (VXTrainingEntry::isOpen()) {
        VXNotifier::toast(tr_("#IDS_OCR_TRAINING_WINDOW_OPEN"));
        return false;
    }
    // Either array unreadable: showing the last run's pictures or templates instead would
    // send the camera another tool's data.
    if (!OCRPicDataItemsManager::instance()->loadUnprocessed(unprocesseds)
        || !OCRTempletsItemsManager::instance()->loadFromJson(templates)) {
        qCDebug(lcTraining) << "OCR annotation: the camera's data cannot be read";
        VXNotifier::toast(tr_("#IDS_PARSE_OCR_TEMPLATE_DATA_ERROR"));
        return false;
    }
    TrainProjectInfo *project = TrainProjectInfo::instance();
    const QString previousType = project->trainType();
    project->setTrainType(kOcrType);
    TrainRoiStore::instance()->addOcrItemMarks();

    bool saved = false;
    {
        VXOCRAnnotationDlg dialog(nullptr);
        dialog.exec();
        saved = dialog.isSaveResult();
        if (saved && result)
            *result = dialog.resultData();
    }
    // The pictures' shapes belong to this run only.
    TrainRoiStore::instance()->clear();
    project->setTrainType(previousType);
    return saved;
}
