#pragma once

// The widget of one result display row: its label, indented by its depth, and for a
// container row an expand arrow that turns.

#include "resultdisplaydata.h"
#include "studio_vision_global.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPropertyAnimation;

class ResultDisplayWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int rotation READ rotation WRITE setRotation)
public:
    explicit ResultDisplayWidget(QWidget *parent = nullptr);
    ~ResultDisplayWidget() override;

    virtual void setLevel(int level);
    virtual void setData(const ResultDisplayData &data);

    const ResultDisplayData &data() const { return m_data; }
    int level() const { return m_level; }
    int indent() const { return m_indent; }
    int rotation() const { return m_rotation; }
    void setRotation(int degrees);
    QPropertyAnimation *arrowAnimation() const { return m_arrowAnimation; }
    QLabel *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The row's label, for the group and item rows.
    void addLabel();

private:
    int m_rotation = 0;
    QPropertyAnimation *m_arrowAnimation = nullptr;
    int m_indent = 0;
    int m_level = 0;
    ResultDisplayData m_data;
    QHBoxLayout *m_layout = nullptr;
    QLabel *m_label = nullptr;
};
