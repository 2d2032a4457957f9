// Page building: one control per item, the group rows in their three layouts.

#include "propertypageslogging.h"
#include "vxpropertywidget.h"
#include "vxpropertywidget_p.h"

#include "vxbuttoncontrols.h"
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxiconhelper.h"

#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGlyphExpanded = 0xf0d7;
constexpr int kGlyphCollapsed = 0xf0da;

enum class GroupLayout { V, F, H };

// Set on a label hidden because its control left the rows; it shows again with them.
const char kOutOfRows[] = "vxOutOfRows";

// What a group's record adds to the page's own rules (in the application's style sheet) for
// its title, labels and control widgets.
struct GroupStyles
{
    QString title;
    QString label;
    QString widget;
};

const QString kTitleStyle = QStringLiteral("font-size:14px; font-weight:bold; color:#000000;");
const QString kLabelStyle = QStringLiteral("font-size:14px; min-height:28px; color:#1f1f1f;");
const QString kWidgetStyle = QStringLiteral("font-size:14px; color:#1f1f1f;");

GroupStyles groupStyles(const _tagVXPropertyGroup *group)
{
    GroupStyles s;
    if (group->styleSheet.isEmpty())
        return s;
    const QStringList parts = group->styleSheet.split(QLatin1Char('|'));
    s.title = parts.at(0);
    if (parts.size() >= 2) {
        s.label = parts.at(1);
        if (parts.size() >= 3)
            s.widget = parts.at(2);
    }
    return s;
}

// The application's style sheet styles page widgets by this property. A polished widget is
// polished again only when its part changes.
void setPagePart(QWidget *w, const char *name, const char *part)
{
    if (!w || w->property(name).toString() == QLatin1String(part))
        return;
    w->setProperty(name, QLatin1String(part));
    if (w->testAttribute(Qt::WA_WState_Polished)) {
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
}

void setExpandGlyph(QToolButton *button, bool expanded)
{
    VXIconHelper::setIcon(button, expanded ? kGlyphExpanded : kGlyphCollapsed, 14);
}

// A sheet of the widget's own only where the record adds rules to the page's. Controls survive
// rebuilds with the same styles; setting an equal sheet still repolishes.
void applySheet(QWidget *w, const QString &extra, const QString &style)
{
    if (w && !extra.isEmpty() && w->styleSheet() != style)
        w->setStyleSheet(style);
}

// Widgets a control made inside the group that its rows do not hold leave it, as when made apart.
void releaseFrom(QWidget *groupContent, VXControlBase *c)
{
    for (QWidget *w : {static_cast<QWidget *>(c->label()), c->widget()}) {
        if (w && w->parentWidget() == groupContent)
            w->setParent(nullptr);
    }
}

// Everything a group's rows are made from besides its items.
QString groupRowsKey(const _tagVXPropertyGroup *group, bool embedded, bool compact)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(group->displayName, group->styleSheet, group->layout, group->id)
        .arg(int(group->expandSet))
        .arg(int(group->subPropertyWidget))
        .arg(int(embedded))
        .arg(int(compact));
}

void takeLayoutItems(QLayout *layout, QList<QWidget *> &widgets);

void takeEntry(QLayoutItem *entry, QList<QWidget *> &widgets)
{
    if (!entry)
        return;
    if (QWidget *w = entry->widget())
        widgets.append(w);
    else if (QLayout *row = entry->layout())
        takeLayoutItems(row, widgets);
    delete entry;
}

void takeLayoutItems(QLayout *layout, QList<QWidget *> &widgets)
{
    // A form keeps empty rows after takeAt; its rows go whole.
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        for (int r = form->rowCount() - 1; r >= 0; --r) {
            const QFormLayout::TakeRowResult row = form->takeRow(r);
            takeEntry(row.labelItem, widgets);
            takeEntry(row.fieldItem, widgets);
        }
        return;
    }
    while (QLayoutItem *entry = layout->takeAt(0))
        takeEntry(entry, widgets);
}

