#pragma once
#include "studio_uikit_global.h"

#include <QComboBox>
#include <QMap>
#include <QVariant>

class QListWidget;
class QLineEdit;

// A combo box of check boxes with a search row on top; shows the ticked texts joined by
// ";" and reports every change with the ticked rows' ids and texts.
class STUDIO_UIKIT_EXPORT MultiSelectComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit MultiSelectComboBox(QWidget *parent = nullptr);

    void addItem(const QString &id, const QString &text, const QVariant &data = QVariant());
    void clearSelection();
    QStringList selectedIds() const;
    // The full texts of the ticked rows, in row order (a text may itself hold ";").
    QStringList selectedTexts() const;
    QMap<QString, QVariant> selectedItems() const;
    // Every row's id to its full text, ticked or not.
    QMap<QString, QString> itemTexts() const;
    void setSelectedIds(const QStringList &ids);
    void setSearchHidden(bool hidden);
    void setSingleSelection(bool single);
    void setElideWidth(int width);

    QLineEdit *displayField() const { return m_display; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *listWidget() const { return m_list; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void selectionChanged(QStringList _ids, QStringList _texts);

public slots:
    void stateChange(int _row);
    void onSearch(const QString &_text);
    void itemClicked(int _index);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    static QString fullText(const QWidget *box);

    QListWidget *m_list = nullptr;
    QLineEdit *m_display = nullptr;
    QLineEdit *m_search = nullptr;
    bool m_popupOpen = false;
    int m_elideWidth = -1;
    bool m_singleSelection = true;
    QStringList m_selectedTexts;
};
