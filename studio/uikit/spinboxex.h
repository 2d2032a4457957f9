#pragma once
#include "studio_uikit_global.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

// A spin box that leaves the wheel to the page and, with the clamp flag set, turns a typed
// number above the maximum into the maximum. With the refuse flag set instead, a typed
// number outside the range stays in the field as the user typed it; when the box interprets
// it (Return, focus out, interpretText) it keeps its previous value and emits outOfRange.
class STUDIO_UIKIT_EXPORT SpinBoxEx : public QSpinBox
{
    Q_OBJECT
public:
    explicit SpinBoxEx(QWidget *parent = nullptr);

    // Owners set it right after construction.
    bool m_clampToMaximum = false;
    bool m_refuseOutOfRange = false;

    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    QString textFromValue(int value) const override;
    // The typed text is a whole number outside the range.
    bool isOutOfRange(const QString &text) const;

signals:
    void outOfRange(const QString &text);

protected:
    void wheelEvent(QWheelEvent *e) override;
};

class STUDIO_UIKIT_EXPORT DoubleSpinBoxEx : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DoubleSpinBoxEx(QWidget *parent = nullptr);

    // As SpinBoxEx's.
    bool m_clampToMaximum = false;
    bool m_refuseOutOfRange = false;

    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    bool isOutOfRange(const QString &text) const;

    // A box of whole numbers for a range an int cannot hold (a scan timeout of 0-4000000000):
    // no decimals, exact far beyond any reader's range.
    static DoubleSpinBoxEx *wholeNumbers(QWidget *parent, qint64 minimum, qint64 maximum, int step);
    static bool fitsInt(qint64 n);
    // The value as the whole number such a box holds.
    qint64 wholeValue() const;

signals:
    void outOfRange(const QString &text);

protected:
    void wheelEvent(QWheelEvent *e) override;
};
