#include "comboboxwidget.h"

#include "getmodellist.h"
#include "traininglogging.h"

#include <QAtomicInt>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalBlocker>
#include <QThread>

const QString ComboBoxWidget::ModelListId = QStringLiteral("ParamSetting_trainModel");

namespace {
QAtomicInt g_runningModelLists;
}

int ComboBoxWidget::runningModelLists()
{
    return g_runningModelLists.loadAcquire();
}

ComboBoxWidget::ComboBoxWidget(QWidget *parent)
    : ControlBaseWidget(parent)
    , m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("ComboBoxWidget"));
    resize(369, 32);
    m_combo->setObjectName(QStringLiteral("comboBox"));
    m_label = buildCaptionRow(m_combo, QSizePolicy::Preferred);
    // A user's pick is what a later model list must keep.
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index >= 0 && index < m_items.size()) {
            m_hasWanted = true;
            m_wanted = m_items.at(index).value;
        }
    });
}

void ComboBoxWidget::fill(const QList<ComboBoxItem> &items)
{
    const QSignalBlocker block(m_combo);
    m_items = items;
    m_combo->clear();
    for (const ComboBoxItem &item : items)
        m_combo->addItem(item.text);
}

int ComboBoxWidget::indexOfValue(int value) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).value == value)
            return i;
    }
    return -1;
}

void ComboBoxWidget::selectValue(int value)
{
    const QSignalBlocker block(m_combo);
    m_combo->setCurrentIndex(indexOfValue(value));
}

void ComboBoxWidget::setControlAttr(const ControlAttr &attr)
{
    m_attr = attr;
    setWhatsThis(attr.controlName);
    m_label->setText(attr.display);
    const QString type = projectTrainType();
    const ComboBoxItemGroup *group = attr.itemsFor(type);
    fill(group ? group->items : QList<ComboBoxItem>());
    if (const ControlDefaultValue *d = attr.defaultFor(type)) {
        const QSignalBlocker block(m_combo);
        m_combo->setCurrentIndex(d->intValue >= 0 && d->intValue < m_items.size() ? d->intValue : -1);
    }
    if (attr.id == ModelListId)
        startModelList();
}

void ComboBoxWidget::startModelList()
{
    auto *thread = new QThread;
    auto *task = new GetModelList;
    task->moveToThread(thread);
    connect(thread, &QThread::started, task, &GetModelList::doTrain);
    connect(task, &GetModelList::getModelListResult, this, &ComboBoxWidget::getModelListResultSlot,
            Qt::QueuedConnection);
    // One answer (or the request's time-out) ends the thread; both objects go with it, also
    // when this control is gone by then.
    connect(task, &GetModelList::getModelListResult, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, task, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Counted in the ending thread itself: queued to the thread object, the count could sit
    // behind that object's deletion and be dropped with it.
    connect(thread, &QThread::finished, thread, []() { g_runningModelLists.deref(); },
            Qt::DirectConnection);
    // A request still out when the studio quits is dropped: the thread must not outlive the
    // application object.
    connect(qApp, &QCoreApplication::aboutToQuit, thread, [thread]() {
        thread->quit();
        thread->wait(5000);
    });
    g_runningModelLists.ref();
    thread->start(QThread::InheritPriority);
}

void ComboBoxWidget::getModelListResultSlot(bool success, const QString &errMsg)
{
    if (!success) {
        qCDebug(lcTraining) << "model list failed:" << errMsg;
        emit modelListArrived(false);
        return;
    }
    const QJsonArray list =
        QJsonDocument::fromJson(errMsg.toUtf8()).object().value(QLatin1String("model_list")).toArray();
    QList<ComboBoxItem> items;
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        items.append({o.value(QLatin1String("name")).toString(),
                      ControlAttr::jsonInt(o.value(QLatin1String("model_id")))});
    }
    m_listArrived = true;
    m_combo->setEnabled(false);
    fill(items);
    m_combo->setEnabled(true);
    // The file's (or the user's) model when the server still offers it, else the first
    // model: a value the server does not list is neither shown nor saved.
    if (m_hasWanted && indexOfValue(m_wanted) >= 0)
        selectValue(m_wanted);
    else
        m_combo->setCurrentIndex(m_items.isEmpty() ? -1 : 0);
    emit modelListArrived(true);
}

QString ComboBoxWidget::displayName() const
{
    return m_label->text();
}

void ComboBoxWidget::setJsonValue(const QJsonObject &values)
{
    if (!values.contains(m_attr.controlName))
        return;
    m_hasWanted = true;
    m_wanted = ControlAttr::jsonInt(values.value(m_attr.controlName));
    selectValue(m_wanted);
}

void ComboBoxWidget::getJsonValue(QJsonObject &values) const
{
    const int index = m_combo->currentIndex();
    if (index >= 0 && index < m_items.size())
        values.insert(m_attr.controlName, m_items.at(index).value);
    else if (m_hasWanted && (m_items.isEmpty() || (m_attr.id == ModelListId && !m_listArrived)))
        values.insert(m_attr.controlName, m_wanted); // nothing to choose from yet: the file's value stays
}
