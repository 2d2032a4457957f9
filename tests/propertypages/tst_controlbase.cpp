/*
 * Tests what all controls inherit from VXControlBase, using a minimal control around a QLineEdit,
 * together with the registry and a few shared helpers. Items come from makeItem(), and the stored
 * value "stored" is what changes, restores and label marks are measured against. BaseRecorder, as
 * the control's parent, turns each event into a short string, so tests can compare kind, name and
 * order. The registry test releases both singletons before and after its work, so its entries do
 * not leak into other tests.
 */
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxpropertyinfo.h"
#include "vxscreenaudit.h"

#include <QHBoxLayout>

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Records every control event it receives.
class BaseRecorder : public QObject
{
public:
    QStringList events;
    bool event(QEvent *e) override
    {
        const auto *base = dynamic_cast<VXControlEventBase *>(e);
        if (!base)
            return QObject::event(e);
        QString kind = e->type() == VXValueChangedEvent::eventType()    ? "value"
                       : e->type() == VXCustomChangedEvent::eventType() ? "custom"
                       : e->type() == VXExtendEvent::eventType()        ? "extend"
                                                                        : "other";
        // The keys come out sorted, as a QVariantMap keeps them, so "Params,Type" does not depend
        // on the order of insertion.
        const QVariantMap map = base->value().toMap();
        events << QStringLiteral("%1:%2%3").arg(kind, base->name(),
                                                map.isEmpty() ? QString() : ":" + QStringList(map.keys()).join(','));
        return true;
    }
};

// Supplies just a widget and its text; labels, events, commit and restore come from the base class
// under test.
class LineEditControl : public VXControlBase
{
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override { return m_edit; }
    QVariant value() const override { return m_edit ? QVariant(m_edit->text()) : QVariant(); }
    void setValue(const QVariant &v) override
    {
        VXControlBase::setValue(v);
        if (m_edit)
            m_edit->setText(v.toString());
    }
    bool init(QWidget *parent) override
    {
        // The edit is made before the base init() runs, so widget() can already return it there.
        if (!m_noWidget)
            m_edit = new QLineEdit(parent);
        return VXControlBase::init(parent);
    }
    // When set, init() makes no edit and widget() stays null, which lets a test provoke a failed
    // create().
    bool m_noWidget = false;
    // The page may delete the edit first; QPointer then turns null, and value() returns an invalid
    // variant instead of reading a dead object.
    QPointer<QLineEdit> m_edit;
};

// The caller owns the returned item and has to keep it alive while a control uses it.
_tagVXPropertyItem *makeItem(const QMap<QString, QString> &attrs = {})
{
    auto *item = new _tagVXPropertyItem;
    item->id = "ITEM01";
    item->displayName = "Name";
    item->controlType = "Fake";
    item->value = "stored";
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        item->attributes.insert(it.key(), it.value());
    return item;
}

VXControlBase *createFake(QObject *parent) { return new LineEditControl(parent); }

} // namespace

