#pragma once

#include "studio_imageview_graphics_global.h"

// The chooser of the text lines drawn under each decoded code: one check box per result field
// the reader reports in its "IMGCIQ" answer (all nine when it has none) and select-all.
// Calling order: construct, one of the loaders, exec(); on accept read selectedFields().

#include "barcodeinfofields.h"
#include "wdialogex.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QListWidget;
class VXDeviceCommand;
class VXDeviceContext;

// The display text of a field letter of BarcodeInfoFields ("T", "P", ... "G"): the translated
// text key, "PPM" as written, empty for any other letter.
STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT QString barcodeFieldLabel(const QString &letter);

class STUDIO_IMAGEVIEW_GRAPHICS_EXPORT SetBarcodeInfoFieldDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit SetBarcodeInfoFieldDlg(QWidget *parent = nullptr);
    ~SetBarcodeInfoFieldDlg() override;

    // Rows for the fields the reader reports, ticked as in current. False, with no rows, when
    // there is no command model.
    bool loadFields(QPointer<VXDeviceCommand> command, const BarcodeInfoFields &current);
    // loadFields with the model of the device of context, a barcode edit frame's; false with
    // no rows when there is no such context, connector or model.
    bool loadCurrentDeviceFields(const BarcodeInfoFields &current, const VXDeviceContext *context);

    // The choice given to the loader with each row's tick copied into its own flag: fields
    // without a row keep their value, so an empty list changes nothing. reserved is false.
    BarcodeInfoFields selectedFields() const;

    // The field letters of the rows, in order.
    QStringList rowLetters() const;
    QCheckBox *fieldBox(const QString &letter) const;
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QListWidget *fieldList() const { return m_list; }

protected slots:
    void anyChecked();

private:
    void initUi();
    void addRow(const QString &letter, bool checked);
    QCheckBox *rowBox(int row) const;

    QCheckBox *m_selectAll = nullptr;
    QListWidget *m_list = nullptr;
    BarcodeInfoFields m_base;
};
