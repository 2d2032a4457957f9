/*
 * Edits text that is stored as upper-case hex of its UTF-8 bytes, with '|' left readable as the
 * separator between hex pieces. setValue decodes a stored value into the line edit, and finishing
 * an edit encodes the text again. Both sides compare with m_hexText, the last hex form seen, so an
 * unchanged text is not announced.
 */
#include "vxedittohex.h"

#include "vxfieldtexts.h"
#include "vxpropertyinfo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

// A paste that holds any character above 0xFF is dropped whole, not filtered; other keys go
// straight to the line edit.
void ToHexEdit::keyPressEvent(QKeyEvent *event)
{
    const bool paste = event->matches(QKeySequence::Paste)
                       || (event->key() == Qt::Key_V && event->modifiers() == Qt::ControlModifier);
    if (paste) {
        const QString clip = QApplication::clipboard()->text();
        for (const QChar c : clip) {
            if (c.unicode() > 0xFF)
                return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// Splitting the bytes at '|' cannot cut a character, as that byte never occurs inside a multi-byte
// UTF-8 sequence. "A|b" gives "41|62".
QString VXEditToHex::toHexForm(const QString &text)
{
    QStringList pieces;
    for (const QByteArray &piece : text.toUtf8().split('|'))
        pieces << QString::fromLatin1(piece.toHex().toUpper());
    return pieces.join(QLatin1Char('|'));
}

// Here '|' is encoded too, as 7C, so the whole text becomes one piece.
QString VXEditToHex::utf8Hex(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

QString VXEditToHex::fromHexForm(const QString &value)
{
    QList<QByteArray> pieces;
    for (const QByteArray &piece : value.toUtf8().split('|'))
        pieces << QByteArray::fromHex(piece);
    QByteArray joined;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i)
            joined += '|';
        joined += pieces.at(i);
    }
    return QString::fromUtf8(joined);
}

QStringList hexListToTexts(const QString &value) { return VXFieldTexts::codeTexts(value); }

bool VXEditToHex::init(QWidget *parent)
{
    m_edit = new ToHexEdit(parent);
    m_edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    setWidgetWidthLimits(m_edit, 140, 0);
    m_edit->setMaxLength(64);
    if (m_item) {
        for (auto it = m_item->attributes.cbegin(); it != m_item->attributes.cend(); ++it) {
            if (isStringEqual(it.key(), QStringLiteral("MaxLength")))
                m_edit->setMaxLength(it.value().toString().toInt());
        }
    }
    // Connected before the first setValue, so the label follows the initial text as well.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { updateLabel(value()); });
    if (m_item && m_item->value.isValid())
        setValue(m_item->value);
    connect(m_edit, &QLineEdit::editingFinished, this, &VXEditToHex::onEditingFinished);
    return VXControlBase::init(parent);
}

void VXEditToHex::onEditingFinished()
{
    const QString hex = toHexForm(m_edit->text());
    if (hex == m_hexText) {
        updateLabel(value());
        return;
    }
    m_hexText = hex;
    notifyValueChanged(false);
}

void VXEditToHex::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_edit || !value.isValid() || value.toString() == m_hexText)
        return;
    m_hexText = value.toString();
    m_edit->setText(fromHexForm(m_hexText));
}
