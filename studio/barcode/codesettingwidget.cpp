/*
 * Builds a grid of tiles, one per barcode page, where ticking a box switches a code on or off and
 * clicking its name opens that code's property pages in a popup. A tile sends nothing itself: it
 * emits enableChanged, and the list turns that into a ChangedCmdInfo, stores it in the attached
 * ConfigLib if there is one, and passes it to the command's edits(). Changes come back through the
 * command's signals or the library's configChanged, are matched to tiles by code id and end in
 * updateSelectAll. init has to succeed with a live command before there are tiles to tick.
 */
#include "codesettingwidget.h"

#include "barcodelogging.h"
#include "bcodepropertywidget.h"
#include "configlib.h"
#include "vxdevicecommand.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

using VXText::tr_;

namespace {
// Used only to work out the list's height. The icon view wraps by its real width, so the two agree
// when three 120 pixel tiles fit side by side.
constexpr int kTilesPerRow = 3;
// Holds a tile's 60 pixel size hint and the list's 7 pixel spacing, with one pixel over.
constexpr int kRowHeight = 68;
} // namespace

BCodeSettingWidget::~BCodeSettingWidget()
{
    qCDebug(lcBarcode) << "BCodeSettingWidget::~BCodeSettingWidget...";
}

// ---- tile --------------------------------------------------------------------------------

CodeItem::CodeItem(QPointer<VXDeviceCommand> command, const QString &pageName, bool clickable, QWidget *parent)
    : QWidget(parent), m_pageName(pageName), m_command(command), m_clickable(clickable)
{
    setAttribute(Qt::WA_Hover);
    // A QWidget subclass does not paint a style sheet background or border without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The leading dot limits the rule to this exact class, so the border is not repeated on the
    // children.
    setStyleSheet(QStringLiteral(".CodeItem{border:1px solid #B6B6B6;border-radius:3px;}"));
    auto *h = new QHBoxLayout(this);
    // One pixel above and below keeps the children off the tile's border.
    h->setContentsMargins(4, 1, 2, 1);
    h->setSpacing(2);
    m_check = new QCheckBox(this);
    m_check->setFixedWidth(18);
    // clicked reports the user's action only; setChecked does not raise it, so showing a value is
    // never taken for a request to change it.
    connect(m_check, &QCheckBox::clicked, this, &CodeItem::OnItemEnableClicked);
    h->addWidget(m_check);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("ID_CodeName"));
    // Names are shown literally, even if they contain characters that look like markup. Tool tips
    // detect rich text on their own, which is why setCode escapes the name there.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_label->setContentsMargins(2, 2, 2, 2);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setStyleSheet(QStringLiteral("border:0; font-size:14px;"));
    h->addWidget(m_label);
    if (m_clickable) {
        m_label->setCursor(Qt::PointingHandCursor);
        // Only the label is filtered, so a click on the check box never opens the popup.
        m_label->installEventFilter(this);
    }
}

// Has to run before showValue and changeRecord, which rely on the off and on values, the label and
// the enableName property stored here.
void CodeItem::setCode(const QString &codeId, const QString &codeName, const QString &enableName,
                       const QString &strOff, const QString &strOn)
{
    qCDebug(lcBarcode).noquote() << "CodeItem::setCode"
                                 << ",codeId=" << codeId << ",codeName=" << codeName
                                 << ",enableName=" << enableName << ",strOff=" << strOff
                                 << ",strOn=" << strOn;
    setObjectName(codeId);
    m_off = strOff;
    m_on = strOn;
    m_label->setText(codeName);
    m_label->setToolTip(codeName.toHtmlEscaped());
    // The box has no caption of its own: its tip says what ticking it does.
    m_check->setToolTip(tr_("#IDS_ReadCode_Tip").arg(codeName).toHtmlEscaped());
    setProperty("enableName", enableName);
    // An unsupported command loses its box. Checkable is set to false as well, so updateSelectAll
    // does not wait for a tick that the user has no way to make.
    if (m_command && !m_command->values().isCmdSupported(codeId)) {
        m_check->hide();
        setProperty("Checkable", false);
    }
}

