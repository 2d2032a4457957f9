#pragma once

// "AIOCR": the AI OCR service configuration. On the page a settings button; the dialog
// lists the service rows of the configuration (Base64 of JSON), adds units from the
// reader's catalogue, renames, reorders and removes rows, and writes the document on OK.

#include "studio_controls_global.h"
#include "vxaiocrconfig.h"
#include "vxcontrolbase.h"
#include "wdialogex.h"

#include <QPointer>

#include <functional>

class QPushButton;
class QTableWidget;
class QLineEdit;

class STUDIO_CONTROLS_TEST_EXPORT VXSOPCFG : public WDialogEx
{
    Q_OBJECT
public:
    VXSOPCFG(const _tagAIOCRConfig *config, const QString &value, QWidget *parent = nullptr);
    ~VXSOPCFG() override;

    QString value() const { return m_value; }
    // Units the add menu offers now, in catalogue order.
    QList<const _tagSOPUnit *> offeredUnits() const;
    // False (with the toast) when no more rows may be added.
    bool addUnitRow(const _tagSOPUnit *unit);
    const QList<_tagSOPRow *> &rows() const { return m_rows; }
    QTableWidget *table() const { return m_table; }
    QPushButton *addButton() const { return m_btnAdd; }
    QPushButton *okButton() const { return m_btnOK; }
    QPushButton *cancelButton() const { return m_btnCancel; }
    // Builds the value from the rows; false when the template cannot be used.
    bool buildValue();
    static int nameLimitBytes() { return 127; }

    void showAddMenu();
    bool onOk() override;

private:
    void loadRows();
    void appendTableRow(_tagSOPRow *row);
    void updateMoveButtons();
    void onNameEdited(QLineEdit *editor, const QString &text);
    int rowOf(QWidget *cellWidget) const;
    void moveRow(int row, int delta);
    void removeRow(int row);
    void refreshRowTexts(int row);
    QPushButton *cellButton(const QString &key);
    void toast(const QString &key);

    const _tagAIOCRConfig *m_config;
    QList<_tagSOPRow *> m_rows;
    QMap<QString, int> m_rowCounts;
    QString m_value;
    QTableWidget *m_table = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
};

class STUDIO_CONTROLS_TEST_EXPORT VXAIOCR : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXAIOCR(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override { return m_value; }
    QVariant text() const override { return m_value; }
    bool init(QWidget *parent) override;
    bool isValueChanged(const QVariant &value) const override;
    const _tagAIOCRConfig &config() const { return m_config; }
    QPushButton *settingButton() const { return m_button; }

    // Test seam: the dialog about to run, before its modal loop starts.
    static void setDialogHook(const std::function<void(VXSOPCFG *)> &hook);

public slots:
    void openDialog();

private:
    QPointer<QWidget> m_container;
    QPointer<QPushButton> m_button;
    QString m_value;
    _tagAIOCRConfig m_config;
};
