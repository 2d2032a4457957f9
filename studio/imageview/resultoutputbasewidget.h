#pragma once

#include "studio_imageview_global.h"
// Base of every result pane of the quick-settings page: the four operations the page calls,
// the flags it sets before the pane is built, and the shared look of the small tool buttons.

#include "vxresultrecords.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class ToolButtonEx;

class STUDIO_IMAGEVIEW_EXPORT ResultOutputBaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ResultOutputBaseWidget(QWidget *parent = nullptr);
    ~ResultOutputBaseWidget() override;

    virtual void clear() {}
    virtual void addResults(const QList<STRUCT_BARCODE_INFO> &records) { Q_UNUSED(records) }
    virtual QWidget *initToolBar() { return toolBar; }
    virtual void initView() {}
    // Builds a table pane after the page has set its flags; the text pane is built at once.
    virtual void init() {}
    // What the pane holds, one line a row (cells joined by tabs) or paragraph, oldest first.
    virtual QStringList lines() const { return {}; }

    // 24 x 24 transparent tool button with its four state icons (a ToolButtonEx takes all
    // four; any other tool button shows the normal one).
    static void setupToolButton(QToolButton *button, const QString &normal, const QString &hover,
                                const QString &checked, const QString &disabled, const QString &toolTip);

    // Report (also the RFID tag table's): asks for a file in the remembered export folder (a bare name takes `suffix`),
    // writes it with `write` behind the waiting overlay, tells the outcome in a toast and
    // remembers the folder.
    static void exportWithDialog(const QString &filter, const QString &suffix,
                                 const std::function<bool(const QString &path)> &write);

    // Good-read flag of the last record made into a row; the page reads it after every batch.
    bool lastResultOk = true;
    // Test panes: a trigger-test cycle has just ended.
    bool triggerCycleEnded = false;
    // Only the Data column, and no Custom button.
    bool dataOnly = false;
    // Made without a parent; the page's tool area takes it over.
    QWidget *toolBar = nullptr;
    // The quality column is titled as engraving quality.
    bool engravingQuality = false;

signals:
    void btnClearCliked();

protected:
    // Makes `toolBar` (parentless, buttons right-aligned) when there is none yet.
    void createToolBar();
    // One 24 x 24 button of the tool bar from ":/res/output/<icon>0.png" and "...1.png".
    ToolButtonEx *addToolBarButton(const char *objectName, const char *icon, const char *toolTipKey);

private:
    // Watches the tool bar: the page's tool area may delete it before the pane.
    QPointer<QWidget> toolBarGuard;
};
