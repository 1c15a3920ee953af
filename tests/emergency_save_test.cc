// The text of an editor being ended: written whole, with the line being typed, to the
// first free .save name beside the file, or to the home or temporary directory when the
// file's directory takes nothing; a text without changes writes nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/pc/host_files.h"
#include "tests/editor_session.h"
#include "tests/scoped_env.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using State = EditorSession::State;
using pc::host::Call;

// An environment variable naming a directory of the test's own while it lives.
class DirectoryVariable {
 public:
  // Stops an editor session in the middle of its work, calls EmergencySave on its front end and
  // checks which file was written, with what text and mode. The result tells whether the text had
  // changed and where it was put. The fallback test points HOME and TMPDIR at directories of its
  // own, starts the session, makes a host call fail and then looks for the text in the place that
  // should have taken it.
  explicit DirectoryVariable(const char* name) : variable_(name, dir_.path().c_str()) {}
  const pc::TempDir& dir() const { return dir_; }

 private:
  // Must stay ahead of variable_: members are built in the order of declaration, and the
  // constructor passes this directory's path to the variable.
  pc::TempDir dir_;
  pc::ScopedEnv variable_;
};

TEST(EmergencySave, TheLineBeingTypedIsInTheSavedTextAndTheFileIsUntouched) {
  EditorSession s;
  s.dir().write("notes.txt", "hello\r\nworld\r\n", 0640);
  ASSERT_EQ(s.start("notes.txt", "<Down>new "), State::Paused);
  auto kept = s.frontEnd().EmergencySave();
  EXPECT_TRUE(kept.changed);
  ASSERT_TRUE(kept.where);
  EXPECT_EQ(*kept.where, s.dir() / "notes.txt.save");
  EXPECT_EQ(s.dir().read("notes.txt.save"), "hello\r\nnew world\r\n\x1A");
  EXPECT_EQ(pc::modeOf(s.dir() / "notes.txt.save"), 0640u);
  EXPECT_EQ(s.dir().read("notes.txt"), "hello\r\nworld\r\n");
  // Nothing was saved to the file itself in between, so the text still counts as changed and a
  // second copy is written.
  auto again = s.frontEnd().EmergencySave();
  ASSERT_TRUE(again.where);
  EXPECT_EQ(*again.where, s.dir() / "notes.txt.save.1") << "nothing is overwritten";
}

TEST(EmergencySave, ANewFileIsSavedPrivately) {
  EditorSession s;
  ASSERT_EQ(s.start("new.txt", "text"), State::Paused);
  auto kept = s.frontEnd().EmergencySave();
  ASSERT_TRUE(kept.where);
  EXPECT_EQ(s.dir().read("new.txt.save").substr(0, 4), "text");
  // There is no file on disk whose mode could be taken over, as 0640 was above, so the copy is
  // open to its owner alone.
  EXPECT_EQ(pc::modeOf(s.dir() / "new.txt.save"), 0600u);
}

TEST(EmergencySave, ATextWithoutChangesWritesNothing) {
  EditorSession s;
  s.dir().write("notes.txt", "hello\r\n");
  // Moving the cursor must not count as a change.
  ASSERT_EQ(s.start("notes.txt", "<Right><Down>"), State::Paused);
  auto kept = s.frontEnd().EmergencySave();
  EXPECT_FALSE(kept.changed);
  EXPECT_FALSE(fs::exists(s.dir() / "notes.txt.save"));
}

TEST(EmergencySave, AfterTheCoreReturnedTheTextIsTakenFromTheRecord) {
  EditorSession s;
  s.dir().write("notes.txt", "hello\r\n");
  // ^KQ ends the editing and the program now asks about saving, so at this point no line is being
  // edited that the text could be taken from.
  ASSERT_EQ(s.start("notes.txt", "ab^KQ"), State::Paused);
  ASSERT_NE(s.trimmed(24).find("Save it?"), std::string::npos) << "waiting for the answer";
  auto kept = s.frontEnd().EmergencySave();
  ASSERT_TRUE(kept.where);
  EXPECT_EQ(s.dir().read("notes.txt.save"), "abhello\r\n\x1A");
}

TEST(EmergencySave, ADirectoryThatTakesNothingSendsTheTextHomeOrToTheTemporaryOne) {
  struct Case {
    const char* what;
    Call call;
    int count;
    int error;
    bool shortWrite;
    bool home;  // where the text lands: home, or the temporary directory
    bool homeless = false;
  };
  // The home column follows from the fault: one failure in the file's own directory sends the text
  // to HOME. With HOME unset, or with the short write that fails for both directories, it goes on
  // to TMPDIR.
  const Case cases[] = {
      {"create refused", Call::Create, 1, EACCES, false, true},
      {"write error", Call::Write, 1, EIO, false, true},
      {"fsync error", Call::Fsync, 1, EIO, false, true},
      {"close error", Call::Close, 1, EIO, false, true},
      {"no home", Call::Create, 1, EACCES, false, false, true},
      {"disk full for both", Call::Write, 1, ENOSPC, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DirectoryVariable home("HOME"), temporary("TMPDIR");
    EditorSession s;
    s.dir().write("notes.txt", "hello\r\n");
    ASSERT_EQ(s.start("notes.txt", "x"), State::Paused);
    // Unset only after the program has started, so it is the emergency save that finds no home.
    if (c.homeless) ::unsetenv("HOME");
    pc::host::injectFault(c.call, c.count, c.error, c.shortWrite);
    auto kept = s.frontEnd().EmergencySave();
    pc::host::clearFaults();
    const pc::TempDir& lands = c.home ? home.dir() : temporary.dir();
    ASSERT_TRUE(kept.where);
    EXPECT_EQ(*kept.where, lands / "notes.txt.save");
    EXPECT_EQ(lands.read("notes.txt.save"), "xhello\r\n\x1A");
    EXPECT_FALSE(fs::exists(s.dir() / "notes.txt.save")) << "nothing half-written is left";
    EXPECT_EQ(s.dir().read("notes.txt"), "hello\r\n");
  }
}

}  // namespace
}  // namespace editor
