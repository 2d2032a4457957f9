/*
 * Seals short texts with SecretProtector and checks that they open again only with the same
 * context, the same key and unchanged bytes. Before each test, init() deletes the key file and
 * drops the held key, so the first protect() of a test has to create a new key. Tests that need a
 * lost or changed key file repeat one or both of those steps in their own body.
 */
#include "../common/coretest.h"

#include "os/secretprotector.h"

#include <sys/stat.h>

class TestSecretProtector : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QFile::remove(SecretProtector::keyFilePath());
        SecretProtector::resetKey();
    }

    void roundTripAndForm()
    {
        // The text has 8 letters but 10 bytes in UTF-8, as ä and ö take two each. That makes the
        // blob checked below 12 + 10 + 16 = 38 bytes, once mid(7) has cut off the prefix.
        const QString sealed = SecretProtector::protect(QString::fromUtf8("pässwörd"), "ftp/password");
        QVERIFY(sealed.startsWith("enc:v1:"));
        QVERIFY(SecretProtector::isProtected(sealed));
        // nonce 12 + ciphertext + tag 16
        QCOMPARE(QByteArray::fromBase64(sealed.mid(7).toLatin1()).size(), 12 + 10 + 16);
        QString clear;
        QVERIFY(SecretProtector::unprotect(sealed, "ftp/password", &clear));
        QCOMPARE(clear, QString::fromUtf8("pässwörd"));
        // Sealing the same text twice has to give two different results, so sealed strings cannot
        // be compared to find out whether their texts are equal.
        QVERIFY(SecretProtector::protect("x", "a/b") != SecretProtector::protect("x", "a/b"));
        QString empty;
        QVERIFY(SecretProtector::unprotect(SecretProtector::protect("", "a/b"), "a/b", &empty));
        QCOMPARE(empty, QString());

        // The held text's size comes from the length alone, with no key at hand.
        const QString sealedEmpty = SecretProtector::protect("", "a/b");
        QFile::remove(SecretProtector::keyFilePath());
        SecretProtector::resetKey();
        // The blob's 38 bytes less 28 for nonce and tag leave 10. An empty text leaves 0, which is
        // why a malformed input is reported as -1.
        QCOMPARE(SecretProtector::sealedSize(sealed), 10);
        QCOMPARE(SecretProtector::sealedSize(sealedEmpty), 0);
        // Cutting at 20 leaves 13 base64 characters after the prefix, about 9 bytes and too few
        // for nonce and tag.
        QCOMPARE(SecretProtector::sealedSize(sealed.left(20)), -1);
        QCOMPARE(SecretProtector::sealedSize("enc:v1:!!!!"), -1);
        QCOMPARE(SecretProtector::sealedSize("pässwörd"), -1);
        // Asking for the size must not create a key file as a side effect.
        QVERIFY(!QFile::exists(SecretProtector::keyFilePath()));
    }

    void keyFileIsPrivate()
    {
        SecretProtector::protect("x", "a/b");
        const QByteArray path = QFile::encodeName(SecretProtector::keyFilePath());
        struct stat st {};
        QCOMPARE(::stat(path.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(int(st.st_size), 32);
        QCOMPARE(::stat(QFileInfo(SecretProtector::keyFilePath()).absolutePath().toUtf8(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("mutation");
        QTest::newRow("other context") << "context";
        QTest::newRow("flipped byte") << "flip";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("not base64") << "garbage";
        QTest::newRow("other key") << "key";
    }
    void refusals()
    {
        QFETCH(QString, mutation);
        QString sealed = SecretProtector::protect("secret", "ftp/password");
        QString context = "ftp/password";
        if (mutation == "context") {
            context = "ftp/user";
        } else if (mutation == "flip") {
            QByteArray blob = QByteArray::fromBase64(sealed.mid(7).toLatin1());
            // Byte 14 lies behind the 12 nonce bytes, so this changes the third byte of the
            // ciphertext.
            blob[14] = char(blob[14] ^ 1);
            sealed = "enc:v1:" + QString::fromLatin1(blob.toBase64());
        } else if (mutation == "truncate") {
            sealed = sealed.left(20);
        } else if (mutation == "garbage") {
            sealed = "enc:v1:!!!!";
        } else {
            QFile::remove(SecretProtector::keyFilePath());
            SecretProtector::resetKey();
        }
        // A refused text must leave the caller's variable as it was, so it starts with a value
        // that can be recognised.
        QString clear = "untouched";
        QVERIFY(!SecretProtector::unprotect(sealed, context, &clear));
        QCOMPARE(clear, QStringLiteral("untouched"));
    }

    void readableKeyFileIsRefused()
    {
        SecretProtector::protect("x", "a/b");
        // With the held key dropped, the next protect() has to read the file again and so meets
        // its new permissions.
        SecretProtector::resetKey();
        QFile::setPermissions(SecretProtector::keyFilePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refusing key file"));
        QCOMPARE(SecretProtector::protect("x", "a/b"), QString());
    }
};

VX_CORE_TEST_MAIN(TestSecretProtector)
#include "tst_secretprotector.moc"
