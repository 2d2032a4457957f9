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

namespace Ui {
// The builder's form, built in code with the object names of its widgets.
struct STUDIO_DATAFORMAT_EXPORT RegExpWidget
{
    QLabel *label_title_1 = nullptr;
    QLabel *label_title_2 = nullptr;
    QGroupBox *groupBox_character_classes = nullptr;
    QGroupBox *groupBox_fixed = nullptr;
    QGroupBox *groupBox_structure = nullptr;
    QLabel *label_examples = nullptr;
    QWidget *widget = nullptr;
    QLabel *label_generatedRegex = nullptr;
    QLineEdit *lineEdit_generatedRegex = nullptr;
    QPushButton *pushButton_testMatch = nullptr;
    QListWidget *listWidget_result = nullptr;
    QPushButton *pushButton_Up = nullptr;
    QPushButton *pushButton_Down = nullptr;
    QPushButton *pushButton_delete = nullptr;
    QPushButton *pushButton_clear = nullptr;
    QPushButton *pushButton_OK = nullptr;
    QLabel *label_testText = nullptr;
    QPlainTextEdit *textEdit_testText = nullptr;
    QLabel *label_matchResult = nullptr;
    QTextEdit *textEdit_matchResult = nullptr;
};
} // namespace Ui

class STUDIO_DATAFORMAT_EXPORT RegExpWidget : public QWidget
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

    const Ui::RegExpWidget *form() const { return ui; }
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

    Ui::RegExpWidget *ui;
    QMap<QPushButton *, RegExpItem> m_buttonItems;
    QMap<QString, RegExpItem> m_patternItems;
    RegExpCatalogue m_catalogue;
    QString m_regExp;
    bool m_stacked = true;
};
