/*
 * Shows a set of property pages as tabs and carries values between their controls, the page
 * records and whoever uses the widget. setProperty gives each page an empty scroll area and makes
 * few controls at once; ensurePageBuilt makes the rest when a tab is first shown or a lookup needs
 * a control, so even const lookups can build a page. Events from the controls arrive in
 * customEvent, which emits signals, lays the current page out again when a trigger depends on the
 * change, and refreshes dependent limits. Visibility is worked out anew from trigger values at
 * each question, with a shared set of visited records to stop circular triggers.
 */
#include "vxpropertywidget.h"
#include "vxcommoncontrols.h"
#include "vxpropertywidget_p.h"

#include "propertypageslogging.h"
#include "vxroihost.h"
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxiconhelper.h"

#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// appendTabStyle compares the bar's sheet with this whole text to tell whether the bar still has
// its first look, so initTabFrame has to set it unaltered.
const char kDefaultTabStyle[] =
    "QTabBar::tab {background:none; color:#000000; border:none; padding:8px 6px 8px 6px; margin:1px; "
    "min-width:60px; min-height:30px;}QTabBar::tab:hover {background:#f2f2f2; color:#000000;}"
    "QTabBar::tab:selected {background:#f0f0f0; color:#000000; font-weight:bold;}";
const char kTabFrameStyle[] = "QTabWidget:pane {background:#f0f0f0; margin:0px 0px 0px 0px;}QTabBar {font-size:14px;}";
const char kTabStyleTail[] =
    "QTabBar::tab:hover {border-bottom-width:2px; font-weight:bold; color:#0c3484;}"
    "QTabBar::tab:selected {border-bottom-width:2px; font-weight:bold; color:#0c3484;}";
// %1 stands inside the braces of the tab rule, so what replaces it must be plain declarations such
// as " font-size:14px;", not a rule of its own.
const char kTabStyleHead[] =
    "QTabBar::tab {background-color:transparent; color:#000000; border:0px solid #0c3484; border-radius:0px; "
    "padding-left:2px; padding-right:2px; margin-right:4px; min-width:60px; min-height:30px;%1}";


VXPropertyWidget::ExtendHook &extendHook()
{
    // One hook shared by all widgets of the process. As a static inside the function it is made at
    // first use, so it is ready even if set while other statics are still being initialised.
    static VXPropertyWidget::ExtendHook hook;
    return hook;
}

// The tab widget's own page stack, where every tab page lives.
QStackedWidget *pageStack(QTabWidget *tabs)
{
    // The name is Qt's internal one for the stack, so the lookup can give null. clearShown then
    // skips hiding the stack, and createPageScrollArea makes an area without a parent, which
    // addTab adopts later.
    return tabs->findChild<QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly);
}

// Registered while the program loads, before a widget exists, so that the type is known by name to
// queued connections and variants.
const int s_groupContextType = qRegisterMetaType<GroupContextValue>("GroupContextValue");

} // namespace


VXPropertyWidget::VXPropertyWidget(QWidget *parent) : QWidget(parent), d(new Private)
{
    // Closing the widget deletes it. It must therefore be made with new, and whoever keeps a
    // pointer past a close needs a guarded one, as sendThenRestore uses.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without this attribute a subclass of QWidget does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    initTabFrame();
}

VXPropertyWidget::~VXPropertyWidget()
{
    qCDebug(lcPropertyPages) << "VXPropertyWidget::~VXPropertyWidget...";
    // Has to run while d is alive: deleting pages can make the tab widget report a new current
    // page, and the handler connected in initTabFrame reads d.
    clearShown();
    if (d->imageView) {
        d->imageView->resetROIEdit();
        d->imageView->clearMarks();
    }
    delete d;
}

void VXPropertyWidget::initTabFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Made under the page before its sheets are set: adopted by the layout afterwards, the tab
    // widget and its bar would be polished all over again.
    d->tabWidget = new QTabWidget(this);
    d->tabWidget->setTabBarAutoHide(true);
    d->tabWidget->setObjectName(QStringLiteral("tabWidgetPages"));
    d->tabWidget->setStyleSheet(QLatin1String(kTabFrameStyle));
    d->tabWidget->tabBar()->setStyleSheet(QLatin1String(kDefaultTabStyle));
    layout->addWidget(d->tabWidget);
    connect(d->tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 when the last tab has gone, so there is no page to build or announce.
        if (index == -1)
            return;
        auto *area = qobject_cast<QScrollArea *>(d->tabWidget->currentWidget());
        if (area && area->widget()) {
            // Built before the signal goes out, so that a listener to currentPageChanged finds the
            // controls made. While clearShown deletes pages, info is already null and nothing is
            // built for the page the tab widget moves on to.
            if (d->info)
                d->ensurePageBuilt(this, d->info->page(area->widget()->objectName()));
            emit currentPageChanged(area->widget()->objectName());
        }
    });
}

