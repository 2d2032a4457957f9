// The library's dynamic symbol table is exactly its export map.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "vxtestregistry.h"

// Checks the library's exports in both directions, comparing the names the map file lists as
// global with the defined dynamic symbols that nm prints. A symbol the map does not cover fails
// the test, and so does a listed C name or class for which no symbol turns up.
class TestExports : public QObject
{
    Q_OBJECT
private slots:
    void tableMatchesTheMap();
};

void TestExports::tableMatchesTheMap()
{
    QFile map(VX_SOURCE_DIR "/transport/VXDataStream.map");
    QVERIFY(map.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(map.readAll());
    // Comments go first, because a semicolon or a quoted word inside one would be taken for an
    // entry below.
    text.remove(QRegularExpression("/\\*.*?\\*/", QRegularExpression::DotMatchesEverythingOption));
    const int cxx = text.indexOf("extern \"C++\"");
    QVERIFY(cxx > 0);
    // The 7 is the length of "global:". The slice ends where the C++ block starts, so the C names
    // have to stand before that block.
    const QString cPart = text.mid(text.indexOf("global:") + 7, cxx - text.indexOf("global:") - 7);
    const QString cxxPart = text.mid(cxx, text.indexOf("};", cxx) - cxx);
    QStringList cNames;
    for (const QString &item : cPart.split(';'))
        if (!item.trimmed().isEmpty())
            cNames << item.trimmed();
    QStringList classPrefixes, exact;
    // Quoted entries must match a whole name, while Name::* becomes the prefix "Name::".
    const auto m = QRegularExpression("\"([^\"]+)\"|([A-Za-z_]\\w*)::\\*").globalMatch(cxxPart);
    for (auto it = m; it.hasNext();) {
        const auto match = it.next();
        if (!match.captured(1).isEmpty())
            exact << match.captured(1);
        else
            classPrefixes << match.captured(2) + "::";
    }
    // These floors stop a parse that found too little from passing, since the two loops at the end
    // accept empty lists.
    QVERIFY(cNames.size() >= 28);
    QVERIFY(classPrefixes.size() >= 11);

    QProcess nm;
    nm.start("nm", { "-DC", "--defined-only", VX_APP_DIR "/libVXDataStream.so" });
    QVERIFY(nm.waitForFinished(10000));
    QCOMPARE(nm.exitCode(), 0);
    QSet<QString> seenC, seenClass;
    for (const QString &line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n')) {
        const QString l = line.trimmed();
        if (l.isEmpty())
            continue;
        const QStringList parts = l.split(' ');
        QVERIFY2(parts.size() >= 3, qPrintable(l));
        // Demangled names can contain spaces, so everything after address and type is joined
        // again. The next line drops the version suffix: foo@@V1 becomes foo.
        QString name = parts.mid(2).join(' ');
        name = name.left(name.indexOf('@') < 0 ? name.size() : name.indexOf('@'));
        if (parts[1] == "A") // the version node itself
            continue;
        QVERIFY2(!name.contains("boost") && !name.contains("modbus") && !name.startsWith("std::")
                     && !name.startsWith("__gnu") && !name.contains("for std::"),
                 qPrintable(name));
        if (cNames.contains(name)) {
            seenC << name;
            continue;
        }
        bool matched = exact.contains(name);
        for (const QString &prefix : classPrefixes) {
            if (name.startsWith(prefix)) {
                seenClass << prefix;
                matched = true;
            }
        }
        QVERIFY2(matched, qPrintable("not in the map: " + name));
    }
    for (const QString &name : cNames)
        QVERIFY2(seenC.contains(name), qPrintable("missing export: " + name));
    for (const QString &prefix : classPrefixes)
        QVERIFY2(seenClass.contains(prefix), qPrintable("missing class: " + prefix));
}

VX_TEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"
