#pragma once

// The antenna return-loss check: pick an antenna, Start, and the reader's frequency points
// fill the table with their return loss and VSWR.

#include "studio_rfid_global.h"

#include <QWidget>

class ComboBoxEx;
class QPushButton;
class QTableView;
class ResultOutputTableViewModel;

class STUDIO_RFID_TEST_EXPORT VXURFAEDWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXURFAEDWidget(int antennas, QWidget *parent = nullptr);

    ComboBoxEx *antennaBox() const { return m_combo; }
    QPushButton *startButton() const { return m_start; }
    QTableView *tableView() const { return m_table; }
    ResultOutputTableViewModel *model() const { return m_model; }
    // Fills the table from an answer; a bad one leaves it empty and returns false.
    bool showAnswer(const QByteArray &answer);

private slots:
    void onBtnStart();

private:
    ComboBoxEx *m_combo = nullptr;
    QPushButton *m_start = nullptr;
    QTableView *m_table = nullptr;
    ResultOutputTableViewModel *m_model = nullptr;
};
