#include "wdevicelistitem.h"

#include "vxdeviceconfigs.h"
#include "labelex.h"
#include "vxiconhelper.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// Rows are styled by palette and font, not by a style sheet: matching sheet rules for every
// child of every row costs more than building the row. Colours by row state: text and
// glyph buttons, as (label, button).
const QColor kLabelNormal(0x59, 0x59, 0x59);
// The glyph buttons read as live on the light and the hover background alike; a disabled one
// (a blink still running) is pale on either, and on the selected navy.
const QColor kButtonNormal(0x4a, 0x4a, 0x4a);
const QColor kButtonDisabled(0xb4, 0xb4, 0xb4);
const QColor kButtonDisabledOnDark(0x6c, 0x85, 0xb8);
const QColor kOnDark(0xff, 0xff, 0xff);
// A device known but not answering (a network group's off-line slave): grey text on a white
// row, plainly paler than a normal row's and still near 5:1 as drawn.
const QColor kLabelOffline(0x70, 0x70, 0x70);
const QColor kOfflineBackground(0xff, 0xff, 0xff);

const QFont &rowFont(int pixelSize)
{
    static QFont name, info;
    QFont &f = pixelSize == 16 ? name : info;
    if (f.pixelSize() != pixelSize) {
        f = QApplication::font();
        f.setPixelSize(pixelSize);
    }
    return f;
}
const QColor kNormal(240, 240, 240);
const QColor kHover(210, 210, 210);
const QColor kSelected(12, 52, 132);
const QString kArrowDown = QStringLiteral(":/res/icon/arrow_down_normal.png");
const QString kArrowUp = QStringLiteral(":/res/icon/arrow_up_normal.png");

// Every row of a model shows the same picture: read and scale it once.
void showPicture(QLabel *label, const QString &path, const QString &badge)
{
    const QString key = QStringLiteral("vxdevicerow:%1:%2:%3").arg(path, badge).arg(label->width());
    // A picture that is not there stays away for the run: every row of an unknown model would
    // otherwise look for the file again.
    static QSet<QString> missing;
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        if (missing.contains(key))
            return;
        pixmap = badge.isEmpty() ? QPixmap(path) : VXUIHelper::iconWithBadge(path, badge);
        if (pixmap.isNull()) {
            missing.insert(key);
            return;
        }
        pixmap = pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, pixmap);
    }
    label->setPixmap(pixmap);
}

bool isOne(const VXDeviceInfoMap &m, const char *key) { return m.value(QLatin1String(key)) == QLatin1String("1"); }

void drawBottomLine(QPainter &p, const QWidget *w, qreal width)
{
    QPen pen(QColor(0x0c, 0x34, 0x84), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(pen);
    p.drawLine(QPointF(0, w->height()), QPointF(w->width(), w->height()));
}
} // namespace

WBaseDeviceListItem::WBaseDeviceListItem(QWidget *parent)
    : QWidget(parent)
{
}

void WBaseDeviceListItem::setSelected(bool selected, const QString &) { m_selected = selected; }

WBaseDeviceListItem *WBaseDeviceListItem::findItem(const QString &deviceId, bool)
{
    return objectName() == deviceId ? this : nullptr;
}

