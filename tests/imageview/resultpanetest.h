#pragma once

// Result panes under test: records made as the result stream makes them, the export read back
// by Python (csv, openpyxl), and the column chooser answered while it runs.

#include "../common/barcodetest.h"

#include "resultoutputnetwidget.h"
#include "resultoutputtableviewmodel.h"
#include "resultoutputtestwidget.h"
#include "resultoutputwidget.h"
#include "setresultoutputfielddlg.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace rptest {

inline STRUCT_BARCODE_INFO record(const QByteArray &data, const QString &type = QStringLiteral("QR Code"))
{
    STRUCT_BARCODE_INFO r;
    r.baData = data;
    r.strBarcodeTypeDes = type;
    r.strLength = QString::number(data.size());
    r.strPPM = QStringLiteral("4.25");
    r.strOwnerIP = QStringLiteral("127.0.0.2");
    r.strOwnerMAC = QStringLiteral("00:11:22:33:44:55");
    r.strOwnerSN = QStringLiteral("SN0001");
    r.strQuality = QStringLiteral("A");
    r.strTime = QStringLiteral("12");
    r.strConfigLib = QStringLiteral("Lib1");
    r.strAI = QStringLiteral("AI1");
    return r;
}

inline QList<STRUCT_BARCODE_INFO> records(int n, const QByteArray &prefix = "code-")
{
    QList<STRUCT_BARCODE_INFO> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << record(prefix + QByteArray::number(i));
    return out;
}

// A pane as the page builds it, with its view shown.
template <typename Pane> struct Rig
{
    Pane pane;
    explicit Rig(bool dataOnly = false, bool engraving = false)
    {
        pane.dataOnly = dataOnly;
        pane.engravingQuality = engraving;
        pane.init();
        pane.resize(900, 500);
    }
    QStringList rowTexts(int row) const
    {
        QStringList out;
        auto *m = pane.tableModel();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->data(m->index(row, c)).toString();
        return out;
    }
};

// Runs Python over the file; the script prints JSON.
inline QJsonValue python(const QString &script, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << "python:" << p.readAllStandardError();
        return QJsonValue();
    }
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Every row of a sheet or a delimited file as lists of texts (None as "").
inline QList<QStringList> readBack(const QString &path)
{
    static const QString xlsx = QStringLiteral(
        "import sys, json, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
        "ws = wb.worksheets[0]\n"
        // OOXML keeps a carriage return as "_x000D_"; this reader leaves the escape in place.
        "print(json.dumps([[('' if c is None else str(c).replace('_x000D_', '\\r')) for c in r]"
        " for r in ws.iter_rows(values_only=True)]))\n");
    static const QString delimited = QStringLiteral(
        "import sys, json, csv\n"
        "tab = sys.argv[1].lower().endswith('.txt')\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    rows = list(csv.reader(f, delimiter='\\t' if tab else ','))\n"
        "print(json.dumps(rows))\n");
    const bool isXlsx = !path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
                        && !path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    QList<QStringList> out;
    for (const QJsonValue &row : python(isXlsx ? xlsx : delimited, path).toArray()) {
        QStringList cells;
        for (const QJsonValue &c : row.toArray())
            cells << c.toString();
        out << cells;
    }
    return out;
}

// Answers the next modal dialog of type D with `answer` once it is shown.
template <typename D> void answerModal(const std::function<void(D *)> &answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        auto *dlg = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(dlg);
    });
    timer->start();
}

} // namespace rptest
