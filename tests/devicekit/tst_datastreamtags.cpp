/*
 * Checks the free functions that work on tag lists and answers: fetching a command's value with
 * its status, parsing a value description, updating a list, testing for a tag, and comparing two
 * lists. Values carry their status as the last byte, 0x06 for accepted and 0x15 for refused, and
 * the functions differ in whether they strip, require or merely compare it. Output arguments are
 * often preset to "untouched" to show when a function leaves them alone. The lists are built
 * afresh for a test, so updates in place do not carry over.
 */
#include "frames.h"
#include "vxdatastreamtags.h"

#include "vxtestregistry.h"

#include <QtTest>

using namespace frames;

// The tests driven by rows keep their inputs and expected results in the matching _data slot,
// while the comparisons and value descriptions are written out in the test itself.
class tst_DataStreamTags : public QObject
{
    Q_OBJECT

private slots:
    void resultInList_data();
    void resultInList();
    void resultInAnswer_data();
    void resultInAnswer();
    void valueDescription();
    void updateTags_data();
    void updateTags();
    void tagsExist_data();
    void tagsExist();
    void compare();
    void compareEqualAndEmpty();
};

// Returns a new list on every call, so a test may change it freely. IMGTGT ends in 0x15 on
// purpose: it is present but refused, which lookups must tell apart from a sub-tag that is absent.
static TagList sampleList()
{
    return TagList { { "IMG", SubTagList { { "GET", acked("640") }, { "TGT", "2\x15" } } },
        { "LED", SubTagList { { "ENA", acked("1") } } } };
}

void tst_DataStreamTags::resultInList_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("subCommand");
    QTest::addColumn<EDataResult>("result");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("six letters") << "IMGGET" << QString() << DataResultAck << QByteArray("640");
    QTest::newRow("# in front") << "#IMGGET" << QString() << DataResultAck << QByteArray("640");
    QTest::newRow("@ in front") << "@LEDENA" << QString() << DataResultAck << QByteArray("1");
    QTest::newRow("two pieces") << "IMG"
                                << "GET" << DataResultAck << QByteArray("640");
    // DataResultNak has two meanings. Here the command exists and was refused, so its value "2" is
    // returned; in the rows below nothing was found, and the value stays as the caller set it.
    QTest::newRow("refused value") << "IMGTGT" << QString() << DataResultNak << QByteArray("2");
    QTest::newRow("missing sub-tag")
        << "IMGBGT" << QString() << DataResultNak << QByteArray("untouched");
    QTest::newRow("missing tag") << "XYZGET" << QString() << DataResultNak
                                 << QByteArray("untouched");
    QTest::newRow("five letters") << "IMGGE" << QString() << DataResultNak
                                  << QByteArray("untouched");
}

void tst_DataStreamTags::resultInList()
{
    QFETCH(QString, command);
    QFETCH(QString, subCommand);
    // The preset value is what tells an absent command from a refused one, since both give the
    // same result.
    QByteArray value("untouched");
    QTEST(VXGetDataStreamResult(sampleList(), command, value, subCommand), "result");
    QTEST(value, "value");
}

