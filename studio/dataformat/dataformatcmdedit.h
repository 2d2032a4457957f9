#pragma once
#include "studio_dataformat_global.h"

// The middle pane of the data-format edit dialog: one opcode of the palette with one input
// per parameter; Add makes a command text of the inputs, Update rewrites a listed command.
// CHAR inputs hold characters as two-hex-digit codes, KEY inputs four-hex-digit key codes,
// NUM inputs a decimal number; CHAR inputs bring up the ASCII picker, KEY inputs the keys.

#include "dataformatcmdconfig.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "asciiinputwidget.h"
#include "keyboardwidget.h"
class QLabel;
class QListWidgetItem;
class QPushButton;

class STUDIO_DATAFORMAT_TEST_EXPORT DataFormatLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    struct Item
    {
        QString code;
        QString display;
    };

    DataFormatLineEdit(const DataFormatCmdParam &param, QWidget *parent = nullptr);

    const DataFormatCmdParam &param() const { return m_param; }
    QString type() const { return m_param.type; }
    int maxCount() const { return m_maxCount; }
    int cursorIndex() const { return m_cursorIndex; }
    const QList<Item> &items() const { return m_items; }
    // CHAR and KEY: the items' codes in order; NUM: the text.
    QString value() const;

    bool insertCharCode(const QString &code);
    bool insertKeyCode(const QString &code);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onCursorPositionChanged(int oldPos, int newPos);

private:
    bool insertItem(const Item &item);
    void updateText();
    void updateCursorPosition();
    bool isItemInput() const;

    DataFormatCmdParam m_param;
    int m_maxCount = -1;
    int m_cursorIndex = 0;
    QList<Item> m_items;
};

class STUDIO_DATAFORMAT_EXPORT DataFormatCmdEdit : public QWidget
{
    Q_OBJECT
public:
    explicit DataFormatCmdEdit(QWidget *parent = nullptr);

    bool setCmd(DataFormatCmdConfig *palette, const QString &cmd);
    bool editCmdItem(DataFormatCmdConfig *palette, QListWidgetItem *item);
    QString cmd() const { return m_cmd; }
    QListWidgetItem *editedItem() const { return m_editedItem; }

    QList<DataFormatLineEdit *> paramLineEdits() const;
    // The command text of the inputs; false (with a toast) for an empty input, a NUM above
    // its maximum or an E4 whose two strings differ in length or exceed 7 characters.
    bool makeCmdInfo(QString &cmdInfo);

    QLabel *descriptionLabel() const { return m_description; }
    QPushButton *addButton() const { return m_btnAdd; }
    QPushButton *updateButton() const { return m_btnUpdate; }
    AsciiInputWidget *asciiPicker() const { return m_ascii; }
    KeyboardWidget *keyTable() const { return m_keyboard; }
    DataFormatLineEdit *focusedInput() const { return m_focused; }

signals:
    void add(const QString &cmdInfo);
    // The toast a refused input shows (also for tests and logs).
    void inputRefused(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createParamWidget(const DataFormatCmdParam &param);
    void showInputHelper(bool show, bool ascii);
    void onAddClicked();
    void onUpdateClicked(DataFormatCmdConfig *palette, QListWidgetItem *item);
    void onAsciiClicked(int code);
    void onKeyClicked(const QString &displayCode, const QString &realCode);
    void refuse();

    QString m_cmd;
    QLabel *m_description = nullptr;
    QWidget *m_paramArea = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnUpdate = nullptr;
    QListWidgetItem *m_editedItem = nullptr;
    QPointer<AsciiInputWidget> m_ascii;
    QPointer<KeyboardWidget> m_keyboard;
    QPointer<DataFormatLineEdit> m_focused;
};
