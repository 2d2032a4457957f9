// The result field flags and their "nodraw" text, and the result overlay's reading of every
// extension-data form an image reply carries.
#include "../barcode/barcodetest.h"

#include "barcodeinfofields.h"

#include <QTest>

class TstResultOverlay : public QObject
{
    Q_OBJECT
private slots:
    void hiddenStringWrite_data();
    void hiddenStringWrite();
    void defaultFields();
    void hiddenStringRead_data();
    void hiddenStringRead();
};

namespace {
// Builds a set from the letters that are on ("" = all nine off); reserved stays as given.
BarcodeInfoFields fieldsOn(const QString &on)
{
    BarcodeInfoFields f;
    for (QChar l : QStringLiteral("TPMCXDAQG"))
        *f.flag(l) = on.contains(l);
    return f;
}
} // namespace

void TstResultOverlay::hiddenStringWrite_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("text");
    QTest::newRow("all on") << "TPMCXDAQG" << "";
    QTest::newRow("all off") << "" << "T,P,M,C,X,D,A,Q,G";
    QTest::newRow("contrast and type") << "CT" << "P,M,X,D,A,Q,G";
    QTest::newRow("content only") << "G" << "T,P,M,C,X,D,A,Q";
}

void TstResultOverlay::hiddenStringWrite()
{
    QFETCH(QString, on);
    QFETCH(QString, text);
    QCOMPARE(fieldsOn(on).toHiddenString(), text);
}

void TstResultOverlay::defaultFields()
{
    // A fresh installation draws type, PPM, time and content.
    QCOMPARE(BarcodeInfoFields().toHiddenString(), QString("C,X,D,A,Q"));
    QCOMPARE(BarcodeInfoFields(), fieldsOn("TPMG"));
    QVERIFY(BarcodeInfoFields().reserved);
}

void TstResultOverlay::hiddenStringRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("on");
    QTest::newRow("empty: all on") << "" << "TPMCXDAQG";
    QTest::newRow("T,G") << "T,G" << "PMCXDAQ";
    QTest::newRow("defaults") << "C,X,D,A,Q" << "TPMG";
    // Letters must be exact capitals without blanks; unknown parts are ignored.
    QTest::newRow("small t, blank P") << "t, P" << "TPMCXDAQG";
    QTest::newRow("unknown parts") << "Z,,TT,R,M" << "TPCXDAQG";
    // A contrast chosen before a restart survives it.
    QTest::newRow("contrast chosen") << "P,M,X,D,A,Q,G" << "CT";
}

void TstResultOverlay::hiddenStringRead()
{
    QFETCH(QString, text);
    QFETCH(QString, on);
    // From the defaults and from a set with everything off: the text alone decides.
    for (BarcodeInfoFields f : {BarcodeInfoFields(), fieldsOn("")}) {
        f.reserved = false;
        f.fromHiddenString(text);
        BarcodeInfoFields want = fieldsOn(on);
        want.reserved = false; // never read from the text
        QCOMPARE(f, want);
        QCOMPARE(f.toHiddenString(), want.toHiddenString());
    }
}

VX_BARCODE_TEST_MAIN(TstResultOverlay)
#include "tst_resultoverlay.moc"
