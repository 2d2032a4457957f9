/*
 * Shows a chosen model resource in a disabled name field and stores the choice as compact JSON.
 * The buttons call pick or clear, which replace the resource and group members together; showName
 * then updates the field, whose text signal refreshes the label and reports the change. For OCR
 * templates a further button fetches the archive from the device, lifts one JSON entry out of it,
 * hands that to the annotation hook, repacks the result and queues it for upload. Dialogs and
 * device calls can outlast the control, so the members are touched again after a guard check.
 */
#include "vxzqkitmodel.h"

#include "addrestask.h"
#include "lineeditex.h"
#include "ocrannotationhook.h"
#include "ocrtemplatejson.h"
#include "pushbuttonex.h"
#include "resourcemanagedlg.h"
#include "visionframeservices.h"
#include "vxdeviceconnector.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisionresource.h"
#include "vxzip.h"
#include "vxhostwindow.h"
#include "wmessagebox.h"
#include "workflowlogging.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>

using VXText::tr_;

namespace {

QString t(const char *key)
{
    return tr_(key);
}

PushButtonEx *iconButton(QWidget *parent, const char *tip, const char *normal, const char *hover,
                         const char *disabled)
{
    auto *b = new PushButtonEx(parent);
    b->setToolTip(t(tip));
    VXUIHelper::setupIconTextButton(b, qssButton, QString(), QLatin1String(normal), QLatin1String(hover),
                                    QLatin1String(disabled));
    b->setFixedHeight(30);
    return b;
}

} // namespace

VXZqKitModel::VXZqKitModel(QObject *parent) : VXControlBase(parent) {}

VXZqKitModel::~VXZqKitModel() = default;

void VXZqKitModel::showName()
{
    // The field does not exist until init has run, while setValue may be called earlier.
    if (!m_edit)
        return;
    m_edit->setText(m_res.name);
    // Tooltips can be rendered as rich text, so markup characters in a resource name are escaped
    // here; the line edit shows plain text and needs no escaping.
    m_edit->setToolTip(m_res.name.toHtmlEscaped());
}

// Merges the JSON into the current choice: a key missing from the object leaves its member as it
// was, so {"name":"B"} changes the name and keeps uuid, path, op and group. Text that is not a
// JSON object changes nothing beyond the base class value. A call before init reaches the base
// class alone, which is why init applies the item's value itself.
void VXZqKitModel::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_edit || !value.isValid())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    const auto take = [&o](const char *key, QString &into) {
        if (o.contains(QLatin1String(key)))
            into = o.value(QLatin1String(key)).toString();
    };
    take("group_uuid", m_groupUuid);
    take("uuid", m_res.uuid);
    take("name", m_res.name);
    take("path", m_res.path);
    take("op", m_res.op);
    if (!m_res.uuid.isEmpty())
        showName();
}

// The uuid decides whether there is a choice at all; without one the result is an empty string
// even if a name or path is set. QJsonObject keeps its keys sorted, so the order of the inserts
// below does not affect the text.
QVariant VXZqKitModel::value() const
{
    if (m_res.uuid.isEmpty())
        return QString();
    QJsonObject o;
    o.insert(QStringLiteral("uuid"), m_res.uuid);
    o.insert(QStringLiteral("name"), m_res.name);
    o.insert(QStringLiteral("path"), m_res.path);
    o.insert(QStringLiteral("op"), m_res.op);
    o.insert(QStringLiteral("group_uuid"), m_groupUuid);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool VXZqKitModel::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setMinimumWidth(180);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    // The model type has to be known before the buttons are built, because the Modify button
    // depends on it. Elements are scanned after attributes and a later match overwrites an earlier
    // one, so an element named moType wins over an attribute of that name.
    if (m_item) {
        // The tool's parameters ("Params"), and an attribute of the same name on other pages.
        for (auto it = m_item->attributes.cbegin(); it != m_item->attributes.cend(); ++it) {
            if (it.key().compare(QLatin1String("moType"), Qt::CaseInsensitive) == 0)
                m_modelType = it.value().toString();
        }
        for (auto it = m_item->elements.cbegin(); it != m_item->elements.cend(); ++it) {
            for (const QVariant &v : it.value().toList()) {
                if (!v.canConvert<VXFeatureInfo>())
                    continue;
                const VXFeatureInfo info = v.value<VXFeatureInfo>();
                if (info.value.compare(QLatin1String("moType"), Qt::CaseInsensitive) == 0)
                    m_modelType = info.text.toString();
            }
        }
    }
    m_edit = new LineEditEx(m_container);
    m_edit->setObjectName(QStringLiteral("editModelName"));
    m_edit->setEnabled(false);
    layout->addWidget(m_edit);
    const QPointer<VXDeviceConnector> connector = VisionFrameServices::connectorOf(this);
    // Without a connector the row consists of the name field alone, and the stored value can be
    // shown but not changed.
    if (connector) {
        PushButtonEx *select = iconButton(m_container, "#IDS_SelectModel", ":/res/images/add.svg",
                                          ":/res/images/add_hover.svg", ":/res/images/add.svg");
        select->setObjectName(QStringLiteral("btnSelectModel"));
        layout->addWidget(select);
        // The lambda holds a QPointer copy, which turns null if the connector is destroyed before
        // the click.
        connect(select, &QPushButton::clicked, this, [this, connector] { pick(connector); });
        // Modify needs the annotation workbench: without its hook there is nothing to run.
        if (m_modelType == ocrTemplateType() && OcrAnnotationHook::isSet()) {
            m_modify = iconButton(m_container, "#IDS_Modify", ":/res/images/edit.svg",
                                  ":/res/images/edit_hover.svg", ":/res/images/edit.svg");
            m_modify->setObjectName(QStringLiteral("btnModifyModel"));
            layout->addWidget(m_modify);
            connect(m_modify, &QPushButton::clicked, this, &VXZqKitModel::OnModifyBtnClicked);
        }
        PushButtonEx *del = iconButton(m_container, "#IDS_Delete", ":/res/images/del.svg",
                                       ":/res/images/del_hover.svg", ":/res/images/del.svg");
        del->setObjectName(QStringLiteral("btnDeleteModel"));
        layout->addWidget(del);
        connect(del, &QPushButton::clicked, this, &VXZqKitModel::clear);
    }
    // Fires when the text really differs. Picking another resource with the same name therefore
    // stays silent here, and pick and clear send their own notification for that reason.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        updateLabel(value());
        notifyValueChanged(false);
    });
    // Applied after the connection above, so a stored name also refreshes the label while the
    // control is being set up.
    if (m_item)
        setValue(m_item->value);
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { notifyValueChanged(false); });
    return VXControlBase::init(parent);
}

