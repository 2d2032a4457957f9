/*
 * Keeps a navigator of topic buttons and a stack of property pages in step. A button carries its
 * topic's name as object name and its page file in the "propertyId" property; showPage looks a
 * page up by that name and calls the maker when the stack has none. locate goes from a search
 * hit's file to the button, then through showPage to the control.
 */
#include "topicpagestack.h"

#include "listingoptions.h"
#include "toolbuttonex.h"
#include "vxpageitem.h"
#include "vxpropertywidget.h"

#include <QBoxLayout>
#include <QStackedWidget>

TopicPageStack::TopicPageStack(ListingOptions *navigator, QStackedWidget *stack, PageMaker make)
    : m_nav(navigator), m_stack(stack), m_make(std::move(make))
{
}

ToolButtonEx *TopicPageStack::makeTopicButton(const QMap<QString, QString> &entry, const QString &pageFile,
                                              const QString &styleSheet, QWidget *parent)
{
    const QString text = entry.value(QStringLiteral("text"));
    auto *button = new ToolButtonEx(parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setStyleSheet(styleSheet);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFixedSize(248, 64);
    button->setIconSize(QSize(40, 40));
    button->setCursor(Qt::PointingHandCursor);
    button->setObjectName(entry.value(QStringLiteral("id")));
    button->setText(QStringLiteral("  ") + text);
    button->setToolTip(text.toHtmlEscaped());
    button->setProperty("propertyId", pageFile);
    return button;
}

QWidget *TopicPageStack::buttonParent() const
{
    return m_nav->innerLayout() ? m_nav->innerLayout()->parentWidget() : nullptr;
}

void TopicPageStack::addTopic(ToolButtonEx *button)
{
    m_nav->addButton(button, m_buttons.size());
    m_buttons.append(button);
}

void TopicPageStack::clear()
{
    // Runs backwards because removing a widget shifts the indices after it. Widgets in the stack
    // that are not property pages stay.
    for (int i = m_stack->count() - 1; i >= 0; --i) {
        if (auto *page = qobject_cast<VXPropertyWidget *>(m_stack->widget(i))) {
            m_stack->removeWidget(page);
            delete page;
        }
    }
    for (ToolButtonEx *button : qAsConst(m_buttons)) {
        button->setParent(nullptr);
        delete button;
    }
    m_buttons.clear();
    m_nav->clearButtons();
}

void TopicPageStack::openFirst()
{
    if (m_buttons.isEmpty())
        return;
    ToolButtonEx *first = m_buttons.first();
    first->setChecked(true);
    // setChecked does not emit clicked, so the signal is sent by hand for the handlers connected
    // to it.
    emit first->clicked(true);
}

VXPropertyWidget *TopicPageStack::showPage(const QString &name, const QString &pageFile)
{
    for (int i = 0; i < m_stack->count(); ++i) {
        auto *page = qobject_cast<VXPropertyWidget *>(m_stack->widget(i));
        // The maker must give its page this object name: nothing here sets it, and without it each
        // call would make another page.
        if (page && page->objectName() == name) {
            m_stack->setCurrentWidget(page);
            return page;
        }
    }
    VXPropertyWidget *page = m_make ? m_make(name, pageFile) : nullptr;
    if (!page)
        return nullptr;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    return page;
}

bool TopicPageStack::locate(const VXPageItem &item)
{
    const QString pageFile = item.pageName + QStringLiteral(".xml");
    for (ToolButtonEx *button : qAsConst(m_buttons)) {
        const QString id = button->property("propertyId").toString();
        // The property may hold the file with or without its extension: for pageName "Serial" both
        // "Serial" and "Serial.xml" match.
        if (id != pageFile && id + QStringLiteral(".xml") != pageFile)
            continue;
        button->setChecked(true);
        if (VXPropertyWidget *page = showPage(button->objectName(), id))
            page->showItem(item.pageId, item.cmd);
        // True means that the topic was found, even when the maker gave no page to show the item
        // on.
        return true;
    }
    return false;
}
