// The editor's front end: sizes and sets up the core's memory, loads the file, runs the
// core until the user leaves it, saves with a backup, and reports every failure on the
// screen's bottom row.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/control_block.h"
#include "editor/compiler_messages.h"
#include "editor/error_places.h"
#include "platform/pc/pc.h"
#include "platform/pc/text_console.h"
#include "platform/pc/text_convention.h"

namespace editor {

// Bytes left free when the WorkArea is sized: the set-up's own blocks, each rounded to
// whole paragraphs by the heap, fit in it with room to spare.
constexpr int32_t kMemoryReserve = 1024;

// The front end's copy of the record, with the block the WorkArea lies in behind it.
struct HostControlBlock : core::ControlBlock {
  void* AllocatedBlock = nullptr;
};

// How the front end chooses a text's convention: by what the file holds, unless the
// command line asks to save it as one.
struct TextOptions {
  bool utf8Locale = false;  // the user's locale has UTF-8 characters
  std::optional<pc::LineEnds> saveAs;
};

class FrontEnd {
 public:
  FrontEnd(pc::Pc& pc, pc::TextConsole& console, TextOptions options = {})
      : pc_(pc), console_(console), options_(options) {}

  void SetColourPalette(const uint8_t palette[4]);
  void EditFile(std::string_view name);
  // A compiler's messages: those about the file edited become the core's error list, the
  // editor opening at the first of them. startDirectory resolves their file names.
  void setErrorLog(std::vector<CompilerMessage> messages, std::filesystem::path startDirectory);

  // For a program being ended: writes a changed text, with the cursor's line as shown,
  // to a new file beside the file (the home or temporary directory when that fails).
  struct EmergencyOutcome {
    bool changed = false;                        // false: there was nothing to keep
    std::optional<std::filesystem::path> where;  // nothing: no directory took the text
  };
  EmergencyOutcome EmergencySave();

 private:
  void ShowStatus(std::string_view text);
  bool AskYesNo(std::string_view question);
  int SetUpCore(uint16_t workAreaSize);
  bool ReportSetUp(int code);
  std::string QualifyName(std::string_view name);
  int LoadFile(std::string_view name);
  bool ReportLoad(int code, const std::string& name);
  int16_t RunEditor();
  bool HandleExitCode(int16_t code);
  bool SaveAndReport();
  int SaveFile();
  // The name with its extension replaced by BAK, or with .BAK added.
  static std::string BackupName(const std::string& name);
  void ReportSave(int code, const std::string& name);
  void ReleaseCore();
  void CloseDown();
  void* obtain(std::size_t bytes);
  std::string fileName() const;
  uint8_t bottomRow() const;
  // The log's messages about the loaded text, placed into the error list.
  void PlaceErrors();
  static const char* ErrorText(void* frontEnd, uint16_t number);
  // The convention the text is saved in, for one read in as `loaded`.
  pc::TextConvention saveConvention(pc::TextConvention loaded) const;

  pc::Pc& pc_;
  pc::TextConsole& console_;
  TextOptions options_;
  std::string name_;
  pc::TextConvention convention_ = pc::kDosText;
  // A Unix text whose characters are not all PC characters is edited as its bytes.
  bool keptAsBytes_ = false;
  std::vector<CompilerMessage> logMessages_;
  std::filesystem::path startDirectory_;
  std::vector<ErrorPlace> errorPlaces_;
  std::string errorText_;  // the last text ErrorText handed the core

  HostControlBlock control_{};
  uint8_t colourPalette_[4] = {0x1E, 0x70, 0x70, 0x70};
  // The file on disk is what a failed rewrite in place left of it: the next save keeps
  // the backup, which still holds the version before.
  bool halfWritten_ = false;
  bool editing_ = false;  // the core holds a text, from its reset to the close-down
  // The small blocks, each only while obtained.
  char* fileNameBuffer_ = nullptr;
  uint8_t* keyQueue_ = nullptr;
  uint8_t* errorList_ = nullptr;
  core::EditorSettings* editorSettings_ = nullptr;
  core::DisplaySettings* displaySettings_ = nullptr;
  char* defaultExtension_ = nullptr;
};

}  // namespace editor
