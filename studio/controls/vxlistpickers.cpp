/*
 * Provides two pickers in which entries are carried from a list of candidates to an ordered list
 * of chosen ones. TwoListForm builds the widgets and does the reordering; QRCBWCWidget and
 * ALLMSCForm fill the lists and turn the chosen entries into the value text. Each chosen item
 * shows one text and keeps its stored form under Qt::UserRole, from which the value is rebuilt
 * after every user action. A form emits signal_change only when that text differs from m_value,
 * and the control classes pass the signal on as a notification.
 */
#include "vxlistpickers.h"

#include "vxdeviceconfigs.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"
#include "vxedittohex.h"
#include "vxfieldtexts.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxdevicecontext.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>

using VXText::tr_;

namespace {
const QString kQrcListStyle = QStringLiteral(
    "QListWidget{background-color:#ffffff; border:1px solid #DBDBDB;} "
    "QListWidget::item:selected{background-color:#0c3484; color:#ffffff;} "
    "QListWidget::item:hover:!selected{background:transparent; color:#0c3484;}");
const QString kAllmscListStyle = QStringLiteral(
    "QListWidget::item:selected{background-color:#0c3484; color:#ffffff;} "
    "QListWidget::item:hover:!selected{background:transparent; color:#0c3484;} "
    "QListWidget::item{padding:3px;}");

// Keeps the list's row where it can, else the first row; no signals while filling.
class RowKeeper
{
public:
    // The row is read before clear() loses it, and blockSignals returns the earlier state for the
    // destructor to restore.
    explicit RowKeeper(QListWidget *list) : m_list(list), m_row(list->currentRow()), m_blocked(list->blockSignals(true))
    {
        m_list->clear();
    }
    // The row is set while signals are still blocked, so updateButtons does not run by itself;
    // setValueText and updateValue call it after refilling.
    ~RowKeeper()
    {
        if (m_row >= 0 && m_row < m_list->count())
            m_list->setCurrentRow(m_row);
        else if (m_list->count() > 0)
            m_list->setCurrentRow(0);
        m_list->blockSignals(m_blocked);
    }

private:
    QListWidget *m_list;
    int m_row;
    bool m_blocked;
};
} // namespace

// ---- shared form ------------------------------------------------------------------------

TwoListForm::TwoListForm(bool sideBySide, const QString &addText, const QString &delText, QWidget *parent)
    : QWidget(parent)
{
    m_candidates = new QListWidget(this);
    m_candidates->setObjectName(QStringLiteral("listWidgetBarcodeType"));
    m_chosen = new QListWidget(this);
    m_chosen->setObjectName(QStringLiteral("listWidgetSet"));
    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("widget"));
    // Lists side by side get a column of buttons between them; lists one above the other get a
    // row.
    QBoxLayout *row = sideBySide ? static_cast<QBoxLayout *>(new QVBoxLayout(buttons))
                                 : static_cast<QBoxLayout *>(new QHBoxLayout(buttons));
    row->setContentsMargins(0, 0, 0, 0);
    // Pairs the address of each button member with its object name and caption, so the loop below
    // can fill in the members.
    const QList<QPair<QPushButton **, QPair<const char *, QString>>> specs = {
        {&m_add, {"btnAdd", addText}},
        {&m_del, {"btnDel", delText}},
        {&m_up, {"btnMoveUp", tr_("#IDS_MoveUp")}},
        {&m_down, {"btnMoveDown", tr_("#IDS_MoveDown")}},
        {&m_clear, {"btnClearAll", tr_("#IDS_Clear")}},
    };
    for (const auto &spec : specs) {
        auto *b = new QPushButton(spec.second.second, buttons);
        b->setObjectName(QString::fromLatin1(spec.second.first));
        b->setStyleSheet(qssPrimaryButton);
        b->setMinimumHeight(30);
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b);
        *spec.first = b;
    }
    if (sideBySide)
        row->addStretch(1);
    QBoxLayout *outer = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                   : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_candidates, 1);
    outer->addWidget(buttons);
    outer->addWidget(m_chosen, 1);
    // Both lists matter: the add button depends on the candidates' current row, the others on the
    // chosen list.
    connect(m_chosen, &QListWidget::currentRowChanged, this, &TwoListForm::updateButtons);
    connect(m_candidates, &QListWidget::currentRowChanged, this, &TwoListForm::updateButtons);
}

