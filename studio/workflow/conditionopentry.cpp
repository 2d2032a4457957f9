/*
 * Lays out a list entry's two labels and delete button, and formats the operator as an HTML
 * fragment that the rich-text detail label can render.
 */
#include "conditionopentry.h"

#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

using VXText::tr_;

namespace conditionopentry {

// The three reference parameters are only outputs: whatever they held is overwritten. The widgets
// are children of entry, which deletes them, so callers must not. Entry must not have a layout
// yet, as Qt refuses a second one.
void build(QWidget *entry, QLabel *&name, QLabel *&detail, QToolButton *&deleteButton)
{
    auto *layout = new QHBoxLayout(entry);
    layout->setContentsMargins(5, 2, 5, 2);
    layout->setSpacing(5);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    name = new QLabel(entry);
    name->setObjectName(QStringLiteral("lblName"));
    name->setTextFormat(Qt::PlainText); // the user's own text
    name->setStyleSheet(QStringLiteral("font-size:14px;"));
    detail = new QLabel(entry);
    detail->setObjectName(QStringLiteral("lblDetail"));
    // Markup is interpreted here, so plain text placed in this label must be HTML-escaped first.
    detail->setTextFormat(Qt::RichText);
    detail->setWordWrap(true); // a logic operation over several names needs two lines in its column
    detail->setStyleSheet(QStringLiteral("font-size:14px;"));
    texts->addWidget(name);
    texts->addWidget(detail);
    // Stretch 1 gives the texts all spare width, keeping the button at the right edge.
    layout->addLayout(texts, 1);
    deleteButton = new QToolButton(entry);
    deleteButton->setObjectName(QStringLiteral("btnDelete"));
    deleteButton->setFixedSize(24, 24);
    VXUIHelper::setupImageButton(deleteButton, VXStyle::qssIconButton, QStringLiteral(":/res/images/wf_delete.svg"),
                                 QStringLiteral(":/res/images/wf_delete_hover.svg"),
                                 tr_("#IDS_Delete"),
                                 QStringLiteral(":/res/images/wf_delete_disable.svg"));
    layout->addWidget(deleteButton);
}

QString redOperator(const QString &op)
{
    // Escaping keeps an operator such as < from being read as the start of a tag: it becomes &lt;
    // inside the span.
    return QStringLiteral("<span style='color:red;'>%1</span>").arg(op.toHtmlEscaped());
}

} // namespace conditionopentry
