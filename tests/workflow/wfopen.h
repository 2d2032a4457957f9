#pragma once

// A workflow opened as the user opens it: the fake camera over TCP with the sample
// solutions, the vision edit frame on it, and the first workflow's edit button pressed.

#include "addnodeitem.h"
#include "addwfnodedlg.h"
#include "propertysettingpanel.h"
#include "wfnode.h"
#include "devicefixture.h"
#include "listingoptions.h"
#include "solutioneditframe.h"
#include "../common/solutiontest.h"
#include "visioneditframe.h"
#include "wfeditframe.h"
#include "workflowlistitem.h"
#include "workflowlistwidget.h"
#include "workflowmanage.h"
#include "workflowtest.h"

#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

#include <memory>

namespace wftest {

inline QStringList sampleCameraArgs()
{
    return {"--solutions", visiontest::sampleFolder() + "/solutions", "--resources",
            visiontest::sampleFolder() + "/resources.json"};
}

// The payloads of one command the fake camera dumped, oldest first.
inline QList<QByteArray> dumpedPayloads(const QTemporaryDir &dir, const QString &cmd)
{
    QList<QByteArray> out;
    const QStringList files = QDir(dir.path()).entryList({"*-" + cmd + ".bin"}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        out << coretest::readFile(dir.filePath(f));
    return out;
}

// Double-clicks the tile of method in the open tool picker; false when no group offers it.
inline bool pickTool(QWidget *dialog, const QString &method)
{
    auto *picker = qobject_cast<AddWFNodeDlg *>(dialog);
    if (!picker)
        return false;
    for (QAbstractButton *group : picker->groupButtons()->buttons()) {
        picker->showGroupTools(group->objectName());
        for (int i = 0; i < picker->toolList()->count(); ++i) {
            auto *tile = qobject_cast<AddNodeItem *>(picker->toolList()->itemWidget(picker->toolList()->item(i)));
            if (tile && tile->toolNode().method == method) {
                QTest::mouseDClick(tile, Qt::LeftButton);
                return true;
            }
        }
    }
    picker->reject();
    return false;
}

// The row's property panel, opened with its edit button; none when it did not open.
inline PropertySettingPanel *openPanel(WFEditFrame *frame, WFNode *row)
{
    auto *edit = row ? row->findChild<QToolButton *>(QStringLiteral("btnEdit")) : nullptr;
    if (!edit)
        return nullptr;
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::qWait(300);
    return qobject_cast<PropertySettingPanel *>(frame->currentPopupPanel());
}

// Confirms the panel with its OK and waits until it has left the frame.
inline bool okPanel(WFEditFrame *frame, PropertySettingPanel *panel)
{
    return QMetaObject::invokeMethod(panel, "OnBtnOkClicked")
           && QTest::qWaitFor([&] { return !qobject_cast<PropertySettingPanel *>(frame->currentPopupPanel()); });
}

// What xmllint's --xpath gives for the file; "<exit n> ..." when it fails.
inline QString xpath(const QString &file, const QString &expression)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file});
    if (!p.waitForFinished(20000))
        return QStringLiteral("<timed out>");
    const QString out = QString::fromUtf8(p.readAll()).trimmed();
    return p.exitCode() == 0 ? out : QStringLiteral("<exit %1> ").arg(p.exitCode()) + out;
}

struct OpenWorkflow
{
    DeviceFixture device;
    std::unique_ptr<VisionEditFrame> view;
    QPointer<WFEditFrame> frame;
    QTemporaryDir dump;

    // Opens workflow number index of the solution in use; false when something on the way
    // is missing.
    bool open(int index = 0, const QStringList &extraArgs = {})
    {
        if (!device.startCamera(DeviceFixture::Tcp, sampleCameraArgs() + extraArgs))
            return false;
        view.reset(new VisionEditFrame);
        view->resize(1400, 860);
        view->show();
        if (!view->setDevice(device.deviceId(), QVariant()))
            return false;
        if (!device.fake().control("dump " + dump.path().toUtf8()))
            return false;
        SolutionEditFrame *editor = view->solutionEditor();
        auto *page = editor ? qobject_cast<WorkflowManage *>(editor->page(0)) : nullptr;
        if (!page || page->list()->count() <= index)
            return false;
        page->list()->items().at(index)->button("btnEdit")->click();
        frame = qobject_cast<WFEditFrame *>(editor->popupPanel(QStringLiteral("WFEditFrame")));
        // Opening fetches one image; its answer has come once the wait for it is over.
        if (!frame || !DeviceFixture::waitFor([this] { return sentCommands(device).contains(QStringLiteral("RUNQTR")); }))
            return false;
        QTest::qWait(400);
        return frame;
    }
    // The same on the offline demo camera (no dump of its commands).
    bool openOffline(int index = 0)
    {
        if (!device.startCamera(DeviceFixture::Offline))
            return false;
        view.reset(new VisionEditFrame);
        view->resize(1400, 860);
        view->show();
        if (!view->setDevice(device.deviceId(), QVariant()))
            return false;
        SolutionEditFrame *editor = view->solutionEditor();
        auto *page = editor ? qobject_cast<WorkflowManage *>(editor->page(0)) : nullptr;
        if (!page || page->list()->count() <= index)
            return false;
        page->list()->items().at(index)->button("btnEdit")->click();
        frame = qobject_cast<WFEditFrame *>(editor->popupPanel(QStringLiteral("WFEditFrame")));
        QTest::qWait(400);
        return frame;
    }
    SolutionEditFrame *editor() const { return view ? view->solutionEditor() : nullptr; }
    QList<QByteArray> payloads(const QString &cmd) const { return dumpedPayloads(dump, cmd); }
};

// Presses Save and waits for the camera's SOLSAV; false when Save is off or nothing came.
inline bool saveAndWait(OpenWorkflow &w)
{
    const int before = w.payloads(QStringLiteral("SOLSAV")).size();
    if (!w.frame->saveButton()->isEnabled())
        return false;
    QTest::mouseClick(w.frame->saveButton(), Qt::LeftButton);
    return DeviceFixture::waitFor([&] { return w.payloads(QStringLiteral("SOLSAV")).size() > before; }, 10000);
}

} // namespace wftest
