#pragma once

#include <QString>

// The studio's shared button and panel style sheets. Constants with %1, %2 and %3 take the
// pictures of the normal, hover and disabled state (fill them with QString::arg).

namespace VXStyle {
// Palette: accent #0c3484 (hover #1a479f), frames #dbdbdb, face #f9f9f9, panel #f0f0f0,
// disabled text #848484, hover frame #8397bf, title hover #333a41, close hover #b94024,
// green #05803f (hover #04733a): darker than the first #06b75b, on which white text was too faint
// to read (contrast 2.6).
inline const QString qssPanel = QStringLiteral(
    ".QWidget{background-color:#f0f0f0; border-radius:8px;}");
inline const QString qssTitleCloseButton = QStringLiteral(
    "QPushButton{border-style:none; border-radius:0px; background-color:transparent;  background-image:url(:/res/images/close.png);} "
    "QPushButton:hover{background-color:#b94024;}");
inline const QString qssTitleInfoButton = QStringLiteral(
    "QToolButton{border-style:none; border-radius:0px; background-color:transparent; background-image:url(:/res/images/infos.png);} "
    "QToolButton:hover{background-color:#333a41;}");
inline const QString qssTitleMaximizeButton = QStringLiteral(
    "QPushButton{border-style:none; border-radius:0px; background-color:transparent;  background-image:url(:/res/images/maximized.png);} "
    "QPushButton:hover{background-color:#333a41;}");
inline const QString qssTitleMinimizeButton = QStringLiteral(
    "QPushButton{border-style:none; border-radius:0px; background-color:transparent;  background-image:url(:/res/images/minimized.png);} "
    "QPushButton:hover{background-color:#333a41;}");
inline const QString qssTitleRestoreButton = QStringLiteral(
    "QPushButton{border-style:none; border-radius:0px; background-color:transparent;  background-image:url(:/res/images/restore.svg);} "
    "QPushButton:hover{background-color:#333a41;}");
inline const QString qssCheckableButton = QStringLiteral(
    "QPushButton{border:1px solid #dbdbdb; background-color:#f9f9f9; border-radius:6px; font-size:14px; color:#000000; padding-left:3px; padding-right:3px;} "
    "QPushButton:hover,QPushButton:checked{background-color:#0c3484; color:#ffffff;} "
    "QPushButton:disabled{background:#f9f9f9; color:#848484;}");
inline const QString qssIconButton = QStringLiteral(
    "QAbstractButton{border:none; background-color:transparent; background-image:url(%1); background-repeat:no-repeat; background-position:center;} "
    "QAbstractButton:hover{background-image:url(%2);} "
    "QAbstractButton:disabled{background-image:url(%3);}");
inline const QString qssOutlineButton = QStringLiteral(
    "QPushButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#f9f9f9; font-size:14px; color:#000000; padding-left:3px; padding-right:3px;} "
    "QPushButton:hover,QPushButton:checked{border:1px solid #8397bf; color:#0c3484;} "
    "QPushButton:disabled{color:#dbdbdb;}");
inline const QString qssGreenButton = QStringLiteral(
    "QPushButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#05803f; font-size:14px; color:#ffffff;} "
    "QPushButton:hover,QPushButton:checked{background-color:#04733a;} "
    "QPushButton:focus{font-weight:normal;} "
    "QPushButton:disabled{background:#f9f9f9; color:#848484;}");
inline const QString qssHoverOutlineButton = QStringLiteral(
    "QAbstractButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#f9f9f9; font-size:14px; color:#000000;} "
    "QAbstractButton:hover{border:1px solid #0c3484; color:#0c3484;}");
inline const QString qssButton = QStringLiteral(
    "QPushButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#f9f9f9; font-size:14px; color:#000000;} "
    "QPushButton:hover,QPushButton:checked{background-color:#0c3484; color:#ffffff;} "
    "QPushButton:disabled{background:#f9f9f9; color:#848484;}");
inline const QString qssTabSelectorButton = QStringLiteral(
    "QPushButton{font-size:14px; background-color:transparent; border-radius:0px; border:0px solid #0c3484; color:#000000;} "
    "QPushButton:disabled{font-weight:bold; color:#0c3484; border-bottom-width:2px;}");
inline const QString qssMenuToolButton = QStringLiteral(
    "QToolButton{background-color:#f0f0f0; border:none; color:#0c3484; "
    "text-align:left; padding-left:5px; border-radius:6px;} "
    "QToolButton:hover,QToolButton:checked{background-color:#0c3484; color:#ffffff;} "
    "QToolButton:disabled{color:#848484;} "
    "QToolButton::menu-indicator{image:None;}");
inline const QString qssPrimaryButton = QStringLiteral(
    "QPushButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#0c3484; font-size:14px; color:#ffffff;} "
    "QPushButton:hover,QPushButton:checked{background-color:#1a479f;} "
    "QPushButton:focus{font-weight:normal;} "
    "QPushButton:disabled{background:#f9f9f9; color:#848484;}");
inline const QString qssHoverFillButton = QStringLiteral(
    "QAbstractButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#f9f9f9; font-size:14px; color:#000000;} "
    "QAbstractButton:hover{background-color:#0c3484; color:#ffffff;}");
inline const QString qssFramedIconButton = QStringLiteral(
    "QAbstractButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#f9f9f9;  background-image:url(%1); background-repeat:no-repeat; background-position:center;} "
    "QAbstractButton:hover,QPushButton:checked{border:1px solid #8397bf; background-image:url(%2);} "
    "QAbstractButton:disabled{background-image:url(%3);}");
} // namespace VXStyle

using namespace VXStyle;
