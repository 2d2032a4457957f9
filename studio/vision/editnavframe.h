#pragma once

// Base of the step-by-step vision editors: one page (step) at a time in a page stack, and
// popup panels (a workflow editor, a node panel) over the whole editing area in a second
// stack. The frame only coordinates; the pages hold the content.

#include "studio_vision_global.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class EditNavPage;
class QStackedWidget;
class VXDeviceConnector;

class STUDIO_VISION_EXPORT EditNavFrame : public QWidget
{
    Q_OBJECT
public:
    explicit EditNavFrame(QWidget *parent = nullptr);
    ~EditNavFrame() override;

    virtual void updateDetectionStatus();
    virtual bool canClose();
    virtual bool canLeave();
    virtual void onCurrentPageChanged(EditNavPage *) {}

    bool setDeviceContext(QStackedWidget *pageStack, QStackedWidget *popupStack);
    bool addPage(EditNavPage *page);
    EditNavPage *page(int id) const;
    QList<EditNavPage *> pages() const { return m_pages; }
    EditNavPage *currentPage() const;
    bool switchToPage(int id, bool force = false);
    bool setCurrentPage(EditNavPage *page, bool force = false);

    // At most one panel of a name: a second request brings the first to the front and
    // returns false, and the caller deletes its new panel.
    bool showPopupPanel(QWidget *panel);
    QWidget *popupPanel(const QString &name) const;
    QWidget *currentPopupPanel() const;
    bool closePopupPanel(const QString &name);
    QStackedWidget *popupStack() const { return m_popupStack; }

    QPointer<VXDeviceConnector> device() const { return m_device; }

protected:
    QPointer<VXDeviceConnector> m_device;

private:
    int popupIndex(const QString &name) const;
    QList<EditNavFrame *> nestedFrames() const;

    QList<EditNavPage *> m_pages;
    QStackedWidget *m_pageStack = nullptr;
    QStackedWidget *m_popupStack = nullptr;
};
