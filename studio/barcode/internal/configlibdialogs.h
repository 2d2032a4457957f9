#pragma once

// The small editors around a reader's configuration libraries: the enable popup and the
// rename dialog (quick-settings page and library page), and the code-list and LED popups
// the library table opens from a cell. Only the enable popup changes a library itself; the
// others return a value that the caller stores.

#include "studio_barcode_global.h"
#include "wdialogex.h"

#include <QMap>
#include <QPointer>
#include <QString>

class ConfigLib;
class LedBasePanel;
class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class VXDeviceCommand;
class VXPropertyWidget;
class VXPreImageDlg;
class PreImageMethodTable;

class STUDIO_BARCODE_TEST_EXPORT ConfigLibEnableDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit ConfigLibEnableDlg(QPointer<VXDeviceCommand> command, QWidget *parent = nullptr);
    ~ConfigLibEnableDlg() override;

    // The page that opened the popup; its OnSignalConfigLibEnable() is raised after a switch.
    QPointer<QObject> owner;

    static constexpr int SwitchWidth = 100;
    static constexpr int RowHeight = 28;
    static constexpr int Spacing = 8;

protected:
    bool event(QEvent *e) override;

private:
    int addLibraryRow(class QGridLayout *grid, int row, ConfigLib *lib);
    void onEnableToggled(ConfigLib *lib, bool on);

    QPointer<VXDeviceCommand> m_command;
};

class STUDIO_BARCODE_TEST_EXPORT ConfigLibRenameDlg : public WDialogEx
{
    Q_OBJECT
public:
    ConfigLibRenameDlg(QPointer<VXDeviceCommand> command, int libId, QWidget *parent = nullptr);

    static constexpr int MaxNameBytes = 32;

    bool isNameChanged() const { return m_nameChanged; }
    QString newName() const { return m_newName; }
    QLineEdit *editor() const { return m_editor; }

    // What the OK check would accept: ":" removed, trimmed; empty with the refusal's text key.
    static QString cleanName(const QString &text);

    bool onOk() override;

private:
    void onTextChanged(const QString &text);
    bool nameExists(const QString &name) const;
    bool refuse(const char *key);

    QPointer<VXDeviceCommand> m_command;
    int m_libId = -1;
    QLineEdit *m_editor = nullptr;
    QString m_currentName;
    QString m_newName;
    bool m_nameChanged = false;
};

// One library's 1D or 2D code list as a settings page.
class STUDIO_BARCODE_TEST_EXPORT TablePopupDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit TablePopupDlg(QWidget *parent = nullptr);
    ~TablePopupDlg() override;

    bool init(QPointer<VXDeviceCommand> command, ConfigLib *lib, const QString &title, const QString &key);
    QMap<QString, QString> changedValues() const { return m_changedValues; }
    VXPropertyWidget *propertyWidget() const { return m_propertyWidget; }

public slots:
    void OnPropertyValueChanged(QString changedId);

private:
    VXPropertyWidget *m_propertyWidget = nullptr;
    QMap<QString, QString> m_changedValues;
};

class STUDIO_BARCODE_TEST_EXPORT LedPopupDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit LedPopupDlg(QWidget *parent = nullptr);

    VXDeviceCommand *command = nullptr;
    QString key;
    QString options;
    int value = 0;

    void init();
    LedBasePanel *panel() const { return m_panel; }
    QCheckBox *selectAllBox() const { return m_selectAllBox; }

public slots:
    void slot_change(int nValue);

private:
    LedBasePanel *m_panel = nullptr;
    QCheckBox *m_selectAllBox = nullptr;
};

class STUDIO_BARCODE_TEST_EXPORT PreImagePopupDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit PreImagePopupDlg(QWidget *parent = nullptr);

    const PreImageMethodTable *methods = nullptr;
    QPointer<VXDeviceCommand> command;
    QString value;

    void init();
    VXPreImageDlg *editor() const { return m_editor; }

public slots:
    void slot_change(QString strValue);

private:
    VXPreImageDlg *m_editor = nullptr;
};