void tst_DataStreamTags::resultInAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("command");
    QTest::addColumn<EDataProtocol>("protocol");
    QTest::addColumn<EDataResult>("result");
    QTest::addColumn<QByteArray>("value");

    // One frame with three different statuses: IMGGET and LEDENA accepted, IMGTGT refused, LEDMOD
    // ending in ENQ. LED is also spread over two groups, so the lookup has to go past the first
    // one.
    const QByteArray mixed = shortReply(
        "@IMGGET" + acked("640") + ",TGT2" + NAK + ";LEDENA" + acked("1") + ";LEDMOD3" + ENQ);
    QTest::newRow("one command") << shortReply("@ZQIENA" + acked("1")) << "ZQIENA"
                                 << DataProtocolShort << DataResultAck << QByteArray("1");
    // Each command answers with its own status, not the frame's last one.
    QTest::newRow("mixed: first") << mixed << "IMGGET" << DataProtocolShort << DataResultAck
                                  << QByteArray("640");
    QTest::newRow("mixed: refused")
        << mixed << "IMGTGT" << DataProtocolShort << DataResultNak << QByteArray("2");
    QTest::newRow("mixed: middle")
        << mixed << "LEDENA" << DataProtocolShort << DataResultAck << QByteArray("1");
    QTest::newRow("mixed: enquiry")
        << mixed << "LEDMOD" << DataProtocolShort << DataResultEnq << QByteArray("3");
    // The letters of a command inside another value are no answer.
    QTest::newRow("name inside a value")
        << shortReply("@DEVNAM" + acked("IMGGET") + ";IMGGET" + acked("5")) << "IMGGET"
        << DataProtocolShort << DataResultAck << QByteArray("5");
    // DEVNAM's value is the text "IMGGET9". Searching the bytes for the command's name would find
    // it and return a 9 that no command answered with.
    QTest::newRow("only inside a value")
        << shortReply("@DEVNAM" + acked("IMGGET9")) << "IMGGET" << DataProtocolShort
        << DataResultNak << QByteArray("untouched");
    QTest::newRow("length frame") << reply7("@USRLGIa;b" + QByteArray(1, ACK)) << "USRLGI"
                                  << DataProtocolLength << DataResultAck << QByteArray("a;b");
    QTest::newRow("push") << push("@RUNDAT{}" + QByteArray(1, ACK)) << "RUNDAT" << DataProtocolPush
                          << DataResultAck << QByteArray("{}");
    // The text has no lead-in, so the protocol argument says how to split it. LEDENA keeps its own
    // 0x06 although the text ends with a refused MOD.
    QTest::newRow("unframed text") << QByteArray("@LEDENA1\x06,MOD2\x15;") << "LEDENA"
                                   << DataProtocolShort << DataResultAck << QByteArray("1");
    QTest::newRow("not present") << mixed << "XYZABC" << DataProtocolShort << DataResultNak
                                 << QByteArray("untouched");
    // A name that is too long is not cut down to its first six letters, so it does not find
    // IMGGET.
    QTest::newRow("seven letters")
        << mixed << "IMGGETX" << DataProtocolShort << DataResultNak << QByteArray("untouched");
    QTest::newRow("empty") << QByteArray() << "IMGGET" << DataProtocolShort << DataResultNak
                           << QByteArray("untouched");
}

void tst_DataStreamTags::resultInAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, command);
    QFETCH(EDataProtocol, protocol);
    QByteArray value("untouched");
    QTEST(VXGetDataStreamResult(answer, command, value, QString(), protocol, nullptr), "result");
    QTEST(value, "value");
}

void tst_DataStreamTags::valueDescription()
{
    // "_" parts the ranges from the options and "|" the entries within them: "10-100" and "200"
    // are two ranges, "0:auto" and "1:manual" two options. The status byte after "manual" does not
    // become part of the last option.
    const TagList tags { { "IMG",
        SubTagList { { "EXP", acked("10-100|200_0:auto|1:manual") }, { "GAN", "1-4\x15" } } } };
    _tagDataStreamSubTagValue description;
    QVERIFY(VXGetDataStreamValue(tags, "IMGEXP", QString(), description));
    QCOMPARE(description.ranges.size(), 2);
    QCOMPARE(description.options.size(), 2);
    QCOMPARE(description.options.at(1).second.toString(), QString("manual"));

    _tagDataStreamSubTagValue refused;
    // "1-4" would parse as a range, but the value is refused, so the call returns false and the
    // description stays empty.
    QVERIFY(!VXGetDataStreamValue(tags, "IMG", "GAN", refused));
    QVERIFY(refused.ranges.isEmpty());

    // The map version takes the value as it stands: "5" has no status byte and still counts as
    // found.
    const QMap<QString, QByteArray> map { { "IMGEXP", "5" } };
    QByteArray value("untouched");
    QVERIFY(!VXGetDataStreamValue(map, "IMGGAN", value));
    QCOMPARE(value, QByteArray("untouched"));
    QVERIFY(VXGetDataStreamValue(map, "IMGEXP", value));
    QCOMPARE(value, QByteArray("5"));
}

// Each row starts from a list with the single entry IMGGET 640. An accepted value is stored with
// its status byte, and a new sub-tag or tag goes to the end of its list.
void tst_DataStreamTags::updateTags_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<TagList>("after");

    QTest::newRow("replace") << "IMGGET" << acked("800") << true
                             << TagList { { "IMG", SubTagList { { "GET", acked("800") } } } };
    QTest::newRow("# in front") << "#IMGGET" << acked("800") << true
                                << TagList { { "IMG", SubTagList { { "GET", acked("800") } } } };
    QTest::newRow("new sub-tag")
        << "IMGTGT" << acked("2") << true
        << TagList { { "IMG", SubTagList { { "GET", acked("640") }, { "TGT", acked("2") } } } };
    QTest::newRow("new tag") << "LEDENA" << acked("1") << true
                             << TagList { { "IMG", SubTagList { { "GET", acked("640") } } },
                                    { "LED", SubTagList { { "ENA", acked("1") } } } };
    // Updating reads the first six letters and ignores the rest, so "IMGGETXYZ" overwrites IMGGET.
    // The result lookup turns down a name that is too long instead.
    QTest::newRow("extra letters ignored")
        << "IMGGETXYZ" << acked("1") << true
        << TagList { { "IMG", SubTagList { { "GET", acked("1") } } } };
    const TagList unchanged { { "IMG", SubTagList { { "GET", acked("640") } } } };
    // Only an acknowledged value may replace a stored one. A refused or empty value returns false
    // and leaves the list as it was, so the last good value survives.
    QTest::newRow("not acknowledged") << "IMGGET" << QByteArray("800\x15") << false << unchanged;
    QTest::newRow("empty value") << "IMGGET" << QByteArray() << false << unchanged;
    QTest::newRow("short command") << "IMGGE" << acked("1") << false << unchanged;
}

