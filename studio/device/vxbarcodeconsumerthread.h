#pragma once

#include "vxresultrecords.h"

#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>

class VXDeviceConnector;

// Parses the result stream of one reader into records.
class BarcodeParse
{
public:
    static bool passesFilter(const QList<QByteArray> &filters, const QByteArray &data);
    void setConfigLibName(int id, const QString &name);
    void setConfigLibNames(const QMap<int, QString> &names, bool replace);
    void setOwner(const QString &sn, const QString &ip, const QString &mac);
    void setFilterList(const QList<QByteArray> &filters);

    bool hasBQ = false;
    bool prefer29158 = false;

private:
    QMutex m_mutex;
    QMap<int, QString> m_libNames;
    QString m_sn, m_ip, m_mac;
    QList<QByteArray> m_filters;
};

// Frames and parses the bytes a reader pushes, on a thread of its own.
class VXBarcodeConsumerThread : public QThread
{
    Q_OBJECT
public:
    explicit VXBarcodeConsumerThread(VXDeviceConnector *connector);
    ~VXBarcodeConsumerThread() override;

    bool pushData(const char *data, int size);
    void setResultMode(int mode) { resultMode = mode; }
    void requestStop() { stopRequested = true; }
    QList<QByteArray> readFilterList() const;
    BarcodeParse &parser() { return m_parser; }

    std::atomic<bool> stopRequested{false};
    std::atomic<int> resultMode{0};
    std::atomic<bool> tagMode{false};
    std::atomic<bool> noDeviceType{false};

signals:
    void tagsReceived(QList<STRUCT_TAG_INFO> lstTagsInfo);
    void batBarcodeReceived(QList<STRUCT_BARCODE_INFO> lstBarcodesInfo, bool bHasBQ);
    void batTestResultReceived(QList<STRU_TEST_RESULT_INFO> lstBarcodesInfo, bool bHasBQ);

protected:
    void run() override;

private:
    QPointer<VXDeviceConnector> m_connector;
    BarcodeParse m_parser;
};