WDeviceListItem::WDeviceListItem(QWidget *parent)
    : WBaseDeviceListItem(parent)
{
    setFixedHeight(56);
    // The normal colours are the row's own before its children are made, so they take them
    // as they are made: one palette set, not one per child.
    m_style = QStringLiteral("normal");
    setPalette(rowPalette(false, false));
    // Placed by hand (placeChildren): a layout would measure both texts of every row as it
    // is shown, which costs more than the rest of the row.
    m_picture = new QLabel(this);
    m_picture->setFixedSize(32, 32);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setScaledContents(true);
    m_name = new LabelEx(this);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setFont(rowFont(16));
    m_info = new LabelEx(this);
    m_info->setObjectName(QStringLiteral("labInfo"));
    m_info->setFont(rowFont(12));
    for (LabelEx *l : {m_name, m_info}) {
        // Names, aliases and serial numbers come from the devices themselves.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Matched, and shown once it is placed in its group: a row shown before it has a parent
    // would open a window of its own.
    m_matched = true;
}

void WDeviceListItem::setButtonVisible(Button which, bool visible)
{
    // Most rows never show most buttons: a row of hidden buttons costs as much as the rest.
    if (!m_buttons[which] && !visible)
        return;
    if (!m_buttons[which]) {
        static const struct {
            int glyph;
            const char *name;
            bool clickable;
            const char *toolTip;
        } kButtons[ButtonCount] = {{0xE650, "btnInUse", false, "#IDS_DeviceInUse_Tips"},
                                   {0xF127, "btnLost", false, "#IDS_DeviceLost_Tips"},
                                   {0xF067, "btnAddGroup", true, "#IDS_AddToNetGroup_Tips"},
                                   {0xF041, "btnBlink", true, "#IDS_DeviceBlink_Tips"},
                                   {0xF040, "btnAlias", true, "#IDS_DeviceAliasEdit_Tips"}};
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(kButtons[which].name));
        b->setFixedWidth(24);
        b->setFlat(true);
        b->setCursor(kButtons[which].clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        b->setFocusPolicy(Qt::NoFocus);
        // A glyph alone does not say what it does.
        b->setToolTip(tr_(kButtons[which].toolTip));
        VXIconHelper::setIcon(b, kButtons[which].glyph, 16);
        if (which == AddGroup)
            connect(b, &QPushButton::clicked, this, &WDeviceListItem::onAddGroupBtnClicked);
        else if (which == Blink)
            connect(b, &QPushButton::clicked, this, &WDeviceListItem::onblinkBtnClicked);
        else if (which == Alias)
            connect(b, &QPushButton::clicked, this, &WDeviceListItem::onAliasBtnClicked);
        b->setPalette(rowPalette(m_selected, m_hover));
        // Sized before it is first shown: a button shown unsized measures its own hint.
        b->resize(24, qMax(0, height() - 2));
        m_buttons[which] = b;
    }
    m_buttons[which]->setVisible(visible);
    placeChildren();
}

void WDeviceListItem::placeChildren()
{
    // As a row of [expand] 10 px, picture, text column, buttons: margins left, 1, 16, 1 and
    // 6 px between items; the two texts share the column's height, 3 px above and below.
    constexpr int kSpacing = 6;
    const int top = 1, h = height() - 2;
    int x = m_leftMargin;
    if (m_btnExpand && !m_btnExpand->isHidden()) {
        m_btnExpand->setGeometry(x, top, 24, h);
        x += 24 + kSpacing;
    }
    x += 10;
    m_picture->move(x, top + (h - m_picture->height()) / 2);
    x += m_picture->width() + kSpacing;
    int right = width() - 16;
    for (int i = ButtonCount - 1; i >= 0; --i) {
        if (!m_buttons[i] || m_buttons[i]->isHidden())
            continue;
        right -= 24;
        m_buttons[i]->setGeometry(right, top, 24, h);
        right -= kSpacing;
    }
    const int w = qMax(0, right - x);
    const int lineH = (h - 6 - kSpacing) / 2;
    // No second line (the offline demo devices): the name level with the picture.
    if (m_info->fullText().isEmpty())
        m_name->setGeometry(x, top + 3, w, h - 6);
    else
        m_name->setGeometry(x, top + 3, w, lineH);
    m_info->setGeometry(x, top + 3 + lineH + kSpacing, w, lineH);
}

void WDeviceListItem::resizeEvent(QResizeEvent *e)
{
    WBaseDeviceListItem::resizeEvent(e);
    placeChildren();
}

bool WDeviceListItem::isButtonShown(Button b) const { return m_buttons[b] && !m_buttons[b]->isHidden(); }

void WDeviceListItem::setDeviceInfos(const VXDeviceInfoMap &infos)
{
    m_infos = infos;
    if (!m_infos.contains(QStringLiteral("offLine"))) {
        if (m_mode == 0) {
            setButtonVisible(Alias, true);
            if (m_groupId == QLatin1String("ID_DEVGROUP_LOCAL"))
                setButtonVisible(Blink, true);
            else if (m_groupId == QLatin1String("ID_DEVGROUP_NETWORK"))
                setButtonVisible(Blink, isOne(m_infos, "Supp Blink Notify"));
        }
    } else {
        setButtonVisible(Alias, false);
        setButtonVisible(Blink, false);
    }
    const bool offline = m_infos.value(QStringLiteral("Online")) == QLatin1String("0");
    if (offline != m_offline) {
        m_offline = offline;
        m_style.clear();
    }
    applyStyle();
    if (m_infos.contains(QStringLiteral("Product Name"))) {
        const QString product = m_infos.value(QStringLiteral("Product Name"));
        // A slave known only from its master's list has no product name: it says it is off line.
        m_name->setFullText(product.isEmpty() && offline ? tr_("#IDS_ProductOffline") : product);
    }
    if (m_infos.contains(QStringLiteral("Serial Number"))) {
        QString text = m_infos.value(QStringLiteral("Serial Number"));
        const QString pAlias = m_infos.value(QStringLiteral("P Alias"));
        if (m_infos.contains(QStringLiteral("P Alias"))) {
            if (!pAlias.isEmpty()) {
                text = pAlias;
                m_infos[QStringLiteral("L Alias")] = pAlias;
            }
        } else if (!m_infos.value(QStringLiteral("L Alias")).isEmpty()) {
            text = m_infos.value(QStringLiteral("L Alias"));
        }
        if (m_infos.contains(QStringLiteral("Ip Address")))
            text = QStringLiteral("%1(%2)").arg(text, m_infos.value(QStringLiteral("Ip Address")));
        m_info->setFullText(text);
    }
    m_picture->clear();
    const QString picture = VXDeviceConfigs::instance()->devicePicture(m_infos[QStringLiteral("Product Name")],
                                                         m_infos[QStringLiteral("PRNQRY")]);
    const bool master = isOne(m_infos, "Gr En") && isOne(m_infos, "Gr Role");
    showPicture(m_picture, picture, master ? QStringLiteral("://res/icon/mainDevice.png") : QString());
    if (offline && !m_picture->pixmap(Qt::ReturnByValue).isNull())
        m_picture->setPixmap(QIcon(m_picture->pixmap(Qt::ReturnByValue)).pixmap(m_picture->size(), QIcon::Disabled));
    setButtonVisible(InUse, isOne(m_infos, "Is Connected To Configtool"));
    setButtonVisible(Lost, isOne(m_infos, "Device Lost"));
    placeChildren();
    update();
}

void WDeviceListItem::updateInfoText()
{
    QString text = m_infos[QStringLiteral("Serial Number")];
    if (!m_infos.value(QStringLiteral("L Alias")).isEmpty())
        text = m_infos.value(QStringLiteral("L Alias"));
    if (m_infos.contains(QStringLiteral("Ip Address")))
        text = QStringLiteral("%1(%2)").arg(text, m_infos.value(QStringLiteral("Ip Address")));
    m_info->setFullText(text);
    placeChildren();
}

void WDeviceListItem::updateAlias(const QString &alias)
{
    m_infos[QStringLiteral("L Alias")] = alias;
    if (m_infos.contains(QStringLiteral("P Alias")) && !alias.isEmpty())
        m_infos[QStringLiteral("P Alias")] = alias;
    updateInfoText();
}

void WDeviceListItem::setSelected(bool selected, const QString &)
{
    m_selected = selected;
    applyStyle();
}

bool WDeviceListItem::applyFilter(const QString &text)
{
    m_filterText = text;
    if (text.isEmpty()) {
        m_matched = true;
        if (parentWidget() && isHidden())
            show();
        return true;
    }
    auto has = [&](const char *key) {
        const auto it = m_infos.constFind(QLatin1String(key));
        return it != m_infos.constEnd() && it->contains(text, Qt::CaseInsensitive);
    };
    m_matched = has("Product Name");
    bool aliasSet = false;
    if (!m_matched && m_infos.contains(QStringLiteral("L Alias"))) {
        aliasSet = !m_infos.value(QStringLiteral("L Alias")).isEmpty();
        m_matched = has("L Alias");
    }
    if (!m_matched && !aliasSet)
        m_matched = has("Serial Number");
    if (!m_matched)
        m_matched = has("Ip Address");
    if (parentWidget())
        setVisible(m_matched);
    return m_matched;
}

void WDeviceListItem::showExpandButton(bool show, bool expanded)
{
    if (show && !m_btnExpand) {
        m_btnExpand = new QPushButton(this);
        m_btnExpand->setObjectName(QStringLiteral("btnExpand"));
        m_btnExpand->setFixedWidth(24);
        m_btnExpand->setCursor(Qt::PointingHandCursor);
        connect(m_btnExpand, &QPushButton::clicked, this, &WDeviceListItem::expandClicked);
    }
    if (m_btnExpand) {
        m_btnExpand->setIcon(QIcon(expanded ? kArrowDown : kArrowUp));
        m_btnExpand->setVisible(show);
        placeChildren();
    }
}

void WDeviceListItem::setRowMargins(int left)
{
    m_leftMargin = left;
    placeChildren();
}

void WDeviceListItem::makeSubRow()
{
    setRowMargins(48);
    for (int b = 0; b < ButtonCount; ++b)
        setButtonVisible(Button(b), false);
}

void WDeviceListItem::setAddGroupButtonVisible(bool visible) { setButtonVisible(AddGroup, visible); }

void WDeviceListItem::applyStyle()
{
    const QString wanted = m_selected ? QStringLiteral("selected")
                                      : (m_hover ? QStringLiteral("hover") : QStringLiteral("normal"));
    if (wanted == m_style)
        return;
    m_style = wanted;
    // Set on each child: under the application's style sheet a polished child keeps the
    // palette it had then, so a row's own palette would not reach it.
    QPalette pal = rowPalette(m_selected, m_hover);
    if (m_offline && !m_selected)
        pal.setColor(QPalette::WindowText, kLabelOffline);
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_info)})
        w->setPalette(pal);
    for (QPushButton *b : m_buttons)
        if (b)
            b->setPalette(pal);
    if (m_btnExpand)
        m_btnExpand->setPalette(pal);
    update();
}

