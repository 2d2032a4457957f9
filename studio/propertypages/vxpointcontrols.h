/*
 * Declares property controls that edit two numbers side by side, or two such pairs for a line.
 * Point and size variants differ only in the two flags they hand to the shared VXPairControl,
 * which works through one editor, while VXLine holds a start and an end editor. The controls reach
 * their widgets through guarded pointers, so widget() and the editor accessors return null while
 * nothing is set and again after the widgets are destroyed.
 */
#pragma once

#include "studio_propertypages_global.h"

// Pairs of numbers: points, sizes and lines, on one two-spin-box editor.

#include "vxcontrolbase.h"

#include <QPointer>
#include <QWidget>

class QAbstractSpinBox;

class STUDIO_PROPERTYPAGES_EXPORT VXPointPrivate : public QWidget
{
    Q_OBJECT
public:
    explicit VXPointPrivate(bool doubleMode, QWidget *parent = nullptr);
    bool isDoubleMode() const { return m_double; }
    void setMinimum(const QString &x, const QString &y);
    void setMaximum(const QString &x, const QString &y);
    void setMinimum(const QString &text);
    void setMaximum(const QString &text);
    void setStep(const QString &text);
    void setLabels(const QString &x, const QString &y);
    void setValues(const QString &x, const QString &y);
    void setText(const QString &text);
    QString text() const;
    QAbstractSpinBox *spinX() const { return m_x; }
    QAbstractSpinBox *spinY() const { return m_y; }

signals:
    // Carries no arguments, so a listener reads the new pair back, for instance with text().
    void valueChanged();

private:
    QAbstractSpinBox *makeSpin(const QString &name);
    void apply(QAbstractSpinBox *box, const QString &text, int what);
    bool m_double;
    // QAbstractSpinBox is the common base of the integer and the double spin box and has no value
    // or range functions. Code that needs those must cast to the concrete type first.
    QAbstractSpinBox *m_x = nullptr;
    QAbstractSpinBox *m_y = nullptr;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXPairControl : public VXControlBase
{
    Q_OBJECT
public:
    // Two plain bools side by side compile even when swapped: true, false is the double point,
    // while false, true is the size without doubles.
    VXPairControl(QObject *parent, bool doubleMode, bool size);
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    VXPointPrivate *editor() const { return m_editor; }

private:
    bool m_doubleMode;
    bool m_size;
    // QPointer turns null when the widget is deleted, for example by its parent widget, so test
    // the result of widget() before using it.
    QPointer<QWidget> m_container;
    QPointer<VXPointPrivate> m_editor;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXPoint : public VXPairControl
{
    Q_OBJECT
public:
    explicit VXPoint(QObject *parent = nullptr) : VXPairControl(parent, false, false) {}
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXDoublePoint : public VXPairControl
{
    Q_OBJECT
public:
    explicit VXDoublePoint(QObject *parent = nullptr) : VXPairControl(parent, true, false) {}
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXSize : public VXPairControl
{
    Q_OBJECT
public:
    explicit VXSize(QObject *parent = nullptr) : VXPairControl(parent, false, true) {}
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXDoubleSize : public VXPairControl
{
    Q_OBJECT
public:
    explicit VXDoubleSize(QObject *parent = nullptr) : VXPairControl(parent, true, true) {}
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXLine : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    VXPointPrivate *startEditor() const { return m_start; }
    VXPointPrivate *endEditor() const { return m_end; }

private:
    QPointer<QWidget> m_container;
    QPointer<VXPointPrivate> m_start;
    QPointer<VXPointPrivate> m_end;
};
