/*
 * Holds state in three groups that have to stay in step. The range and the two values are the
 * source, and the four rectangles are derived from them, except during a drag, when the rectangles
 * move first and the values follow. The brushes are kept in normal, hover and press sets plus the
 * current set that painting reads. The pointer state runs from a press, which chooses the target,
 * through moves to the release, which clears it. Call setRange before setValues, since a new range
 * resets both values.
 */
#pragma once
#include "studio_uikit_global.h"

#include <QBrush>
#include <QRectF>
#include <QWidget>

// A two-handle range slider drawn by itself: a track, a range bar between the handles,
// and the handles; a handle or the bar can be dragged. Every colour, radius and size is a
// property with a setter slot.
class STUDIO_UIKIT_EXPORT DoubleSlider : public QWidget
{
    Q_OBJECT
public:
    // Fixed underlying types: a style sheet's qproperty may hand any number to a property of
    // these, which the setters then refuse without its load being undefined first.
    enum OrientationState : int { SliderHorizontal = 0, SliderVertical = 1 };
    // Registers the names with Qt's meta-object system, so the property of this type can be
    // written and read by name.
    Q_ENUM(OrientationState)
    enum SliderStyles : int { SliderRect = 0, SliderRound = 1 };
    Q_ENUM(SliderStyles)
    enum SelectStyle { LeftOrTopSelect = 0, RightOrBottomSelect = 1, BackgroundSlideSelect = 2,
                       // NotSelect stands for no target: nothing is being dragged, or no handle
                       // has been pressed yet. Left or top is the minimum's side, even when the
                       // range runs downward.
                       NotSelect = 3 };
    Q_ENUM(SelectStyle)
    enum SliderDataTypes : int { QREALTYPE = 0, QDATETIMETYPE = 1 };
    Q_ENUM(SliderDataTypes)

