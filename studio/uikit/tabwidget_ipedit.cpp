/*
 * Sizes tabs for their bold captions and implements an IPv4 editor made of four line edits with
 * dots between them. Typed text passes a field's validator and then editTextChanged, which reports
 * the change and moves the focus on. eventFilter sees the keys before the fields do and handles
 * the period and a pasted address. text() and setText() convert between the fields and one dotted
 * string.
 */
#include "ipeditwidget.h"
#include "tabwidgetex.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

// Takes the larger of Qt's own width and the bold width plus 10: a bold caption of 60 px with a
// base hint of 64 gives 70.
QSize TabBarEx::tabSizeHint(int index) const
{
    QSize s = QTabBar::tabSizeHint(index);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    const int w = QFontMetrics(bold).horizontalAdvance(tabText(index)) + 10;
    if (w > s.width())
        s.setWidth(w);
    return s;
}

TabWidgetEx::TabWidgetEx(QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new TabBarEx(this));
}

namespace {
// The validator anchors the whole pattern itself, so the alternatives need no group around them: 0
// to 255 without leading zeros.
const QString kOctetPattern = QStringLiteral("^[0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|(25[0-5])$");
// Same form for 1 to 223, so 0 and 224 are refused.
const QString kHostOctetPattern = QStringLiteral("^[1-9]|[1-9][0-9]|1[0-9]{2}|2[0-1][0-9]|(22[0-3])$");
const QString kAddressPattern = QStringLiteral(
    "^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$");
} // namespace

IpEditWidget::IpEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    const QRegularExpression octet(kOctetPattern);
    for (int i = 0; i < 4; ++i) {
        auto *f = new QLineEdit(this);
        f->setFrame(false);
        f->setAlignment(Qt::AlignCenter);
        f->installEventFilter(this);
        // Each field has its own validator, so setHostAddressMode can delete one without touching
        // the others.
        f->setValidator(new QRegularExpressionValidator(octet, this));
        connect(f, &QLineEdit::textChanged, this, &IpEditWidget::editTextChanged);
        m_fields[i] = f;
        m_layout->addWidget(f, 1);
        if (i < 3) {
            m_dots[i] = new QLabel(".", this);
            m_layout->addWidget(m_dots[i]);
        }
    }
}

QString IpEditWidget::text() const
{
    // An empty field reads as 0, so only isValid tells it from a typed 0.
    auto part = [](const QLineEdit *f) { return f->text().isEmpty() ? QStringLiteral("0") : f->text(); };
    return QStringLiteral("%1.%2.%3.%4")
        .arg(part(m_fields[0]), part(m_fields[1]), part(m_fields[2]), part(m_fields[3]));
}

void IpEditWidget::setText(const QString &text)
{
    if (text == this->text())
        return;
    static const QRegularExpression address(kAddressPattern);
    if (!address.match(text).hasMatch())
        return;
    const QStringList parts = text.split('.');
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setText(parts.at(i));
    update();
}

bool IpEditWidget::isValid() const
{
    for (const QLineEdit *f : m_fields)
        if (f->text().isEmpty())
            return false;
    return true;
}

void IpEditWidget::setHostAddressMode()
{
    const QValidator *old = m_fields[0]->validator();
    m_fields[0]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(kHostOctetPattern), this));
    // The validators belong to this widget, not to the line edit, so the replaced one would
    // otherwise stay until the widget goes.
    delete old;
}

void IpEditWidget::setEnabled(bool enabled)
{
    for (QLineEdit *f : m_fields) {
        f->setEnabled(enabled);
        f->setStyleSheet(enabled ? "background-color:#FFFFFF; color:#000000;"
                                 : "background-color:#FFFFFF; color:#dbdbdb;");
    }
}

void IpEditWidget::setFocusFirst()
{
    m_fields[0]->setFocus();
}

void IpEditWidget::setEditHeight(int height)
{
    for (QLineEdit *f : m_fields)
        f->setFixedHeight(height);
}

// Three digits move on: 192 jumps to the next field, while 10 waits for a period. setText comes
// through here too, field by field, so one address can emit valueChanged up to four times.
void IpEditWidget::editTextChanged(const QString &text)
{
    emit valueChanged();
    auto *f = qobject_cast<QLineEdit *>(sender());
    if (!f)
        return;
    for (int i = 0; i < 3; ++i) {
        if (f == m_fields[i] && text.size() == 3) {
            m_fields[i + 1]->setFocus(Qt::OtherFocusReason);
            m_fields[i + 1]->selectAll();
            return;
        }
    }
    f->setFocus();
}

bool IpEditWidget::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(obj, e);
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (obj == m_fields[i])
            index = i;
    if (index < 0)
        return QWidget::eventFilter(obj, e);
    auto *ke = static_cast<QKeyEvent *>(e);
    QLineEdit *f = m_fields[index];
    if (ke->key() == Qt::Key_Period) {
        // After 192 the focus has already jumped to a field that is empty or selected, so a period
        // typed next is swallowed instead of skipping that field.
        if (f->text().isEmpty() || f->hasSelectedText())
            return true;
        if (index < 3) {
            m_fields[index + 1]->setFocus();
            m_fields[index + 1]->selectAll();
        }
        // The line edit still gets the period, and its validator refuses it.
        return false;
    }
    if (ke->matches(QKeySequence::Paste)) {
        const QString clip = QApplication::clipboard()->text();
        // Only a whole dotted address is spread over the fields; setText checks it.
        if (clip.split('.').size() == 4) {
            // The key is consumed even if setText refuses the address, so no piece of it lands in
            // a single field.
            setText(clip);
            return true;
        }
    }
    return QWidget::eventFilter(obj, e);
}
