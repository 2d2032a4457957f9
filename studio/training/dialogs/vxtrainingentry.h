#pragma once
#include "studio_training_global.h"

#include "traindetaildialog.h"

#include <QString>

#include <functional>

class QWidget;
class VXDeviceConnector;
class VXTrainingIndexDlg;
class VXTrainingMainDlg;

// The way into the training workbench from a device's edit frame: the start dialog, then
// at most one training window, which is stored and closed when the studio quits.
class STUDIO_TRAINING_EXPORT VXTrainingEntry
{
public:
    // Does nothing without a connector or while a training window is open (that one is
    // raised instead).
    static void open(VXDeviceConnector *connector);
    // The same for a device known by its product name.
    static void openForProduct(const QString &productName);
    static VXTrainingMainDlg *mainDialog();
    // A training window exists: the project stores belong to it.
    static bool isOpen() { return mainDialog() != nullptr; }
    // The run the training window is watching, named for a question ("“cats”, task 7");
    // empty when none runs.
    static QString runningTraining();

    // How the studio is about to end.
    enum class StudioEnd { Quit, LanguageRestart, UpdateRestart };
    // Every way out of the studio asks here first. While a run goes on, one question names it
    // and says what becomes of it: a run on the server goes on there unwatched, a start or a
    // model's download is dropped, and the model can never be fetched afterwards. True when
    // nothing runs or the user goes ahead, false to keep the studio open.
    static bool mayEndStudio(StudioEnd how, QWidget *parent);
    // The same question about the run named `run` (none when empty) in that phase.
    static bool mayEndStudio(StudioEnd how, const QString &run, TrainDetailDialog::RunPhase phase, QWidget *parent);

    // Test seam: runs the start dialog in place of exec and returns its result.
    using IndexRunner = std::function<int(VXTrainingIndexDlg &)>;
    static void setIndexRunner(const IndexRunner &runner);
};
