#pragma once

// The offline demo camera: answers a smart camera's length-prefixed commands (login, the
// solution store, run and image requests) from a sample folder, and pushes run results
// while a run is on. Saved solutions live as long as the connection.

#include "vxdevicekit_global.h"
#include "vxofflineresources.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class VXOffLineCamera
{
public:
    struct Solution
    {
        QString id;
        QString name;
        quint32 createTime = 0;
        quint32 modifyTime = 0;
        QByteArray data;
    };

    // The sample folder: camera.json, solutions/, images/, results/.
    bool load(const QString &folder);
    QString folder() const { return m_folder; }

    // One request body (prefix, command and payload, frame stripped); the framed answer.
    QByteArray answer(const QByteArray &body, qint64 nowMs);
    // The focus commands of the short frame ("@FOCAUT", "@FOCPOT", "FOCQAT", "@FOCPOS"):
    // a run counts down 2, 1, 0, then reports position 512. False for any other command.
    bool answerFocus(const QString &command, const QString &value, QString *answer);
    // The result pushes due at nowMs, framed; empty when none.
    QByteArray duePushes(qint64 nowMs);

    bool running() const { return m_running; }
    int totalOk() const { return m_totalOk; }
    int totalNg() const { return m_totalNg; }

    static QByteArray lengthFrame(const QByteArray &text, char kind);
    static QByteArray keyValue(const QList<QPair<QByteArray, QByteArray>> &fields);
    static QMap<QString, QByteArray> readKeyValue(const QByteArray &payload);

private:
    QByteArray reply(const QString &command, const QByteArray &value, char status) const;
    QByteArray handle(const QString &command, const QByteArray &payload, char &status);
    QByteArray solutionList() const;
    Solution *find(const QString &id);
    QByteArray nextResult();

    QString m_folder;
    VXOffLineResources m_resources;
    QJsonObject m_login;
    int m_pushIntervalMs = 200;
    QList<Solution> m_solutions;
    QString m_current;
    QList<QByteArray> m_images;
    QList<QJsonObject> m_results;
    int m_nextImage = 0;
    int m_nextResult = 0;
    int m_newIds = 0;
    bool m_running = false;
    int m_pendingOnce = 0;
    qint64 m_lastPushMs = 0;
    int m_totalOk = 0;
    int m_totalNg = 0;
    int m_focusLeft = -1; // FOCQAT answers still to count down; -1 without a run
};