void VXPropertyWidget::clearShown()
{
    // The widget owns the page set given to setProperty and frees it here. The null set next keeps
    // the signals raised by the page deletions below from building anything, and unbuilt and
    // byItem are emptied because they hold pointers into the set.
    delete d->info;
    d->info = nullptr;
    d->unbuilt.clear();
    d->pendingValues.clear();
    // The controls are copied to a list and the maps emptied before the first delete, so that a
    // lookup made meanwhile cannot return a control that is already destroyed.
    const auto controls = d->controls.values();
    d->controls.clear();
    d->byItem.clear();
    d->groupRows.clear();
    for (VXControlBase *c : controls) {
        // Labels and widgets outside a page (detached, or never laid out) go with the control.
        if (c->label() && !c->label()->parent())
            delete c->label();
        if (c->widget() && !c->widget()->parent())
            delete c->widget();
        delete c;
    }
    // Deleting the current page makes the stack show and lay out the next one; a hidden stack
    // only moves its current index, with the same signals.
    QWidget *stack = pageStack(d->tabWidget);
    const bool restack = stack && stack->isVisible() && !d->pages.isEmpty();
    if (restack)
        stack->hide();
    // Labels and widgets with a parent were left alone above; those laid out on a page go here, as
    // descendants of its scroll area. Areas that are not tabs have no parent, and this map is what
    // keeps them from leaking.
    qDeleteAll(d->pages);
    d->pages.clear();
    if (restack)
        stack->show();
}

void VXPropertyWidget::removeAll()
{
    qCDebug(lcPropertyPages) << "VXPropertyWidget::removeAll..." << static_cast<void *>(d->info);
    clearShown();
    d->tabWidget->clear();
}

// Takes ownership of info; null just empties the widget. The set must not be the one already
// shown, because removeAll deletes that one before info is read. Margins and maximum width have to
// be set before this call, as they are read while the scroll areas are made.
void VXPropertyWidget::setProperty(_tagVXPropertyInfo *info, const VXPropertyValue &values)
{
    qCDebug(lcPropertyPages) << "VXPropertyWidget::setProperty..." << static_cast<void *>(info);
    removeAll();
    if (!info)
        return;
    qCDebug(lcPropertyPages) << "VXPropertyWidget::setProperty..." << static_cast<void *>(info);
    d->info = info;
    d->pendingValues = values;
    for (_tagVXPropertyPage *page : qAsConst(info->pages)) {
        QScrollArea *area = createPageScrollArea(page);
        if (!area)
            continue;
        d->pages.insert(page->id, area);
        d->unbuilt.insert(page);
    }
    // Only the page shown first is made now (most of the time of a page set of many tabs goes
    // into pages the user never opens); the others when first shown or asked for.
    for (_tagVXPropertyPage *page : qAsConst(info->pages)) {
        // The question itself can build other pages: a trigger needs the value of the control it
        // links to, and findControl makes the page that holds it. If no page is visible, this loop
        // picks none.
        if (d->pages.contains(page->id) && isPageVisible(page)) {
            d->ensurePageBuilt(this, page);
            break;
        }
    }
    updateTabs();
    // A page that is not a tab waits outside the tab widget, as one that never was made there.
    for (QScrollArea *area : qAsConst(d->pages)) {
        if (d->tabWidget->indexOf(area) == -1)
            area->setParent(nullptr);
    }
    if (d->imageView)
        d->imageView->setNode(objectName());
}

