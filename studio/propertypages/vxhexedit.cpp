#include "vxhexedit.h"
#include "vxeditcommit.h"

#include "asciiinputwidget.h"
#include "propertypageslogging.h"
#include "vxcommoncontrols.h"
#include "vxhextext.h"
#include "vxiconhelper.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"
#include "vxuihelper.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPushButton>
#include <QToolButton>
#include <QRegularExpressionValidator>

using namespace VXHexText;

namespace {

QString settingInputType() { return VXSettings::localSetting(QStringLiteral("cmdInputType")); }

void setTextQuietly(QLineEdit *edit, const QString &text, int cursor)
{
    const QSignalBlocker block(edit);
    // Setting the same text lays all of it out again: with a full field, that is most of a key.
    if (edit->text() != text)
        edit->setText(text);
    if (cursor >= 0)
        edit->setCursorPosition(qMin(cursor, edit->text().size()));
}

} // namespace

// ---- HexLineEdit ----------------------------------------------------------------------

HexLineEdit::HexLineEdit(QWidget *parent) : LineEditEx(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QLineEdit::cursorPositionChanged, this, &HexLineEdit::onCursorPositionChanged);
}

void HexLineEdit::setReferenceText(const QString &text, bool on)
{
    m_reference = text;
    m_referenceOn = on;
    setLengthCheck(text, on);
}

QString HexLineEdit::completeText(const QString &text) const
{
    return complete(text, m_reference, m_referenceOn, QStringLiteral("0"));
}

void HexLineEdit::onCursorPositionChanged(int, int) {}

void HexLineEdit::paste()
{
    const QString insertText = pasteText(QGuiApplication::clipboard()->text(), settingInputType());
    if (insertText.isEmpty())
        return;
    // The hex form goes in as a paste would put it, without lending it to the clipboard:
    // other programs (and clipboard managers) never see the temporary text.
    insert(insertText);
}

void HexLineEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Paste)) {
        paste();
        e->accept();
        return;
    }
    if ((e->modifiers() & Qt::ControlModifier) || e->key() < 0x20 || e->key() > 0x7e || e->text().isEmpty()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    if (m_inputType != QLatin1String("1") && m_inputType != QLatin1String("0"))
        return;
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLength = hasSelectedText() ? selectedText().size() : 0;
    const Edit edit = typeKey(m_inputType, text(), cursorPosition(), selStart, selLength, e->text(), e->key());
    // Streaming the whole line into a dropped message costs more than the key itself.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        if (m_inputType == QLatin1String("1"))
            qCDebug(lcPropertyPages) << "new_text=" << edit.text;
        else
            qCDebug(lcPropertyPages) << "cursorPos=" << edit.cursor
                                     << "key len=" << edit.text.size() - text().size() + selLength;
    }
    setText(edit.text);
    if (edit.cursor >= 0) {
        const QSignalBlocker block(this);
        setCursorPosition(qMin(edit.cursor, text().size()));
    }
}

void HexLineEdit::focusOutEvent(QFocusEvent *e)
{
    const QString completed = completeReference(text(), m_reference, m_referenceOn);
    if (completed != text())
        setText(completed);
    {
        // Leaving the field is not a finished edit.
        const QSignalBlocker block(this);
        QLineEdit::focusOutEvent(e);
    }
    if (settingInputType() == QLatin1String("0")) {
        const QString padded = padOddBeforeLast(text());
        if (padded != text())
            setText(padded);
    }
}

// ---- shared entry ---------------------------------------------------------------------

VXHexEntry::VXHexEntry(QWidget *container, QObject *owner) : QObject(owner)
{
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new HexLineEdit;
    edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button = new QPushButton;
    button->setFixedWidth(30);
    button->setCursor(Qt::PointingHandCursor);
    // Small enough for the glyph to sit inside the 30 px button of a 28 px row.
    VXIconHelper::setIcon(button, 0xf11c, 18);
    button->setProperty("vxButton", QStringLiteral("grey"));
    preview = new LineEditEx;
    preview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    preview->setReadOnly(true);
    preview->setProperty("vxText", QStringLiteral("accent"));
    // A full field is thousands of characters laid out again on every key; hex digits and
    // plain text need no shaping (Qt still shapes scripts that require it).
    for (QLineEdit *line : {static_cast<QLineEdit *>(edit), static_cast<QLineEdit *>(preview)}) {
        QFont font = line->font();
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
        line->setFont(font);
    }
    layout->addWidget(edit, 4);
    layout->addWidget(button);
    layout->addWidget(preview, 3);
    inputType = settingInputType();
    edit->setInputType(inputType);
}

