#pragma once

// Shared start of the workflow editor's tests: the vision tests' start (test home, vision
// services and marks) with the workflow editor's controls and frame registered as main
// registers them, and small builders of node records.

#include "../common/visiontest.h"

#include "vxcontrolcreator.h"
#include "vxsolutiontypes.h"
#include "workflowregistration.h"

namespace wftest {

inline void registerWorkflow()
{
    VXControlsMnt::instance()->registerDefaultControls();
    registerWorkflowControls();
    registerWorkflowEditor();
}

inline VXToolNode tool(const QString &method, const QString &uuid = QString(), int no = -1,
                       const QString &name = QString())
{
    VXToolNode n;
    n.method = method;
    n.uuid = uuid;
    n.displayName = name.isEmpty() ? method : name;
    n.displayNo = no;
    return n;
}

// One kit input of the setting page.
inline VXPropertyValue kitValue(const QString &param, const QVariant &value, const QString &type = QStringLiteral("int"))
{
    VXPropertyValue v;
    _tagVXPropertyParam p;
    p.value = value;
    p.type = type;
    v[QStringLiteral("ID_Page_Setting")][QStringLiteral("zqKitInputs")].insert(param, p);
    return v;
}

} // namespace wftest

#define WORKFLOW_TEST_MAIN(TestClass)                                                              \
    static int vxTestRun##TestClass(int argc, char **argv)                                         \
    {                                                                                              \
        coretest::prepareEnvironment();                                                            \
        QApplication app(argc, argv);                                                              \
        app.setApplicationName(QStringLiteral("Quorbix"));                                         \
        mwtest::startStudioCore();                                                                 \
        visiontest::registerVision();                                                              \
        wftest::registerWorkflow();                                                                \
        TestClass t;                                                                               \
        return vxtest::exec(&t, argc, argv);                                                       \
    }                                                                                              \
    VX_TEST_REGISTER_(vxTestRun##TestClass)
