#pragma once

// "CmdEdit": one command value made of "|"-separated segments, each a run of fields written
// as their text followed by a marker ("12A7B"). Every segment becomes a page of ordinary
// controls built from the resource page "CmdEdit Settings", trimmed to the fields the
// device reports and limited by its range and default answers.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"
#include "vxfieldtexts.h"
#include "vxpropertywidget.h"

#include <QPointer>
#include <QVector>

class STUDIO_CONTROLS_TEST_EXPORT CmdPropertyWidget : public VXPropertyWidget
{
    Q_OBJECT
public:
    using VXPropertyWidget::VXPropertyWidget;

    // Gives each named field's control its text; with store the text becomes the item's
    // stored value and the control restores it (reporting a change when it differs).
    void applyFields(const CmdFieldList &fields, bool store);

    _tagVXPropertyInfo *pageSet = nullptr; // owned by the base once setProperty took it

protected:
    void showEvent(QShowEvent *event) override;
    void onPageCreated(const QString &pageId) override;

private:
    void fitHeight();
};

class STUDIO_CONTROLS_TEST_EXPORT CmdEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CmdEditWidget(QWidget *parent = nullptr);
    ~CmdEditWidget() override;

    void init(const QString &id, const QString &split, const QString &format);
    bool setupMarkers(const QString &rangeText, const QString &split, const QString &format);
    CmdFieldList parseSegment(const QString &segment) const;
    QVariant value() const;
    void setValue(const QVariant &value, bool store);

    QStringList markers() const { return m_format.markers; }
    QStringList formatMarkers() const { return m_format.formatMarkers; }
    const QVector<CmdPropertyWidget *> &pages() const { return m_pages; }

    static bool hasField(const CmdFieldList &fields, const QString &marker) { return cmdHasField(fields, marker); }
    static QString fieldText(const CmdFieldList &fields, const QString &marker) { return cmdFieldText(fields, marker); }
    static bool preparePages(_tagVXPropertyInfo *pageSet, VXPropertyValue &values, const CmdFieldList &rangeFields,
                             const CmdFieldList &defaultFields, const CmdFieldList &currentFields);
    static CmdFieldList collectTextValues(VXPropertyWidget *page);

signals:
    void valueChanged();

protected slots:
    void OnPropertyValueChanged(QString changedId);

private:
    QVector<CmdPropertyWidget *> m_pages;
    CmdFieldFormat m_format;
};

class STUDIO_CONTROLS_TEST_EXPORT VXCmdEdit : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXCmdEdit(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    void restoreValue(bool notify) override;
    bool init(QWidget *parent) override;
    CmdEditWidget *editor() const { return m_editor; }

private:
    QPointer<QWidget> m_container;
    QPointer<CmdEditWidget> m_editor;
};
