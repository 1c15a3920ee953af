// The operator file "KSKEY.CTL": fixed 7-byte records, of which only the first is used,
// holding the operator's callsign as a length byte and up to 6 characters.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/dos.h"

namespace keytool {

constexpr char kOperatorFileName[] = "KSKEY.CTL";
constexpr std::size_t kRecordSize = 7;
constexpr std::size_t kStoredLength = kRecordSize - 1;

// The record of a callsign: its first 6 characters behind their count, zeros after them.
std::string OperatorRecord(std::string_view callsign);
// The callsign of a record, upper-cased; nothing when the bytes are not a whole record
// or its count is above 6.
std::optional<std::string> RecordCallsign(std::string_view record);

// What the operator file holds for a run.
struct StoredOperator {
  // Nothing when the file cannot be opened for reading and writing (missing or
  // read-only) or holds no complete record: the run asks.
  std::optional<std::string> callsign;
  bool isLink = false;  // a symbolic link, which is never followed
};
StoredOperator ReadOperatorFile(pc::Dos& dos);
// Creates the file with the callsign's record, never through a symbolic link; a failure
// is not reported, so the next run asks again.
void WriteOperatorFile(pc::Dos& dos, std::string_view callsign);

}  // namespace keytool