void tst_DataStreamTags::updateTags()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, value);
    TagList tags { { "IMG", SubTagList { { "GET", acked("640") } } } };
    QTEST(VXUpdateTags(tags, command, value), "stored");
    // The whole list is compared, which also catches a refused update that still added an empty
    // tag.
    QTEST(tags, "after");
}

void tst_DataStreamTags::tagsExist_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("subCommand");
    QTest::addColumn<bool>("exists");

    QTest::newRow("tag") << "IMG" << QString() << true;
    // IMGTGT was refused in the sample list and still counts as existing: the test is for
    // presence, not for status.
    QTest::newRow("command") << "IMGTGT" << QString() << true;
    QTest::newRow("two pieces") << "LED"
                                << "ENA" << true;
    QTest::newRow("@ in front") << "@LEDENA" << QString() << true;
    QTest::newRow("missing sub-tag") << "IMGXYZ" << QString() << false;
    QTest::newRow("missing tag") << "ABC" << QString() << false;
    QTest::newRow("too short") << "IM" << QString() << false;
}

void tst_DataStreamTags::tagsExist()
{
    QFETCH(QString, command);
    QFETCH(QString, subCommand);
    QTEST(VXCheckTagsExists(sampleList(), command, subCommand), "exists");
}

void tst_DataStreamTags::compare()
{
    // Against the stored list, GET differs (800 against 640), TGT is equal, NEW is absent under a
    // known tag, and ABS is an absent tag. OLD exists in the target alone and is not reported.
    const TagList source {
        { "IMG",
            SubTagList { { "GET", acked("800") }, { "TGT", acked("2") }, { "NEW", acked("7") } } },
        { "ABS", SubTagList { { "ENT", acked("1") } } }
    };
    const TagList stored { { "IMG", SubTagList { { "GET", acked("640") }, { "TGT", acked("2") } } },
        { "OLD", SubTagList { { "XYZ", acked("0") } } } };
    const TagList expectedChanged { { "IMG", SubTagList { { "GET", acked("800") } } } };
    const TagList expectedMissing { { "IMG", SubTagList { { "NEW", acked("7") } } },
        { "ABS", SubTagList { { "ENT", acked("1") } } } };

    TagList target = stored;
    TagList changed, missing;
    // The result is false because something is missing. "changed" holds the source's value, not
    // the stored one, and with false as the last argument the target is left alone.
    QVERIFY(!VXCompareTags(source, target, changed, missing, false));
    QCOMPARE(changed, expectedChanged);
    QCOMPARE(missing, expectedMissing);
    QCOMPARE(target, stored);

    // Both lists are emptied so that the second call is judged by its own results.
    changed.clear();
    missing.clear();
    QVERIFY(!VXCompareTags(source, target, changed, missing, true));
    QCOMPARE(changed, expectedChanged);
    // With true as the last argument the differing value is written into the target in place.
    QCOMPARE(target.at(0).second.at(0).data, acked("800"));
    // Missing pieces are never added to the target.
    QCOMPARE(target.size(), 2);
    QCOMPARE(target.at(0).second.size(), 2);
}

void tst_DataStreamTags::compareEqualAndEmpty()
{
    TagList target = sampleList();
    TagList changed, missing;
    QVERIFY(VXCompareTags(sampleList(), target, changed, missing, true));
    QVERIFY(changed.isEmpty());
    QVERIFY(missing.isEmpty());
    // A status byte is part of the value.
    const TagList nak { { "LED", SubTagList { { "ENA", "1\x15" } } } };
    // LEDENA is "1" on both sides, but 0x15 against 0x06 makes it a change. The call still returns
    // true, so the return value does not report changes; "changed" has to be looked at for that.
    QVERIFY(VXCompareTags(nak, target, changed, missing));
    QCOMPARE(changed, nak);

    // An empty source returns false although it has nothing that could be missing from the target.
    QVERIFY(!VXCompareTags(TagList(), target, changed, missing));
}

VX_TEST_APPLESS_MAIN(tst_DataStreamTags)
#include "tst_datastreamtags.moc"
