#pragma once

// Shared by the library page, library dialog, symbology and grade tests: libraries written
// by tests/peers/configlibs.py, readers started with them, and screenshots checked for keys
// left untranslated.

#include "barcodepagetest.h"
#include "tablefixture.h"
#include "vxscreenaudit.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace cltest {

// One library of the JSON list configlibs.py writes.
inline QJsonObject library(int id, const QString &name, const QString &commands, int group = -1, int task = -1,
                           int enable = 1, int retry = 3)
{
    QJsonObject o{{"id", id}, {"name", name}, {"enable", enable}, {"retry", retry}, {"commands", commands}};
    if (group >= 0)
        o.insert("imageGroup", group);
    if (task >= 0)
        o.insert("task", task);
    return o;
}

inline QString libraries(const QList<QJsonObject> &libs)
{
    QJsonArray a;
    for (const QJsonObject &o : libs)
        a.append(o);
    return TableFixture::configLibs(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// A second reader beside the suite's, whose libraries are the given MPCADD text, with further
// commands set or removed: logged in, not registered, so stopping it leaves the suite's reader.
inline bool startReader(DeviceFixture &device, TableFixture &tables, const QString &mpcadd,
                        QList<TableCommand> set = {}, const QStringList &removed = {})
{
    set.append({QStringLiteral("MPCADD"), mpcadd, QString()});
    const QString table = tables.write(set, removed);
    return !table.isEmpty() && device.connect(DeviceFixture::Tcp, table) && device.login() == 0;
}

inline QString screenshotDir()
{
    const QString d = QStringLiteral(VX_BINARY_DIR "/screenshots");
    QDir().mkpath(d);
    return d;
}

inline bool hasUntranslated(QWidget *root)
{
    // A key left as it is, or a missing key the translator gave back without its "#".
    static const QRegularExpression missing(QStringLiteral("^(#|IDS?_[A-Za-z])"));
    auto bad = [](const QString &t) { return t.trimmed().contains(missing); };
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisible() && bad(l->text()))
            return qWarning() << "untranslated" << l->objectName() << l->text(), true;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->isVisible() && bad(b->text()))
            return qWarning() << "untranslated" << b->objectName() << b->text(), true;
    for (QTableWidget *t : root->findChildren<QTableWidget *>()) {
        for (int r = 0; r < t->rowCount(); ++r) {
            QTableWidgetItem *h = t->verticalHeaderItem(r);
            if (h && !t->verticalHeader()->isHidden() && bad(h->text()))
                return qWarning() << "untranslated row" << h->text(), true;
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->item(r, c) && bad(t->item(r, c)->text()))
                    return qWarning() << "untranslated cell" << t->item(r, c)->text(), true;
        }
    }
    return false;
}

inline bool saveShot(QWidget *w, const char *name)
{
    QTest::qWait(150);
    if (hasUntranslated(w))
        return false;
    return vxtest::shootScreen(w, QLatin1String(name));
}

// The libraries as configlibs.py reads them back from the reader's MPCADD value.
inline QJsonArray readLibraries(const QString &mpcadd)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral(VX_SOURCE_DIR "/tests/peers/configlibs.py"), QStringLiteral("read"), mpcadd});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QJsonArray();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace cltest
