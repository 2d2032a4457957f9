#pragma once

// The settings topics of a reader's page: a navigator of topic buttons and the stack of the
// topics' property pages, each page made the first time its topic is shown. Which topics a
// device has, their icons and how a page is made are the page's: it adds the buttons and
// hands in the maker.

#include "studio_readerpages_global.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class ListingOptions;
class QStackedWidget;
class QWidget;
class ToolButtonEx;
class VXPropertyWidget;
struct VXPageItem;

class STUDIO_READERPAGES_EXPORT TopicPageStack
{
public:
    // The page of a topic (its button's name and page file); null: none now.
    using PageMaker = std::function<VXPropertyWidget *(const QString &name, const QString &pageFile)>;

    TopicPageStack(ListingOptions *navigator, QStackedWidget *stack, PageMaker make);

    // A navigator button for a layout entry ("id", "text") and its page file, in a sheet of
    // its own (set on the navigator, the checked state lost its colour); icons are the
    // caller's.
    // Made under parent when given: a button adopted after its sheet is set takes it twice.
    static ToolButtonEx *makeTopicButton(const QMap<QString, QString> &entry, const QString &pageFile,
                                         const QString &styleSheet, QWidget *parent = nullptr);

    // Where the navigator holds its buttons (the parent to make them under).
    QWidget *buttonParent() const;
    // Adds a topic's button after the others.
    void addTopic(ToolButtonEx *button);
    // Removes every topic page and button.
    void clear();
    // Checks the first topic and opens it as its click does.
    void openFirst();
    // The topic's page, made when not there yet, shown; null when none is made.
    VXPropertyWidget *showPage(const QString &name, const QString &pageFile);
    // Checks the topic of a search hit's page file and shows the hit's control on its page;
    // false when no topic holds that file.
    bool locate(const VXPageItem &item);

    QList<ToolButtonEx *> buttons() const { return m_buttons; }

private:
    ListingOptions *m_nav;
    QStackedWidget *m_stack;
    PageMaker m_make;
    QList<ToolButtonEx *> m_buttons;
};
