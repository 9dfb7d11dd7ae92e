// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/qt_text.h"

#include <algorithm>

namespace tovrin {
namespace {

// The width of the screen the box opens on.
int ScreenWidth(const QWidget* owner) {
  // A box without an owner, or whose owner is on no screen, is measured against the primary
  // screen.
  const QScreen* screen = owner != nullptr && owner->screen() != nullptr ? owner->screen()
                                                                          : QGuiApplication::primaryScreen();
  // Without a screen 1200 stands in, so the limits worked out from it stay usable.
  return screen != nullptr ? screen->availableGeometry().width() : 1200;
}

// The box's text shown whole or with a visible ellipsis, never cut off.
void FitBox(QMessageBox& box, const QWidget* owner) {
  // The text label is found by the object name QMessageBox gives it; when no such label turns up,
  // the box keeps Qt's own layout.
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return;
  // What the icon, the indent and the margins take beside the text, while
  // the text is still one line per line.
  box.layout()->activate();
  // The box's minimum width less the label's is what lies beside the text. A negative difference
  // is raised to 0, as it would widen the limit.
  const int around = std::max(0, box.layout()->minimumSize().width() - label->minimumSizeHint().width());
  FitMessageText(label, MessageTextLimit(ScreenWidth(owner), around));
}

// Enter answers yes; Escape or closing the box answers no. The result compares the clicked button
// with the yes button, so any other way out counts as no.
bool AskYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const Text& text) {
  QMessageBox box(icon, caption, ToQ(text), QMessageBox::NoButton, owner);
  FitBox(box, owner);
  QPushButton* yes = box.addButton(QCoreApplication::translate("tovrin::QtPrompts", "&Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QCoreApplication::translate("tovrin::QtPrompts", "&Nein"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

void ShowOk(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const Text& text) {
  QMessageBox box(icon, caption, ToQ(text), QMessageBox::NoButton, owner);
  FitBox(box, owner);
  box.addButton(QCoreApplication::translate("tovrin::QtPrompts", "OK"), QMessageBox::AcceptRole);
  box.exec();
}

}  // namespace

int MessageTextLimit(int screenWidth, int around) {
  // On a screen 1280 wide the box may reach min(800, 1000) = 800; with 80 around the text, the
  // text gets min(960, 720) = 720. On a screen 1024 wide the box may take the full width, so the
  // three quarters decide: 768 with the same 80.
  const int box = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
  // The floor of 100 keeps the limit positive on a tiny screen or with wide surroundings.
  return std::max(100, std::min(screenWidth * 3 / 4, box - around));
}

// The text is split at its line feeds and each line is measured by itself. Lines that need no
// ellipsis are kept as they are and may still wrap in the label.
int FitMessageText(QLabel* label, int maxWidth) {
  const QFontMetrics metrics(label->font());
  const QString text = label->text();
  QStringList lines = text.split(QLatin1Char('\n'));
  int widest = 0;
  bool elided = false;
  for (QString& line : lines) {
    // A line wraps at its spaces; one with a word wider than the box would
    // be cut off there, so it loses its middle instead.
    const QStringList words = line.split(QLatin1Char(' '));
    if (std::any_of(words.begin(), words.end(),
                    [&](const QString& word) { return metrics.horizontalAdvance(word) > maxWidth; })) {
      line = metrics.elidedText(line, Qt::ElideMiddle, maxWidth);
      elided = true;
    }
    // A line that will wrap needs no more than maxWidth, so its full length is capped before it
    // counts.
    widest = std::max(widest, std::min(maxWidth, metrics.horizontalAdvance(line)));
  }
  // Without an elided line the label keeps its text and gets no tool tip, as nothing is hidden.
  if (elided) {
    label->setText(lines.join(QLatin1Char('\n')));
    label->setToolTip(text);
  }
  // Two pixels to spare are added to the label, not to the width returned.
  label->setMinimumWidth(std::min(widest + 2, maxWidth));
  return widest;
}

bool QtPrompts::Confirm(const Text& text) {
  return AskYesNo(owner_, QMessageBox::Question, QCoreApplication::translate("tovrin::QtPrompts", "Bestätigen"), text);
}

bool QtPrompts::Warn(const Text& text) {
  return AskYesNo(owner_, QMessageBox::Warning, QCoreApplication::translate("tovrin::QtPrompts", "Warnung"), text);
}

void QtPrompts::Inform(const Text& text) {
  ShowOk(owner_, QMessageBox::Information, QCoreApplication::translate("tovrin::QtPrompts", "Informationen"), text);
}

void QtPrompts::Message(const Text& text) {
  ShowOk(owner_, QMessageBox::NoIcon, ApplicationTitle(), text);
}

void QtPrompts::MessageList(const Text& text, const std::vector<Text>& items) {
  // One box for many messages: the text over a list that scrolls.
  QDialog box(owner_);
  box.setWindowTitle(ApplicationTitle());
  auto* layout = new QVBoxLayout(&box);
  auto* label = new QLabel(ToQ(text), &box);
  label->setWordWrap(true);
  auto* list = new QPlainTextEdit(&box);
  list->setReadOnly(true);
  list->setLineWrapMode(QPlainTextEdit::NoWrap);
  QStringList lines;
  // ShownQ writes out a line feed inside a name, so one item stays one line of the list.
  for (const Text& item : items) lines << ShownQ(item);
  list->setPlainText(lines.join(QLatin1Char('\n')));
  auto* buttons = new QDialogButtonBox(&box);
  buttons->addButton(QCoreApplication::translate("tovrin::QtPrompts", "OK"), QDialogButtonBox::AcceptRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(list);
  layout->addWidget(buttons);
  box.resize(480, 360);  // room for long names; the list scrolls beyond
  box.exec();
}

void QtPrompts::ShowError(const Text& text) {
  ShowOk(owner_, QMessageBox::Critical, ApplicationTitle(), text);
}

// An empty optional means the box was cancelled. An empty name confirmed with OK comes back as an
// empty Text, so the caller has to tell the two apart.
std::optional<Text> QtPrompts::AskName(const Text& question, const Text& proposal) {
  QInputDialog box(owner_);
  box.setWindowTitle(ApplicationTitle());
  box.setInputMode(QInputDialog::TextInput);
  box.setLabelText(ToQ(question));
  box.setTextValue(ToQ(proposal));
  box.setOkButtonText(QCoreApplication::translate("tovrin::QtPrompts", "OK"));
  box.setCancelButtonText(QCoreApplication::translate("tovrin::QtPrompts", "Abbrechen"));
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return FromQ(box.textValue());
}

}  // namespace tovrin
