#pragma once
#include "studio_training_global.h"

#include "controlbasewidget.h"

class QComboBox;
class QLabel;

// A caption and a choice list; each choice stands for an integer. The model choice
// ("ParamSetting_trainModel") asks the training server for its models and keeps the
// model that the parameter file or the user chose once the list arrives, when the server
// lists it; otherwise the first model is the choice.
class STUDIO_TRAINING_TEST_EXPORT ComboBoxWidget : public ControlBaseWidget
{
    Q_OBJECT
public:
    explicit ComboBoxWidget(QWidget *parent = nullptr);

    void setControlAttr(const ControlAttr &attr) override;
    bool checkValue() override { return true; }
    QString displayName() const override;
    void setJsonValue(const QJsonObject &values) override;
    void getJsonValue(QJsonObject &values) const override;

    QComboBox *comboBox() const { return m_combo; }
    QList<ComboBoxItem> items() const { return m_items; }

    static const QString ModelListId;
    // Model-list requests whose thread has not ended yet.
    static int runningModelLists();

public slots:
    void getModelListResultSlot(bool success, const QString &errMsg);

signals:
    // After a model-list answer was applied (or ignored, when it failed).
    void modelListArrived(bool success);

private:
    void startModelList();
    void fill(const QList<ComboBoxItem> &items);
    int indexOfValue(int value) const;
    void selectValue(int value);

    QLabel *m_label = nullptr;
    QComboBox *m_combo;
    QList<ComboBoxItem> m_items;
    // The choice wanted by the file or the user, kept across a refill of the list.
    bool m_hasWanted = false;
    int m_wanted = 0;
    // The server's model list has replaced the description's choices.
    bool m_listArrived = false;
};
