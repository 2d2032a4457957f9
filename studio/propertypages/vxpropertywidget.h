#pragma once

#include "studio_propertypages_global.h"

// The settings-page container: a page set becomes tabbed, grouped pages of controls whose
// values can be set and read and whose changes are reported as signals.

#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"

#include <QJsonObject>
#include <QPointer>
#include <QPointF>
#include <QSet>
#include <QWidget>

#include <functional>

class QDomDocument;
class QDomElement;
class QScrollArea;
class QTabWidget;
class QToolButton;
class VXControlBase;
class VXROIHost;

struct STUDIO_PROPERTYPAGES_TEST_EXPORT GroupContextValue
{
    QPointer<QWidget> titleRow;
    QPointer<QWidget> line;
};
Q_DECLARE_METATYPE(GroupContextValue)

class STUDIO_PROPERTYPAGES_EXPORT VXPropertyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXPropertyWidget(QWidget *parent = nullptr);
    ~VXPropertyWidget() override;

    // Pages.
    void setProperty(_tagVXPropertyInfo *info, const VXPropertyValue &values = VXPropertyValue());
    using QObject::setProperty;
    void removeAll();
    bool rebuildPage(const QString &pageId);
    void updateTabs();
    void setTabBarAutoHide(bool on);
    void updateTabStyle();
    void updateTabStyleWithFont();
    void setMaxPageWidth(int width);
    void setLabelWidth(int width);
    void setLabelVisibleFlag(bool visible);
    bool labelVisibleFlag() const;
    void setChangedTips(bool on);
    void setCompactMargins(bool on);
    void setEmbedded(bool on);
    // Pages with no device on purpose (a preview, the page machinery's own pages): their
    // controls stay idle on a click and building them without a device context is no fault.
    // Holds for the property widgets inside this one too.
    void setDeviceless(bool on);
    bool isDeviceless() const;
    void setShowLevel(int level);
    int showLevel() const;
    _tagVXPropertyInfo *pageSet() const;
    _tagVXPropertyPage *findPage(const QString &pageId) const;
    QString currentPageId() const;
    QSize currentPageSize() const;
    void showItem(const QString &pageId, const QString &itemId);
    int pageContentHeight(const QString &pageId = QString()) const;
    QTabWidget *tabWidget() const;
    QScrollArea *pageScrollArea(const QString &pageId) const;
    QSize minimumSizeHint() const override;

    virtual bool isPageVisible(const _tagVXPropertyPage *page);
    virtual bool isGroupVisible(const _tagVXPropertyGroup *group);
    virtual bool isItemVisible(const _tagVXPropertyItem *item);
    virtual bool isItemStorable(const _tagVXPropertyItem *item);
    virtual QVariant value(const QString &id);
    // Before a control's action after which the editing ends (the device restarts): the
    // page's pending changes are saved or dropped as the user chooses. False: the user
    // stays, and the action is not taken. A page without pending changes has nothing to ask.
    virtual bool settlePendingChanges() { return true; }

    // Values.
    bool getValue(const QString &id, QVariant &value);
    bool setValue(const QString &id, const QVariant &value, bool blockNotify = false);
    VXPropertyValue values(bool visibleOnly = true);
    QMap<QString, QVariant> valuesOf(const QStringList &ids);

    // Controls.
    VXControlBase *findControl(const QString &id) const;
    // Every control by its item Id (one per Id: the last built wins).
    QMap<QString, VXControlBase *> controlMap() const;
    VXControlBase *findControlByItem(const _tagVXPropertyItem *item) const;
    QList<VXControlBase *> controls(const QString &controlType) const;
    QMap<QString, VXControlBase *> controlsByType() const;
    QList<VXControlBase *> controlsWithAttribute(const QString &name, const QVariant &value = QVariant()) const;
    QList<VXControlBase *> changedControls();
    QList<VXControlBase *> pageChangedControls(const _tagVXPropertyPage *page);
    void setControlsEnabled(bool enabled);
    void applyRefLimits(const QString &changedId, const QVariant &value);
    // The control of id shows again what the device holds (deviceValues): its item takes the
    // device's value, the control that value with the page's pending edits. A control the user
    // is typing in keeps the newer text.
    void restoreControl(const QString &id);
    // The image the page's ROI controls draw on (the vision image widget), or none.
    void setImageView(VXROIHost *view);
    VXROIHost *imageView() const;

    // Page building.
    bool buildPageControls(_tagVXPropertyPage *page, const VXPropertyValue &values);
    bool buildPage(_tagVXPropertyPage *page);
    bool detachGroupControls(QWidget *groupContent);
    bool applyShowLevel(VXControlBase *control);

    // The device layer hands in its layout-condition rules for extend events.
    using ExtendHook = std::function<void(const QString &controlId, VXPropertyWidget *widget)>;
    static void setExtendHook(const ExtendHook &hook);

    // Value sets, without a widget.
    static bool exportXml(const VXPropertyValue &values, QString &xml);
    // The same "Property" element, made in doc (not appended), for writers that build a
    // larger document: no text to parse again.
    static QDomElement exportElement(const VXPropertyValue &values, QDomDocument &doc);
    static bool importXml(const QString &xml, VXPropertyValue &values);
    static bool exportJson(const VXPropertyValue &values, QJsonObject &json);
    static bool exportJsonText(const VXPropertyValue &values, QString &text);
    static bool importJson(const QJsonObject &json, VXPropertyValue &values);
    // The loaded values with what was edited since the page showed them (shown -> current):
    // a record left alone keeps its loaded text, type and flags, and nothing the loaded set
    // lacked is added unless it was edited; an edited record keeps the loaded type and flags.
    static VXPropertyValue withEdits(const VXPropertyValue &loaded, const VXPropertyValue &shown,
                                     const VXPropertyValue &current);
    static bool findParam(const VXPropertyValue &values, const QString &paramId, _tagVXPropertyParam &record,
                          const QString &groupId = QString(), const QString &pageId = QString());
    static bool setParam(VXPropertyValue &values, const QString &paramId, const _tagVXPropertyParam &record,
                         const QString &groupId, const QString &pageId, bool replace);
    static bool findParamGroups(const VXPropertyValue &values, const QString &paramId,
                                QMap<QString, QString> &pageGroups);
    static VXPropertyValue collectValues(const _tagVXPropertyInfo *info, bool visibleOnly);
    static QMap<QString, QVariant> itemValues(const _tagVXPropertyInfo *info);
    static bool applyValues(_tagVXPropertyInfo *info, const VXPropertyValue &values);

