#include "platform/formats/xml_records.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <pugixml.hpp>

#include "platform/core/log.h"
#include "platform/text/utf8.h"

namespace cb::xml {
namespace {

constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// Strips only the four characters XML counts as white space. The result is a view into the
// caller's buffer.
std::string_view trim(std::string_view s) {
  constexpr std::string_view ws = " \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// from_chars takes no leading plus, so one is removed by hand, and "+-5" and "++5" are then
// refused. The whole text must be used up: "12px" fails, and so does 2147483648, which is out of
// range rather than clamped.
std::optional<int32_t> parseInt(std::string_view text) {
  std::string_view t = trim(text);
  if (t.starts_with('+')) {
    t.remove_prefix(1);
    if (t.starts_with('-')) return std::nullopt;
  }
  if (t.empty() || t[0] == '+') return std::nullopt;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<bool> parseBool(std::string_view text) {
  const std::string_view t = trim(text);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return std::nullopt;
}

// Text for element content: the markup characters and every control character (a carriage
// return would otherwise come back as a line feed) as references.
void escapeInto(std::string& out, std::string_view s) {
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative, pass the test and be escaped one by one. A carriage return becomes "&#xD;".
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          char ref[16];
          std::snprintf(ref, sizeof ref, "&#x%X;", static_cast<unsigned>(c));
          out += ref;
        } else {
          out += c;
        }
    }
  }
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

// Logs in every case and fills error only when given. The false it returns is ignored by the
// callers here, which return nullopt themselves.
bool fail(std::string* error, const std::string& what, const std::string& reason) {
  logWarning("XML records: " + what + " refused: " + reason);
  if (error) *error = reason;
  return false;
}

const char* typeName(FieldType t) {
  switch (t) {
    case FieldType::Float:
      return "a float";
    case FieldType::OptionalFloat:
      return "an optional float";
    case FieldType::Int:
      return "an integer";
    case FieldType::Text:
      return "a text";
    case FieldType::Bool:
      return "a boolean";
  }
  return "";
}

// The text content of a field element; nothing when it holds elements.
std::optional<std::string> fieldText(pugi::xml_node e) {
  std::string text;
  // Text and CDATA arrive as separate nodes, so "a<![CDATA[b]]>c" is joined to "abc". Comments
  // inside are skipped, and an empty element gives "" rather than nothing.
  for (pugi::xml_node c : e.children()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      text += c.value();
    else if (c.type() == pugi::node_element)
      return std::nullopt;
  }
  return text;
}

// The attribute is matched by its literal prefixed name, so another prefix bound to the same
// namespace is not recognised. A value that is no boolean counts as not nil.
bool isNil(pugi::xml_node e) {
  const pugi::xml_attribute a = e.attribute("xsi:nil");
  return a && parseBool(a.value()).value_or(false);
}

// The order is a contract: writeStampRecords fills and readStampRecords reads by these positions,
// and elements are written in this order. Moving or inserting a row means changing both functions.
constexpr std::array<FieldSpec, 9> kStampFields = {{
    {"posX", FieldType::Float},
    {"posY", FieldType::Float},
    {"width", FieldType::Float},
    {"height", FieldType::Float},
    {"rotZ", FieldType::OptionalFloat},
    {"flipX", FieldType::OptionalFloat},
    {"flipY", FieldType::OptionalFloat},
    {"spriteName", FieldType::Text},
    {"sortingOrder", FieldType::Int},
}};

// Same contract as for the stamps, with writeTextRecords and readTextRecords. Here rotZ is a plain
// float, so a missing one reads as 0 instead of absent.
constexpr std::array<FieldSpec, 11> kTextFields = {{
    {"posX", FieldType::Float},
    {"posY", FieldType::Float},
    {"width", FieldType::Float},
    {"height", FieldType::Float},
    {"rotZ", FieldType::Float},
    {"color", FieldType::Text},
    {"font", FieldType::Text},
    {"fontStyle", FieldType::Text},
    {"text", FieldType::Text},
    {"isNonLatin", FieldType::Bool},
    {"sortingOrder", FieldType::Int},
}};

// Gives nullopt for an empty value; the inverse of optional() below.
std::optional<float> optionalFloat(const FieldValue& v) {
  if (const float* f = std::get_if<float>(&v)) return *f;
  return std::nullopt;
}
// An absent text and an empty one both end up as "", so the structs cannot tell them apart.
std::string text(const FieldValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return {};
}
FieldValue optional(std::optional<float> f) {
  if (f) return *f;
  return std::monostate{};
}

}  // namespace

const RecordType kStampRecordType{"StampSaveObject", kStampFields};
const RecordType kTextRecordType{"TextSaveObject", kTextFields};

std::string formatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));  // shortest: "-d.ddde+XX"
  std::string out;
  if (s.front() == '-') {
    out += '-';
    s.remove_prefix(1);
  }
  const size_t e = s.find('e');
  std::string digits(1, s[0]);
  if (e > 2) digits.append(s.substr(2, e - 2));
  int exp = 0;
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
  const int n = static_cast<int>(digits.size());
  // .NET's general format: fixed point for exponents from -5 (exclusive) up to the precision,
  // which is 7 digits, or 9 when 7 do not round-trip.
  const int precision = n <= 7 ? 7 : 9;
  if (exp > -5 && exp < precision) {
    if (exp < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exp - 1), '0');
      out += digits;
    } else if (n <= exp + 1) {
      out += digits;
      out.append(static_cast<size_t>(exp + 1 - n), '0');
    } else {
      const size_t whole = static_cast<size_t>(exp) + 1;
      out.append(digits, 0, whole);
      out += '.';
      out.append(digits, whole);
    }
    return out;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits, 1);
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  out += tail;
  return out;
}

