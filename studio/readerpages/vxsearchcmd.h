#pragma once

// The command search popup of the tools bar: part of a setting's name or of its device
// command, the hits in command order, and a double click jumps to the page holding it.

#include "studio_readerpages_global.h"
#include "wpopupwidget.h"

#include "vxdevicecommand.h"

#include <QPointer>
#include <QSet>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class VXDeviceCommand;
class VXDeviceConfig;

class STUDIO_READERPAGES_TEST_EXPORT VXSearchCmd : public WPopupWidget
{
    Q_OBJECT
public:
    explicit VXSearchCmd(QWidget *parent = nullptr);
    ~VXSearchCmd() override;

    // Keeps the model and pops up at the mouse cursor.
    void showForCommand(QPointer<VXDeviceCommand> command);
    // Keeps the model without showing (the screenshot and list tests place it themselves).
    void setCommand(QPointer<VXDeviceCommand> command)
    {
        m_command = command;
        m_hiddenRead = false;
        m_hidden.clear();
    }

    // What a kind of reader searches: whether the items its page files mark hidden are left
    // out, and the show rules rows are judged by (null: the barcode reader's).
    struct Scope
    {
        bool hiddenItems = true;
        const VXDeviceConfig *rules = nullptr;
    };
    void setScope(const Scope &scope)
    {
        m_scope = scope;
        m_hiddenRead = false;
        m_hidden.clear();
    }
    // Where a double-clicked hit is shown; without one, by the device context of the frame it is in.
    using Locator = std::function<void(const VXPageItem &)>;
    void setLocator(const Locator &locator) { m_locator = locator; }

    QLineEdit *searchLine() const { return m_edit; }
    QListWidget *resultList() const { return m_list; }

public slots:
    void onSearchTextChanged(const QString &text);
    // A hit opened: double click, or Return on the highlighted one (in the list or the field).
    void openHit(QListWidgetItem *item);

private:
    // Whether the page would show the item's row with the values in use.
    bool isShownNow(const VXPageItem &entry) const;
    const QSet<QString> &hiddenCmds() const;

    QLineEdit *m_edit = nullptr;
    QListWidget *m_list = nullptr;
    QPointer<VXDeviceCommand> m_command;
    mutable QSet<QString> m_hidden;
    mutable bool m_hiddenRead = false;
    Scope m_scope;
    Locator m_locator;
};
