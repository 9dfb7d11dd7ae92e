// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/tags_page.h"

#include <QSignalBlocker>

#include "app/controls.h"
#include "app/qt_text.h"
#include "tags/tag_names.h"

namespace tovrin {

TagsPage::TagsPage(PageContext& context)
    : RulePageOf(Page::Tags, "MP3-Tag", "Dateinamen aus MP3-Tag zusammenbauen", context) {
  QGridLayout* layout = grid();
  // Columns: the left group's label and field, the part's number and its choice.
  struct Part {
    QComboBox** combo;
    QLabel** label;
    const char* caption;
    const char* hint;
  };
  const Part parts[] = {
      {&firstPartCombo, &firstPartLabel, "Dateiname Teil &1:",
       "Erster Teil des Dateinamens - üblicherweise der Interpret"},
      {&secondPartCombo, &secondPartLabel, "&2:",
       "Zweiter Teil des Dateinamens - optional der Name des Albums"},
      {&thirdPartCombo, &thirdPartLabel, "&3:",
       "Dritter Teil des Dateinamens - üblicherweise die Tracknummer"},
      {&fourthPartCombo, &fourthPartLabel, "&4:",
       "Vierter Teil des Dateinamens - üblicherweise der Titel des Stückes"},
  };
  QStringList choices;
  for (const char32_t* choice : {kChoiceNothing, kChoiceArtist, kChoiceAlbum, kChoiceTrack, kChoiceTitle}) {
    choices << ToQ(choice);
  }
  for (int row = 0; row < 4; ++row) {
    const Part& part = parts[row];
    *part.combo = MakeCombo();
    (*part.combo)->addItems(choices);
    Hint(*part.combo, part.hint);
    *part.label = MakeLabel(part.caption, *part.combo);
    (*part.combo)->setAccessibleName(QStringLiteral("Dateiname Teil %1").arg(row + 1));
    // The first caption reaches over the left group, which starts below it.
    if (row == 0) {
      layout->addWidget(*part.label, row, 0, 1, 3, Qt::AlignRight);
    } else {
      layout->addWidget(*part.label, row, 2, Qt::AlignRight);
    }
    layout->addWidget(*part.combo, row, 3);
  }
  profilesLink = new ClickLabel(QStringLiteral("Profiles"));
  profilesLink->setFont(Bold(profilesLink->font()));
  MakeLink(profilesLink);
  Hint(profilesLink, "Profiles für Dateiname aus ID3Tag");
  layout->addWidget(profilesLink, 1, 0, 1, 2);
  tagDigitsSpin = MakeSoftSpin(1, 5, 2);
  tagDigitsSpin->setWhenEmptied(SoftSpinBox::WhenEmptied::Minimum);
  tagDigitsLabel = MakeLabel("Anzahl Stellen\nder &Nummer:", tagDigitsSpin);
  layout->addWidget(tagDigitsLabel, 2, 0);
  layout->addWidget(tagDigitsSpin, 2, 1);
  separatorEdit = MakeEdit();
  QFont courier(QStringLiteral("Courier New"), 9);
  courier.setStyleHint(QFont::TypeWriter);
  separatorEdit->setFont(courier);
  separatorEdit->setMaximumWidth(QFontMetrics(courier).horizontalAdvance(QStringLiteral("M")) * 6);
  Hint(separatorEdit,
       "Trennzeichen - kann auch leer gelassen werden, sieht aber dann nicht sehr schön aus");
  separatorLabel = MakeLabel("Trenn&zeichen:", separatorEdit);
  layout->addWidget(separatorLabel, 3, 0);
  layout->addWidget(separatorEdit, 3, 1);
  otherFormatsCheck = MakeCheck("Auch FLAC, Ogg, Opus und M4A",
                                "Auch .flac-, .ogg-, .oga-, .opus-, .m4a- und .mp4-Dateien nach ihren Tags umbenennen");
  layout->addWidget(otherFormatsCheck, 4, 0, 1, 4);
  mp3ByTagLibCheck = MakeCheck("MP3-Tags mit TagLib lesen (auch ID3v2.2)",
                               "MP3-Dateien wie die anderen Formate mit TagLib lesen: auch ID3v2.2, mehrere Interpreten mit Komma");
  layout->addWidget(mp3ByTagLibCheck, 5, 0, 1, 4);
  layout->setColumnStretch(3, 1);
  finishPage();
  nameControls({{this, "tagPage"}, {firstPartLabel, "firstPartLabel"},
                {firstPartCombo, "firstPartCombo"}, {profilesLink, "profilesLink"},
                {secondPartLabel, "secondPartLabel"}, {secondPartCombo, "secondPartCombo"},
                {tagDigitsLabel, "tagDigitsLabel"}, {tagDigitsSpin, "tagDigitsSpin"},
                {thirdPartLabel, "thirdPartLabel"}, {thirdPartCombo, "thirdPartCombo"},
                {separatorLabel, "separatorLabel"}, {separatorEdit, "separatorEdit"},
                {fourthPartLabel, "fourthPartLabel"}, {fourthPartCombo, "fourthPartCombo"},
                {otherFormatsCheck, "otherFormatsCheck"}, {mp3ByTagLibCheck, "mp3ByTagLibCheck"}});

  for (QComboBox* combo : partCombos()) {
    connect(combo, &QComboBox::currentTextChanged, this, &TagsPage::showPreview);
  }
  connect(separatorEdit, &QLineEdit::textChanged, this, &TagsPage::showPreview);
  connect(tagDigitsSpin, &SoftSpinBox::numberChanged, this, &TagsPage::showPreview);
  connect(profilesLink, &ClickLabel::clicked, this, &TagsPage::profilesAsked);
}

std::array<QComboBox*, 4> TagsPage::partCombos() const {
  return {firstPartCombo, secondPartCombo, thirdPartCombo, fourthPartCombo};
}

TagChoices TagsPage::choices() const {
  TagChoices choices;
  const std::array<QComboBox*, 4> combos = partCombos();
  for (size_t i = 0; i < combos.size(); ++i) choices[i] = FromQ(combos[i]->currentText());
  return choices;
}

TagOptions TagsPage::options() const {
  TagOptions options;
  options.choices = choices();
  options.separator = CleanSeparator(FromQ(separatorEdit->text()));
  options.digits = tagDigitsSpin->valueOnLeaving();
  options.otherFormats = otherFormatsCheck->isChecked();
  options.mp3ByTagLib = mp3ByTagLibCheck->isChecked();
  return options;
}

void TagsPage::setOptions(const TagOptions& options) {
  const Quiet quiet(this);
  const std::array<QComboBox*, 4> combos = partCombos();
  for (size_t i = 0; i < combos.size(); ++i) combos[i]->setCurrentText(ToQ(options.choices[i]));
  separatorEdit->setText(ToQ(options.separator));
  tagDigitsSpin->setValue(options.digits);
  otherFormatsCheck->setChecked(options.otherFormats);
  mp3ByTagLibCheck->setChecked(options.mp3ByTagLib);
}

Text TagsPage::example() const {
  return TagPreview(choices(), FromQ(separatorEdit->text()),
                    static_cast<int>(SpinValue(tagDigitsSpin)));
}

void TagsPage::prepareRun() { separatorEdit->setText(ToQ(options().separator)); }

void TagsPage::applyProfile(const TagChoices& choices) {
  const std::array<QComboBox*, 4> combos = partCombos();
  for (size_t i = 0; i < combos.size(); ++i) {
    const QSignalBlocker block(combos[i]);
    combos[i]->setCurrentText(ToQ(choices[i]));
  }
}

void TagsPage::showPreview() { context_.status.SetName(example()); }

}  // namespace tovrin
