#pragma once

// The row of buttons above a reader's settings: settings file import and export, the
// command console, the command search, the default commands, save to device, the change
// history and the device log. Long work runs on the device's command thread.

#include "studio_readerpages_global.h"
#include "vxdevicecommandtypes.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;

class QDate;
class QPushButton;
class VXDeviceCommand;
class VXSearchCmd;

class STUDIO_READERPAGES_EXPORT BCodeToolsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BCodeToolsWidget(QWidget *parent = nullptr);
    ~BCodeToolsWidget() override;

    bool init(QPointer<VXDeviceCommand> command);

    QPushButton *button(const QString &objectName) const;
    QMenu *defaultMenu() const { return m_defaultMenu; }
    QPointer<VXDeviceCommand> command() const { return m_command; }

    // The names an import may ask the device about: six of [A-Z0-9], one leading "@" or
    // "#" dropped; every other entry goes to rejected as given.
    static QStringList filterImportNames(const QStringList &names, QStringList *rejected);
    // Names joined by ",", a line break after the comma before the 4th, 9th, 14th, ... name.
    static QString joinCmdList(const QStringList &names);
    // The folder import and export start in ("EXPORT"/"folder", default the documents).
    static QString startFolder();
    // "<model>_<serial>_<yyyyMMdd>.xml", the name an export proposes.
    static QString proposedExportName(const QString &model, const QString &serial, const QDate &date);

    // Jobs on the command thread and their GUI-thread ends.
    static VXJobResult importJob(VXDeviceCommandPtr command, const QString &path, const QStringList &notInDevice,
                                 const QStringList &rejected, bool hasMPCADD, const QByteArray &ippopmBefore);
    static void onImportDone(QPointer<BCodeToolsWidget> bar, VXDeviceCommandPtr command, const VXJobResult &result,
                             const QString &path);
    void onSaveToDeviceResult(bool ok, bool interfaceChanged);
    static VXJobFunction sendDefaultCmdJob(const QString &command);
    static void defaultCmdDone(bool ok, const QString &doneText);
    static void customSaveDone(bool ok);

signals:
    void OnSignalConfigLibStreamMode(bool bStream);
    void OnSignalBtnDeviceLogClick();

public slots:
    void OnToolBtnClicked();
    void OnMenuActionTriggeredDefaultFactory();
    void OnMenuActionTriggeredDefaultLoadCustom();
    void OnMenuActionTriggeredDefaultSaveCustom();
    void OnMenuActionTriggeredINCFMC();
    void OnMenuActionTriggeredINCFCM();
    void OnMenuActionTriggeredINCFOT();

protected:
    // What a kind of reader changes in the bar, the barcode reader's by default: the device
    // log button, a default command in the menu (those the reader lists), the setting-code
    // sheet from the change history, and the scope of the command search.
    virtual bool offersDeviceLog() const { return true; }
    virtual bool offersDefault(const QString &cmd) const;
    virtual bool offersSettingCodes() const { return true; }
    virtual void prepareSearch(VXSearchCmd *search) const { Q_UNUSED(search) }

private:
    QPushButton *createToolButton(const QString &objectName, const QString &textKey);
    void buildDefaultMenu(QPushButton *button);
    void runDefaultCmd(const QString &questionKey, const QString &command);
    void exportSettings(QPushButton *button);
    void importSettings(QPushButton *button);
    void saveToDevice();
    void openHistory();
    static void storeFolder(const QString &filePath);

    QStringList m_notInDeviceCmds;
    QString m_importPath;
    QHBoxLayout *m_buttonLayout = nullptr;
    QPointer<VXDeviceCommand> m_command;
    QPointer<QMenu> m_defaultMenu;
    QString m_deviceId;
};
