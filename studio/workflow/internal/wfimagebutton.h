#pragma once

// The picture button of the node rows: its normal, hover and disabled pictures drawn centred
// at their own size on nothing, as the studio's icon-button style draws them, without a style
// sheet of its own. A list holds hundreds of these; their pictures are kept in the pixmap cache.

#include "studio_workflow_global.h"

#include <QPixmap>
#include <QToolButton>

class STUDIO_WORKFLOW_TEST_EXPORT WFImageButton : public QToolButton
{
    Q_OBJECT
public:
    WFImageButton(const QString &normal, const QString &hover, const QString &disabled, QWidget *parent = nullptr);

    // The picture of a resource path, read on first use and kept in the pixmap cache; with a
    // size, scaled to fit it (smoothly, keeping its shape), kept as well.
    static QPixmap picture(const QString &path);
    static QPixmap picture(const QString &path, const QSize &size);
    // The picture now shown: the disabled one, the hover one under the mouse, else the normal.
    QPixmap currentPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_normal;
    QPixmap m_hover;
    QPixmap m_disabled;
};
