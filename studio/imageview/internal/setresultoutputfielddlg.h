#pragma once

#include "studio_imageview_global.h"
// The column chooser of the table result panes: one check box per column and select-all;
// never ends with every column unchecked.

#include "wdialogex.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QListWidget;

class STUDIO_IMAGEVIEW_TEST_EXPORT SetResultOutputFieldDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit SetResultOutputFieldDlg(QWidget *parent = nullptr);
    ~SetResultOutputFieldDlg() override;

    void initUi();
    void setItems(const QStringList &titles, const QList<bool> &checked);
    void keepOneChecked();
    // One character per column: "1" checked, "0" not.
    QString headString() const;

    QCheckBox *selectAll() const { return selectAllBox; }
    QCheckBox *columnBox(int row) const;
    int columnCount() const;

public slots:
    void anyChecked();
    void addItem(QString strDes, bool bCheck);

private:
    void onSelectAll(bool checked);
    void updateSelectAll();

    QCheckBox *selectAllBox = nullptr;
    QListWidget *listWidget = nullptr;
};