void TwoListForm::updateButtons()
{
    m_add->setEnabled(m_candidates->currentItem() != nullptr);
    m_del->setEnabled(m_chosen->currentItem() != nullptr);
    m_clear->setEnabled(m_chosen->count() > 0);
    const int r = m_chosen->currentRow();
    const bool valid = r >= 0 && r < m_chosen->count();
    m_up->setEnabled(valid && r >= 1);
    // With a single entry, row 0 is both first and last, so neither move button is enabled.
    m_down->setEnabled(valid && r != m_chosen->count() - 1);
}

void TwoListForm::move(bool up)
{
    const int r = m_chosen->currentRow();
    if (r < 0 || r >= m_chosen->count())
        return;
    const int last = m_chosen->count() - 1;
    const int t = up ? qMax(r - 1, 0) : qMin(r + 1, last);
    // Swapping two neighbours needs one take and one insert: the lower item is moved above the
    // upper one in either direction. Moving row 1 down takes row 2 and inserts it at 1, which
    // pushes the old row 1 to 2. At either end r equals t, and the item returns to its place.
    QListWidgetItem *item = m_chosen->takeItem(qMax(r, t));
    m_chosen->insertItem(qMin(r, t), item);
    // Makes the selection follow the moved entry, so repeated clicks carry it further.
    m_chosen->setCurrentRow(t);
}

// The list takes ownership of the new item.
void TwoListForm::appendChosen(const QString &display, const QString &stored)
{
    auto *item = new QListWidgetItem(display);
    item->setData(Qt::UserRole, stored);
    m_chosen->addItem(item);
}

// Top to bottom, so the order of the list becomes the order in the value.
QStringList TwoListForm::storedForms() const
{
    QStringList forms;
    for (int i = 0; i < m_chosen->count(); ++i)
        forms << m_chosen->item(i)->data(Qt::UserRole).toString();
    return forms;
}

// ---- QRCBWC ------------------------------------------------------------------------------

QRCBWCWidget::QRCBWCWidget(_tagVXPropertyItem *item, QWidget *parent)
    : TwoListForm(false, tr_("#IDS_Add"), tr_("#IDS_Delete"), parent), m_item(item)
{
    setObjectName(QStringLiteral("QRCBWCWidget"));
    m_candidates->setStyleSheet(kQrcListStyle);
    m_chosen->setStyleSheet(kQrcListStyle);
    if (m_item) {
        for (auto it = m_item->attributes.cbegin(); it != m_item->attributes.cend(); ++it) {
            if (isStringEqual(it.key(), QStringLiteral("MaxLength")))
                m_maxLength = it.value().toString().toInt(); // not a number: 0, nothing fits
        }
    }
    // Runs before the connections are made; the updateButtons call at the end sets the first
    // button states.
    readCandidates();
    connect(m_add, &QPushButton::clicked, this, [this] { addCandidate(m_candidates->currentRow()); });
    connect(m_candidates, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { addCandidate(m_candidates->row(item)); });
    connect(m_del, &QPushButton::clicked, this, [this] {
        // Deleting an item also takes it out of its list, and with no current item the delete does
        // nothing.
        delete m_chosen->currentItem();
        updateValue();
    });
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        delete item;
        updateValue();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_chosen->clear();
        updateValue();
    });
    connect(m_up, &QPushButton::clicked, this, [this] {
        move(true);
        updateValue();
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        move(false);
        updateValue();
    });
    updateButtons();
}

