// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/text_page.h"

#include "app/controls.h"
#include "app/qt_text.h"

namespace tovrin {

// Edits the search and replace rule and converts its controls to TextOptions and back. The preview
// applies the current options to the example name that the page context supplies, and the handlers
// connected here send it to the status sink. On entry the page keeps the inherited behaviour and
// shows the plain example name until a connected field changes.
TextPage::TextPage(PageContext& context)
    : RulePageOf(Page::Text, tr("Text"), tr("Textteile in den Dateinamen suchen und ersetzen"), context) {
  QGridLayout* layout = grid();
  textTitleLabel = new QLabel(tr("Text im Dateinamen suchen und ersetzen"));
  textTitleLabel->setFont(Bold(textTitleLabel->font()));
  textTitleLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(textTitleLabel, 0, 0, 1, 2);
  searchEdit = MakeEdit();
  searchLabel = MakeLabel(tr("Suchen &nach:"), searchEdit);
  layout->addWidget(searchLabel, 1, 0);
  layout->addWidget(searchEdit, 1, 1);
  replacementEdit = MakeEdit();
  replacementLabel = MakeLabel(tr("&Ersetzen durch:"), replacementEdit);
  layout->addWidget(replacementLabel, 2, 0);
  layout->addWidget(replacementEdit, 2, 1);
  capitalizeCheck =
      MakeCheck(tr("Capitalize"), tr("Ersten Buchstaben jedes Wortes in Großbuchstaben umwandeln"));
  layout->addWidget(capitalizeCheck, 3, 0, 1, 2);
  regexCheck = MakeCheck(tr("Regulärer Ausdruck"),
                         tr("Suchtext als regulären Ausdruck lesen; $1 bis $9 im Ersatz setzen die Gruppen ein"));
  layout->addWidget(regexCheck, 4, 0, 1, 2);
  ignoreCaseCheck = MakeCheck(tr("Groß-/Kleinschreibung ignorieren"),
                              tr("Suchtext in jeder Schreibweise finden, auch Umlaute"));
  layout->addWidget(ignoreCaseCheck, 5, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  // Connects changed() before the preview handlers are added below, and Qt calls slots in the
  // order of connection: listeners of changed() hear of an edit before the preview is renewed.
  finishPage();
  nameControls({{this, "textPage"}, {textTitleLabel, "textTitleLabel"},
                {searchLabel, "searchLabel"}, {searchEdit, "searchEdit"},
                {replacementLabel, "replacementLabel"}, {replacementEdit, "replacementEdit"},
                {capitalizeCheck, "capitalizeCheck"}, {regexCheck, "regexCheck"},
                {ignoreCaseCheck, "ignoreCaseCheck"}});

  // Calls example() anew each time, so the name and options are those of the moment. Passing this
  // as context to connect() ends the connections with the page.
  const auto showPreview = [this] { context_.status.SetName(example()); };
  connect(searchEdit, &QLineEdit::textChanged, this, showPreview);
  connect(replacementEdit, &QLineEdit::textChanged, this, showPreview);
  connect(regexCheck, &QCheckBox::toggled, this, showPreview);
  connect(ignoreCaseCheck, &QCheckBox::toggled, this, showPreview);
}

TextOptions TextPage::options() const {
  TextOptions options;
  // Both texts are taken as they stand in the fields: the page trims nothing, so a search for a
  // single blank is possible.
  options.search = FromQ(searchEdit->text());
  options.replacement = FromQ(replacementEdit->text());
  options.capitalize = capitalizeCheck->isChecked();
  options.regex = regexCheck->isChecked();
  options.ignoreCase = ignoreCaseCheck->isChecked();
  return options;
}

void TextPage::setOptions(const TextOptions& options) {
  // Without it, each setter could show a preview of half-set options, such as the new search text
  // with the old replacement.
  const Quiet quiet(this);
  searchEdit->setText(ToQ(options.search));
  replacementEdit->setText(ToQ(options.replacement));
  capitalizeCheck->setChecked(options.capitalize);
  regexCheck->setChecked(options.regex);
  ignoreCaseCheck->setChecked(options.ignoreCase);
}

Text TextPage::example() const { return TextPreview(context_.exampleName(), options()); }

}  // namespace tovrin