// Makes a page's controls once; a second call finds the page gone from unbuilt and returns. The
// controls are made first, from the values kept by setProperty, then laid out. Reference limits
// come last because they look the new controls up in byItem.
void VXPropertyWidget::Private::ensurePageBuilt(VXPropertyWidget *q, const _tagVXPropertyPage *page)
{
    // Taken out first: what the build asks for (a trigger's value, a limit's reference) may
    // lead back here.
    if (!page || !unbuilt.remove(page))
        return;
    auto *target = const_cast<_tagVXPropertyPage *>(page);
    // Controls that take the focus when given a value would take it from the user on a window
    // already on screen.
    QWidget *window = q->window();
    const bool onScreen = window->isVisible();
    // Guarded, since the widget that has the focus could be deleted during the build.
    const QPointer<QWidget> focus = window->focusWidget();
    q->buildPageControls(target, pendingValues);
    q->buildPage(target);
    applyPageRefLimits(q, page);
    // If the build moved the focus, it goes back to its former holder. If nothing had the focus
    // before, the widget that took it is made to give it up, so the window ends as it began.
    if (onScreen && window->focusWidget() != focus) {
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
        else if (QWidget *taken = window->focusWidget())
            taken->clearFocus();
    }
    // Made on a page already on screen: what was not hidden on purpose shows, as it does on a
    // page made before it was shown.
    QScrollArea *area = pages.value(page->id);
    QWidget *content = area ? area->widget() : nullptr;
    if (content && content->isVisible()) {
        for (QWidget *w : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // A child added to a visible parent stays hidden until shown, but without the explicit
            // flag that hide() sets. Hidden together with that flag therefore means hidden on
            // purpose, for instance by applyShowLevel, and such a widget is left so. Children that
            // are windows of their own must not pop up.
            if (!w->isWindow() && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                w->show();
        }
    }
}

void VXPropertyWidget::Private::ensureAllBuilt(VXPropertyWidget *q)
{
    if (!info)
        return;
    // Goes over the page list and not over unbuilt, because building removes entries from that set
    // and may, through triggers or references, build further pages on the way. Those are simply
    // skipped when their turn comes.
    for (const _tagVXPropertyPage *page : qAsConst(info->pages))
        ensurePageBuilt(q, page);
}

void VXPropertyWidget::Private::applyPageRefLimits(VXPropertyWidget *q, const _tagVXPropertyPage *page)
{
    for (const _tagVXPropertyGroup *group : page->groups) {
        for (const _tagVXPropertyItem *item : group->items) {
            VXControlBase *c = byItem.value(item, nullptr);
            const QVariant ref = c ? c->attribute(QStringLiteral("Ref")) : QVariant();
            if (!ref.isValid())
                continue;
            // Ref is split at the colons into limit name, id of the reference control and an
            // optional mode. With "Maximum:X:Unequal" the limit is Maximum, the reference is X and
            // the mode is Unequal. Fewer than two parts name no reference and are ignored.
            const QStringList parts = ref.toString().split(QLatin1Char(':'));
            if (parts.size() < 2)
                continue;
            // The reference may sit on a page not made yet, which this call then builds. An
            // unknown id gives an invalid value and leaves the control's limit as it was.
            const QVariant v = q->value(parts.at(1));
            if (v.isValid())
                q->applyRefLimit(c, parts, v);
        }
    }
}

QScrollArea *VXPropertyWidget::createPageScrollArea(_tagVXPropertyPage *page)
{
    if (!page)
        return nullptr;
    // A second page with an id already in use gets the first one's area, since areas are kept by
    // page id.
    if (QScrollArea *existing = d->pages.value(page->id))
        return existing;
    // Made where its tab will hold it, hidden until it is one: moving a filled page later would
    // repolish every widget on it.
    auto *area = new QScrollArea(pageStack(d->tabWidget));
    area->hide();
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setObjectName(QStringLiteral("pageScrollArea"));
    area->setWidgetResizable(true);
    auto *content = new QWidget;
    // The object name of the content is how currentPageId and the tab handler get from a tab back
    // to its page, so it must stay equal to the page id.
    content->setObjectName(page->id);
    // With the width hint ignored, the content follows the width of the viewport. As the
    // horizontal scroll bar is off, a content that insisted on its own width would be cut off with
    // no way to reach the rest.
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    area->setWidget(content);
    const int m = page->attributes.contains(QStringLiteral("MaxWidth"))
                      ? page->attributes.value(QStringLiteral("MaxWidth")).toString().toInt()
                      : -1;
    // The larger of the two limits wins: a page asking for 400 in a widget set to 300 gets 400.
    // Only a result of -1 leaves the width free.
    const int w = qMax(m, d->maxPageWidth);
    if (w != -1) {
        content->setMaximumWidth(w);
        area->setAlignment(Qt::AlignHCenter);
    }
    // The margin flags are read here and not again, so changing them later does not touch pages
    // already made. Embedded goes before compact when both are set. The spacing of 10 is counted
    // again in pageContentHeight, so the two have to change together.
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(10);
    if (d->embedded)
        layout->setContentsMargins(10, 2, 0, 2);
    else if (d->compactMargins)
        layout->setContentsMargins(0, 2, 0, 2);
    else
        layout->setContentsMargins(10, 12, 6, 6);
    return area;
}

void VXPropertyWidget::updateTabs()
{
    // Taken before the clear, after which there is no current page. QTabWidget::clear removes the
    // tabs but does not delete their pages; the areas stay in d->pages and are added again below.
    const QString current = currentPageId();
    d->tabWidget->clear();
    if (!d->info)
        return;
    for (_tagVXPropertyPage *page : qAsConst(d->info->pages)) {
        if (!isPageVisible(page))
            continue;
        QScrollArea *area = d->pages.value(page->id);
        // Adding the first tab makes it current and raises currentChanged, so the page behind it
        // is built at that moment if it was not before.
        if (area && d->tabWidget->indexOf(area) == -1)
            d->tabWidget->addTab(area, QStringLiteral(" %1 ").arg(page->displayName));
    }
    if (d->tabWidget->count() == 0)
        return;
    // The line along the top of the pane separates it from the tab bar, so it is dropped when a
    // single tab lets the bar hide itself.
    const QString pane = d->tabWidget->count() < 2 && d->tabWidget->tabBarAutoHide()
                             ? QStringLiteral("QTabWidget:pane {border:none;}")
                             : QStringLiteral("QTabWidget:pane {border:1px solid rgba(12, 52, 132, 50); "
                                              "border-width:1px 0px 0px 0px;}");
    // The frame's sheet with the one pane rule that fits the tab count, set only when that rule
    // changes: appended at each call, the sheet grew and every page on screen was repolished.
    const QString sheet = QLatin1String(kTabFrameStyle) + pane;
    if (d->tabWidget->styleSheet() != sheet)
        d->tabWidget->setStyleSheet(sheet);
    // The page shown before stays current if it is still a tab; if it has been hidden by its
    // triggers, the first tab takes over.
    int index = 0;
    if (QScrollArea *area = d->pages.value(current)) {
        const int i = d->tabWidget->indexOf(area);
        if (i >= 0)
            index = i;
    }
    d->tabWidget->setCurrentIndex(index);
}

// The pane's border depends on this setting too, but is chosen in updateTabs and so follows at its
// next call.
void VXPropertyWidget::setTabBarAutoHide(bool on) { d->tabWidget->setTabBarAutoHide(on); }

namespace {
// The first call replaces the default sheet, later ones add to what is there. Of equal rules in
// one sheet the last wins, so the most recent call decides the look.
void appendTabStyle(QTabBar *bar, const QString &extra)
{
    QString style = bar->styleSheet();
    if (style == QLatin1String(kDefaultTabStyle))
        style.clear();
    bar->setStyleSheet(style + QString::fromLatin1(kTabStyleHead).arg(extra) + QLatin1String(kTabStyleTail));
}
} // namespace

void VXPropertyWidget::updateTabStyle() { appendTabStyle(d->tabWidget->tabBar(), QString()); }

void VXPropertyWidget::updateTabStyleWithFont()
{
    appendTabStyle(d->tabWidget->tabBar(), QStringLiteral(" font-size:14px;"));
}

// Only stored. createPageScrollArea reads it while setProperty runs, so it has no effect on pages
// that already exist.
void VXPropertyWidget::setMaxPageWidth(int width) { d->maxPageWidth = width; }
void VXPropertyWidget::setLabelWidth(int width) { d->labelWidth = width; }
void VXPropertyWidget::setLabelVisibleFlag(bool visible) { d->labelVisible = visible; }
bool VXPropertyWidget::labelVisibleFlag() const { return d->labelVisible; }
void VXPropertyWidget::setChangedTips(bool on) { d->changedTips = on; }
// Like the embedded flag below, this counts for page areas made after the call.
void VXPropertyWidget::setCompactMargins(bool on) { d->compactMargins = on; }
void VXPropertyWidget::setEmbedded(bool on) { d->embedded = on; }
void VXPropertyWidget::setDeviceless(bool on) { d->deviceless = on; }

// The walk starts at the widget itself and goes up through its parents, so a property widget
// nested in a deviceless one is deviceless too without being told.
bool VXPropertyWidget::isDeviceless() const
{
    for (const QObject *o = this; o; o = o->parent())
        if (auto *w = qobject_cast<const VXPropertyWidget *>(o); w && w->d->deviceless)
            return true;
    return false;
}
int VXPropertyWidget::showLevel() const { return d->showLevel; }
// The widget keeps ownership: the pointer is dead after the next setProperty or removeAll.
_tagVXPropertyInfo *VXPropertyWidget::pageSet() const { return d->info; }
QTabWidget *VXPropertyWidget::tabWidget() const { return d->tabWidget; }
QScrollArea *VXPropertyWidget::pageScrollArea(const QString &pageId) const { return d->pages.value(pageId); }
VXROIHost *VXPropertyWidget::imageView() const { return d->imageView; }
QSize VXPropertyWidget::minimumSizeHint() const { return QSize(50, 50); }
// Replaces the hook for all property widgets of the process, not just for one.
void VXPropertyWidget::setExtendHook(const ExtendHook &hook) { extendHook() = hook; }

void VXPropertyWidget::setShowLevel(int level)
{
    if (level == d->showLevel)
        return;
    d->showLevel = level;
    if (!d->info)
        return;
    for (_tagVXPropertyPage *page : qAsConst(d->info->pages)) {
        for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
            // Groups and items that their triggers hide are passed over, so raising the level
            // cannot bring up a row whose conditions do not hold.
            if (!isGroupVisible(group))
                continue;
            for (_tagVXPropertyItem *item : qAsConst(group->items)) {
                if (!isItemVisible(item))
                    continue;
                // A page made later takes the level when it is made.
                if (VXControlBase *c = d->byItem.value(item, nullptr))
                    applyShowLevel(c);
            }
        }
    }
}

