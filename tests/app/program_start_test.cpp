// SPDX-License-Identifier: GPL-3.0-or-later
// The program before its window: "--help" and "--version" without a display,
// and the one line when there is no display at all.
#include <QProcess>
#include <QtTest>

#include <cstdlib>

#include "app/main_window.h"
#include "app/start_mode.h"
#include "tests/app/window_fixture.h"

using namespace tovrin;
using tovrin::test::MainArguments;

namespace {

// The environment of a session without a display.
QProcessEnvironment WithoutDisplay() {
  // A copy of the test's own environment, so the child process keeps its locale and search paths
  // and loses just the three variables below.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM has to go along with the two display variables: a value such as offscreen
  // inherited from the test run would let the program open a window, and the rows that expect the
  // no-display line would fail.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(variable));
  }
  return environment;
}

// Sets or clears the variables of ChooseStartMode while it lives.
class DisplayVariables {
 public:
  DisplayVariables(const char* display, const char* wayland, const char* platform) {
    Set("DISPLAY", display);
    Set("WAYLAND_DISPLAY", wayland);
    Set("QT_QPA_PLATFORM", platform);
  }
  // Writes a fixed offscreen rather than a remembered value, so that after each row the test
  // process again names a platform that needs no display server.
  ~DisplayVariables() { Set("QT_QPA_PLATFORM", "offscreen"); }

