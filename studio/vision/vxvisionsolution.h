#pragma once

// A camera's stored solutions: list, create, rename, delete, select, fetch and store the
// Solution document, and run or test the solution. One per logged-in camera, a child of
// its connector; everything but run and test waits for the camera's answer.

#include "studio_vision_global.h"
#include "vxdeviceservice.h"

#include <QHash>
#include <QMultiMap>
#include <QPointer>
#include <QString>

#include <functional>

class VXDeviceConnector;

struct STUDIO_VISION_TEST_EXPORT SolutionInfo
{
    QString solId;
    QString solName;
    quint32 createTime = 0;
    quint32 modifyTime = 0;
};

class STUDIO_VISION_EXPORT VXVisionSolution : public VXDeviceService
{
    Q_OBJECT
public:
    using Completion = std::function<void(const QString &msgId, bool ok, QObject *context)>;

    VXVisionSolution(QPointer<VXDeviceConnector> connector, QObject *parent = nullptr);
    ~VXVisionSolution() override;

    bool init() override;
    QString folder() const { return m_folder; }

    bool refreshSolutionList();
    bool newSolution(const QString &name);
    bool deleteSolution(const QString &solId);
    bool renameSolution(const QString &solId, const QString &name);
    bool useSolution(const QString &solId);
    QString queryCurrentSolution(bool force);
    QString currentSolution();
    QString getSolutionData(const QString &solId);
    bool saveSolution(const QString &solId, const QString &solData);
    QString runCommand(int op, const QString &triggerId, const Completion &completion, QObject *context);
    QString testCommand(int op, const QString &solution, const Completion &completion, QObject *context);

    // Ascending modify time; of equal times the one later in the camera's answer first.
    QMultiMap<quint32, SolutionInfo> solutionList() const { return m_list; }
    // Answers of run and test commands shorter than this are held back to it.
    static constexpr int RunPacingMs = 500;
    static constexpr int CommandTimeoutMs = 60000;
    static constexpr int RunTimeoutMs = 120000;
    // How long a command and a run or test command wait for the camera (tests shorten them).
    void setTimeouts(int commandMs, int runMs)
    {
        m_commandTimeoutMs = commandMs;
        m_runTimeoutMs = runMs;
    }

signals:
    void solutionListChanged();
    void solutionInfoChanged(QString solId);
    void solutionDataChanged(QString solId, QString solData);
    void currentSolutionChanged(QString solId);

private:
    bool send(const QString &command, const QByteArray &payload, QByteArray *answer);
    QString sendAsync(const char *const commands[3], int op, const QByteArray &payload,
                      const Completion &completion, QObject *context);

    struct Pending
    {
        Completion completion;
        QPointer<QObject> context;
        QString msgId;
    };

    QPointer<VXDeviceConnector> m_connector;
    int m_commandTimeoutMs = CommandTimeoutMs;
    int m_runTimeoutMs = RunTimeoutMs;
    QString m_current;
    QMultiMap<quint32, SolutionInfo> m_list;
    QString m_folder;
    QHash<quint64, Pending> m_pending;
    quint64 m_nextToken = 0;
};
