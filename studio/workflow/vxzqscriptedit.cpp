/*
 * Edits a plain multi-line text with an optional length limit. init takes limit, placeholder and
 * read-only state from the item's parameters and loads the stored text before connecting
 * textChanged, so loading is not reported as an edit. Later edits pass through onTextChanged,
 * which trims or notifies.
 */
#include "vxzqscriptedit.h"

#include "texteditex.h"
#include "vxkititem.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QTextCursor>

using VXText::tr_;

VXZqScriptEdit::VXZqScriptEdit(QObject *parent) : VXControlBase(parent) {}

QWidget *VXZqScriptEdit::widget() const { return m_editor; }

bool VXZqScriptEdit::init(QWidget *parent)
{
    m_editor = new TextEditEx(parent);
    m_editor->setContextMenuPolicy(Qt::NoContextMenu);
    m_editor->setAcceptRichText(false);
    m_editor->setFixedHeight(240);
    setWidgetWidthLimits(m_editor, 200, 0);
    // -1 marks that no limit was read. MaxLength wins whatever the order: Maximum 500 followed by
    // MaxLength 200 gives 200, and so does the reverse.
    m_limit = -1;
    for (const auto &p : VXKitItem::params(item())) {
        if (isStringEqual(p.first, QStringLiteral("MaxLength")))
            m_limit = p.second.toInt();
        else if (isStringEqual(p.first, QStringLiteral("Maximum"))) {
            if (m_limit == -1)
                m_limit = p.second.toInt();
        } else if (isStringEqual(p.first, QStringLiteral("EmptyTip")))
            m_editor->setPlaceholderText(tr_(p.second));
        else if (isStringEqual(p.first, QStringLiteral("ReadOnly")))
            m_editor->setReadOnly(p.second == QLatin1String("1"));
    }
    if (item())
        setValue(item()->value);
    const int limit = m_limit;
    connect(m_editor, &QTextEdit::textChanged, this, [this, limit] { onTextChanged(limit); });
    return VXControlBase::init(parent);
}

void VXZqScriptEdit::onTextChanged(int limit)
{
    const QString text = m_editor->toPlainText();
    // A limit of zero or below means unlimited. With a limit of 5, "abcdef" is cut to "abcde".
    if (limit > 0 && text.size() > limit) {
        // setPlainText emits textChanged itself, so the signal is blocked to keep this handler
        // from being entered again. It also puts the cursor at the start, hence the move to the
        // end.
        const QSignalBlocker block(m_editor);
        m_editor->setPlainText(text.left(limit));
        m_editor->moveCursor(QTextCursor::End);
        return;
    }
    notifyValueChanged(false);
}

void VXZqScriptEdit::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_editor || !value.isValid() || value.toString().isEmpty())
        return;
    m_editor->setPlainText(value.toString());
}

QVariant VXZqScriptEdit::value() const
{
    if (!m_editor)
        return QVariant();
    return m_editor->toPlainText();
}