bool VXPropertyWidget::applyShowLevel(VXControlBase *control)
{
    // An item of level 2 is hidden while the widget's level is 1 and shown from level 2 upwards. A
    // control without an item has no level and is never hidden here. The result says whether the
    // level lets the control be seen.
    const bool hidden = control->item() && d->showLevel < control->item()->showLevel;
    // Only what the show level hid is shown again; a control may keep its own label hidden.
    auto apply = [hidden](QWidget *w) {
        if (!w)
            return;
        if (hidden) {
            w->setProperty("vxShowLevelHidden", true);
            w->hide();
        } else if (w->property("vxShowLevelHidden").toBool()) {
            // The mark is taken off even if the widget is not shown now. Without a parent, show()
            // would open it as a window of its own, so that is left to whoever lays it out.
            w->setProperty("vxShowLevelHidden", QVariant());
            if (w->parentWidget())
                w->show();
        }
    };
    apply(control->label());
    apply(control->widget());
    return !hidden;
}

_tagVXPropertyPage *VXPropertyWidget::findPage(const QString &pageId) const
{
    return d->info ? d->info->page(pageId) : nullptr;
}

QString VXPropertyWidget::currentPageId() const
{
    auto *area = qobject_cast<QScrollArea *>(d->tabWidget->currentWidget());
    return area && area->widget() ? area->widget()->objectName() : QString();
}

QSize VXPropertyWidget::currentPageSize() const
{
    auto *area = qobject_cast<QScrollArea *>(d->tabWidget->currentWidget());
    return area && area->widget() ? area->widget()->size() : QSize(0, 0);
}

void VXPropertyWidget::showItem(const QString &pageId, const QString &itemId)
{
    QScrollArea *area = d->pages.value(pageId);
    if (!area)
        return;
    // A page that is not a tab at the moment has index -1. The current tab then stays, though the
    // control is still looked up.
    const int index = d->tabWidget->indexOf(area);
    if (index >= 0)
        d->tabWidget->setCurrentIndex(index);
    VXControlBase *c = findControl(itemId);
    if (c && c->widget()) {
        // A row below the fold is brought into view as well.
        area->ensureWidgetVisible(c->widget());
        c->widget()->setFocus(Qt::OtherFocusReason);
    }
}