QPalette WDeviceListItem::rowPalette(bool selected, bool hover)
{
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::WindowText, selected ? kOnDark : kLabelNormal);
    Q_UNUSED(hover)
    pal.setColor(QPalette::Active, QPalette::ButtonText, selected ? kOnDark : kButtonNormal);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, selected ? kOnDark : kButtonNormal);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, selected ? kButtonDisabledOnDark : kButtonDisabled);
    return pal;
}

void WDeviceListItem::enterEvent(QEvent *e)
{
    m_hover = true;
    applyStyle();
    WBaseDeviceListItem::enterEvent(e);
}

void WDeviceListItem::leaveEvent(QEvent *e)
{
    m_hover = false;
    applyStyle();
    WBaseDeviceListItem::leaveEvent(e);
}

void WDeviceListItem::showEvent(QShowEvent *e)
{
    WBaseDeviceListItem::showEvent(e);
    // Polishing under the application's style sheet takes the palette the children had from
    // the row: set theirs once now, or a row never selected draws in other colours than one
    // that was (and looks like a silent one).
    if (m_styledChildren)
        return;
    m_styledChildren = true;
    m_style.clear();
    applyStyle();
}

void WDeviceListItem::paintEvent(QPaintEvent *e)
{
    WBaseDeviceListItem::paintEvent(e);
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(m_selected ? kSelected : (m_hover ? kHover : (m_offline ? kOfflineBackground : kNormal)));
    p.drawRoundedRect(QRect(10, 2, width() - 20, height() - 4), 6, 6, Qt::AbsoluteSize);
    drawBottomLine(p, this, 0.1);
}

