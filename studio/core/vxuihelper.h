#pragma once

#include "studio_core_global.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QAbstractButton;
class QComboBox;
class QDomNode;
class QFont;
class QLabel;
class QLayout;
class QLineEdit;
class QPainter;
class QPixmap;
class QPoint;
class QWidget;
class PushButtonEx;
class ToolButtonEx;

// Shared static helpers of the studio; never instantiated.
class STUDIO_CORE_EXPORT VXUIHelper
{
public:
    VXUIHelper() = delete;

    // Settings and fonts.
    static QString defaultFontFamily();

    // Logging housekeeping: deletes files older than the given days below the folder.
    static void deleteFiles(const QString &path, int days);

    // Bytes and texts.
    static QString bytesToNumberText(const QByteArray &bytes, int base, int fieldWidth);
    static QString bytesToDisplayText(const QByteArray &bytes, int mode);
    static QByteArray textToBytesByMode(const QString &text, int mode);
    static QString hexToText(const QString &hex);
    static QByteArray hexTextToBytes(const QString &text);
    static QString removeNonHexChars(const QString &text);
    static QString bytesToDecodedText(const QByteArray &bytes, bool escapeControlChars);
    static QString bytesToEscapedText(const QByteArray &bytes, bool keepLineBreaks);
    static QString charDisplayName(int code);
    // Characters as a message names them: each printable one as itself, any other (a control
    // character, half of a surrogate pair) as its code, "U+DC01".
    static QString charactersForMessage(const QString &characters);
    static const QMap<int, QString> &controlCharNames();
    static bool isDigitsOnly(const QString &text);

    // Key/value payload and little-endian integers.
    static bool appendLengthPrefixedUtf8(QByteArray &buffer, const QString &key,
                                         const QString &value);
    static bool appendLengthPrefixedField(QByteArray &buffer, const QString &key,
                                          const QByteArray &value);
    static QMap<QString, QByteArray> parseNamedFields(const QByteArray &payload);
    static QByteArray int32ToBytesLE(int value);
    static QByteArray int16ToBytesLE(int value);
    static int bytesToInt32(const QByteArray &bytes);
    static int bytesToInt16(const QByteArray &bytes);

    // Image files.
    static bool checkImageDamaged(const QString &filePath);
    static QString imageTypeOf(const QByteArray &bytes);

    // XML fragments.
    static bool appendXmlFragment(QDomNode &parent, const QString &xml);
    static bool findChildElement(const QDomNode &parent, const QString &name, QString &text);

    // Widgets and screens.
    static QRect availableGeometry(bool available = true);
    static int availableScreenWidth();
    static int availableScreenHeight();
    static void moveInsideScreen(QWidget *widget);
    static void adjustComboPopupWidth(QComboBox *combo);
    static void setFixedWidthByText(QWidget *widget, const QString &text, const QFont &font,
                                    int extraWidth = 0, int minimumWidth = 0);
    static void setButtonTextMinSize(QAbstractButton *button, const QString &text,
                                     int minimumWidth, int minimumHeight, const QSize &padding);
    static void fitLabelToText(QLabel *label, const QString &text);
    static bool elideLabelText(QLabel *label, int width, bool force = false);
    static QWidget *createLabeledRow(const QString &labelText, QWidget *editor, int labelWidth);
    // Built with the UI kit's buttons (studio_uikit), so the core does not depend on them.
    static ToolButtonEx *createIconToolButton(const QString &objectName, const QString &text,
                                              const QString &iconPath,
                                              const QString &hoverIconPath);
    static void setupIconButton(PushButtonEx *button, const QString &styleSheet,
                                const QString &toolTip, const QString &normalIcon,
                                const QString &hoverIcon, const QString &disabledIcon);
    static void setupIconTextButton(PushButtonEx *button, const QString &styleSheet,
                                    const QString &text, const QString &normalIcon,
                                    const QString &hoverIcon, const QString &disabledIcon);
    static void setupImageButton(QAbstractButton *button, const QString &styleTemplate,
                                 const QString &normalImage, const QString &hoverImage,
                                 const QString &toolTip = QString(),
                                 const QString &disabledImage = QString());
    static bool loadPixmapToLabel(QLabel *label, const QString &imagePath);
    static QPixmap iconWithBadge(const QString &basePath, const QString &badgePath);
    static bool setScaledPixmap(QLabel *label, const QString &basePath, const QString &badgePath);
    static void runStateIcon(QPainter *painter, const QPoint &topLeft, bool ok, const QSize &size);
    static void setMovableFrameless(QWidget *widget, bool toolWindow = false,
                                    bool stayOnTop = false, bool minMaxButtons = false);
    static void clearLayoutWidget(QLayout *layout);
    static void clearWidgetLayout(QWidget *widget);
    static void setFileNameValidator(QLineEdit *edit);
    static void setNoLeadingSpaceValidator(QLineEdit *edit);
    static void nonBlockingWait(int milliseconds, const bool *stop1 = nullptr,
                                const bool *stop2 = nullptr);
    // The same over flags another thread sets.
    static void nonBlockingWait(int milliseconds, const std::atomic<bool> *stop1,
                                const std::atomic<bool> *stop2 = nullptr);
    static void repaintNow(QWidget *widget);
    static bool openLocalFile(const QString &filePath);
    static bool openUrl(const QString &url);

    // File dialogs and small shared functions. Kinds: "openfile", "openfiles", "savefile",
    // "opendir" and "opendirs" (several folders at once, in Qt's own dialog; starts in the
    // home folder unless told).
    static QStringList showFileDialog(const QString &kind, const QString &caption,
                                      const QString &filter, QWidget *parent = nullptr,
                                      const QString &startFolder = QString());
    static QString lastFolder(const QString &startFolder, const QString &key,
                              const QString &group);
    static void saveLastFolder(const QString &chosenPath, const QString &startFolder);
    static void openAndReadFile(const QString &caption, const QString &filter,
                                const std::function<void(const QString &, const QByteArray &)> &callback,
                                QWidget *parent = nullptr, const QString &startFolder = QString());
    static QString saveTextFile(const QString &caption, const QString &text, const QString &path,
                                const QString &filter, const QString &suffix,
                                QWidget *parent = nullptr, const QString &folder = QString());
    static QString saveFileWithDialog(const QString &caption, const QByteArray &bytes,
                                      const QString &path, const QString &filter,
                                      const QString &suffix, QWidget *parent = nullptr,
                                      const QString &folder = QString());
    // Writes the whole file or nothing: a failed write leaves an old file as it was.
    static bool writeFileAtomically(const QString &path, const QByteArray &bytes, bool text = false);
    static bool isDirWritable(const QString &folder);
    // Makes sure a folder exists, parents included. A relative path is taken under the data
    // folder (an installed studio cannot write its own folder); absolute, when given, gets
    // the path used. The caller's text is left as it is.
    static bool resourcePath(const QString &folder, QString *absolute = nullptr);
    static bool ensureDir(const QString &folder);
    static QString currentDateTimeText(bool date = true, bool time = true, bool msec = false);
    static QString getRandString(int length);
    static QString createUuid();
    static double normalizeAngle(double angle);
    static int firstUnusedNumber(int start, const QList<int> &used);
    static bool ipGreaterThan(const QString &first, const QString &second);

    // Test seam: replaces the file dialogs; gets kind and proposed path, returns the paths.
    using DialogHook = std::function<QStringList(const QString &kind, const QString &proposed)>;
    static void setDialogHook(const DialogHook &hook);
};
