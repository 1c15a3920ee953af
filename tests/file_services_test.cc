// The core's DOS file calls on drive C:: handles and counts as the callers read them, a
// full disk, and the handle closed after every write.
#include "core/file_services.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core_host.h"
#include "tests/small_filesystem.h"
#include "tests/temp_dir.h"

namespace core {
namespace {

using State = CoreHost::State;

// This is a view, not a copy: a temporary string made from a literal lives just until the end of
// the full expression, long enough for the call it is passed to.
const uint8_t* bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

class FileServices : public ::testing::Test {
 protected:
  void mount(const std::filesystem::path& where) { host.machine().pc().dos.mountC(where); }
  // A failed ASSERT in the calls leaves only the lambda, and one here leaves only run, so the
  // test's lines after run still execute.
  void run(std::function<void()> calls) {
    ASSERT_EQ(host.command(std::move(calls)), State::Finished);
  }

  // Members are destroyed in reverse order, so the host goes before the directory it has mounted.
  pc::TempDir dir;
  CoreHost host;
};

TEST_F(FileServices, HandlesAndCountsAsTheCallersReadThem) {
  mount(dir.path());
  dir.write("old.txt", "previous contents");
  run([&] {
    EXPECT_FALSE(OpenFile("C:\\MISSING.TXT")) << "a file that does not exist";
    // DOS programs start with handles 0 to 4 open, so 5 is the first free one; getting 5 again
    // later shows that the earlier file was closed.
    ASSERT_EQ(CreateFile("C:\\NEW.TXT"), 5);
    EXPECT_EQ(WriteAndClose(5, bytes("hello"), 5), 5);
    ASSERT_EQ(CreateFile("C:\\OLD.TXT"), 5) << "the write closed its handle";
    EXPECT_EQ(WriteAndClose(5, bytes("x"), 0), 0) << "a count of 0 writes nothing";
    EXPECT_FALSE(WriteAndClose(5, bytes("x"), 1)) << "a handle no longer open";

    ASSERT_EQ(OpenFile("C:\\NEW.TXT"), 5);
    uint8_t buffer[16] = {};
    EXPECT_EQ(ReadFile(5, buffer, 16), 5) << "fewer than asked at the end of the file";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "hello");
    // At the end of the file the result is a count of 0, which differs from the empty result after
    // CloseFile.
    EXPECT_EQ(ReadFile(5, buffer, 16), 0);
    CloseFile(5);
    EXPECT_FALSE(ReadFile(5, buffer, 16));
    DeleteFile("C:\\NEW.TXT");
    DeleteFile("C:\\NEW.TXT");  // a second time: the failure is ignored
    EXPECT_FALSE(OpenFile("C:\\NEW.TXT"));
  });
  EXPECT_EQ(dir.read("old.txt"), "") << "created over: emptied";
}

TEST_F(FileServices, AFullDiskGivesAShortCountAndTheFileIsClosed) {
  auto disk = dir.makeDirectory("disk");
  pc::SmallFilesystem small(disk, "8k");
  KESTREL_REQUIRE_MOUNTED(small);
  mount(disk);
  // 20000 bytes exceed the 8k disk yet fit the 16-bit count, so the short count comes from the
  // disk and not from a wrapped size.
  const std::string big(20000, 'b');
  run([&] {
    ASSERT_EQ(CreateFile("C:\\BIG"), 5);
    auto written = WriteAndClose(5, bytes(big), uint16_t(big.size()));
    ASSERT_TRUE(written) << "a full disk is no failure";
    EXPECT_LT(*written, big.size());
    EXPECT_EQ(CreateFile("C:\\NEXT"), 5) << "closed after the short write";
    CloseFile(5);
  });
}

}  // namespace
}  // namespace core