// exec runs a nested event loop in which this control can be destroyed, so no member is touched
// afterwards until self has been checked. The dialog has no parent and is released by deleteLater
// on both paths.
void VXZqKitModel::pick(QPointer<VXDeviceConnector> connector)
{
    auto *dlg = new ResourceManageDlg(m_modelType, nullptr);
    dlg->setSelectMode(connector, true);
    const QPointer<VXZqKitModel> self(this);
    const int result = dlg->exec();
    // A result other than 1 leaves the earlier choice standing.
    if (self && result == 1) {
        m_groupUuid = dlg->selectedGroupId;
        m_res = dlg->selectedRes;
        showName();
        notifyValueChanged(true);
    }
    dlg->deleteLater();
}

void VXZqKitModel::clear()
{
    // Both members are reset before showName, because clearing the text fires textChanged at once
    // and its handler reads value(), which must already be empty by then.
    m_groupUuid.clear();
    m_res = VisionResInfo();
    showName();
    notifyValueChanged(true);
}

// Must stay static: the upload result handler in addRes calls it from a lambda that captures
// nothing.
void VXZqKitModel::message(const QString &key)
{
    WMessageBox::showMessage(t("#IDS_Tips"), tr_(key), t("#IDS_OK") + QLatin1Char('|'), 350);
}