    Q_PROPERTY(OrientationState SlideOrientationState READ slideOrientationState WRITE setSlideOrientationState NOTIFY SlideOrientationStateChanged)
    Q_PROPERTY(SliderStyles SliderStyle READ sliderStyle WRITE setSliderStyle NOTIFY SliderStyleChanged)
    Q_PROPERTY(SliderDataTypes SliderDataType READ sliderDataType WRITE setSliderDataType NOTIFY SliderDataTypeChanged)
    Q_PROPERTY(QBrush SlideLeftColor READ slideLeftColor WRITE setSlideLeftColor NOTIFY SlideLeftColorChanged)
    Q_PROPERTY(QBrush SlideRightColor READ slideRightColor WRITE setSlideRightColor NOTIFY SlideRightColorChanged)
    Q_PROPERTY(QBrush BackgroundRectColor READ backgroundRectColor WRITE setBackgroundRectColor NOTIFY BackgroundRectColorChanged)
    Q_PROPERTY(QBrush BackgroundSlideRectColor READ backgroundSlideRectColor WRITE setBackgroundSlideRectColor NOTIFY BackgroundSlideRectColorChanged)
    Q_PROPERTY(QBrush SlideLeftBorderColor READ slideLeftBorderColor WRITE setSlideLeftBorderColor NOTIFY SlideLeftBorderColorChanged)
    Q_PROPERTY(QBrush SlideRightBorderColor READ slideRightBorderColor WRITE setSlideRightBorderColor NOTIFY SlideRightBorderColorChanged)
    Q_PROPERTY(QBrush BackgroundRectBorderColor READ backgroundRectBorderColor WRITE setBackgroundRectBorderColor NOTIFY BackgroundRectBorderColorChanged)
    Q_PROPERTY(QBrush BackgroundSlideRectBorderColor READ backgroundSlideRectBorderColor WRITE setBackgroundSlideRectBorderColor NOTIFY BackgroundSlideRectBorderColorChanged)
    Q_PROPERTY(QBrush HoverSlideLeftColor READ hoverSlideLeftColor WRITE setHoverSlideLeftColor NOTIFY HoverSlideLeftColorChanged)
    Q_PROPERTY(QBrush HoverSlideRightColor READ hoverSlideRightColor WRITE setHoverSlideRightColor NOTIFY HoverSlideRightColorChanged)
    Q_PROPERTY(QBrush HoverBackgroundRectColor READ hoverBackgroundRectColor WRITE setHoverBackgroundRectColor NOTIFY HoverBackgroundRectColorChanged)
    Q_PROPERTY(QBrush HoverBackgroundSlideRectColor READ hoverBackgroundSlideRectColor WRITE setHoverBackgroundSlideRectColor NOTIFY HoverBackgroundSlideRectColorChanged)
    Q_PROPERTY(QBrush HoverSlideLeftBorderColor READ hoverSlideLeftBorderColor WRITE setHoverSlideLeftBorderColor NOTIFY HoverSlideLeftBorderColorChanged)
    Q_PROPERTY(QBrush HoverSlideRightBorderColor READ hoverSlideRightBorderColor WRITE setHoverSlideRightBorderColor NOTIFY HoverSlideRightBorderColorChanged)
    Q_PROPERTY(QBrush HoverBackgroundRectBorderColor READ hoverBackgroundRectBorderColor WRITE setHoverBackgroundRectBorderColor NOTIFY HoverBackgroundRectBorderColorChanged)
    Q_PROPERTY(QBrush HoverBackgroundSlideRectBorderColor READ hoverBackgroundSlideRectBorderColor WRITE setHoverBackgroundSlideRectBorderColor NOTIFY HoverBackgroundSlideRectBorderColorChanged)
    Q_PROPERTY(QBrush PressSlideLeftColor READ pressSlideLeftColor WRITE setPressSlideLeftColor NOTIFY PressSlideLeftColorChanged)
    Q_PROPERTY(QBrush PressSlideRightColor READ pressSlideRightColor WRITE setPressSlideRightColor NOTIFY PressSlideRightColorChanged)
    Q_PROPERTY(QBrush PressBackgroundRectColor READ pressBackgroundRectColor WRITE setPressBackgroundRectColor NOTIFY PressBackgroundRectColorChanged)
    Q_PROPERTY(QBrush PressBackgroundSlideRectColor READ pressBackgroundSlideRectColor WRITE setPressBackgroundSlideRectColor NOTIFY PressBackgroundSlideRectColorChanged)
    Q_PROPERTY(QBrush PressSlideLeftBorderColor READ pressSlideLeftBorderColor WRITE setPressSlideLeftBorderColor NOTIFY PressSlideLeftBorderColorChanged)
    Q_PROPERTY(QBrush PressSlideRightBorderColor READ pressSlideRightBorderColor WRITE setPressSlideRightBorderColor NOTIFY PressSlideRightBorderColorChanged)
    Q_PROPERTY(QBrush PressBackgroundRectBorderColor READ pressBackgroundRectBorderColor WRITE setPressBackgroundRectBorderColor NOTIFY PressBackgroundRectBorderColorChanged)
    Q_PROPERTY(QBrush PressBackgroundSlideRectBorderColor READ pressBackgroundSlideRectBorderColor WRITE setPressBackgroundSlideRectBorderColor NOTIFY PressBackgroundSlideRectBorderColorChanged)
    Q_PROPERTY(int BackgroundRadius READ backgroundRadius WRITE setBackgroundRadius NOTIFY BackgroundRadiusChanged)
    Q_PROPERTY(int SlideRadius READ slideRadius WRITE setSlideRadius NOTIFY SlideRadiusChanged)
    Q_PROPERTY(double SlideWidth READ slideWidth WRITE setSlideWidth NOTIFY SlideWidthChanged)
    Q_PROPERTY(double SlideHeight READ slideHeight WRITE setSlideHeight NOTIFY SlideHeightChanged)
    Q_PROPERTY(double BackgroundHeight READ backgroundHeight WRITE setBackgroundHeight NOTIFY BackgroundHeightChanged)
    Q_PROPERTY(double BackgroundSlideHeight READ backgroundSlideHeight WRITE setBackgroundSlideHeight NOTIFY BackgroundSlideHeightChanged)
    Q_PROPERTY(double SlideLeftBorderWidth READ slideLeftBorderWidth WRITE setSlideLeftBorderWidth NOTIFY SlideLeftBorderWidthChanged)
    Q_PROPERTY(double SlideRightBorderWidth READ slideRightBorderWidth WRITE setSlideRightBorderWidth NOTIFY SlideRightBorderWidthChanged)
    Q_PROPERTY(double BackgroundRectBorderWidth READ backgroundRectBorderWidth WRITE setBackgroundRectBorderWidth NOTIFY BackgroundRectBorderWidthChanged)
    Q_PROPERTY(double BackgroundSlideRectBorderWidth READ backgroundSlideRectBorderWidth WRITE setBackgroundSlideRectBorderWidth NOTIFY BackgroundSlideRectBorderWidthChanged)

public:
    explicit DoubleSlider(QWidget *parent = nullptr);

