#pragma once
#include "studio_uikit_global.h"

#include <QFont>
#include <QLabel>
#include <QTimer>

// The studio's transient notification: a dark rounded box of one line centred over a
// widget that fades in, stays, fades out and deletes itself. Never takes the focus, takes no
// input and never covers the modal dialog the user is working in (its own parent included).
class STUDIO_UIKIT_EXPORT ToastLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ToastLabel(QWidget *parent = nullptr);

    // Shows one toast over the parent and returns at once; nothing for a null parent or
    // an empty text.
    static void toast(QWidget *parent, const QString &text, int durationMs = 3000,
                      int pointSize = 12, int minWidth = -1, int minHeight = -1);

    void popup(QWidget *parent);

public slots:
    void setText(const QString &text);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void updateRender();

private:
    // Centred over the parent, unless that covers the modal dialog open now: then beside it.
    QPoint placement(QWidget *parent) const;

    QTimer m_lifeTimer;
    QFont m_font;
    QSize m_textMargin{40, 30};
    QSize m_minSize{0, 0};
};
