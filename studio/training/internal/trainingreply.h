#pragma once
#include "studio_training_global.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The training server's reply envelope: "status" 200 is success, anything else (a missing
// or non-numeric status too) failure; a body that is not a JSON object is an empty one.
struct STUDIO_TRAINING_TEST_EXPORT TrainingReply
{
    int status = 0;
    QString message;
    QJsonValue data;
    // The body was a JSON object with a numeric "status": an answer of the server's own.
    bool readable = false;

    bool ok() const { return status == 200; }
    // What the user is told after a failed reply: the server's message, or what went wrong
    // when the server gave none or its answer could not be read.
    QString failureText() const;
    QJsonObject dataObject() const { return data.toObject(); }

    static TrainingReply parse(const QByteArray &body);
};

// The log poll's reading of a reply's "data".
struct STUDIO_TRAINING_TEST_EXPORT TrainingLogStep
{
    QString log;
    int rows = 0;
    double percent = 0;
    QString metrics;

    static TrainingLogStep fromData(const QJsonObject &data);
};
