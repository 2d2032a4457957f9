#pragma once

// The print-quality grades of one decoded code by standard: the overall grade as a large
// coloured letter, one row per parameter, and a PDF report of them.

#include "studio_barcode_global.h"
#include "vxresultrecords.h"

#include <QColor>
#include <QVector>
#include <QWidget>

class ComboBoxEx;
class QLabel;
class QPainter;
class QTableWidget;
class ToolButtonEx;

class STUDIO_BARCODE_TEST_EXPORT VXBQWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXBQWidget(QWidget *parent = nullptr);
    ~VXBQWidget() override;

    void setResults(const STRUCT_BQ &bq, const QString &barcodeText, const QString &barcodeType);

    static QColor gradeColor(int grade);
    // Writes the report; false (and no file) when it cannot be written in full.
    bool writeReport(const QString &path);
    void exportReport();

    ComboBoxEx *oneDSelector() const { return m_oneD; }
    ComboBoxEx *twoDSelector() const { return m_twoD; }
    QLabel *gradeLabel() const { return m_gradeLabel; }
    QTableWidget *gradeTable() const { return m_table; }
    ToolButtonEx *reportButton() const { return m_report; }
    bool isLinear() const { return m_is1D; }

signals:
    void onSignalShowBQ29158(bool bBQ29158);

private:
    struct Row { const char *key; int grade; };
    void refresh();
    void fill(const QVector<Row> &rows, int overall);
    void setCell(int row, int column, const QString &text, const QColor &background);
    void reportStandard(QString &standard, QString &letter) const;
    bool drawReport(QPainter &p, class QPdfWriter &writer);

    ComboBoxEx *m_oneD = nullptr;
    ComboBoxEx *m_twoD = nullptr;
    QLabel *m_gradeLabel = nullptr;
    QTableWidget *m_table = nullptr;
    bool m_is1D = true;
    STRUCT_BQ15416 m_bq15416;
    STRUCT_BQ29158 m_bq29158;
    STRUCT_BQ15415 m_bq15415;
    ToolButtonEx *m_report = nullptr;
    QString m_barcodeText;
    QString m_barcodeType;
    QString m_gradeTime;
};