bool CodeItem::isCheckable() const
{
    // setCode writes this property only to switch it off, so a missing property means the tile can
    // be ticked.
    const QVariant v = property("Checkable");
    return !v.isValid() || v.toBool();
}

void CodeItem::showValue(const QVariant &value)
{
    QSignalBlocker block(m_check);
    // Whatever differs from the off value counts as on, which suits commands with more than two
    // values: with "0" as off, both "1" and "3" tick the box.
    m_check->setChecked(value.toString() != m_off);
}

ChangedCmdInfo CodeItem::changeRecord(bool enable) const
{
    // The name stored by setCode wins; a tile without one falls back to the caption on its label.
    // Single ticks and select-all both build their records here, so they send the same values and
    // texts.
    const QString enableName = property("enableName").toString();
    return ChangedCmdInfo{codeId(), enableName.isEmpty() ? m_label->text() : enableName,
                          enable ? m_on : m_off,
                          tr_(enable ? "#IDS_Toggle_On" : "#IDS_Toggle_Off"), 0};
}

// Takes the first and last piece of a range text as the off and on values. "0-3" gives "0" and
// "3", and "0:A|2:B" gives "0" and "2". A text with a single piece, such as "5" or an empty
// string, gives the default pair "0" and "1".
QPair<QString, QString> CodeItem::offOnValues(const QString &range)
{
    QPair<QString, QString> values{QStringLiteral("0"), QStringLiteral("1")};
    if (range == QLatin1String("0-1"))
        return values;
    // Split only: a range text is never expanded here.
    QStringList pieces;
    for (const QString &part : range.split(QLatin1Char('|')))
        for (QString piece : part.split(QLatin1Char('-'))) {
            // Only the part before the first colon is the value, so "2:B" is cut to "2".
            const int colon = piece.indexOf(QLatin1Char(':'));
            if (colon >= 0)
                piece.truncate(colon);
            pieces.append(piece);
        }
    if (pieces.size() > 1) {
        values.first = pieces.first();
        values.second = pieces.last();
    }
    return values;
}

void CodeItem::OnItemEnableClicked(bool checked)
{
    qCDebug(lcBarcode) << "CodeItem::OnItemEnableClicked..." << checked;
    emit enableChanged(checked);
}

bool CodeItem::eventFilter(QObject *watched, QEvent *event)
{
    // The press is not swallowed: the base filter below returns false, so the label still receives
    // it.
    if (watched == m_label && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        openPopup();
    return QWidget::eventFilter(watched, event);
}

void CodeItem::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The whole frame: the style sheet's box loses its top and bottom edges under the
    // studio's application style.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xB6, 0xB6, 0xB6));
    // The half pixel inset centres the one pixel pen on the pixel grid and keeps the right and
    // bottom lines inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// The order matters: the pages are loaded first, the size limits follow from the screen and the
// page, the popup is shown, and only then is the page's size read. Moving it inside the screen
// comes last because that depends on the final size. The popup is a child of the tile and goes
// with it at the latest.
CodePopupWidget *CodeItem::openPopup()
{
    auto *popup = new CodePopupWidget(this);
    CommandPropertyWidget *page = popup->propertyWidget();
    page->initPages(m_command, m_pageName, codeId(), m_lib);
    QScreen *screen = popup->screen();
    // If neither lookup finds a screen, the limits from the popup's constructor stay: 420 wide and
    // at most 600 high.
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen) {
        // Leaves 80 pixels of the screen free: with 1040 available the popup may grow to 960.
        popup->setMaximumHeight(screen->availableGeometry().height() - 80);
        if (page->hasControl(QStringLiteral("QRCURB")))
            popup->setFixedWidth(600);
    }
    popup->popupAt(QCursor::pos());
    const QSize size = page->currentPageSize();
    // A page that reports no width keeps the popup's present width. Otherwise the wider of page
    // and minimum is asked for, and the fixed width still bounds it: with 420 fixed, a page of 300
    // asks for 420, and a page of 500 is cut back to 420. The height is bounded by the maximum set
    // above.
    popup->resize(popup->width() > 0 && size.width() <= 0 ? popup->width() : qMax(size.width(), popup->minimumWidth()),
                  size.height() + 10);
    VXUIHelper::moveInsideScreen(popup);
    return popup;
}

