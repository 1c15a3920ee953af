// Runs ksedit on an 80x25 pseudo-terminal and reports what it sends to the terminal
// for a first paint, typing, cursor-down steps and pages, its start-up time (beside mg's
// when mg is installed), its memory, and how long a replacement over the whole text, a
// failing search and Ctrl-PgDn take from the last key to the last byte.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/prose_text.h"
#include "bench/pty_session.h"

namespace bench {
namespace {

constexpr int kRows = 25, kColumns = 80;
constexpr int kQuietMs = 30;        // output has settled after this long without a byte
constexpr int kKeyCapMs = 2000;     // the longest a key's output is waited for
constexpr int kStartCapMs = 5000;   // the longest the first paint is waited for
constexpr int kStartRuns = 31;      // start-up times are the median of these runs
constexpr int kLinesDownFirst = 9;  // typing happens on line 10
constexpr int kRightSteps = 32;     // the middle of a line of 60 to 75 characters
constexpr int kTypedLetters = 40;
constexpr int kDownSteps = 200;
constexpr int kPageDowns = 20;
constexpr int kRowsPerPage = 22;    // 23 text rows less the row kept in view
constexpr int kLastCursorRow = 22;  // a step below it scrolls a new line onto row 23
// Every "a" of a text this long becomes "bb" and the grown text still fits.
constexpr std::size_t kReplaceTextBytes = 48 * 1024;
constexpr int kLongCommandRuns = 15;  // long commands are timed as the median of these
constexpr int kLongQuietMs = 200;     // a long command has ended after this long quiet
// Pairs of replacements over the whole text, each one undo step keeping nearly all of it:
// more than the undo history keeps.
constexpr int kHistoryFills = 5;
// Faster than mg's start-up by this share at least, measured alternately in one run.
constexpr double kStartupShareOfMg = 0.8;
const char* const kMgPath = "/usr/bin/mg";

const std::string kRight = "\x1b[C", kDown = "\x1b[B", kPageDown = "\x1b[6~";
const std::string kCtrlPageDown = "\x1b[6;5~", kCtrlPageUp = "\x1b[5;5~";
const std::string kCtrlK = "\x0b", kCtrlQ = "\x11", kCtrlD = "\x04";
const std::string kFileName = "prose.txt";

struct Target {
  const char* name;
  const char* unit;
  std::optional<double> limit;  // none for a figure reported for reference only
  bool strict;                  // below the limit, not merely up to it
  int decimals;                 // of the figure as reported
};

struct Figure {
  Target target;
  std::optional<double> value;
  std::string note;
};

// A scratch directory holding the text, removed with everything in it at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PtyLaunch launchFor(const std::string& program, const Scratch& scratch) {
  PtyLaunch launch;
  launch.program = program;
  launch.arguments = {kFileName};
  launch.directory = scratch.path().string();
  launch.environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=" + scratch.path().string(),
                        "PATH=/usr/bin:/bin"};
  launch.rows = kRows;
  launch.columns = kColumns;
  return launch;
}

// Waits for the first byte, then for the output to settle.
std::string firstPaint(PtySession& session) {
  std::string painted;
  auto cap = Clock::now() + std::chrono::milliseconds(kStartCapMs);
  while (painted.empty() && Clock::now() < cap)
    painted += session.settle(kQuietMs, kStartCapMs);
  return painted;
}

// What the editor sends for one key; nothing once it has ended.
std::size_t keyBytes(PtySession& session, const std::string& key) {
  if (!session.running()) return 0;
  session.send(key);
  return session.settle(kQuietMs, kKeyCapMs).size();
}

double meanBytes(PtySession& session, const std::string& key, int times, std::size_t& total) {
  total = 0;
  for (int i = 0; i < times; ++i)
    total += keyBytes(session, key);
  return double(total) / times;
}

// Leaves with Ctrl-K Ctrl-Q, declining to save a changed text.
bool quit(PtySession& session) {
  if (!session.running()) return true;
  keyBytes(session, kCtrlK);
  session.send(kCtrlQ);
  std::string asked = session.settle(kQuietMs, kKeyCapMs);
  // Only the cells that changed are sent, so look for the end of the question alone.
  if (asked.find("(Y/N)") != std::string::npos) session.send("n");
  if (session.waitForExit(kKeyCapMs)) return true;
  std::fprintf(stderr, "kestrel_terminal_bench: the editor did not leave; it is stopped\n");
  return false;
}

