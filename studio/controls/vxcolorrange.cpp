/*
 * Edits a list of H, S and V ranges, shown as one row per range with buttons to change or delete
 * it. The device text is a count, a '|' and the ranges separated by ':', each range being six
 * comma separated numbers. Setting a value replaces the rows, and reading it joins the rows' texts
 * in layout order, so the rows themselves are the only store of the list. A row reports edits and
 * deletion requests to the control, which then notifies its own listeners. The same dialog serves
 * for adding and for changing a range.
 */
#include "vxcolorrange.h"

#include "controlslogging.h"
#include "doubleslider.h"
#include "pushbuttonex.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTextDocument>

using VXText::tr_;

namespace {
// Label i takes the numbers at 2*i and 2*i+1: of "0,180,20,255,30,200" the second label shows
// 20-255.
const char *const kLabelFormats[3] = {"<font color=#0c3484><b>H</b></font>:%1-%2",
                                      "<font color=#0c3484><b>S</b></font>:%1-%2",
                                      "<font color=#0c3484><b>V</b></font>:%1-%2"};

// Nine digits at most keep the number within an int, since 999999999 is below 2147483647. Signs,
// spaces and digits of other scripts are refused.
bool isDecimal(const QString &s)
{
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

// Checks the form only: exactly six unsigned decimals, as in "0,180,0,255,0,255". The order within
// a pair and the sliders' maxima play no part in it.
bool isColorRangeText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 6)
        return false;
    for (const QString &p : parts)
        if (!isDecimal(p))
            return false;
    return true;
}

// ---- row ------------------------------------------------------------------------------