CodePopupWidget::CodePopupWidget(QWidget *parent) : WPopupWidget(parent)
{
    setObjectName(QStringLiteral("CodePopupWidget"));
    setAttribute(Qt::WA_StyledBackground);
    setContentsMargins(1, 1, 1, 1);
    setStyleSheet(QStringLiteral(".CodePopupWidget{border:1px solid #B6B6B6;border-radius:2px;}"));
    setFixedWidth(420);
    setMaximumHeight(600);
    setTitleBarVisible(false);
    auto *v = new QVBoxLayout(contentWidget());
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    m_property = new CommandPropertyWidget(contentWidget());
    m_property->setStyleSheet(QStringLiteral(".CommandPropertyWidget{border-radius:0px;}"));
    v->addWidget(m_property);
}

// ---- list --------------------------------------------------------------------------------

CodeSettingWidget::CodeSettingWidget(QWidget *parent) : BCodeSettingWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 5, 0, 0);
    v->setSpacing(10);
    m_selectAll = new QCheckBox(tr_("#IDS_SelectAll"), this);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    // Connected to clicked and not toggled, because updateSelectAll calls setChecked without
    // blocking signals; toggled would turn that refresh into a write of all tiles.
    connect(m_selectAll, &QCheckBox::clicked, this, &CodeSettingWidget::OnSelectAllClicked);
    v->addWidget(m_selectAll);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setContentsMargins(0, 2, 0, 2);
    m_list->setViewMode(QListView::IconMode);
    m_list->setSpacing(7);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setFrameStyle(1);
    m_list->setStyleSheet(QStringLiteral("QListWidget{border-style:none;background:transparent;}"));
    // No scroll bars are needed because init fixes the height to hold all rows.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    v->addWidget(m_list);
}

// Reads the tiles back from the list widget in display order, so there is no second container to
// keep in step with it.
QList<CodeItem *> CodeSettingWidget::items() const
{
    QList<CodeItem *> tiles;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *t = qobject_cast<CodeItem *>(m_list->itemWidget(m_list->item(i))))
            tiles.append(t);
    return tiles;
}

// Returns null for a code without a tile. The change slots depend on that to pass over commands
// that are not shown here.
CodeItem *CodeSettingWidget::item(const QString &codeId) const
{
    for (CodeItem *t : items())
        if (t->codeId() == codeId)
            return t;
    return nullptr;
}

void CodeSettingWidget::attachLib(ConfigLib *lib)
{
    // Dropping the old connection first means at most one library reports to this list.
    // Disconnecting an empty connection does nothing, so the first call needs no special case, and
    // a null library simply detaches.
    disconnect(m_libConnection);
    m_lib = lib;
    if (lib)
        m_libConnection = connect(lib, &ConfigLib::configChanged, this, &CodeSettingWidget::slot_ConfigChanged);
}

