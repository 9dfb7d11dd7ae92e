// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/tags_page.h"

#include <QSignalBlocker>

#include "app/controls.h"
#include "app/qt_text.h"
#include "tags/tag_names.h"

namespace tovrin {

// Lets the user compose file names from four parts, a separator and a digit count, and converts
// these controls to TagOptions and back. The part boxes show translated labels but carry fixed
// words as item data; choices() and setOptions() map between the two, so the options do not depend
// on the window's language. Edits of the parts, separator or digits reach the status sink through
// showPreview(). Setting options silences all handlers of the page, applying a profile those of
// the part boxes themselves, and prepareRun() writes the cleaned separator back into its field.
TagsPage::TagsPage(PageContext& context)
    : RulePageOf(Page::Tags, tr("MP3-Tag"), tr("Dateinamen aus MP3-Tag zusammenbauen"), context) {
  QGridLayout* layout = grid();
  // Columns: the left group's label and field, the part's number and its choice.
  struct Part {
    QComboBox** combo;
    QLabel** label;
    const char* caption;
    const char* hint;
  };
  // The table holds the addresses of the page's member pointers, because the widgets do not exist
  // yet: the loop below creates them and stores them through these addresses. QT_TR_NOOP only
  // marks a string for translation; tr() in the loop translates it.
  const Part parts[] = {
      {&firstPartCombo, &firstPartLabel, QT_TR_NOOP("Dateiname Teil &1:"),
       QT_TR_NOOP("Erster Teil des Dateinamens - üblicherweise der Interpret")},
      {&secondPartCombo, &secondPartLabel, QT_TR_NOOP("&2:"),
       QT_TR_NOOP("Zweiter Teil des Dateinamens - optional der Name des Albums")},
      {&thirdPartCombo, &thirdPartLabel, QT_TR_NOOP("&3:"),
       QT_TR_NOOP("Dritter Teil des Dateinamens - üblicherweise die Tracknummer")},
      {&fourthPartCombo, &fourthPartLabel, QT_TR_NOOP("&4:"),
       QT_TR_NOOP("Vierter Teil des Dateinamens - üblicherweise der Titel des Stückes")},
  };
  // The words are the data of the items, the run's and the presets' own;
  // the items show them in the window's language.
  const std::pair<const char32_t*, QString> choices[] = {
      {kChoiceNothing, tr("Nichts")}, {kChoiceArtist, tr("Interpret")}, {kChoiceAlbum, tr("Album")},
      {kChoiceTrack, tr("Nummer")}, {kChoiceTitle, tr("Titel")}};
  for (int row = 0; row < 4; ++row) {
    const Part& part = parts[row];
    *part.combo = MakeCombo();
    for (const auto& [word, label] : choices) (*part.combo)->addItem(label, ToQ(word));
    // The accessible name given below must be set before finishPage(), which names only those
    // controls that have none. Otherwise the second box would take its name from the caption
    // "&2:", which comes down to a bare "2".
    Hint(*part.combo, tr(part.hint));
    *part.label = MakeLabel(tr(part.caption), *part.combo);
    (*part.combo)->setAccessibleName(tr("Dateiname Teil %1").arg(row + 1));
    // The first caption reaches over the left group, which starts below it.
    if (row == 0) {
      layout->addWidget(*part.label, row, 0, 1, 3, Qt::AlignRight);
    } else {
      layout->addWidget(*part.label, row, 2, Qt::AlignRight);
    }
    layout->addWidget(*part.combo, row, 3);
  }
  profilesLink = new ClickLabel(tr("Profiles"));
  profilesLink->setFont(Bold(profilesLink->font()));
  MakeLink(profilesLink);
  Hint(profilesLink, tr("Profiles für Dateiname aus ID3Tag"));
  layout->addWidget(profilesLink, 1, 0, 1, 2);
  tagDigitsSpin = MakeSoftSpin(1, 5, 2);
  tagDigitsSpin->setWhenEmptied(SoftSpinBox::WhenEmptied::Minimum);
  tagDigitsLabel = MakeLabel(tr("Anzahl Stellen\nder &Nummer:"), tagDigitsSpin);
  layout->addWidget(tagDigitsLabel, 2, 0);
  layout->addWidget(tagDigitsSpin, 2, 1);
  separatorEdit = MakeEdit();
  QFont courier(QStringLiteral("Courier New"), 9);
  courier.setStyleHint(QFont::TypeWriter);
  separatorEdit->setFont(courier);
  separatorEdit->setMaximumWidth(QFontMetrics(courier).horizontalAdvance(QStringLiteral("M")) * 6);
  Hint(separatorEdit,
       tr("Trennzeichen - kann auch leer gelassen werden, sieht aber dann nicht sehr schön aus"));
  separatorLabel = MakeLabel(tr("Trenn&zeichen:"), separatorEdit);
  layout->addWidget(separatorLabel, 3, 0);
  layout->addWidget(separatorEdit, 3, 1);
  otherFormatsCheck = MakeCheck(tr("Auch FLAC, Ogg, Opus und M4A"),
                                tr("Auch .flac-, .ogg-, .oga-, .opus-, .m4a- und .mp4-Dateien nach ihren Tags umbenennen"));
  layout->addWidget(otherFormatsCheck, 4, 0, 1, 4);
  mp3ByTagLibCheck = MakeCheck(tr("MP3-Tags mit TagLib lesen (auch ID3v2.2)"),
                               tr("MP3-Dateien wie die anderen Formate mit TagLib lesen: auch ID3v2.2, mehrere Interpreten mit Komma"));
  layout->addWidget(mp3ByTagLibCheck, 5, 0, 1, 4);
  layout->setColumnStretch(3, 1);
  // Has to follow the creation of the last control: it searches the page's children once, so a
  // field added later would not report changed() or inherit a hint.
  finishPage();
  nameControls({{this, "tagPage"}, {firstPartLabel, "firstPartLabel"},
                {firstPartCombo, "firstPartCombo"}, {profilesLink, "profilesLink"},
                {secondPartLabel, "secondPartLabel"}, {secondPartCombo, "secondPartCombo"},
                {tagDigitsLabel, "tagDigitsLabel"}, {tagDigitsSpin, "tagDigitsSpin"},
                {thirdPartLabel, "thirdPartLabel"}, {thirdPartCombo, "thirdPartCombo"},
                {separatorLabel, "separatorLabel"}, {separatorEdit, "separatorEdit"},
                {fourthPartLabel, "fourthPartLabel"}, {fourthPartCombo, "fourthPartCombo"},
                {otherFormatsCheck, "otherFormatsCheck"}, {mp3ByTagLibCheck, "mp3ByTagLibCheck"}});

  // Only the inputs that example() reads refresh the preview. The two check boxes do not affect it
  // and report through changed() alone.
  for (QComboBox* combo : partCombos()) {
    connect(combo, &QComboBox::currentTextChanged, this, &TagsPage::showPreview);
  }
  connect(separatorEdit, &QLineEdit::textChanged, this, &TagsPage::showPreview);
  connect(tagDigitsSpin, &SoftSpinBox::numberChanged, this, &TagsPage::showPreview);
  connect(profilesLink, &ClickLabel::clicked, this, &TagsPage::profilesAsked);
}

// The order is that of TagChoices: index i here is part i of the options and of a profile.
std::array<QComboBox*, 4> TagsPage::partCombos() const {
  return {firstPartCombo, secondPartCombo, thirdPartCombo, fourthPartCombo};
}

namespace {

// The item whose label the combo box shows, -1 for a typed text.
int ShownItem(const QComboBox* combo) { return combo->findText(combo->currentText(), Qt::MatchExactly); }

// The word a combo box stands for: an item's word where it shows the item's
// label, else the text as typed.
Text ChoiceOf(const QComboBox* combo) {
  // Looked up by the text shown and not by currentIndex(), which stays where it was when the text
  // of an editable box is set. A label typed in full therefore counts as its item, while "Album"
  // with a blank after it remains typed text.
  const int item = ShownItem(combo);
  return FromQ(item >= 0 ? combo->itemData(item).toString() : combo->currentText());
}

// Shows the item of the word, or the word itself as typed text.
void ShowChoice(QComboBox* combo, const Text& word) {
  const int item = combo->findData(ToQ(word));
  combo->setCurrentText(item >= 0 ? combo->itemText(item) : ToQ(word));
}

}  // namespace

TagChoices TagsPage::choices() const {
  TagChoices choices;
  const std::array<QComboBox*, 4> combos = partCombos();
  for (size_t i = 0; i < combos.size(); ++i) choices[i] = ChoiceOf(combos[i]);
  return choices;
}

TagOptions TagsPage::options() const {
  TagOptions options;
  options.choices = choices();
  options.separator = CleanSeparator(FromQ(separatorEdit->text()));
  // Reads the number as leaving the field would leave it, so a half-typed entry needs no loss of
  // focus first.
  options.digits = tagDigitsSpin->valueOnLeaving();
  options.otherFormats = otherFormatsCheck->isChecked();
  options.mp3ByTagLib = mp3ByTagLibCheck->isChecked();
  return options;
}

void TagsPage::setOptions(const TagOptions& options) {
  // Lives to the end of the function, so the setters below run neither showPreview() nor
  // changed(); its destructor then emits changed() once for the whole set.
  const Quiet quiet(this);
  const std::array<QComboBox*, 4> combos = partCombos();
  for (size_t i = 0; i < combos.size(); ++i) ShowChoice(combos[i], options.choices[i]);
  separatorEdit->setText(ToQ(options.separator));
  tagDigitsSpin->setValue(options.digits);
  otherFormatsCheck->setChecked(options.otherFormats);
  mp3ByTagLibCheck->setChecked(options.mp3ByTagLib);
}

Text TagsPage::example() const {
  // The pattern in the window's words: the labels of the items, but the
  // words that the pattern does not show as they are ("Nichts" leaves its
  // part out, "Nummer" shows as a padded 1).
  TagChoices shown = choices();
  const std::array<QComboBox*, 4> combos = partCombos();
  for (size_t i = 0; i < combos.size(); ++i) {
    // The two excluded words must reach TagPreview() unchanged, as it acts on them; a translated
    // label would be taken for plain text.
    if (shown[i] != kChoiceNothing && shown[i] != kChoiceTrack) shown[i] = FromQ(combos[i]->currentText());
  }
  return TagPreview(shown, FromQ(separatorEdit->text()),
                    static_cast<int>(SpinValue(tagDigitsSpin)));
}

// setText() signals only a real difference, so a separator that is already clean causes no new
// preview.
void TagsPage::prepareRun() { separatorEdit->setText(ToQ(options().separator)); }

void TagsPage::applyProfile(const TagChoices& choices) {
  const std::array<QComboBox*, 4> combos = partCombos();
  for (size_t i = 0; i < combos.size(); ++i) {
    // Blocks the combo box but not the line edit inside it, so the preview stays as it is while
    // changed() is still emitted for each part whose text differs.
    const QSignalBlocker block(combos[i]);
    ShowChoice(combos[i], choices[i]);
  }
}

void TagsPage::showPreview() { context_.status.SetName(example()); }

}  // namespace tovrin