class TestControlBase : public QObject
{
    Q_OBJECT
private slots:
    void sentPostedAndBlocked()
    {
        BaseRecorder parent;
        QScopedPointer<_tagVXPropertyItem> item(makeItem());
        QWidget page; // owns the label and the editor, as a page does
        auto *c = new LineEditControl(&parent);
        QVERIFY(c->create(item.data(), &page));
        QCOMPARE(c->label()->objectName(), QString("ITEM01"));
        c->notifyValueChanged(true);
        QCOMPARE(parent.events, QStringList({"value:ITEM01"}));
        // With false the event is posted, so the count stays at 1 until the event loop runs; with
        // true it had arrived before the call returned.
        c->notifyValueChanged(false);
        QCOMPARE(parent.events.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(parent.events.size(), 2);

        c->setChangedTips(true);
        c->m_edit->setText("typed");
        c->setBlockNotify(true);
        c->notifyValueChanged(true);
        c->notifyCustomChanged("T", QVariant(), true);
        c->notifyExtend("ITEM01");
        // Blocked: no value or custom event, but the label is refreshed and extend still goes.
        QCOMPARE(parent.events.last(), QString("extend:ITEM01:ControlID"));
        QCOMPARE(parent.events.size(), 3);
        QVERIFY(c->label()->text().contains(":*"));
        c->setBlockNotify(false);
        // A custom event without a type name is not sent at all.
        c->notifyCustomChanged("", 1, true);
        QCOMPARE(parent.events.size(), 3);
        c->notifyCustomChanged("Clicked", 1, true);
        // An invalid variant leaves the Params key out of the map, so a receiver can tell "no
        // parameters" from a value.
        c->notifyCustomChanged("Clicked", QVariant(), true);
        QCOMPARE(parent.events.mid(3), QStringList({"custom:ITEM01:Params,Type", "custom:ITEM01:Type"}));
        // Deleted while the item and the page it was created with still exist.
        delete c;
    }

    void changeCommitRestore()
    {
        BaseRecorder parent;
        QScopedPointer<_tagVXPropertyItem> item(makeItem());
        QWidget page;
        auto *c = new LineEditControl(&parent);
        c->create(item.data(), &page);
        // Brings the edit in line with the item, so that "stored" in the next call counts as no
        // change.
        c->setValue(item->value);
        c->changeValue("stored");
        QVERIFY(parent.events.isEmpty());
        c->changeValue("new");
        QCOMPARE(parent.events.size(), 1);
        QVERIFY(c->isChanged());

        c->restoreValue(false);
        QCOMPARE(c->value().toString(), QString("stored"));
        QCOMPARE(parent.events.size(), 1);
        c->changeValue("again");
        c->restoreValue(true);
        // One event each for "new" and "again", and a third from this restore, which was asked to
        // notify.
        QCOMPARE(parent.events.size(), 3);
        c->changeValue("kept");
        // Committing writes the current value to the item. The item is the reference for
        // isChanged(), so the control then counts as unchanged.
        c->commitValue();
        QCOMPARE(item->value.toString(), QString("kept"));
        QVERIFY(!c->isChanged());
        delete c;
    }

    void labelAttributes_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("marks");
        QTest::newRow("plain") << "" << "" << false << true << true;
        // The mere presence of HideDisplayName hides the label, even with the value 0, and its
        // case does not matter. AutoFit and ChangedTips below do look at the value.
        QTest::newRow("HideDisplayName 0") << "HideDisplayName" << "0" << true << true << true;
        QTest::newRow("hidedisplayname") << "hidedisplayname" << "" << true << true << true;
        QTest::newRow("AutoFit 0") << "AutoFit" << "0" << false << false << true;
        // ChangedTips="0" in the item overrules the setChangedTips(true) call made in the test.
        QTest::newRow("ChangedTips 0") << "ChangedTips" << "0" << false << true << false;
        QTest::newRow("ChangedTips 1") << "ChangedTips" << "1" << false << true << true;
    }

