#pragma once

#include "studio_device_global.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class VXDeviceCommand;

enum DeviceState { DeviceStateLoggedOut = 0, DeviceStateLoggedIn = 1, DeviceStateFresh = 2 };

// One edit of a device setting.
struct STUDIO_DEVICE_TEST_EXPORT ChangedCmdInfo
{
    QString cmd;
    QString name;
    QVariant value;
    QVariant displayValue;
    int reboot = 0;
    // The grammar a composed value was made in (VXControlBase::composedValueCheck): with
    // it, "," may travel inside the value when the whole value passes that grammar.
    QString composed;
    // When the edit was recorded in the change history (set there, local time).
    QDateTime changedAt;
};

using VXDeviceCommandPtr = QPointer<VXDeviceCommand>;

// What is done with the answer to a request, on the model's thread. A handler for an object
// that may be gone before the answer guards itself (a QPointer in its capture).
using VXRequestHandler = std::function<void(bool ok, const QByteArray &reply)>;

// One answer of a request: its handler, and the edit (userData) that the model records
// itself once the device acknowledges it (apply).
struct STUDIO_DEVICE_TEST_EXPORT _struResultUserData
{
    VXRequestHandler handler;
    QVariant userData;
    bool apply = false;

    bool answers() const { return bool(handler); }
    void answer(bool ok, const QByteArray &reply) const
    {
        if (handler)
            handler(ok, reply);
    }
};

struct STUDIO_DEVICE_TEST_EXPORT _struResultUserDatas
{
    QList<_struResultUserData> list;

    void addHandler(const VXRequestHandler &handler, const QVariant &userData = QVariant(),
                    bool apply = false)
    {
        list.append(_struResultUserData{handler, userData, apply});
    }
};

using VXJobResult = QMap<QString, QByteArray>;
using VXJobFunction = std::function<VXJobResult(VXDeviceCommandPtr)>;
using VXJobCallback = std::function<void(VXDeviceCommandPtr, VXJobResult)>;

struct STUDIO_DEVICE_TEST_EXPORT _struProcessCallback
{
    VXJobFunction job;
    VXJobCallback callback;
};

// Who a job reports to and when it runs. The callback runs on the model's thread with
// the receiver, null once that object is gone: it runs all the same, so that a wait it
// opened can be closed.
struct STUDIO_DEVICE_EXPORT VXJobContext
{
    QPointer<QObject> receiver;
    // In turn with the requests queued before it (a save after the edits sent before it);
    // else ahead of them, at the thread's next pass.
    bool afterRequests = false;
};
using VXContextCallback = std::function<void(QObject *receiver, VXJobResult)>;

// A job that only succeeds or fails reports so in its result.
inline VXJobResult vxJobDone(bool ok)
{
    return ok ? VXJobResult{{QStringLiteral("ok"), QByteArray("1")}} : VXJobResult();
}
inline bool vxJobSucceeded(const VXJobResult &result)
{
    return result.value(QStringLiteral("ok")) == "1";
}

// Image request parameters, copied to the command thread.
struct STUDIO_DEVICE_TEST_EXPORT ImageRequestParams
{
    int nWidth = 0;
    int nHeight = 0;
    int nInterval = 500;
    QString strT = QStringLiteral("0");
    QStringList lstT;
    QString strR = QStringLiteral("0");
    QStringList lstR;
    QString strF = QStringLiteral("0");
    QStringList lstF;
    QString strQ = QStringLiteral("0");
    QStringList lstQ;
    QString strI = QStringLiteral("0");
    QStringList lstI;
    QString strTgtT = QStringLiteral("2");
    int nTgtMax = 5;
    bool bTgtSupported = false;
    QString strJgtT = QStringLiteral("0");
    int nJgtMax = 0;
    bool bJgtSupported = false;
    QString strGliT = QStringLiteral("0");
    QStringList lstGli;
    bool bGliSupported = false;
    bool bAi = false;
    int nZoom = 0;
    QStringList lstBgtF;
    QStringList lstBgtQ;
};

Q_DECLARE_METATYPE(ChangedCmdInfo)
Q_DECLARE_METATYPE(_struResultUserData)
Q_DECLARE_METATYPE(_struResultUserDatas)
Q_DECLARE_METATYPE(_struProcessCallback)
Q_DECLARE_METATYPE(ImageRequestParams)
Q_DECLARE_METATYPE(DeviceState)
