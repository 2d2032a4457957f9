#pragma once

// What the RFID reader's command controls share: no setting value, a button on the page where
// the title was, and one reader command at a time run as a job on the command thread under the
// waiting overlay. A job gets its texts by value; its answer reaches the control, widget or
// dialog that asked only while that object lives.

#include "studio_rfid_global.h"
#include "vxcontrolbase.h"
#include "vxdevicecommandtypes.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

class VXDeviceCommand;

class STUDIO_RFID_TEST_EXPORT VXRfidCommandControl : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXRfidCommandControl(QObject *parent = nullptr, int minButtonWidth = 0)
        : VXControlBase(parent), m_minButtonWidth(minButtonWidth)
    {}
    QWidget *widget() const override { return m_widget; }
    void setValue(const QVariant &) override {}
    QVariant value() const override { return QVariant(); }
    // No setting value: a command control is never changed, committed or put back, so a
    // re-read that brings it a new stored value reports nothing and no save sends it.
    void changeValue(const QVariant &) override {}
    bool isChanged() const override { return false; }
    bool isValueChanged(const QVariant &) const override { return false; }
    void commitValue() override {}
    void restoreValue(bool) override {}
    bool init(QWidget *parent) override;
    QPushButton *button() const { return m_button; }
    QString limitText() const;
    QString itemId() const;

    // A reader command from a job: "@" + name with the payload; ack tells whether the reader
    // answered ACK, and the answer's value is returned then (empty otherwise). timeout7E01 above
    // 0 is the connector's frame time-out for this command, put back afterwards.
    static QByteArray send(VXDeviceCommand *command, const QString &text, const QByteArray &payload,
        int timeout7E01 = 0, bool *ack = nullptr);
    // The same, telling a reader that refused (answered, no ACK) from one that said nothing
    // within waitMs (the whole exchange; the frame limit is timeout7E01 when above 0).
    struct Reply
    {
        bool answered = false;
        bool ack = false;
        QByteArray value; // the answer's value when ack
    };
    static Reply exchange(VXDeviceCommand *command, const QString &text, const QByteArray &payload,
        int timeout7E01, int waitMs);
    // Whether the page of from edits a reader (a command has somewhere to go).
    static bool hasReader(const QObject *from);
    // Runs job on the command thread of the reader receiver's page edits, under the overlay;
    // done runs on the GUI thread with the result while receiver lives (the overlay closes
    // either way). False, with nothing shown, when no reader is being edited there. Without overlay the caller shows the
    // wait itself (a modal dialog hides the main window's overlay).
    static bool run(QObject *receiver, const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
        const std::function<void(const VXJobResult &)> &done, bool overlay = true);
    // The same for a command sent from a dialog: the wait shows over that dialog, where the
    // user looks, not over the main window behind it.
    static bool runFrom(QWidget *dialogContent, const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
        const std::function<void(const VXJobResult &)> &done);

    // The same for a long wait (a measurement): the overlay counts the seconds against
    // waitMs and has a Cancel. A cancelled wait closes at once and its answer is dropped; the
    // reader still finishes the command, and the next one waits behind it.
    static bool runFromCancellable(QWidget *dialogContent, int waitMs,
        const std::function<VXJobResult(VXDeviceCommandPtr)> &job,
        const std::function<void(const VXJobResult &)> &done);

protected slots:
    virtual void onBtnQuery() = 0;

protected:
    QPointer<QWidget> m_widget;
    QPointer<QPushButton> m_button;
    int m_minButtonWidth = 0;
};
