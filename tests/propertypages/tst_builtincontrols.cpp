/*
 * Checks the table of built-in controls against the registry. The one test empties the registry,
 * registers a Panel of its own, loads the defaults and then walks a list of expected keys, return
 * types and classes. Each control is created through VXControlsMnt and destroyed again before the
 * next row.
 */
#include "vxbuttoncontrols.h"
#include "vxcommoncontrols.h"
#include "vxcontrolcreator.h"
#include "vxhexedit.h"
#include "vxpointcontrols.h"
#include "vxslidercontrols.h"

#include <QtTest>

namespace {

// A class distinct from VXPanel, so that the cast in its row shows which of the two Panel
// registrations was kept.
class Earlier : public VXPanel
{
public:
    using VXPanel::VXPanel;
};

// Each instantiation has the same signature, so a row can hold it as a plain function pointer.
template<class T>
bool is(VXControlBase *c)
{
    return dynamic_cast<T *>(c) != nullptr;
}

} // namespace

class TestBuiltinControls : public QObject
{
    Q_OBJECT
private slots:
    void table()
    {
        // Starts from an empty registry, or entries made earlier would upset both the Panel order
        // and the count below.
        VXControlCreator::release();
        // Registered before the table, as another library's static initialiser would.
        QVERIFY(VXControlCreator::instance()->registerControl("Panel", &vxCreateControl<Earlier>, &deleteControl, "x"));
        // The first registration of a key wins: Panel keeps its return type "x" and its class
        // Earlier, and adds one entry, not two.
        VXControlsMnt::instance()->registerDefaultControls();
        struct Row
        {
            const char *key;
            const char *returnType;
            bool (*check)(VXControlBase *);
        };
        // A new default control needs a row here and a higher count below. Return types don't
        // follow from the names: DoubleSlider gives range_int, DoubleRangeBox range_double.
        const Row rows[] = {
            { "Label", "", &is<VXLabel> },
            { "Button", "", &is<VXButton> },
            { "ButtonGroup", "", &is<VXButtonGroup> },
            { "CheckBox", "", &is<VXCheckBox> },
            { "ToggleButton", "int", &is<VXToggleButtonPrivate> },
            { "ToggleSlider", "", &is<VXToggleSlider> },
            { "ComboBox", "", &is<VXComboBox> },
            { "SpinBox", "int", &is<VXSpinBox> },
            { "Panel", "x", &is<Earlier> },
            { "HexEdit", "", &is<VXHexEdit> },
            { "RangeBox", "range_int", &is<VXRangeBox> },
            { "DoubleRangeBox", "range_double", &is<VXDoubleRangeBox> },
            { "LineEdit", "", &is<VXLineEdit> },
            { "TextEdit", "", &is<VXTextEdit> },
            { "Radio", "", &is<VXRadioButton> },
            { "Point", "point_int", &is<VXPoint> },
            { "DoublePoint", "point_double", &is<VXDoublePoint> },
            { "Size", "size_int", &is<VXSize> },
            { "DoubleSize", "size_double", &is<VXDoubleSize> },
            { "Line", "line_int", &is<VXLine> },
            { "Slider", "int", &is<VXSlider> },
            { "DoubleSlider", "range_int", &is<VXDoubleSlider> },
            { "SpinSlider", "int", &is<VXSpinSlider> },
            { "StateSlider", "", &is<VXStateSlider> },
            { "DoubleSpinBox", "double", &is<VXDoubleSpinBox> },
            { "Ipv4", "", &is<VXIPV4> },
            { "IMAGE", "", &is<VXImage> },
            { "RegExpEdit", "", &is<VXRegularExpressionEdit> },
        };
        // VXVIBRAT, a reader control, is registered with the reader controls.
        QCOMPARE(VXControlCreator::instance()->count(), 28);
        QObject parent;
        for (const Row &row : rows) {
            QCOMPARE(VXControlsMnt::instance()->returnType(row.key), QString(row.returnType));
            VXControlBase *c = VXControlsMnt::instance()->createControl(row.key, &parent);
            QVERIFY2(c && row.check(c), row.key);
            QCOMPARE(c->parent(), &parent);
            QVERIFY(VXControlCreator::instance()->entry(row.key)->deleter == &deleteControl);
            // Deleting a child removes it from its parent, so parent does not delete it a second
            // time.
            deleteControl(c);
        }
        // Keys are case-sensitive: "ComboBox" is registered, "combobox" is not.
        QVERIFY(!VXControlsMnt::instance()->createControl("combobox", &parent));
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestBuiltinControls)
#include "tst_builtincontrols.moc"
