#pragma once
#include "studio_dataformat_global.h"

// On-screen keyboard of the data-format editor: every key shows its position number above
// its name; a press gives a key code, the latched Shift/Ctrl/Alt byte followed by the number.
// Two layouts (USA, Euro) on two pages, both built from one key table.

#include <QWidget>

class QPushButton;
class QStackedWidget;

class STUDIO_DATAFORMAT_TEST_EXPORT KeyboardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardWidget(QWidget *parent = nullptr);
    ~KeyboardWidget() override;

    QPushButton *usaButton() const { return m_btnUSA; }
    QPushButton *euroButton() const { return m_btnEuro; }
    QStackedWidget *stackedWidget() const { return m_stack; }
    QWidget *usaPage() const { return m_pageUSA; }
    QWidget *euroPage() const { return m_pageEuro; }
    // The key of a page with the given position number, or null.
    QPushButton *key(bool euro, const QString &number) const;

signals:
    void clicked(const QString &displayCode, const QString &realCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUi();
    void initUi();
    QWidget *buildPage(bool euro);
    void onKeyButtonPressed(QPushButton *button);

    bool m_latched[6] = {};
    QPushButton *m_btnUSA = nullptr;
    QPushButton *m_btnEuro = nullptr;
    QWidget *m_widgetTab = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_pageUSA = nullptr;
    QWidget *m_pageEuro = nullptr;
};
