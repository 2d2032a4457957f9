#pragma once
#include "studio_uikit_global.h"

#include <QPushButton>
#include <QWidget>

class QButtonGroup;
class QScrollArea;

// One character of the picker: its name over its code in hexadecimal.
class STUDIO_UIKIT_TEST_EXPORT AsciiItem : public QPushButton
{
    Q_OBJECT
public:
    explicit AsciiItem(QWidget *parent = nullptr);
    void setCode(int code);
    int code() const { return m_code; }
    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_code = 0;
    QString m_name;
};

// 256 character buttons on two pages ("ASCII" 0-127 and the extended 128-255); a left
// press on one emits its code.
class STUDIO_UIKIT_EXPORT AsciiInputWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AsciiInputWidget(QWidget *parent = nullptr);
    QScrollArea *buildButtons(int first, int last);

    AsciiItem *item(int code) const;
    QScrollArea *page(int index) const { return index == 0 ? m_pageOne : m_pageTwo; }
    QPushButton *tab(int index) const { return index == 0 ? m_tabAscii : m_tabExtended; }

signals:
    void clicked(int code);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QButtonGroup *m_group = nullptr;
    QPushButton *m_tabAscii = nullptr;
    QPushButton *m_tabExtended = nullptr;
    QScrollArea *m_pageOne = nullptr;
    QScrollArea *m_pageTwo = nullptr;
};
