#include "app/qt_prompts.h"

#include <QMessageBox>
#include <QPushButton>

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

void QtPrompts::ShowError(const Text& text) {
  ShowOk(owner_, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text);
}

}  // namespace tovrin
