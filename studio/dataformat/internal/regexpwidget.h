#pragma once
#include "studio_dataformat_global.h"

// The regular-expression builder: block buttons append blocks to a list, the pattern is
// generated from the list, tried on sample lines and handed over by OK. A pattern given to
// it is split back into blocks.

#include "regexpitem.h"

#include <QMap>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

// The builder's form, built in code with the object names of its widgets.
struct STUDIO_DATAFORMAT_TEST_EXPORT RegExpWidgetForm
{
    QLabel *title = nullptr;
    QLabel *subtitle = nullptr;
    QGroupBox *characterClasses = nullptr;
    QGroupBox *fixedCharacters = nullptr;
    QGroupBox *structureSymbols = nullptr;
    QLabel *examples = nullptr;
    QWidget *patternPanel = nullptr;
    QLabel *patternCaption = nullptr;
    QLineEdit *patternEdit = nullptr;
    QPushButton *testButton = nullptr;
    QListWidget *itemList = nullptr;
    QPushButton *upButton = nullptr;
    QPushButton *downButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *okButton = nullptr;
    QLabel *testTextCaption = nullptr;
    QPlainTextEdit *testTextEdit = nullptr;
    QLabel *matchResultCaption = nullptr;
    QTextEdit *matchResultEdit = nullptr;
};

class STUDIO_DATAFORMAT_TEST_EXPORT RegExpWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RegExpWidget(bool stacked, QWidget *parent = nullptr);
    ~RegExpWidget() override;

    void setRegExp(const QString &pattern);
    void parseRegExp(const QString &pattern);
    QString generateRegExp() const;
    void addItem(const RegExpItem &item);
    bool findItemByPattern(const QString &pattern, RegExpItem &item) const;
    QString regExp() const { return m_regExp; }
    bool isStacked() const { return m_stacked; }

    const RegExpWidgetForm *form() const { return m_form; }
    // The block buttons by object name ("pushButton_digit", "pushButton_A", ...).
    QPushButton *blockButton(const QString &objectName) const;
    QList<RegExpItem> items() const;
    const RegExpCatalogue &catalogue() const { return m_catalogue; }

signals:
    void signal_ok();

public slots:
    void slot_ButtonRegExpClick();

private:
    void buildForm(bool stacked);
    void buildCatalogue();
    void showPattern();
    void testMatch();
    void accept();
    void editRow();
    void moveRow(int step);
    void deleteRow();
    void clearRows();
    void placeCursor(int offset);

    RegExpWidgetForm *m_form;
    QMap<QPushButton *, RegExpItem> m_buttonItems;
    QMap<QString, RegExpItem> m_patternItems;
    RegExpCatalogue m_catalogue;
    QString m_regExp;
    bool m_stacked = true;
};
