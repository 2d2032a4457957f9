#pragma once

// "ColorRange": a list of HSV ranges, "<count>|<range>:<range>...", each range six decimal
// numbers "hLow,hHigh,sLow,sHigh,vLow,vHigh". Rows are edited in a dialog of three
// two-handle sliders. A part that is no range is kept as a row of its own and written back
// as it came, so one bad entry from the device does not cost the others.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"
#include "wdialogex.h"

#include <QPointer>

class DoubleSlider;
class QLabel;
#include <QVBoxLayout>
#include <QPushButton>

// Whether a part is six decimal numbers joined by ",".
STUDIO_CONTROLS_TEST_EXPORT bool isColorRangeText(const QString &text);

class STUDIO_CONTROLS_TEST_EXPORT ColorRangeItem : public QWidget
{
    Q_OBJECT
public:
    explicit ColorRangeItem(QWidget *parent = nullptr);
    // A well-formed range replaces the row's; anything else changes nothing.
    void setRange(const QString &text);
    // Any text: a malformed one is kept as it is with blank labels.
    void setRawText(const QString &text);
    QString rangeText() const { return m_rangeText; }
    QString labelTexts() const;
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }

signals:
    void valueChanged(ColorRangeItem *widget);
    void delItem(ColorRangeItem *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showLabels(const QStringList &parts);
    QLabel *hLabel = nullptr;
    QLabel *sLabel = nullptr;
    QLabel *vLabel = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QString m_rangeText;
};

class STUDIO_CONTROLS_TEST_EXPORT ColorRangeEditDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit ColorRangeEditDlg(QWidget *parent = nullptr);
    ~ColorRangeEditDlg() override;
    void setRange(const QString &text);
    QString resultText() const { return m_resultText; }
    DoubleSlider *slider(int i) const { return i >= 0 && i < 3 ? m_sliders[i] : nullptr; }
    QLabel *sliderLabel(int i) const { return i >= 0 && i < 3 ? m_labels[i] : nullptr; }
    // The text OK would give for the current handles.
    QString currentText() const;
    bool onOk() override
    {
        m_resultText = currentText();
        return true;
    }

private:
    DoubleSlider *m_sliders[3] = {};
    QLabel *m_labels[3] = {};
    QString m_resultText;
};

class STUDIO_CONTROLS_TEST_EXPORT VXColorRange : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXColorRange(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;
    QString composedValueCheck() const override { return QStringLiteral("ColorRange"); }
    void addItem(const QString &rangeText);
    QList<ColorRangeItem *> rows() const;
    QPushButton *addButton() const { return m_add; }
    static QString newRangeText() { return QStringLiteral("80,100,100,150,100,150"); }

public slots:
    void OnDelItem(ColorRangeItem *item);

private:
    void addByDialog();
    QPointer<QVBoxLayout> itemsLayout;
    QPointer<QWidget> container;
    QPointer<QPushButton> m_add;
};
