#pragma once

// The antenna port selection: 32 boxes, the ports the item's Limit allows usable, checked as
// its stored value says; OK writes the selection and stores the reader's answer.

#include "studio_rfid_global.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class ComboBoxEx;
class QCheckBox;
class QPushButton;
class VXControlBase;

class STUDIO_RFID_TEST_EXPORT VXURFAESWidget : public QWidget
{
    Q_OBJECT
public:
    VXURFAESWidget(VXControlBase *control, QWidget *parent = nullptr);

    QCheckBox *box(int port) const { return m_boxes.value(port - 1); }
    ComboBoxEx *fromBox() const { return m_from; }
    ComboBoxEx *toBox() const { return m_to; }
    QString selection() const;
    // The answer to a save: the boxes follow it and it becomes the stored value.
    void applyAnswer(const QByteArray &answer);

signals:
    void onSignalsOK();

public slots:
    void onBtnSelect();
    void onBtnSelectAll();
    void onBtnClear();
    void onBtnOK();

private:
    QPointer<VXControlBase> m_control;
    QVector<QCheckBox *> m_boxes;
    QVector<bool> m_usable;
    ComboBoxEx *m_from = nullptr;
    ComboBoxEx *m_to = nullptr;
};
