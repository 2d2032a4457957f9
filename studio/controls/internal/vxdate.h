#pragma once

// "DATE": a date kept as eight digits (yyyyMMdd), shown as yyyy-MM-dd.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QDateTimeEdit>
#include <QPointer>

// The wheel scrolls the page, never the date.
class STUDIO_CONTROLS_TEST_EXPORT DateTimeEditEx : public QDateTimeEdit
{
    Q_OBJECT
public:
    using QDateTimeEdit::QDateTimeEdit;

protected:
    void wheelEvent(QWheelEvent *) override {}
};

class STUDIO_CONTROLS_TEST_EXPORT VXDate : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXDate(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    void setLimit(const QString &key, const QVariant &value) override;
    bool init(QWidget *parent) override;
    DateTimeEditEx *dateEdit() const { return m_edit; }

private:
    QPointer<QWidget> m_container;
    QPointer<DateTimeEditEx> m_edit;
};
