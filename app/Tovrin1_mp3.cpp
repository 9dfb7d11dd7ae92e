// The "MP3-Tag" page: the preview, the run and the profiles box.
#include "app/Tovrin1.h"

#include <QApplication>

#include "engine/tag_run.h"
#include "tags/tag_names.h"

namespace tovrin {
namespace {

TagChoices ChoicesOf(const QComboBox* const (&combos)[4]) {
  TagChoices choices;
  for (int i = 0; i < 4; ++i) choices[static_cast<size_t>(i)] = FromQ(combos[i]->currentText());
  return choices;
}

}  // namespace

void TForm1::RenameByTag(RunContext& ctx) {
  TagOptions options;
  options.choices = ChoicesOf({ComboBox1, ComboBox2, ComboBox3, ComboBox4});
  // The user sees the separator as the run uses it.
  options.separator = CleanSeparator(FromQ(Edit7->text()));
  Edit7->setText(ToQ(options.separator));
  options.digits = static_cast<int>(SpinValue(SpinEdit5));
  // The hourglass from the start of the run to its first closing step, and
  // never left behind, whatever ends the run.
  struct Hourglass {
    bool shown = false;
    void Set(bool on) {
      if (on != shown) on ? QApplication::setOverrideCursor(Qt::WaitCursor)
                          : QApplication::restoreOverrideCursor();
      shown = on;
    }
    ~Hourglass() { Set(false); }
  } hourglass;
  tovrin::RenameByTag(ctx, options, [&hourglass](bool on) { hourglass.Set(on); });
}

void TForm1::ComboBox1Change() {
  SetName(TagPreview(ChoicesOf({ComboBox1, ComboBox2, ComboBox3, ComboBox4}),
                     FromQ(Edit7->text()), static_cast<int>(SpinValue(SpinEdit5))));
}

void TForm1::Label5Click() { GroupBox1->show(); GroupBox1->raise(); }
void TForm1::Button2Click() { GroupBox1->hide(); }
void TForm1::GroupBox1DblClick() { GroupBox1->hide(); }

namespace {
// A profile sets the four combo boxes without running their change handler.
void ApplyProfile(QComboBox* const (&combos)[4], const TagChoices& choices) {
  for (int i = 0; i < 4; ++i) {
    const QSignalBlocker block(combos[i]);
    combos[i]->setCurrentText(ToQ(choices[static_cast<size_t>(i)]));
  }
}
}  // namespace

void TForm1::Label6Click() {
  GroupBox1->hide();
  ApplyProfile({ComboBox1, ComboBox2, ComboBox3, ComboBox4}, TagProfile(1));
}

void TForm1::Label21Click() {
  GroupBox1->hide();
  ApplyProfile({ComboBox1, ComboBox2, ComboBox3, ComboBox4}, TagProfile(2));
}

void TForm1::Label22Click() {
  GroupBox1->hide();
  ApplyProfile({ComboBox1, ComboBox2, ComboBox3, ComboBox4}, TagProfile(3));
}

void TForm1::Label23Click() {
  GroupBox1->hide();
  ApplyProfile({ComboBox1, ComboBox2, ComboBox3, ComboBox4}, TagProfile(4));
}

}  // namespace tovrin
