#pragma once
#include "studio_uikit_global.h"

#include <QSvgRenderer>
#include <QWidget>

// A vision camera's run result: not run (-1), NG (0) or OK (anything else), drawn from an
// SVG background with a centred word.
class STUDIO_UIKIT_TEST_EXPORT ResultStateWidgetEx : public QWidget
{
    Q_OBJECT
public:
    explicit ResultStateWidgetEx(QWidget *parent = nullptr);
    void setFontPixelSize(int px);
    int state() const { return m_state; }
    // Picture and word the current state shows.
    QString picturePath() const;
    QString stateText() const;

    QSize sizeHint() const override { return QSize(80, 30); }
    QSize minimumSizeHint() const override { return QSize(30, 10); }

public slots:
    void setState(int status);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_pixelSize = 16;
    QString m_okText = QStringLiteral("OK");
    QColor m_okColor = Qt::white;
    QString m_ngText = QStringLiteral("NG");
    QColor m_ngColor = Qt::white;
    int m_state = -1;
    QSvgRenderer m_renderer;
};

class QLabel;
class QToolButton;

// The run statistics panel: result picture, heading, total, NG count and OK rate, and a
// reset button that asks the owner to reset its counters.
class STUDIO_UIKIT_EXPORT ResultStaticsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ResultStaticsWidget(QWidget *parent = nullptr);
    ~ResultStaticsWidget() override;

    void updateState(int state, int ok, int ng);
    void setTitleText(const QString &text);
    // A short line beside the title (empty: hidden).
    void setNote(const QString &text);
    // "--" without results, "100%" when all passed, else the rate with two decimals.
    static QString rateText(qint64 ok, qint64 total);

    ResultStateWidgetEx *stateWidget() const { return m_state; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *ngLabel() const { return m_ng; }
    QLabel *rateLabel() const { return m_rate; }
    QLabel *noteLabel() const { return m_note; }
    QToolButton *resetButton() const { return m_reset; }

signals:
    void reset();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    ResultStateWidgetEx *m_state;
    QLabel *m_title;
    QLabel *m_total;
    QLabel *m_ng;
    QLabel *m_rate;
    QLabel *m_note;
    QToolButton *m_reset;
};
