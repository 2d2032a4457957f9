#pragma once

// Page 2 of the barcode edit frame: the reader's configuration libraries side by side, one
// column per library (in ascending id), one row per setting. A cell edit goes into the
// library as a pending edit for the save sequence; the copy bar copies between libraries
// and the current configuration. The page itself sends nothing to the reader.

#include "ipluginwidget.h"
#include "studio_barcode_global.h"
#include "vxdeviceconnector.h"
#include "preimagemethodtable.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <memory>
#include <vector>

class BCodeToolsWidget;
class ComboBoxEx;
class ConfigLib;
class QAbstractItemDelegate;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class VXDeviceCommand;

struct STUDIO_BARCODE_TEST_EXPORT ConfigLibRow
{
    QString key;
    QString displayName;
    QString controlType;
    QString values;
    QVariantList options; // "ComboBox" rows: values parsed once
    std::unique_ptr<QAbstractItemDelegate> delegate;
};

class STUDIO_BARCODE_TEST_EXPORT ConfigLibSettingsWidget : public IPluginWidget
{
    Q_OBJECT
public:
    explicit ConfigLibSettingsWidget(QWidget *parent = nullptr);
    ~ConfigLibSettingsWidget() override;

    bool init(QPointer<VXDeviceConnector> connector, const QVariant &param = QVariant()) override;
    using IPluginWidget::init;

    BCodeToolsWidget *toolsBar() const { return m_tools; }
    QTableWidget *table() const { return m_table; }
    ComboBoxEx *copyFromCombo() const { return m_copyFrom; }
    ComboBoxEx *copyToCombo() const { return m_copyTo; }
    QPushButton *copyButton() const { return m_btnCopy; }
    QWidget *copyBar() const { return m_copyBar; }
    // The row of a key, -1 when the table has none; the column of a library id, -1 likewise.
    int rowOf(const QString &key) const;
    int columnOf(int libId) const;
    const QVector<int> &taskCounts() const { return m_taskCounts; }
    QString codesText(ConfigLib *lib, const QList<QPair<QString, QString>> &codes) const;
    static QString valueToText(const QString &options, const QString &value);
    // What a library's "ComboBox" row offers once Limit and StringListHide are applied.
    static QString filterOptions(const QString &stringList, const QString &limit, const QString &hide,
                                 const QString &current);
    int refreshCount() const { return m_refreshCount; }
    int cmdChangedCount() const { return m_cmdChangedCount; }

signals:
    void OnSignalConfigLibEnable();
    void OnSignalConfigLibNameChange(int nConfigLibID, QString strLibName);
    void OnSignalConfigLibStreamMode(bool bStream);
    void OnSignalBtnDeviceLogClick();

public slots:
    void OnCmdChanged(QStringList cmds, bool bEmitValueChanged);
    void on_tableWidget_itemChanged(QTableWidgetItem *item);
    void refreshAllColumns();

private:
    using CodeList = QList<QPair<QString, QString>>;
    bool buildRows(ConfigLib *lib);
    CodeList loadCodeList(ConfigLib *lib, const QString &pageId);
    QAbstractItemDelegate *createRowDelegate(const QString &controlType, const QString &values);
    bool fillColumn(int column, ConfigLib *lib);
    void refreshColumn(int column, ConfigLib *lib);
    void refreshLib(ConfigLib *lib);
    // One library's command values, read once per column (a lookup in the library itself
    // reads all of them each time).
    using LibValues = QMap<QString, QByteArray>;
    static LibValues valuesOf(ConfigLib *lib);
    QString cellText(int row, ConfigLib *lib, const LibValues &values) const;
    // The text of a button cell: LED and pre-processing values in the words of their options.
    QString buttonText(const ConfigLibRow &row, const QString &text) const;
    QString codesText(const LibValues &values, const QList<QPair<QString, QString>> &codes) const;
    void setLibValue(ConfigLib *lib, const QString &key, const QString &value);
    QList<ConfigLib *> librariesInGroup(int group, int excludedId) const;
    void updateTaskCounts(bool refresh);
    void syncFocusPosition(const QString &value, ConfigLib *lib);
    void fillCopyCombo(ComboBoxEx *combo, const QMap<int, QString> &names, int excludedId);
    void copyLibrary(const QVariant &source, const QVariant &target);
    bool confirmCopy(const QString &source, const QString &target);
    void onToggleChanged(int libId, int row, bool on);
    void onNameButtonClicked(int libId, int row, QPushButton *button);
    void onCodesButtonClicked(int libId, int row, QPushButton *button);
    void onLedButtonClicked(int libId, int row, QPushButton *button);
    void onPreImageButtonClicked(int libId, int row, QPushButton *button);
    QString libValue(ConfigLib *lib, const QString &key, bool *has = nullptr) const;

    QPointer<VXDeviceCommand> m_command;
    std::vector<std::unique_ptr<ConfigLibRow>> m_rows;
    CodeList m_codes1D, m_codes2D;
    const QString m_key1D = QStringLiteral("_1DCode");
    const QString m_key2D = QStringLiteral("_2DCode");
    // Per column by position (libraries in ascending id), sized to the libraries.
    QVector<int> m_taskCounts;
    QVector<int> m_columnIds;
    int m_libraryCount = 0;
    int m_refreshCount = 0;
    int m_cmdChangedCount = 0;
    PreImageMethodTable m_preImageMethods;

    BCodeToolsWidget *m_tools = nullptr;
    QWidget *m_copyBar = nullptr;
    ComboBoxEx *m_copyFrom = nullptr;
    ComboBoxEx *m_copyTo = nullptr;
    QPushButton *m_btnCopy = nullptr;
    QTableWidget *m_table = nullptr;
};
