#pragma once

// The frequency list editor: the catalogue's frequencies not chosen on the left, the chosen
// ones in order on the right, and buttons to move them across and reorder them within the
// Limit's bounds. A chosen frequency the catalogue lacks is listed, marked, and kept.

#include "studio_rfid_global.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

class STUDIO_RFID_TEST_EXPORT URFHPWidget : public QWidget
{
    Q_OBJECT
public:
    URFHPWidget(const QStringList &catalogue, const QString &limit, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    // Shows a value without a change report.
    void setValue(const QString &value);
    int minChosen() const { return m_min; }
    int maxChosen() const { return m_max; }
    QListWidget *available() const { return m_available; }
    QListWidget *chosen() const { return m_chosen; }
    QPushButton *button(const QString &name) const;

signals:
    void signal_change();

public slots:
    void addCurrent();
    void removeCurrent();
    void moveUp();
    void moveDown();
    void reset();
    void addAll();

private:
    QStringList chosenTexts() const;
    void refreshAvailable();
    void refreshChosen(const QStringList &texts);
    void addChosenItem(const QString &text);
    void updateValue();
    void updateButtons();
    void move(int step);

    QStringList m_catalogue;
    QString m_value;
    int m_min = 1;
    int m_max = 50;
    QListWidget *m_available = nullptr;
    QListWidget *m_chosen = nullptr;
};