// With a library, the library decides which pages get a tile and supplies their values; without
// one, the page's visible groups decide and the device values are shown. A null command fails
// before anything is touched, while pages that fail to load leave the command and library already
// attached.
bool CodeSettingWidget::init(QPointer<VXDeviceCommand> command, const QString &pageName, bool clickable, ConfigLib *lib)
{
    if (!command)
        return false;
    // Connecting only when the command changes keeps a second init with the same command from
    // handling each signal twice.
    if (command != m_command) {
        if (m_command)
            disconnect(m_command, nullptr, this, nullptr);
        m_command = command;
        connect(m_command, &VXDeviceCommand::cmdChanged, this, &CodeSettingWidget::OnCmdChanged);
        connect(m_command, &VXDeviceCommand::cmdValueChanged, this, &CodeSettingWidget::OnCmdValueChanged);
    }
    setObjectName(pageName);
    attachLib(lib);
    VXPropertyValue values;
    // The loaded page tree is owned here and freed on return, so tiles take the texts they need
    // and keep no pointer into it.
    std::unique_ptr<_tagVXPropertyInfo> info(
        m_command->pages().loadBarcodePages(pageName, &values));
    if (!info)
        return false;
    for (const _tagVXPropertyPage *page : info->pages) {
        const QString codeId = page->id;
        QVariant value;
        if (lib) {
            // A code the library holds no value for gets no tile.
            if (!lib->getValue(codeId, value))
                continue;
        } else {
            bool visible = false;
            // One visible group is enough for a tile. A group without a Visible attribute yields
            // an empty string, which is not "0", so its own flag decides.
            for (const _tagVXPropertyGroup *g : page->groups)
                visible = visible
                    || (g->visible && g->attributes.value(QStringLiteral("Visible")).toString() != QLatin1String("0"));
            if (!visible)
                continue;
            value = QString::fromUtf8(m_command->values().getValue(codeId));
        }
        QString enableName;
        // The item that carries the page's own id supplies the name used in change records;
        // without it the name stays empty and changeRecord uses the caption.
        if (const _tagVXPropertyItem *it = page->findPropertyInfo(codeId))
            enableName = it->displayName;
        const QPair<QString, QString> offOn
            = CodeItem::offOnValues(m_command->values().getOriginalValueString(codeId));
        auto *tile = new CodeItem(m_command, pageName, clickable, m_list);
        tile->setCode(codeId, page->displayName, enableName, offOn.first, offOn.second);
        tile->setConfigLib(nullptr);
        tile->showValue(value);
        connect(tile, &CodeItem::enableChanged, this, &CodeSettingWidget::OnCodeItemEnableChanged);
        auto *entry = new QListWidgetItem(m_list);
        entry->setSizeHint(QSize(120, 60));
        m_list->setItemWidget(entry, tile);
    }
    // Rounds up to whole rows: 7 tiles give (7 + 2) / 3 = 3 rows and a height of 3 * 68 + 10 =
    // 214. With no tiles the list is hidden.
    const int rows = (m_list->count() + kTilesPerRow - 1) / kTilesPerRow;
    m_list->setFixedHeight(rows * kRowHeight + 10);
    m_list->setVisible(m_list->count() > 0);
    updateSelectAll();
    return true;
}

// Ticked when no checkable tile is unticked, so a list with nothing to tick also shows it ticked.
void CodeSettingWidget::updateSelectAll()
{
    bool all = true;
    for (CodeItem *t : items())
        if (t->isCheckable() && !t->checkBox()->isChecked()) {
            all = false;
            break;
        }
    m_selectAll->setChecked(all);
}

// Collects one record per supported tile and hands them over in a single setCmdValues call. No
// tile's box is set here; the change slots below do that when the new values are reported.
void CodeSettingWidget::OnSelectAllClicked(bool checked)
{
    QVector<ChangedCmdInfo> records;
    for (CodeItem *t : items()) {
        if (!m_command || !m_command->values().isCmdSupported(t->codeId()))
            continue;
        const ChangedCmdInfo record = t->changeRecord(checked);
        records.append(record);
        if (m_lib)
            m_lib->setValue(record.cmd, record.value, false);
    }
    if (!m_command || records.isEmpty())
        return;
    // No handler is added, so unlike a single tick this path has no step that puts boxes back on
    // failure.
    _struResultUserDatas none;
    m_command->edits().setCmdValues(records, none, m_lib, true);
}

