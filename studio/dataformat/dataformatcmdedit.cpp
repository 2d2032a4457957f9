/*
 * Lets the user fill in the inputs of one opcode and turns them into command text. setCmd builds
 * one DataFormatLineEdit per palette parameter; editCmdItem does so too and then loads the values
 * of an existing list item. Character and key fields keep their content as a list of codes in
 * m_items and show text derived from it, so the two must change together. eventFilter follows the
 * focus, opens the matching on-screen helper and records in m_focused which field its clicks feed.
 * Add and Update both collect the values through makeCmdInfo, which refuses bad input.
 */
#include "dataformatcmdedit.h"

#include "asciiinputwidget.h"
#include "keyboardwidget.h"
#include "toastlabel.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// Type names as the palette file writes them. The comparison is exact, and a type other than CHAR
// or KEY is edited as plain text.
const QString kChar = QStringLiteral("CHAR");
const QString kKey = QStringLiteral("KEY");
const QString kNum = QStringLiteral("NUM");
const QString kBottom = QStringLiteral("ID_WIDGET_BOTTOM");
} // namespace

// ---- one parameter input ----------------------------------------------------------------

DataFormatLineEdit::DataFormatLineEdit(const DataFormatCmdParam &param, QWidget *parent)
    : QLineEdit(parent), m_param(param)
{
    bool ok = false;
    const int n = param.length.toInt(&ok);
    // -1 means no limit. The count is in items for CHAR and KEY, and in digits for NUM.
    m_maxCount = param.length.isEmpty() || !ok ? -1 : n;
    // Input methods can put in text without a key press, and an item field would then show text
    // that m_items knows nothing of.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::cursorPositionChanged, this, &DataFormatLineEdit::onCursorPositionChanged);
    if (param.type == kNum) {
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[1-9][0-9]+$")), this));
        if (m_maxCount != -1)
            setMaxLength(m_maxCount);
    }
}

bool DataFormatLineEdit::isItemInput() const { return m_param.type == kChar || m_param.type == kKey; }

// An item field returns its codes, not what it shows: A followed by B yields 4142.
QString DataFormatLineEdit::value() const
{
    if (!isItemInput())
        return text();
    QString v;
    for (const Item &i : m_items)
        v += i.code;
    return v;
}

bool DataFormatLineEdit::insertCharCode(const QString &code)
{
    const QString display = DataFormatCmdConfig::codeDisplayText(code);
    if (display.isEmpty())
        return false;
    return insertItem({code.toUpper(), display});
}

bool DataFormatLineEdit::insertKeyCode(const QString &code)
{
    if (code.size() != 4)
        return false;
    return insertItem({code, code});
}

bool DataFormatLineEdit::insertItem(const Item &item)
{
    // A full field gives up its last item instead of refusing. With a limit of 2 and the items A,
    // B, typing C at the end leaves A, C; at the start it leaves C, A.
    if (m_maxCount > 0 && m_items.size() >= m_maxCount)
        m_items.removeLast();
    // The bound matters after removeLast, when m_cursorIndex may lie one past the end.
    const int at = qBound(0, m_cursorIndex, m_items.size());
    m_items.insert(at, item);
    m_cursorIndex = at + 1;
    // Text first, cursor second, because setText moves the cursor to the end.
    updateText();
    updateCursorPosition();
    return true;
}

void DataFormatLineEdit::updateText()
{
    QString t;
    for (const Item &i : qAsConst(m_items))
        t += i.display;
    // Without the blocker, the cursor move in setText would reach onCursorPositionChanged and
    // overwrite m_cursorIndex. Listeners get no textChanged from here either.
    const QSignalBlocker block(this);
    setText(t);
}

void DataFormatLineEdit::updateCursorPosition()
{
    int pos = 0;
    for (int i = 0; i < m_items.size() && i < m_cursorIndex; ++i)
        pos += m_items.at(i).display.size();
    const QSignalBlocker block(this);
    setCursorPosition(pos);
}

