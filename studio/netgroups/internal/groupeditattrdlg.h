#pragma once
#include "studio_netgroups_global.h"

// A master's group attributes (networking mode, priority, the lower and upper barcode count
// of the synchronisation), edited on a copy of its record. The offered values are the
// translated option lists cut to the ranges the reader reported.

#include "netgroupattr.h"
#include "wdialogex.h"

#include <QWidget>

class ComboBoxEx;
class QLabel;
class QPushButton;
class SpinBoxEx;

class STUDIO_NETGROUPS_TEST_EXPORT GroupEditAttrWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GroupEditAttrWidget(QWidget *parent = nullptr);

    void setGroupAttr(const NetGroupAttr &record);
    NetGroupAttr groupAttr() const { return m_editedAttr; }
    void updateModeRows(int mode);

signals:
    void comfirm();

private slots:
    void on_buttonBox_accepted();
    void on_grMode_change(int index);
    void on_grSyncMode_change(int index);
    void on_spinBoxMin_change(int value);
    void on_spinBoxMax_change(int value);

private:
    // Entries of the option list of key whose value lies in [lo, hi], in value order; the
    // entry of value current (lo when current is outside) is made current.
    static void fillList(ComboBoxEx *list, const QString &text, int lo, int hi, int current);
    void markChange(QLabel *label, const char *key, bool changed);

    NetGroupAttr m_editedAttr;
    NetGroupAttr m_loadedAttr;
    bool m_saveEnabledBeforeMode1 = true;

    QLabel *m_grModeLabel;
    ComboBoxEx *m_grModeComboBox;
    QLabel *m_grSyncModeLabel;
    ComboBoxEx *m_grSyncModeComboBox;
    QLabel *m_grSyncModeMinLabel;
    SpinBoxEx *m_grSyncModeMinSpinBox;
    QLabel *m_grSyncModeMaxLabel;
    SpinBoxEx *m_grSyncModeMaxSpinBox;
    QLabel *m_msgLabel;
    QPushButton *m_pushButton;
};

class STUDIO_NETGROUPS_TEST_EXPORT GroupEditAttrDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit GroupEditAttrDlg(QWidget *parent = nullptr);
    GroupEditAttrWidget *widget() const { return m_widget; }

private slots:
    void comfirmSlot() { accept(); }

private:
    GroupEditAttrWidget *m_widget;
};
