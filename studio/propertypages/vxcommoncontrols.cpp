/*
 * Builds the input widgets of the settings pages and moves their values between the page's items
 * and Qt. A control's init() creates its widget, applies the item's attributes, shows the item's
 * value and connects the signals, and setValue() and value() then translate between the widget and
 * the stored text. Values made of several parts are joined with "|", as in "1|4" for ticked boxes
 * or "5|20" for a range. The option helpers at the top decide which choices the lists and button
 * grids show, and the number helpers turn limit texts into bounds. User changes leave through
 * notifyValueChanged(), with typed input in most fields held by editCommit() until the edit is
 * finished, so the order in which a control fills its widget and connects its signals matters.
 */
#include "vxcommoncontrols.h"
#include "vxeditcommit.h"

#include "comboboxex.h"
#include "ipeditwidget.h"
#include "lineeditex.h"
#include "sliderex.h"
#include "spinboxex.h"
#include "toastlabel.h"
#include "togglebutton.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "regexpdialog.h"
#include "vxiconhelper.h"
#include "wmessagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextEdit>

#include <cmath>
#include <limits>
#include <tuple>

using VXText::tr_;

// ---- shared option helpers ------------------------------------------------------------

VXFeatureInfo toFeatureInfo(const QVariant &v)
{
    // A variant that holds something else becomes an empty info, so callers can read text and
    // value without checking first.
    if (v.canConvert<VXFeatureInfo>())
        return v.value<VXFeatureInfo>();
    return VXFeatureInfo();
}

// Options come from two places: the first element whose key is "StringList" in any letter case,
// then the item's own stringList text, which is parsed into the same list. A null item gives an
// empty list.
QVariantList itemOptions(const _tagVXPropertyItem *item)
{
    QVariantList options;
    if (!item)
        return options;
    for (auto it = item->elements.constBegin(); it != item->elements.constEnd(); ++it) {
        if (it.key().compare(QLatin1String("StringList"), Qt::CaseInsensitive) == 0) {
            options = it.value().toList();
            break;
        }
    }
    if (!item->stringList.isEmpty())
        parseStringList(item->stringList, &options);
    return options;
}

// An empty result means that nothing is restricted, not that nothing is allowed; offered() relies
// on this. The limit is tried as a range list first and as labelled options only when that parse
// fails.
QStringList itemAllowedValues(const _tagVXPropertyItem *item)
{
    QStringList allowed;
    if (!item || item->limit.isEmpty() || parseRangeList(item->limit, &allowed))
        return allowed;
    // A reader that labels its options ("0:7|1:8") allows exactly the values it labels.
    for (const QVariant &v : readerLabelledOptions(item->limit))
        allowed.append(toFeatureInfo(v).value);
    return allowed;
}

// The item's current value is taken off the hidden list, so the choice in force stays visible.
// With "2" and "3" hidden and a current value of "3", only "2" is hidden.
QStringList itemHiddenValues(const _tagVXPropertyItem *item)
{
    QStringList hidden;
    if (item && !item->stringListHide.isEmpty()) {
        parseRangeList(item->stringListHide, &hidden);
        hidden.removeAll(item->value.toString());
    }
    return hidden;
}

namespace {

// Hidden wins over allowed: a value on both lists is not offered. An empty allowed list lets every
// value through that is not hidden.
bool offered(const QString &value, const QStringList &allowed, const QStringList &hidden)
{
    if (!hidden.isEmpty() && hidden.contains(value))
        return false;
    return allowed.isEmpty() || allowed.contains(value);
}

} // namespace

// Keeps the page's options, in page order, that the limit allows and that are not hidden. If
// nothing is left although the limit names values, the list is built from the limit instead: page
// options 1 and 2 with a limit of 7 and 8 end up as 7 and 8. Without a limit the filtered page
// list is returned even when it is empty.
QVariantList itemOfferedOptions(const _tagVXPropertyItem *item, const QStringList &hidden)
{
    const QStringList allowed = itemAllowedValues(item);
    QVariantList out;
    for (const QVariant &v : itemOptions(item)) {
        if (offered(toFeatureInfo(v).value, allowed, hidden))
            out.append(v);
    }
    if (!out.isEmpty() || allowed.isEmpty())
        return out;
    // The page names none of the values this reader takes: offer the reader's own, with its
    // labels where it gives them, rather than an empty choice.
    QVariantList reader = readerLabelledOptions(item->limit);
    if (reader.isEmpty()) {
        // Unlabelled values serve as their own text, so the user still sees something to choose
        // by.
        for (const QString &value : allowed)
            reader.append(QVariant::fromValue(VXFeatureInfo{QString(), value, QVariant(value)}));
    }
    // The fallback list came from the limit itself, so it is only checked against the hidden
    // values; the empty allowed list switches the other test off.
    for (const QVariant &v : reader) {
        if (offered(toFeatureInfo(v).value, QStringList(), hidden))
            out.append(v);
    }
    return out;
}

namespace {

// A text key's format filled with one value; a table without the key still shows the value.
QString filledText(const QString &key, const QString &value)
{
    const QString format = tr_(key);
    return format.contains(QLatin1String("%1")) ? format.arg(value) : format + QLatin1Char(' ') + value;
}

// The fallback covers only a missing attribute. One that is present but not a number counts as 0.
int intAttribute(const VXControlBase *c, const QString &name, int fallback)
{
    const QVariant v = c->attributeNoCase(name);
    return v.isValid() ? v.toString().toInt() : fallback;
}

// Fills the container with one button per offered option and returns the group that reports their
// clicks. The container must already have a QGridLayout, because the cast result is used
// unchecked. The group is a child of the container and goes away with it.
QButtonGroup *buildButtonGrid(QWidget *container, bool exclusive, int rowCount, const _tagVXPropertyItem *item,
                              const QStringList &hidden, bool radio)
{
    auto *group = new QButtonGroup(container);
    group->setExclusive(exclusive);
    auto *grid = qobject_cast<QGridLayout *>(container->layout());
    int n = 0;
    for (const QVariant &v : itemOfferedOptions(item, hidden)) {
        const VXFeatureInfo f = toFeatureInfo(v);
        QAbstractButton *b = radio ? static_cast<QAbstractButton *>(new QRadioButton(f.text.toString()))
                                   : static_cast<QAbstractButton *>(new QCheckBox(f.text.toString()));
        // The object name carries the option's value. The controls find buttons and read the
        // choice back by this name, so it must stay the raw value and not the visible text.
        b->setObjectName(f.value);
        group->addButton(b, n);
        // Despite its name, rowCount is the number of buttons in one row. With 3, the button with
        // n = 4 lands in row 1, column 1. Zero or less puts all buttons in row 0 and avoids a
        // division by zero.
        if (rowCount > 0)
            grid->addWidget(b, n / rowCount, n % rowCount);
        else
            grid->addWidget(b, 0, n);
        ++n;
    }
    return group;
}

} // namespace