void VXHexEntry::setMaxBytes(int bytes)
{
    maxBytes = bytes;
    const int length = maxLength(inputType, bytes);
    if (length > 0)
        edit->setMaxLength(length);
}

void VXHexEntry::show(const QString &text)
{
    const QString form = displayForm(inputType, text);
    setTextQuietly(edit, form, edit->cursorPosition());
    shownText = edit->text();
    updatePreview();
}

void VXHexEntry::updatePreview()
{
    if (secret && preview) {
        preview->clear();
        return;
    }
    if (edit && preview)
        preview->setText(VXHexText::preview(inputType, edit->text(), true));
}

void VXHexEntry::switchInputType(const QString &type)
{
    inputType = type;
    edit->setInputType(type);
    const int length = maxLength(type, maxBytes);
    if (length > 0)
        edit->setMaxLength(length);
    setTextQuietly(edit, regroup(type, edit->text()), -1);
    shownText = edit->text();
    updatePreview();
}

// ---- VXHexEdit ------------------------------------------------------------------------

bool VXHexEdit::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setMaximumWidth(350);
    setWidgetHeightLimits(m_container, 0, 28);
    QSizePolicy policy = m_container->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Fixed);
    m_container->setSizePolicy(policy);
    m_entry = new VXHexEntry(m_container, this);
    forEachAttribute(m_item, [this](const QString &n, const QString &v) {
        if (n == QLatin1String("maxlength")) {
            m_entry->setMaxBytes(v.toInt());
        } else if (n == QLatin1String("emptytip")) {
            m_entry->edit->setPlaceholderText(v);
        } else if (n == QLatin1String("readonly")) {
            m_entry->edit->setReadOnly(v == QLatin1String("1"));
            m_entry->button->setEnabled(v != QLatin1String("1"));
        } else if (n == QLatin1String("inputmask") && !v.isEmpty()) {
            m_entry->edit->setReferenceText(v, true);
        }
    });
    setValue(m_item ? m_item->value : QVariant());
    connect(m_entry->edit, &QLineEdit::textChanged, this, &VXHexEdit::onTextChanged);
    // Typed digits go out when the edit is finished; a pause on an odd digit count waits.
    editCommit()->watch({m_entry->edit}, m_entry->edit, [this](bool idle) {
        if (idle && digitsOnly(m_entry->edit->text()).size() % 2)
            return false;
        onEditingFinished();
        return true;
    });
    connect(m_entry->button, &QPushButton::clicked, this, &VXHexEdit::openEditor);
    connect(VXSettings::instance(), &VXSettings::updateCmdInputType, this, &VXHexEdit::setInputType);
    return VXControlBase::init(parent);
}

void VXHexEdit::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_entry || !value.isValid())
        return;
    m_entry->show(value.toString());
}

QVariant VXHexEdit::value() const { return m_entry ? QVariant(digitsOnly(m_entry->edit->text())) : QVariant(); }

bool VXHexEdit::isValueChanged(const QVariant &value) const
{
    return m_item && digitsOnly(value.toString()) != digitsOnly(m_item->value.toString());
}

void VXHexEdit::updatePreview()
{
    if (m_entry)
        m_entry->updatePreview();
}

void VXHexEdit::setInputType(const QString &type)
{
    if (m_entry)
        m_entry->switchInputType(type);
}

void VXHexEdit::onTextChanged(QString text)
{
    int dropCursor = -1;
    const QString normalized = normalize(m_entry->inputType, text, &dropCursor);
    const QString before = m_entry->shownText;
    VXControlBase::setValue(normalized);
    m_entry->show(normalized);
    if (dropCursor >= 0) {
        const QSignalBlocker block(m_entry->edit);
        m_entry->edit->setCursorPosition(qMin(dropCursor, m_entry->edit->text().size()));
    }
    if (!isTyping() && m_entry->shownText != before && digitsOnly(m_entry->shownText).size() % 2 == 0) {
        updateLabel(value());
        notifyValueChanged(false);
    }
}

