// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QLineEdit>
#include <QToolTip>

#include <algorithm>
#include <optional>

namespace tovrin {

// Turns Qt events into what the window needs from its small widgets: key, mouse and double-click
// events become signals, a bar is laid over the current tab, and status texts are painted cut to
// their width. The largest part is the spin box, which keeps two upper bounds: QSpinBox enforces
// the hard one, while the soft one applies on setting, stepping and leaving. Validating lets an
// out-of-range number stand while it is typed, and the fixup then brings it into range through the
// same rule that the value queries use. The accessibility class reports that soft range to screen
// readers.
ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(text);
}

// The three keys are consumed here and emit the same signal as a mouse click; other keys go on to
// QLabel.
void ClickLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

ActiveTabMark::ActiveTabMark(QTabBar* tabs) : QWidget(tabs), tabs_(tabs) {
  // The bar lies over the tab, so clicks on it must fall through to the tab bar.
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
    // An event filter runs before the tab bar has handled the event, when its tab rectangles may
    // still be the old ones. Queuing the call places the bar after the new layout.
    QMetaObject::invokeMethod(this, &ActiveTabMark::Place, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

void ActiveTabMark::Place() {
  const int current = tabs_->currentIndex();
  // With no current tab the index is -1 and there is no rectangle to follow.
  if (current < 0) {
    hide();
    return;
  }
  const QRect tab = tabs_->tabRect(current);
  // An eighth of the tab's height, at least 3 pixels: a tab 32 high gets 4, one 20 high gets 3
  // instead of 2.
  const int thickness = std::max(3, tab.height() / 8);
  // QRect::bottom() is the last row inside the tab, so the + 1 makes the bar end exactly on that
  // row.
  setGeometry(tab.left() + 2, tab.bottom() - thickness + 1, std::max(0, tab.width() - 4), thickness);
  show();
  raise();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press that is dragged off the label and released outside does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

// Both take the double click, so it does not reach the window as well.
void DoubleClickGroupBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QGroupBox::mouseDoubleClickEvent(event);
  // Must follow the base call, whose default handling can ignore the event and so pass it to the
  // parent.
  event->accept();
  emit doubleClicked();
}

void DoubleClickFrame::mouseDoubleClickEvent(QMouseEvent* event) {
  QFrame::mouseDoubleClickEvent(event);
  event->accept();
  emit doubleClicked();
}

namespace {

// The digits of a spin box's text, or nothing when it holds no whole number.
std::optional<long long> TypedNumber(const QString& clean) {
  const QString digits = clean.trimmed();
  // 18 digits always fit a long long, so the conversion below cannot overflow.
  if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  return digits.toLongLong();
}

int DigitCount(int number) { return static_cast<int>(QString::number(number).size()); }

// What a screen reader reads of a soft spin box: the range in force (not
// the hard maximum the arrows never reach), the number, and a number set
// as by the user, brought into that range.
class SoftSpinBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SoftSpinBoxAccessible(SoftSpinBox* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast to the interface comes before the one to void*: with two base classes the pointers
    // may differ.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return spin()->text();
    return QAccessibleWidget::text(kind);
  }
  QVariant currentValue() const override { return spin()->value(); }
  // Goes through SoftSpinBox::setValue, so the soft maximum holds here too.
  void setCurrentValue(const QVariant& value) override { spin()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return std::max(spin()->softMaximum(), spin()->minimum()); }
  QVariant minimumValue() const override { return spin()->minimum(); }
  QVariant minimumStepSize() const override { return spin()->singleStep(); }

 private:
  SoftSpinBox* spin() const { return static_cast<SoftSpinBox*>(widget()); }
};

QAccessibleInterface* SoftSpinBoxAccessibleFactory(const QString& className, QObject* object) {
  // A null result leaves other classes to Qt's other factories.
  if (className != QLatin1String(SoftSpinBox::staticMetaObject.className())) return nullptr;
  auto* spin = qobject_cast<SoftSpinBox*>(object);
  return spin ? new SoftSpinBoxAccessible(spin) : nullptr;
}

}  // namespace

SoftSpinBox::SoftSpinBox(int minimum, int hardMaximum, int value, QWidget* parent)
    : QSpinBox(parent), softMaximum_(hardMaximum), typedLength_(DigitCount(hardMaximum)) {
  // The static's initialiser installs the factory once per process, however many boxes are built.
  static const bool accessible = [] {
    QAccessible::installFactory(SoftSpinBoxAccessibleFactory);
    return true;
  }();
  (void)accessible;
  setRange(minimum, hardMaximum);
  setValue(value);
  // The spin box reports a text only once it is a number in range; the
  // previews follow every keystroke.
  connect(lineEdit(), &QLineEdit::textChanged, this, &SoftSpinBox::numberChanged);
  connect(this, &QSpinBox::textChanged, this, &SoftSpinBox::numberChanged);
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
    // Catches a number left above a soft maximum that dropped later: a box holding 80 under a new
    // maximum of 50 goes to 50 here.
    if (QSpinBox::value() > rangeMaximum()) QSpinBox::setValue(rangeMaximum());
  });
}