    // Refuses equal ends; otherwise puts the first value at the minimum and the second at the
    // maximum.
    void setRange(double minimum, double maximum);
    // Clamps both values into the range and orders them from the minimum's side.
    void setValues(double first, double second);
    // The first value is the one nearer the minimum, so in a downward range it is the larger or
    // equal one.
    void getValues(double &first, double &second) const;
    void setOptionValue(int decimals);
    int optionValue() const { return m_decimals; }
    // May be greater than maximum(), since setRange takes the ends as given. Code that needs the
    // smaller number has to compare the two.
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    // The rectangles are those of the last layout or drag step, in widget coordinates. After a
    // resize or a change of handle size they are out of date until the next paint.
    QRectF firstHandleRect() const { return m_leftRect; }
    QRectF secondHandleRect() const { return m_rightRect; }
    QRectF trackRect() const { return m_backgroundRect; }
    QRectF rangeRect() const { return m_backgroundSlideRect; }
    // Other than NotSelect just between a press on a handle or the bar and the release.
    SelectStyle dragTarget() const { return m_selected; }
    // Outlives the release and names a handle or NotSelect, but not the bar.
    SelectStyle lastPressed() const { return m_lastSelected; }
    // Brush painting uses now for an element (0-7 in property order of the normal brushes).
    QBrush currentBrush(int element) const { return m_current[element]; }

