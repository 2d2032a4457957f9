// The symbology list on the fake reader: one cell per page of the code settings file, the
// enable values, select-all over unsupported cells, the list height and the popup's edits.
#include "readertest.h"

#include "devicefixture.h"
#include "vx1d2dedit.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxpropertywidget.h"

#include "vxtestregistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QToolTip>
#include <QtTest>

namespace {
QString enableOf(const QString &json, const QString &page)
{
    const QJsonObject groups = QJsonDocument::fromJson(json.toUtf8()).object().value(page).toObject();
    for (const QJsonValue &group : groups)
        for (const QJsonValue &param : group.toArray())
            if (param.toObject().value("Id").toString() == page)
                return param.toObject().value("Param").toVariant().toString();
    return "missing";
}
} // namespace

class TestSymbologyList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
        QVERIFY(m_device.start(DeviceFixture::Tcp));
        QVERIFY(m_device.resync());
    }
    void cleanupTestCase() { m_device.stop(); }

    void cellsAndEnableValues()
    {
        ConnectorSeam seam(m_device.connector());
        // D14ENA is not in this device's table.
        QVERIFY(m_device.fake().control("set D14ENA * 0 nak"));
        ControlFixture f(R"(<Item Id="TOLCOD" ControlType="1D2DEdit" Xml="Code Settings"/>)");
        QVERIFY(f.built);
        VXCodeSettingWidget *list = f.as<VX1D2DEdit>()->settingWidget();
        QStringList ids;
        for (VXCodeItem *cell : list->items())
            ids << cell->objectName();
        QCOMPARE(ids, QStringList({"C39ENA", "128ENA", "D12ENA", "QRCENA", "D14ENA"}));
        QCOMPARE(list->list()->height(), 2 * 68 + 10);

        VXCodeItem *dm = list->items().at(2);
        dm->checkBox()->click();
        QCOMPARE(enableOf(f.control->value().toString(), "D12ENA"), dm->checkBox()->isChecked() ? "2" : "0");
        list->items().at(0)->checkBox()->setChecked(false);
        list->items().at(0)->OnItemEnableClicked(false);
        QCOMPARE(enableOf(f.control->value().toString(), "C39ENA"), QString("0"));
        list->selectAllBox()->setChecked(true);
        list->OnSelectAllClicked(true);
        const QString json = f.control->value().toString();
        QCOMPARE(enableOf(json, "C39ENA"), QString("1"));
        QCOMPARE(enableOf(json, "D12ENA"), QString("2"));
        QCOMPARE(f.events(), 0); // the page reads the value; the list never reports

        // A page without a cell is ignored; the value comes back whole.
        QJsonObject doc = QJsonDocument::fromJson(json.toUtf8()).object();
        doc.insert("NOPAGE", QJsonObject{{"G", QJsonArray{QJsonObject{{"Id", "NOPAGE"}, {"Param", "1"}}}}});
        f.control->setValue(QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact)));
        QCOMPARE(f.control->value().toString(), json);
        f.control->setValue("not json");
        QCOMPARE(f.control->value().toString(), json);
    }

    // The cells are drawn, not widgets: what the user does with them still lands. A click on a
    // box ticks it and Space ticks the current cell, both reaching the value; a click on a name
    // or Enter opens that symbology's settings; box and name give their own tips.
    void drawnCellsTakeClicksAndKeys()
    {
        ConnectorSeam seam(m_device.connector());
        ControlFixture f(R"(<Item Id="TOLCOD" ControlType="1D2DEdit" Xml="Code Settings"/>)");
        QVERIFY(f.built);
        f.control->widget()->resize(600, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        VXCodeSettingWidget *list = f.as<VX1D2DEdit>()->settingWidget();
        QListWidget *view = list->list();
        QTRY_VERIFY(view->isVisible());
        VXCodeItem *code39 = list->items().at(0);
        QCOMPARE(code39->objectName(), QString("C39ENA"));
        const QModelIndex first = view->model()->index(0, 0);
        const QRect cell = view->visualRect(first);
        QCOMPARE(cell.size(), QSize(120, 60));
        const QPoint box(cell.left() + 4 + 6, cell.center().y());
        const QPoint name(cell.left() + 60, cell.center().y());

        const bool was = code39->checkBox()->isChecked();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(code39->checkBox()->isChecked(), !was);
        QCOMPARE(enableOf(f.control->value().toString(), "C39ENA"), QString(was ? "0" : "1"));
        QCOMPARE(list->selectAllBox()->isChecked(), false);

        view->setFocus();
        view->setCurrentIndex(first);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(code39->checkBox()->isChecked(), was);
        QCOMPARE(enableOf(f.control->value().toString(), "C39ENA"), QString(was ? "1" : "0"));

        auto popups = [] {
            QList<VXCodePopupWidget *> shown;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<VXCodePopupWidget *>(w))
                    if (p->isVisible())
                        shown << p;
            return shown;
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, name);
        QTRY_COMPARE(popups().size(), 1);
        QVERIFY(popups().first()->propertyWidget()->findControl("C39MIN"));
        // A click on the name opens the settings only: the box keeps its state.
        QCOMPARE(code39->checkBox()->isChecked(), was);
        delete popups().first();
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE(popups().size(), 1);
        delete popups().first();

        QHelpEvent boxTip(QEvent::ToolTip, box, view->viewport()->mapToGlobal(box));
        QApplication::sendEvent(view->viewport(), &boxTip);
        QTRY_COMPARE(QToolTip::text(), code39->checkBox()->toolTip());
        QHelpEvent nameTip(QEvent::ToolTip, name, view->viewport()->mapToGlobal(name));
        QApplication::sendEvent(view->viewport(), &nameTip);
        QTRY_COMPARE(QToolTip::text(), code39->nameLabel()->toolTip());
    }

    void missingPageFile()
    {
        VXCodeSettingWidget list;
        list.initLayout();
        // Not in the resource package: no cells.
        list.loadCodes(m_device.command(), "No Such File", true);
        QVERIFY(list.items().isEmpty());
        QVERIFY(list.list()->isHidden());
    }

    void popupEditsReachTheValue()
    {
        ConnectorSeam seam(m_device.connector());
        ControlFixture f(R"(<Item Id="TOLCOD" ControlType="1D2DEdit" Xml="Code Settings"/>)");
        VXCodeItem *code39 = f.as<VX1D2DEdit>()->settingWidget()->items().first();
        QPointer<QWidget> popup = code39->openPopup(QPoint(50, 50));
        auto *codePopup = qobject_cast<VXCodePopupWidget *>(popup.data());
        QVERIFY(codePopup);
        VXControlBase *minimum = codePopup->propertyWidget()->findControl("C39MIN");
        QVERIFY(minimum);
        minimum->setValue("17");
        delete popup;
        const QJsonObject groups =
            QJsonDocument::fromJson(f.control->value().toString().toUtf8()).object().value("C39ENA").toObject();
        QString found;
        for (const QJsonValue &param : groups.value("Code39").toArray())
            if (param.toObject().value("Id") == "C39MIN")
                found = param.toObject().value("Param").toVariant().toString();
        QCOMPARE(found, QString("17"));

        // A cell rebuilt while its popup is open: closing the popup touches nothing.
        popup = f.as<VX1D2DEdit>()->settingWidget()->items().first()->openPopup(QPoint(50, 50));
        delete f.as<VX1D2DEdit>()->settingWidget()->items().first();
        delete popup;
    }

private:
    DeviceFixture m_device;
};

VX_TEST_MAIN(TestSymbologyList)
#include "tst_symbologylist.moc"
