#pragma once

#include <QMainWindow>

class QLabel;
class QPushButton;

// The crash-report window: tells the user the studio stopped and a report was written.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

private slots:
    void on_pushButton_clicked();

private:
    QWidget *m_central = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_button = nullptr;
};
