#pragma once

// "CQDTPS": the print-quality grading setting. The device holds it as hex of a JSON object
// (sections of numbers, strings and inner objects); the control shows one ordinary control
// per value, from the device's "CQDTPS" page with the grading panels in it, and writes the
// JSON back in the shape and member order of the device's current answer.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"
#include "vxcqdtpspages.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

struct cJSON;

struct STUDIO_CONTROLS_EXPORT _tagCQDTPSNode
{
    enum Kind { Number, String, Object, Other };
    Kind kind = Other;
    QString name;
    QString key;
    QList<_tagCQDTPSNode> children;
};

struct STUDIO_CONTROLS_EXPORT _tagCQDTPSValue
{
    QMap<QString, QString> values;
    QList<_tagCQDTPSNode> nodes;

    // Hex of JSON, either letter case, other characters skipped; false leaves it unchanged.
    bool parse(const QString &text);
    bool isEmpty() const { return nodes.isEmpty(); }
};

STUDIO_CONTROLS_EXPORT bool isCQDTPSValueEqual(const QString &a, const QString &b);

// The JSON members of the nodes, values taken from the controls' texts. A number member
// whose text is a JSON number literal keeps that text; "int" items write the integer. A
// control holding the same number as asRead's text writes asRead's text (a spin box shows
// 3.50 as 3.5, and the untouched page must not read as changed).
STUDIO_CONTROLS_EXPORT void writeCQDTPSNodes(cJSON *object, const QList<_tagCQDTPSNode> &nodes,
                                             const QMap<QString, QString> &controlValues,
                                             const QMap<QString, QString> &returnTypes,
                                             const QMap<QString, QString> &asRead = {});
// Upper-case hex of the compact JSON of the nodes.
STUDIO_CONTROLS_EXPORT QString buildCQDTPSValue(const QList<_tagCQDTPSNode> &nodes,
                                                const QMap<QString, QString> &controlValues,
                                                const QMap<QString, QString> &returnTypes,
                                                const QMap<QString, QString> &asRead = {});

class STUDIO_CONTROLS_EXPORT CQDTPSWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CQDTPSWidget(QWidget *parent = nullptr);

    void init(const QString &id);
    void setValue(const QVariant &value, bool asStored);
    QString buildValue() const;
    void applyValues(const _tagCQDTPSValue &doc, bool asStored);
    QString valueText() const { return m_value; }
    // Without a readable current answer nothing can be written in the device's shape.
    bool isReadOnly() const { return m_readOnly; }
    CQDTPSPropertyWidget *propertyWidget() const { return m_property; }
    const _tagCQDTPSValue &currentDocument() const { return m_current; }

signals:
    void valueChanged();

public slots:
    void OnPropertyValueChanged(QString changedId);

private:
    QPointer<CQDTPSPropertyWidget> m_property;
    _tagCQDTPSValue m_range;
    _tagCQDTPSValue m_current;
    _tagCQDTPSValue m_defaults;
    QMap<QString, QString> m_returnTypes;
    QString m_value;
    bool m_readOnly = false;
};

class STUDIO_CONTROLS_EXPORT VXCQDTPS : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXCQDTPS(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override { return value(); }
    void restoreValue(bool notify) override;
    bool init(QWidget *parent) override;
    bool isValueChanged(const QVariant &value) const override;
    CQDTPSWidget *gradingWidget() const { return m_grading; }

private:
    QPointer<QWidget> m_container;
    QPointer<CQDTPSWidget> m_grading;
};
