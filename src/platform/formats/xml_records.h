// Record lists as XML documents in the form .NET's XmlSerializer gives a List<T>:
//
//   <?xml version="1.0"?>
//   <ArrayOfT xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="...XMLSchema-instance">
//     <T>
//       <field>value</field>          one element per field, in field order
//       <optionalFloat xsi:nil="true" />
//     </T>
//   </ArrayOfT>
//
// Floats are written in the shortest form that reads back to the same value, laid out as
// .NET lays out its round-trip numbers ("1E-07", "3.5E+38", "12345678"); an absent text has
// no element. Reading is as lenient as XmlSerializer's: fields in any order (the first of a
// name wins), missing fields keep their defaults, unknown elements are passed over. A
// document that is not well-formed UTF-8 XML, has another root, or holds a value that does
// not parse as its field's type is refused with one logged line and nothing returned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/formats/save_records.h"

namespace cb::xml {

enum class FieldType { Float, OptionalFloat, Int, Text, Bool };

struct FieldSpec {
  std::string_view name;
  FieldType type;
};

// A record type: its element name and its fields in order.
struct RecordType {
  std::string_view name;
  std::span<const FieldSpec> fields;
};

// std::monostate is an absent value (an optional float or a text).
using FieldValue = std::variant<std::monostate, float, int32_t, std::string, bool>;
using Record = std::vector<FieldValue>;  // one value per field, in field order

// Nothing when a record does not match its type, or a text is not UTF-8 or holds a NUL.
std::optional<std::string> writeRecordList(const RecordType& type, std::span<const Record> records,
                                           std::string* error = nullptr);
// Every record has one value per field: the default (0, false, absent) for a missing one.
std::optional<std::vector<Record>> readRecordList(const RecordType& type, std::string_view document,
                                                  std::string* error = nullptr);

// The number forms used above. parseFloat takes what XmlSerializer takes: surrounding white
// space, a sign, "INF", "-INF", "NaN", exponents.
std::string formatFloat(float value);
std::optional<float> parseFloat(std::string_view text);

// The two record kinds of a drawing's files, "StampSaveObject" and "TextSaveObject".
extern const RecordType kStampRecordType;
extern const RecordType kTextRecordType;

// Typed forms. Absent texts read as "" and are written as empty elements.
std::optional<std::string> writeStampRecords(std::span<const StampSaveRecord> stamps,
                                             std::string* error = nullptr);
std::optional<std::vector<StampSaveRecord>> readStampRecords(std::string_view document,
                                                             std::string* error = nullptr);
std::optional<std::string> writeTextRecords(std::span<const TextSaveRecord> texts,
                                            std::string* error = nullptr);
std::optional<std::vector<TextSaveRecord>> readTextRecords(std::string_view document,
                                                           std::string* error = nullptr);

}  // namespace cb::xml
