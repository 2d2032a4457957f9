#pragma once

// "MULTICODESET": a button that opens the multi-code table (symbology, length, one
// character per row). Value: "<rows>ZH" then "<n>ZI<length>ZJ<hex char>ZK<id>ZL" per row.
// The item's Limit bounds it: ZH the row limit (max - min), ZI the first row number,
// ZJ the length range, ZL the symbologies offered.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"
#include "vxfieldtexts.h"
#include "wdialogex.h"

#include <QMap>
#include <QPointer>

class QPushButton;
class QTableWidget;

using ALLSRLRow = MultiCodeRow;

class STUDIO_CONTROLS_TEST_EXPORT ALLSRL : public WDialogEx
{
    Q_OBJECT
public:
    explicit ALLSRL(const QString &valueText, QWidget *parent = nullptr);
    ~ALLSRL() override;

    void parseLimits(const QString &limit);
    void initDialog();
    void addRow();
    void loadRows();
    QString buildValue() const;
    void swapRows(int a, int b);
    void removeRow(int row);

    QString valueText() const { return m_value; }
    int rowLimit() const { return m_limits.rowLimit(); }
    int firstRowNumber() const { return m_limits.ziMin; }
    QPair<int, int> lengthRange() const { return {m_limits.zjMin, m_limits.zjMax}; }
    QList<int> allowedIds() const { return m_limits.allowed.keys(); }
    const QList<ALLSRLRow *> &rows() const { return m_rows; }
    QTableWidget *table() const { return m_table; }
    QPushButton *addButton() const { return m_btnAdd; }
    QPushButton *okButton() const { return m_btnOK; }
    QPushButton *cancelButton() const { return m_btnCancel; }

    // Hex digits to bytes, read as Latin-1 up to the first zero byte.
    static QString hexToCharText(const QString &hex) { return VXFieldTexts::hexToCharText(hex); }

private:
    void buildCells(int row, const ALLSRLRow *record);
    void refreshMoveButtons();
    int rowOf(QWidget *cell) const;
    QPushButton *createCellButton(const QString &textKey);
    void setCellButton(int row, int column, bool wanted);

    QString m_value;
    QList<ALLSRLRow *> m_rows;
    MultiCodeLimits m_limits;
    QTableWidget *m_table = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
};

class STUDIO_CONTROLS_TEST_EXPORT VXALLSRLControl : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXALLSRLControl(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override { return m_value; }
    QVariant text() const override { return m_value; }
    bool isValueChanged(const QVariant &value) const override;
    bool init(QWidget *parent) override;

    void openDialog();
    QPushButton *button() const { return m_button; }
    // Test hook: the dialog while it runs.
    static ALLSRL *runningDialog();

private:
    QPointer<QWidget> m_container;
    QPointer<QPushButton> m_button;
    QString m_value;
};
