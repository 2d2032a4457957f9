#pragma once

// The choice between auto and point focus, and the full-picture dialog in which the user
// clicks the point to focus on.

#include "studio_barcode_global.h"
#include "wdialogex.h"

#include <QDialog>
#include <QPixmap>

class QCheckBox;

class STUDIO_BARCODE_TEST_EXPORT AutoFocusSettingDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit AutoFocusSettingDlg(QWidget *parent = nullptr);
    // Ends with 10 (auto focus) or 11 (point focus).
    void init(bool showAlternate);
    QCheckBox *alternateBox() const { return m_alternate; }

private:
    void choose(int result);
    QCheckBox *m_alternate = nullptr;
};

class STUDIO_BARCODE_TEST_EXPORT SelectPointFocusDlg : public QDialog
{
    Q_OBJECT
public:
    SelectPointFocusDlg(int imageWidth, int imageHeight, const QPixmap &pixmap, QWidget *parent = nullptr);
    int pointX() const { return m_pointX; }
    int pointY() const { return m_pointY; }
    QRect imageRect() const { return m_imageRect; }
    // The picture place for the dialog's current size (what painting uses).
    void layoutImage();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QPixmap m_pixmap;
    QRect m_imageRect;
    int m_imageWidth = 1920, m_imageHeight = 1280;
    int m_pointX = 0, m_pointY = 0;
};
