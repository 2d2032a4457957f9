/*
 * Shows the item's permitted options as a grid of push buttons, of which at most one is checked.
 * init() reads the layout parameters first, since they decide how each button is made, then
 * creates the buttons and loads the stored value. An option's value is kept as its button's object
 * name, and loading, reading back and click reports all depend on that. If the buttons are not
 * checkable, the control only reports clicks and has no value.
 */
#include "vxzqkitbuttongroup.h"

#include "vxkititem.h"
#include "vxpropertyinfo.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>

namespace {
// The unchecked text is a darker grey than the light one on grey buttons elsewhere, which
// reads at a contrast of 2:1 only.
const char *kButtonStyle = "QPushButton{background-color:rgb(217, 217, 217); border-radius:0px; border:0px solid #d1d1d1; "
                           "color:#4d4d4d;}"
                           "QPushButton:checked{background-color:rgb(12, 52, 132); color:#ffffff;}";
} // namespace

VXZqKitButtonGroup::VXZqKitButtonGroup(QObject *parent) : VXControlBase(parent) {}

VXZqKitButtonGroup::~VXZqKitButtonGroup() = default;

QWidget *VXZqKitButtonGroup::widget() const { return m_editor; }

// Looks the buttons up among the editor's children, so there is no separate list to keep in step.
// Before init() the result is empty.
QList<QPushButton *> VXZqKitButtonGroup::buttons() const
{
    return m_editor ? m_editor->findChildren<QPushButton *>() : QList<QPushButton *>();
}

bool VXZqKitButtonGroup::init(QWidget *parent)
{
    m_editor = new QWidget(parent);
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *group = new QButtonGroup(m_editor);
    group->setExclusive(true);
    auto *grid = new QGridLayout(m_editor);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setAlignment(Qt::AlignLeft);

    // -1 tells addToGrid() that no RowCount was given; a width of 0 means not set and is skipped
    // below.
    int rowCount = -1, itemWidth = 0, itemMinWidth = 0, itemMaxWidth = 0;
    for (const auto &p : VXKitItem::params(item())) {
        const QString &n = p.first;
        const QString &v = p.second;
        if (isStringEqual(n, QStringLiteral("RowCount")))
            rowCount = v.toInt();
        else if (isStringEqual(n, QStringLiteral("Spacing"))) {
            // A negative spacing is ignored and the grid keeps its default.
            if (v.toInt() >= 0)
                grid->setSpacing(v.toInt());
        } else if (isStringEqual(n, QStringLiteral("ItemWidth")))
            itemWidth = v.toInt();
        else if (isStringEqual(n, QStringLiteral("ItemMinWidth")))
            itemMinWidth = v.toInt();
        else if (isStringEqual(n, QStringLiteral("ItemMaxWidth")))
            itemMaxWidth = v.toInt();
        else if (isStringEqual(n, QStringLiteral("Checkable")))
            m_checkable = v != QLatin1String("0");
        else if (isStringEqual(n, QStringLiteral("Align"))) {
            // Any text other than Right or Center aligns left.
            if (isStringEqual(v, QStringLiteral("Right")))
                grid->setAlignment(Qt::AlignRight);
            else if (isStringEqual(v, QStringLiteral("Center")))
                grid->setAlignment(Qt::AlignCenter);
            else
                grid->setAlignment(Qt::AlignLeft);
        }
    }

    int index = 0;
    for (const VXFeatureInfo &f : VXKitItem::permittedOptions(item())) {
        auto *button = new QPushButton(f.text.toString(), m_editor);
        // setValue(), value() and the click report identify an option by this name.
        button->setObjectName(f.value);
        button->setCheckable(m_checkable);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QLatin1String(kButtonStyle));
        // A fixed width sets both bounds, and the two settings after it can each replace one:
        // ItemWidth 80 with ItemMaxWidth 120 allows 80 to 120.
        if (itemWidth > 0)
            button->setFixedWidth(itemWidth);
        if (itemMinWidth > 0)
            button->setMinimumWidth(itemMinWidth);
        if (itemMaxWidth > 0)
            button->setMaximumWidth(itemMaxWidth);
        group->addButton(button, index);
        VXKitItem::addToGrid(grid, button, index++, rowCount);
    }
    // A lone button goes to the right, whatever Align asked for.
    if (index == 1)
        grid->setAlignment(Qt::AlignRight);
    if (item())
        setValue(item()->value);
    // buttonClicked comes from user clicks and not from setChecked(), so loading a value reports
    // nothing. The report carries id and text itself because value() is invalid for buttons that
    // are not checkable. With the group as context, the connection ends when the editor and its
    // group are destroyed.
    connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), group,
            [this](QAbstractButton *button) {
                notifyCustomChanged(QStringLiteral("ButtonClicked"),
                                    QVariantMap{{QStringLiteral("id"), button->objectName()},
                                                {QStringLiteral("text"), button->text()}},
                                    true);
            },
            Qt::DirectConnection);
    return VXControlBase::init(parent);
}

QPushButton *VXZqKitButtonGroup::checkedButton() const
{
    for (QPushButton *b : buttons())
        if (b->isChecked())
            return b;
    return nullptr;
}

// Ignored when the value is empty or the buttons are not checkable. A value that matches no button
// leaves the present choice standing.
void VXZqKitButtonGroup::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_editor || !value.isValid() || value.toString().isEmpty() || !m_checkable)
        return;
    for (QPushButton *b : buttons())
        if (b->objectName() == value.toString()) {
            b->setChecked(true);
            return;
        }
}

// Invalid means the control has no value at all (not checkable, or before init()); an empty string
// means that no button is checked.
QVariant VXZqKitButtonGroup::value() const
{
    if (!m_checkable || !m_editor)
        return QVariant();
    QPushButton *b = checkedButton();
    return b ? b->objectName() : QString();
}

QVariant VXZqKitButtonGroup::text() const
{
    if (!m_checkable || !m_editor)
        return QVariant();
    QPushButton *b = checkedButton();
    return b ? b->text() : QString();
}
