#pragma once

// The configuration compare dialog: a device's settings side by side with its defaults or
// with a settings file; chosen reference values become pending edits of the device.

#include "studio_mainwindow_global.h"

#include "vxpageitem.h"
#include "wdialogex.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TabWidgetEx;
class VXDeviceCommand;

using CompareCmdMap = QMap<QString, VXPageItem>;

class STUDIO_MAINWINDOW_TEST_EXPORT CompareBaseWidget : public QWidget
{
    Q_OBJECT
public:
    CompareBaseWidget(QPointer<VXDeviceCommand> cmd, QWidget *parent = nullptr);
    ~CompareBaseWidget() override;

    void initUi();
    void refreshTable();
    void copySelected();

    QTableWidget *table() const { return m_table; }
    QCheckBox *showMatchedBox() const { return m_chkMatched; }
    QCheckBox *showUnmatchedBox() const { return m_chkUnmatched; }
    QCheckBox *selectAllBox() const { return m_chkAll; }
    QPushButton *copyButton() const { return m_btnCopy; }
    const CompareCmdMap &comparedCommands() const { return m_compared; }
    // Puts the command sets in place of the model's page files (benchmarks, tests).
    void setCommands(const CompareCmdMap &compared, const CompareCmdMap &others);

    virtual QString compareValue(const QString &cmd) const = 0;
    virtual QString currentValue(VXDeviceCommand *cmd, const QString &name) const;

protected:
    // The table is filled the first time the page shows, so it never opens empty.
    void showEvent(QShowEvent *event) override;
    // Whether there is something to list yet (without telling the user when not).
    virtual bool hasSource() const { return true; }
    virtual void initTopWidget(QBoxLayout *layout);
    virtual void initHeaders() = 0;
    virtual CompareCmdMap extraCommands() const = 0;
    virtual bool isSourceMissing() const;
    virtual bool hasReference(const QString &cmd) const;

    void loadCommands();
    void initTable(QBoxLayout *layout);
    void setRow(int row, const QString &cmd, const QString &name, const QString &reference,
                const QString &current, bool same);

    QStringList m_headers;
    QTableWidget *m_table = nullptr;
    int m_selectAll = 0;
    CompareCmdMap m_compared;
    CompareCmdMap m_others;
    bool m_showUnmatched = false;
    bool m_showMatched = false;
    QPointer<VXDeviceCommand> m_cmd;

private:
    QCheckBox *m_chkMatched = nullptr;
    QCheckBox *m_chkUnmatched = nullptr;
    QCheckBox *m_chkAll = nullptr;
    QPushButton *m_btnCopy = nullptr;
    bool m_listed = false;
};

class STUDIO_MAINWINDOW_TEST_EXPORT CompareDefaultWidget : public CompareBaseWidget
{
    Q_OBJECT
public:
    using CompareBaseWidget::CompareBaseWidget;
    QString compareValue(const QString &cmd) const override;

protected:
    void initHeaders() override;
    CompareCmdMap extraCommands() const override { return {}; }
};

class STUDIO_MAINWINDOW_TEST_EXPORT CompareXmlWidget : public CompareBaseWidget
{
    Q_OBJECT
public:
    using CompareBaseWidget::CompareBaseWidget;

    static constexpr qint64 MaxFileSize = qint64(16) << 20;

    QString compareValue(const QString &cmd) const override;
    QString currentValue(VXDeviceCommand *cmd, const QString &name) const override;
    void browseFile();
    bool readSettingsFile(const QString &path, QMap<QString, QString> &extra);
    // The file's "Command" entries: names that are not six upper-case letters or digits are
    // skipped; a command the known set lacks also goes into extra (empty value).
    static bool parseSettings(const QByteArray &bytes, const CompareCmdMap &known,
                              QMap<QString, QString> &values, QMap<QString, QString> &extra);
    // Runs on the command thread: asks the device for each extra command.
    static QMap<QString, QByteArray> queryUnknownCommands(QPointer<VXDeviceCommand> cmd,
                                                          const QStringList &names);
    void onQueryFinished(QPointer<VXDeviceCommand> cmd, const QMap<QString, QByteArray> &result);
    // The enquiry list: names joined by ",", a line break before every fifth separator.
    static QString joinUnknownNames(const QStringList &names);

    const QMap<QString, QString> &fileValues() const { return m_fileValues; }
    const QMap<QString, QString> &extraValues() const { return m_extraValues; }
    QLineEdit *pathEdit() const { return m_path; }

protected:
    void initTopWidget(QBoxLayout *layout) override;
    void initHeaders() override;
    CompareCmdMap extraCommands() const override;
    bool isSourceMissing() const override;
    bool hasSource() const override { return !m_fileValues.isEmpty(); }
    bool hasReference(const QString &cmd) const override;

private:
    QMap<QString, QString> m_fileValues;
    QMap<QString, QString> m_extraValues;
    QLineEdit *m_path = nullptr;
};

class STUDIO_MAINWINDOW_TEST_EXPORT CompareWidget : public WDialogEx
{
    Q_OBJECT
public:
    explicit CompareWidget(QPointer<VXDeviceCommand> cmd, QWidget *parent = nullptr);
    ~CompareWidget() override;

    CompareDefaultWidget *defaultPage() const { return m_default; }
    CompareXmlWidget *filePage() const { return m_file; }
    TabWidgetEx *tabs() const { return m_tabs; }

private:
    void initUi();

    QPointer<VXDeviceCommand> m_cmd;
    TabWidgetEx *m_tabs = nullptr;
    CompareDefaultWidget *m_default = nullptr;
    CompareXmlWidget *m_file = nullptr;
};
