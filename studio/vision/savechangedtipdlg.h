#pragma once

// The question asked before unsaved vision edits would be lost: 0 stay, 1 save, 2 do not
// save. Closing or Escape stays.

#include "studio_vision_global.h"
#include "wdialogex.h"

class QLabel;

class STUDIO_VISION_EXPORT SaveChangedTipDlg : public WDialogEx
{
    Q_OBJECT
public:
    enum Result { Cancel = 0, Save = 1, NotSave = 2 };

    explicit SaveChangedTipDlg(QWidget *parent = nullptr);
    ~SaveChangedTipDlg() override;

    void setTipText(const QString &text, const QString &title = QString());
    // A second, smaller text under the question (what would be lost); the dialog grows to
    // hold it.
    void setDetails(const QString &text);
    QLabel *tipLabel() const { return m_tip; }
    QLabel *detailsLabel() const { return m_details; }

private:
    QLabel *m_tip = nullptr;
    QLabel *m_details = nullptr;
};