// ---- label, image, panel --------------------------------------------------------------

QWidget *VXLabel::widget() const { return m_widget; }

bool VXLabel::init(QWidget *parent)
{
    m_widget = new QLabel(parent);
    m_widget->setWordWrap(true);
    setValue(m_item ? m_item->value : QVariant());
    return VXControlBase::init(parent);
}

// The value may have the form "name:text". The first part becomes the object name and the second
// is translated and shown; without a colon the one part does both jobs, and parts after the second
// are ignored. split() gives at least one part even for an empty string, so first() has something
// to return.
void VXLabel::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_widget || !value.isValid())
        return;
    const QStringList parts = value.toString().split(QLatin1Char(':'));
    m_widget->setObjectName(parts.first());
    m_widget->setText(tr_(parts.size() >= 2 ? parts.at(1) : parts.first()));
    // The label's own text is the content of the row, so the separate caption is blanked.
    if (m_label)
        m_label->setText(QString());
}

// Gives back the part before the colon as kept in the object name, not the text on screen.
QVariant VXLabel::value() const { return m_widget ? QVariant(m_widget->objectName()) : QVariant(); }

QVariant VXLabel::text() const { return m_widget ? QVariant(m_widget->text()) : QVariant(); }

QWidget *VXImage::widget() const { return m_widget; }

// The picture is loaded from the item's displayName, so that name is a path here and the caption
// beside the image is hidden. Without an item the pixmap is empty.
bool VXImage::init(QWidget *parent)
{
    if (m_label)
        m_label->hide();
    m_widget = new QLabel(parent);
    m_widget->setPixmap(QPixmap(m_item ? m_item->displayName : QString()));
    m_widget->setScaledContents(true);
    return VXControlBase::init(parent);
}

QWidget *VXPanel::widget() const { return m_widget; }

bool VXPanel::init(QWidget *parent)
{
    m_widget = new QWidget(parent);
    setValue(m_item ? m_item->value : QVariant());
    return VXControlBase::init(parent);
}

// A panel has no input of its own; once built it answers a valid but empty string, before that an
// invalid variant.
QVariant VXPanel::value() const { return m_widget ? QVariant(QString()) : QVariant(); }

// ---- check box, combo box -------------------------------------------------------------

QWidget *VXCheckBox::widget() const { return m_container; }

// The hidden list is passed empty, so unlike the combo box and the radio buttons this control also
// shows options from stringListHide. Without a RowCount attribute all boxes stand in one row.
bool VXCheckBox::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *grid = new QGridLayout(m_container);
    grid->setContentsMargins(0, 9, 0, 6);
    grid->setSpacing(15);
    QButtonGroup *group = buildButtonGrid(m_container, false, intAttribute(this, QStringLiteral("RowCount"), 0),
                                          m_item, QStringList(), false);
    setValue(m_item ? m_item->value : QVariant());
    // buttonClicked comes from clicks and not from setChecked(), so ticking the boxes in
    // setValue() raises no report through this connection.
    connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            [this] { notifyValueChanged(true); }, Qt::DirectConnection);
    return VXControlBase::init(parent);
}

// Each box is set to whether its name is in the list, so boxes not named are cleared: "1|4" leaves
// exactly the boxes 1 and 4 ticked. An empty value therefore unticks the named boxes, while an
// invalid variant changes nothing.
void VXCheckBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_container || !value.isValid())
        return;
    const QStringList list = value.toString().split(QLatin1Char('|'));
    for (QCheckBox *b : m_container->findChildren<QCheckBox *>())
        b->setChecked(!list.isEmpty() && list.contains(b->objectName()));
}

// The parts come in the order of the boxes, not in the order last set: after setValue("4|1") with
// box 1 created before box 4, this gives "1|4". With nothing ticked the result is an empty string.
QVariant VXCheckBox::value() const
{
    if (!m_container)
        return QVariant();
    QStringList out;
    for (QCheckBox *b : m_container->findChildren<QCheckBox *>()) {
        if (b->isChecked())
            out << b->objectName();
    }
    return out.join(QLatin1Char('|'));
}

QVariant VXCheckBox::text() const
{
    if (!m_container)
        return QVariant();
    QStringList out;
    for (QCheckBox *b : m_container->findChildren<QCheckBox *>()) {
        if (b->isChecked())
            out << b->text();
    }
    return out.join(QLatin1Char('|'));
}

QWidget *VXComboBox::widget() const { return m_combo; }

// The options are filtered by itemOfferedOptions() before they reach loadItems(), which therefore
// gets two empty filter lists. The signal is connected last, so neither loading nor the first
// setValue() counts as a change.
bool VXComboBox::init(QWidget *parent)
{
    m_combo = new ComboBoxEx(parent);
    setWidgetWidthLimits(m_combo, 100, 0);
    setWidgetHeightLimits(m_combo, 0, 28);
    m_mustSelect = attributeNoCase(QStringLiteral("MustSelect")).toString() == QLatin1String("1");
    loadItems(itemOfferedOptions(m_item, itemHiddenValues(m_item)), QStringList(), QStringList());
    setValue(m_item ? m_item->value : QVariant());
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        showToolTip(index);
        notifyValueChanged(true);
    });
    return VXControlBase::init(parent);
}

void VXComboBox::loadItems(const QVariantList &options, const QStringList &allowed, const QStringList &hidden)
{
    if (!m_combo)
        return;
    // Reloading is not a user choice: no change is reported, and the same option (by its
    // value, texts may repeat) stays current.
    const QVariant current = m_combo->currentData();
    // The blocker also silences the handler that keeps the tool tip current, which is why the tool
    // tip is refreshed by hand at the end.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    // clear() has removed the extra entry for an unknown value as well, so its remembered index
    // must be dropped before new items take that position.
    m_unknownIndex = -1;
    for (const QVariant &v : options) {
        const VXFeatureInfo f = toFeatureInfo(v);
        if (offered(f.value, allowed, hidden))
            m_combo->addItem(f.text.toString(), f.value);
    }
    // If the old value is missing from the new options, it is kept as an unknown entry: with "3"
    // current and new options 1 and 2, "3" is appended at index 2 and stays selected. With no old
    // value the combo keeps the selection it makes itself when its first item is added.
    int index = current.isValid() ? m_combo->findData(current) : -1;
    if (index < 0 && current.isValid() && !current.toString().isEmpty())
        index = showUnknown(current.toString());
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    showToolTip(m_combo->currentIndex());
}

