#pragma once

#include "studio_workflow_global.h"

// Stand-ins for the image pre-processing table and editor, until they are built: the method
// table shows a setting as its own text and the list editor is one line edit. The real
// table and editor replace them and delete this file.

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class VXDeviceCommand;

class STUDIO_WORKFLOW_EXPORT PreImageMethodTable
{
public:
    PreImageMethodTable() = default;
    // Keeps the limit text; the stand-in reads nothing from it.
    void load(const QString &limitText) { m_limit = limitText; }
    QString limitText() const { return m_limit; }
    // The display text of a pre-processing setting: the setting text itself.
    QString toDisplayText(const QString &setting) const { return setting; }

private:
    QString m_limit;
};

class STUDIO_WORKFLOW_EXPORT VXPreImageDlg : public QWidget
{
    Q_OBJECT
public:
    VXPreImageDlg(QPointer<VXDeviceCommand> command, const PreImageMethodTable *table,
                  QWidget *parent = nullptr);
    void setValue(const QString &setting);
    QString value() const;
    QLineEdit *editor() const { return m_edit; }

signals:
    void signal_change(QString nValue);

private:
    QPointer<VXDeviceCommand> m_command;
    PreImageMethodTable m_table;
    QLineEdit *m_edit = nullptr;
};
