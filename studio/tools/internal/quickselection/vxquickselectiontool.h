#pragma once

// The reader-selection wizard's page: basic information (device, barcode type, module size,
// longest barcode side), position information (mounting type, install height, field widths)
// and the selection result, with the device picture and the mounting diagram beside them.

#include "studio_tools_global.h"
#include "vxquickselectionxml.h"

#include <QColor>
#include <QWidget>

class ComboBoxEx;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class SetupLabel;

// The mounting types, the item data of the mounting list.
enum QuickMountingType { MountAtHeight = 1, MountFromFieldOfView = 2, MountMultiDevice = 3 };

class STUDIO_TOOLS_TEST_EXPORT VXQuickSelectionTool : public QWidget
{
    Q_OBJECT
public:
    explicit VXQuickSelectionTool(QWidget *parent = nullptr);
    ~VXQuickSelectionTool() override;

    // Loads the device table and fills the lists; then init.
    void build();
    void init();
    void fillMountingTypes(int preferred);
    void updateInputVisibility();
    void updateResultVisibility();
    void showResults();
    void showDeviceImage();

    void setUsableText(const QString &text, const QColor &colour);
    void setUsableCaption(const QString &text);
    void setFieldWidthResultsVisible(bool on);
    void setDepthResultsVisible(bool on);

    int updateWorkingRange();
    bool calcAtHeight();
    bool calcInstallHeight();
    bool calcDeviceCount();

    void onModuleSizeChanged();
    void onDeviceChanged();
    void onBarcodeTypeChanged();
    void onMountingChanged();
    void onCalculate();
    void onModuleCalculator();

    STRU_DEVICE_QUICK_INFO *currentDevice() const;
    STRU_BARCODE_TYPE_INFO *currentBarcodeType() const;
    int mountingType() const;
    const VXQuickSelectionXml &table() const { return m_table; }
    SetupLabel *diagram() const { return m_setup; }
    int nearDepth() const { return m_nearDepth; }
    int farDepth() const { return m_farDepth; }

private:
    struct Form;
    void buildForm();
    void resetResults() { m_usableText = QStringLiteral("/"); }
    void setRowVisible(QWidget *caption, QWidget *field, bool on);
    void clearDiagram();
    void message(const QString &text);
    void repaintDiagram();
    void setDiagram(bool failed, int wv, int wh, const QString &heightText);
    void showFieldWidths(int wh, int wv);
    // The field widths at install height h, shown; aH the horizontal angle used.
    void showFieldWidthsAt(const STRU_DEVICE_QUICK_INFO *dev, int h, double &aH, int &wh, int &wv);
    static QString outOfRangeText(int h, int limit);

    Form *m_form = nullptr;
    VXQuickSelectionXml m_table;
    QString m_usableText;
    int m_nearDepth = 0;
    int m_farDepth = 0;
    SetupLabel *m_setup = nullptr;
};