// Keeps at most one entry for a value outside the options. It is appended after the regular items
// and reused with new text and data when another unknown value arrives. Both callers hold a signal
// blocker, as adding an item can change the current index.
int VXComboBox::showUnknown(const QString &value)
{
    // The reader's value stays what the combo shows and gives back: a choice the user did not
    // make must neither appear nor reach the reader.
    if (m_unknownIndex < 0) {
        m_unknownIndex = m_combo->count();
        m_combo->addItem(QString(), value);
    }
    m_combo->setItemText(m_unknownIndex, filledText(QStringLiteral("#IDS_UnknownOption"), value));
    m_combo->setItemData(m_unknownIndex, value);
    return m_unknownIndex;
}

// Removing the entry may change the current index, so signals must be blocked here too; setValue()
// calls this under its blocker and then selects the matching option.
void VXComboBox::dropUnknown()
{
    if (m_unknownIndex < 0)
        return;
    m_combo->removeItem(m_unknownIndex);
    m_unknownIndex = -1;
}

void VXComboBox::showToolTip(int index)
{
    // The test for index >= 0 matters because -1 stands both for no selection and for no unknown
    // entry; without it an empty combo would get the tool tip for unknown values.
    if (index >= 0 && index == m_unknownIndex)
        m_combo->setToolTip(filledText(QStringLiteral("#IDS_UnknownOption_Tip"), m_combo->itemData(index).toString()));
    else
        m_combo->setToolTip(m_combo->itemText(index));
}

// Replaces the choices while the control is in use. The item's limit and hidden values are not
// applied again, so the caller passes the list as it is to be shown. Returns false and changes
// nothing when the variant is not a list.
bool VXComboBox::setOptions(const QVariant &options)
{
    if (!options.canConvert<QVariantList>())
        return false;
    loadItems(options.toList(), QStringList(), QStringList());
    return true;
}

// Selects the option with this value, or shows the value as an unknown entry if no option has it.
// An empty value leaves the selection alone unless MustSelect is "1", which picks the first
// option. The blocker keeps all of this from being reported as a user's choice.
void VXComboBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_combo || !value.isValid())
        return;
    const QSignalBlocker block(m_combo);
    int index = -1;
    // The unknown entry is skipped, so that a value which the options now contain moves to its
    // proper entry and the extra one disappears.
    for (int i = 0; i < m_combo->count(); ++i) {
        if (i != m_unknownIndex && m_combo->itemData(i).toString() == value.toString()) {
            index = i;
            break;
        }
    }
    if (index >= 0) {
        dropUnknown();
        // The index is looked up again because the list has just been changed by the removal.
        index = m_combo->findData(value.toString());
    } else if (!value.toString().isEmpty()) {
        index = showUnknown(value.toString());
    } else if (m_mustSelect) {
        index = 0;
    }
    // The upper check covers MustSelect on an empty combo, where index 0 does not exist.
    if (index >= 0 && index < m_combo->count()) {
        m_combo->setCurrentIndex(index);
        showToolTip(index);
    }
}

// The result is the raw option value, for an unknown entry the value it was made for. It is an
// invalid variant when nothing is selected.
QVariant VXComboBox::value() const { return m_combo ? m_combo->currentData() : QVariant(); }

QVariant VXComboBox::text() const { return m_combo ? QVariant(m_combo->currentText()) : QVariant(); }

// ---- line edit, text edit -------------------------------------------------------------

QWidget *VXLineEdit::widget() const { return m_edit; }

// Creates and configures the edit for both the plain line edit and the regular expression edit,
// which passes its own container as parent. It must run before anything touches m_edit.
void VXLineEdit::setUpEdit(QWidget *parent)
{
    m_edit = new LineEditEx(parent);
    m_edit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_edit->setMinimumWidth(140);
    forEachAttribute(m_item, [this](const QString &n, const QString &v) {
        // A length of 0 (or no number, as a reader's switch answering for a length) would
        // refuse every keystroke: no limit then.
        if ((n == QLatin1String("maxlength") || n == QLatin1String("maximum")) && v.toInt() > 0)
            m_edit->setMaxLength(v.toInt());
        else if (n == QLatin1String("emptytip"))
            m_edit->setPlaceholderText(v);
        else if (n == QLatin1String("readonly"))
            m_edit->setReadOnly(v == QLatin1String("1"));
        else if (n == QLatin1String("password"))
            m_edit->setEchoMode(QLineEdit::Password);
        else if (n == QLatin1String("regexp"))
            m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(v), m_edit));
        else if (n == QLatin1String("inputmask") && !v.isEmpty())
            m_edit->setLengthCheck(v, true);
    });
    // Filled before textChanged is connected, so the starting text is not sent back as a change.
    setValue(m_item ? m_item->value : QVariant());
    // Text set by the page goes out at once; typed text when its edit is finished.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // This handler takes only text set by code. While the user types it stays silent, and the
        // watcher below reports the finished edit instead.
        if (isTyping() || !m_edit->checkLength(text))
            return;
        updateLabel(value());
        notifyValueChanged(false);
    });
    // With idle set, text that fails checkLength() is answered with false and neither reported nor
    // refused. Otherwise refuseLength() has the last word; a refused text has already been
    // replaced, so it is answered with true but not reported.
    editCommit()->watch({m_edit.data()}, m_edit, [this](bool idle) {
        if (idle && !m_edit->checkLength(m_edit->text()))
            return false;
        if (refuseLength(m_edit->text()))
            return true;
        notifyValueChanged(false);
        return true;
    });
}

// Writes the two outputs only on success. A missing item, a limit in another form or a reversed
// range such as "10-0" means that no length rule applies.
bool VXLineEdit::lengthRange(int *minimum, int *maximum) const
{
    // The device's settings list of a text setting is the range of its length ("0-10").
    static const QRegularExpression range(QStringLiteral("^(\\d{1,9})-(\\d{1,9})$"));
    // At most nine digits are matched per bound, so the largest, 999999999, still fits an int and
    // toInt() cannot overflow.
    const QRegularExpressionMatch m = range.match(m_item ? m_item->limit.trimmed() : QString());
    if (!m.hasMatch() || m.captured(1).toInt() > m.captured(2).toInt())
        return false;
    *minimum = m.captured(1).toInt();
    *maximum = m.captured(2).toInt();
    return true;
}