void VXHexEdit::onEditingFinished()
{
    const QString digits = digitsOnly(m_entry->edit->text());
    if (digits.size() % 2)
        m_entry->show(padOddAtEnd(digits));
    notifyValueChanged(false);
}

void VXHexEdit::openEditor()
{
    auto *dlg = new HexEditDlg;
    dlg->setTitle(m_item ? m_item->displayName : QString());
    dlg->setHexText(m_entry->edit->text(), m_entry->maxBytes);
    if (dlg->exec() == QDialog::Accepted) {
        setValue(QVariant(dlg->hexText()));
        onEditingFinished();
    }
    dlg->deleteLater();
}

// ---- VXHexEditWidget ------------------------------------------------------------------

VXHexEditWidget::VXHexEditWidget(QWidget *parent) : QWidget(parent), m_entry(new VXHexEntry(this, this))
{
    connect(m_entry->edit, &QLineEdit::editingFinished, this, &VXHexEditWidget::onEditingFinished);
    connect(m_entry->edit, &QLineEdit::textChanged, this, &VXHexEditWidget::onTextChanged);
    connect(m_entry->button, &QPushButton::clicked, this, &VXHexEditWidget::openEditor);
    connect(VXSettings::instance(), &VXSettings::updateCmdInputType, this, &VXHexEditWidget::setInputType);
}

void VXHexEditWidget::setText(const QString &text, bool completeIt)
{
    m_entry->show(completeIt ? m_entry->edit->completeText(text) : text);
}

QString VXHexEditWidget::hexText() const { return digitsOnly(m_entry->edit->text()); }

void VXHexEditWidget::setMaxBytes(int bytes) { m_entry->setMaxBytes(bytes); }

void VXHexEditWidget::setReferenceText(const QString &text, bool on) { m_entry->edit->setReferenceText(text, on); }

void VXHexEditWidget::updatePreview() { m_entry->updatePreview(); }

void VXHexEditWidget::setPasswordMode(bool on)
{
    if (on == (m_reveal != nullptr))
        return;
    m_entry->secret = on;
    m_entry->edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    m_entry->button->setVisible(!on);
    m_entry->preview->setVisible(!on);
    if (on) {
        m_entry->updatePreview();
        m_reveal = new QToolButton(this);
        m_reveal->setObjectName(QStringLiteral("revealButton"));
        m_reveal->setCheckable(true);
        m_reveal->setFixedWidth(30);
        m_reveal->setCursor(Qt::PointingHandCursor);
        VXIconHelper::setIcon(m_reveal, 0xf06e, 16);
        connect(m_reveal, &QToolButton::toggled, m_entry->edit, [this](bool shown) {
            m_entry->edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
            showPlaceholder();
        });
        layout()->addWidget(m_reveal);
    } else {
        delete m_reveal;
        m_reveal = nullptr;
        m_entry->updatePreview();
    }
    showPlaceholder();
}

void VXHexEditWidget::setPlaceholderText(const QString &text)
{
    m_placeholder = text;
    showPlaceholder();
}

void VXHexEditWidget::showPlaceholder()
{
    // A placeholder is drawn in clear whatever the echo: a hidden secret's hint is masked too.
    const bool hidden = m_reveal && !m_reveal->isChecked();
    m_entry->edit->setPlaceholderText(hidden ? QString(m_placeholder.size(), QChar(0x25CF)) : m_placeholder);
}

void VXHexEditWidget::setInputType(const QString &type) { m_entry->switchInputType(type); }

void VXHexEditWidget::onTextChanged(QString text) { setText(normalize(m_entry->inputType, text), false); }

void VXHexEditWidget::onEditingFinished()
{
    const QString digits = hexText();
    if (digits.size() % 2)
        setText(padOddAtEnd(digits), true);
    updatePreview();
}

