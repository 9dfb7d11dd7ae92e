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
#include <QValidator>

#include <algorithm>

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
 // Takes the focus by Tab and click; Space or Return act as a click.
  explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
 signals:
  void clicked();
 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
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

// A spin box whose maximum is soft: lowering it never changes the number
// the box holds, and the number is brought into range when the user leaves
// the field, steps it, or the program sets it. A QSpinBox clamps its value
// whenever its maximum drops. No keystroke is dropped: a number out of range
// stays as typed (a QSpinBox refuses the digit that makes "500" of "50" where
// 100 is the maximum) and is capped to the range in force on leaving.
class SoftSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  // What an emptied field holds once left.
  enum class WhenEmptied { KeepsLast, Minimum };
  // The hard range bounds what the arrows reach; the soft maximum starts at
  // the hard one. At most as many digits as the hard maximum has can be typed.
  SoftSpinBox(int minimum, int hardMaximum, int value, QWidget* parent = nullptr);
  void setSoftMaximum(int maximum);
  int softMaximum() const { return softMaximum_; }
  // The number of characters the user may type (the arrows reach beyond).
  void setTypedLength(int length) { typedLength_ = length; }
  void setWhenEmptied(WhenEmptied rule) { whenEmptied_ = rule; }
  // Sets the number, brought into the soft range.
  void setValue(int value);
  // Sets the number within the hard range only, as a number the box held
  // stays when its soft maximum drops below it.
  void holdValue(int value);
  // The number as typed, unbounded; an emptied field gives what leaving it gives.
  long long typedValue() const;
  // The number the box holds once the user leaves it; while the box has the
  // focus, the typed number capped to the range in force, as leaving it does.
  int valueOnLeaving() const;
  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& position) const override;
  void fixup(QString& input) const override;

 signals:
  // The text changed, typed (also to a number out of range or none) or set.
  void numberChanged();

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int rangeMaximum() const { return std::max(softMaximum_, minimum()); }
  int leavingValue(long long typed, bool number) const;
  QString withoutAffixes(QString input) const;
  int softMaximum_;
  int typedLength_;
  WhenEmptied whenEmptied_ = WhenEmptied::KeepsLast;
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