// Returns true if the text was refused and the field put back. Length is counted in UTF-8 bytes,
// not characters: with a limit of "0-10", six letters "é" make 12 bytes and are refused although
// only six characters are visible.
bool VXLineEdit::refuseLength(const QString &text)
{
    int lo = 0, hi = 0;
    // The length the device counts: the bytes it is sent.
    const int length = int(text.toUtf8().size());
    if (!lengthRange(&lo, &hi) || (length >= lo && length <= hi))
        return false;
    // m_item can be used unchecked here, since lengthRange() succeeds only with an item whose
    // limit holds a range.
    const QString name = tr_(m_item->displayName);
    // All values go into one arg() call, which fills the placeholders in a single pass. With
    // chained calls, a "%2" inside the typed text would be taken for a placeholder.
    const QString message = tr_("#IDS_Text_LengthOutOfRange")
                                .arg(name, maskedText(text), QString::number(length), QString::number(lo),
                                     QString::number(hi));
    // As a refused number: nothing is sent, the field shows the value from before the typing.
    {
        // Putting the old text back changes the edit, and the blocker keeps that change from being
        // reported.
        VXNotifyBlocker block(this);
        setValue(editCommit()->startValue());
    }
    ToastLabel::toast(m_edit->window(), message, 3000, 12);
    return true;
}

bool VXLineEdit::init(QWidget *parent)
{
    setUpEdit(parent);
    return VXControlBase::init(parent);
}

// Equal text is not written again, because setText() would move the cursor to the end and clear
// the undo history.
void VXLineEdit::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    // An empty device value clears the edit too; stale text would later be sent.
    if (m_edit && value.isValid() && value.toString() != m_edit->text())
        m_edit->setText(value.toString());
}

QVariant VXLineEdit::value() const { return m_edit ? QVariant(m_edit->text()) : QVariant(); }

bool VXRegularExpressionEdit::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_container);
    layout->setAlignment(Qt::AlignRight);
    layout->setContentsMargins(0, 0, 0, 0);
    // setUpEdit() creates m_edit, so it has to come before the edit is added to the layout; the
    // container is its parent so that edit and button move and vanish together.
    setUpEdit(m_container);
    layout->addWidget(m_edit);
    auto *button = new QPushButton(m_container);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedWidth(24);
    button->setProperty("vxButton", QStringLiteral("flat"));
    VXIconHelper::setIcon(button, 0xf040, 16);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &VXRegularExpressionEdit::openBuilder);
    return VXControlBase::init(parent);
}

// The present text is validated before the dialog opens, so a broken expression is shown as a
// message and never loaded into the builder. An accepted result is written with setText() and
// takes the same path as other text changes, including the textChanged handler.
void VXRegularExpressionEdit::openBuilder()
{
    QString message;
    int offset = -1;
    if (!RegExpDialog::validateRegExp(m_edit->text(), message, offset)) {
        WMessageBox::showMessage(tr_("#IDS_Tips"), message,
                                 tr_("#IDS_MessageBox_OK"), 350);
        // An offset of -1 means the validator named no position. Otherwise the cursor is placed
        // one before the reported offset but not below 0: offset 5 gives position 4, offset 0
        // stays at 0.
        if (offset != -1) {
            m_edit->setFocus(Qt::OtherFocusReason);
            m_edit->setCursorPosition(qMax(0, offset - 1));
        }
        return;
    }
    RegExpDialog dlg;
    dlg.setRegExp(m_edit->text());
    if (dlg.exec() == QDialog::Accepted)
        m_edit->setText(dlg.regExp());
}

QWidget *VXTextEdit::widget() const { return m_edit; }

bool VXTextEdit::init(QWidget *parent)
{
    m_edit = new QTextEdit(parent);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setFixedHeight(60);
    m_edit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_edit->setMinimumWidth(200);
    m_edit->setAcceptRichText(false);
    bool limitSet = false;
    // "maxlength" takes precedence over "maximum" in whichever order they come: it overwrites an
    // earlier "maximum", and limitSet makes a later one ignored.
    forEachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("maxlength")) {
            m_limit = v.toInt();
            limitSet = true;
        } else if (n == QLatin1String("maximum") && !limitSet) {
            m_limit = v.toInt();
            limitSet = true;
        } else if (n == QLatin1String("emptytip")) {
            m_edit->setPlaceholderText(v);
        } else if (n == QLatin1String("readonly")) {
            m_edit->setReadOnly(v == QLatin1String("1"));
        }
    });
    // This happens before textChanged is connected, so the starting text is neither cut to the
    // limit nor reported. Text set later passes through the handler like typed text.
    setValue(m_item ? m_item->value : QVariant());
    connect(m_edit, &QTextEdit::textChanged, this, [this] {
        const QString text = m_edit->toPlainText();
        // QTextEdit has no length limit of its own, so longer text is cut after the fact: with a
        // limit of 5, "abcdef" becomes "abcde". A limit of 0 or less means none. The blocker stops
        // setPlainText() from calling this handler again.
        if (m_limit > 0 && m_limit < text.length()) {
            const QSignalBlocker block(m_edit);
            m_edit->setPlainText(text.left(m_limit));
            // setPlainText() puts the cursor at the start, where the next typed letter would land.
            m_edit->moveCursor(QTextCursor::End);
            return;
        }
        notifyValueChanged(false);
    });
    return VXControlBase::init(parent);
}

void VXTextEdit::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (m_edit && value.isValid())
        m_edit->setPlainText(value.toString());
}

QVariant VXTextEdit::value() const { return m_edit ? QVariant(m_edit->toPlainText()) : QVariant(); }

// ---- radio buttons --------------------------------------------------------------------

QWidget *VXRadioButton::widget() const { return m_container; }

// Unlike the check boxes, the group is exclusive, hidden values are left out and the default
// RowCount is 1, which stacks the buttons in one column. An explicit RowCount of 0 puts them in
// one row.
bool VXRadioButton::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *grid = new QGridLayout(m_container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    QButtonGroup *group = buildButtonGrid(m_container, true, intAttribute(this, QStringLiteral("RowCount"), 1),
                                          m_item, itemHiddenValues(m_item), true);
    setValue(m_item ? m_item->value : QVariant());
    connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            [this] { notifyValueChanged(true); }, Qt::DirectConnection);
    return VXControlBase::init(parent);
}

// An empty value is ignored and the present choice stays, whereas the check boxes treat it as a
// new, empty selection.
void VXRadioButton::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_container || !value.isValid() || value.toString().isEmpty())
        return;
    checkButtonNamed<QRadioButton>(m_container, value.toString());
}

// No checked button gives an empty string; an invalid variant means the control has not been
// built.
QVariant VXRadioButton::value() const
{
    if (!m_container)
        return QVariant();
    const QRadioButton *b = checkedButton<QRadioButton>(m_container);
    return b ? b->objectName() : QString();
}

QVariant VXRadioButton::text() const
{
    if (!m_container)
        return QVariant();
    const QRadioButton *b = checkedButton<QRadioButton>(m_container);
    return b ? b->text() : QString();
}

// ---- spin boxes, range boxes ----------------------------------------------------------