    void labelAttributes()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(bool, hidden);
        QFETCH(bool, wrap);
        QFETCH(bool, marks);
        QMap<QString, QString> attrs;
        if (!attribute.isEmpty())
            attrs.insert(attribute, value);
        QScopedPointer<_tagVXPropertyItem> item(makeItem(attrs));
        QWidget page;
        // Declared after the item and the page, so it is destroyed before them.
        LineEditControl c;
        QVERIFY(c.create(item.data(), &page));
        QCOMPARE(c.label()->isHidden(), hidden);
        QCOMPARE(c.label()->wordWrap(), wrap);
        c.setLabelWidth(123);
        // The width is applied only to a label that wraps; one with AutoFit="0" keeps its minimum
        // of 0.
        QCOMPARE(c.label()->minimumWidth(), wrap ? 123 : 0);
        c.setChangedTips(true);
        c.updateLabel("different");
        QCOMPARE(c.label()->text().contains("*"), marks);
        // The text is compared with the item's stored value, so passing that value removes the
        // mark again.
        c.updateLabel("stored");
        QCOMPARE(c.label()->text(), QString("Name:"));
    }

    // The changed marker must stay readable on the page's grey: the audit measures the
    // rendered label against what it is drawn on.
    void changedMarkReadable()
    {
        QScopedPointer<_tagVXPropertyItem> item(makeItem());
        // The ampersand matters: the marked label is rich text, where a raw one must be escaped to
        // show properly.
        item->displayName = "Scan timeout & retries";
        QWidget page;
        auto *layout = new QHBoxLayout(&page);
        LineEditControl c;
        QVERIFY(c.create(item.data(), &page));
        layout->addWidget(c.label());
        layout->addWidget(c.widget());
        c.setChangedTips(true);
        c.updateLabel("different");
        page.show();
        // The audit looks at the rendered label, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(c.label()->text().contains(":*"), true);
        QVERIFY2(c.label()->text().contains("Scan timeout &amp; retries"), qPrintable(c.label()->text()));
        // The label's object name is the item id, so filtering by it keeps faults of other widgets
        // out of this test.
        for (const vxtest::ScreenFault &f : vxtest::screenFaults(&page))
            QVERIFY2(!f.path.contains("ITEM01"), qPrintable(f.rule + ": " + f.path + ": " + f.detail));
    }

    void initAttributesAndSecrets()
    {
        // Attribute names match in any case, as "minwidth" shows, and Password marks the control
        // as secret even with an empty value.
        QScopedPointer<_tagVXPropertyItem> item(
            makeItem({{"minwidth", "77"}, {"MaxHeight", "40"}, {"Enable", "0"}, {"Password", ""}}));
        LineEditControl c;
        QVERIFY(c.create(item.data()));
        QCOMPARE(c.widget()->minimumWidth(), 77);
        QCOMPARE(c.widget()->maximumHeight(), 40);
        QVERIFY(!c.widget()->isEnabled());
        QVERIFY(c.isSecret());
        QCOMPARE(c.maskedText("hunter2"), QString("******"));
        // No page was passed to create(), so no parent owns the edit and the label, and the test
        // deletes them itself.
        delete c.widget();
        delete c.label();

        LineEditControl broken;
        broken.m_noWidget = true;
        // create() reports failure both without a widget and without an item.
        QVERIFY(!broken.create(item.data()));
        QVERIFY(!broken.create(nullptr));
        delete broken.label();
    }

    void registry()
    {
        VXControlCreator::release();
        VXControlsMnt::release();
        // A null key is refused while an empty one is valid, so the two must not be treated alike;
        // the lookups below keep them apart as well.
        QVERIFY(!VXControlCreator::instance()->registerControl(QString(), &createFake, &deleteControl, ""));
        QVERIFY(VXControlCreator::instance()->registerControl(QString(""), &createFake, &deleteControl, "e"));
        QVERIFY(VXControlCreator::instance()->registerControl("Fake", &createFake, &deleteControl, "int"));
        // Registering a key again reports success but changes nothing: the return type stays
        // "int", and the null creator is not used when "Fake" is created below.
        QVERIFY(VXControlCreator::instance()->registerControl("Fake", nullptr, &deleteControl, "double"));
        QCOMPARE(VXControlsMnt::instance()->returnType("Fake"), QString("int"));
        QCOMPARE(VXControlsMnt::instance()->returnType(""), QString("e"));
        QCOMPARE(VXControlsMnt::instance()->returnType(QString()), QString());
        QCOMPARE(VXControlsMnt::instance()->returnType("fake"), QString());
        QObject parent;
        VXControlBase *c = VXControlsMnt::instance()->createControl("Fake", &parent);
        QVERIFY(dynamic_cast<LineEditControl *>(c));
        QCOMPARE(c->parent(), &parent);
        QVERIFY(!VXControlsMnt::instance()->createControl("Nope", &parent));
        QVERIFY(!VXControlsMnt::instance()->createControl(QString(), &parent));
        deleteControl(c);
        deleteControl(nullptr);
        VXControlsMnt::release();
        VXControlCreator::release();
        // The instance() call after a release starts a new, empty registry.
        QCOMPARE(VXControlCreator::instance()->count(), 0);
    }

    void sharedHelpers()
    {
        QVERIFY(isStringEqual("Abc", "aBC", true));
        QVERIFY(!isStringEqual("Abc", "aBC", false));
        QWidget w;
        // A maximum of 40 below the minimum of 50 is dropped, which leaves the width without an
        // upper limit.
        setWidgetWidthLimits(&w, 50, 40);
        QCOMPARE(w.minimumWidth(), 50);
        QCOMPARE(w.maximumWidth(), QWIDGETSIZE_MAX);
        QCOMPARE(w.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        setWidgetHeightLimits(&w, 0, 28);
        QCOMPARE(w.maximumHeight(), 28);
        QCOMPARE(w.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
        // A null widget is accepted; the test passes by getting past this call.
        setWidgetWidthLimits(nullptr, 1, 2);
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestControlBase)
#include "tst_controlbase.moc"