// Accepts the special names that formatFloat writes and the longer "Infinity" spellings, all
// case-sensitive.
std::optional<float> parseFloat(std::string_view text) {
  std::string_view t = trim(text);
  if (t == "INF" || t == "Infinity") return std::numeric_limits<float>::infinity();
  if (t == "-INF" || t == "-Infinity") return -std::numeric_limits<float>::infinity();
  if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (t.starts_with('+')) {
    t.remove_prefix(1);
    if (t.starts_with('-')) return std::nullopt;
  }
  if (t.empty() || t[0] == '+') return std::nullopt;
  // Plain decimal forms only: from_chars alone would also take "inf" and "nan".
  if (t.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Out-of-range numbers such as "1e39" are refused here, not turned into infinity.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// Checks each value against the table while building the tree, so a mismatch returns before any
// text is produced. An empty list gives a document with just the root element.
std::optional<std::string> writeRecordList(const RecordType& type, std::span<const Record> records,
                                           std::string* error) {
  const std::string what = "writing ArrayOf" + std::string(type.name);
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  pugi::xml_node root = doc.append_child(("ArrayOf" + std::string(type.name)).c_str());
  root.append_attribute("xmlns:xsd") = kXsd;
  root.append_attribute("xmlns:xsi") = kXsi;
  const std::string recordName(type.name);
  std::string escaped;
  for (size_t r = 0; r < records.size(); ++r) {
    const Record& rec = records[r];
    // Values are matched to fields by position alone, so a differing count would put them under
    // wrong names.
    if (rec.size() != type.fields.size()) {
      fail(error, what, "record " + std::to_string(r) + " has the wrong number of fields");
      return std::nullopt;
    }
    pugi::xml_node node = root.append_child(recordName.c_str());
    for (size_t i = 0; i < rec.size(); ++i) {
      const FieldSpec& f = type.fields[i];
      const FieldValue& v = rec[i];
      const std::string name(f.name);
      std::string value;
      bool ok = true;
      switch (f.type) {
        case FieldType::Float:
        case FieldType::OptionalFloat:
          if (const float* x = std::get_if<float>(&v)) {
            value = formatFloat(*x);
          } else if (f.type == FieldType::OptionalFloat && v.index() == 0) {
            node.append_child(name.c_str()).append_attribute("xsi:nil") = "true";
            continue;
          } else {
            ok = false;
          }
          break;
        case FieldType::Int:
          if (const int32_t* x = std::get_if<int32_t>(&v))
            value = std::to_string(*x);
          else
            ok = false;
          break;
        case FieldType::Bool:
          if (const bool* x = std::get_if<bool>(&v))
            value = *x ? "true" : "false";
          else
            ok = false;
          break;
        case FieldType::Text:
          if (v.index() == 0) continue;  // absent: no element
          if (const std::string* x = std::get_if<std::string>(&v)) {
            // set_value below takes a C string, so a NUL inside the text would silently cut off
            // the rest.
            if (!isValidUtf8(*x) || x->find('\0') != std::string::npos) {
              fail(error, what, "field " + name + " is not UTF-8 text");
              return std::nullopt;
            }
            value = *x;
          } else {
            ok = false;
          }
          break;
      }
      if (!ok) {
        fail(error, what,
             "field " + name + " of record " + std::to_string(r) + " is not " + typeName(f.type));
        return std::nullopt;
      }
      pugi::xml_node e = node.append_child(name.c_str());
      // An empty text keeps its element but gets no text node, which reads back as "".
      if (value.empty()) continue;
      escaped.clear();
      // Escaping here and format_no_escapes in the save call belong together. With pugixml
      // escaping too, "&" would become "&amp;amp;"; with neither, the markup would break.
      escapeInto(escaped, value);
      e.append_child(pugi::node_pcdata).set_value(escaped.c_str());
    }
  }
  StringWriter w;
  doc.save(w, "  ", pugi::format_indent | pugi::format_no_escapes, pugi::encoding_utf8);
  // pugixml ends the document with a line feed, which is dropped.
  if (!w.out.empty() && w.out.back() == '\n') w.out.pop_back();
  return std::move(w.out);
}

namespace {

// A record of the type with every field at its default: 0, false, or nothing.
Record defaultRecord(const RecordType& type) {
  Record rec(type.fields.size());
  for (size_t i = 0; i < type.fields.size(); ++i) {
    switch (type.fields[i].type) {
      case FieldType::Float:
        rec[i] = 0.0f;
        break;
      case FieldType::Int:
        rec[i] = int32_t{0};
        break;
      case FieldType::Bool:
        rec[i] = false;
        break;
      case FieldType::OptionalFloat:
      case FieldType::Text:
        break;
    }
  }
  return rec;
}

// The field's text as its type; the reason it cannot be read otherwise.
std::optional<std::string> readFieldValue(const FieldSpec& f, const std::string& where,
                                          const std::string& value, Record& rec, size_t i) {
  switch (f.type) {
    case FieldType::Float:
    case FieldType::OptionalFloat:
      if (auto x = parseFloat(value)) {
        rec[i] = *x;
        return std::nullopt;
      }
      return where + " is not a float: \"" + value + "\"";
    case FieldType::Int:
      if (auto x = parseInt(value)) {
        rec[i] = *x;
        return std::nullopt;
      }
      return where + " is not an integer: \"" + value + "\"";
    case FieldType::Bool:
      if (auto x = parseBool(value)) {
        rec[i] = *x;
        return std::nullopt;
      }
      return where + " is not a boolean: \"" + value + "\"";
    case FieldType::Text:
      rec[i] = value;
      return std::nullopt;
  }
  return std::nullopt;
}

// One record element. A field that cannot be read keeps its default; the record and the others
// still load, with one warning naming the first damage.
Record readRecord(const RecordType& type, pugi::xml_node node, size_t number,
                  const std::string& what) {
  Record rec = defaultRecord(type);
  std::vector<bool> seen(type.fields.size());
  std::string damage;
  const auto damaged = [&](const std::string& reason) {
    if (damage.empty()) damage = reason;
  };
  for (pugi::xml_node e : node.children()) {
    if (e.type() != pugi::node_element) continue;
    size_t i = 0;
    while (i < type.fields.size() && (seen[i] || type.fields[i].name != e.name()))
      ++i;
    if (i == type.fields.size()) continue;  // unknown or repeated: passed over
    seen[i] = true;
    const FieldSpec& f = type.fields[i];
    const std::string where =
        "field " + std::string(f.name) + " of record " + std::to_string(number);
    if (isNil(e)) {
      if (f.type != FieldType::OptionalFloat && f.type != FieldType::Text)
        damaged(where + " is nil");
      continue;
    }
    const std::optional<std::string> value = fieldText(e);
    if (!value) {
      damaged(where + " holds elements");
      continue;
    }
    if (!isValidUtf8(*value)) {
      damaged(where + " is not UTF-8");
      continue;
    }
    if (std::optional<std::string> why = readFieldValue(f, where, *value, rec, i)) damaged(*why);
  }
  if (!damage.empty())
    logWarning("XML records: " + what + ": " + damage + "; the record keeps its defaults there");
  return rec;
}

}  // namespace

std::optional<std::vector<Record>> readRecordList(const RecordType& type, std::string_view document,
                                                  std::string* error) {
  const std::string rootName = "ArrayOf" + std::string(type.name);
  const std::string what = "reading " + rootName;
  auto refuse = [&](const std::string& reason) -> std::optional<std::vector<Record>> {
    fail(error, what, reason);
    return std::nullopt;
  };
  std::string_view body = document;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  if (!isValidUtf8(body)) return refuse("the document is not UTF-8");

  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(
      body.data(), body.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed)
    return refuse(std::string("not well-formed XML (") + parsed.description() + " at offset " +
                  std::to_string(parsed.offset) + ")");
  const pugi::xml_node root = doc.document_element();
  if (rootName != root.name()) return refuse("the root element is not " + rootName);
  if (const pugi::xml_attribute ns = root.attribute("xmlns"); ns && *ns.value())
    return refuse("the root element is in a namespace");

  std::vector<Record> out;
  const std::string recordName(type.name);
  for (pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element || recordName != node.name()) continue;
    out.push_back(readRecord(type, node, out.size(), what));
  }
  return out;
}

// The braces follow the order of kStampFields. Floats sit next to each other there, so two swapped
// ones would pass the type check and be saved under the wrong names.
std::optional<std::string> writeStampRecords(std::span<const StampSaveRecord> stamps,
                                             std::string* error) {
  std::vector<Record> records;
  records.reserve(stamps.size());
  for (const StampSaveRecord& s : stamps)
    records.push_back({s.posX, s.posY, s.width, s.height, optional(s.rotZ), optional(s.flipX),
                       optional(s.flipY), s.spriteName, s.sortingOrder});
  return writeRecordList(kStampRecordType, records, error);
}

std::optional<std::vector<StampSaveRecord>> readStampRecords(std::string_view document,
                                                             std::string* error) {
  auto records = readRecordList(kStampRecordType, document, error);
  if (!records) return std::nullopt;
  std::vector<StampSaveRecord> out;
  out.reserve(records->size());
  for (const Record& r : *records) {
    StampSaveRecord s;
    // std::get cannot throw here, as readRecordList has put a float in each plain float position
    // even when the element was missing or damaged.
    s.posX = std::get<float>(r[0]);
    s.posY = std::get<float>(r[1]);
    s.width = std::get<float>(r[2]);
    s.height = std::get<float>(r[3]);
    // Missing, nil and unreadable values all arrive as nullopt, leaving the choice of a default to
    // the caller.
    s.rotZ = optionalFloat(r[4]);
    s.flipX = optionalFloat(r[5]);
    s.flipY = optionalFloat(r[6]);
    s.spriteName = text(r[7]);
    s.sortingOrder = std::get<int32_t>(r[8]);
    out.push_back(std::move(s));
  }
  return out;
}

// Follows the order of kTextFields. Strings are always passed as present, so an empty font still
// writes its element.
std::optional<std::string> writeTextRecords(std::span<const TextSaveRecord> texts,
                                            std::string* error) {
  std::vector<Record> records;
  records.reserve(texts.size());
  for (const TextSaveRecord& t : texts)
    records.push_back({t.posX, t.posY, t.width, t.height, t.rotZ, t.color, t.font, t.fontStyle,
                       t.text, t.isNonLatin, t.sortingOrder});
  return writeRecordList(kTextRecordType, records, error);
}

std::optional<std::vector<TextSaveRecord>> readTextRecords(std::string_view document,
                                                           std::string* error) {
  auto records = readRecordList(kTextRecordType, document, error);
  if (!records) return std::nullopt;
  std::vector<TextSaveRecord> out;
  out.reserve(records->size());
  for (const Record& r : *records) {
    TextSaveRecord t;
    t.posX = std::get<float>(r[0]);
    t.posY = std::get<float>(r[1]);
    t.width = std::get<float>(r[2]);
    t.height = std::get<float>(r[3]);
    t.rotZ = std::get<float>(r[4]);
    t.color = text(r[5]);
    t.font = text(r[6]);
    t.fontStyle = text(r[7]);
    t.text = text(r[8]);
    // Stays false when the element is missing or is not one of "true", "false", "1" and "0".
    t.isNonLatin = std::get<bool>(r[9]);
    t.sortingOrder = std::get<int32_t>(r[10]);
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace cb::xml