// The stored form is made anew from the decoded text, so lower-case hex in the input comes out in
// upper case. Entries that decode to nothing are left out.
void QRCBWCWidget::fillList(QListWidget *list, const QString &text)
{
    RowKeeper keep(list);
    for (const QString &entry : hexListToTexts(text)) {
        auto *item = new QListWidgetItem(entry);
        item->setData(Qt::UserRole, VXEditToHex::utf8Hex(entry));
        list->addItem(item);
    }
}

void QRCBWCWidget::readCandidates()
{
    const QPointer<VXDeviceCommand> model = VXDeviceContext::commandOf(this);
    fillList(m_candidates,
        model ? model->journal().getEditedValueString(QStringLiteral("QRCURD")) : QString());
}

// The limit applies to the shown texts joined by '|', not to their hex. With "ab" and "c" chosen,
// adding "de" makes "ab|c|de", 7 characters, which a limit of 6 refuses without any message. A row
// of -1 has no item and is ignored. Nothing here stops an entry from being added twice.
void QRCBWCWidget::addCandidate(int row)
{
    QListWidgetItem *candidate = m_candidates->item(row);
    if (!candidate)
        return;
    QStringList shown;
    for (int i = 0; i < m_chosen->count(); ++i)
        shown << m_chosen->item(i)->text();
    QString joined = shown.join(QLatin1Char('|'));
    if (!joined.isEmpty())
        joined += QLatin1Char('|');
    joined += candidate->text();
    if (joined.size() > m_maxLength)
        return;
    appendChosen(candidate->text(), candidate->data(Qt::UserRole).toString());
    updateValue();
}

// m_value keeps the text as given, and no signal is sent, since this is not a user's change.
void QRCBWCWidget::setValueText(const QString &text)
{
    m_value = text;
    fillList(m_chosen, text);
    updateButtons();
}

void QRCBWCWidget::updateValue()
{
    const QString text = storedForms().join(QLatin1Char('|'));
    const bool changed = text != m_value;
    // Set before the signal goes out, so m_value is already current when the slots run.
    m_value = text;
    updateButtons();
    if (changed)
        emit signal_change();
}

// ---- SDCATRCONTROL -------------------------------------------------------------------------

ALLMSCForm::ALLMSCForm(_tagVXPropertyItem *item, QWidget *parent)
    : TwoListForm(true, QStringLiteral(">>"), QStringLiteral("<<"), parent), m_item(item)
{
    setObjectName(QStringLiteral("ALLMSCForm"));
    m_candidates->setStyleSheet(kAllmscListStyle);
    m_chosen->setStyleSheet(kAllmscListStyle);
    VXValuePairs options;
    if (m_item && parseOptionList(m_item->limit, &options)) {
        // Only the second half of each option is kept, as the id; the shown names are looked up
        // when the lists are filled.
        for (const auto &pair : qAsConst(options))
            m_offered << pair.second.toString();
    }
    // Shared by the button, which may find no current item, and the double click.
    auto add = [this](QListWidgetItem *item) {
        if (!item)
            return;
        appendChosen(item->text(), item->data(Qt::UserRole).toString());
        updateValue(true);
    };
    connect(m_add, &QPushButton::clicked, this, [this, add] { add(m_candidates->currentItem()); });
    connect(m_candidates, &QListWidget::itemDoubleClicked, this, add);
    connect(m_del, &QPushButton::clicked, this, [this] {
        delete m_chosen->currentItem();
        updateValue(true);
    });
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        delete item;
        updateValue(true);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_chosen->clear();
        updateValue(true);
    });
    connect(m_up, &QPushButton::clicked, this, [this] {
        move(true);
        // A move changes the order but not the set of chosen ids, so the candidates need no
        // refill.
        updateValue(false);
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        move(false);
        updateValue(false);
    });
    refillCandidates();
    updateButtons();
}

QStringList ALLMSCForm::idsOf(const QString &value) { return VXFieldTexts::symbologyIds(value); }

