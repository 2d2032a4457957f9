#pragma once

// The picture of a reader's front on which the user switches illumination zones. The
// subclasses (ledpanels.h) hold each model's pictures, zone rectangles and LED code;
// createPanel picks one from the product name and the "ILLTYP" answer. Used by the "LED"
// page control and by the configuration library's LED popup, in the same calling order:
// createPanel, setOptions, initPanel, size by panelHeight/widthForHeight, setLedValue.

#include "studio_controls_global.h"

#include <QImage>
#include <QMap>
#include <QRect>
#include <QVariantList>
#include <QVector>
#include <QWidget>

class STUDIO_CONTROLS_EXPORT LedBasePanel : public QWidget
{
    Q_OBJECT
public:
    explicit LedBasePanel(QWidget *parent = nullptr);

    // productName already lower case; *selectAllOffered says whether to show the
    // select-all box (false only for the two-colour panel).
    static LedBasePanel *createPanel(int illuminationType, const QString &productName,
                                     bool *selectAllOffered);

    virtual void initPanel() = 0;
    virtual int panelHeight() const { return panelHeightPx; }
    virtual void selectAll(bool on);
    virtual bool isAllSelected() const;
    virtual int ledValue() const;
    virtual void setLedValue(int code);
    virtual void setZones(bool z0, bool z1, bool z2, bool z3);
    virtual void updateZoneRects();
    virtual void emitChange();
    virtual bool drawImages(QPainter *painter);

    int widthForHeight(int height) const;
    // options: VXFeatureInfo entries; permitted: decimal texts. The first text of a code wins.
    void setOptions(const QVariantList &options, const QStringList &permitted);
    void mapToWidget(const QRect &in, QRect &out) const;

    int zoneCountValue() const { return zoneCount; }
    bool isZoneOn(int zone) const { return zone >= 0 && zone < 16 && zoneOn[zone]; }
    const QMap<int, QString> &optionTable() const { return options; }
    QSize imageSize() const { return QSize(imageWidth, imageHeight); }
    QRect zoneWidgetRect(int zone) const { return zone >= 0 && zone < 4 ? zoneWidgetRects[zone] : QRect(); }

signals:
    void signal_change(int nValue);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Loads ":/res/<name>"; a null image when it is missing.
    static QImage loadPicture(const QString &name);
    // The picture scaled to the widget, made once per size: a paint then copies pixels
    // (slot 0 the base picture, 1 and 2 the lit ones).
    const QImage &scaledPicture(const QImage &source, int slot);
    // The whole picture, then the lit picture's part under each rectangle, at widget scale.
    void drawScaled(QPainter *painter, const QImage &base, const QImage &lit, const QVector<QRect> &litRects);
    // Base pictures and four zone rectangles: the whole initPanel of the four-zone panels.
    void initFourZones(const QString &base, const QString &lit, int height, const QRect (&rects)[4]);

    QRect imageRect;
    int imageWidth = 100;
    int imageHeight = 100;
    int panelHeightPx = 120;
    QRect zoneRects[4];
    QRect zoneWidgetRects[4];
    bool zoneOn[16] = {};
    QMap<int, QString> options;
    int zoneCount = 0;
    QImage baseImage;
    QImage litImage;

private:
    struct Scaled
    {
        qint64 key = 0;
        QImage image;
    };
    Scaled scaled[3];
};