void WDeviceListItem::onAddGroupBtnClicked() { emit addDevToNetGroup(m_infos); }

void WDeviceListItem::onAliasBtnClicked() { emit editAlias(objectName()); }

void WDeviceListItem::onblinkBtnClicked()
{
    QPointer<QPushButton> button = m_buttons[Blink];
    if (!button)
        return;
    button->setEnabled(false);
    emit deviceBlink(objectName(), m_infos);
    if (button)
        button->setEnabled(true);
}

WBoxDeviceListItem::WBoxDeviceListItem(QWidget *parent)
    : WBaseDeviceListItem(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFixedHeight(56);
}

void WBoxDeviceListItem::setDeviceInfos(const VXDeviceInfoMap &infos)
{
    if (!m_first) {
        m_first = new WDeviceListItem(this);
        m_first->setMode(m_mode);
        m_first->setGroupId(m_groupId);
        m_first->setObjectName(objectName());
        if (parentWidget())
            m_first->installEventFilter(parentWidget());
        m_first->setDeviceInfos(infos);
        m_layout->addWidget(m_first);
        connect(m_first, &WDeviceListItem::editAlias, this, &WBoxDeviceListItem::editAlias);
        connect(m_first, &WDeviceListItem::expandClicked, this, &WBoxDeviceListItem::onExpandClicked);
    } else {
        m_first->setDeviceInfos(infos);
    }
    m_first->showExpandButton(true, m_expanded);
    const VXDeviceInfoMap &box = m_first->deviceInfos();
    if (isOne(box, "Base Som") && !box.value(QStringLiteral("Gun Product Name")).isEmpty()) {
        static const char *const kHandHeldKeys[][2] = {
            {"Product Name", "Gun Product Name"},
            {"Serial Number", "Gun Serial Number"},
            {"Bluetooth Module Firmware Version", "Gun Bt Version"},
            {"Firmware Version", "Gun Firmware Version"},
            {"Hardware Version", "Gun Hardware Version"},
            {"Decoder Version", "Gun Decoder Version"},
            {"OEM Serial Number", "Gun OEM Serial Number"},
            {"Kernel Version", "Gun kernel Version"},
            {"Use DHCP", "Base Use DHCP"},
            {"MAC Address", "Base MAC Address"},
            {"Ip Address", "Base Ip Address"},
            {"SubNetmask", "Base SubNetmask"},
            {"Gateway Address", "Base Gateway Address"},
            {"Tcp Port Number", "Gun Tcp Port Number"},
            {"Log Port", "Gun Log Port"},
            {"sub_DEVICEID", "sub_DEVICEID"},
            {"TranCode", "TranCode"},
        };
        VXDeviceInfoMap handHeld;
        for (const auto &k : kHandHeldKeys)
            handHeld.insert(QLatin1String(k[0]), box.value(QLatin1String(k[1])));
        if (!m_second) {
            m_second = new WDeviceListItem(this);
            m_second->setMode(m_mode);
            m_second->setGroupId(m_groupId);
            m_second->setVisible(m_expanded);
            m_second->setObjectName(box.value(QStringLiteral("sub_DEVICEID")));
            if (parentWidget())
                m_second->installEventFilter(parentWidget());
            m_second->setDeviceInfos(handHeld);
            m_second->makeSubRow();
            m_layout->addWidget(m_second);
        } else {
            m_second->setDeviceInfos(handHeld);
            m_second->makeSubRow();
        }
        setFixedHeight(m_expanded ? 112 : 56);
        applyFilter(m_filterText);
        update();
    } else {
        m_first->setRowMargins(24);
        m_first->showExpandButton(false, m_expanded);
        if (m_second) {
            m_layout->removeWidget(m_second);
            m_second->deleteLater();
            m_second = nullptr;
        }
        setFixedHeight(56);
    }
}

