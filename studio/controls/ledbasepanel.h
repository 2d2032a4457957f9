#pragma once

// Stand-in: the LED illumination panel until the reader's LED panels are built in these files.
// One panel for every model and illumination type: four segment check boxes whose bits give
// the combination code 0-15, and a select-all switch.

#include "studio_controls_global.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <QWidget>

class QCheckBox;

class STUDIO_CONTROLS_EXPORT LedBasePanel : public QWidget
{
    Q_OBJECT
public:
    explicit LedBasePanel(QWidget *parent = nullptr);

    // The panel for the model and illumination type (-1 when it is not a number).
    static LedBasePanel *createPanel(int illuminationType, const QString &model, bool &showSelectAll);

    virtual void initPanel();
    int panelHeight() const { return 120; }
    int widthForHeight(int height) const { return height * 2; }

    // Options are the option list of the command; only those whose value is allowed (all
    // when the allowed list is empty) may be chosen.
    void setOptions(const QVariantList &options, const QStringList &allowed);
    void setLedValue(int code);
    int ledValue() const;
    bool isAllSelected() const;
    void selectAll(bool on);

signals:
    void signal_change(int nValue);

private:
    void segmentClicked();
    QVector<QCheckBox *> m_segments;
};