bool limitRange(const _tagVXPropertyItem *item, QString *minimum, QString *maximum)
{
    // Returns the bounds as text, so that whole-number and decimal controls can each convert them
    // in their own way. The outputs stay untouched when the result is false; a true result does
    // not promise that the texts are numbers or in order.
    if (!item || item->limit.isEmpty())
        return false;
    // Only the part before the first underscore is read as the range.
    const QString text = item->limit.section(QLatin1Char('_'), 0, 0);
    // A negative bound has a minus of its own: "-10-10" and "-10|10" are ranges too.
    static const QRegularExpression dashed(QStringLiteral("^\\s*(-?[0-9.eE+]+)\\s*-\\s*(-?[0-9.eE+]+)\\s*$"));
    // The sign belongs to the number and the dash between them is the separator: "-10-10" gives
    // -10 and 10, "-10--5" gives -10 and -5. "5|20" does not match and is split at the bar below.
    const QRegularExpressionMatch m = dashed.match(text);
    if (m.hasMatch()) {
        *minimum = m.captured(1);
        *maximum = m.captured(2);
        return true;
    }
    QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() != 2)
        parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return false;
    *minimum = parts.at(0);
    *maximum = parts.at(1);
    return true;
}

namespace {

template<class Box>
void styleSpin(Box *box, int minWidth)
{
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    box->setMinimumWidth(minWidth);
}

} // namespace

// Tells a parity word from a numeric range, since the item's limit can hold either.
bool isParityText(const QString &text)
{
    return text.compare(QLatin1String("Odd"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("Even"), Qt::CaseInsensitive) == 0;
}

// Corrects downwards by one: with "Odd" 4 becomes 3, with "Even" 7 becomes 6. Any other parity
// text leaves the number alone. Testing the remainder against 0 and not 1 matters for negative
// numbers, as -3 % 2 is -1.
qint64 correctedParity(qint64 v, const QString &parity)
{
    const bool odd = (v % 2) != 0;
    if ((parity.compare(QLatin1String("Odd"), Qt::CaseInsensitive) == 0 && !odd)
        || (parity.compare(QLatin1String("Even"), Qt::CaseInsensitive) == 0 && odd))
        return v - 1;
    return v;
}

// The result says whether the box really moved. In a box with minimum 4 and parity "Odd", 4 is
// corrected to 3, the box holds it at 4, and the answer is false.
bool applyParity(SpinBoxEx *box, const QString &parity)
{
    const int v = box->value();
    const qint64 corrected = correctedParity(v, parity);
    if (corrected != v) {
        box->setValue(int(corrected));
        return box->value() != v;
    }
    return false;
}

// Whole numbers are read directly, so large ones keep all their digits. Other notations go through
// double and lose their fraction: "1e3" gives 1000 and "2.7" gives 2. Values from 9.0e18 up,
// infinities and NaN are rejected, because converting them to qint64 could overflow or is
// undefined.
bool limitNumber(const QString &text, qint64 *number)
{
    bool ok = false;
    const QString t = text.trimmed();
    *number = t.toLongLong(&ok);
    if (ok)
        return true;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::abs(d) >= 9.0e18)
        return false;
    *number = qint64(d);
    return true;
}

// Limits beyond the int range stop at its end instead of wrapping: "4000000000" becomes
// 2147483647. Text that is no number gives 0.
int saturatedInt(const QString &text)
{
    qint64 n = 0;
    if (!limitNumber(text, &n))
        return 0;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), n, std::numeric_limits<int>::max()));
}

// init() creates exactly one of the two boxes, and the methods below use whichever exists.
QWidget *VXSpinBox::widget() const
{
    if (m_spin)
        return m_spin;
    return m_wide;
}

// One connection set for either box: typed numbers go out when finished, the parity is
// corrected first, and a step keeps the focus in the box.
template<class Box, class Num>
void VXSpinBox::wire(Box *box)
{
    // Qt calls slots in the order they were connected, so this correction must be connected before
    // the watcher is attached.
    if (!m_parity.isEmpty())
        connect(box, &Box::editingFinished, this, [this, box] {
            const qint64 v = qint64(std::llround(box->value()));
            const qint64 corrected = correctedParity(v, m_parity);
            if (corrected != v)
                box->setValue(Num(corrected));
        });
    // After the parity correction, so that a typed number goes out once, corrected.
    editCommit()->watch(box);
    // The item's value goes in before valueChanged is connected, so loading a page does not report
    // it as a change.
    setValue(m_item ? m_item->value : QVariant());
    connect(box, QOverload<Num>::of(&Box::valueChanged), this, [this, box] {
        if (isTyping() && !m_parity.isEmpty())
            return; // the finished edit sends the corrected number
        // A step or finished edit in the box keeps the focus there; one finished by the focus
        // leaving must not pull it back.
        const bool focused = box->hasFocus();
        // The focus was read beforehand because the handlers of this report may move it.
        notifyValueChanged(true);
        if (focused && widget())
            widget()->setFocus(Qt::OtherFocusReason);
    });
}

// Settles the range, step and parity first, then creates either an int box or, if a given bound
// does not fit an int, a double box restricted to whole numbers. The choice is final: setLimit()
// later works on the box made here. A maximum of 100 gives the int box, one of 4000000000 the wide
// one.
bool VXSpinBox::init(QWidget *parent)
{
    // The range as the page and the reader give it, read whole before a box is chosen: an
    // int box would make 0 of a maximum such as 4000000000 and hold the reader's value at 0.
    bool hasLow = false, hasHigh = false;
    qint64 low = 0, high = 0;
    int step = 1;
    forEachAttribute(m_item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum")) {
            hasLow = true;
            if (!limitNumber(v, &low))
                low = 0;
        } else if (n == QLatin1String("maximum")) {
            hasHigh = true;
            if (!limitNumber(v, &high))
                high = 0;
        } else if (n == QLatin1String("step")) {
            step = saturatedInt(v);
        } else if (n == QLatin1String("limit")) {
            m_parity = v;
        }
    });
    // Page files carry the parity in the item's Limit, which the reader keeps apart.
    if (m_parity.isEmpty() && m_item && isParityText(m_item->limit))
        m_parity = m_item->limit;
    // A range in the item's limit replaces the attribute bounds, both of them. A bound that cannot
    // be read counts as 0.
    QString lo, hi;
    if (limitRange(m_item, &lo, &hi)) {
        hasLow = hasHigh = true;
        if (!limitNumber(lo, &low))
            low = 0;
        if (!limitNumber(hi, &high))
            high = 0;
    }
    // Only bounds that were actually given take part in the choice; otherwise low and high merely
    // hold their starting 0.
    if ((hasLow && !DoubleSpinBoxEx::fitsInt(low)) || (hasHigh && !DoubleSpinBoxEx::fitsInt(high))) {
        // The substitutes 0 and 99 for missing bounds are the default range of a Qt spin box,
        // which the int box below keeps by not being given any.
        m_wide = DoubleSpinBoxEx::wholeNumbers(parent, hasLow ? low : 0, hasHigh ? high : 99, step);
        m_wide->setObjectName(QStringLiteral("wideSpinBox"));
        m_wide->clear();
        styleSpin(m_wide.data(), 100);
        setWidgetHeightLimits(m_wide, 0, 28);
        wire<DoubleSpinBoxEx, double>(m_wide);
        return VXControlBase::init(parent);
    }
    m_spin = new SpinBoxEx(parent);
    m_spin->clear();
    styleSpin(m_spin.data(), 100);
    setWidgetHeightLimits(m_spin, 0, 28);
    // The range must be in place before wire() sets the value: under the default maximum of 99, a
    // stored 500 would be held at 99.
    if (hasLow)
        m_spin->setMinimum(int(low));
    if (hasHigh)
        m_spin->setMaximum(int(high));
    m_spin->setSingleStep(step);
    wire<SpinBoxEx, int>(m_spin);
    return VXControlBase::init(parent);
}