// Carries the same five facts as value() but under the names the RUNTPL request uses, so a key
// renamed in one place must not be carried over to the other.
QByteArray VXZqKitModel::templatePayload(const QString &groupUuid, const VisionResInfo &res)
{
    QJsonObject o;
    o.insert(QStringLiteral("TopLevelNodes-UUID"), groupUuid);
    o.insert(QStringLiteral("SecondLevelNodes-Name"), res.name);
    o.insert(QStringLiteral("SecondLevelNodes-UUID"), res.uuid);
    o.insert(QStringLiteral("Path"), res.path);
    o.insert(QStringLiteral("Operator"), res.op);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool VXZqKitModel::templateJson(const QByteArray &archive, QByteArray *json)
{
    // The limits bound how many entries and bytes are unpacked, since the archive comes from the
    // device and its expanded size is not known beforehand.
    VXZipLimits limits;
    limits.maxEntries = MaxTemplateEntries;
    limits.maxTotal = MaxTemplateBytes;
    QMap<QString, QByteArray> entries;
    QString error;
    const QString name = QStringLiteral("temp.json");
    // Asks for temp.json alone and checks that it arrived, so an archive that unpacks without that
    // entry is refused too. The output is written on success only and may be null when the caller
    // wants just the check.
    if (!VXZip::decompressFromMemory(archive, entries, {name}, limits, &error) || !entries.contains(name)) {
        qCDebug(lcWorkflow) << "VXZqKitModel: template archive refused:" << error;
        return false;
    }
    if (json)
        *json = entries.value(name);
    return true;
}

void VXZqKitModel::saveDebugCopy(const QString &key, const QByteArray &bytes)
{
    // An unset or empty path means that no copy is wanted, which is the default.
    const QString path = VXSettings::instance()->value(key, QStringLiteral("DEBUG"), QString()).toString();
    if (path.isEmpty())
        return;
    // The user's own path; a copy that cannot be written is only a missing debug aid.
    QSaveFile file(path);
    // QSaveFile replaces the target at commit, so a short write or failed open skips the commit
    // and leaves an existing file at that path untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qCDebug(lcWorkflow) << "VXZqKitModel: debug copy not written:" << path;
}

// Runs fetch, unpack, annotate, repack and upload in that order, and a failing step ends the run.
// Failures of the fetch and of the parsing are shown to the user; an annotation that was not saved
// ends it quietly.
void VXZqKitModel::OnModifyBtnClicked()
{
    if (m_res.uuid.isEmpty() || m_res.path.isEmpty()) {
        message(QStringLiteral("#IDS_SELECT_OCR_TEMPLATE"));
        return;
    }
    const QPointer<VXDeviceConnector> connector = VisionFrameServices::connectorOf(this);
    // The resource service is needed for the upload at the end, so its absence stops the run
    // before the long fetch begins.
    if (!connector || !connector->visionResource())
        return;
    const QPointer<VXZqKitModel> self(this);
    VXNotifier::showWaitting(t("#IDS_FATCH_OCR_TEMPLATE_DATA"), QString());
    QByteArray archive;
    int error = 0;
    const EDataResult result = connector->sendCommand(DataProtocolLength, QStringLiteral("RUNTPL"), archive,
                                                      templatePayload(m_groupUuid, m_res), &error, 300000);
    // The overlay is closed before the self check, so that it also goes away when this control was
    // destroyed during the command.
    VXNotifier::closeWaitting();
    if (!self)
        return;
    if (result != DataResultAck) {
        message(QStringLiteral("#IDS_FATCH_OCR_TEMPLATE_DATA_ERROR"));
        return;
    }
    saveDebugCopy(QStringLiteral("tempsave_dir1"), archive);
    QByteArray json, unprocesseds, templates;
    // The order matters: parsing sees only JSON that was extracted, and the emptiness tests see
    // only lists that were parsed. The annotation needs both parts, so either one being empty
    // counts as a parse error.
    if (!templateJson(archive, &json) || !parseOcrTemplateJson(json, &unprocesseds, &templates)
        || unprocesseds.isEmpty() || templates.isEmpty()) {
        message(QStringLiteral("#IDS_PARSE_OCR_TEMPLATE_DATA_ERROR"));
        return;
    }
    const OcrAnnotationHook::Result annotated = OcrAnnotationHook::run(unprocesseds, templates);
    // The workbench may stay open for long, so self is checked again before any member is used.
    if (!self || !annotated.saved || annotated.data.isEmpty())
        return;
    QByteArray packed;
    // Packed under the name that templateJson looks for, so the uploaded archive can be fetched
    // and modified again.
    if (!VXZip::compressToMemory({{QStringLiteral("temp.json"), annotated.data}}, packed))
        return;
    saveDebugCopy(QStringLiteral("tempsave_dir2"), packed);
    addRes(connector, packed);
}

// Uploads under the uuid, name, path and group of the current choice. The connector is tested
// again here because it may have gone while the annotation was open.
void VXZqKitModel::addRes(QPointer<VXDeviceConnector> connector, const QByteArray &archive)
{
    if (!connector || !connector->visionResource())
        return;
    VXNotifier::showWaitting(t("#IDS_ImportModel_ing_Tips"), QString());
    auto *task = new AddResTask(connector->visionResource(), m_modelType, m_groupUuid, m_res.name, m_res.uuid,
                                m_res.path, archive);
    // With this as the context object, Qt drops the connection when the control is destroyed, so
    // no message box appears for a page that has gone.
    connect(task, &AddResTask::onResult, this, [](bool success, QString groupId, VisionResInfo info) {
        qCDebug(lcWorkflow) << "VXZqKitModel::addRes...onResult..." << success << groupId << info.uuid << info.name
                            << QThread::currentThreadId();
        VXNotifier::closeWaitting();
        message(success ? QStringLiteral("#IDS_ImportModel_success") : QStringLiteral("#IDS_ImportModel_failed"));
    });
    // The page may go before the upload ends: the overlay still closes then.
    QObject *host = VXHostWindow::currentWidget();
    connect(task, &AddResTask::onResult, host ? host : static_cast<QObject *>(qApp),
            [] { VXNotifier::closeWaitting(); });
    // Queued last, so both result handlers are connected before the task can report.
    connector->visionResource()->addTask(task);
}
