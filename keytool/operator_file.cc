// Reading and writing the operator's record.
#include "keytool/operator_file.h"

#include <algorithm>

#include "keytool/text_utils.h"

namespace keytool {

std::string OperatorRecord(std::string_view callsign) {
  const std::size_t length = std::min(callsign.size(), kStoredLength);
  // Zeros fill what the callsign leaves over: "AB1" becomes the bytes 03 41 42 31 00 00 00.
  std::string record(kRecordSize, '\0');
  record[0] = char(length);
  callsign.copy(record.data() + 1, length);
  return record;
}

std::optional<std::string> RecordCallsign(std::string_view record) {
  // Tested before the count is looked at, since an empty file gives an empty view with no first
  // byte.
  if (record.size() < kRecordSize) return std::nullopt;
  // Taken as unsigned, a byte of FFh counts as 255 and is refused; a count of 0 passes and yields
  // an empty callsign, not nothing.
  const auto length = static_cast<unsigned char>(record[0]);
  if (length > kStoredLength) return std::nullopt;
  return UpperText(record.substr(1, length));
}

StoredOperator ReadOperatorFile(pc::Dos& dos) {
  pc::DosReply opened = dos.open(kOperatorFileName, pc::OpenAccess::ReadWrite, pc::Links::NoFollow);
  // Where links are not followed, a link is a path not found.
  if (!opened.ok()) return {std::nullopt, opened.value == pc::kPathNotFound};
  char record[kRecordSize];
  pc::DosReply read = dos.read(opened.value, record, kRecordSize);
  dos.close(opened.value);
  if (!read.ok()) return {};
  // Only the bytes really read are passed on, so a file of 3 bytes is refused as too short and the
  // unset rest of the buffer is never looked at.
  return {RecordCallsign(std::string_view(record, read.value))};
}

void WriteOperatorFile(pc::Dos& dos, std::string_view callsign) {
  pc::DosReply created = dos.create(kOperatorFileName, pc::Privacy::Shared, pc::Links::NoFollow);
  if (!created.ok()) return;
  const std::string record = OperatorRecord(callsign);
  dos.write(created.value, record.data(), uint16_t(record.size()));
  dos.close(created.value);
}

}  // namespace keytool