// Milliseconds from sending the key to the last byte it brought, once the output has
// been quiet for quietMs; none when nothing came.
std::optional<double> timedKey(PtySession& session, const std::string& key, int quietMs) {
  if (!session.running()) return std::nullopt;
  session.send(key);
  auto sent = Clock::now();
  if (session.settle(quietMs, 10 * kKeyCapMs).empty()) return std::nullopt;
  return std::chrono::duration<double, std::milli>(*session.lastByteAt() - sent).count();
}

void sendEach(PtySession& session, const std::string& keys) {
  for (char key : keys)
    keyBytes(session, std::string(1, key));
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string spreadNote(const std::vector<double>& times) {
  if (times.empty()) return "";
  return "median of " + std::to_string(times.size()) + " runs, fastest " +
         fixed(*std::min_element(times.begin(), times.end()), 2);
}

void report(const std::vector<Figure>& figures) {
  for (const auto& f : figures) {
    const Target& t = f.target;
    std::string value = f.value ? fixed(*f.value, t.decimals) : "-";
    std::string target = "(for reference)", verdict;
    if (t.limit) {
      target = std::string("target ") + (t.strict ? "< " : "<= ") +
               fixed(*t.limit, *t.limit < 10 ? 1 : 0);
      bool met = f.value && (t.strict ? *f.value < *t.limit : *f.value <= *t.limit);
      verdict = !f.value ? "not measured" : met ? "met" : "MISSED";
    }
    std::printf("%-24s %9s %-11s %-16s %-7s %s\n", t.name, value.c_str(), t.unit, target.c_str(),
                verdict.c_str(), f.note.c_str());
  }
}

int run(const std::string& program) {
  Scratch scratch;
  std::string text = proseText();
  std::ofstream(scratch.path() / kFileName, std::ios::binary) << text;
  auto lines = std::count(text.begin(), text.end(), '\n');
  std::printf(
      "kestrel_terminal_bench: %s on %dx%d, TERM=xterm-256color, %s: %zu bytes, %ld lines\n",
      program.c_str(), kColumns, kRows, kFileName.c_str(), text.size(), long(lines));

  // Start-up alone, a few times over: the first run also pays for a cold cache. mg, when
  // installed, starts in turn with ksedit, so that both meet the same load.
  std::vector<double> toFirstByte, toPaint, mgToPaint;
  std::vector<std::size_t> paintBytes;
  bool withMg = std::filesystem::exists(kMgPath);
  for (int i = 0; i < kStartRuns; ++i) {
    PtySession session(launchFor(program, scratch));
    std::string painted = firstPaint(session);
    if (painted.empty()) break;
    if (auto t = session.msToFirstByte()) toFirstByte.push_back(*t);
    if (auto t = session.msToLastByte()) toPaint.push_back(*t);
    paintBytes.push_back(painted.size());
    quit(session);
    if (!withMg) continue;
    PtySession mg(launchFor(kMgPath, scratch));
    if (!firstPaint(mg).empty())
      if (auto t = mg.msToLastByte()) mgToPaint.push_back(*t);
    mg.send("\x18\x03");  // C-x C-c on an unchanged text
    if (!mg.waitForExit(kKeyCapMs)) withMg = false;
  }
  std::optional<double> mgPaint =
      mgToPaint.empty() ? std::nullopt : std::optional(median(mgToPaint));

  // The working session: typing in the middle of a line, steps down, pages down.
  PtySession session(launchFor(program, scratch));
  std::string painted = firstPaint(session);
  if (painted.empty()) {
    std::printf("the editor wrote nothing; is %s a working ksedit?\n", program.c_str());
    return 0;
  }
  std::string firstWords = text.substr(0, text.find(' ', text.find(' ') + 1));
  bool fileShown =
      painted.find(firstWords) != std::string::npos && painted.find("Insert") != std::string::npos;
  for (int i = 0; i < kLinesDownFirst; ++i)
    keyBytes(session, kDown);
  for (int i = 0; i < kRightSteps; ++i)
    keyBytes(session, kRight);
  std::size_t typedTotal = 0;
  for (int i = 0; i < kTypedLetters; ++i)
    typedTotal += keyBytes(session, std::string(1, char('a' + i % 26)));
  // Each step below the last cursor row scrolls the next line in at the bottom; what it
  // costs beyond that line's own text is the figure.
  std::vector<std::string> textLines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    textLines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::size_t downTotal = 0, scrollingTotal = 0, incomingText = 0;
  int scrollingSteps = 0;
  for (int step = 1; step <= kDownSteps; ++step) {
    std::size_t bytes = keyBytes(session, kDown);
    downTotal += bytes;
    std::size_t cursorLine = kLinesDownFirst + 1 + std::size_t(step);  // counted from 1
    if (cursorLine <= std::size_t(kLastCursorRow) || cursorLine >= textLines.size()) continue;
    scrollingTotal += bytes;
    incomingText += std::min<std::size_t>(textLines[cursorLine].size(), kColumns - 1);
    ++scrollingSteps;
  }
  double perDown = double(downTotal) / kDownSteps;
  double beyondIncoming =
      scrollingSteps ? (double(scrollingTotal) - double(incomingText)) / scrollingSteps : 0;
  std::size_t pageTotal = 0;
  double perPage = meanBytes(session, kPageDown, kPageDowns, pageTotal);
  std::optional<long> peakKiB = session.peakResidentKiB();
  for (int i = 0; i < kHistoryFills; ++i) {
    sendEach(session,
             "\x11\x01"
             "e\r#\rGN");
    timedKey(session, "\r", kLongQuietMs);
    sendEach(session,
             "\x11\x01"
             "#\re\rGN");
    timedKey(session, "\r", kLongQuietMs);
  }
  std::optional<long> fullHistoryKiB = session.peakResidentKiB();
  bool endedEarly = !session.running();
  bool left = quit(session);

  // A search over the whole text that fails, and Ctrl-PgDn to its end with the line
  // count, in a fresh session from the top each time.
  std::vector<double> findTimes, endTimes;
  {
    PtySession timed(launchFor(program, scratch));
    if (!firstPaint(timed).empty()) {
      for (int i = 0; i < kLongCommandRuns; ++i) {
        sendEach(timed, "\x11\x06thex\r");
        if (auto t = timedKey(timed, "\r", kQuietMs)) findTimes.push_back(*t);
        keyBytes(timed, "\x1b");
        if (auto t = timedKey(timed, kCtrlPageDown, kQuietMs)) endTimes.push_back(*t);
        keyBytes(timed, kCtrlPageUp);
      }
    }
    quit(timed);
  }

  // Every "a" replaced by "bb" without a question; then the text is saved and compared.
  std::string replaceText = proseText(kReplaceTextBytes), replaced;
  for (char c : replaceText)
    replaced += c == 'a' ? std::string("bb") : std::string(1, c);
  auto occurrences = std::count(replaceText.begin(), replaceText.end(), 'a');
  std::vector<double> replaceTimes;
  bool replacedRight = true;
  const std::string replaceName = "replace.txt";
  for (int i = 0; i < kLongCommandRuns; ++i) {
    writeFile(scratch.path() / replaceName, replaceText);
    PtyLaunch launch = launchFor(program, scratch);
    launch.arguments = {replaceName};
    PtySession timed(launch);
    if (firstPaint(timed).empty()) break;
    sendEach(timed,
             "\x11\x01"
             "a\rbb\rGN");
    if (auto t = timedKey(timed, "\r", kLongQuietMs)) replaceTimes.push_back(*t);
    keyBytes(timed, kCtrlK);
    timed.send(kCtrlD);
    timed.waitForExit(kKeyCapMs);
    replacedRight = replacedRight && readFile(scratch.path() / replaceName) == replaced + "\x1a";
  }

  std::vector<Figure> figures = {
      {{"first paint", "bytes", 1938, false, 0},
       double(painted.size()),
       fileShown ? "" : "(the file's first words or the status line were not seen)"},
      {{"start-up to first byte", "ms", std::nullopt, false, 2},
       toFirstByte.empty() ? std::nullopt : std::optional(median(toFirstByte)),
       spreadNote(toFirstByte)},
      {{"start-up to first paint", "ms",
        mgPaint ? std::optional(*mgPaint * kStartupShareOfMg) : std::nullopt, true, 2},
       toPaint.empty() ? std::nullopt : std::optional(median(toPaint)),
       spreadNote(toPaint) + ", to the last byte of the paint" +
           (mgPaint ? ", target 0.8 of mg's" : ", no target without mg")},
      {{"mg start-up, first paint", "ms", std::nullopt, false, 2},
       mgPaint,
       mgPaint ? spreadNote(mgToPaint) + ", taken in turn with ksedit's" : "mg not installed"},
      {{"typed character", "bytes/char", 30, false, 1},
       double(typedTotal) / kTypedLetters,
       std::to_string(kTypedLetters) + " letters, " + std::to_string(typedTotal) + " bytes"},
      {{"cursor-down step", "bytes/step", std::nullopt, false, 1},
       perDown,
       std::to_string(kDownSteps) + " steps, " + std::to_string(downTotal) + " bytes" +
           (downTotal ? "" : " (Down did nothing)")},
      {{"down beyond new line", "bytes/step", 23, false, 1},
       scrollingSteps ? std::optional(beyondIncoming) : std::nullopt,
       std::to_string(scrollingSteps) + " scrolling steps, " + std::to_string(scrollingTotal) +
           " bytes for " + std::to_string(incomingText) + " of incoming text"},
      {{"paged row", "bytes/row", 77, false, 1},
       perPage / kRowsPerPage,
       std::to_string(kPageDowns) + " PgDn, " + fixed(perPage, 1) + " bytes each" +
           (pageTotal ? "" : " (PgDn did nothing)")},
      {{"peak resident memory", "MiB", 3.2, false, 2},
       peakKiB ? std::optional(*peakKiB / 1024.0) : std::nullopt,
       "VmHWM after the paging"},
      {{"peak memory, full undo history", "MiB", 3.6, false, 2},
       fullHistoryKiB ? std::optional(*fullHistoryKiB / 1024.0) : std::nullopt,
       "VmHWM after " + std::to_string(2 * kHistoryFills) + " replacements over the whole text"},
      {{"replace a by bb, GN", "ms", 4, false, 2},
       replaceTimes.empty() ? std::nullopt : std::optional(median(replaceTimes)),
       spreadNote(replaceTimes) + ", " + std::to_string(occurrences) + " in " +
           std::to_string(replaceText.size()) + " bytes" +
           (replacedRight ? ", saved text right" : ", SAVED TEXT WRONG")},
      {{"failing search", "ms", 1, true, 2},
       findTimes.empty() ? std::nullopt : std::optional(median(findTimes)),
       spreadNote(findTimes) + ", \"thex\" from the top"},
      {{"Ctrl-PgDn to the end", "ms", 1, true, 2},
       endTimes.empty() ? std::nullopt : std::optional(median(endTimes)),
       spreadNote(endTimes) + ", with the line count"},
  };
  report(figures);
  auto spread = std::minmax_element(paintBytes.begin(), paintBytes.end());
  if (!paintBytes.empty() && *spread.first != *spread.second)
    std::printf("note: first paints of the start-up runs ranged from %zu to %zu bytes\n",
                *spread.first, *spread.second);
  if (!left) std::printf("note: the editor did not leave on Ctrl-K Ctrl-Q\n");
  if (endedEarly) {
    int status = session.exitStatus();
    std::printf("note: the editor ended before the run was over (%s %d); later figures are short\n",
                WIFSIGNALED(status) ? "signal" : "exit status",
                WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
  }

  auto figure = [](const std::vector<double>& times) {
    return times.empty() ? std::string("nan") : fixed(median(times), 3);
  };
  std::printf(
      "BENCH first_paint_bytes=%zu startup_first_byte_ms=%s startup_paint_ms=%s "
      "mg_startup_paint_ms=%s typed_bytes_per_char=%s down_bytes_per_step=%s "
      "down_beyond_incoming=%s page_bytes_per_row=%s peak_rss_mib=%s full_history_rss_mib=%s "
      "replace_ms=%s "
      "find_fail_ms=%s ctrl_pgdn_ms=%s replaced_right=%d down_moved=%d pgdn_moved=%d "
      "file_shown=%d\n",
      painted.size(), figure(toFirstByte).c_str(), figure(toPaint).c_str(),
      figure(mgToPaint).c_str(), fixed(double(typedTotal) / kTypedLetters, 2).c_str(),
      fixed(perDown, 2).c_str(), fixed(beyondIncoming, 2).c_str(),
      fixed(perPage / kRowsPerPage, 2).c_str(),
      peakKiB ? fixed(*peakKiB / 1024.0, 2).c_str() : "nan",
      fullHistoryKiB ? fixed(*fullHistoryKiB / 1024.0, 2).c_str() : "nan",
      figure(replaceTimes).c_str(), figure(findTimes).c_str(), figure(endTimes).c_str(),
      replacedRight, downTotal > 0, pageTotal > 0, fileShown);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  // Absolute, since the editor is started in the scratch directory.
  std::string program =
      std::filesystem::absolute(argc > 1 ? argv[1] : KESTREL_KSEDIT_PATH).string();
  try {
    return bench::run(program);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrel_terminal_bench: %s\n", error.what());
    return 0;
  }
}
