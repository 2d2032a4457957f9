#pragma once

// The pages of the grading control: the device's "CQDTPS" page, cut down to the keys the
// device reports, and the grading panels in it, each a grid of tiles from the studio's own
// "ISO15415", "ISO15416" or "ISO29158" page file. Item Ids are the flattened value keys.

#include "studio_controls_global.h"
#include "vxpropertywidget.h"

#include <QMap>
#include <QPointer>

class QListWidget;
class VXControlBase;

// Notes of a tool tip: "  Range:…" and "  Default:…" as the control kind allows. On grading
// tiles the AI OCR keys count as buttons.
STUDIO_CONTROLS_TEST_EXPORT void appendPageNotes(_tagVXPropertyItem *item, const QString &range,
                                            const QString &defaultText, bool gradingTile);

// Shared by the pages that controls build of their own: one item value into the tree (the
// item's return type and flags with it), and dropping emptied groups, then emptied pages.
// A tool tip holding device texts: escaped, inside a paragraph that keeps its blanks, so
// markup from the reader shows as the text it is.
STUDIO_CONTROLS_TEST_EXPORT QString deviceTextToolTip(const QString &plain);
STUDIO_CONTROLS_TEST_EXPORT void insertItemValue(VXPropertyValue &tree, const QString &pageId, const QString &groupId,
                                            const _tagVXPropertyItem *item, const QVariant &value);
STUDIO_CONTROLS_TEST_EXPORT void pruneEmptyPages(_tagVXPropertyInfo *info);

STUDIO_CONTROLS_TEST_EXPORT bool prepareCQDTPSPages(_tagVXPropertyInfo *info, VXPropertyValue &tree,
                                               const QMap<QString, QString> &range,
                                               const QMap<QString, QString> &defaults,
                                               const QMap<QString, QString> &current,
                                               QMap<QString, QString> &returnTypes);
STUDIO_CONTROLS_TEST_EXPORT void prepareGradingPages(_tagVXPropertyInfo *info, const QMap<QString, QString> &current,
                                                const QMap<QString, QString> &defaults,
                                                const QMap<QString, QString> &range, VXPropertyValue &tree);
STUDIO_CONTROLS_TEST_EXPORT bool readGradingItemValues(_tagVXPropertyItem *item, const QMap<QString, QString> &current,
                                                  const QMap<QString, QString> &defaults,
                                                  const QMap<QString, QString> &range,
                                                  _tagVXPropertyParam &value);

// A page whose fixed height follows its content.
class STUDIO_CONTROLS_TEST_EXPORT FittedPropertyWidget : public VXPropertyWidget
{
    Q_OBJECT
public:
    explicit FittedPropertyWidget(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void onPageCreated(const QString &pageId) override;
    void groupExpandChanged() override;
    void fitHeight();
};

class STUDIO_CONTROLS_TEST_EXPORT CQDTPSPropertyWidget : public FittedPropertyWidget
{
    Q_OBJECT
public:
    explicit CQDTPSPropertyWidget(QWidget *parent = nullptr);

    bool buildPages(_tagVXPropertyInfo *info, const VXPropertyValue &tree, const QMap<QString, QString> &current,
                    const QMap<QString, QString> &defaults, const QMap<QString, QString> &range);
    void collectReturnTypes(QMap<QString, QString> &returnTypes) const;
    QMap<QString, QString> controlValues() const;
    QMap<QString, VXControlBase *> controlMap() const { return m_controls; }

public slots:
    void OnPropertyValueChanged(QString changedId);

private:
    QMap<QString, QPointer<VXControlBase>> m_guarded;
    QMap<QString, VXControlBase *> m_controls;
};

class STUDIO_CONTROLS_TEST_EXPORT VXCQDTPSSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXCQDTPSSettingWidget(QWidget *parent = nullptr);
    ~VXCQDTPSSettingWidget() override;

    bool load(const QString &name, const QMap<QString, QString> &current, const QMap<QString, QString> &defaults,
              const QMap<QString, QString> &range);
    VXControlBase *findControl(const QString &id) const { return m_controls.value(id, nullptr); }
    QMap<QString, VXControlBase *> controlMap() const { return m_controls; }
    int tileCount() const;
    QListWidget *tileList() const { return m_tiles; }

signals:
    void valueChanged(QString changedId);

public slots:
    void OnPropertyValueChanged(QString changedId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitTiles();

    QListWidget *m_tiles = nullptr;
    QMap<QString, VXControlBase *> m_controls;
};
