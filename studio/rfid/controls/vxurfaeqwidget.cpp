#include "vxurfaeqwidget.h"

#include "rfidanswers.h"
#include "vxtr.h"

#include <QGridLayout>
#include <QLabel>

using VXText::tr_;

VXURFAEQWidget::VXURFAEQWidget(const QString &answer, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VXURFAEQWidget"));
    resize(429, 322);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    const QString on = tr_("#ID_FRDTEXT_URFAEQ_INFO2");
    const QString off = tr_("#ID_FRDTEXT_URFAEQ_INFO1");
    const QString unknown = tr_("#ID_FRDTEXT_URFAEQ_INFO3");
    const QVector<int> states = RfidAnswers::portStates(answer);
    for (int n = 1; n <= 32; ++n) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("label_%1").arg(n));
        // Our own markup around our own texts: the answer only chooses between them.
        label->setTextFormat(Qt::RichText);
        label->setText(RfidAnswers::portLine(n, states.at(n - 1), on, off, unknown));
        grid->addWidget(label, (n - 1) / 4, (n - 1) % 4);
    }
}
