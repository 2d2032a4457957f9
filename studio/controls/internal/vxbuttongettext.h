/*
 * Acts as a display-only control that keeps no value and reaches its widgets and connector through
 * guarded pointers.
 */
#pragma once

// "BUTTONGETTEXT": a button that asks the device for the item's command and shows the answer.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include <QPlainTextEdit>
#include <QPushButton>
class VXDeviceConnector;

class STUDIO_CONTROLS_TEST_EXPORT VXButtonGetText : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXButtonGetText(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    // Input is dropped and value() stays an invalid QVariant, so setting "12" reads back as
    // nothing.
    void setValue(const QVariant &) override {}
    QVariant value() const override { return QVariant(); }
    bool init(QWidget *parent) override;
    QPlainTextEdit *textBox() const { return m_text; }
    QPushButton *button() const { return m_button; }

private:
    void onGetTextClicked();

    // Each QPointer turns null once its object is deleted, so callers of the getters must check
    // for null.
    QPointer<QWidget> m_container;
    QPointer<QPlainTextEdit> m_text;
    QPointer<QPushButton> m_button;
    QPointer<VXDeviceConnector> m_connector;
};
