// The training workbench: the image tree, the shape store at an image switch and the label
// list, each against a bare baseline in the same run.

#include "workbenchgoals.h"

#include "vxsettings.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QTemporaryDir tmp;
    qputenv("VX_DATA_PATH", (tmp.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    std::vector<vxbench::Goal> goals;
    addTreeGoals(goals);
    addStoreGoals(goals);
    addLabelGoals(goals);
    return vxbench::run(argc, argv, goals);
}
