// The tool dialogs the home page and the title bar open while the tools are not built: each
// shows its title and the "not there yet" text and closes through its own Close button.
#include "mainwindowtest.h"
#include "toolstandins.h"
#include "vxi18nutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<ToolNotThereDialog *()>)

class TstToolStandIns : public QObject
{
    Q_OBJECT
private slots:
    void opensShowsCloses_data();
    void opensShowsCloses();
};

void TstToolStandIns::opensShowsCloses_data()
{
    using Make = std::function<ToolNotThereDialog *()>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("titleKey");
    QTest::newRow("set code") << Make([] { return new SetCodeDialog; }) << "#IDS_SETUPSetting";
}

void TstToolStandIns::opensShowsCloses()
{
    QFETCH(std::function<ToolNotThereDialog *()>, make);
    QFETCH(QString, titleKey);
    QPointer<ToolNotThereDialog> dlg = make();
    std::unique_ptr<ToolNotThereDialog> owner(dlg->testAttribute(Qt::WA_DeleteOnClose) ? nullptr : dlg.data());
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    // The texts sit inside the dialog, not in a stray window of their own.
    auto *text = dlg->findChild<QLabel *>(QStringLiteral("labNotThere"));
    QVERIFY(text);
    QVERIFY(text->isVisible());
    QCOMPARE(text->window(), static_cast<QWidget *>(dlg.data()));
    QCOMPARE(text->text(), VXI18nUtil::translate(QStringLiteral("#IDS_NotThereYet")));
    bool titled = false;
    for (QLabel *l : dlg->findChildren<QLabel *>())
        titled = titled || l->text() == VXI18nUtil::translate(titleKey);
    QVERIFY(titled);
    QVERIFY(!dlg->okButton());
    QAbstractButton *close = dlg->cancelButton();
    QVERIFY(close);
    QCOMPARE(close->text(), VXI18nUtil::translate(QStringLiteral("#IDS_Close")));
    QTest::mouseClick(close, Qt::LeftButton);
    if (owner) {
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
    } else {
        QTRY_VERIFY(dlg.isNull());
    }
}

MW_TEST_MAIN(TstToolStandIns)
#include "tst_toolstandins.moc"
