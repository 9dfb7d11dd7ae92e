#include "app/qt_prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"

namespace tovrin {
namespace {

bool AskYesNo(QWidget* owner, QMessageBox::Icon icon, const char* caption, const Text& text) {
  QMessageBox box(icon, QString::fromUtf8(caption), ToQ(text), QMessageBox::NoButton, owner);
  QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

void ShowOk(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const Text& text) {
  QMessageBox box(icon, caption, ToQ(text), QMessageBox::NoButton, owner);
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.exec();
}

}  // namespace

bool QtPrompts::Confirm(const Text& text) {
  return AskYesNo(owner_, QMessageBox::Question, "Bestätigen", text);
}

bool QtPrompts::Warn(const Text& text) {
  return AskYesNo(owner_, QMessageBox::Warning, "Warnung", text);
}

void QtPrompts::Inform(const Text& text) {
  ShowOk(owner_, QMessageBox::Information, QStringLiteral("Informationen"), text);
}

void QtPrompts::Message(const Text& text) {
  ShowOk(owner_, QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), text);
}

void QtPrompts::MessageList(const Text& text, const std::vector<Text>& items) {
  // One box for many messages: the text over a list that scrolls.
  QDialog box(owner_);
  box.setWindowTitle(QString::fromUtf8(kApplicationTitle));
  auto* layout = new QVBoxLayout(&box);
  auto* label = new QLabel(ToQ(text), &box);
  label->setWordWrap(true);
  auto* list = new QPlainTextEdit(&box);
  list->setReadOnly(true);
  list->setLineWrapMode(QPlainTextEdit::NoWrap);
  QStringList lines;
  for (const Text& item : items) lines << ToQ(item);
  list->setPlainText(lines.join(QLatin1Char('\n')));
  auto* buttons = new QDialogButtonBox(&box);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(list);
  layout->addWidget(buttons);
  box.resize(480, 360);  // room for long names; the list scrolls beyond
  box.exec();
}

void QtPrompts::ShowError(const Text& text) {
  ShowOk(owner_, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text);
}

}  // namespace tovrin