// Adds up size hints and does not ask the layout, so it also works for a page that was never on
// screen. An empty id means the current page, an unknown one gives 0. The const_cast is needed
// because the visibility questions can build pages.
int VXPropertyWidget::pageContentHeight(const QString &pageId) const
{
    auto *self = const_cast<VXPropertyWidget *>(this);
    _tagVXPropertyPage *page = findPage(pageId.isEmpty() ? currentPageId() : pageId);
    if (!page)
        return 0;
    int height = 0;
    int rows = 0;
    for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
        if (!self->isGroupVisible(group))
            continue;
        const bool titled = !group->displayName.isEmpty();
        if (titled) {
            height += 38;
            ++rows;
        }
        int itemRows = 0;
        if (group->expand) {
            for (_tagVXPropertyItem *item : qAsConst(group->items)) {
                VXControlBase *c = findControlByItem(item);
                if (!c || !self->isItemVisible(item))
                    continue;
                const int lh = c->label() ? c->label()->sizeHint().height() : 0;
                const int wh = c->widget() ? c->widget()->sizeHint().height() : 0;
                height += qMax(lh, wh);
                ++rows;
                ++itemRows;
            }
        }
        // The title was counted before it was known whether rows follow. A titled group that is
        // collapsed or has no visible rows is taken out again and adds nothing.
        if (itemRows == 0 && titled) {
            height -= 38;
            --rows;
        }
    }
    // There is one gap fewer than there are rows. A titled group with two rows of 30 gives 38 + 30
    // + 30 = 98, three rows make two gaps, so 118, and the last line returns 138, or 124 when
    // embedded.
    if (rows > 0)
        height += 10 * (rows - 1);
    return height + (d->embedded ? 6 : 20);
}

// ---- visibility, values ---------------------------------------------------------------

bool VXPropertyWidget::visibleByTriggers(const void *record, bool visible, const _tagVXPropertyTriggers &triggers)
{
    if (visible && triggers.isEmpty())
        return true;
    if (!visible)
        return false;
    if (d->visiting.contains(record))
        return false;
    // Finding the linked values asks whether those items are visible, which can lead back here. If
    // A depends on B and B on A, the inner question about A gives false, so B is judged without
    // A's value and the recursion ends. The mark is removed straight afterwards, or the next
    // question about this record would be answered with false.
    d->visiting.insert(record);
    const QMap<QString, QVariant> values = valuesOf(triggers.links);
    d->visiting.remove(record);
    return evaluateTriggers(triggers.conditions, values);
}

bool VXPropertyWidget::isPageVisible(const _tagVXPropertyPage *page)
{
    if (!page)
        return false;
    // A page has no condition of its own: it counts as visible once one visible item stands in a
    // visible group. An empty page therefore never becomes a tab.
    for (const _tagVXPropertyGroup *group : page->groups) {
        if (!isGroupVisible(group))
            continue;
        for (const _tagVXPropertyItem *item : group->items) {
            if (isItemVisible(item))
                return true;
        }
    }
    return false;
}

bool VXPropertyWidget::isGroupVisible(const _tagVXPropertyGroup *group)
{
    return group && visibleByTriggers(group, group->visible, group->triggers);
}

bool VXPropertyWidget::isItemVisible(const _tagVXPropertyItem *item)
{
    // Says nothing about the group the item is in. Callers that care ask isGroupVisible as well;
    // valuesOf does not, so an item in a hidden group can still feed a trigger.
    return item && visibleByTriggers(item, item->visible, item->triggers);
}

bool VXPropertyWidget::isItemStorable(const _tagVXPropertyItem *item)
{
    if (!item)
        return false;
    // The whole flags text is compared, ignoring case: "unstore" matches, a longer text that
    // merely contains the word does not. The control types below are compared with case.
    if (item->flags.compare(QLatin1String("Unstore"), Qt::CaseInsensitive) == 0)
        return false;
    return item->controlType != QLatin1String("Panel") && item->controlType != QLatin1String("DEFCMD")
        && item->controlType != QLatin1String("WLSCLP");
}

QVariant VXPropertyWidget::value(const QString &id)
{
    VXControlBase *c = findControl(id);
    return c ? c->value() : QVariant();
}

// Unlike value(), this tells an unknown id from a control whose value is invalid: the former
// returns false and leaves out as it was.
bool VXPropertyWidget::getValue(const QString &id, QVariant &out)
{
    VXControlBase *c = findControl(id);
    if (!c)
        return false;
    out = c->value();
    return true;
}

bool VXPropertyWidget::setValue(const QString &id, const QVariant &v, bool blockNotify)
{
    VXControlBase *c = findControl(id);
    if (!c)
        return false;
    if (blockNotify) {
        // Needs its name: an unnamed temporary would be destroyed at the end of its own statement,
        // before setValue runs.
        VXNotifyBlocker block(c);
        c->setValue(v);
    } else {
        c->setValue(v);
    }
    return true;
}

QMap<QString, QVariant> VXPropertyWidget::valuesOf(const QStringList &ids)
{
    QMap<QString, QVariant> result;
    for (const QString &id : ids) {
        VXControlBase *c = findControl(id);
        // Hidden items are left out of the map, so a condition sees them as missing and not with
        // their last value. A control without an item is left out as well.
        if (c && isItemVisible(c->item()))
            result.insert(id, c->value());
    }
    return result;
}

VXPropertyValue::mapped_type VXPropertyWidget::pageValues(const _tagVXPropertyPage *page, bool visibleOnly)
{
    VXPropertyGroups groups;
    for (const _tagVXPropertyGroup *group : page->groups) {
        if (visibleOnly && !isGroupVisible(group))
            continue;
        VXPropertyParams params;
        for (const _tagVXPropertyItem *item : group->items) {
            if (!isItemStorable(item) || (visibleOnly && !isItemVisible(item)))
                continue;
            // Builds the page if need be, so collecting the values of a fresh set makes the
            // controls of pages the user has not opened.
            VXControlBase *c = findControlByItem(item);
            if (!c)
                continue;
            // order keeps its default of -1, as the record comes from a control and not from a
            // document.
            _tagVXPropertyParam p;
            p.value = c->value();
            p.type = item->returnType;
            p.flags = item->flags;
            // The map takes several records per id, and the latest insert comes first. Two items
            // of one id in a group are both kept, the later one in front.
            params.insert(item->id, p);
        }
        // A group without storable items still gets its entry, with no parameters in it. values()
        // thus leaves out a page only when none of its groups was taken.
        groups.insert(group->id, params);
    }
    return groups;
}

