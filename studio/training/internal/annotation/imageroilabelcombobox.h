#pragma once
#include "studio_training_global.h"

#include "comboboxex.h"

// The editable label box of the annotation page's rows; tells when it gets the keyboard focus,
// so the page can mark the row and its shape.
class STUDIO_TRAINING_TEST_EXPORT ImageROILabelComboBox : public ComboBoxEx
{
    Q_OBJECT
public:
    explicit ImageROILabelComboBox(QWidget *parent = nullptr);

    // Both label rows: editable, typing never adds a choice by itself, as wide as its texts,
    // completion that tells letter case apart.
    void makeLabelBox();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void labelComboBoxFocusIn();
};
