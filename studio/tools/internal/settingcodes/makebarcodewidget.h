#pragma once

// One sheet of setting codes: the fixed enter/batch/exit codes that frame it, the data codes,
// the on-screen layout (one box per code, centred, in a scroll area) and the paged layout with
// its four header lines for printers and PDF files, and the HTML form for word processors.
// Build order: setCodeType, clearCodes, beginSheet, addCode..., endSheet.

#include "settingcodeencoder.h"
#include "studio_tools_global.h"

#include <QList>
#include <QWidget>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

class STUDIO_TOOLS_TEST_EXPORT MakeBarcodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MakeBarcodeWidget(QWidget *parent = nullptr);

    bool useESetupCodes = true;
    bool withSetupCodes = false;
    bool withBatchCode = false;
    QString titleLine;
    QString commentsLine;
    QString productLine;
    QString dateLine;

    static constexpr int baseWidth = 100;
    static constexpr int captionGap = 20;
    static constexpr int setupHRatio = 4;
    static constexpr int setupVRatio = 2;
    static constexpr int setupCodeHeight = 60;

    void setCodeType(int type);
    void setRatio(int h, int v);
    void setSpacing(int s);
    void setTextOptions(bool showText, bool textOnTop);
    void clearCodes();
    void beginSheet();
    void endSheet(bool addExit);
    void addCode(const SettingCodeEntry &rendered, bool repaint = false);
    int sheetHeight() const;

    bool printSheet(QPainter &painter, QPagedPaintDevice &device) const;
    // False when a code image could not be written (the document then refers to a missing file).
    bool buildDocument(QTextDocument &doc) const;

    const QList<SettingCodeEntry> &codes() const { return m_codes; }
    // What the codes hold, in drawing order.
    QStringList codeTexts() const;
    // The box of each code on screen, in widget coordinates.
    QList<QRect> codeBoxes() const;
    // The boxes printSheet draws: page index and rectangle in device pixels.
    QList<QPair<int, QRect>> printBoxes(const QSize &page) const;
    int codeHeight() const { return m_codeHeight; }
    int hRatio() const { return m_hRatio; }
    int vRatio() const { return m_vRatio; }
    int spacing() const { return m_codeSpacing; }
    bool showText() const { return m_showText; }
    bool textOnTop() const { return m_textOnTop; }
    int captionHeight() const;
    // The sheet as its dialogs show it: 800 × 600 in a fixed scroll area that scrolls only
    // vertically; the area is returned for the caller's layout.
    static MakeBarcodeWidget *inScrollArea(QWidget *parent, QWidget **area);
    // The style sheet of the dialogs that show a sheet.
    static QString dialogStyle();
    // Where the HTML export writes its images: a folder of this user only.
    static QString wordImageDir();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QSize ratioOf(const SettingCodeEntry &e) const;
    QRect boxAt(const SettingCodeEntry &e, int top, int width) const;
    void paintCodes(QPainter &painter) const;
    void drawCode(QPainter &painter, const SettingCodeEntry &e, const QRect &box, int capH) const;

    SettingCodeEntry m_enterE, m_exitE, m_enterN, m_exitN, m_batch;
    QList<SettingCodeEntry> m_codes;
    bool m_headerAdded = false;
    bool m_footerAdded = false;
    int m_codeHeight = 60;
    int m_codeSpacing = 10;
    bool m_showText = false;
    bool m_textOnTop = false;
    int m_hRatio = 1;
    int m_vRatio = 1;
};
