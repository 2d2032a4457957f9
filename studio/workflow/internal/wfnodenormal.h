#pragma once

#include "studio_workflow_global.h"

// The row of a tool node (any method but the container ones): icon, title, the image-source
// and position-correction indicators, and the move, edit and delete buttons.

#include "wfnode.h"

class QLabel;
class QToolButton;
class QVBoxLayout;
class StateButton;

class STUDIO_WORKFLOW_TEST_EXPORT WFNodeNormal : public WFNode
{
    Q_OBJECT
public:
    explicit WFNodeNormal(QWidget *parent = nullptr);

    int nodeKind() const override { return Normal; }
    void refreshDisplay() override;
    QDomElement toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override,
                              bool &found) override;
    int operationFlags() const override;
    void onSetPropertyValues() override;

    QLabel *nameLabel() const { return m_name; }
    QToolButton *editButton() const { return m_editButton; }
    QToolButton *deleteButton() const { return m_deleteButton; }
    QToolButton *moveUpButton() { return moveButton(WFNodeUp); }
    QToolButton *moveDownButton() { return moveButton(WFNodeDown); }
    // The indicators of a row not yet shown are built when asked for.
    StateButton *imageSourceIndicator() const;
    StateButton *positionIndicator() const;
    QWidget *inputIndicators() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QToolButton *moveButtonsBefore() const override { return m_editButton; }

private:
    void initUi();
    void ensureInputs();
    // Builds the indicators and shows the states the values gave, when still to do.
    void applyInputs();
    // The image sources as far as the row has room; the whole text in the tool tip then.
    void fitSourceText();

    QLabel *m_icon = nullptr;
    QLabel *m_name = nullptr;
    QToolButton *m_deleteButton = nullptr;
    QVBoxLayout *m_texts = nullptr;
    QWidget *m_inputs = nullptr;
    StateButton *m_imageSource = nullptr;
    StateButton *m_position = nullptr;
    QToolButton *m_editButton = nullptr;
    QString m_sourceText;
    int m_imageState = -1;
    int m_positionState = -1;
    bool m_inputsPending = false;
};
