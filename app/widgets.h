// SPDX-License-Identifier: GPL-3.0-or-later
// Small widgets of the main window: labels that act as links, surfaces that
// report double clicks, a spin box with a soft maximum and the status
// bar's panels.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QSpinBox>

namespace tovrin {

// A label that reacts to clicks and double clicks, like a link.
// A bar in the highlight colour along the lower edge of a tab bar's active
// tab, so that it stands out of the row in any palette and style; it follows
// the tab bar's current tab and size.
class ActiveTabMark : public QWidget {
  Q_OBJECT
 public:
  explicit ActiveTabMark(QTabBar* tabs);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  QTabBar* tabs_;
};

class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();
 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A group box that reports a double click on its surface.
class DoubleClickGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  using QGroupBox::QGroupBox;
 signals:
  void doubleClicked();
 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A panel that reports a double click on its surface.
class DoubleClickFrame : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;
 signals:
  void doubleClicked();
 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The number a spin box holds once the user leaves it: the typed number when
// it is one in range, else the box keeps its last number.
int ValueOnLeaving(const QSpinBox* spin);

// A spin box whose maximum is soft: lowering it never changes the number
// the box holds, the user may type any number of digits, and the number is
// brought into range when the user leaves the field, steps it, or the
// program sets it. A QSpinBox clamps its value whenever its maximum drops.
class SoftSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  // The hard range bounds what can be typed; the soft maximum starts at the hard one.
  SoftSpinBox(int minimum, int hardMaximum, int value, QWidget* parent = nullptr);
  void setSoftMaximum(int maximum);
  int softMaximum() const { return softMaximum_; }
  // Sets the number, brought into the soft range.
  void setValue(int value);
  // Sets the number within the hard range only, as a number the box held
  // stays when its soft maximum drops below it.
  void holdValue(int value);
  // The number the box holds once the user leaves it: the typed number, or
  // the last one when the text is none; while the box has the focus, also
  // brought down to the soft maximum, as leaving it does.
  int valueOnLeaving() const;
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int softMaximum_;
};

// A panel of the status bar: a sunken frame of a preferred width whose text
// is cut with "…" when the panel is narrower than the text.
class StatusPanel : public QLabel {
  Q_OBJECT
 public:
  // The four panels of the window's status bar, from left to right: the
  // hint of the control under the mouse (and a run's notes), the word
  // "Umbenannt:", the count of the last run or undo, and the page's example
  // or the name given last.
  enum Place { Hint, CountLabel, Count, Example, kPlaces };
  StatusPanel(int preferredWidth, int minimumWidth, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // A text cut to the panel's width shows whole as the panel's tool tip.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextArea() const;
  int preferredWidth_;
  int minimumWidth_;
};

}  // namespace tovrin
