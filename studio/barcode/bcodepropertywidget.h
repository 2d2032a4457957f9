#pragma once

// The settings page of a barcode reader: every control stands for one six-letter command of
// the device's command model. Device values reach the controls through the model's signals;
// a user change is sent at once (or kept as a pending edit) and a refused one is put back.

#include "studio_barcode_global.h"
#include "vxconfiglibpage.h"
#include "vxdevicecommandtypes.h"
#include "vxpropertywidget.h"


#include <QPointer>

class ConfigLib;
class VXControlBase;
class VXDataFormat;
class VXDeviceCommand;

class STUDIO_BARCODE_EXPORT BCodePropertyWidget
    : public VXPropertyWidget
    , public VXConfigLibPage
{
    Q_OBJECT
public:
    explicit BCodePropertyWidget(QWidget *parent = nullptr);
    ~BCodePropertyWidget() override;

    // Pages of one page file ("Page Global Settings" is pruned to what the device supports).
    bool initPages(QPointer<VXDeviceCommand> command, const QString &pageFile);
    // The same with the set of that file already loaded and bound by the caller (taken over).
    bool initPages(QPointer<VXDeviceCommand> command, const QString &pageFile, _tagVXPropertyInfo *bound,
                   const VXPropertyValue &values);
    // Only the pages pageFilter names, editing lib.
    bool initPages(QPointer<VXDeviceCommand> command, const QString &pageFile, const QString &pageFilter,
                   ConfigLib *lib);
    // The exposure page of one configuration library.
    bool initPages(QPointer<VXDeviceCommand> command, int configLibId);
    bool setConfigLib(int configLibId);

    bool hasNonSymbologyItems() const;
    bool hasControl(const QString &id) const;

    ConfigLib *configLib() const override { return m_configLib; }
    bool settlePendingChanges() override;
    int configLibId() const { return m_configLibId; }
    QPointer<VXDeviceCommand> command() const { return m_command; }
    QString pendingActionCmd() const { return m_pendingActionCmd; }

    bool sendChangedCmd(const ChangedCmdInfo &info, const QString &sendFlag);

    // The asynchronous button action: runs on the command thread with the action text as it
    // was when queued; touches nothing of the page.
    static VXJobResult runActionJob(VXDeviceCommandPtr command, const QString &action);
    // GUI thread: closes the overlay; a refusal shows failText.
    static void onActionJobDone(VXDeviceCommandPtr command, const VXJobResult &result, const QString &failText);

    // The symbology families shown as panel items.
    static bool isSymbologyPanelId(const QString &id);

    bool isGroupVisible(const _tagVXPropertyGroup *group) override;
    bool isItemVisible(const _tagVXPropertyItem *item) override;
    QVariant value(const QString &id) override;

signals:
    // The device acknowledged a setting (beside the base class's one-argument signal).
    void valueChanged(QString propertyId, QVariant propertyValue);

public slots:
    void OnCmdChanged(QStringList cmds, bool bEmitValueChanged);
    void OnCmdValueChanged(QVariantMap changed_cmds, bool bBlockSignals);
    void roiAreaAttributeChanged(QVariantMap changed_cmds);
    void OnCmdValueChanged_ImportReboot(QVariantMap changed_cmds, bool bBlockSignals);
    void OnPropertyValueChanged(QString changedId);
    void OnPropertyCustomChanged(QString changedId, QString type, QVariant params);

protected:
    virtual void handlePropertyValueChanged(VXControlBase *control);
    virtual void handlePropertyCustomChanged(VXControlBase *control, QString type, QVariant params);
    virtual void configLibsChanged();

    bool bindCommand(QPointer<VXDeviceCommand> command);
    bool buildPages(_tagVXPropertyInfo *info, const VXPropertyValue &values);
    // A failed initialiser after binding: nothing stays bound to the old set.
    bool failInit();
    void prunePages(_tagVXPropertyInfo *info);
    void refreshPages(const QStringList &ids);
    void clearDataFormat(const ChangedCmdInfo &info);
    VXDataFormat *dataFormatControl();
    bool confirmClearDataFormats();
    void recordClearedDataFormats();
    // An edit of a setting (in lib), and an action command: what each does with the answer.
    SentEdit changedEdit(const ChangedCmdInfo &info, ConfigLib *lib);
    SentEdit actionEdit(const ChangedCmdInfo &info);
    bool deviceValues(const QString &id, QByteArray &held, QByteArray &shown) const override;
    bool restoreUpdatesLabel() const override { return true; }
    // Whether the reader answered at all (false: a time-out).
    bool answerParsed(const QByteArray &reply) const;
    // answered false: the reader sent no answer (a time-out), which is told apart from a refusal.
    void showFailToast(const ChangedCmdInfo &info, bool answered = true) const;
    QString failText(const ChangedCmdInfo &info, bool answered = true) const;
    ChangedCmdInfo recordOf(VXControlBase *control) const;
    // The words a change is listed with: the control's text, else its option's label.
    static QVariant shownValue(VXControlBase *control, const QVariant &value);
    QString sendFlagOf(VXControlBase *control) const;
    void applyValues(const QVariantMap &changed, bool blockSignals, bool allEntries, const char *logText);
    // The lists of the symbology panels built so far.
    QList<class CodeSettingWidget *> codeLists() const;
    void onPageCreated(const QString &pageId) override;
    void attachCodeList(VXControlBase *control);

    QString m_pendingActionCmd;
    ConfigLib *m_configLib = nullptr;
    int m_configLibId = 0;
    QPointer<VXDeviceCommand> m_command;
    QList<QPointer<class CodeSettingWidget>> m_codeLists;
};

class STUDIO_BARCODE_TEST_EXPORT CommandPropertyWidget : public BCodePropertyWidget
{
    Q_OBJECT
public:
    using BCodePropertyWidget::BCodePropertyWidget;

protected:
    void configLibsChanged() override;
};

class STUDIO_BARCODE_TEST_EXPORT ConfigLibPropertyWidget : public BCodePropertyWidget
{
    Q_OBJECT
public:
    using BCodePropertyWidget::BCodePropertyWidget;

public slots:
    void slot_ConfigChanged(int id, QString cmd, QString value);

protected:
    void configLibsChanged() override;
};
