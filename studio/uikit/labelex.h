#pragma once
#include "studio_uikit_global.h"

#include <QLabel>

// A label that shortens its text with an ellipsis when it does not fit and then shows
// the full text as tool tip.
class STUDIO_UIKIT_EXPORT LabelEx : public QLabel
{
    Q_OBJECT
public:
    explicit LabelEx(QWidget *parent = nullptr);
    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }
    bool isElided() const { return m_elided; }
    QString elidedText() const { return m_elidedText; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_fullText;
    QString m_elidedText;
    bool m_elided = false;
    bool m_layoutValid = false;
    QRect m_lastRect;
};