// Keeps the cursor on item borders. With the items [0x80] and A, position 3 lies inside the first
// item and snaps to its front, index 0, while position 6 is its end, index 1.
void DataFormatLineEdit::onCursorPositionChanged(int, int newPos)
{
    if (!isItemInput())
        return;
    if (newPos <= 0) {
        m_cursorIndex = 0;
    } else {
        int sum = 0;
        m_cursorIndex = m_items.size();
        for (int i = 0; i < m_items.size(); ++i) {
            sum += m_items.at(i).display.size();
            if (sum >= newPos) {
                m_cursorIndex = sum == newPos ? i + 1 : i;
                break;
            }
        }
    }
    updateCursorPosition();
}

void DataFormatLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Item fields handle their keys here and return without calling QLineEdit, whose own editing
    // would change the text behind the back of m_items.
    if (isItemInput()) {
        bool edited = false;
        switch (event->key()) {
        case Qt::Key_Left:
            m_cursorIndex = qMax(0, m_cursorIndex - 1);
            updateCursorPosition();
            return;
        case Qt::Key_Right:
            m_cursorIndex = qMin(m_items.size(), m_cursorIndex + 1);
            updateCursorPosition();
            return;
        case Qt::Key_Home:
            m_cursorIndex = 0;
            updateCursorPosition();
            return;
        case Qt::Key_End:
            m_cursorIndex = m_items.size();
            updateCursorPosition();
            return;
        case Qt::Key_Backspace:
            if (m_cursorIndex > 0 && m_cursorIndex <= m_items.size()) {
                --m_cursorIndex;
                m_items.removeAt(m_cursorIndex);
                edited = true;
            }
            break;
        case Qt::Key_Delete:
            if (m_cursorIndex >= 0 && m_cursorIndex < m_items.size()) {
                m_items.removeAt(m_cursorIndex);
                edited = true;
            }
            break;
        default:
            // Ctrl combinations are left out so that a shortcut inserts nothing. KEY fields ignore
            // typed characters; insertKeyCode fills them.
            if (m_param.type == kChar && !(event->modifiers() & Qt::ControlModifier)) {
                // Printable ASCII only, so the local 8-bit text of the key is its Latin-1 byte.
                const QString t = event->text();
                if (t.size() == 1 && t.at(0).unicode() >= 0x20 && t.at(0).unicode() <= 0x7E)
                    insertCharCode(QStringLiteral("%1").arg(t.at(0).unicode(), 2, 16, QLatin1Char('0')).toUpper());
            }
            return;
        }
        if (edited) {
            updateText();
            updateCursorPosition();
        }
        return;
    }
    // Works out the value before the key is applied, as if the digit were appended: with a maximum
    // of 99, 45 and then 6 would make 456, so the field is set to 99. An empty field or a maximum
    // that is no number skips this.
    if (m_param.type == kNum && !text().isEmpty()) {
        const QString t = event->text();
        bool isNum = false, maxOk = false;
        const int digit = t.size() == 1 && t.at(0).isDigit() ? t.at(0).digitValue() : -1;
        const qlonglong current = text().toLongLong(&isNum);
        const qlonglong max = m_param.max.toLongLong(&maxOk);
        if (digit >= 0 && isNum && maxOk && current * 10 + digit > max) {
            setText(m_param.max);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// ---- the pane -------------------------------------------------------------------------------

DataFormatCmdEdit::DataFormatCmdEdit(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *top = new QWidget(this);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_description = new QLabel(top);
    m_description->setObjectName(QStringLiteral("labelCmdDescription"));
    m_description->setFixedWidth(500);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(60);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setStyleSheet(QStringLiteral("font-size:14px; padding-top:3px;"));
    topLayout->addWidget(m_description);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    m_paramArea = new QWidget(top);
    m_paramArea->setObjectName(QStringLiteral("widgetParams"));
    auto *params = new QVBoxLayout(m_paramArea);
    params->setContentsMargins(0, 0, 0, 0);
    params->setSpacing(10);
    params->setAlignment(Qt::AlignTop);
    right->addWidget(m_paramArea);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_btnUpdate = new QPushButton(tr_("#IDS_Update"), top);
    m_btnAdd = new QPushButton(tr_("#IDS_Add"), top);
    m_btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    for (QPushButton *b : {m_btnUpdate, m_btnAdd}) {
        b->setStyleSheet(VXStyle::qssPrimaryButton);
        b->setFixedSize(100, 30);
        b->hide();
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    topLayout->addLayout(right);
    root->addWidget(top);
    root->addStretch(1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(kBottom);
    bottom->setStyleSheet(QStringLiteral("color:#000000;"));
    bottom->setMinimumHeight(400);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(bottom);

    // Update is connected in editCmdItem instead, because its handler needs the item being edited.
    connect(m_btnAdd, &QPushButton::clicked, this, &DataFormatCmdEdit::onAddClicked);
}

// Rebuilds the pane for cmd; without a palette or an opcode it falls back to the hint and returns
// false. It also undoes the state of an earlier edit, so editCmdItem calls it before loading
// values.
bool DataFormatCmdEdit::setCmd(DataFormatCmdConfig *palette, const QString &cmd)
{
    m_cmd = cmd;
    m_editedItem = nullptr;
    m_btnAdd->hide();
    m_btnUpdate->hide();
    showInputHelper(false, false);
    // The old inputs are about to go, and helper clicks are sent to m_focused, so it must not keep
    // pointing at one.
    m_focused = nullptr;
    // paramLineEdits goes by the children of m_paramArea, so the former rows must be out of it
    // before new ones are added, or inputs and values would not pair up.
    VXUIHelper::clearWidgetLayout(m_paramArea);
    if (!palette || cmd.isEmpty()) {
        m_description->setText(tr_("#IDS_RuleHelper_Tips"));
        return false;
    }
    m_description->setText(tr_("#IDS_RuleHelper") + cmd + QStringLiteral(" - ")
                           + palette->cmdDescription(cmd));
    for (const DataFormatCmdParam &p : palette->cmdParams(cmd))
        m_paramArea->layout()->addWidget(createParamWidget(p));
    const QList<DataFormatLineEdit *> inputs = paramLineEdits();
    if (!inputs.isEmpty())
        inputs.first()->setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget *DataFormatCmdEdit::createParamWidget(const DataFormatCmdParam &param)
{
    auto *row = new QWidget(m_paramArea);
    row->setFixedHeight(30);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto *note = new QLabel(param.note, row);
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    note->setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *edit = new DataFormatLineEdit(param, row);
    edit->setFixedSize(120, 28);
    // The pane sees the field's focus changes through this filter; without it no helper would open
    // and m_focused would stay null.
    edit->installEventFilter(this);
    l->addWidget(note);
    l->addWidget(edit);
    return row;
}

// Inputs come in the order they were created, which is that of the palette parameters; makeCmdInfo
// and editCmdItem pair values with inputs by position. The layout is a child too, and the cast
// passes over it.
QList<DataFormatLineEdit *> DataFormatCmdEdit::paramLineEdits() const
{
    QList<DataFormatLineEdit *> edits;
    for (QObject *child : m_paramArea->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        if (auto *e = qobject_cast<DataFormatLineEdit *>(w))
            edits.append(e);
        else if (auto *found = w->findChild<DataFormatLineEdit *>())
            edits.append(found);
    }
    return edits;
}

// False does not mean unchanged: for an opcode without inputs, or a value count that differs from
// the palette's, the pane has already switched to the opcode but Update stays hidden.
bool DataFormatCmdEdit::editCmdItem(DataFormatCmdConfig *palette, QListWidgetItem *item)
{
    if (!item)
        return false;
    QString cmd;
    QStringList values;
    DataFormatCmdConfig::splitCmdInfo(item->data(Qt::UserRole).toString(), cmd, values);
    if (!setCmd(palette, cmd) || values.isEmpty())
        return false;
    const QList<DataFormatLineEdit *> inputs = paramLineEdits();
    if (inputs.size() != values.size())
        return false;
    for (int i = 0; i < inputs.size(); ++i) {
        DataFormatLineEdit *e = inputs.at(i);
        const QString &v = values.at(i);
        if (e->type() == kChar) {
            // Going through insertCharCode code by code fills m_items as well; setText would
            // change only the visible text.
            for (int p = 0; p < v.size(); p += 2)
                e->insertCharCode(v.mid(p, 2));
        } else if (e->type() == kKey) {
            for (int p = 0; p < v.size(); p += 4)
                e->insertKeyCode(v.mid(p, 4));
        } else {
            e->setText(v);
        }
    }
    m_btnUpdate->show();
    // Drops the handler of an earlier item, or one click would write to both. The new handler
    // keeps the raw item pointer, so the item must live as long as Update can be clicked.
    disconnect(m_btnUpdate, &QPushButton::clicked, this, nullptr);
    connect(m_btnUpdate, &QPushButton::clicked, this, [this, palette, item] { onUpdateClicked(palette, item); });
    m_editedItem = item;
    return true;
}

void DataFormatCmdEdit::refuse()
{
    const QString text = tr_("#IDS_DataFormat_InputUncorrect");
    ToastLabel::toast(this, text, 3000, 12);
    emit inputRefused(text);
}

// Stops at the first bad input, so the user gets one message, and leaves cmdInfo untouched on
// refusal.
bool DataFormatCmdEdit::makeCmdInfo(QString &cmdInfo)
{
    QStringList values;
    for (DataFormatLineEdit *e : paramLineEdits()) {
        const QString v = e->value();
        if (v.isEmpty()) {
            refuse();
            return false;
        }
        // The maximum holds for pasted text too, not only for typed digits.
        if (e->type() == kNum && !e->param().max.isEmpty() && v.toLongLong() > e->param().max.toLongLong()) {
            refuse();
            return false;
        }
        values.append(v);
    }
    // The reader counts both strings of a substitution together, up to 15 characters: the
    // strings must pair off exactly, at most 7 pairs.
    if (m_cmd == QLatin1String("E4")
        && (values.size() != 2 || values.at(0).size() != values.at(1).size() || values.at(0).size() / 2 > 7)) {
        refuse();
        return false;
    }
    cmdInfo = DataFormatCmdConfig::buildCmdInfo(m_cmd, values);
    return true;
}

void DataFormatCmdEdit::onAddClicked()
{
    QString info;
    if (makeCmdInfo(info))
        emit add(info);
}

void DataFormatCmdEdit::onUpdateClicked(DataFormatCmdConfig *palette, QListWidgetItem *item)
{
    QString info;
    if (!makeCmdInfo(info))
        return;
    // The opcode is the first two characters. If the palette has no name for it, the item stays as
    // it was.
    const QString name = palette ? palette->cmdName(info.left(2)) : QString();
    if (!name.isEmpty() && item) {
        item->setText(palette->cmdDisplayText(info));
        // This role holds the command itself, which editCmdItem reads back; the visible text is
        // derived from it, so both change together.
        item->setData(Qt::UserRole, info);
    }
    setCmd(palette, QString());
}

bool DataFormatCmdEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *e = qobject_cast<DataFormatLineEdit *>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            m_focused = e;
            if (e->type() == kChar)
                showInputHelper(true, true);
            else if (e->type() == kKey)
                showInputHelper(true, false);
        } else if (event->type() == QEvent::FocusOut) {
            // A helper has to leave the focus in the field when clicked: losing it clears
            // m_focused, and the click would then insert nothing.
            m_focused = nullptr;
            showInputHelper(false, false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataFormatCmdEdit::showInputHelper(bool show, bool ascii)
{
    if (m_ascii)
        m_ascii->hide();
    if (m_keyboard)
        m_keyboard->hide();
    if (!show)
        return;
    auto *bottom = findChild<QWidget *>(kBottom);
    if (!bottom)
        return;
    if (ascii) {
        // Created on first use and kept. The check also keeps the signal connected just once; a
        // second connection would insert each character twice.
        if (!m_ascii) {
            m_ascii = new AsciiInputWidget(bottom);
            bottom->layout()->addWidget(m_ascii);
            connect(m_ascii, &AsciiInputWidget::clicked, this, &DataFormatCmdEdit::onAsciiClicked);
        }
        m_ascii->show();
    } else {
        if (!m_keyboard) {
            m_keyboard = new KeyboardWidget(bottom);
            bottom->layout()->addWidget(m_keyboard);
            connect(m_keyboard, &KeyboardWidget::clicked, this, &DataFormatCmdEdit::onKeyClicked);
        }
        m_keyboard->show();
    }
}

void DataFormatCmdEdit::onAsciiClicked(int code)
{
    // Up to 255 a code fits two hexadecimal digits, with 10 becoming 0A; 256 would need three.
    if (m_focused && code >= 0 && code <= 255)
        m_focused->insertCharCode(QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
}

// The first argument is not used, and insertKeyCode drops a code that is not four characters long.
void DataFormatCmdEdit::onKeyClicked(const QString &, const QString &realCode)
{
    if (m_focused)
        m_focused->insertKeyCode(realCode);
}