void WBoxDeviceListItem::updateAlias(const QString &alias)
{
    if (m_first)
        m_first->updateAlias(alias);
}

VXDeviceInfoMap &WBoxDeviceListItem::deviceInfos() { return m_first ? m_first->deviceInfos() : m_infos; }

void WBoxDeviceListItem::setSelected(bool, const QString &deviceId)
{
    for (WDeviceListItem *row : {m_first, m_second})
        if (row)
            row->setSelected(row->hasDeviceId(deviceId), deviceId);
}

bool WBoxDeviceListItem::isSelected() const
{
    return (m_first && m_first->isSelected()) || (m_second && m_second->isSelected());
}

bool WBoxDeviceListItem::hasDeviceId(const QString &deviceId) const
{
    return (m_first && m_first->hasDeviceId(deviceId)) || (m_second && m_second->hasDeviceId(deviceId));
}

WBaseDeviceListItem *WBoxDeviceListItem::findItem(const QString &deviceId, bool deep)
{
    if (!deep)
        return hasDeviceId(deviceId) ? this : nullptr;
    for (WDeviceListItem *row : {m_first, m_second})
        if (row && row->hasDeviceId(deviceId))
            return row;
    return nullptr;
}

int WBoxDeviceListItem::itemHeight() const { return m_expanded && m_second ? 112 : 56; }

bool WBoxDeviceListItem::applyFilter(const QString &text)
{
    m_filterText = text;
    if (text.isEmpty()) {
        m_matched = true;
        if (parentWidget() && isHidden())
            show();
        return true;
    }
    if (!m_first) {
        WDeviceListItem probe;
        probe.setDeviceInfos(m_infos);
        m_matched = probe.applyFilter(text);
    } else {
        m_matched = m_first->applyFilter(text);
        if (!m_matched && m_second)
            m_matched = m_second->applyFilter(text);
    }
    if (parentWidget())
        setVisible(m_matched);
    return m_matched;
}

void WBoxDeviceListItem::onExpandClicked()
{
    if (!m_first)
        return;
    m_expanded = !m_expanded;
    m_first->showExpandButton(true, m_expanded);
    if (m_expanded) {
        if (m_second)
            m_second->show();
        setFixedHeight(m_second ? 112 : 56);
    } else {
        if (m_second) {
            m_second->hide();
            if (m_second->isSelected()) {
                m_first->setSelected(true, QString());
                m_second->setSelected(false, QString());
                emit deviceClicked(m_groupId, m_first->objectName());
            }
        }
        setFixedHeight(56);
    }
    emit recalculateHeight();
}
