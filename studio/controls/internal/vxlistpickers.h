#pragma once

// Two-list pickers: entries move from a candidate list into a chosen list that is the value.
// "QRCBWC" chooses free texts (hex-coded, "|"-joined) offered by the device's "QRCURD";
// "SDCATRCONTROL" chooses symbology ids ("3F12F") offered by the item's Limit.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QPointer>
#include <QWidget>

class QListWidget;
class QPushButton;
struct _tagVXPropertyItem;

// The candidate list, the button row and the chosen list both pickers share.
class STUDIO_CONTROLS_TEST_EXPORT TwoListForm : public QWidget
{
    Q_OBJECT
public:
    QListWidget *candidates() const { return m_candidates; }
    QListWidget *chosen() const { return m_chosen; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_del; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }
    QPushButton *clearButton() const { return m_clear; }
    QString valueText() const { return m_value; }
    void updateButtons();

signals:
    void signal_change();

protected:
    TwoListForm(bool sideBySide, const QString &addText, const QString &delText, QWidget *parent);
    void move(bool up);
    void appendChosen(const QString &display, const QString &stored);
    QStringList storedForms() const;

    QListWidget *m_candidates = nullptr;
    QListWidget *m_chosen = nullptr;
    QPushButton *m_add = nullptr, *m_del = nullptr, *m_up = nullptr, *m_down = nullptr, *m_clear = nullptr;
    QString m_value;
};

class STUDIO_CONTROLS_TEST_EXPORT QRCBWCWidget : public TwoListForm
{
    Q_OBJECT
public:
    QRCBWCWidget(_tagVXPropertyItem *item, QWidget *parent);
    void setValueText(const QString &text);
    void fillCandidates(const QString &text) { fillList(m_candidates, text); }
    int maxLength() const { return m_maxLength; }

    // Texts of a hex list; parts that decode to nothing are dropped.
    static void fillList(QListWidget *list, const QString &text);

private:
    void readCandidates();
    void addCandidate(int row);
    void updateValue();

    _tagVXPropertyItem *m_item;
    int m_maxLength = 256;
};

class STUDIO_CONTROLS_TEST_EXPORT ALLMSCForm : public TwoListForm
{
    Q_OBJECT
public:
    ALLMSCForm(_tagVXPropertyItem *item, QWidget *parent);
    void setValueText(const QString &text);

    static QStringList idsOf(const QString &value);

private:
    void refillCandidates();
    void refillChosen();
    void updateValue(bool refill);

    _tagVXPropertyItem *m_item;
    QStringList m_offered; // candidate ids from the Limit, in order
};

class STUDIO_CONTROLS_TEST_EXPORT VXQRCBWCControlBase : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXQRCBWCControlBase(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_form; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    void setLimit(const QString &key, const QVariant &value) override;
    bool init(QWidget *parent) override;
    QRCBWCWidget *form() const { return m_form; }

private:
    QPointer<QRCBWCWidget> m_form;
};

class STUDIO_CONTROLS_TEST_EXPORT VXAllmscControlBase : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXAllmscControlBase(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_form; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;
    ALLMSCForm *form() const { return m_form; }

private:
    QPointer<ALLMSCForm> m_form;
};
