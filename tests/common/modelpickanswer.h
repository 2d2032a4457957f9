#pragma once

// The modal answer that picks a camera model in the resource dialog: once tile(dialog) names
// a tile (the camera's lists come in asynchronously), a double click on it; every other
// dialog is closed. tile may also steer the dialog, e.g. select a group, and return null.

#include "modalanswers.h"
#include "resourcemanagedlg.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace visiontest {

inline ModalAnswers::Answer pickModelAnswer(std::function<QWidget *(ResourceManageDlg *)> tile)
{
    return [tile](QWidget *dialog) {
        auto *manager = qobject_cast<ResourceManageDlg *>(dialog);
        if (!manager) {
            dialog->close();
            return;
        }
        auto *poll = new QTimer(manager);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, manager, [manager, poll, tile] {
            if (QWidget *w = tile(manager)) {
                poll->stop();
                QTest::mouseDClick(w, Qt::LeftButton);
            }
        });
        poll->start();
    };
}

} // namespace visiontest
