#pragma once

// Ordered field choices: one check box per offered letter, the value the letters in the
// order they were ticked ("CAB"), previewed one per line beside the boxes. At least one
// letter stays chosen. "TDSFNSControl" offers A to G, "BARCODEOUTPUTSORT" A to L.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QMap>
#include <QPointer>

class QCheckBox;
class QLabel;

struct STUDIO_CONTROLS_TEST_EXPORT OrderEntry
{
    QString letter;
    QString text;
    QPointer<QCheckBox> box; // none until built, none for letters not offered
    bool offered = false;
};

class STUDIO_CONTROLS_TEST_EXPORT VXOrderedChoiceBase : public VXControlBase
{
    Q_OBJECT
public:
    QWidget *widget() const override { return m_editor; }
    void setValue(const QVariant &value) override;
    QVariant value() const override { return m_value; }
    bool init(QWidget *parent) override;

    QLabel *previewLabel() const { return m_preview; }
    QCheckBox *box(const QString &letter) const;
    const QMap<QString, OrderEntry> &entries() const { return m_entries; }

protected:
    VXOrderedChoiceBase(QObject *parent, const QList<QPair<QString, QString>> &table);
    void onCheckClicked(bool checked);
    void refreshOrderLabel();

private:
    QPointer<QWidget> m_editor;
    QPointer<QLabel> m_preview;
    QString m_value;
    QMap<QString, OrderEntry> m_entries;
};

class STUDIO_CONTROLS_TEST_EXPORT VXTDSFNSControlBase : public VXOrderedChoiceBase
{
    Q_OBJECT
public:
    explicit VXTDSFNSControlBase(QObject *parent = nullptr);
};

class STUDIO_CONTROLS_TEST_EXPORT VXDciintControlBase : public VXOrderedChoiceBase
{
    Q_OBJECT
public:
    explicit VXDciintControlBase(QObject *parent = nullptr);
};
