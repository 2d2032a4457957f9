/*
 * Builds a small fixed-size-layout window by hand, with a message and an Exit button that quits
 * the application. The constructor does all the work, and the button reaches its slot by object
 * name alone.
 */
#include "mainwindow.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    resize(515, 156);
    QFont font;
    font.setPointSize(12);
    setFont(font);

    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("centralwidget"));
    m_label = new QLabel(m_central);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry(QRect(10, 10, 501, 81));
    m_button = new QPushButton(m_central);
    m_button->setObjectName(QStringLiteral("pushButton"));
    m_button->setGeometry(QRect(430, 120, 75, 24));
    setCentralWidget(m_central);

    setWindowTitle(tr("Error Report"));
    m_label->setText(tr("Quorbix program error aborted. \n"
                        "we have created an error report. \n"
                        "you can send it to us to help us find out the problem."));
    m_button->setText(tr("Exit"));

    // Finds on_pushButton_clicked by its name, so the button must already be a descendant named
    // "pushButton"; renaming either one silently leaves Exit dead.
    QMetaObject::connectSlotsByName(this);
}

void MainWindow::on_pushButton_clicked()
{
    QApplication::quit();
}
