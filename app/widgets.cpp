// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets.h"

#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace tovrin {

ActiveTabMark::ActiveTabMark(QTabBar* tabs) : QWidget(tabs), tabs_(tabs) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
  setPalette(colours);
  tabs->installEventFilter(this);
  connect(tabs, &QTabBar::currentChanged, this, &ActiveTabMark::Place);
  Place();
}

bool ActiveTabMark::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabs_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
                           event->type() == QEvent::Show)) {
    QMetaObject::invokeMethod(this, &ActiveTabMark::Place, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

void ActiveTabMark::Place() {
  const int current = tabs_->currentIndex();
  if (current < 0) {
    hide();
    return;
  }
  const QRect tab = tabs_->tabRect(current);
  const int thickness = std::max(3, tab.height() / 8);
  setGeometry(tab.left() + 2, tab.bottom() - thickness + 1, std::max(0, tab.width() - 4), thickness);
  show();
  raise();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

// Both take the double click, so it does not reach the window as well.
void DoubleClickGroupBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QGroupBox::mouseDoubleClickEvent(event);
  event->accept();
  emit doubleClicked();
}

void DoubleClickFrame::mouseDoubleClickEvent(QMouseEvent* event) {
  QFrame::mouseDoubleClickEvent(event);
  event->accept();
  emit doubleClicked();
}

int ValueOnLeaving(const QSpinBox* spin) {
  bool ok = false;
  const int typed = spin->cleanText().trimmed().toInt(&ok);
  return ok && typed >= spin->minimum() && typed <= spin->maximum() ? typed : spin->value();
}

SoftSpinBox::SoftSpinBox(int minimum, int hardMaximum, int value, QWidget* parent)
    : QSpinBox(parent), softMaximum_(hardMaximum) {
  setRange(minimum, hardMaximum);
  setValue(value);
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
    if (QSpinBox::value() > softMaximum_) QSpinBox::setValue(softMaximum_);
  });
}

void SoftSpinBox::setSoftMaximum(int soft) { softMaximum_ = std::clamp(soft, minimum(), maximum()); }

void SoftSpinBox::setValue(int value) { QSpinBox::setValue(std::min(value, softMaximum_)); }

void SoftSpinBox::holdValue(int value) { QSpinBox::setValue(value); }

int SoftSpinBox::valueOnLeaving() const {
  const int typed = ValueOnLeaving(this);
  return hasFocus() ? std::min(typed, std::max(softMaximum_, minimum())) : typed;
}

void SoftSpinBox::stepBy(int steps) {
  QSpinBox::setValue(std::clamp(value() + steps, minimum(), std::max(softMaximum_, minimum())));
  selectAll();
}

QAbstractSpinBox::StepEnabled SoftSpinBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() > minimum()) enabled |= StepDownEnabled;
  if (value() < softMaximum_) enabled |= StepUpEnabled;
  return enabled;
}

StatusPanel::StatusPanel(int preferredWidth, int minimumWidth, QWidget* parent)
    : QLabel(parent), preferredWidth_(preferredWidth), minimumWidth_(minimumWidth) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setTextFormat(Qt::PlainText);
  setMaximumWidth(preferredWidth);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize StatusPanel::sizeHint() const {
  return QSize(preferredWidth_, QLabel::sizeHint().height());
}

QSize StatusPanel::minimumSizeHint() const {
  return QSize(minimumWidth_, QLabel::minimumSizeHint().height());
}

QRect StatusPanel::TextArea() const { return contentsRect().adjusted(3, 0, -3, 0); }

bool StatusPanel::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QLabel::event(event);
  // A long preview, such as the error of a regular expression, reads whole here.
  if (fontMetrics().horizontalAdvance(text()) > TextArea().width()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
  } else {
    QToolTip::hideText();
  }
  return true;
}

void StatusPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect area = TextArea();
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

}  // namespace tovrin