// Empties a kept group's layout for its rows to be laid out again. Controls that stay shown keep
// their parent; the others only hide, labels and widgets alike: moving a polished widget
// repolishes it and walks the window's whole focus chain, which made a trigger's rebuild slow.
// They go with the rows' parent only when the group's rows are detached.
void takeGroupRows(QWidget *groupContent, const QList<VXControlBase *> &shown)
{
    QList<QWidget *> widgets;
    takeLayoutItems(groupContent->layout(), widgets);
    QSet<QWidget *> stay;
    for (VXControlBase *c : shown)
        stay << c->label() << c->widget();
    for (int i = widgets.size() - 1; i >= 0; --i) {
        QWidget *w = widgets.at(i);
        // Out of every layout now: a widget still marked laid out makes each addWidget search
        // the whole group layout for it, which made a page's rebuild quadratic in its rows.
        w->setAttribute(Qt::WA_LaidOut, false);
        if (stay.contains(w))
            continue;
        const QString part = w->property("vxPage").toString();
        if (part == QLatin1String("label") || part == QLatin1String("control")) {
            if (!w->isHidden()) {
                w->hide();
                w->setProperty(kOutOfRows, true);
            }
        } else {
            w->setParent(nullptr);
        }
    }
}

// A group's rows are going: the control widgets hidden out of them leave with no parent, as
// the ones in its layout do, and show again when laid out.
void releaseOutOfRows(QWidget *groupContent)
{
    for (QWidget *w : groupContent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->property(kOutOfRows).toBool() && w->property("vxPage").toString() == QLatin1String("control"))
            w->setParent(nullptr);
    }
}

QWidget *findNamedChild(QWidget *root, const QString &name)
{
    // Direct children first, then their children.
    const auto direct = root->findChildren<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (!direct.isEmpty())
        return direct.first();
    return root->findChild<QWidget *>(name);
}

} // namespace

VXGroupRows VXPropertyWidget::makeGroupRows(_tagVXPropertyGroup *group, QWidget *pageContent)
{
    VXGroupRows rows;
    const bool embedded = d->embedded;
    if (!group->displayName.isEmpty()) {
        auto *titleRow = new QWidget(pageContent);
        auto *row = new QHBoxLayout(titleRow);
        row->setObjectName(group->id);
        row->setContentsMargins(embedded ? 0 : 10, 0, 0, 0);
        row->setSpacing(10);
        row->setAlignment(Qt::AlignLeft);
        auto *bar = new QLabel(titleRow);
        auto *title = new QLabel(group->displayName, titleRow);
        row->addWidget(bar);
        row->addWidget(title);
        setPagePart(bar, "vxPage", "groupBar");
        setPagePart(title, "vxPage", "groupTitle");
        const GroupStyles styles = groupStyles(group);
        applySheet(title, styles.title, kTitleStyle + styles.title);
        if (group->expandSet) {
            auto *button = new QToolButton(titleRow);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            row->addWidget(button);
            setPagePart(button, "vxPage", "groupExpand");
            setExpandGlyph(button, group->expand);
            connect(button, &QToolButton::clicked, this, [this, group, button] { OnGroupExpandClicked(group, button); });
        }
        rows.title = titleRow;
    }
    auto *groupContent = new QWidget(pageContent);
    groupContent->setObjectName(group->id);
    groupContent->setProperty("isGroupContentWidget", true);
    QLayout *layout = nullptr;
    if (group->layout.compare(QLatin1String("VLayout"), Qt::CaseInsensitive) == 0) {
        auto *v = new QVBoxLayout(groupContent);
        v->setAlignment(Qt::AlignTop);
        v->setObjectName(QStringLiteral("VLayout"));
        layout = v;
    } else if (group->layout.compare(QLatin1String("FLayout"), Qt::CaseInsensitive) == 0) {
        layout = new QFormLayout(groupContent);
        layout->setObjectName(QStringLiteral("FLayout"));
    } else {
        layout = new QVBoxLayout(groupContent);
        layout->setObjectName(QStringLiteral("HLayout"));
    }
    layout->setSpacing(10);
    if (group->subPropertyWidget)
        layout->setContentsMargins(0, 0, 0, 0);
    else
        layout->setContentsMargins(d->compactMargins || embedded ? 10 : 20, 0, 10, 0);
    rows.content = groupContent;
    rows.made = groupRowsKey(group, embedded, d->compactMargins);
    return rows;
}

