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
    // The number in a column of its own, right-aligned: rich text drops the blanks that would
    // line the colons up.
    grid->setHorizontalSpacing(4);
    for (int n = 1; n <= 32; ++n) {
        const int row = (n - 1) / 4;
        const int column = ((n - 1) % 4) * 2;
        auto *number = new QLabel(QString::number(n), this);
        number->setObjectName(QStringLiteral("labelPort_%1").arg(n));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("label_%1").arg(n));
        // Our own markup around our own texts: the answer only chooses between them.
        label->setTextFormat(Qt::RichText);
        label->setText(RfidAnswers::portState(states.at(n - 1), on, off, unknown));
        grid->addWidget(number, row, column);
        grid->addWidget(label, row, column + 1);
    }
    for (int c = 1; c < 8; c += 2)
        grid->setColumnStretch(c, 1);
}
