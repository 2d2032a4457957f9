/*
 * Coordinates the steps of an editor and the panels over it, using two stacks handed in through
 * setDeviceContext, which must come before addPage. Moving to a step checks the earlier ones, asks
 * the current page to let go, then leaves it and enters the target. Questions about closing and
 * leaving, and status updates, also go down to popup panels that are frames themselves.
 */
#include "editnavframe.h"

#include "editnavpage.h"
#include "visionlogging.h"

#include <QStackedWidget>

EditNavFrame::EditNavFrame(QWidget *parent)
    : QWidget(parent)
{
}

EditNavFrame::~EditNavFrame() { qCDebug(lcVision) << "EditNavFrame::~EditNavFrame()..."; }

QList<EditNavFrame *> EditNavFrame::nestedFrames() const
{
    QList<EditNavFrame *> frames;
    // The null test is part of the loop condition, so a frame without a popup stack simply has no
    // nested frames.
    for (int i = 0; m_popupStack && i < m_popupStack->count(); ++i)
        if (auto *frame = qobject_cast<EditNavFrame *>(m_popupStack->widget(i)))
            frames << frame;
    return frames;
}

void EditNavFrame::updateDetectionStatus()
{
    for (EditNavFrame *frame : nestedFrames())
        frame->updateDetectionStatus();
    for (EditNavPage *p : qAsConst(m_pages))
        p->updateDetectionStatus();
}

bool EditNavFrame::canClose()
{
    // Nested frames are asked before the own pages, and the first refusal ends the search, so
    // later pages are not asked at all.
    for (EditNavFrame *frame : nestedFrames())
        if (!frame->canClose())
            return false;
    for (EditNavPage *p : qAsConst(m_pages))
        if (!p->canClose())
            return false;
    return true;
}

bool EditNavFrame::canLeave()
{
    for (EditNavFrame *frame : nestedFrames())
        if (!frame->canLeave())
            return false;
    for (EditNavPage *p : qAsConst(m_pages))
        if (!p->canLeave())
            return false;
    return true;
}

bool EditNavFrame::setDeviceContext(QStackedWidget *pageStack, QStackedWidget *popupStack)
{
    // The page stack is required, the popup stack optional: without it showPopupPanel returns
    // false and lookups find nothing.
    if (!pageStack)
        return false;
    m_pageStack = pageStack;
    m_popupStack = popupStack;
    return true;
}

bool EditNavFrame::addPage(EditNavPage *p)
{
    if (!p || !m_pageStack)
        return false;
    // The order of the addPage calls is the order of the steps that setCurrentPage checks.
    m_pages << p;
    m_pageStack->addWidget(p);
    return true;
}

EditNavPage *EditNavFrame::page(int id) const
{
    for (EditNavPage *p : m_pages)
        if (p->pageId() == id)
            return p;
    return nullptr;
}

EditNavPage *EditNavFrame::currentPage() const
{
    return m_pageStack ? qobject_cast<EditNavPage *>(m_pageStack->currentWidget()) : nullptr;
}

bool EditNavFrame::switchToPage(int id, bool force) { return setCurrentPage(page(id), force); }

bool EditNavFrame::setCurrentPage(EditNavPage *target, bool force)
{
    if (!m_pageStack || !target)
        return false;
    // Only the steps before the target must be valid, so a step is always reachable once
    // the earlier ones are.
    for (EditNavPage *p : qAsConst(m_pages)) {
        if (p == target)
            break;
        // With steps A, B and C, going to C checks A and B but not C, and going back to A checks
        // nothing.
        if (!p->check())
            return false;
    }
    if (EditNavPage *current = currentPage()) {
        // A page stack makes its first widget current by itself, so entering the first step
        // initially needs force, or enterPage is not called. Force does not skip the checks above
        // or canLeavePage below.
        if (!force && current == target)
            return true;
        if (!current->canLeavePage())
            return false;
        current->leavePage(QVariant());
    }
    m_pageStack->setCurrentWidget(target);
    target->enterPage(QVariant());
    onCurrentPageChanged(target);
    return true;
}

int EditNavFrame::popupIndex(const QString &name) const
{
    if (!m_popupStack || name.isEmpty())
        return -1;
    for (int i = m_popupStack->count() - 1; i >= 0; --i)
        if (m_popupStack->widget(i)->objectName() == name)
            return i;
    return -1;
}

bool EditNavFrame::showPopupPanel(QWidget *panel)
{
    if (!m_popupStack)
        return false;
    qCDebug(lcVision) << "EditNavFrame::showPopupPanel....." << m_popupStack->count() << panel;
    if (!panel || panel->objectName().isEmpty())
        return false;
    for (int i = 0; i < m_popupStack->count(); ++i) {
        if (m_popupStack->widget(i)->objectName() == panel->objectName()) {
            m_popupStack->setCurrentIndex(i);
            return false;
        }
    }
    m_popupStack->setCurrentIndex(m_popupStack->addWidget(panel));
    return true;
}

QWidget *EditNavFrame::popupPanel(const QString &name) const
{
    const int index = popupIndex(name);
    return index < 0 ? nullptr : m_popupStack->widget(index);
}

QWidget *EditNavFrame::currentPopupPanel() const
{
    return m_popupStack ? m_popupStack->currentWidget() : nullptr;
}

bool EditNavFrame::closePopupPanel(const QString &name)
{
    const int index = popupIndex(name);
    if (index < 0)
        return false;
    QWidget *panel = m_popupStack->widget(index);
    // Removing a widget from the stack does not delete it. The name is free again at once, and the
    // deferred deletion lets a panel ask for its own closing from one of its slots.
    m_popupStack->removeWidget(panel);
    panel->deleteLater();
    return true;
}
