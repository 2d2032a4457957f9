#pragma once
#include "studio_uikit_global.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

// A row of circles for named states with their names above and optional notes below; a
// click picks a state, or in progress mode the row only shows how far a sequence got.
class STUDIO_UIKIT_EXPORT StateSlider : public QWidget
{
    Q_OBJECT
public:
    explicit StateSlider(QWidget *parent = nullptr);

    void setStates(const QStringList &states);
    QStringList states() const { return m_states; }
    void setNotes(const QStringList &notes);
    QStringList notes() const { return m_notes; }
    void setDefaultNote(const QString &note);
    // 0 plain choice, 2 progress mode, any other value ticks the circles up to the current.
    void setStateType(int type);
    int stateType() const { return m_stateType; }
    QString currentState() const;
    int currentIndex() const { return m_index; }
    // Centre of a state's circle as of the last paint.
    QPoint circleCenter(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void selectchanged(int index, QString state, QString note);

public slots:
    void setIndex(int index, bool withoutSignal);
    void setIndex(int index) { setIndex(index, false); }
    void setState(const QString &state, bool withoutSignal);
    void setState(const QString &state) { setState(state, false); }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void computeGeometry();
    int hitIndex(const QPoint &pos) const;

    int m_stateType = 0;
    QStringList m_states;
    QStringList m_notes;
    QString m_defaultNote;
    QColor m_dotColor{255, 104, 124};
    QColor m_railColor{100, 100, 100};
    QColor m_noteColor{100, 177, 243};
    QColor m_stateTextColor{255, 104, 124};
    QColor m_currentTextColor{255, 255, 255};
    int m_radius = 16;
    int m_centerY = 0;
    int m_spacing = 0;
    int m_bandHeight = 0;
    int m_index = -1;
};
