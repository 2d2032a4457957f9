#pragma once
#include "studio_graphics_global.h"

// Result marks: what the studio draws over a device image to show what the device found.
// A mark is filled once from the device's data for one image, then painted any number of
// times in image coordinates by whoever holds it.

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QRectF>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>

class QFont;
class QPainter;
struct VXVisionElement;

class STUDIO_GRAPHICS_EXPORT VXMarkBase : public QObject
{
    Q_OBJECT
public:
    explicit VXMarkBase(QObject *parent = nullptr);

    // Fills the mark for an image drawn in rect; subclasses read their data and end here.
    virtual void parse(const QRectF &rect, const QVariant &data);
    virtual void paint(QPainter *painter);
    // Green for OK (1), red for NG (0), yellow otherwise.
    virtual QColor color() const;

    void setState(int state) { m_state = state; }
    int state() const { return m_state; }
    bool isValid() const { return m_valid; }
    // How many screen pixels an image pixel takes now; texts and badges keep their screen
    // size by dividing by it.
    void setViewScale(double scale) { m_viewScale = scale > 0 ? scale : 1.0; }
    double viewScale() const { return m_viewScale; }

protected:
    bool m_valid = false;
    int m_state = -1;
    double m_viewScale = 1.0;
};

// A text box: the "info" member of a JSON object, drawn into the image rect less 10 px a side.
class STUDIO_GRAPHICS_TEST_EXPORT VXMarkText : public VXMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkText(QObject *parent = nullptr);

    void parse(const QRectF &rect, const QVariant &data) override;
    void paint(QPainter *painter) override;

    void setAlignment(int flags) { m_alignment = flags; }
    void setSizeHint(int hint) { m_sizeHint = hint; }
    int alignment() const { return m_alignment; }
    int sizeHint() const { return m_sizeHint; }
    QRectF rect() const { return m_rect; }
    QString text() const { return m_text; }
    // The font's pixel size for the rect: its height / 35; 0 leaves the painter's font alone.
    int pixelSize() const;
    // The alignment, with word wrap when the text is wider than the rect in that font.
    int drawFlags(const QFont &font) const;

protected:
    // Steps shared with the string mark; true when the data was JSON.
    bool parseCommon(const QRectF &rect, const QVariant &data);

    QRectF m_rect;
    QString m_text;
    int m_sizeHint = 16;
    int m_alignment = Qt::AlignRight | Qt::AlignTop;
};

// As the text mark, but data that is not JSON is shown as its UTF-8 text.
class STUDIO_GRAPHICS_EXPORT VXMarkString : public VXMarkText
{
    Q_OBJECT
public:
    explicit VXMarkString(QObject *parent = nullptr);

    void parse(const QRectF &rect, const QVariant &data) override;
};

// One mark before it exists: object name, type name in the registry, the bytes to parse.
struct STUDIO_GRAPHICS_TEST_EXPORT VXMarkInfo
{
    QString id;
    QString type;
    QByteArray data;
    bool valid = true;
    // The element of data already read, where the reader had it: a vision mark takes it
    // instead of reading the bytes a second time.
    QSharedPointer<const VXVisionElement> element;
};
Q_DECLARE_METATYPE(VXMarkInfo)

// Result id to the marks of that result.
using VXMarkInfoMap = QMap<QString, QVector<VXMarkInfo>>;

// Not null, convertible to bytes, and those bytes parse as JSON.
STUDIO_GRAPHICS_TEST_EXPORT bool isJsonVariant(const QVariant &data);