// Offers what the limit names, less the ids in m_value, empty ids and "0". With 1, 2 and 3 offered
// and the value "2F", 1 and 3 remain. It reads m_value and not the chosen list, so m_value has to
// be set first.
void ALLMSCForm::refillCandidates()
{
    const QStringList chosen = idsOf(m_value);
    RowKeeper keep(m_candidates);
    for (const QString &id : qAsConst(m_offered)) {
        if (id.isEmpty() || id == QLatin1String("0") || chosen.contains(id))
            continue;
        auto *item = new QListWidgetItem(VXDeviceConfigs::instance()->symbologyName(id));
        item->setData(Qt::UserRole, id);
        m_candidates->addItem(item);
    }
}

// Ids are not compared with m_offered, so a value may show an entry that the limit does not name.
void ALLMSCForm::refillChosen()
{
    RowKeeper keep(m_chosen);
    for (const QString &id : idsOf(m_value)) {
        if (id.isEmpty() || id == QLatin1String("0"))
            continue;
        appendChosen(VXDeviceConfigs::instance()->symbologyName(id), id);
    }
}

void ALLMSCForm::setValueText(const QString &text)
{
    // Stored first because both refills below read it.
    m_value = text;
    refillCandidates();
    refillChosen();
    updateButtons();
}

// An added id leaves the candidates and a removed one returns to them, but only if refill is true
// and after m_value has been replaced.
void ALLMSCForm::updateValue(bool refill)
{
    const QString text = VXFieldTexts::symbologyValue(storedForms());
    const bool changed = text != m_value;
    m_value = text;
    if (refill)
        refillCandidates();
    updateButtons();
    if (changed)
        emit signal_change();
}

// ---- controls ------------------------------------------------------------------------------

namespace {
// Without a form the result is an invalid QVariant, which differs from the valid but empty text of
// an empty list.
QVariant formValue(const TwoListForm *form) { return form ? QVariant(form->valueText()) : QVariant(); }
} // namespace

bool VXQRCBWCControlBase::init(QWidget *parent)
{
    m_form = new QRCBWCWidget(m_item, parent);
    m_form->setMinimumSize(417, 253);
    m_form->setMaximumHeight(253);
    const bool ok = VXControlBase::init(parent);
    if (m_item && m_item->value.isValid())
        setValue(m_item->value);
    // Connected last, so nothing that happens while the form is set up is announced as an edit.
    connect(m_form, &TwoListForm::signal_change, this, [this] { notifyValueChanged(true); });
    return ok;
}

// An invalid value leaves the lists as they are, though the base class still receives it.
void VXQRCBWCControlBase::setValue(const QVariant &value)
{
    if (m_form && value.isValid())
        m_form->setValueText(value.toString());
    VXControlBase::setValue(value);
}

QVariant VXQRCBWCControlBase::value() const { return formValue(m_form); }

// Replaces the candidates from outside while the control is open. Other keys are ignored and not
// passed to the base class.
void VXQRCBWCControlBase::setLimit(const QString &key, const QVariant &value)
{
    if (m_form && isStringEqual(key, QStringLiteral("RefreshUrl")))
        m_form->fillCandidates(value.toString());
}

// The form has to exist before setValue, which otherwise skips filling the lists; the change
// signal is again connected at the end.
bool VXAllmscControlBase::init(QWidget *parent)
{
    m_form = new ALLMSCForm(m_item, parent);
    m_form->setMinimumSize(526, 276);
    m_form->setMaximumHeight(276);
    const bool ok = VXControlBase::init(parent);
    if (m_item && m_item->value.isValid())
        setValue(m_item->value);
    connect(m_form, &TwoListForm::signal_change, this, [this] { notifyValueChanged(true); });
    return ok;
}

// The form is filled before the base class gets the value, so the lists already show it by then.
void VXAllmscControlBase::setValue(const QVariant &value)
{
    if (m_form && value.isValid())
        m_form->setValueText(value.toString());
    VXControlBase::setValue(value);
}

QVariant VXAllmscControlBase::value() const { return formValue(m_form); }