// An empty value keeps the present number. Text that is no number becomes 0, which the box then
// holds within its range.
void VXSpinBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!value.isValid() || value.toString().isEmpty())
        return;
    if (m_spin) {
        m_spin->setValue(value.toString().toInt());
    } else if (m_wide) {
        qint64 n = 0;
        m_wide->setValue(limitNumber(value.toString(), &n) ? double(n) : 0.0);
    }
}

QVariant VXSpinBox::value() const
{
    if (m_spin)
        return QVariant(QString::number(m_spin->value()));
    if (m_wide)
        return QVariant(QString::number(m_wide->wholeValue()));
    return QVariant();
}

// Takes a new bound while the page is open. A text without a number is ignored here, whereas
// init() turns it into 0, and keys other than Minimum and Maximum have no effect.
void VXSpinBox::setLimit(const QString &key, const QVariant &value)
{
    qint64 n = 0;
    if (!limitNumber(value.toString(), &n))
        return;
    const bool maximum = key.compare(QLatin1String("Maximum"), Qt::CaseInsensitive) == 0;
    if (!maximum && key.compare(QLatin1String("Minimum"), Qt::CaseInsensitive) != 0)
        return;
    // Moving a bound past the current number makes the box adjust that number, and this change is
    // then reported through valueChanged. The int box was chosen in init() and cannot become wide,
    // so a bound outside its range is cut to the int limits.
    if (m_wide) {
        maximum ? m_wide->setMaximum(double(n)) : m_wide->setMinimum(double(n));
    } else if (m_spin) {
        const int bound = int(qBound<qint64>(std::numeric_limits<int>::min(), n, std::numeric_limits<int>::max()));
        maximum ? m_spin->setMaximum(bound) : m_spin->setMinimum(bound);
    }
}

void VXSpinBox::setEnabled(bool enabled)
{
    if (QWidget *w = widget())
        w->setEnabled(enabled);
}

QWidget *VXDoubleSpinBox::widget() const { return m_spin; }

bool VXDoubleSpinBox::init(QWidget *parent)
{
    m_spin = new DoubleSpinBoxEx(parent);
    m_spin->clear();
    editCommit()->watch(m_spin);
    styleSpin(m_spin.data(), 100);
    setWidgetHeightLimits(m_spin, 0, 28);
    forEachAttribute(m_item, [this](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum"))
            m_spin->setMinimum(v.toDouble());
        else if (n == QLatin1String("maximum"))
            m_spin->setMaximum(v.toDouble());
        else if (n == QLatin1String("step"))
            m_spin->setSingleStep(v.toDouble());
        else if (n == QLatin1String("decimals"))
            m_spin->setDecimals(v.toInt());
    });
    // A range in the item's limit overrides the minimum and maximum set from the attributes.
    QString lo, hi;
    if (limitRange(m_item, &lo, &hi)) {
        m_spin->setMinimum(lo.toDouble());
        m_spin->setMaximum(hi.toDouble());
    }
    setValue(m_item ? m_item->value : QVariant());
    connect(m_spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] {
        const bool focused = m_spin->hasFocus();
        notifyValueChanged(true);
        if (focused && m_spin)
            m_spin->setFocus(Qt::OtherFocusReason);
    });
    return VXControlBase::init(parent);
}

// The comparison uses the same six-digit format as value(), so a text that came from this control
// does not set the box again.
void VXDoubleSpinBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_spin || !value.isValid() || value.toString().isEmpty())
        return;
    if (value.toString() != QString::number(m_spin->value(), 'g', 6))
        m_spin->setValue(value.toString().toDouble());
}

QVariant VXDoubleSpinBox::value() const
{
    return m_spin ? QVariant(QString::number(m_spin->value(), 'g', 6)) : QVariant();
}

// The text must be a number, otherwise the bounds stay as they are; as in the whole-number box,
// the key is compared without regard to letter case.
void VXDoubleSpinBox::setLimit(const QString &key, const QVariant &value)
{
    bool ok = false;
    const double n = value.toString().toDouble(&ok);
    if (!m_spin || !ok)
        return;
    if (key.compare(QLatin1String("Maximum"), Qt::CaseInsensitive) == 0)
        m_spin->setMaximum(n);
    else if (key.compare(QLatin1String("Minimum"), Qt::CaseInsensitive) == 0)
        m_spin->setMinimum(n);
}

namespace {

// Builds the two boxes side by side with a dash after the first. The maximum passed in is only a
// starting limit that attributes may replace. The object names "From" and "To" are how rangeEnds()
// finds the boxes later, so they must not change on one side alone.
template<class Box, class Num>
QWidget *buildRange(QWidget *parent, Num maximum)
{
    auto *container = new QWidget(parent);
    setWidgetHeightLimits(container, 0, 28);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const char *name : {"From", "To"}) {
        auto *box = new Box;
        styleSpin(box, 75);
        box->setObjectName(QLatin1String(name));
        box->setMaximum(maximum);
        box->clear();
        layout->addWidget(box);
        if (name[0] == 'F') {
            auto *dash = new QLabel(QStringLiteral(" - "));
            dash->setMaximumWidth(20);
            layout->addWidget(dash);
        }
    }
    return container;
}

// The "From" and "To" boxes of a range container; null ones when it has none.
template<class Box>
std::pair<Box *, Box *> rangeEnds(const QWidget *container)
{
    // Both pointers are null without a container, so value() of a control that was never built
    // ends in an invalid variant.
    if (!container)
        return { nullptr, nullptr };
    return { container->findChild<Box *>(QStringLiteral("From")),
             container->findChild<Box *>(QStringLiteral("To")) };
}