bool VXPropertyWidget::buildPageControls(_tagVXPropertyPage *page, const VXPropertyValue &values)
{
    if (!page)
        return true;
#if !defined(QT_NO_DEBUG) || defined(VX_WITH_TESTS)
    // A dialog or window that builds pages is given its device when it is made; a page built
    // without one has controls that do nothing on a click, unless the pages are deviceless on
    // purpose. The tests fail on this warning.
    if (!page->groups.isEmpty() && !isDeviceless() && !VXPageDeviceLink::of(this))
        qCWarning(lcPropertyPages).noquote() << "page built without a device context:" << page->id;
#endif
    // Each group's rows come first and its controls are made inside them: a widget moved into
    // the styled page later is polished again with all its children.
    QScrollArea *area = pageScrollArea(page->id);
    QWidget *pageContent = area ? area->widget() : nullptr;
    for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
        QWidget *parent = nullptr;
        if (pageContent && !d->groupRows.contains(group)) {
            VXGroupRows rows = makeGroupRows(group, pageContent);
            rows.fresh = true;
            parent = rows.content;
            d->groupRows.insert(group, rows);
        }
        for (_tagVXPropertyItem *item : qAsConst(group->items)) {
            VXControlBase *c = VXControlsMnt::instance()->createControl(item->controlType, this);
            if (!c)
                continue;
            c->setProperty("ID", objectName());
            c->setProperty("PID", page->id);
            c->setProperty("GID", group->id);
            if (!c->create(item, parent)) {
                if (c->widget() && parent && c->widget()->parentWidget() == parent)
                    c->widget()->setParent(nullptr);
                delete c->label();
                delete c;
                continue;
            }
            c->setChangedTips(d->changedTips);
            d->controls.insert(item->id, c);
            d->byItem.insert(item, c);
        }
    }
    const VXPropertyGroups groups = values.value(page->id);
    for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
        const VXPropertyParams params = groups.value(group->id);
        for (_tagVXPropertyItem *item : qAsConst(group->items)) {
            VXControlBase *c = d->byItem.value(item, nullptr);
            const auto it = params.constFind(item->id);
            if (!c || it == params.constEnd())
                continue;
            // The newest record comes first in the multi-map; the one stored last wins.
            VXNotifyBlocker block(c);
            c->setValue(it->value);
        }
    }
    return true;
}

