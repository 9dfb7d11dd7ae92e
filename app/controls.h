// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the window's controls and the helpers that make them: the
// colours, the cream fields, labels with a buddy, hints, and the value a
// spin box holds as typed.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "app/widgets.h"

namespace tovrin {

// Colours of the window. Each background comes with the text colour that
// reads on it, whatever the palette of the desktop.
inline constexpr QRgb kCream = qRgb(255, 251, 240);
inline constexpr QRgb kSkyBlue = qRgb(166, 202, 240);
inline constexpr QRgb kLime = qRgb(0, 255, 0);
inline constexpr QRgb kFuchsia = qRgb(255, 0, 255);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kNavy = qRgb(0, 0, 128);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
// Text colours that read at 4.5:1 or better (WCAG AA): the red of a stop and
// the grey of what the run leaves or does not reach on the light grounds, and
// the red of a stop on a dark window.
inline constexpr QRgb kStopRed = qRgb(192, 0, 0);
inline constexpr QRgb kStopRedOnDark = qRgb(255, 138, 128);
inline constexpr QRgb kPassedGrey = qRgb(96, 96, 96);
// What the edge of a check box is drawn from.
inline constexpr QRgb kEdgeGrey = qRgb(128, 128, 128);

// The contrast of two colours as WCAG 2 measures it, 1 to 21.
double ContrastRatio(QRgb a, QRgb b);
// The red of a stop that reads on this background.
QRgb StopRedOn(QRgb background);
// Black or white, whichever reads better on this background.
QRgb TextColourOn(QRgb background);
// Makes the widget's ground this colour (all of them light) with black text;
// selected text takes black or white, whichever reads on the highlight.
void SetBackground(QWidget* widget, QRgb colour);
// The box of a check box or the circle of a radio button in cream with a
// black mark and a dark grey edge, so that it stands out of a dark page as
// of a light one (a dark palette draws it in its dark field colour on the
// dark page, and a light one with a pale edge on the pale page).
void SetIndicatorColours(QWidget* button);
QRgb Background(const QWidget* widget);

// Reads a spin box as the integer its text holds now, unbounded; an emptied
// field reads as leaving it leaves it (the value as typed, before it is capped).
long long SpinValue(const SoftSpinBox* spin);

// The control's tool tip and status bar hint.
void Hint(QWidget* widget, const QString& text);
// A label whose mnemonic focuses its buddy.
QLabel* MakeLabel(const QString& caption, QWidget* buddy);
// Cream fields.
QLineEdit* MakeEdit();
SoftSpinBox* MakeSoftSpin(int minimum, int maximum, int value);
// An editable combo box whose typed text is never added as an item.
QComboBox* MakeCombo();
// Without a hint the box takes the one of the page around it.
QCheckBox* MakeCheck(const QString& caption, const QString& hint = QString());
QFont Bold(QFont font);
// Navy and underlined on cream, so the link reads on a dark page too.
void MakeLink(QLabel* label);

}  // namespace tovrin
