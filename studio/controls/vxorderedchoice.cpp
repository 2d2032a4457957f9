/*
 * Lets the user tick options whose order matters, and keeps the result in m_value as a string of
 * letters in the order they were ticked. The derived classes supply just a table of letters and
 * texts; init() makes boxes for the letters that the item's limit offers. Clicks and setValue()
 * both change m_value and then redraw the preview from it.
 */
#include "vxorderedchoice.h"

#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// The text is translated once, when the control is constructed, and stored in the entry.
QPair<QString, QString> entry(const char *letter, const char *key)
{
    return {QString::fromLatin1(letter), tr_(QString::fromLatin1(key))};
}
QPair<QString, QString> plain(const char *letter, const char *text)
{
    return {QString::fromLatin1(letter), QString::fromLatin1(text)};
}

// Sets a box from code without its signals going out. The earlier blocking state is put back
// rather than simply switched off, so a caller that has already blocked the box keeps it blocked.
void setTicked(QCheckBox *box, bool on)
{
    const bool was = box->blockSignals(true);
    box->setChecked(on);
    box->blockSignals(was);
}
} // namespace

VXOrderedChoiceBase::VXOrderedChoiceBase(QObject *parent, const QList<QPair<QString, QString>> &table)
    : VXControlBase(parent)
{
    for (const auto &row : table) {
        OrderEntry e;
        e.letter = row.first;
        e.text = row.second;
        m_entries.insert(row.first, e);
    }
}

// A letter has meaning only within its own table: B here is a different option from B in the table
// below.
VXTDSFNSControlBase::VXTDSFNSControlBase(QObject *parent)
    : VXOrderedChoiceBase(parent, {entry("A", "#IDS_Dciint_A"), entry("B", "#ID_STRING_MULTICODE_TYPE"),
                                   entry("C", "#IDS_BarCode_UseTime"), entry("D", "#IDS_TDSFNS_D"),
                                   entry("E", "#IDS_TDSFNS_E"), entry("F", "#IDS_TDSFNS_F"),
                                   entry("G", "#IDS_ConfigLib")})
{}

VXDciintControlBase::VXDciintControlBase(QObject *parent)
    : VXOrderedChoiceBase(parent, {entry("A", "#IDS_Dciint_A"), entry("B", "#IDS_Dciint_B"),
                                   entry("C", "#IDS_Dciint_C"), entry("D", "#IDS_Dciint_D"), plain("E", "PPM"),
                                   entry("F", "#IDS_Dciint_F"), entry("G", "#IDS_Dciint_G"),
                                   plain("H", "ISO/IEC 15416"), plain("I", "ISO/IEC 15415"),
                                   plain("J", "ISO/IEC TR 29158 (AIM DPM-1-2006)"), entry("K", "#IDS_Dciint_K"),
                                   entry("L", "#IDS_Dciint_L")})
{}

// Null for an unknown letter and also for a known one that was not offered, as value() then gives
// an empty entry or one without a box. Callers rely on this to skip such letters.
QCheckBox *VXOrderedChoiceBase::box(const QString &letter) const
{
    return m_entries.value(letter).box.data();
}

bool VXOrderedChoiceBase::init(QWidget *parent)
{
    m_editor = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_editor);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString limit = m_item ? m_item->limit : QString();
    // Each character of the limit is looked up alone, and those without an entry are passed over.
    // A limit of "A|C" offers A and C. This has to run before the loop that creates the boxes.
    for (const QChar c : limit) {
        auto it = m_entries.find(QString(c));
        if (it != m_entries.end())
            it->offered = true;
    }
    m_preview = new QLabel(m_editor);
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setMinimumWidth(200);
    m_preview->setWordWrap(true);
    m_preview->setAlignment(Qt::AlignTop);
    m_preview->setStyleSheet(QStringLiteral("QLabel { border: 1px solid black; font-size:16px;}"));
    auto *boxes = new QVBoxLayout;
    boxes->setContentsMargins(0, 0, 0, 0);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!it->offered)
            continue;
        auto *b = new QCheckBox(it->text, m_editor);
        // The object name carries the letter, which is how onCheckClicked() knows the option
        // behind the sender.
        b->setObjectName(it->letter);
        connect(b, &QCheckBox::clicked, this, &VXOrderedChoiceBase::onCheckClicked);
        boxes->addWidget(b);
        it->box = b;
    }
    layout->addLayout(boxes);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    layout->addWidget(m_preview);
    m_value = m_item ? m_item->value.toString() : QString();
    return VXControlBase::init(parent);
}

void VXOrderedChoiceBase::onCheckClicked(bool checked)
{
    auto *b = qobject_cast<QCheckBox *>(sender());
    if (!b)
        return;
    const QString letter = b->objectName();
    // The letter is removed first in either case, so ticking puts it at the end and never twice.
    // From "AC", unticking A gives "C" and ticking it again gives "CA".
    m_value.remove(letter, Qt::CaseSensitive);
    if (checked)
        m_value += letter;
    if (m_value.isEmpty()) {
        // Nothing chosen is no output: the first offered letter comes back.
        QString first;
        for (const OrderEntry &e : qAsConst(m_entries)) {
            if (!e.box)
                continue;
            // The handler must not leave the value empty while a box is offered. All ticks are
            // cleared, then the first offered one is set, so the boxes agree with m_value again.
            setTicked(e.box, false);
            if (first.isEmpty())
                first = e.letter;
        }
        if (!first.isEmpty()) {
            setTicked(box(first), true);
            m_value = first;
        }
    }
    refreshOrderLabel();
    notifyValueChanged(true);
}

void VXOrderedChoiceBase::setValue(const QVariant &value)
{
    // Rebuilds ticks and m_value from the given letters, keeping their order and dropping those
    // without a box. With A, B and C offered, "CXA" ticks C and A and gives "CA". The base class
    // receives the value as it was passed in.
    m_value.clear();
    for (const OrderEntry &e : qAsConst(m_entries)) {
        if (e.box)
            setTicked(e.box, false);
    }
    for (const QChar c : value.toString()) {
        QCheckBox *b = box(QString(c));
        if (!b)
            continue;
        setTicked(b, true);
        m_value += c;
    }
    refreshOrderLabel();
    VXControlBase::setValue(value);
}

void VXOrderedChoiceBase::refreshOrderLabel()
{
    // The preview does not exist before init(). Lines follow the order in m_value, not the order
    // of the boxes: "CA" shows the text of C above that of A.
    if (!m_preview)
        return;
    QStringList lines;
    for (const QChar c : qAsConst(m_value)) {
        auto it = m_entries.constFind(QString(c));
        if (it != m_entries.constEnd())
            lines << QStringLiteral("[%1]").arg(it->text);
    }
    m_preview->setText(lines.join(QStringLiteral("\r\n")));
}