// Expects exactly two parts, such as "5|20"; anything else leaves both boxes as they are. The
// parts are read as double for both kinds of box, so an int box drops a fraction.
template<class Box>
void setRangeText(QWidget *container, const QVariant &value)
{
    if (!container || !value.isValid() || value.toString().isEmpty())
        return;
    const QStringList parts = value.toString().split(QLatin1Char('|'));
    const auto [from, to] = rangeEnds<Box>(container);
    if (parts.size() != 2 || !from || !to)
        return;
    to->setValue(parts.at(1).toDouble());
    from->setValue(parts.at(0).toDouble());
}

// Connects both boxes to the control. When an edit finishes, a refused number ends the handler,
// then the optional correction runs, and only then is the value reported, so the report carries
// the corrected number. The container must hold both boxes, since the pointers are not checked.
template<class Box, class Num>
void connectRange(VXControlBase *control, QWidget *container, const std::function<void(Box *)> &onFinished)
{
    Box *from = nullptr;
    Box *to = nullptr;
    // Plain variables are filled with std::tie because a lambda cannot capture structured bindings
    // in C++17, and the last connection captures "to".
    std::tie(from, to) = rangeEnds<Box>(container);
    for (Box *box : {from, to}) {
        QObject::connect(box, &Box::editingFinished, control, [control, box, onFinished] {
            if (control->editCommit()->isRefused())
                return; // a number outside the range was typed; the box kept its value
            if (onFinished)
                onFinished(box);
            control->notifyValueChanged(true);
        });
        // After the report above, so that a finished edit is reported once.
        control->editCommit()->watch(box);
    }
    // Keeps the range from being reversed: if From goes to 8 while To shows 5, To gets the minimum
    // 8 and rises to 8. This adjustment is not reported by itself; the report comes with the
    // finished edit.
    QObject::connect(from, QOverload<Num>::of(&Box::valueChanged), control, [to](Num v) {
        to->setMinimum(v);
        if (to->value() < v)
            to->setValue(v);
    });
}

// Applies each attribute to both boxes. A box that is not a QSpinBox is taken to be a
// QDoubleSpinBox, which holds for the containers that buildRange() makes. Parity makes sense only
// for whole numbers, so isDouble leaves it unset.
void applyRangeAttributes(const _tagVXPropertyItem *item, QWidget *container, QString *parity, bool isDouble)
{
    forEachAttribute(item, [&](const QString &n, const QString &v) {
        for (QAbstractSpinBox *box : container->findChildren<QAbstractSpinBox *>()) {
            auto *ib = qobject_cast<QSpinBox *>(box);
            auto *db = qobject_cast<QDoubleSpinBox *>(box);
            if (n == QLatin1String("minimum"))
                ib ? ib->setMinimum(saturatedInt(v)) : db->setMinimum(v.toDouble());
            else if (n == QLatin1String("maximum"))
                ib ? ib->setMaximum(saturatedInt(v)) : db->setMaximum(v.toDouble());
            else if (n == QLatin1String("step"))
                ib ? ib->setSingleStep(saturatedInt(v)) : db->setSingleStep(v.toDouble());
        }
        if (n == QLatin1String("limit") && !isDouble)
            *parity = v;
    });
}

} // namespace

QWidget *VXRangeBox::widget() const { return m_container; }

bool VXRangeBox::init(QWidget *parent)
{
    m_container = buildRange<SpinBoxEx, int>(parent, 9999);
    applyRangeAttributes(m_item, m_container, &m_parity, false);
    if (m_parity.isEmpty() && m_item && isParityText(m_item->limit))
        m_parity = m_item->limit;
    connectRange<SpinBoxEx, int>(this, m_container, [this](SpinBoxEx *box) { applyParity(box, m_parity); });
    // Set after connectRange(), so that the starting From value already raises the minimum of To.
    // That causes no extra report, because the connections there report only finished edits.
    setValue(m_item ? m_item->value : QVariant());
    return VXControlBase::init(parent);
}

void VXRangeBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    setRangeText<SpinBoxEx>(m_container, value);
}

QVariant VXRangeBox::value() const
{
    const auto [from, to] = rangeEnds<SpinBoxEx>(m_container);
    if (!from || !to)
        return QVariant();
    return QStringLiteral("%1|%2").arg(from->value()).arg(to->value());
}

// Only the maximum can be changed afterwards, and it applies to both boxes. The text is checked
// first, because saturatedInt() would turn an unreadable one into 0 and close the range.
void VXRangeBox::setLimit(const QString &key, const QVariant &value)
{
    qint64 n = 0;
    if (!m_container || !limitNumber(value.toString(), &n)
        || key.compare(QLatin1String("Maximum"), Qt::CaseInsensitive) != 0)
        return;
    for (SpinBoxEx *box : m_container->findChildren<SpinBoxEx *>())
        box->setMaximum(saturatedInt(value.toString()));
}

QWidget *VXDoubleRangeBox::widget() const { return m_container; }

bool VXDoubleRangeBox::init(QWidget *parent)
{
    m_container = buildRange<DoubleSpinBoxEx, double>(parent, 9999.99);
    QString unused;
    applyRangeAttributes(m_item, m_container, &unused, true);
    // Decimal ranges have no parity to correct, so no callback is passed and connectRange() skips
    // that step.
    connectRange<DoubleSpinBoxEx, double>(this, m_container, nullptr);
    setValue(m_item ? m_item->value : QVariant());
    return VXControlBase::init(parent);
}

void VXDoubleRangeBox::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    setRangeText<DoubleSpinBoxEx>(m_container, value);
}

QVariant VXDoubleRangeBox::value() const
{
    const auto [from, to] = rangeEnds<DoubleSpinBoxEx>(m_container);
    if (!from || !to)
        return QVariant();
    return QStringLiteral("%1|%2").arg(from->value(), 0, 'g', -1).arg(to->value(), 0, 'g', -1);
}

// ---- toggles, address -----------------------------------------------------------------

void VXSliderScale::configure(const _tagVXPropertyItem *item, QSlider *slider)
{
    // Minimum, maximum and step go to the slider as they stand, so they count slider positions and
    // are not divided by Multiple.
    forEachAttribute(item, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("minimum"))
            slider->setMinimum(saturatedInt(v));
        else if (n == QLatin1String("maximum"))
            slider->setMaximum(saturatedInt(v));
        else if (n == QLatin1String("step"))
            slider->setSingleStep(saturatedInt(v));
        else if (n == QLatin1String("multiple"))
            multiple = v.toInt();
        else if (n == QLatin1String("remainder"))
            remainder = v.toInt();
    });
    // The position is the value divided by Multiple: below 1 is meaningless and 0 would crash.
    multiple = qMax(1, multiple);
}

