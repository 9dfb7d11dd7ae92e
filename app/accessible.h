// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers read of the window's combo boxes, links and file
// list, where Qt's own reading is wrong or missing:
// - a combo box is named by its label, not by the value it shows (on Linux
//   Qt names a combo box by its value), and its value is read as its value;
// - a label that acts as a link is read as a link that can be pressed;
// - the file list in its icon and list styles shows one item per file,
//   named by the file's name with its size, type and time as description
//   (Qt counts every column of the model as an item of a list, four per
//   file, of which three are never shown).
#pragma once

class QListView;

namespace tovrin {

// Makes the two readings the window's own; once per program, before the
// first window is read.
void InstallAccessibleReadings();

// Marks a list view whose model has more columns than it shows: it is read
// as one item per row, the rest of the row as the item's description.
void ReadAsOneItemPerRow(QListView* view);

}  // namespace tovrin