bool VXPropertyWidget::buildPage(_tagVXPropertyPage *page)
{
    if (!page)
        return false;
    QScrollArea *area = pageScrollArea(page->id);
    if (!area || !area->widget())
        return false;
    QWidget *content = area->widget();
    auto *column = qobject_cast<QVBoxLayout *>(content->layout());
    if (!column)
        return false;
    // What the page shows, worked out before the old rows go. A group shown again from the same
    // record keeps its rows: moving a styled control to a new parent repolishes it and all its
    // children, which is most of the cost of a rebuild.
    struct Planned
    {
        _tagVXPropertyGroup *group;
        QList<VXControlBase *> shown;
        VXGroupRows rows;
    };
    const bool embedded = d->embedded;
    QVector<Planned> plan;
    QSet<QWidget *> kept;
    // Rows made with the controls that the page does not show go, never having been shown.
    auto drop = [this](_tagVXPropertyGroup *group, const VXGroupRows &rows) {
        if (!rows.fresh || !rows.content)
            return;
        for (_tagVXPropertyItem *item : qAsConst(group->items)) {
            if (VXControlBase *c = d->byItem.value(item, nullptr))
                releaseFrom(rows.content, c);
        }
        delete rows.title;
        delete rows.content;
    };
    for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
        VXGroupRows old = d->groupRows.take(group);
        if (!isGroupVisible(group)) {
            drop(group, old);
            continue;
        }
        Planned p{group, {}, {}};
        for (_tagVXPropertyItem *item : qAsConst(group->items)) {
            VXControlBase *c = d->byItem.value(item, nullptr);
            if (c && isItemVisible(item))
                p.shown.append(c);
        }
        const bool titled = !group->displayName.isEmpty();
        if (!p.shown.isEmpty() && old.made == groupRowsKey(group, embedded, d->compactMargins) && old.content
            && old.content->parentWidget() == content && old.content->layout() && titled == bool(old.title)
            && (!old.title || old.title->parentWidget() == content)) {
            p.rows = old;
            if (p.rows.line && p.rows.line->parentWidget() != content)
                p.rows.line = nullptr;
            kept << p.rows.content << p.rows.title << p.rows.line;
        } else {
            drop(group, old);
        }
        plan.append(p);
    }
    kept.remove(nullptr);

    for (int i = column->count() - 1; i >= 0; --i) {
        QLayoutItem *entry = column->itemAt(i);
        QWidget *w = entry->widget();
        if (!w) {
            delete column->takeAt(i);
            continue;
        }
        if (kept.contains(w)) {
            delete column->takeAt(i);
            continue;
        }
        if (w->property("isGroupContentWidget").toBool()) {
            detachGroupControls(w);
            releaseOutOfRows(w);
        }
        delete column->takeAt(i);
        w->hide();
        w->deleteLater();
    }

    QWidget *lastLine = nullptr;
    _tagVXPropertyGroup *lastLineGroup = nullptr;
    for (const Planned &planned : qAsConst(plan)) {
        _tagVXPropertyGroup *group = planned.group;
        const QList<VXControlBase *> &shown = planned.shown;
        // A group with nothing to show gets no rows.
        if (shown.isEmpty())
            continue;
        VXGroupRows rows = planned.rows;
        if (rows.content) {
            // As new rows would be: shown, the content only when expanded.
            if (rows.title && rows.title->isHidden())
                rows.title->show();
            takeGroupRows(rows.content, shown);
            if (rows.fresh) {
                for (_tagVXPropertyItem *item : qAsConst(group->items)) {
                    VXControlBase *c = d->byItem.value(item, nullptr);
                    if (c && !shown.contains(c))
                        releaseFrom(rows.content, c);
                }
            } else if (group->expand && rows.content->isHidden()) {
                rows.content->show();
            }
        } else {
            // Made inside the page, so every widget moves once, straight to where it stays.
            rows = makeGroupRows(group, content);
        }
        QWidget *titleRow = rows.title;
        QWidget *groupContent = rows.content;
        groupContent->setProperty("groupContextValue", QVariant::fromValue(GroupContextValue{titleRow, nullptr}));
        const GroupStyles styles = groupStyles(group);

        GroupLayout kind = GroupLayout::H;
        const char *labelPart = "row";
        QString labelRule = QStringLiteral("max-width:300px;");
        if (group->layout.compare(QLatin1String("VLayout"), Qt::CaseInsensitive) == 0) {
            kind = GroupLayout::V;
            labelPart = "column";
            labelRule.clear();
        } else if (group->layout.compare(QLatin1String("FLayout"), Qt::CaseInsensitive) == 0) {
            kind = GroupLayout::F;
            labelPart = "form";
            labelRule = QStringLiteral("width:150px;");
        }
        QLayout *layout = groupContent->layout();

        for (VXControlBase *c : qAsConst(shown)) {
            const _tagVXPropertyItem *item = c->item();
            QString itemLabel;
            QString itemWidget;
            const QVariant itemStyle = c->attributeNoCase(QStringLiteral("StyleSheet"));
            if (itemStyle.isValid()) {
                const QStringList parts = itemStyle.toString().split(QLatin1Char('|'));
                itemLabel = parts.at(0);
                if (parts.size() > 1)
                    itemWidget = parts.at(1);
            }
            const QString labelExtra = styles.label + itemLabel;
            const QString widgetExtra = styles.widget + itemWidget;
            const QString labelStyle = kLabelStyle + styles.label + labelRule + itemLabel;
            QLabel *label = d->labelVisible ? c->label() : nullptr;
            if (!label && c->label())
                c->label()->hide();
            QWidget *w = c->widget();
            const bool named = !item->displayName.isEmpty();
            QLabel *styledLabel = nullptr;
            QString styledLabelSheet;
            if (kind == GroupLayout::V) {
                auto *v = static_cast<QVBoxLayout *>(layout);
                if (named && label) {
                    v->addWidget(label);
                    styledLabel = label;
                    styledLabelSheet = labelStyle;
                }
                v->addWidget(w);
            } else if (kind == GroupLayout::F) {
                auto *form = static_cast<QFormLayout *>(layout);
                if (label) {
                    form->addRow(label, w);
                    styledLabel = label;
                    styledLabelSheet = QStringLiteral(".QLabel{%1}").arg(labelStyle);
                } else {
                    form->addRow(w);
                }
            } else {
                auto *h = static_cast<QVBoxLayout *>(layout);
                const QVariant itemLayout = c->attributeNoCase(QStringLiteral("Layout"));
                if (itemLayout.isValid()
                    && itemLayout.toString().compare(QLatin1String("VLayout"), Qt::CaseInsensitive) == 0) {
                    auto *row = new QVBoxLayout;
                    h->addLayout(row);
                    row->setAlignment(Qt::AlignTop);
                    row->setContentsMargins(0, 0, 0, 0);
                    row->setSpacing(10);
                    if (named && label) {
                        row->addWidget(label);
                        styledLabel = label;
                        styledLabelSheet = QStringLiteral(".QLabel{%1}").arg(labelStyle);
                    }
                    row->addWidget(w);
                } else {
                    auto *row = new QHBoxLayout;
                    h->addLayout(row);
                    row->setContentsMargins(0, 0, 0, 0);
                    row->setSpacing(10);
                    if (named) {
                        c->setLabelWidth(d->labelWidth);
                        if (label) {
                            row->addWidget(label);
                            row->addSpacerItem(new QSpacerItem(5, 5, QSizePolicy::MinimumExpanding, QSizePolicy::Preferred));
                            styledLabel = label;
                            styledLabelSheet = QStringLiteral(".QLabel{%1}").arg(labelStyle);
                        }
                    }
                    row->addWidget(w);
                }
            }
            if (styledLabel) {
                if (styledLabel->property(kOutOfRows).toBool()) {
                    styledLabel->setProperty(kOutOfRows, QVariant());
                    styledLabel->show();
                }
                setPagePart(styledLabel, "vxPage", "label");
                setPagePart(styledLabel, "vxRow", labelPart);
                applySheet(styledLabel, labelExtra, styledLabelSheet);
            } else if (label && label->parentWidget() == groupContent) {
                label->setParent(nullptr); // made inside the group, but not one of its rows
            }
            if (w->property(kOutOfRows).toBool()) {
                w->setProperty(kOutOfRows, QVariant());
                w->show();
            }
            setPagePart(w, "vxPage", "control");
            applySheet(w, widgetExtra, kWidgetStyle + widgetExtra);
            // After the control's widgets are in the page, so the show level sees their parent.
            applyShowLevel(c);
        }
        if (!group->expand)
            groupContent->hide();
        if (titleRow)
            column->addWidget(titleRow);
        column->addWidget(groupContent);
        QWidget *line = rows.line;
        if (line) {
            if (line->isHidden())
                line->show();
            column->addWidget(line);
        } else {
            line = new QWidget(content);
            line->setObjectName(QStringLiteral("_GroupLine_%1").arg(group->id));
            line->setFixedHeight(1);
            setPagePart(line, "vxPage", "groupLine");
            column->addWidget(line);
        }
        lastLine = line;
        lastLineGroup = group;
        groupContent->setProperty("groupContextValue", QVariant::fromValue(GroupContextValue{titleRow, line}));
        d->groupRows.insert(group, VXGroupRows{titleRow, groupContent, line,
                                               groupRowsKey(group, embedded, d->compactMargins)});
    }
    if (lastLine) {
        column->removeWidget(lastLine);
        lastLine->hide();
        lastLine->deleteLater();
        d->groupRows[lastLineGroup].line = nullptr;
    }
    column->addSpacerItem(new QSpacerItem(10, 10, QSizePolicy::Maximum, QSizePolicy::MinimumExpanding));
    onPageCreated(page->id);
    return true;
}