VXPropertyValue VXPropertyWidget::values(bool visibleOnly)
{
    VXPropertyValue result;
    if (!d->info)
        return result;
    for (const _tagVXPropertyPage *page : qAsConst(d->info->pages)) {
        const VXPropertyGroups groups = pageValues(page, visibleOnly);
        if (!groups.isEmpty())
            result.insert(page->id, groups);
    }
    return result;
}

// ---- controls -------------------------------------------------------------------------

VXControlBase *VXPropertyWidget::findControl(const QString &id) const
{
    if (VXControlBase *c = d->controls.value(id, nullptr))
        return c;
    // A control of a page not made yet: that page is made (the last one holding the Id, as the
    // last built wins).
    if (d->unbuilt.isEmpty() || !d->info)
        return nullptr;
    const _tagVXPropertyPage *holder = nullptr;
    for (const _tagVXPropertyPage *page : qAsConst(d->info->pages)) {
        if (!d->unbuilt.contains(page))
            continue;
        for (const _tagVXPropertyGroup *group : page->groups) {
            for (const _tagVXPropertyItem *item : group->items) {
                if (item->id == id)
                    holder = page;
            }
        }
    }
    if (!holder)
        return nullptr;
    // Looked up again and not taken for granted, since the build need not have made a control for
    // the item.
    d->ensurePageBuilt(const_cast<VXPropertyWidget *>(this), holder);
    return d->controls.value(id, nullptr);
}

