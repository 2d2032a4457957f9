#pragma once

#include "studio_imageview_global.h"
// The table result pane: one row per decoded barcode in eleven columns, a tool bar with Clear,
// Copy, Report and Custom, scrolling to the newest row, bounded row counts, and a per-pane
// choice of visible columns kept in the settings. The test panes derive from it.

#include "resultoutputbasewidget.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

class QTableView;
class QTimer;
class ResultOutputTableViewModel;
class ResultOutputTableViewDelegate;

class STUDIO_IMAGEVIEW_EXPORT ResultOutputNetWidget : public ResultOutputBaseWidget
{
    Q_OBJECT
public:
    // The table is emptied before a batch once it holds this many rows.
    static constexpr int kMaxTableRows = 30000;
    // The kept rows (Copy and Report) lose their oldest kTrimRows once above kMaxKeptRows.
    static constexpr int kMaxKeptRows = 300000;
    static constexpr int kTrimRows = 20000;
    // Copy takes at most the newest this many rows.
    static constexpr int kCopyRows = 30000;

    explicit ResultOutputNetWidget(QWidget *parent = nullptr);
    ~ResultOutputNetWidget() override;

    void clear() override;
    void addResults(const QList<STRUCT_BARCODE_INFO> &records) override;
    QWidget *initToolBar() override;
    void initView() override;
    void init() override;
    virtual void initHeader();

    bool makeRow(const STRUCT_BARCODE_INFO &record, QList<QVector<QVariant>> &rows);
    // A record's symbology name as its row shows it: the catalogue's name for a code it does
    // not know is the user's word for that, in the user's language.
    static QString symbologyText(const QString &name);
    void keepRows(const QList<QVector<QVariant>> &rows);
    int nextRowIndex();
    void scheduleScroll();
    QStringList lines() const override;

    // Column choice, copy and export.
    void applyHeadSetting();
    void chooseColumns();
    // The visible columns of the kept rows as tab-separated lines, a title line first, every
    // line ending in a tab and CR LF; limit > 0 keeps only the newest rows.
    QString rowsAsText(int limit) const;
    void copyRows();
    void exportResults();
    // ".txt": the tab-separated text; ".csv": comma-separated values; anything else a
    // spreadsheet. True when the file was written whole.
    bool exportToFile(const QString &path);

    QTableView *tableView() const { return view; }
    ResultOutputTableViewModel *tableModel() const { return model; }
    const QList<QVector<QVariant>> &keptRowList() const { return keptRows; }
    QString headSettingsGroup() const { return settingsGroup; }

protected:
    QTableView *view = nullptr;
    ResultOutputTableViewModel *model = nullptr;
    ResultOutputTableViewDelegate *delegate = nullptr;
    QStringList headers;
    QString settingsGroup;
    QTimer *scrollTimer = nullptr;
    QList<QVector<QVariant>> keptRows;

private:
    QList<int> visibleColumns() const;
    QStringList visibleTitles() const;
};
