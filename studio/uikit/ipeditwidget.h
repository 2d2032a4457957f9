#pragma once
#include "studio_uikit_global.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRegularExpressionValidator;

// Edits an IPv4 address as four octet fields: 0-255 each (1-223 in the first field in
// host address mode), focus moves on after three digits or a dot, a whole address can be
// pasted into any field.
class STUDIO_UIKIT_EXPORT IpEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IpEditWidget(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool isValid() const;
    void setHostAddressMode();
    void setEnabled(bool enabled);
    void setFocusFirst();
    void setEditHeight(int height);
    QLineEdit *field(int index) const { return m_fields[index]; }

    QSize sizeHint() const override { return QSize(165, 25); }

signals:
    void valueChanged();

protected slots:
    void editTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QHBoxLayout *m_layout;
    QLineEdit *m_fields[4];
    QLabel *m_dots[3];
};