bool VXPropertyWidget::detachGroupControls(QWidget *groupContent)
{
    if (!groupContent || !groupContent->layout())
        return false;
    QLayout *layout = groupContent->layout();
    const QString name = layout->objectName();
    if (name == QLatin1String("VLayout")) {
        for (int i = layout->count() - 1; i >= 0; --i) {
            if (QWidget *w = layout->itemAt(i)->widget())
                w->setParent(nullptr);
        }
        return true;
    }
    if (name == QLatin1String("FLayout")) {
        auto *form = qobject_cast<QFormLayout *>(layout);
        if (!form)
            return false;
        for (int r = form->rowCount() - 1; r >= 0; --r) {
            const QFormLayout::TakeRowResult row = form->takeRow(r);
            if (row.labelItem) {
                if (QWidget *w = row.labelItem->widget())
                    w->setParent(nullptr);
                delete row.labelItem;
            }
            if (row.fieldItem) {
                if (QWidget *w = row.fieldItem->widget())
                    w->setParent(nullptr);
                delete row.fieldItem;
            }
        }
        return true;
    }
    if (name == QLatin1String("HLayout")) {
        for (int i = layout->count() - 1; i >= 0; --i) {
            QLayout *row = layout->itemAt(i)->layout();
            if (!row)
                continue;
            for (int j = row->count() - 1; j >= 0; --j) {
                QLayoutItem *entry = row->itemAt(j);
                if (entry->spacerItem()) {
                    delete row->takeAt(j);
                } else if (QWidget *w = entry->widget()) {
                    w->setParent(nullptr);
                }
            }
        }
        return true;
    }
    return false;
}

void VXPropertyWidget::OnGroupExpandClicked(_tagVXPropertyGroup *group, QToolButton *button)
{
    group->expand = !group->expand;
    setExpandGlyph(button, group->expand);
    qCDebug(lcPropertyPages) << "VXPropertyWidget::OnGroupExpandClicked" << group->id
                             << group->expand;
    auto *area = qobject_cast<QScrollArea *>(tabWidget()->currentWidget());
    if (area && area->widget()) {
        if (QWidget *w = findNamedChild(area->widget(), group->id))
            w->setVisible(group->expand);
    }
    groupExpandChanged();
}