void CodeSettingWidget::OnCodeItemEnableChanged(bool enable)
{
    // The tile is found through sender(), so this works only as a slot of a tile's signal; a
    // direct call finds no tile and returns.
    auto *tile = qobject_cast<CodeItem *>(sender());
    if (!tile)
        return;
    const ChangedCmdInfo record = tile->changeRecord(enable);
    // The library takes the value before the command is checked, so it is kept even when the
    // command is gone.
    if (m_lib)
        m_lib->setValue(record.cmd, record.value, false);
    if (!m_command)
        return;
    // The list may be gone before the answer: then nothing is touched.
    const QPointer<CodeSettingWidget> self(this);
    _struResultUserDatas callbacks;
    callbacks.addHandler([self, enable, tile](bool ok, const QByteArray &) {
        if (self)
            self->onSendResult(ok, enable, tile);
    });
    m_command->edits().setCmdValue(record, callbacks, m_lib);
}

// Runs when the answer to a single tick arrives. The box already shows the wanted state, so only a
// failure changes it, back to the state before the click. The pointer is compared with the current
// tiles before it is used, since the tile may have been deleted meanwhile.
void CodeSettingWidget::onSendResult(bool ok, bool enable, CodeItem *tile)
{
    // The tile pointer is only trusted when it is still one of this list's tiles.
    if (!tile || !items().contains(tile))
        return;
    if (!ok) {
        QSignalBlocker block(tile->checkBox());
        tile->checkBox()->setChecked(!enable);
    }
    updateSelectAll();
}

void CodeSettingWidget::OnCmdChanged(QStringList cmds, bool)
{
    qCDebug(lcBarcode) << "CodeSettingWidget::OnCmdChanged..." << objectName() << cmds;
    if (!m_command)
        return;
    for (const QString &cmd : cmds) {
        CodeItem *t = item(cmd);
        if (!t)
            continue;
        const QByteArray value = m_command->values().getValue(cmd);
        // An empty value would differ from the off value and tick the box, so it is passed over
        // and the tile keeps its state.
        if (!value.isEmpty())
            t->showValue(QString::fromUtf8(value));
    }
    updateSelectAll();
}

// Unlike OnCmdChanged, the signal brings the values along, so nothing is read back from the
// command.
void CodeSettingWidget::OnCmdValueChanged(QVariantMap changed_cmds, bool)
{
    qCDebug(lcBarcode) << "CodeSettingWidget::OnCmdValueChanged..." << changed_cmds;
    for (auto it = changed_cmds.constBegin(); it != changed_cmds.constEnd(); ++it)
        if (CodeItem *t = item(it.key()))
            t->showValue(it.value().toString());
    updateSelectAll();
}

void CodeSettingWidget::slot_ConfigChanged(int id, QString cmd, QString value)
{
    // The signal carries a library id; a change in another library must not alter these tiles.
    if (!m_lib || m_lib->id() != id)
        return;
    CodeItem *t = item(cmd);
    if (!t)
        return;
    t->showValue(value);
    updateSelectAll();
}

// Switches the tiles between a library and the device. With a library, tiles it has a value for
// take both library and value, and the others keep what they had. With null, the tiles let go of
// the library and show the journal's edited values again.
void CodeSettingWidget::setConfigLib(ConfigLib *lib)
{
    if (lib == m_lib)
        return;
    if (lib) {
        attachLib(lib);
        for (CodeItem *t : items()) {
            QVariant v;
            if (lib->getValue(t->codeId(), v)) {
                t->setConfigLib(lib);
                t->showValue(v.toString());
            }
        }
    } else {
        for (CodeItem *t : items()) {
            t->setConfigLib(nullptr);
            if (m_command)
                t->showValue(m_command->journal().getEditedValueString(t->codeId()));
        }
        attachLib(nullptr);
    }
    updateSelectAll();
}

void CodeSettingWidget::reloadFromConfigLib()
{
    // Reads the values again from the library already attached; without one, only the select-all
    // box is refreshed.
    if (m_lib)
        for (CodeItem *t : items()) {
            QVariant v;
            if (m_lib->getValue(t->codeId(), v)) {
                t->setConfigLib(m_lib);
                t->showValue(v.toString());
            }
        }
    updateSelectAll();
}
