/*
 * Builds the dialog from small row helpers, one for each kind of row, and offers the version and
 * build texts as static functions that can be read without creating the dialog.
 */
#pragma once

#include "studio_mainwindow_global.h"

// Version, documents, web sites, support contacts and the legal notice.

#include "wdialogex.h"

class QLabel;

class STUDIO_MAINWINDOW_TEST_EXPORT AboutDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget *parent = nullptr);

    static QString version() { return QStringLiteral("V2.03.006.4"); }
    static QString build() { return QStringLiteral("Build260820"); }

private:
    QLabel *createLinkRow(const QString &label, const QString &address);
    QLabel *createInfoRow(const QString &label, const QString &value);
    QWidget *createSeparator();
    // Takes keys as C strings, unlike the two helpers above.
    QLabel *createDocumentRow(const char *labelKey, const char *linkKey, const char *fileKey, const char *href);
};