QWidget *VXToggleButtonPrivate::widget() const { return m_toggle; }

// Only a list of exactly two options is used, the first for off and the second for on. They must
// be set before setValue(), which compares the value with the data of the on side.
bool VXToggleButtonPrivate::init(QWidget *parent)
{
    m_toggle = new ToggleButton(parent);
    applyToggleButtonStyle(m_toggle);
    m_toggle->setFixedWidth(72);
    m_toggle->setMaximumHeight(28);
    if (m_item && !m_item->stringList.isEmpty()) {
        QVariantList options;
        parseStringList(m_item->stringList, &options);
        if (options.size() == 2) {
            const VXFeatureInfo off = toFeatureInfo(options.at(0));
            const VXFeatureInfo on = toFeatureInfo(options.at(1));
            m_textOff = off.text.toString();
            m_textOn = on.text.toString();
            m_toggle->setText(m_textOff, m_textOn);
            m_toggle->setUserData(off.value, on.value);
        }
    }
    setValue(m_item ? m_item->value : QVariant());
    connect(m_toggle, &ToggleButton::checkedChanged, this, [this] { notifyValueChanged(true); });
    // A click is passed on separately with the item's id, in addition to the change report above.
    connect(m_toggle, &ToggleButton::checkedClick, this, [this] {
        if (m_item)
            notifyExtend(m_item->id);
    });
    return VXControlBase::init(parent);
}

// Any non-empty value other than the on data switches the toggle off: with "0" and "1" as data,
// "1" is on and "2" is off. The blocker keeps the switch from being reported.
void VXToggleButtonPrivate::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_toggle || !value.isValid() || value.toString().isEmpty())
        return;
    const QSignalBlocker block(m_toggle);
    m_toggle->setChecked(value.toString() == m_toggle->userDataOn());
}

QVariant VXToggleButtonPrivate::value() const
{
    return m_toggle ? QVariant(m_toggle->currentUserData()) : QVariant();
}

QVariant VXToggleButtonPrivate::text() const
{
    return m_toggle ? QVariant(m_toggle->isChecked() ? m_textOn : m_textOff) : QVariant();
}

QWidget *VXToggleSlider::widget() const { return m_container; }

bool VXToggleSlider::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *slider = new SliderEx;
    slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    slider->setMinimumWidth(150);
    slider->setOrientation(Qt::Horizontal);
    slider->setSingleStep(1);
    m_scale.configure(m_item, slider);
    layout->addWidget(slider);
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(30);
    layout->addWidget(label);
    auto *toggle = new ToggleButton(parent);
    toggle->setFixedSize(60, 20);
    toggle->setChecked(true);
    layout->addWidget(toggle);
    // The label is filled here because setValue() returns early for an empty value and would leave
    // it blank.
    label->setText(QString::number(m_scale.valueAt(slider->value())));
    setValue(m_item ? m_item->value : QVariant());
    // While the handle is dragged only the label follows. The value is reported once, when the
    // handle is released, and not for every position on the way.
    connect(slider, &QSlider::valueChanged, this,
            [this, label](int p) { label->setText(QString::number(m_scale.valueAt(p))); });
    connect(slider, &QSlider::sliderReleased, this, [this] { notifyValueChanged(true); });
    connect(toggle, &ToggleButton::checkedChanged, this, [this, slider, label](bool on) {
        slider->setEnabled(on);
        label->setEnabled(on);
        notifyValueChanged(true);
    });
    return VXControlBase::init(parent);
}

// The value is "state|number": "1|40" switches the toggle on and moves the slider to the position
// for 40. A value with fewer than two parts is ignored.
void VXToggleSlider::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_container || !value.isValid() || value.toString().isEmpty())
        return;
    const QStringList parts = value.toString().split(QLatin1Char('|'));
    if (parts.size() < 2)
        return;
    auto *slider = m_container->findChild<SliderEx *>();
    auto *label = m_container->findChild<QLabel *>();
    auto *toggle = m_container->findChild<ToggleButton *>();
    if (slider) {
        // With signals blocked, the handlers from init() do not run, so the label text here and
        // the enabled states below have to be set directly.
        const QSignalBlocker block(slider);
        slider->setValue(m_scale.positionOf(parts.at(1).toInt()));
        // The label shows what value() reports: the snapped value.
        if (label)
            label->setText(QString::number(m_scale.valueAt(slider->value())));
    }
    if (toggle) {
        const bool on = parts.at(0) == QLatin1String("1");
        const QSignalBlocker block(toggle);
        toggle->setChecked(on);
        if (slider)
            slider->setEnabled(on);
        if (label)
            label->setEnabled(on);
    }
}

// The number is calculated from the slider's position, so it can differ from the one last set if
// that lay between two positions. It is given even while the toggle is off, as "0|" and the
// number.
QVariant VXToggleSlider::value() const
{
    auto *slider = m_container ? m_container->findChild<SliderEx *>() : nullptr;
    auto *toggle = m_container ? m_container->findChild<ToggleButton *>() : nullptr;
    if (!slider || !toggle)
        return QVariant();
    return QStringLiteral("%1|%2").arg(toggle->isChecked() ? 1 : 0).arg(m_scale.valueAt(slider->value()));
}

QWidget *VXIPV4::widget() const { return m_edit; }

bool VXIPV4::init(QWidget *parent)
{
    m_edit = new IpEditWidget(parent);
    m_edit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_edit->setMinimumWidth(190);
    m_edit->setEditHeight(28);
    setValue(m_item ? m_item->value : QVariant());
    // An address set by the page goes out at once; typed octets when the edit is finished
    // (moving between the octets is none).
    connect(m_edit, &IpEditWidget::valueChanged, this, [this] {
        if (!isTyping())
            notifyValueChanged(true);
    });
    // The four octet fields are watched as one edit. The callback reports in either case, since
    // value() turns a half-filled address into a complete one.
    editCommit()->watch({m_edit->field(0), m_edit->field(1), m_edit->field(2), m_edit->field(3)}, m_edit,
                        [this](bool) {
                            notifyValueChanged(true);
                            return true;
                        });
    return VXControlBase::init(parent);
}

// An empty value does not clear the address; the fields keep what they show.
void VXIPV4::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (m_edit && value.isValid() && !value.toString().isEmpty())
        m_edit->setText(value.toString());
}

QVariant VXIPV4::value() const
{
    if (!m_edit)
        return QVariant();
    QStringList octets = m_edit->text().split(QLatin1Char('.'));
    for (QString &o : octets) {
        if (o.isEmpty())
            o = QStringLiteral("0");
    }
    return octets.join(QLatin1Char('.'));
}