ColorRangeItem::ColorRangeItem(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(40);
    // A plain QWidget subclass paints its style sheet's border and background only with this
    // attribute or a paintEvent() that draws PE_Widget.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("ColorRangeItem {border: 1px solid #d5d5d5; border-radius:3px; background:#f9f9f9;}"
                                 "QLabel,QPushButton{font-size: 14px;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(3);
    // The three ranges share the row and never get narrower than their text: fixed widths
    // ran into each other and the buttons when the page gave the row less than 370 px.
    for (QLabel **l : {&hLabel, &sLabel, &vLabel}) {
        *l = new QLabel(this);
        (*l)->setTextFormat(Qt::RichText);
        (*l)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        layout->addWidget(*l, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 4);
    buttons->setSpacing(16);
    m_edit = new QPushButton(this);
    m_delete = new QPushButton(this);
    m_edit->setObjectName(QStringLiteral("btnEdit"));
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    for (QPushButton *b : {m_edit, m_delete}) {
        b->setFixedSize(16, 16);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    VXUIHelper::setupImageButton(m_edit, VXStyle::qssIconButton, QStringLiteral(":/res/images/wf_edit.svg"),
                                 QStringLiteral(":/res/images/wf_edit_hover.svg"),
                                 tr_("#IDS_Modify"));
    VXUIHelper::setupImageButton(m_delete, VXStyle::qssIconButton, QStringLiteral(":/res/images/wf_delete.svg"),
                                 QStringLiteral(":/res/images/wf_delete_hover.svg"),
                                 tr_("#IDS_Delete"));
    layout->addLayout(buttons);

    // The dialog has no parent, so no one else frees it; exec() returns first, and deleteLater()
    // then releases it on either outcome. The new range goes into the row before the signal, so a
    // listener that reads the value at once gets the new text.
    connect(m_edit, &QPushButton::clicked, this, [this] {
        auto *dlg = new ColorRangeEditDlg(nullptr);
        dlg->setRange(m_rangeText);
        if (dlg->exec() == QDialog::Accepted) {
            setRange(dlg->resultText());
            emit valueChanged(this);
        }
        dlg->deleteLater();
    });
    // The row only asks to be deleted; the control that owns the list takes it out of the layout.
    connect(m_delete, &QPushButton::clicked, this, [this] { emit delItem(this); });
}

void ColorRangeItem::showLabels(const QStringList &parts)
{
    // An empty list blanks the labels. Any other list is indexed up to 5, so callers pass one only
    // after isColorRangeText() has accepted the text.
    QLabel *labels[3] = {hLabel, sLabel, vLabel};
    for (int i = 0; i < 3; ++i)
        labels[i]->setText(parts.isEmpty() ? QString()
                                           : QString::fromLatin1(kLabelFormats[i]).arg(parts.at(2 * i), parts.at(2 * i + 1)));
}

void ColorRangeItem::setRange(const QString &text)
{
    // A malformed text leaves both the old range and the labels in place, unlike setRawText().
    if (!isColorRangeText(text))
        return;
    m_rangeText = text;
    showLabels(text.split(QLatin1Char(',')));
}

void ColorRangeItem::setRawText(const QString &text)
{
    // The text is kept as it came even when it cannot be shown, so a range of another form is
    // written back unchanged. Its labels are blank meanwhile.
    m_rangeText = text;
    showLabels(isColorRangeText(text) ? text.split(QLatin1Char(',')) : QStringList());
}

QString ColorRangeItem::labelTexts() const
{
    // The labels hold rich text, so each goes through a document to lose its markup; the result
    // reads like "H:0-180 S:0-255 V:0-255".
    QStringList out;
    for (QLabel *l : {hLabel, sLabel, vLabel}) {
        QTextDocument doc;
        doc.setHtml(l->text());
        out << doc.toPlainText();
    }
    return out.join(QLatin1Char(' '));
}

void ColorRangeItem::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// ---- dialog ---------------------------------------------------------------------------

ColorRangeEditDlg::ColorRangeEditDlg(QWidget *parent) : WDialogEx(parent)
{
    // The constructor leaves the dialog without sliders. setRange() builds them, so it has to be
    // called before exec().
    initLayout();
    setFixedSize(320, 280);
    setTitle(tr_("#IDS_ColorRangeSelector"));
    setFooterButtons(true, true);
}

ColorRangeEditDlg::~ColorRangeEditDlg()
{
    qCDebug(lcControls) << "ColorRangeEditDlg::~ColorRangeEditDlg()...";
}

// Fractions are cut off, not rounded: a slider at 12.9 gives 12. A slider not yet built counts as
// 0,0, so the text has six numbers in every case.
QString ColorRangeEditDlg::currentText() const
{
    QStringList parts;
    for (DoubleSlider *s : m_sliders) {
        double a = 0, b = 0;
        if (s)
            s->getValues(a, b);
        parts << QString::number(int(a)) << QString::number(int(b));
    }
    return parts.join(QLatin1Char(','));
}

void ColorRangeEditDlg::setRange(const QString &text)
{
    // A second call does not move the sliders either, which is why each use makes a new dialog.
    if (m_sliders[0])
        return; // the body is built once
    setStyleSheet(styleSheet() + QStringLiteral("QLabel {font-size:14px;}"));
    auto *layout = new QVBoxLayout(contentWidget());
    layout->setSpacing(2);
    layout->setContentsMargins(10, 15, 5, 5);
    layout->setAlignment(Qt::AlignTop);
    const char *const formats[3] = {"H:[%1 - %2]", "S:[%1 - %2]", "V:[%1 - %2]"};
    // H runs from 0 to 180, S and V from 0 to 255.
    const double maxima[3] = {180, 255, 255};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(contentWidget());
        m_labels[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_sliders[i] = new DoubleSlider(contentWidget());
        m_sliders[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_sliders[i]->setSliderDataType(DoubleSlider::QREALTYPE);
        QLabel *label = m_labels[i];
        const QString format = QString::fromLatin1(formats[i]);
        // Connected before the range and values are set, because the label gets its text nowhere
        // else. The label is the context object, so the connection ends with it.
        connect(m_sliders[i], &DoubleSlider::UpdateFirstSeconded, label, [label, format](double a, double b) {
            label->setText(format.arg(int(a)).arg(int(b)));
        });
        m_sliders[i]->setRange(0, maxima[i]);
        layout->addWidget(m_labels[i]);
        layout->addWidget(m_sliders[i]);
    }
    // Any count other than six leaves the sliders where setRange(0, maximum) put them.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() == 6)
        for (int i = 0; i < 3; ++i)
            m_sliders[i]->setValues(parts.at(2 * i).toInt(), parts.at(2 * i + 1).toInt());
}

// ---- control --------------------------------------------------------------------------

bool VXColorRange::init(QWidget *parent)
{
    container = new QWidget(parent);
    container->setMinimumWidth(300);
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setAlignment(Qt::AlignLeft);
    auto *add = new PushButtonEx(container);
    add->setObjectName(QStringLiteral("btnAddColorRange"));
    VXUIHelper::setupIconTextButton(add, VXStyle::qssButton, tr_("#IDS_AddColorRange"),
                                    QStringLiteral(":/res/images/add.svg"), QStringLiteral(":/res/images/add_hover.svg"),
                                    QString());
    m_add = add;
    top->addWidget(add);
    layout->addLayout(top);
    // The rows have a layout of their own below the button, so a row's place in it is its place in
    // the value.
    itemsLayout = new QVBoxLayout;
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(itemsLayout);
    connect(add, &QPushButton::clicked, this, &VXColorRange::addByDialog);
    // Filling in the stored value must not count as a user's edit, and setValue() does not block
    // notifications itself.
    if (m_item && m_item->value.isValid()) {
        VXNotifyBlocker block(this);
        setValue(m_item->value);
    }
    return VXControlBase::init(parent);
}

// The row is created only after the dialog is accepted; cancelling leaves the list and its
// listeners untouched.
void VXColorRange::addByDialog()
{
    auto *dlg = new ColorRangeEditDlg(nullptr);
    dlg->setRange(newRangeText());
    if (dlg->exec() == QDialog::Accepted) {
        addItem(dlg->resultText());
        notifyValueChanged(true);
    }
    dlg->deleteLater();
}

// Takes the text as it is and does not notify, so that loading a value and adding by hand can
// share it. Before init() there is no layout and the call does nothing.
void VXColorRange::addItem(const QString &rangeText)
{
    if (!itemsLayout)
        return;
    auto *row = new ColorRangeItem(container);
    row->setRawText(rangeText);
    itemsLayout->addWidget(row);
    connect(row, &ColorRangeItem::delItem, this, &VXColorRange::OnDelItem);
    connect(row, &ColorRangeItem::valueChanged, this, [this] { notifyValueChanged(true); });
}

QList<ColorRangeItem *> VXColorRange::rows() const
{
    QList<ColorRangeItem *> out;
    for (int i = 0; itemsLayout && i < itemsLayout->count(); ++i)
        if (auto *row = qobject_cast<ColorRangeItem *>(itemsLayout->itemAt(i)->widget()))
            out << row;
    return out;
}

// The row leaves the layout at once, so value() no longer counts it when the listeners are
// notified. The object itself must live on until the event loop returns, as this call may come
// from a click on its own button.
void VXColorRange::OnDelItem(ColorRangeItem *item)
{
    if (!itemsLayout || !item)
        return;
    itemsLayout->removeWidget(item);
    item->hide();
    item->deleteLater();
    notifyValueChanged(true);
}

// Two rows "a" and "b" give "2|a:b". No rows give an empty string rather than a zero count, and
// before init() the result is invalid.
QVariant VXColorRange::value() const
{
    if (!container || !itemsLayout)
        return QVariant();
    QStringList texts;
    for (ColorRangeItem *row : rows())
        texts << row->rangeText();
    if (texts.isEmpty())
        return QString();
    return QStringLiteral("%1|%2").arg(texts.size()).arg(texts.join(QLatin1Char(':')));
}

void VXColorRange::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!container || !value.isValid())
        return;
    // rows() returns a list of its own, so removing rows from the layout does not upset the loop.
    // Each removal notifies; a caller that wants silence holds a VXNotifyBlocker, as init() does.
    for (ColorRangeItem *row : rows())
        OnDelItem(row);
    const QString text = value.toString();
    if (text.isEmpty())
        return;
    // Every part makes a row whatever the count in front says; the count is rewritten
    // from the rows on the way out.
    const int bar = text.indexOf(QLatin1Char('|'));
    // "3|a:b" makes two rows and is written back as "2|a:b". A text without a bar is taken whole
    // as the list.
    const QString list = bar < 0 ? text : text.mid(bar + 1);
    for (const QString &part : list.split(QLatin1Char(':')))
        addItem(part);
}