 private:
  // A null value removes the variable instead of setting it to an empty string; the constructor
  // passes its pointers straight through, so a null argument there means "not set".
  static void Set(const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
};

}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first;
// the test then runs once per row. Some tests start the built program and look at its output and
// exit code, the others call ChooseStartMode and TakeLanguageArgument directly in this process.
class ProgramStartTest : public QObject {
  Q_OBJECT
 private slots:
  void answersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    const QByteArray version = QByteArray("tovrin (Tovrin) 2.6\nAutor:    ") + AuthorName +
                               "\nKontakt:  " + ContactMailAddress + "\nHomepage: " + HomepageUrl + "\n";
    // Built in the test process, while the child prints its own; the two match only as long as
    // both run in the same language, which holds because WithoutDisplay passes the locale on.
    const QByteArray noDisplay = QByteArray::fromStdString(NoDisplayMessage());
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray();
    QTest::newRow("--version after a switch") << QStringList{"-n", "--version"} << 0 << version << QByteArray();
    // The names tovrin-cli knows for the same.
    QTest::newRow("-V") << QStringList{"-V"} << 0 << version << QByteArray();
    QTest::newRow("-V after a path") << QStringList{"/tmp", "-V"} << 0 << version << QByteArray();
    // Only the exact arguments: "--Version" is a switch like any other.
    QTest::newRow("--Version") << QStringList{"--Version"} << 1 << QByteArray() << noDisplay;
    QTest::newRow("no arguments") << QStringList{} << 1 << QByteArray() << noDisplay;
  }
  void answersWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.start(QStringLiteral(TOVRIN_WINDOW_PATH), arguments);
    // False after ten seconds or if the program could not be started, so a program that opens a
    // window and stays in its event loop fails here instead of hanging the test.
    QVERIFY(program.waitForFinished(10000));
    // Checked before the exit code, because the exit code means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(program.readAllStandardOutput(), out);
    QCOMPARE(program.readAllStandardError(), err);
  }

  void helpNamesTheSwitchesAndExits_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("--help") << "--help";
    QTest::newRow("--hilfe") << "--hilfe";
    QTest::newRow("-h") << "-h";
  }
  void helpNamesTheSwitchesAndExits() {
    QFETCH(QString, argument);
    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.start(QStringLiteral(TOVRIN_WINDOW_PATH), {argument});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(out.startsWith(QStringLiteral("Aufruf: tovrin [SCHALTER] [PFAD ...]\n")), qPrintable(out));
    // The spaces around the single letters make them match as a column of their own; a bare "n"
    // would be found in almost any word of the help.
    for (const char* letter : {"  n  ", "  r  ", "  g  ", "  k  ", "  d  ", "  a  ", "  t  ", "--version",
                               "--hilfe", "-h ", "-V "}) {
      QVERIFY2(out.contains(QLatin1String(letter)), letter);
    }
    // Help that was asked for belongs on standard output alone, so it can be piped.
    QCOMPARE(program.readAllStandardError(), QByteArray());
  }

  void displayOrAPlatformWithoutOne_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("window");
    // An empty string in the first three columns stands for a variable that is not set; the test
    // turns it into a null pointer.
    QTest::newRow("nothing") << "" << "" << "" << QStringList{} << false;
    QTest::newRow("X11") << ":0" << "" << "" << QStringList{} << true;
    QTest::newRow("Wayland") << "" << "wayland-0" << "" << QStringList{} << true;
    QTest::newRow("offscreen") << "" << "" << "offscreen" << QStringList{} << true;
    // What follows the colon is options for the platform plugin and must not hide the name
    // minimal.
    QTest::newRow("minimal with options") << "" << "" << "minimal:enable_fonts" << QStringList{} << true;
    QTest::newRow("xcb needs X11") << "" << "" << "xcb" << QStringList{} << false;
    // A list of platforms counts as needing a display when each entry does: with neither variable
    // set, both wayland and xcb are out of reach.
    QTest::newRow("either display server") << "" << "" << "wayland;xcb" << QStringList{} << false;
    QTest::newRow("Qt's own -platform") << "" << "" << "" << QStringList{"-platform", "offscreen"} << true;
  }
  void displayOrAPlatformWithoutOne() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    QFETCH(bool, window);
    // The text must be copied, since the buffer behind qPrintable ends with the statement. qstrdup
    // allocates with new[], which fits the delete[] of unique_ptr<char[]>.
    auto valueOf = [](const QString& text) { return text.isEmpty() ? nullptr : qstrdup(qPrintable(text)); };
    const std::unique_ptr<char[]> d(valueOf(display)), w(valueOf(wayland)), p(valueOf(platform));
    // Needs a name: a temporary would be destroyed at the end of this line, and its destructor
    // would set offscreen before ChooseStartMode reads the environment.
    const DisplayVariables variables(d.get(), w.get(), p.get());
    MainArguments args(arguments);
    QCOMPARE(ChooseStartMode(args.argc, args.argv()),
             window ? StartMode::Window : StartMode::NoDisplay);
  }

  // Every line before the window in English where the language asks for it,
  // by option or locale; a wrong language is named in the environment's.
  void helpSpeaksTheLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("--sprache en") << QStringList{"--sprache", "en", "--help"} << QString() << 0
                                  << QByteArray("Usage: tovrin [SWITCHES] [PATH ...]\n") << QByteArray();
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{"-h"} << "en_US.UTF-8" << 0
                                      << QByteArray("Usage: tovrin [SWITCHES] [PATH ...]\n") << QByteArray();
    QTest::newRow("LANG=de_DE.UTF-8") << QStringList{"-h"} << "de_DE.UTF-8" << 0
                                      << QByteArray("Aufruf: tovrin [SCHALTER] [PFAD ...]\n") << QByteArray();
    // A wrong language ends with exit code 2, unlike the 1 for a missing display, even though -h
    // follows. The literal is split before "fr" because f is a hex digit and would otherwise
    // become part of the escape \x9D's neighbour, \x9C.
    QTest::newRow("--sprache fr, English") << QStringList{"--sprache", "fr", "-h"} << "en_US.UTF-8" << 2 << QByteArray()
                                           << QByteArray("tovrin: --language expects de or en, not \xE2\x80\x9C"
                                                         "fr\xE2\x80\x9D.\n");
    QTest::newRow("--sprache fr, German") << QStringList{"--sprache", "fr", "-h"} << "de_DE.UTF-8" << 2 << QByteArray()
                                          << QByteArray("tovrin: --sprache erwartet de oder en, nicht \xE2\x80\x9E"
                                                        "fr\xE2\x80\x9C.\n");
    QTest::newRow("--version in English") << QStringList{"--version"} << "en_US.UTF-8" << 0
                                          << QByteArray("tovrin (Tovrin) 2.6\nAuthor:   ") + AuthorName +
                                                 "\nContact:  " + ContactMailAddress + "\nHomepage: " + HomepageUrl +
                                                 "\n"
                                          << QByteArray();
    QTest::newRow("no display in English")
        << QStringList{} << "en_US.UTF-8" << 1 << QByteArray()
        << QByteArray("tovrin: No display found, neither DISPLAY nor WAYLAND_DISPLAY is set; "
                      "without a window, use tovrin-cli.\n");
  }
  void helpSpeaksTheLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcessEnvironment environment = WithoutDisplay();
    if (!lang.isEmpty()) {
      // LC_ALL takes precedence over LANG, so an inherited one would cancel the row's language.
      environment.remove(QStringLiteral("LC_ALL"));
      environment.insert(QStringLiteral("LANG"), lang);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TOVRIN_WINDOW_PATH), arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), exitCode);
    // The help rows hold just the first line of the text, so standard output is compared by its
    // beginning; standard error must match as a whole.
    QVERIFY2(program.readAllStandardOutput().startsWith(out), qPrintable(out));
    QCOMPARE(program.readAllStandardError(), err);
  }

  // --sprache and --language are taken out of the arguments, so neither they
  // nor their value become a path; the last one given wins.
  void languageArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("wrong");
    QTest::newRow("none") << QStringList{"a.jpg"} << QStringList{"a.jpg"} << false << false;
    QTest::newRow("--sprache en") << QStringList{"--sprache", "en", "a.jpg"} << QStringList{"a.jpg"} << true << false;
    QTest::newRow("--language=en") << QStringList{"-n", "--language=en"} << QStringList{"-n"} << true << false;
    // All three arguments are consumed: "--sprache=en" chooses English, then "--sprache" with "de"
    // replaces it, and nothing is left over.
    QTest::newRow("the last wins") << QStringList{"--sprache=en", "--sprache", "de"} << QStringList{} << false << false;
    QTest::newRow("wrong value") << QStringList{"--sprache", "fr", "b"} << QStringList{"b"} << false << true;
    // With nothing after it the switch is still removed, and the choice is marked wrong.
    QTest::newRow("no value") << QStringList{"--sprache"} << QStringList{} << false << true;
  }
  void languageArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, kept);
    QFETCH(bool, english);
    QFETCH(bool, wrong);
    MainArguments args(arguments);
    const LanguageChoice choice = TakeLanguageArgument(args.argc, args.argv());
    QStringList left;
    // Starts at 1 to skip the program name, and reads argc only after the call, which has lowered
    // it by what was taken out.
    for (int i = 1; i < args.argc; ++i) left << QString::fromUtf8(args.argv()[i]);
    QCOMPARE(left, kept);
    // The language guarantees main a null pointer at argv[argc], and code that walks the list may
    // rely on it, so it has to move forward when arguments are removed.
    QCOMPARE(args.argv()[args.argc], nullptr);
    QCOMPARE(choice.wrong, wrong);
    // The test runs under C.UTF-8: without a valid option the language is German.
    QCOMPARE(choice.language == Language::English, english);
  }
};

// Supplies main with an application object and runs the slots. The moc file is included below it
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(ProgramStartTest)
#include "program_start_test.moc"
