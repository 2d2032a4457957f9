#pragma once

// "EDITTOHEX": plain text typed, kept as hex. Every "|"-separated piece of the UTF-8 bytes is
// hex on its own, so the device sees the bars as separators.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>

// Drops a paste whose text has a character above U+00FF.
class STUDIO_CONTROLS_TEST_EXPORT ToHexEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class STUDIO_CONTROLS_TEST_EXPORT VXEditToHex : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXEditToHex(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_edit; }
    void setValue(const QVariant &value) override;
    QVariant value() const override { return m_hexText; }
    bool init(QWidget *parent) override;
    ToHexEdit *lineEdit() const { return m_edit; }

    static QString toHexForm(const QString &text);
    static QString fromHexForm(const QString &value);
    // Upper-case hex of the UTF-8 bytes, two digits a byte, bars included.
    static QString utf8Hex(const QString &text);

private:
    void onEditingFinished();

    QPointer<ToHexEdit> m_edit;
    QString m_hexText;
};

// The texts of a device list in the hex form; empty pieces are dropped.
STUDIO_CONTROLS_TEST_EXPORT QStringList hexListToTexts(const QString &value);
