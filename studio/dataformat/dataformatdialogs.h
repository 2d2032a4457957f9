#pragma once
// The data-format list dialog (one row per entry: number, symbology, length, queue, with a
// live preview in the reader's text form) and the edit dialog of one entry's queue (palette,
// command editor, command list).

#include "dataformatcmdconfig.h"
#include "studio_dataformat_controls_global.h"
#include "wdialogex.h"

#include <QLineEdit>
#include <QMap>

class DataFormatCmdEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QToolBox;

class STUDIO_DATAFORMAT_CONTROLS_TEST_EXPORT LineEditDataFormatData : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void lostFocus(QString strText);

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

class STUDIO_DATAFORMAT_CONTROLS_TEST_EXPORT DataFormatEditDlg : public WDialogEx
{
    Q_OBJECT
public:
    DataFormatEditDlg(DataFormatCmdConfig *palette, DataFormatInfo *entry, QWidget *parent = nullptr);
    ~DataFormatEditDlg() override;

    // The entry passed in, or the one OK created (then owned by the caller).
    DataFormatInfo *entry() const { return m_entry; }
    QListWidgetItem *addCmdItem(const QString &cmdInfo);
    QListWidgetItem *selectedCmdItem() const;

    QToolBox *toolBox() const { return m_toolBox; }
    QListWidget *cmdList() const { return m_list; }
    DataFormatCmdEdit *cmdEdit() const { return m_cmdEdit; }
    QPushButton *button(const QString &objectName) const;

private:
    void init();
    void onToolBoxBtnClicked();
    void onListWidgetItemClicked(QListWidgetItem *item);
    void onBtnDelClicked();
    void onBtnMoveUpClicked();
    void onBtnMoveDownClicked();
    void onBtnOkClicked();
    void onCmdAdded(const QString &cmdInfo);

    DataFormatCmdConfig *m_palette;
    DataFormatInfo *m_entry;
    bool m_ownsEntry = false;
    QToolBox *m_toolBox = nullptr;
    DataFormatCmdEdit *m_cmdEdit = nullptr;
    QListWidget *m_list = nullptr;
};

class STUDIO_DATAFORMAT_CONTROLS_EXPORT DataFormatListDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit DataFormatListDlg(QWidget *parent = nullptr);
    ~DataFormatListDlg() override;

    // Slot names from the reader's text form (four fixed slots when it is empty), then the
    // entries of the device-form list. Always true.
    bool loadDataFormats(const QString &slotListText, const QString &deviceForms);
    // Null until something was loaded.
    QList<DataFormatInfo> *entries() const { return m_entries; }
    const QMap<int, QString> &slotNames() const { return m_slotNames; }
    DataFormatCmdConfig *palette() const { return m_palette; }

    QTableWidget *table() const { return m_table; }
    QTextEdit *preview() const { return m_preview; }
    QPushButton *addButton() const { return m_btnAdd; }
    QPushButton *okButton() const { return m_btnOK; }
    QPushButton *cancelButtonOfList() const { return m_btnCancel; }
    // The length an entry has when it applies to messages of any length.
    static constexpr int kAnyLength = 9999;
    // One entry in words: its symbology, its length and its commands ("All Symbologies, any
    // length: Move forward 3, ...").
    static QString describeEntry(const DataFormatInfo &entry, const DataFormatCmdConfig &palette);
    // A whole list value (text form or device-form list) in those words, one line per entry
    // ("Data Format 0: ..."), as the change lists show it; "no rule" for an empty list.
    static QString describeList(const QString &value);

private:
    void init();
    void addDataFormatRow(int index);
    QString describeEntry(const DataFormatInfo &entry) const { return describeEntry(entry, *m_palette); }
    void updatePreview();
    int rowOfSender() const;
    void refreshRow(int row);
    void onAddClicked();
    void onRowButtonClicked(int column);
    void onSlotOrCodeChanged(int column);
    void onLengthChanged(const QString &text);
    void onCmdQueueLostFocus(const QString &text);

    DataFormatCmdConfig *m_palette;
    QMap<int, QString> m_slotNames;
    QList<DataFormatInfo> *m_entries = nullptr;
    QLabel *m_label = nullptr;
    QTextEdit *m_preview = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
