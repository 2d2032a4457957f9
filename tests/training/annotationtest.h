#pragma once

// What the annotation page's tests share: a project with pictures in one folder, the page
// shown, and the mouse on the real annotation view in picture pixels.

#include "trainingtest.h"

#include "imageoperwidget.h"
#include "trainimagelist.h"
#include "trainingservices.h"
#include "trainlabelcolorlist.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsimageview.h"
#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"
#include "vximageviewwidget.h"

#include <QApplication>
#include <functional>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <memory>

namespace annotationtest {

// Every store of the training singletons emptied, a project of the type made and opened.
inline QString freshProject(const QString &type)
{
    TrainImageList::instance()->clear();
    TrainRoiLabelStore::instance()->clear();
    TrainRoiStore::instance()->clear();
    TrainLabelColorList::instance()->clear();
    registerTrainingServices();
    return trainingtest::makeProject(QStringLiteral("page"), type);
}

// A picture with a few shapes in it, so a screenshot shows something, added to the project.
inline QString addPicture(const QString &path, int w = 400, int h = 300)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(90, 110, 130));
    QPainter p(&img);
    p.setBrush(QColor(220, 180, 60));
    p.drawEllipse(QRect(w / 5, h / 4, w / 4, h / 3));
    p.setBrush(QColor(60, 160, 90));
    p.drawRect(QRect(w / 2, h / 3, w / 3, h / 3));
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path, "PNG");
    TrainImageInfo info;
    info.imageFileName = QFileInfo(path).fileName();
    info.imageFilePath = QFileInfo(path).absolutePath();
    info.imageFilePathName = path;
    TrainImageList::instance()->addImage(info);
    return path;
}

// Mouse events on the view's viewport, at picture pixels.
struct ViewMouse
{
    VXImageViewWidget *view;

    QPoint at(const QPointF &pixel) const
    {
        return view->view()->mapFromScene(view->item()->mapToScene(pixel));
    }
    void send(QEvent::Type type, const QPointF &pixel, Qt::MouseButton button, Qt::MouseButtons buttons) const
    {
        const QPoint p = at(pixel);
        QWidget *vp = view->view()->viewport();
        QMouseEvent e(type, p, vp->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    void drag(const QPointF &from, const QPointF &to, int steps = 4) const
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= steps; ++i)
            send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void click(const QPointF &p) const
    {
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
};

inline VXGraphicsROIKit *kitOf(ImageOperWidget *page) { return page->imageView()->item()->roiKit(); }

inline void clickTool(ImageOperWidget *page, const char *name)
{
    QToolButton *b = page->toolButton(QString::fromLatin1(name));
    Q_ASSERT(b);
    b->click();
}

// A rectangle drawn with the rectangle tool, as a user drags one.
inline void drawRect(ImageOperWidget *page, double x0, double y0, double x1, double y1)
{
    clickTool(page, "toolButtonRect");
    ViewMouse{page->imageView()}.drag(QPointF(x0, y0), QPointF(x1, y1));
}

} // namespace annotationtest