signals:
    void pageCreated(QString pageId);
    void currentPageChanged(QString pageId);
    void valueChanged(QString changedId);
    void customChanged(QString changedId, QString type, QVariant params);

protected:
    // Send, then restore on failure: a page's one path for an edit of a control. send hands
    // answer to the device layer, which calls it once on this thread. The answer calls nothing
    // once the page is gone; a refusal puts the control id back before refused tells the user.
    using EditAnswer = std::function<void(bool ok, const QByteArray &reply)>;
    struct SentEdit
    {
        QString id;
        // False: nothing went out (no answer will come).
        std::function<bool(const EditAnswer &answer)> send;
        // When set, runs first on every answer and says whether the device took the edit.
        std::function<bool(bool ok, const QByteArray &reply)> judge;
        std::function<void(const QByteArray &reply)> accepted;
        std::function<void(const QByteArray &reply)> refused;
    };
    bool sendThenRestore(const SentEdit &edit);
    // restoreControl's hooks. What the device holds for id and what the page shows for it with
    // its pending edits; false: no device to ask, nothing is put back.
    virtual bool deviceValues(const QString &id, QByteArray &held, QByteArray &shown) const;
    // Whether the control's changed mark follows the value put back (restoreValue's notify).
    virtual bool restoreUpdatesLabel() const { return false; }

    virtual void onPageCreated(const QString &pageId);
    virtual void groupExpandChanged();
    void customEvent(QEvent *event) override;
    void valueChangedEvent(class VXControlEventBase *event);
    void roiChangedEvent(class VXControlEventBase *event);
    void customChangedEvent(class VXControlEventBase *event);
    void OnGroupExpandClicked(_tagVXPropertyGroup *group, QToolButton *button);

private slots:
    void OnROIChanged(QString groupId, QString changedId);
    void OnImageViewClosed();
    void OnImageViewMouseClick(QPointF pt);
    void OnImageViewMouseDClick(QPointF pt);

private:
    struct Private;
    void initTabFrame();
    void clearShown();
    QScrollArea *createPageScrollArea(_tagVXPropertyPage *page);
    struct VXGroupRows makeGroupRows(_tagVXPropertyGroup *group, QWidget *pageContent);
    void applyRefLimit(VXControlBase *control, const QStringList &parts, QVariant value);
    VXPropertyValue::mapped_type pageValues(const _tagVXPropertyPage *page, bool visibleOnly);
    bool visibleByTriggers(const void *record, bool visible, const _tagVXPropertyTriggers &triggers);
    Private *d;
};
