// About, help, homepage, mail to the author and closing.
#include "app/Tovrin1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "app/qt_prompts.h"

namespace tovrin {

const char* const AuthorName = TOVRIN_AUTHOR_NAME;
const char* const ContactMailAddress = TOVRIN_CONTACT_MAIL;
const char* const HomepageUrl = TOVRIN_HOMEPAGE_URL;

QString AboutText() {
  // The labels are padded to one width.
  return QStringLiteral("Programm: ") + QString::fromUtf8(kApplicationTitle) + QLatin1Char('\n') +
         QStringLiteral("Version:  ") + QString::fromUtf8(kVersionText) + QLatin1Char('\n') +
         QStringLiteral("Autor:    ") + QString::fromUtf8(AuthorName) + QLatin1Char('\n') +
         QStringLiteral("Kontakt:  ") + QString::fromUtf8(ContactMailAddress);
}

QString MailToAuthorLink() {
  return QStringLiteral("mailto:") + QString::fromUtf8(ContactMailAddress) +
         QString::fromUtf8("?subject=Über ") + QString::fromUtf8(kApplicationTitle) +
         QLatin1Char(' ') + QString::fromUtf8(kVersionText);
}

void TForm1::FormDblClick() { prompts_.Message(FromQ(AboutText())); }

void TForm1::Info2Click() {
  // Beside the program file, whatever the working folder; a folder of that name does not count.
  const QFileInfo help(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                       QString::fromUtf8(kHelpFileName));
  if (!help.isFile()) {
    prompts_.Inform(U"Hilfedateien nicht installiert.");
    return;
  }
  openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
}

void TForm1::Homepage1Click() { openUrl(QUrl(QString::fromUtf8(HomepageUrl))); }

void TForm1::EmailanAutor1Click() {
  // QUrl keeps the text as typed; only when the link is handed to the mail
  // program are the blanks and the "Ü" written as %20 and %C3%9C.
  openUrl(QUrl(MailToAuthorLink(), QUrl::TolerantMode));
}

void TForm1::Beenden1Click() { close(); }

}  // namespace tovrin