    OrientationState slideOrientationState() const;
    SliderStyles sliderStyle() const;
    SliderDataTypes sliderDataType() const;
    // The getters without a hover or press prefix read the normal set, so the answer does not
    // change while the pointer is over the element.
    QBrush slideLeftColor() const;
    QBrush slideRightColor() const;
    QBrush backgroundRectColor() const;
    QBrush backgroundSlideRectColor() const;
    QBrush slideLeftBorderColor() const;
    QBrush slideRightBorderColor() const;
    QBrush backgroundRectBorderColor() const;
    QBrush backgroundSlideRectBorderColor() const;
    QBrush hoverSlideLeftColor() const;
    QBrush hoverSlideRightColor() const;
    QBrush hoverBackgroundRectColor() const;
    QBrush hoverBackgroundSlideRectColor() const;
    QBrush hoverSlideLeftBorderColor() const;
    QBrush hoverSlideRightBorderColor() const;
    QBrush hoverBackgroundRectBorderColor() const;
    QBrush hoverBackgroundSlideRectBorderColor() const;
    QBrush pressSlideLeftColor() const;
    QBrush pressSlideRightColor() const;
    QBrush pressBackgroundRectColor() const;
    QBrush pressBackgroundSlideRectColor() const;
    QBrush pressSlideLeftBorderColor() const;
    QBrush pressSlideRightBorderColor() const;
    QBrush pressBackgroundRectBorderColor() const;
    QBrush pressBackgroundSlideRectBorderColor() const;
    // The radius of both the track and the bar; slideRadius is shared by both handles.
    int backgroundRadius() const;
    int slideRadius() const;
    double slideWidth() const;
    double slideHeight() const;
    double backgroundHeight() const;
    double backgroundSlideHeight() const;
    double slideLeftBorderWidth() const;
    double slideRightBorderWidth() const;
    double backgroundRectBorderWidth() const;
    double backgroundSlideRectBorderWidth() const;

signals:
    // Sent for every accepted value, even one equal to the old, but not for a refused number.
    void SlideOrientationStateChanged(DoubleSlider::OrientationState);
    void SliderStyleChanged(DoubleSlider::SliderStyles);
    void SliderDataTypeChanged(DoubleSlider::SliderDataTypes);
    void SlideLeftColorChanged(QBrush);
    void SlideRightColorChanged(QBrush);
    void BackgroundRectColorChanged(QBrush);
    void BackgroundSlideRectColorChanged(QBrush);
    void SlideLeftBorderColorChanged(QBrush);
    void SlideRightBorderColorChanged(QBrush);
    void BackgroundRectBorderColorChanged(QBrush);
    void BackgroundSlideRectBorderColorChanged(QBrush);
    void HoverSlideLeftColorChanged(QBrush);
    void HoverSlideRightColorChanged(QBrush);
    void HoverBackgroundRectColorChanged(QBrush);
    void HoverBackgroundSlideRectColorChanged(QBrush);
    void HoverSlideLeftBorderColorChanged(QBrush);
    void HoverSlideRightBorderColorChanged(QBrush);
    void HoverBackgroundRectBorderColorChanged(QBrush);
    void HoverBackgroundSlideRectBorderColorChanged(QBrush);
    void PressSlideLeftColorChanged(QBrush);
    void PressSlideRightColorChanged(QBrush);
    void PressBackgroundRectColorChanged(QBrush);
    void PressBackgroundSlideRectColorChanged(QBrush);
    void PressSlideLeftBorderColorChanged(QBrush);
    void PressSlideRightBorderColorChanged(QBrush);
    void PressBackgroundRectBorderColorChanged(QBrush);
    void PressBackgroundSlideRectBorderColorChanged(QBrush);
    void BackgroundRadiusChanged(int);
    void SlideRadiusChanged(int);
    // Sent before the handles are laid out again, so firstHandleRect still has the old size inside
    // a slot connected directly.
    void SlideWidthChanged(double);
    void SlideHeightChanged(double);
    void BackgroundHeightChanged(double);
    void BackgroundSlideHeightChanged(double);
    void SlideLeftBorderWidthChanged(double);
    void SlideRightBorderWidthChanged(double);
    void BackgroundRectBorderWidthChanged(double);
    void BackgroundSlideRectBorderWidthChanged(double);
    // Sent by each setValues call and each accepted setRange call, even if nothing changed, but by
    // a drag only when a value changed. A directly connected slot that calls setValues every time
    // would therefore call itself without end.
    void UpdateFirstSeconded(double first, double second);
    // Sent for a press anywhere on the widget, also beside the handles and the bar. The target is
    // already chosen, so a slot can ask dragTarget what was hit.
    void SliderPress();
    // By now the target is cleared and dragTarget returns NotSelect; lastPressed still names the
    // last handle.
    void SliderRelease();

public slots:
    // Being slots, these can be connected to signals directly. The three enum setters check their
    // number first; the brush, radius and size setters store what they are given.
    void setSlideOrientationState(OrientationState value);
    void setSliderStyle(SliderStyles value);
    void setSliderDataType(SliderDataTypes value);
    void setSlideLeftColor(const QBrush & value);
    void setSlideRightColor(const QBrush & value);
    void setBackgroundRectColor(const QBrush & value);
    void setBackgroundSlideRectColor(const QBrush & value);
    void setSlideLeftBorderColor(const QBrush & value);
    void setSlideRightBorderColor(const QBrush & value);
    void setBackgroundRectBorderColor(const QBrush & value);
    void setBackgroundSlideRectBorderColor(const QBrush & value);
    // The hover and press setters change just their own set. The current brushes take the new one
    // when the pointer next brings the element into that state.
    void setHoverSlideLeftColor(const QBrush & value);
    void setHoverSlideRightColor(const QBrush & value);
    void setHoverBackgroundRectColor(const QBrush & value);
    void setHoverBackgroundSlideRectColor(const QBrush & value);
    void setHoverSlideLeftBorderColor(const QBrush & value);
    void setHoverSlideRightBorderColor(const QBrush & value);
    void setHoverBackgroundRectBorderColor(const QBrush & value);
    void setHoverBackgroundSlideRectBorderColor(const QBrush & value);
    void setPressSlideLeftColor(const QBrush & value);
    void setPressSlideRightColor(const QBrush & value);
    void setPressBackgroundRectColor(const QBrush & value);
    void setPressBackgroundSlideRectColor(const QBrush & value);
    void setPressSlideLeftBorderColor(const QBrush & value);
    void setPressSlideRightBorderColor(const QBrush & value);
    void setPressBackgroundRectBorderColor(const QBrush & value);
    void setPressBackgroundSlideRectBorderColor(const QBrush & value);
    void setBackgroundRadius(int value);
    void setSlideRadius(int value);
    // The size along the track when horizontal and across it when vertical; setSlideHeight is the
    // other way round.
    void setSlideWidth(double value);
    void setSlideHeight(double value);
    void setBackgroundHeight(double value);
    void setBackgroundSlideHeight(double value);
    void setSlideLeftBorderWidth(double value);
    void setSlideRightBorderWidth(double value);
    void setBackgroundRectBorderWidth(double value);
    void setBackgroundSlideRectBorderWidth(double value);

protected:
    // Does not look at which button was pressed, so any button can start a drag.
    void mousePressEvent(QMouseEvent *e) override;
    // Ends the drag on the release of any button and returns to the hover or normal look,
    // depending on where the pointer is.
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEvent *e) override;
    // Puts back the normal brushes without touching the values or the drag target.
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The order is fixed by the code that uses it: the constructor lists its defaults this way and
    // the brush accessors use plain numbers from 0 to 7. ElementCount must stay last, as it sizes
    // the arrays.
    enum Element { FirstFill, SecondFill, TrackFill, RangeFill, FirstOutline, SecondOutline,
                   TrackOutline, RangeOutline, ElementCount };

    // Overwrites all four rectangles, so a position that is not reflected in the values is lost.
    void layoutSlider();
    // Shared by move and release; after a release it finds no target and so handles hovering
    // alone.
    void handleMove(const QPointF &pos, Qt::MouseButtons buttons);
    void resetBrushes();
    // The set must have ElementCount entries, as it is indexed by Element.
    void applyBrushes(SelectStyle element, const QBrush *set);
    bool handlesOverlap() const;
    bool hits(SelectStyle element, const QPointF &pos) const;
    // Lead means the left or top edge of a handle, in pixels from the widget's edge. The minimum
    // gives 0 and the maximum gives the full travel, the widget's length less one handle.
    double valueToLead(double value) const;
    // Does not clamp: the caller has to pass an edge inside the travel, as handleMove does, or the
    // value falls outside the range.
    double leadToValue(double lead) const;
    bool horizontal() const { return m_orientation == SliderHorizontal; }

    // The first handle's leading edge does not pass the second's: setValues orders the values and
    // handleMove limits each step.
    QRectF m_leftRect, m_rightRect, m_backgroundRect, m_backgroundSlideRect;
    OrientationState m_orientation = SliderHorizontal;
    SliderStyles m_style = SliderRect;
    SliderDataTypes m_dataType = QREALTYPE;
    // What paintEvent draws with: a copy of the normal set in which one element's fill and outline
    // may be replaced by hover or press brushes.
    QBrush m_current[ElementCount];
    QBrush m_normal[ElementCount];
    QBrush m_hover[ElementCount];
    QBrush m_press[ElementCount];
    int m_backgroundRadius = 1;
    // More than half of the default size of 12, so the handles are round until they are made
    // larger than 16 or the radius is reduced.
    int m_slideRadius = 8;
    double m_slideWidth = 12;
    double m_slideHeight = 12;
    // Thickness of the track across its direction: a height when horizontal, a width when
    // vertical.
    double m_backgroundHeight = 6;
    double m_backgroundSlideHeight = 6;
    // The pen is centred on the handle's edge, so half of this width falls outside the rectangle.
    double m_slideLeftBorderWidth = 2;
    double m_slideRightBorderWidth = 2;
    double m_backgroundRectBorderWidth = 1;
    double m_backgroundSlideRectBorderWidth = 1;
    // Taken at each press and used while the bar is dragged. It includes both handles, so the
    // distance between their leading edges is this less one handle.
    double m_span = 0;
    SelectStyle m_selected = NotSelect;
    // Decides which of two coinciding handles a press takes and which handle is drawn on top.
    SelectStyle m_lastSelected = NotSelect;
    // Pointer position at the last press, move or release, in widget coordinates; the next move
    // measures its step from here.
    double m_lastX = 0;
    double m_lastY = 0;
    int m_decimals = 2;
    // The constructor writes the range and the values again through setRange and setValues, so
    // changing these defaults alone has no effect.
    double m_minimum = 0;
    double m_maximum = 100;
    double m_first = 10;
    double m_second = 30;
    // Tells a press beside every element, where m_selected is also NotSelect, from plain hovering.
    bool m_pressed = false;
};