void VXHexEditWidget::openEditor()
{
    if (m_reveal)
        return;
    auto *dlg = new HexEditDlg;
    dlg->setTitle(m_title);
    dlg->setHexText(m_entry->edit->text(), m_entry->maxBytes);
    if (dlg->exec() == QDialog::Accepted) {
        setText(dlg->hexText(), true);
        onEditingFinished();
    }
    dlg->deleteLater();
}

// ---- HexEditDlg -----------------------------------------------------------------------

HexEditDlg::HexEditDlg(QWidget *parent) : WDialogEx(parent)
{
    initLayout();
    setTitle(QStringLiteral("Hex Editor"));
    setFooterButtons(true, true);
    const QSize size = VXNotifier::fitToScreen(QSize(1050, 650), 50, 50);
    setFixedSize(size);
    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"
                                       "QLineEdit{background-color:#f9f9f9; min-height:28px;}"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    m_edit = new HexLineEdit;
    m_edit->setStyleSheet(QStringLiteral("background-color:#f9f9f9;"));
    m_edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("([0-9a-fA-F ])*")), m_edit));
    m_preview = new LineEditEx;
    m_preview->setReadOnly(true);
    m_preview->setStyleSheet(QStringLiteral("color:#0c3484;"));
    auto *picker = new AsciiInputWidget;
    layout->addWidget(m_edit);
    layout->addWidget(m_preview);
    layout->addWidget(picker);
    m_inputType = settingInputType();
    m_edit->setInputType(m_inputType);
    connect(picker, &AsciiInputWidget::clicked, this, &HexEditDlg::insertCharCode);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString normalized = normalize(m_inputType, text);
        if (m_inputType == QLatin1String("1"))
            setTextQuietly(m_edit, VXUIHelper::removeNonHexChars(normalized), m_edit->cursorPosition());
        updatePreview();
    });
}

HexEditDlg::~HexEditDlg()
{
    qCDebug(lcPropertyPages) << "HexEditDlg::~HexEditDlg()...";
}

void HexEditDlg::setHexText(const QString &text, int maxBytes)
{
    QString shown = text;
    const int length = maxLength(m_inputType, maxBytes);
    if (length > 0)
        m_edit->setMaxLength(length);
    if (m_inputType == QLatin1String("1")) {
        shown = VXUIHelper::removeNonHexChars(text);
        if (!shown.isEmpty())
            shown += QLatin1Char(' ');
    }
    setTextQuietly(m_edit, shown, -1);
    updatePreview();
}

QString HexEditDlg::hexText()
{
    QString digits = digitsOnly(m_edit->text());
    if (digits.size() % 2) {
        digits.insert(digits.size() - 1, QLatin1Char('0'));
        setHexText(digits);
    }
    return digits;
}

void HexEditDlg::insertCharCode(int code)
{
    const QString token = QStringLiteral("%1").arg(code & 0xff, 2, 16, QLatin1Char('0')).toUpper();
    if (m_edit->maxLength() == 2) {
        m_edit->setText(token);
        updatePreview();
        return;
    }
    const int selStart = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    const int selLength = m_edit->hasSelectedText() ? m_edit->selectedText().size() : 0;
    if (m_inputType == QLatin1String("1")) {
        const Edit e = insertPair(m_edit->text(), m_edit->cursorPosition(), selStart, selLength,
                                  token + QLatin1Char(' '));
        qCDebug(lcPropertyPages) << "value=" << m_edit->text() << "new_text=" << e.text;
        m_edit->setText(e.text);
        if (e.cursor >= 0)
            setTextQuietly(m_edit, m_edit->text(), e.cursor);
    } else {
        QString text = hexText();
        int cursor = qMin(m_edit->cursorPosition(), text.size());
        if (selLength > 0 && selStart + selLength <= text.size()) {
            text.remove(selStart, selLength);
            if (cursor != selStart)
                cursor -= selLength;
        }
        cursor = qBound(0, cursor, text.size());
        text.insert(cursor, token);
        m_edit->setText(text.toUpper());
        hexText();
        const QSignalBlocker block(m_edit);
        m_edit->setCursorPosition(qMin(cursor + 2, m_edit->text().size()));
    }
    updatePreview();
}

void HexEditDlg::updatePreview()
{
    if (m_edit && m_preview)
        m_preview->setText(preview(m_inputType, m_edit->text(), false));
}