QMap<QString, VXControlBase *> VXPropertyWidget::controlMap() const
{
    d->ensureAllBuilt(const_cast<VXPropertyWidget *>(this));
    QMap<QString, VXControlBase *> map;
    // The map is a copy, but the controls in it still belong to the widget and are gone after the
    // next setProperty or removeAll.
    for (auto it = d->controls.constBegin(); it != d->controls.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

bool VXPropertyWidget::sendThenRestore(const SentEdit &edit)
{
    if (!edit.send)
        return false;
    // The answer may come after the widget was closed and so deleted. The guarded pointer then
    // turns null and none of the callbacks runs. The edit is captured by value because the
    // caller's copy may be gone by then.
    const QPointer<VXPropertyWidget> self(this);
    return edit.send([self, edit](bool ok, const QByteArray &reply) {
        if (!self)
            return;
        // judge has the last word in both directions: it can refuse an answer that arrived well or
        // accept one reported as failed.
        if (edit.judge)
            ok = edit.judge(ok, reply);
        if (ok) {
            if (edit.accepted)
                edit.accepted(reply);
            return;
        }
        // The control is put back first, so that the refused callback already finds the restored
        // value in it.
        self->restoreControl(edit.id);
        if (edit.refused)
            edit.refused(reply);
    });
}

bool VXPropertyWidget::deviceValues(const QString &, QByteArray &, QByteArray &) const
{
    // With this implementation restoreControl stops early and changes nothing.
    return false;
}

void VXPropertyWidget::restoreControl(const QString &id)
{
    _tagVXPropertyInfo *set = pageSet();
    _tagVXPropertyItem *item = set ? set->findPropertyInfo(id) : nullptr;
    VXControlBase *control = item ? findControlByItem(item) : nullptr;
    QByteArray held, shown;
    if (!control || !deviceValues(id, held, shown))
        return;
    // The two values may differ: held goes into the item record, shown into the control. The
    // record is updated even when the user is typing and the control keeps its newer text.
    item->value = QString::fromUtf8(held);
    const bool label = restoreUpdatesLabel();
    if (control->isTyping()) {
        // The refusal is of a value the user has typed over since: the newer text stays.
        control->holdAnswer();
        if (label)
            control->updateLabel(control->value());
        return;
    }
    {
        // Blocked so that putting the old value back is not reported as a new edit, which could be
        // sent and refused again.
        VXNotifyBlocker block(control);
        control->restoreValue(label);
        control->setValue(QString::fromUtf8(shown));
    }
    // A secret control's values are masked, as the log would otherwise carry them in plain text.
    const bool secret = control->isSecret();
    qCDebug(lcPropertyPages) << "VXPropertyWidget::restoreControl..." << objectName() << id
                             << (secret ? QByteArray("******") : held)
                             << (secret ? QByteArray("******") : shown);
}

VXControlBase *VXPropertyWidget::findControlByItem(const _tagVXPropertyItem *item) const
{
    if (VXControlBase *c = d->byItem.value(item, nullptr))
        return c;
    if (!item || d->unbuilt.isEmpty() || !d->info)
        return nullptr;
    for (const _tagVXPropertyPage *page : qAsConst(d->info->pages)) {
        if (!d->unbuilt.contains(page))
            continue;
        for (const _tagVXPropertyGroup *group : page->groups) {
            // Found by the record's address, so the right page is built even where several pages
            // use the same id; findControl, which has just the id, takes the last of them.
            if (group->items.contains(const_cast<_tagVXPropertyItem *>(item))) {
                d->ensurePageBuilt(const_cast<VXPropertyWidget *>(this), page);
                return d->byItem.value(item, nullptr);
            }
        }
    }
    return nullptr;
}

QList<VXControlBase *> VXPropertyWidget::controls(const QString &controlType) const
{
    d->ensureAllBuilt(const_cast<VXPropertyWidget *>(this));
    QList<VXControlBase *> result;
    for (auto it = d->controls.constBegin(); it != d->controls.constEnd(); ++it) {
        if (it.value()->controlType() == controlType && it.value()->item())
            result.append(it.value());
    }
    return result;
}

QMap<QString, VXControlBase *> VXPropertyWidget::controlsByType() const
{
    d->ensureAllBuilt(const_cast<VXPropertyWidget *>(this));
    QMap<QString, VXControlBase *> result;
    // insert replaces an earlier entry, so of several controls of one type the last in the order
    // of d->controls remains. Use controls() to get them all.
    for (auto it = d->controls.constBegin(); it != d->controls.constEnd(); ++it)
        result.insert(it.value()->controlType(), it.value());
    return result;
}

QList<VXControlBase *> VXPropertyWidget::controlsWithAttribute(const QString &name, const QVariant &v) const
{
    d->ensureAllBuilt(const_cast<VXPropertyWidget *>(this));
    QList<VXControlBase *> result;
    for (auto it = d->controls.constBegin(); it != d->controls.constEnd(); ++it) {
        const QVariant a = it.value()->attribute(name);
        // An invalid v asks just for the attribute's presence; a valid one must be equal to its
        // value.
        if (a.isValid() && (!v.isValid() || a == v))
            result.append(it.value());
    }
    return result;
}

QList<VXControlBase *> VXPropertyWidget::pageChangedControls(const _tagVXPropertyPage *page)
{
    QList<VXControlBase *> result;
    if (!page)
        return result;
    for (const _tagVXPropertyGroup *group : page->groups) {
        if (!isGroupVisible(group))
            continue;
        for (const _tagVXPropertyItem *item : group->items) {
            VXControlBase *c = findControlByItem(item);
            // The same filter as pageValues with visibleOnly, so a control counts as changed only
            // if its value would be stored as well.
            if (c && isItemVisible(item) && isItemStorable(item) && c->isChanged())
                result.append(c);
        }
    }
    return result;
}

QList<VXControlBase *> VXPropertyWidget::changedControls()
{
    QList<VXControlBase *> result;
    if (d->info) {
        for (const _tagVXPropertyPage *page : qAsConst(d->info->pages))
            result += pageChangedControls(page);
    }
    return result;
}

void VXPropertyWidget::setControlsEnabled(bool enabled)
{
    if (d->imageView)
        d->imageView->setROIEditEnabled(enabled);
    // Pages are all made first, because one built afterwards would miss this call.
    d->ensureAllBuilt(const_cast<VXPropertyWidget *>(this));
    for (auto it = d->controls.constBegin(); it != d->controls.constEnd(); ++it) {
        if (QWidget *w = it.value()->widget())
            w->setEnabled(enabled);
        // Comes after setEnabled, so that what the control decides about its own state is not
        // overwritten.
        it.value()->updateEnabledState();
    }
}

void VXPropertyWidget::applyRefLimit(VXControlBase *control, const QStringList &parts, QVariant v)
{
    if (parts.size() >= 3 && parts.at(2).compare(QLatin1String("Unequal"), Qt::CaseInsensitive) == 0) {
        // Read whole: a scan timeout of 4000000000 is no int, and wrapped into one it set the
        // scan delay's maximum far below its value, which the box then sent to the reader.
        qint64 n = 0;
        // Text that limitNumber cannot read counts as 0.
        if (!limitNumber(v.toString(), &n))
            n = 0;
        // Unequal makes the bound exclusive: a reference of 500 gives a maximum of 499 or a
        // minimum of 501. The 64-bit number turns 4000000000 into 3999999999 without wrapping.
        // Limits of other names pass through unchanged.
        if (parts.at(0).compare(QLatin1String("Maximum"), Qt::CaseInsensitive) == 0)
            v = QString::number(n - 1);
        else if (parts.at(0).compare(QLatin1String("Minimum"), Qt::CaseInsensitive) == 0)
            v = QString::number(n + 1);
    }
    control->setLimit(parts.at(0), v);
}

// The other direction of applyPageRefLimits: there a new page's controls look up their references,
// here a changed reference finds the controls that point to it.
void VXPropertyWidget::applyRefLimits(const QString &changedId, const QVariant &v)
{
    // Controls of pages made later read the reference when they are made.
    for (VXControlBase *c : qAsConst(d->controls)) {
        const QVariant ref = c->attribute(QStringLiteral("Ref"));
        if (!ref.isValid())
            continue;
        const QStringList parts = ref.toString().split(QLatin1Char(':'));
        if (parts.size() >= 2 && parts.at(1) == changedId)
            applyRefLimit(c, parts, v);
    }
}

// ---- events ---------------------------------------------------------------------------

void VXPropertyWidget::customEvent(QEvent *event)
{
    // These event types are asked for at run time and are not constants to switch on, hence the
    // chain of comparisons.
    const QEvent::Type t = event->type();
    if (t == VXValueChangedEvent::eventType())
        valueChangedEvent(static_cast<VXValueChangedEvent *>(event));
    else if (t == VXCustomChangedEvent::eventType())
        customChangedEvent(static_cast<VXCustomChangedEvent *>(event));
    else if (t == VXROIChangedEvent::eventType())
        roiChangedEvent(static_cast<VXROIChangedEvent *>(event));
    else if (t == VXExtendEvent::eventType()) {
        auto *e = static_cast<VXExtendEvent *>(event);
        // The hook is tested because nothing is set until setExtendHook is called.
        if (e->control() && extendHook())
            extendHook()(e->value().toMap().value(QStringLiteral("ControlID")).toString(), this);
    }
}

void VXPropertyWidget::valueChangedEvent(VXControlEventBase *event)
{
    VXControlBase *c = event->control();
    if (!c)
        return;
    // Id and value are copied before the signal, because a listener may replace the page set and
    // delete the control. After the emit, only the copies are used, and the page is looked up
    // afresh.
    const QString id = c->id();
    const QVariant v = c->value();
    qCDebug(lcPropertyPages) << "VXPropertyWidget::valueChangedEvent" << c << c->controlType()
                             << id;
    emit valueChanged(event->name());
    _tagVXPropertyPage *page = findPage(currentPageId());
    if (!page)
        return;
    // Only the current page is laid out again, and just when one of its triggers refers to this
    // id. The limits follow afterwards, so they also reach controls made on the way.
    if (page->hasTriggerOn(id))
        buildPage(page);
    applyRefLimits(id, v);
}

void VXPropertyWidget::roiChangedEvent(VXControlEventBase *event)
{
    VXControlBase *sender = event->control();
    if (!sender || !d->info)
        return;
    qCDebug(lcPropertyPages) << "VXPropertyWidget::valueChangedEvent" << sender
                             << sender->controlType() << sender->id();
    for (_tagVXPropertyPage *page : qAsConst(d->info->pages)) {
        for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
            if (!isGroupVisible(group))
                continue;
            for (_tagVXPropertyItem *item : qAsConst(group->items)) {
                // Goes through the pages that are not on screen too, building them as needed, so
                // that an area control on another tab is switched off as well and the sender alone
                // stays active.
                VXControlBase *c = findControlByItem(item);
                if (!c || c == sender || !isItemVisible(item) || !isItemStorable(item))
                    continue;
                const QString &type = item->controlType;
                if (type == QLatin1String("ROI") || type == QLatin1String("SOI") || type == QLatin1String("TOI"))
                    c->setLimit(QStringLiteral("Enable"), false);
            }
        }
    }
    // Passed on after the other area controls have been switched off, so the view receives the
    // sender's attributes last.
    if (d->imageView)
        d->imageView->setROIAttributes(event->value());
}

void VXPropertyWidget::customChangedEvent(VXControlEventBase *event)
{
    VXControlBase *c = event->control();
    if (!c)
        return;
    qCDebug(lcPropertyPages) << "VXPropertyWidget::customChangedEvent" << c << c->controlType()
                             << c->id();
    const QVariantMap map = event->value().toMap();
    const QString type = map.value(QStringLiteral("Type")).toString();
    const QVariant params = map.contains(QStringLiteral("Params")) ? map.value(QStringLiteral("Params")) : QVariant();
    emit customChanged(event->name(), type, params);
}

void VXPropertyWidget::setImageView(VXROIHost *view)
{
    // Setting the same view again must not connect its signals a second time, or each slot would
    // run twice.
    if (view == d->imageView)
        return;
    if (d->imageView) {
        // Disconnected before the reset, so that signals raised by the clean-up do not come back
        // to this widget.
        disconnect(d->imageView, nullptr, this, nullptr);
        d->imageView->resetROIEdit();
        d->imageView->clearMarks();
        d->imageView = nullptr;
    }
    if (!view)
        return;
    d->imageView = view;
    connect(view, &VXROIHost::roiChanged, this, &VXPropertyWidget::OnROIChanged);
    connect(view, &VXROIHost::closed, this, &VXPropertyWidget::OnImageViewClosed);
    connect(view, &VXROIHost::mouseClickEvent, this, &VXPropertyWidget::OnImageViewMouseClick);
    connect(view, &VXROIHost::mouseDClickEvent, this, &VXPropertyWidget::OnImageViewMouseDClick);
    // The view gets the object name as it is now; a later rename is not passed on until
    // setProperty runs again.
    view->setNode(objectName());
}

void VXPropertyWidget::OnROIChanged(QString groupId, QString changedId)
{
    qCDebug(lcPropertyPages) << "VXPropertyWidget::OnROIChanged" << groupId << changedId;
}

// Relies on sender(), so it acts only when called through the signal of the view in use. A late
// signal from a former view, or a direct call, changes nothing.
void VXPropertyWidget::OnImageViewClosed()
{
    // A view that is going away is only let go: its edits and marks go with it.
    if (!d->imageView || qobject_cast<VXROIHost *>(sender()) != d->imageView)
        return;
    disconnect(d->imageView, nullptr, this, nullptr);
    d->imageView = nullptr;
}

void VXPropertyWidget::OnImageViewMouseClick(QPointF pt)
{
    qCDebug(lcPropertyPages) << "VXPropertyWidget::OnImageViewMouseClick..." << pt;
}

void VXPropertyWidget::OnImageViewMouseDClick(QPointF pt)
{
    qCDebug(lcPropertyPages) << "VXPropertyWidget::OnImageViewMouseDClick..." << pt;
}

void VXPropertyWidget::onPageCreated(const QString &pageId) { emit pageCreated(pageId); }

void VXPropertyWidget::groupExpandChanged() {}

bool VXPropertyWidget::rebuildPage(const QString &pageId)
{
    _tagVXPropertyPage *page = findPage(pageId);
    // A page not made yet has no controls to lay out, so it goes through the full build, which
    // includes the layout, and counts as done. An unknown id gives false.
    if (page && d->unbuilt.contains(page)) {
        d->ensurePageBuilt(this, page);
        return true;
    }
    return page && buildPage(page);
}