// Leaves the number alone and only tells screen readers that the range changed. The bound stays
// within the hard range: 500 becomes 100 in a box of 1 to 100.
void SoftSpinBox::setSoftMaximum(int soft) {
  const int before = softMaximum_;
  softMaximum_ = std::clamp(soft, minimum(), maximum());
  if (softMaximum_ != before && QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, value());
    QAccessible::updateAccessibility(&event);
  }
}

// Hides QSpinBox::setValue, which is not virtual: a call through a QSpinBox pointer skips the soft
// cap.
void SoftSpinBox::setValue(int value) { QSpinBox::setValue(std::min(value, softMaximum_)); }

void SoftSpinBox::holdValue(int value) { QSpinBox::setValue(value); }

// With a range of 1 to 100 and a soft maximum of 50, a typed 70 gives 50 and 0 gives 1. Clamping
// happens before narrowing to int, so long inputs do not wrap.
int SoftSpinBox::leavingValue(long long typed, bool number) const {
  if (!number) return whenEmptied_ == WhenEmptied::Minimum ? minimum() : value();
  return static_cast<int>(std::clamp<long long>(typed, minimum(), rangeMaximum()));
}

long long SoftSpinBox::typedValue() const {
  const std::optional<long long> typed = TypedNumber(cleanText());
  return typed ? *typed : leavingValue(0, false);
}

int SoftSpinBox::valueOnLeaving() const {
  const std::optional<long long> typed = TypedNumber(cleanText());
  // Without the focus nothing is being left, so a held 80 stays 80 above a soft maximum of 50;
  // with the focus it would give 50.
  if (!hasFocus()) return typed && *typed >= minimum() && *typed <= maximum() ? static_cast<int>(*typed) : value();
  return leavingValue(typed.value_or(0), typed.has_value());
}

QString SoftSpinBox::withoutAffixes(QString input) const {
  if (input.startsWith(prefix())) input.remove(0, prefix().size());
  if (input.endsWith(suffix())) input.chop(suffix().size());
  return input.trimmed();
}

QValidator::State SoftSpinBox::validate(QString& input, int&) const {
  const QString clean = withoutAffixes(input);
  if (clean.isEmpty()) return QValidator::Intermediate;
  const std::optional<long long> typed = TypedNumber(clean);
  if (!typed) return QValidator::Invalid;
  // Longer than may be typed: only a number the arrows reached and edited.
  if (clean.size() > typedLength_ && clean.size() > cleanText().trimmed().size()) return QValidator::Invalid;
  // Intermediate rather than Invalid keeps an out-of-range number in the field; Invalid would
  // refuse the keystroke.
  return *typed >= minimum() && *typed <= rangeMaximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void SoftSpinBox::fixup(QString& input) const {
  const std::optional<long long> typed = TypedNumber(withoutAffixes(input));
  input = prefix() + textFromValue(leavingValue(typed.value_or(0), typed.has_value())) + suffix();
}

void SoftSpinBox::stepBy(int steps) {
  // From a held 80 above a soft maximum of 50, a step in either direction lands on 50.
  QSpinBox::setValue(std::clamp(value() + steps, minimum(), rangeMaximum()));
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
  // The width ignores the text, so a new message does not shift the panels.
  return QSize(preferredWidth_, QLabel::sizeHint().height());
}

QSize StatusPanel::minimumSizeHint() const {
  return QSize(minimumWidth_, QLabel::minimumSizeHint().height());
}

// Shared by painting and the tool tip check, so both measure the text against the same width.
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

// Replaces QLabel's painting entirely, since QLabel would clip a long text without an ellipsis.
void StatusPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect area = TextArea();
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

}  // namespace tovrin
