// Small widgets of the main window: labels that act as links, surfaces that
// report double clicks, a spin box with a soft maximum and the status
// bar's panels.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace tovrin {

// A label that reacts to clicks and double clicks, like a link.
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
