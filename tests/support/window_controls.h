// SPDX-License-Identifier: GPL-3.0-or-later
// A control of the window found by its object name: the rule pages keep
// their controls to themselves, and the tests and the window benchmark reach
// them as a style sheet or an accessibility tool would.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace tovrin::test {

// The control of that name and type anywhere in the window; a missing one
// ends the program, naming it.
template <class Control>
Control* ControlOf(const QObject& window, const char* name) {
  Control* found = window.findChild<Control*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("the window has no control %s of the type asked for", name);
  return found;
}

}  // namespace tovrin::test
