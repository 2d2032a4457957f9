#pragma once

// The reader-selection device table and the optical formulas the wizard evaluates on it.
// Lengths are whole millimetres, module sizes mil.

#include "quickselectiontypes.h"

#include <memory>
#include <vector>

class QComboBox;
class QDomElement;

class STUDIO_TOOLS_TEST_EXPORT VXQuickSelectionXml
{
public:
    VXQuickSelectionXml();
    virtual ~VXQuickSelectionXml();
    VXQuickSelectionXml(const VXQuickSelectionXml &) = delete;
    VXQuickSelectionXml &operator=(const VXQuickSelectionXml &) = delete;

    // "tool/deviceTool_quick.xml" of the barcode settings folder; false (both lists empty)
    // when it cannot be read or its root is not "tool".
    bool load();
    bool load(const QString &path);
    // The same from bytes already read.
    bool loadBytes(const QByteArray &bytes);
    void clear();

    void fillDeviceCombo(QComboBox *combo) const;
    void fillBarcodeTypeCombo(QComboBox *combo) const;

    int deviceCount() const { return int(m_devices.size()); }
    int barcodeTypeCount() const { return int(m_types.size()); }
    STRU_DEVICE_QUICK_INFO *device(int i) const { return m_devices.at(size_t(i)).get(); }
    STRU_BARCODE_TYPE_INFO *barcodeType(int i) const { return m_types.at(size_t(i)).get(); }

    // Farthest distance at which one module still covers `value` pixels.
    int calcMaxReadDistance(int width, double module, double value, double angle) const;
    // Near and far limits of the depth of field; the far one no further than cap.
    int calcNearDistance(int width, double module, double angeldistance, double distance,
                         double focus, double aperture, double coefficient) const;
    int calcFarDistance(int width, double module, double angeldistance, double distance,
                        double focus, double aperture, double coefficient, int cap) const;
    // Field-of-view length at a working distance, and the distance for a length.
    int calcFieldOfView(int distance, double angle, int offset) const;
    int calcDistanceForFieldOfView(int length, double angle) const;

    // Nearest integer, halves up; anything not finite or below 0 gives 0, and the result
    // stays inside int.
    static int rnd(double x);
    // Tangent of half the angle (degrees).
    static double halfTan(double angle);

private:
    void parseDevice(const QDomElement &e, STRU_DEVICE_QUICK_INFO *dev);
    void parseBarcodeNodes(const QDomElement &e, STRU_DEVICE_QUICK_INFO *dev);
    void parseDistanceAngles(const QDomElement &e, QList<STRU_DISTANCE_ANGLE_INFO> &list);
    void parseBarcodeTypes(const QDomElement &e);
    double depthSpan(int width, double module, double angeldistance, double distance,
                     double aperture, double coefficient, bool *ok) const;

    std::vector<std::unique_ptr<STRU_DEVICE_QUICK_INFO>> m_devices;
    std::vector<std::unique_ptr<STRU_BARCODE_TYPE_INFO>> m_types;
    const double m_milToMm;
};
