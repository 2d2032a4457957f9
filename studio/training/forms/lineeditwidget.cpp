/*
 * Shows a caption with a field for a whole or decimal number and holds typing to the configured
 * range. Each edit goes through textChanged() to checkText(), which remembers the last accepted
 * number and puts it back when the new text is refused. checkValue() runs the same test on demand.
 * setControlAttr() must come first, as it sets type and range and connects the signal.
 */
#include "lineeditwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QSignalBlocker>

LineEditWidget::LineEditWidget(QWidget *parent)
    : ControlBaseWidget(parent)
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("LineEditWidget"));
    resize(379, 36);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_label = buildCaptionRow(m_edit, QSizePolicy::Fixed);
}

QString LineEditWidget::doubleText(double v)
{
    return QString::number(v, 'g', 6);
}

void LineEditWidget::showText(const QString &text)
{
    // Blocked so that a correction does not trigger another check. Equal text is not set again,
    // because setText() would move the cursor to the end.
    const QSignalBlocker block(m_edit);
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void LineEditWidget::setControlAttr(const ControlAttr &attr)
{
    m_attr = attr;
    setWhatsThis(attr.controlName);
    m_label->setText(attr.display);
    const ControlDefaultValue *d = attr.defaultFor(projectTrainType());
    if (isInt()) {
        // Without a default the field stays empty while the minimum is remembered, the same state
        // checkText() gives an emptied field.
        m_int = d ? d->intValue : attr.minInt;
        showText(d ? QString::number(m_int) : QString());
        m_edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]+$")), m_edit));
    } else if (isDouble()) {
        m_double = d ? d->doubleValue : attr.minDouble;
        showText(d ? doubleText(m_double) : QString());
        m_edit->setValidator(
            new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]+(\\.[0-9]+)?$")), m_edit));
    }
    // Unique, so a second setControlAttr() does not make every edit run the check twice.
    connect(m_edit, &QLineEdit::textChanged, this, &LineEditWidget::textChanged, Qt::UniqueConnection);
}

void LineEditWidget::textChanged(const QString &text)
{
    const QSignalBlocker block(m_edit);
    checkText(text);
}

bool LineEditWidget::checkValue()
{
    return checkText(m_edit->text());
}

bool LineEditWidget::checkText(const QString &text)
{
    if (isInt()) {
        // Empty text is refused but left in place, so the user can clear the field and type a new
        // number.
        if (text.isEmpty()) {
            m_int = m_attr.minInt;
            showText(QString());
            return false;
        }
        // Digits beyond a 64-bit number are refused rather than read as 0.
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok, 10);
        // Compared in 64 bits before narrowing to int. With a maximum of 100, typing a 0 after 50
        // gives 500, and the field returns to 50.
        if (!ok || v > m_attr.maxInt || v < m_attr.minInt) {
            showText(QString::number(m_int));
            return false;
        }
        m_int = int(v);
        return true;
    }
    if (!isDouble())
        return true;
    if (text.isEmpty()) {
        m_double = m_attr.minDouble;
        showText(QString());
        return false;
    }
    QString t = text;
    const int dots = t.count(QLatin1Char('.'));
    if (dots > 1 || t.startsWith(QLatin1Char('.'))) {
        showText(doubleText(m_double));
        return false;
    }
    if (dots == 1) {
        const int at = t.indexOf(QLatin1Char('.'));
        // Surplus decimals are cut, not rounded: precision 2 turns 1.239 into 1.23. qMax() matters
        // because left() with a negative length returns the whole text.
        QString after = t.mid(at + 1);
        if (after.size() > m_attr.precision)
            after = after.left(qMax(0, m_attr.precision));
        t = t.left(at) + QLatin1Char('.') + after;
        showText(t);
    }
    // A text of zeros stays as typed, since 0.0 may be the start of 0.05. It counts as valid only
    // when the range reaches below and above zero.
    bool zeros = true;
    for (const QChar c : t)
        zeros = zeros && (c == QLatin1Char('0') || c == QLatin1Char('.'));
    if (zeros)
        return m_attr.minDouble < 0 && m_attr.maxDouble > 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v > m_attr.maxDouble || v < m_attr.minDouble) {
        showText(doubleText(m_double));
        return false;
    }
    m_double = v;
    return true;
}

QString LineEditWidget::displayName() const
{
    return m_label->text();
}

void LineEditWidget::setJsonValue(const QJsonObject &values)
{
    if (!values.contains(m_attr.controlName))
        return;
    const QJsonValue v = values.value(m_attr.controlName);
    if (isInt()) {
        // Loaded numbers are shown without a range check; checkValue() refuses them later if they
        // lie outside.
        m_int = ControlAttr::jsonInt(v);
        showText(QString::number(m_int));
    } else if (isDouble()) {
        m_double = v.toDouble(0.0);
        showText(doubleText(m_double));
    }
}

// Reads the text, not the remembered number. An empty field saves the minimum, unreadable text 0,
// and a field of another type writes nothing.
void LineEditWidget::getJsonValue(QJsonObject &values) const
{
    const QString text = m_edit->text();
    if (isInt()) {
        bool ok = false;
        const int v = text.toInt(&ok, 10);
        values.insert(m_attr.controlName, text.isEmpty() ? m_attr.minInt : (ok ? v : 0));
    } else if (isDouble()) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        values.insert(m_attr.controlName, text.isEmpty() ? m_attr.minDouble : (ok ? v : 0.0));
    }
}
