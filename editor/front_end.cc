/*
 * Runs one editing session around the core. EditFile obtains the memory, loads the file and places
 * the compiler messages, then calls the core again and again until an exit code ends the session,
 * and CloseDown gives everything back. The ControlBlock control_ is the state shared with the
 * core: set-up fills it, loading stores the text and its length through it, and saving takes a
 * snapshot of the text by it. The text convention found at loading is kept, so that saving writes
 * the file in the same form unless an option asks for other line ends.
 */
#include "editor/front_end.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/core_entries.h"
#include "core/text_snapshot.h"
#include "platform/pc/emergency_save.h"
#include "platform/pc/safe_save.h"

namespace editor {
namespace {

constexpr uint16_t kLargestWorkArea = 0xFFE0;
constexpr uint16_t kSmallestWorkArea = core::kTextOffset + 2;  // room for the appended line end
constexpr std::size_t kFileNameBufferSize = 72;
constexpr std::size_t kKeyQueueSize = 256;
constexpr std::size_t kErrorListSize = 8;
constexpr std::size_t kDefaultExtensionSize = 8;

// ^K^Q, F10 and ^K^S; their positions are the exit codes 0, 1 and 2.
constexpr uint8_t kExitKeys[] = {2, 0x0B, 0x11, 2, 0x00, 0x44, 2, 0x0B, 0x13, 0};
constexpr core::ExitKeyName kExitKeyNames[] = {
    {"Quit", "quit"}, {"Quit", "quit"}, {"SaveAndGoOn", "save&go"}};
constexpr int16_t kExitDone = -1, kExitAbort = 0, kExitF10 = 1, kExitSave = 2;
constexpr uint8_t kMonoPalette[4] = {0x0F, 0x07, 0x07, 0x70};

constexpr char kCommandLine[] =
    " Command ^K: D-Save file \xB3 Q-Abort \xB3 KESTREL Binary Editor v9.9f";

enum LoadResult { kLoaded = 0, kCannotOpen = 1, kTooLarge = 2, kShortRead = 3, kNameTooLong = 4 };
// SaveFile's codes are the safe save's results in this order.
enum SaveCode { kSaved = 0, kCannotCreate = 1, kWriteFailed = 2, kCloseFailed = 3 };
static_assert(int(pc::SaveResult::WriteFailed) == kWriteFailed &&
              int(pc::SaveResult::CloseFailed) == kCloseFailed);

void poll(void*, uint16_t, uint16_t) {}

// A DOS call moves at most 65,535 bytes; the file of a UTF-8 text can be larger.
constexpr std::size_t kLargestTransfer = 0xFFF0;

bool ReadWhole(pc::Dos& dos, uint16_t handle, std::string& file) {
  for (std::size_t done = 0; done < file.size();) {
    auto count = uint16_t(std::min(file.size() - done, kLargestTransfer));
    auto read = dos.read(handle, file.data() + done, count);
    // A read of no bytes before the expected size counts as a failure; without this test a file
    // that has become shorter would keep the loop running forever. An empty file succeeds without
    // a read.
    if (!read.ok() || read.value == 0) return false;
    done += read.value;
  }
  return true;
}

}  // namespace

void FrontEnd::SetColourPalette(const uint8_t palette[4]) {
  std::memcpy(colourPalette_, palette, 4);
}

void* FrontEnd::obtain(std::size_t bytes) {
  return pc_.heap.obtain(bytes);
}

// The row below the core's window, which the core moves along when the screen's height changes.
uint8_t FrontEnd::bottomRow() const {
  return uint8_t(control_.WindowBottom + 1);
}

std::string FrontEnd::fileName() const {
  return fileNameBuffer_ ? std::string(fileNameBuffer_) : std::string();
}

// Each step needs the one before: loading needs the buffers of SetUpCore, and placing errors needs
// the loaded text. A failure before editing starts is reported and goes straight to CloseDown,
// except for the first memory check, when nothing has been obtained yet.
void FrontEnd::EditFile(std::string_view name) {
  name_ = std::string(name.substr(0, 255));
  // The difference is signed, so a heap smaller than the reserve gives a negative number here and
  // not a huge size.
  int32_t available = int32_t(pc_.heap.largestFreeBlock()) - kMemoryReserve;
  if (available < 0) {
    console_.gotoXY(1, 14);
    console_.writeLine("*** Insufficent memory available  ***");
    console_.wait(2500);
    return;
  }
  uint16_t workAreaSize = uint16_t(std::min<int32_t>(available, kLargestWorkArea));
  if (!ReportSetUp(SetUpCore(workAreaSize))) return CloseDown();
  int loaded = LoadFile(name_);
  if (!ReportLoad(loaded, loaded == kNameTooLong ? QualifyName(name_) : fileName()))
    return CloseDown();
  // The blocks the core writes, reads and prints follow the text's convention.
  pc_.dos.setTextConvention(convention_);
  // The error list and the start-at-error flag have to be in place before the core first runs on
  // this text.
  PlaceErrors();
  core::CoreReset(control_);
  // EmergencySave does nothing unless this is set, so it is set only while a loaded text and a
  // prepared core exist, and cleared before CloseDown releases them.
  editing_ = true;
  ShowStatus(kCommandLine);
  while (!HandleExitCode(RunEditor())) {
  }
  editing_ = false;
  CloseDown();
}

// The outcome tells three cases apart: nothing to save, changed but with no host path to save by,
// and changed with the result of the write in where. The text itself and its change flags are left
// as they are.
FrontEnd::EmergencyOutcome FrontEnd::EmergencySave() {
  EmergencyOutcome outcome;
  if (!editing_ || !core::TextChanged(control_)) return outcome;
  outcome.changed = true;
  auto file = pc_.dos.hostPath(fileName());
  if (!file) return outcome;
  outcome.where =
      pc::writeEmergencySave(*file, pc::FileBytes(core::SnapshotText(control_), convention_));
  return outcome;
}

void FrontEnd::ShowStatus(std::string_view text) {
  std::string line = "\xFF\x04";
  line += text.substr(0, 80);
  // Two lead bytes and 80 characters make 82. The padding with blanks covers whatever a longer
  // message left on the row.
  line.resize(82, ' ');
  core::WriteAt(0, bottomRow(), line.c_str());
}

bool FrontEnd::AskYesNo(std::string_view question) {
  ShowStatus(question);
  for (;;) {
    uint8_t key = console_.readKey();
    if (key == 0) {  // an extended key: its scan code follows and is ignored too
      console_.readKey();
      continue;
    }
    // Small letters are folded to capitals, so 'y' (79h) becomes 'Y' (59h). Other keys are ignored
    // and the loop waits on.
    if (key >= 'a' && key <= 'z') key = uint8_t(key - 0x20);
    if (key == 'Y' || key == 'N') return key == 'Y';
  }
}

// Returns 0 when the core is ready and 1 when memory is short; in that case whatever was obtained
// has already been released.
int FrontEnd::SetUpCore(uint16_t workAreaSize) {
  // A WorkArea that cannot hold the core's state and a line end is as good as none.
  if (workAreaSize > pc_.heap.largestFreeBlock() || workAreaSize < kSmallestWorkArea) return 1;
  control_.WorkAreaSize = workAreaSize;
  // The 15 spare bytes leave room to round the start up to a multiple of 16: a block at 1003h
  // gives a WorkArea at 1010h, 13 bytes in. AllocatedBlock keeps the unrounded address, since that
  // is the one the heap must get back.
  control_.AllocatedBlock = obtain(std::size_t(workAreaSize) + 15);
  if (!control_.AllocatedBlock) return ReleaseCore(), 1;
  auto start = reinterpret_cast<uintptr_t>(control_.AllocatedBlock);
  control_.WorkAreaSegment = reinterpret_cast<uint8_t*>((start + 15) & ~uintptr_t(15));
  control_.WindowLeft = 0;
  control_.WindowTop = 0;
  control_.WindowRight = 0xFF;
  // Every row but the bottom one, which stays the front end's.
  uint8_t rows = pc_.video.rows();
  // With 25 rows the window ends at row 23, and bottomRow() gives 24, the last row counted from 0.
  control_.WindowBottom = uint8_t(rows - 2);
  control_.ModeFlags = core::kInsertMode | core::kAutoIndent;
  fileNameBuffer_ = static_cast<char*>(obtain(kFileNameBufferSize));
  keyQueue_ = static_cast<uint8_t*>(obtain(kKeyQueueSize));
  // The list is sized for the worst case, a place of its own for each message up to the limit: 10
  // messages need 61 bytes. The log must therefore be set before EditFile is called, or
  // PlaceErrors could write past the end.
  errorList_ = static_cast<uint8_t*>(obtain(
      std::max(kErrorListSize, ErrorListSize(std::min(logMessages_.size(), kMostErrorPlaces)))));
  editorSettings_ = static_cast<core::EditorSettings*>(obtain(sizeof(core::EditorSettings)));
  displaySettings_ = static_cast<core::DisplaySettings*>(obtain(sizeof(core::DisplaySettings)));
  defaultExtension_ = static_cast<char*>(obtain(kDefaultExtensionSize));
  // One test after all the requests is enough, because ReleaseCore skips the pointers that are
  // null.
  if (!fileNameBuffer_ || !keyQueue_ || !errorList_ || !editorSettings_ || !displaySettings_ ||
      !defaultExtension_)
    return ReleaseCore(), 1;
  control_.FileNameBuffer = core::FarPtr::to(fileNameBuffer_);
  control_.KeyQueue = core::FarPtr::to(keyQueue_);
  control_.ErrorList = core::FarPtr::to(errorList_);
  control_.ErrorTextProc = logMessages_.empty() ? nullptr : ErrorText;
  control_.PollProc = poll;
  control_.TextStart = {};
  control_.TextLimit = 0;
  *editorSettings_ = {{4, 0, 0x41}, 5, displaySettings_, nullptr, defaultExtension_};
  *displaySettings_ = {1, 0, 0, 79, uint8_t(rows - 1), 0xFF, core::ByteFlag{}, {}, {}, {}};
  std::memcpy(displaySettings_->MonoPalette, kMonoPalette, 4);
  std::memcpy(displaySettings_->BwPalette, kMonoPalette, 4);
  std::memcpy(displaySettings_->ColourPalette, colourPalette_, 4);
  control_.Settings = editorSettings_;
  control_.ExitKeys = kExitKeys;
  control_.ExitKeyNames = kExitKeyNames;
  control_.TextLength = control_.CursorOffset = control_.BlockBegin = control_.BlockEnd = 0;
  control_.ChangeFlags = 0;
  // LoadFile reads TextStart and TextLimit, both cleared above, so it can run only after this
  // call.
  core::CoreInit(control_);
  return 0;
}

bool FrontEnd::ReportSetUp(int code) {
  if (code == 0) return true;
  console_.gotoXY(1, 1);
  console_.writeLine(code == 1 ? "Insufficient heap space for text buffer" : "Unknown load error");
  console_.wait(1000);
  return false;
}

// Capitalises only a to z; characters beyond ASCII stay as QualifyFileName gives them. The copy in
// source supplies the closing NUL that a string_view need not have.
std::string FrontEnd::QualifyName(std::string_view name) {
  std::string source(name);
  char qualified[2 + 1 + 64 + 1 + 256 + 8];
  core::QualifyFileName(qualified, source.c_str());
  std::string result(qualified);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = char(c - 0x20);
  return result;
}

int FrontEnd::LoadFile(std::string_view name) {
  std::string qualified = QualifyName(name);
  uint8_t* text = control_.TextStart.address();
  // The longest name that fits has 71 characters, as the NUL takes the last byte. For a longer one
  // the buffer is emptied, and EditFile qualifies the name again for its report.
  if (qualified.size() >= kFileNameBufferSize) {
    fileNameBuffer_[0] = 0;
    return kNameTooLong;
  }
  std::memcpy(fileNameBuffer_, qualified.c_str(), qualified.size() + 1);
  // This default stays in force for a file that cannot be opened, so a new file is saved by the
  // locale and the options.
  convention_ = saveConvention(options_.utf8Locale ? pc::kUnixUtf8 : pc::kUnixBytes);
  keptAsBytes_ = false;
  auto& dos = pc_.dos;
  auto opened = dos.open(qualified, pc::OpenAccess::ReadWrite);
  if (!opened.ok()) {
    // ReportLoad may accept this result as a new file, so the text must already be a valid empty
    // one.
    control_.TextLength = 0;
    text[0] = 0;
    return kCannotOpen;
  }
  uint16_t handle = opened.value;
  uint32_t size = 0;
  dos.seek(handle, 0, pc::SeekFrom::End, &size);
  dos.seek(handle, 0, pc::SeekFrom::Start, nullptr);
  // A character of a UTF-8 text takes up to three bytes of the file and one of the text.
  if (size > 3u * control_.TextLimit) {
    dos.close(handle);
    return kTooLarge;
  }
  std::string file(size, '\0');
  bool whole = ReadWhole(dos, handle, file);
  dos.close(handle);
  // Editing a text cut short would overwrite the file with it on the next save.
  if (!whole) return kShortRead;
  pc::ReadResult read = pc::ReadText(file, options_.utf8Locale);
  if (read.convention == pc::kDosText) {
    // A text of TextLimit bytes is saved with its closing 1Ah, which the end-of-file scan
    // removes again, so that one byte more is let in when it is that 1Ah.
    bool closedText = size == uint32_t(control_.TextLimit) + 1 && file.back() == 0x1A;
    // With a TextLimit of 1000, a file of 1001 bytes is let in only if its last byte is 1Ah.
    if (size > control_.TextLimit && !closedText) return kTooLarge;
    read.text.resize(pc::EndOfText(read.text));
  } else if (read.text.size() > control_.TextLimit) {
    return kTooLarge;
  }
  std::memcpy(text, read.text.data(), read.text.size());
  // TextLength counts the characters after conversion, which may be fewer than the file's bytes.
  control_.TextLength = uint16_t(read.text.size());
  text[control_.TextLength] = 0;
  convention_ = saveConvention(read.convention);
  keptAsBytes_ = read.keptAsBytes;
  return kLoaded;
}

void FrontEnd::setErrorLog(std::vector<CompilerMessage> messages,
                           std::filesystem::path startDirectory) {
  logMessages_ = std::move(messages);
  startDirectory_ = std::move(startDirectory);
}

// Leaves the core's mode flags alone when there is no log, no host path or no message about this
// file; the core is then not told to start at an error.
void FrontEnd::PlaceErrors() {
  if (logMessages_.empty()) return;
  auto file = pc_.dos.hostPath(fileName());  // a look through the directory
  if (!file) return;
  std::vector<CompilerMessage> about = MessagesAbout(logMessages_, *file, startDirectory_);
  const auto* text = reinterpret_cast<const char*>(control_.TextStart.address());
  ErrorPlaces placed = PlaceMessages({text, control_.TextLength}, about);
  errorPlaces_ = std::move(placed.places);
  WriteErrorList(errorPlaces_, errorList_);
  if (errorPlaces_.empty()) return;
  control_.ModeFlags |= core::kStartAtError;
  // Messages are left out only when the limit on places is reached, and the user is told how many
  // were taken.
  if (placed.messagesTaken < about.size()) {
    ShowStatus(std::to_string(placed.messagesTaken) + " of " + std::to_string(about.size()) +
               " messages taken");
    console_.wait(1000);
  }
}

// The core's callback for the text of an error. frontEnd is the pointer RunEditor passes to
// CoreEdit, and number is the one WriteErrorList stored with the place. The result points into
// errorText_, so it holds only until the next call; an unknown number gives an empty string.
const char* FrontEnd::ErrorText(void* frontEnd, uint16_t number) {
  auto& self = *static_cast<FrontEnd*>(frontEnd);
  auto place = std::find_if(self.errorPlaces_.begin(), self.errorPlaces_.end(),
                            [&](const ErrorPlace& p) { return p.number == number; });
  if (place == self.errorPlaces_.end()) return "";
  // The rest of the status row after "Error N: ", its last column left free.
  std::size_t shown = 8 + std::to_string(number).size();
  std::size_t columns = self.pc_.video.geometry().columns;
  self.errorText_ = PcMessageText(place->text, columns > shown + 1 ? columns - shown - 1 : 0);
  return self.errorText_.c_str();
}

pc::TextConvention FrontEnd::saveConvention(pc::TextConvention loaded) const {
  // When the line ends already match, the loaded convention is kept whole, so a text held as bytes
  // is not turned into UTF-8 by --unix.
  if (!options_.saveAs || *options_.saveAs == loaded.lineEnds) return loaded;
  if (*options_.saveAs == pc::LineEnds::Dos) return pc::kDosText;
  // A DOS text's characters are PC characters, which UTF-8 holds as they are.
  return options_.utf8Locale ? pc::kUnixUtf8 : pc::kUnixBytes;
}

// Returns true when editing can start, which includes a file that does not exist yet but can be
// created.
bool FrontEnd::ReportLoad(int code, const std::string& name) {
  console_.clearScreen();
  auto home = [&] {
    console_.gotoXY(1, 1);
    console_.clearToLineEnd();
  };
  switch (code) {
    case kLoaded:
      home();
      if (keptAsBytes_) {
        ShowStatus("Not all characters are PC characters: edited as bytes");
        console_.wait(1000);
      }
      return true;
    case kCannotOpen:
      if (auto created = pc_.dos.create(name); created.ok()) {
        pc_.dos.close(created.value);
        // The file was made only to try the name. Removing it means that leaving without a save
        // leaves no empty file behind.
        pc_.dos.remove(name);
        ShowStatus("Creating New File: " + name);
        console_.wait(1500);
        console_.write("\r");
        console_.clearToLineEnd();
        home();
        return true;
      }
      [[fallthrough]];
    case kNameTooLong:
      ShowStatus("Illegal file name " + name);
      break;
    case kTooLarge:
      ShowStatus("Insufficient text buffer size");
      break;
    default:
      ShowStatus("Unknown read error");
  }
  console_.wait(1000);
  home();
  return false;
}

int16_t FrontEnd::RunEditor() {
  return core::CoreEdit(control_, this);
}

// Returns true to end the session and false to enter the core again.
bool FrontEnd::HandleExitCode(int16_t code) {
  switch (code) {
    case kExitDone:
      return SaveAndReport();
    case kExitAbort:
    case kExitF10:
      // The order of the tests matters: an unchanged text is never asked about, N leaves without
      // saving, and after Y only a failed save returns to editing.
      if ((control_.ChangeFlags & core::kTextChanged) &&
          AskYesNo("File modified. Save it? (Y/N) ") && !SaveAndReport())
        return false;
      console_.gotoXY(1, 1);
      return true;
    case kExitSave:
      // The result is not needed here, since editing goes on either way and SaveAndReport has
      // already shown a failure.
      SaveAndReport();
      control_.ModeFlags |= core::kResumeEdit;
      ShowStatus(kCommandLine);
      return false;
    default:
      return false;
  }
}

// Saves with a backup and reports. A failed save keeps the text and goes back to
// editing, so the user can make room and save again.
bool FrontEnd::SaveAndReport() {
  ShowStatus("Saving Editor File");
  int result = SaveFile();
  ReportSave(result, fileName());
  if (result == kSaved) return true;
  control_.ModeFlags |= core::kResumeEdit;
  ShowStatus(kCommandLine);
  return false;
}

// Writes a snapshot of the text through the safe save, with the old file as backup where one can
// be named.
int FrontEnd::SaveFile() {
  std::string name = fileName();
  auto file = pc_.dos.hostPath(name);
  if (!file) return kCannotCreate;
  std::string backup = BackupName(name);
  pc::SaveRequest request{*file, std::nullopt, halfWritten_};
  // A file that already ends in .BAK would be its own backup, so none is asked for.
  if (backup != name) request.backup = pc_.dos.hostPath(backup);
  pc::SaveOutcome outcome =
      pc::saveFile(request, pc::FileBytes(core::SnapshotText(control_), convention_));
  if (outcome.backupNotMade) {
    ShowStatus("Backup not made: " + backup);
    console_.wait(1000);
  }
  // Remembered across calls: after a save that damaged the file, each further request carries this
  // mark until one succeeds.
  if (outcome.fileDamaged) halfWritten_ = true;
  if (outcome.result != pc::SaveResult::Saved) return int(outcome.result);
  halfWritten_ = false;
  // Cleared only after success, so that after a failed save quitting still asks whether to save.
  control_.ChangeFlags = 0;
  return kSaved;
}

std::string FrontEnd::BackupName(const std::string& name) {
  // The last of the three separators decides whether there is an extension: C:\A.TXT gives
  // C:\A.BAK, while in C:\A.B\FILE the backslash comes last, so the dot belongs to the directory
  // and the result is C:\A.B\FILE.BAK.
  auto cut = name.find_last_of(".\\:");
  return cut != std::string::npos && name[cut] == '.' ? name.substr(0, cut + 1) + "BAK"
                                                      : name + ".BAK";
}

void FrontEnd::ReportSave(int code, const std::string& name) {
  switch (code) {
    case kSaved:
      return;
    case kCannotCreate:
      ShowStatus("Unable to create output file " + name);
      break;
    case kWriteFailed:
      ShowStatus("Error while writing output to " + name);
      break;
    case kCloseFailed:
      ShowStatus("Unable to close output file " + name);
      break;
    default:
      ShowStatus("Unknown write error");
  }
  console_.wait(1000);
}

void FrontEnd::ReleaseCore() {
  auto release = [this](auto*& block) {
    if (block) pc_.heap.release(block);
    // Clearing each pointer lets this run twice: a failed SetUpCore releases what it had, and
    // EditFile then calls CloseDown, which comes here again.
    block = nullptr;
  };
  release(control_.AllocatedBlock);
  release(fileNameBuffer_);
  release(keyQueue_);
  release(errorList_);
  release(displaySettings_);
  release(defaultExtension_);
  release(editorSettings_);
}

void FrontEnd::CloseDown() {
  ReleaseCore();
  auto screen = pc_.video.geometry();
  // The console window is widened to the whole screen first, so that the clearing below also takes
  // in the status row.
  console_.window(1, 1, screen.columns, screen.rows);
  console_.textAttr(0x07);
  console_.gotoXY(1, 1);
  console_.clearScreen();
}

}  // namespace editor
