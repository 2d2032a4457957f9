/*
 * Holds the open project's settings and derives every project path from them. setProjectPath() or
 * open() fixes the parent folder, projectDir() appends the project name, and typeDir() appends a
 * folder chosen by the training type; the other path methods build on these two. An unknown
 * training type makes typeDir() empty, and the paths below it pass that on as an empty string. The
 * same state feeds the annotation JSON and the default parameter file that TrainStart later reads.
 */
#include "trainprojectinfo.h"

#include "trainimagelist.h"
#include "trainingfiles.h"
#include "traintypelist.h"
#include "vxsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

TrainProjectInfo *TrainProjectInfo::instance()
{
    // Created once, thread-safe (a function-local static), never destroyed.
    static TrainProjectInfo *const one = new TrainProjectInfo;
    return one;
}

void TrainProjectInfo::setProjectPath(const QString &path)
{
    // Stored with forward slashes and a trailing one, so "D:\work" becomes "D:/work/" and names
    // can be appended directly.
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    m_projectPath = p;
}

void TrainProjectInfo::setModelPath(const QString &path)
{
    m_modelPath = path;
    if (!m_modelPath.endsWith(QLatin1Char('/')))
        m_modelPath += QLatin1Char('/');
}

QString TrainProjectInfo::projectDir() const
{
    // With path "D:/work/" and name "demo" this gives "D:/work/demo/", the root of all other
    // project files.
    QString base = m_projectPath;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + m_projectName + QLatin1Char('/');
}

QString TrainProjectInfo::projectFilePath() const
{
    // The project file has the same name as its folder, as in "D:/work/demo/demo"; open() relies
    // on this to find it from the folder alone.
    return projectDir() + m_projectName;
}

QString TrainProjectInfo::imageListPath() const
{
    return projectDir() + QStringLiteral("imagelist");
}

QString TrainProjectInfo::labelColorListPath() const
{
    return projectDir() + QStringLiteral("labelColorList");
}

bool TrainProjectInfo::save()
{
    // open() refuses a file that lacks projectName, device or trainType, so these keys have to
    // stay in step with it.
    QJsonObject o;
    o.insert(QStringLiteral("projectName"), m_projectName);
    o.insert(QStringLiteral("device"), m_device);
    o.insert(QStringLiteral("trainType"), m_trainType);
    o.insert(QStringLiteral("dataEnhanceResultPath"), m_dataEnhanceResultPath);
    if (!TrainingFiles::writeJson(projectFilePath(), QJsonDocument(o)))
        return false;
    m_isNewProject = true;
    return true;
}

bool TrainProjectInfo::open(const QString &folder)
{
    // The folder alone identifies the project: "D:\work\demo\" becomes "D:/work/demo", the last
    // slash is at index 7, and the split gives the name "demo" and the parent "D:/work/". Name and
    // parent are set before the file is read.
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    m_projectName = path.mid(cut + 1);
    m_projectPath = path.left(cut + 1);

    QString text;
    if (!TrainingFiles::readText(path + QLatin1Char('/') + m_projectName, &text))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // The stored name must equal the folder name, so a project whose folder was renamed on disk
    // does not open.
    if (!o.contains(QStringLiteral("projectName"))
        || o.value(QStringLiteral("projectName")).toString() != m_projectName)
        return false;
    // This key is optional, unlike device and trainType below, whose absence makes the open fail.
    if (o.contains(QStringLiteral("dataEnhanceResultPath")))
        m_dataEnhanceResultPath = o.value(QStringLiteral("dataEnhanceResultPath")).toString();
    if (!o.contains(QStringLiteral("device")))
        return false;
    m_device = o.value(QStringLiteral("device")).toString();
    if (!o.contains(QStringLiteral("trainType")))
        return false;
    m_trainType = o.value(QStringLiteral("trainType")).toString();
    m_isNewProject = false;
    return true;
}

QString TrainProjectInfo::typeFolderName(const QString &trainType)
{
    // These names are part of the layout on disk; changing one would cut existing projects off
    // from their parameters and labels. An unlisted type returns an empty string, which callers
    // treat as having no folder.
    if (trainType == QLatin1String("IMAGE_CLASSIFICATION"))
        return QStringLiteral("classification");
    if (trainType == QLatin1String("OBJECT_DETECTION"))
        return QStringLiteral("objectDetection");
    if (trainType == QLatin1String("ROTATED_OBJ_DETECTION"))
        return QStringLiteral("rotatedObjDetection");
    return QString();
}

QString TrainProjectInfo::typeDir() const
{
    // The empty check comes before the path is built; otherwise an unknown type would resolve to
    // the project folder itself and mix its files with the project's own.
    const QString folder = typeFolderName(m_trainType);
    if (folder.isEmpty())
        return QString();
    const QString dir = projectDir() + folder + QLatin1Char('/');
    // The folder is ensured on each call, so asking for a path also touches the disk although the
    // method is const.
    TrainingFiles::ensureDir(dir);
    return dir;
}

