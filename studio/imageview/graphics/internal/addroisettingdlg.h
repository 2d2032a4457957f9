#pragma once

#include "studio_imageview_graphics_global.h"

#include "wdialogex.h"

#include <QSize>
#include <QVariantMap>

class QLabel;
class QSpinBox;

// Asks for a regular grid of code areas: counts across and down, the gaps between the areas
// and the margins to the image border, all in image pixels. It lays no areas itself: every
// accepted OK reports the values through settingChanged and the dialog stays open, so the
// user can try several grids and leaves with Close.
class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT AddROISettingDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit AddROISettingDlg(QWidget *parent = nullptr);
    ~AddROISettingDlg() override;

    // "resolution" (QSize, the image) and "maxcount" (int) are required; "devResolution"
    // (QSize, the reader's own image) is only shown. False and nothing changed without them.
    bool setSettings(const QVariantMap &settings);

    // True when the grid fits: col x row within the limit (none when 0 or less) and, across,
    // the col - 1 gaps, both margins and at least one pixel per column within the width; down
    // likewise.
    static bool gridFits(const QVariantMap &grid, const QSize &resolution, int maxAreaCount);

    QSize resolution() const { return m_resolution; }
    int maxAreaCount() const { return m_maxAreaCount; }

signals:
    void settingChanged(QVariantMap settings);

protected:
    bool onOk() override;

private:
    QVariantMap currentGrid() const;

    QSize m_resolution = QSize(-1, -1);
    int m_maxAreaCount = 0;
    QLabel *m_resolutionLabel = nullptr;
    QLabel *m_maxCountLabel = nullptr;
    QSpinBox *m_xCountSpin = nullptr;
    QSpinBox *m_yCountSpin = nullptr;
    QSpinBox *m_xSpacingSpin = nullptr;
    QSpinBox *m_ySpacingSpin = nullptr;
    QSpinBox *m_topSpacingSpin = nullptr;
    QSpinBox *m_bottomSpacingSpin = nullptr;
    QSpinBox *m_leftSpacingSpin = nullptr;
    QSpinBox *m_rightSpacingSpin = nullptr;
};
