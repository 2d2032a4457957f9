#pragma once
// The driving-licence field picker: data elements from two lists and separator bytes from
// a third, in any order and with repeats, up to the control's maximum value length.

#include "licensecodec.h"
#include "studio_dataformat_controls_global.h"
#include "wdialogex.h"

#include <QPointer>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class VXLicenseCode;

class STUDIO_DATAFORMAT_CONTROLS_TEST_EXPORT LicenseCodeInfoDlg : public WDialogEx
{
    Q_OBJECT
public:
    LicenseCodeInfoDlg(VXLicenseCode *control, LicenseCodeSelection *target, LicenseCodeEntry *first, int firstCount,
                       LicenseCodeEntry *second, int secondCount, LicenseCodeEntry *separators, int separatorCount,
                       QWidget *parent = nullptr);
    ~LicenseCodeInfoDlg() override;

    bool isOverMaxLength(LicenseCodeEntry *a, LicenseCodeEntry *b, LicenseCodeEntry *c) const;

    QListWidget *list(const QString &objectName) const;
    QPushButton *button(const QString &objectName) const;
    QLabel *limitLabel() const { return m_label4; }
    QListWidgetItem *currentData() const { return m_curData; }

signals:
    // The refusal toast's text (also for tests).
    void refused(const QString &text);

private:
    void init();
    void toggle(QListWidget *list, QListWidgetItem *item, QListWidgetItem *&current);
    void onAdd();
    void onMoveUp();
    void onMoveDown();
    void onConfirm();

    QListWidgetItem *m_curData = nullptr;
    QListWidgetItem *m_curData2 = nullptr;
    QListWidgetItem *m_curSep = nullptr;
    LicenseCodeSelection *m_target;
    QPointer<VXLicenseCode> m_control;
    QListWidget *m_data1 = nullptr;
    QListWidget *m_data2 = nullptr;
    QListWidget *m_sep = nullptr;
    QListWidget *m_set = nullptr;
    QLabel *m_label4 = nullptr;
};