QString TrainProjectInfo::modelDir() const
{
    // The path comes from setModelPath(), which TrainStart::readParamFile() calls with the
    // modelPath of the parameter file.
    TrainingFiles::ensureDir(m_modelPath);
    return m_modelPath;
}

QString TrainProjectInfo::dataEnhanceFilePath() const
{
    const QString type = typeDir();
    if (type.isEmpty())
        return QString();
    // Only the folder is ensured; the file "dataenhance" inside it has the same name and is left
    // to whoever writes it.
    TrainingFiles::ensureDir(type + QStringLiteral("dataenhance"));
    return type + QStringLiteral("dataenhance/dataenhance");
}

QString TrainProjectInfo::dataEnhanceImageListPath() const
{
    const QString type = typeDir();
    if (type.isEmpty())
        return QString();
    TrainingFiles::ensureDir(type + QStringLiteral("dataenhance"));
    return type + QStringLiteral("dataenhance/imagelist");
}

QString TrainProjectInfo::paramFilePath() const
{
    const QString type = typeDir();
    // For an OBJECT_DETECTION project "demo" this is "D:/work/demo/objectDetection/param", so each
    // training type keeps its own parameters.
    return type.isEmpty() ? QString() : type + QStringLiteral("param");
}

QString TrainProjectInfo::imageRoiLabelDir() const
{
    const QString type = typeDir();
    if (type.isEmpty())
        return QString();
    // The trailing slash matters: TrainRoiLabelStore appends bare file names to this result.
    const QString dir = type + QStringLiteral("imageRoiLabel/");
    TrainingFiles::ensureDir(dir);
    return dir;
}

QString TrainProjectInfo::trainTaskName() const
{
    // Empty when the training type is not in the list read by TrainTypeList.
    return TrainTypeList::instance()->taskNameOf(m_trainType);
}

QByteArray TrainProjectInfo::annotationJson(const QString &imagePath) const
{
    if (imagePath.isEmpty())
        return QByteArray();
    QJsonObject o;
    o.insert(QStringLiteral("version"), QStringLiteral("1.11.001"));
    o.insert(QStringLiteral("flags"), QJsonObject());
    // The header is enough for the size; the pixels are not needed.
    QImageReader reader(imagePath);
    const QSize size = reader.size();
    // An unreadable image, or a format that does not report its size, leaves both keys out instead
    // of writing invalid numbers.
    if (size.isValid()) {
        o.insert(QStringLiteral("imageWidth"), size.width());
        o.insert(QStringLiteral("imageHeight"), size.height());
    }
    // Only the file name is stored, so "D:/img/a.png" becomes "a.png" and the JSON does not depend
    // on the image's folder.
    o.insert(QStringLiteral("imagePath"), QFileInfo(imagePath).fileName());
    // An explicit null: the pixels are not embedded, and the image is found by its name.
    o.insert(QStringLiteral("imageData"), QJsonValue::Null);
    // Classification carries one label for the whole image, detection a list of shapes. Any other
    // type gets neither key.
    if (m_trainType == QLatin1String("IMAGE_CLASSIFICATION")) {
        o.insert(QStringLiteral("imageLabel"), TrainImageList::instance()->labelOf(imagePath));
    } else if (m_trainType == QLatin1String("OBJECT_DETECTION")
               || m_trainType == QLatin1String("ROTATED_OBJ_DETECTION")) {
        // m_shapes is a callback that may be unset; the key is then still written, with an empty
        // array.
        o.insert(QStringLiteral("shapes"), m_shapes ? m_shapes(imagePath) : QJsonArray());
    }
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool TrainProjectInfo::writeDefaultParams() const
{
    const QString path = paramFilePath();
    if (path.isEmpty())
        return false;
    // The model folder comes from the settings, or from the user's Documents folder while that
    // setting is empty.
    QString modelPath = VXSettings::instance()->value(QStringLiteral("trainResult"),
                                                      QStringLiteral("training")).toString();
    if (modelPath.isEmpty())
        modelPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QJsonObject o;
    // This trainType belongs to the parameter file and is unrelated to the project's own
    // trainType, which selects the folder.
    o.insert(QStringLiteral("trainType"), QStringLiteral("cloud"));
    o.insert(QStringLiteral("trainRound"), 300);
    o.insert(QStringLiteral("trainRate"), 0.01);
    o.insert(QStringLiteral("width"), 640);
    // 0 is only a starting value: TrainStart replaces it with the first listed model when the
    // server does not list 0.
    o.insert(QStringLiteral("trainModel"), 0);
    o.insert(QStringLiteral("height"), 640);
    o.insert(QStringLiteral("batchSize"), 8);
    o.insert(QStringLiteral("modelPath"), modelPath);
    return TrainingFiles::writeJson(path, QJsonDocument(o));
}
