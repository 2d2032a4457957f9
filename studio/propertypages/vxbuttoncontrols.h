#pragma once

#include "studio_propertypages_global.h"

// Push buttons on settings pages: a single button (with the reader's self-learning run) and
// a grid of buttons from the item's options.

#include "vxcontrolbase.h"

#include <QPointer>

#include <QPushButton>

// What the pages need of the open device. The frame that edits a device hands its link to the
// widget that holds its pages (handTo); a page's controls reach it through their page, a page
// without one does nothing on a click.
class STUDIO_PROPERTYPAGES_EXPORT VXPageDeviceLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~VXPageDeviceLink() override;
    // A connector with a command object.
    virtual bool isReady() const = 0;
    virtual bool checkInterfaceChange() = 0;
    // Sets the reply time-out of request frames; answers the previous one.
    virtual int setReplyTimeout(int ms) = 0;
    // Sends a command and waits for its answer; answers the command status (6: acknowledged).
    virtual int sendCommand(const QString &command, int timeoutMs) = 0;
    virtual bool syncSettings() = 0;

    // Gives the link to host and everything below it (a frame, a dialog, a detached page);
    // null takes it back. The host does not own the link.
    static void handTo(QObject *host, VXPageDeviceLink *link);
    // The link handed to object or to the nearest object above it; null without one.
    static VXPageDeviceLink *of(const QObject *object);
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXButton : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;
    QPushButton *button() const { return m_button; }

private:
    void onClicked();
    void runSelfLearning(VXPageDeviceLink *link);
    QPointer<QWidget> m_container;
    QPointer<QPushButton> m_button;
};

class STUDIO_PROPERTYPAGES_TEST_EXPORT VXButtonGroup : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override { return m_container; }
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;

private:
    void onClicked(QAbstractButton *button);
    bool m_checkable = false;
    QPointer<QWidget> m_container;
};

// The message shown instead of a click while interface changes wait for a reboot.
STUDIO_PROPERTYPAGES_TEST_EXPORT void showInterfaceChangeMessage();
