#pragma once
#include "studio_training_global.h"

#include "vxannotationproject.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <functional>

// The open training project: its fields and every folder and file of it. One per process;
// opening or creating another project overwrites the fields.
class STUDIO_TRAINING_TEST_EXPORT TrainProjectInfo : public VXAnnotationProject
{
public:
    static TrainProjectInfo *instance();

    QString projectName() const { return m_projectName; }
    QString device() const { return m_device; }
    QString trainType() const override { return m_trainType; }
    QString projectPath() const { return m_projectPath; }
    bool isNewProject() const override { return m_isNewProject; }
    QString datasetMd5() const { return m_datasetMd5; }
    QString modelPath() const { return m_modelPath; }
    int taskId() const { return m_taskId; }
    QString dataEnhanceResultPath() const { return m_dataEnhanceResultPath; }

    void setProjectName(const QString &name) { m_projectName = name; }
    void setDevice(const QString &device) { m_device = device; }
    void setTrainType(const QString &type) { m_trainType = type; }
    // "\" becomes "/", and a "/" is appended when missing.
    void setProjectPath(const QString &path);
    void setDatasetMd5(const QString &md5) { m_datasetMd5 = md5; }
    void setTaskId(int id) { m_taskId = id; }
    void setDataEnhanceResultPath(const QString &path) { m_dataEnhanceResultPath = path; }
    // Separators kept; a "/" appended when missing.
    void setModelPath(const QString &path);

    bool open(const QString &folder);
    // Writes the project file; isNewProject becomes true when that succeeded.
    bool save();

    QString projectDir() const;
    QString projectFilePath() const;
    QString modelDir() const;
    // Empty for a type without a folder (OCR annotation); created when missing.
    QString typeDir() const;
    QString dataEnhanceFilePath() const;
    QString dataEnhanceImageListPath() const;
    QString paramFilePath() const;
    QString imageRoiLabelDir() const;
    QString imageListPath() const;
    QString labelColorListPath() const;

    QString trainTaskName() const;

    // The LabelMe-style annotation document of one image, UTF-8 JSON.
    QByteArray annotationJson(const QString &imagePath) const;
    bool writeDefaultParams() const;

    // Where "shapes" of detection projects come from (the ROI graphics store of the
    // workbench); without one they are empty.
    using ShapesSource = std::function<QJsonArray(const QString &imagePath)>;
    void setShapesSource(const ShapesSource &source) { m_shapes = source; }

    static QString typeFolderName(const QString &trainType);

private:
    TrainProjectInfo() = default;

    QString m_projectName;
    QString m_device;
    QString m_trainType;
    QString m_projectPath;
    bool m_isNewProject = false;
    QString m_datasetMd5;
    QString m_modelPath;
    int m_taskId = 0;
    QString m_dataEnhanceResultPath;
    ShapesSource m_shapes;
};
