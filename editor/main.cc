// KSEDIT on a terminal.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "editor/editor_command_line.h"
#include "editor/front_end.h"
#include "editor/host_argument.h"
#include "editor/log_input.h"
#include "editor/program_entry.h"
#include "editor/user_locale.h"
#include "platform/pc/end_request.h"
#include "platform/pc/pc.h"
#include "platform/pc/screen_console.h"
#include "platform/terminal/terminal_backend.h"

namespace {

// The 40 columns named in this text are repeated by hand in main's call of makeTerminalBackend, so
// the two have to change together.
constexpr pc::ProgramIdentity kProgram{
    "ksedit", editor::kVersion,
    "Usage: ksedit [--dos | --unix] [-e LOG] [FILE]\n"
    "       ksedit --help | --version\n"
    "Edit FILE, a text file of at most 63,978 bytes, in the terminal; without\n"
    "FILE, ask for its name. The directory of FILE becomes drive C:.\n"
    "A text is saved as it came: DOS text (CR LF line ends, a closing ^Z, PC\n"
    "characters) or Unix text (LF line ends, UTF-8 when the locale is UTF-8).\n"
    "A new file is Unix text.\n"
    "  --dos   save the text as DOS text\n"
    "  --unix  save the text as Unix text\n"
    "  -e LOG  take LOG's compiler messages (FILE:LINE:COLUMN: MESSAGE) about FILE\n"
    "          as its error list and open at the first; - reads them from standard\n"
    "          input. Alt-X and Alt-E go to the next and previous one. Without FILE,\n"
    "          edit the first existing file they name: make 2>&1 | ksedit -e -\n"
    "The editor fills the terminal's height (5 to 100 rows) and follows a resize;\n"
    "it needs at least 5 rows and 40 columns.\n"
    "Ctrl-K Ctrl-D saves (the old version is kept as .BAK) and leaves;\n"
    "Ctrl-K Ctrl-Q leaves, asking first whether to save a changed text.\n"
    "A hangup or kill saves a changed text to FILE.save; the exit code is then\n"
    "128 plus the signal. Stopped from outside (kill -TSTP), it gives the terminal\n"
    "back until it is continued. A name DOS cannot hold shows as an alias\n"
    "(MYNOTE~1.TXT).\n"
    "Alt-Backspace or Ctrl-_ undoes the last change, Ctrl-^ redoes it.\n"
    "Text pasted from the terminal goes in at the cursor as it stands.\n"
    "F1 lists the keys; a lone Ctrl-K, Ctrl-Q or Ctrl-O lists its second keys.\n"
    "A file named like an option: ksedit -- --help, or ksedit ./--help.\n"
    "All keys, find options and names: man ksedit\n"};

// What standard error says about the text of an editor being ended; nothing for a text
// without changes.
std::string EndingLine(const editor::FrontEnd::EmergencyOutcome& kept, int signal) {
  if (!kept.changed) return {};
  std::string line = std::string("ksedit: ") + pc::endingWord(signal) + ": the changed text ";
  if (!kept.where) return line + "could not be saved";
  std::error_code ec;
  // A path below the working directory is shortened: from /home/u/src, the file
  // /home/u/src/a.txt.save is shown as a.txt.save. When no relative form can be made, as when the
  // working directory is unknown and empty, lexically_proximate gives the path unchanged.
  return line + "is in " +
         kept.where->lexically_proximate(std::filesystem::current_path(ec)).string();
}

}  // namespace

// What can be settled without a screen comes first: a bad command line returns 2, a request is
// answered, and an unreadable log returns 1. Inside the try block the backend, machine, console
// and front end are then built, each on those before it. They are destroyed in reverse order on
// the way out, which is why the handlers can print plain text.
int main(int argc, char** argv) {
  const editor::EditorCommandLine command = editor::ReadEditorCommandLine(argc, argv);
  if (!command.error.empty()) {
    std::fprintf(stderr, "ksedit: %s\nTry 'ksedit --help'.\n", command.error.c_str());
    return 2;
  }
  const pc::CommandLine& line = command.line;
  if (auto code = pc::answerRequest(line, kProgram, stdout)) return *code;
  const editor::TextOptions options{editor::LocaleUsesUtf8(), command.saveAs};
  // Lives outside the try block because the end action fills it while the editor's objects exist,
  // and the handler reads it after they are gone.
  std::string ending;  // the line for standard error once the terminal is given back
  std::error_code noDirectory;
  // With an error code, a failure gives an empty path instead of an exception, which no handler
  // would catch at this point.
  const std::filesystem::path startDirectory = std::filesystem::current_path(noDirectory);
  std::vector<editor::CompilerMessage> messages;
  std::string file(line.firstArgument);
  if (command.errorLog) {
    std::string error;
    // Read before the terminal backend is made, since for "-" standard input is still the log here
    // and becomes the terminal only when ReadLog returns.
    auto log = editor::ReadLog(*command.errorLog, error);
    if (!log) {
      std::fprintf(stderr, "ksedit: cannot read the log %s: %s\n",
                   std::string(*command.errorLog).c_str(), error.c_str());
      return 1;
    }
    messages = editor::ParseCompilerMessages(*log);
    // A file on the command line wins over those the log names. If neither gives one, the name
    // stays empty and RunProgram prompts for it.
    if (file.empty()) file = editor::FirstExistingFile(messages, startDirectory).value_or("");
  }
  try {
    // A terminal narrower than the 40-column mode, or too low for the status line, two
    // cursor rows, the row below them and the bottom row, is refused before anything is
    // drawn.
    auto backend = pc::makeTerminalBackend({pc::kFewestRows, 40});
    pc::Pc machine(*backend);
    std::string name = editor::MountForArgument(machine.dos, file);
    pc::ScreenConsole console(machine);
    editor::FrontEnd frontEnd(machine, console, options);
    frontEnd.setErrorLog(std::move(messages), startDirectory);
    // The lambda holds frontEnd and ending by reference. It saves the text first and then keeps
    // the sentence about it, as nothing can be printed while the editor has the screen.
    pc::setEndAction([&](int signal) { ending = EndingLine(frontEnd.EmergencySave(), signal); });
    int code = editor::RunProgram(console, frontEnd, name);
    // Withdrawn before the return destroys frontEnd, which the action refers to.
    pc::setEndAction(nullptr);
    return code;
  } catch (const pc::EndProgram& end) {
    // Empty when the text had no changes, in which case only the exit code tells of the signal.
    if (!ending.empty()) std::fprintf(stderr, "%s\n", ending.c_str());
    // Follows the shell's convention for a process ended by a signal: SIGTERM, 15, gives 143.
    return 128 + end.signal;
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "ksedit: %s\n", error.what());
    return 1;
  }
}
