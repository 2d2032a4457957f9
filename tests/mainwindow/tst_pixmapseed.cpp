// The title bar's images decoded ahead into the pixmap cache: a file pixmap (as a style
// sheet loads it) is then the cached one, with the same pixels the ordinary load gives;
// files that cannot be read leave nothing behind.
#include "../common/mainwindowtest.h"
#include "pixmapseed.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QTemporaryDir>

class TstPixmapSeed : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString writeImage(const QString &name, const char *format)
    {
        QImage image(13, 7, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(1, 1, 9, 4, QColor(200, 30, 60, 180));
        p.end();
        const QString path = m_dir.filePath(name);
        image.save(path, format);
        return path;
    }

private slots:
    void seededPixmapIsTheOneLoaded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("resource png") << QStringLiteral(":/res/images/infos.png");
        QTest::newRow("resource png 2") << QStringLiteral(":/res/images/close.png");
        QTest::newRow("resource svg") << QStringLiteral(":/res/images/restore.svg");
        QTest::newRow("file png") << writeImage(QStringLiteral("dot.png"), "PNG");
        QTest::newRow("file bmp, upper-case suffix") << writeImage(QStringLiteral("dot.BMP"), "BMP");
    }
    void seededPixmapIsTheOneLoaded()
    {
        QFETCH(QString, path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QPixmapCache::clear();
        const QImage ordinary = QPixmap(path).toImage();
        QVERIFY(!ordinary.isNull());
        QPixmapCache::clear();

        const QPixmap seeded = seedPixmapCache(path);
        QVERIFY(!seeded.isNull());
        const QPixmap loaded(path);
        // Found in the cache under the loader's own key, not decoded again.
        QCOMPARE(loaded.cacheKey(), seeded.cacheKey());
        const QImage got = loaded.toImage();
        QCOMPARE(got.format(), ordinary.format());
        QCOMPARE(got.size(), ordinary.size());
        QCOMPARE(got, ordinary);
    }

    void unreadableFilesSeedNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("none.png"));
        QFile text(m_dir.filePath(QStringLiteral("text.png")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an image at all");
        text.close();
        QTest::newRow("not its format") << text.fileName();
        const QString bare = m_dir.filePath(QStringLiteral("nosuffix"));
        QFile::copy(writeImage(QStringLiteral("for-bare.png"), "PNG"), bare);
        QTest::newRow("no suffix") << bare;
    }
    void unreadableFilesSeedNothing()
    {
        QFETCH(QString, path);
        QPixmapCache::clear();
        QVERIFY(seedPixmapCache(path).isNull());
        // What the ordinary load makes of it is unchanged: the no-suffix file is still found by
        // its content, the others stay null.
        QCOMPARE(QPixmap(path).isNull(), !path.endsWith(QLatin1String("nosuffix")));
    }
};

MW_TEST_MAIN(TstPixmapSeed)
#include "tst_pixmapseed.moc"
