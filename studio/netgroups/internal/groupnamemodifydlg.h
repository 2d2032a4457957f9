/*
 * A form holds the name and its edit field, and the dialog around it closes as accepted once the
 * form emits comfirm for a name that passed the check.
 */
#pragma once
#include "studio_netgroups_global.h"

// Asks for a group's new name; the page applies it to the group's records.

#include "wdialogex.h"

#include <QWidget>

class LineEditEx;
class QLabel;
class QPushButton;

class STUDIO_NETGROUPS_TEST_EXPORT GroupNameModifyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GroupNameModifyWidget(QWidget *parent = nullptr);

    void setGroupName(const QString &name);
    // Follows setGroupName() and each press of OK, not the typing in between, so it is meant to be
    // read after the dialog was accepted.
    QString groupName() const { return m_newName; }

signals:
    void comfirm();

private slots:
    void on_btnOK_clicked();

private:
    QString m_newName;
    QLabel *m_groupNameLabel;
    LineEditEx *m_groupNameLineEdit;
    QPushButton *m_btnOK;
};

class STUDIO_NETGROUPS_TEST_EXPORT GroupNameModifyDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit GroupNameModifyDlg(QWidget *parent = nullptr);
    GroupNameModifyWidget *widget() const { return m_widget; }

private slots:
    void comfirmSlot() { accept(); }

private:
    GroupNameModifyWidget *m_widget;
};
