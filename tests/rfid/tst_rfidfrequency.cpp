// The frequency list editor: values shown from the catalogue, unknown frequencies kept, the
// bounds of the Limit, reordering, reset and add-all, and the page's change report.
#include "rfidtest.h"

#include "urfhpwidget.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"
#include "vxurfhpcontrol.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests URFHPWidget, which splits a catalogue of frequencies into a chosen and an available list,
// first alone and then inside the Frequency page. Its value is the chosen entries in order, joined
// by a bar character, and a limit such as 1-50 bounds how many may be chosen. Loading a value is
// silent, while an edit emits signal_change; on the page an edit ends up in the journal of pending
// changes.
QStringList listed(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

const QStringList kCatalogue{"A", "B", "C", "D"};

} // namespace

class TstRfidFrequency : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { rfidtest::registerControls(); }
    void valuesShown();
    void boundsHold();
    void editsReport();
    void onThePage();
};

void TstRfidFrequency::valuesShown()
{
    URFHPWidget w(kCatalogue, "1-50");
    QSignalSpy changes(&w, &URFHPWidget::signal_change);
    w.setValue("C|A");
    QCOMPARE(listed(w.chosen()), QStringList({"C", "A"}));
    // What is not chosen stays in catalogue order, whatever the order of the value.
    QCOMPARE(listed(w.available()), QStringList({"B", "D"}));
    w.setValue("A||B|");
    QCOMPARE(listed(w.chosen()), QStringList({"A", "B"}));
    // A frequency the catalogue lacks stays, marked, in its place; an edit keeps it.
    w.setValue("X|A");
    QCOMPARE(w.chosen()->count(), 2);
    QVERIFY(w.chosen()->item(0)->text().startsWith("X ("));
    QCOMPARE(w.chosen()->item(1)->text(), QString("A"));
    QCOMPARE(changes.count(), 0);
    w.available()->setCurrentRow(0);
    w.addCurrent();
    // The mark is display only: the value keeps the bare X. B was row 0 of the available list and
    // is appended at the end.
    QCOMPARE(w.value(), QString("X|A|B"));
    QCOMPARE(changes.count(), 1);
}

void TstRfidFrequency::boundsHold()
{
    {
        URFHPWidget w(kCatalogue, "1-50");
        w.setValue("A");
        QVERIFY(!w.button("btnDel")->isEnabled());
        QVERIFY(!w.button("btnClearAll")->isEnabled());
        // Emitting the signal goes round the disabled button, so the minimum has to hold in the
        // removal itself.
        emit w.chosen()->itemDoubleClicked(w.chosen()->item(0));
        QCOMPARE(w.value(), QString("A"));
    }
    {
        URFHPWidget w(kCatalogue, "1-3");
        w.setValue("B|D");
        // B and D leave one place under the limit of 3. A, the first free entry of the catalogue,
        // takes it and C stays out.
        w.addAll();
        QCOMPARE(w.value(), QString("B|D|A"));
        QVERIFY(!w.button("btnAddAll")->isEnabled());
        QVERIFY(!w.button("btnAdd")->isEnabled());
    }
    {
        URFHPWidget w(kCatalogue, "2-16");
        QCOMPARE(w.minChosen(), 2);
        QCOMPARE(w.maxChosen(), 16);
        w.setValue("D|C|B");
        // Reset ignores the current choice and takes the first entries of the catalogue up to the
        // minimum, here two.
        w.reset();
        QCOMPARE(w.value(), QString("A|B"));
    }
    // A limit without a dash is not read as a maximum; the bounds fall back to 1 and 50.
    URFHPWidget plain(kCatalogue, "16");
    QCOMPARE(plain.minChosen(), 1);
    QCOMPARE(plain.maxChosen(), 50);
}

void TstRfidFrequency::editsReport()
{
    URFHPWidget w(kCatalogue, "1-50");
    w.setValue("A|B|C");
    QSignalSpy changes(&w, &URFHPWidget::signal_change);
    w.chosen()->setCurrentRow(0);
    QVERIFY(!w.button("btnMoveUp")->isEnabled());
    w.moveUp();
    QCOMPARE(changes.count(), 0);
    w.moveDown();
    QCOMPARE(w.value(), QString("B|A|C"));
    // Nothing is selected again here: the selection followed A to row 1, so this moves A back up.
    w.moveUp();
    QCOMPARE(w.value(), QString("A|B|C"));
    // Only the two real moves count; the refused one at the top sent no signal.
    QCOMPARE(changes.count(), 2);
    w.chosen()->setCurrentRow(2);
    QVERIFY(!w.button("btnMoveDown")->isEnabled());
    w.chosen()->setCurrentRow(1);
    w.removeCurrent();
    QCOMPARE(w.value(), QString("A|C"));
    // B returns to its catalogue place before D, not to the end.
    QCOMPARE(listed(w.available()), QStringList({"B", "D"}));
}

void TstRfidFrequency::onThePage()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Frequency");
    QVERIFY(page);
    auto *control = qobject_cast<VXUrfhpControlBase *>(page->findControl("URFFHP"));
    QVERIFY(control && control->editor());
    // The reader's list from its answer, the catalogue from urfhp.xml.
    QCOMPARE(control->value().toString(), QString("920.625|921.125|921.625|922.125"));
    QCOMPARE(control->editor()->available()->count(), 12);
    control->editor()->available()->setCurrentRow(0);
    control->editor()->addCurrent();
    // The change is the page's as any setting's: listed for the save with its new value.
    QTRY_COMPARE(device.command()->journal().changedCmds().size(), 1);
    QCOMPARE(device.command()->journal().changedCmds().first().cmd, QString("URFFHP"));
    // The entry carries the whole new list, not just the added frequency.
    QCOMPARE(device.command()->journal().changedCmds().first().value.toString(),
             QString("920.625|921.125|921.625|922.125|922.625"));
}

VX_RFID_TEST_MAIN(TstRfidFrequency)
#include "tst_rfidfrequency.moc"
