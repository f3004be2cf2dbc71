/*
 * Turns .NET binary-formatted object streams into plain records and back: a raw texture is both
 * read and written, a stamp list only read. Parser first walks the whole input into tables of
 * objects and class layouts keyed by the ids in the stream. The two readers then start at the
 * root, pick members by name through Members and check their types. References are resolved at
 * that late point, so an object may be referred to before it is defined. Writer keeps no such
 * model; writeRawTexture emits one fixed sequence of records. Refused input is logged and answered
 * with nullopt.
 */
#include "platform/formats/nrbf.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "platform/text/utf8.h"

namespace cb::nrbf {
namespace {

// Record types of the stream.
enum : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
};

// How a member's value is written.
enum : uint8_t {
  // In a class with type information a primitive member stands bare in the stream; members of the
  // other types start with a record type byte.
  kTypePrimitive = 0,
  kTypeString = 1,
  kTypeObject = 2,
  kTypeSystemClass = 3,
  kTypeClass = 4,
  kTypeObjectArray = 5,
  kTypeStringArray = 6,
  kTypePrimitiveArray = 7,
};

// Primitive types.
enum : uint8_t {
  kBoolean = 1,
  kByte = 2,
  kDouble = 6,
  kInt16 = 7,
  kInt32 = 8,
  kInt64 = 9,
  kSByte = 10,
  kSingle = 11,
  kTimeSpan = 12,
  kDateTime = 13,
  kUInt16 = 14,
  kUInt32 = 15,
  kUInt64 = 16,
};

// Fixed-size primitives only; the others (char, decimal) no record of ours uses.
size_t primitiveSize(uint8_t p) {
  switch (p) {
    case kBoolean:
    case kByte:
    case kSByte:
      return 1;
    case kInt16:
    case kUInt16:
      return 2;
    case kInt32:
    case kUInt32:
    case kSingle:
      return 4;
    case kDouble:
    case kInt64:
    case kUInt64:
    case kTimeSpan:
    case kDateTime:
      return 8;
    default:
      // Zero marks an unsupported type. Callers test for it before they read or divide by the
      // size.
      return 0;
  }
}

// Inline records (value types, strings, nested arrays) may nest; files of ours nest once.
constexpr int kMaxDepth = 16;
// Member and element values held for one stream. Runs of nulls are short to write but not to
// hold, so they count too.
constexpr size_t kMaxValues = size_t{1} << 20;

// One member or element. A reference holds only the id, which may name an object that comes later
// or not at all, so Parser::deref can still answer nullptr. Primitives keep their raw bits,
// zero-extended to 64, and are told apart by `primitive`.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  uint8_t primitive = 0;
  int32_t ref = 0;
  uint64_t bits = 0;
};

// Also describes the element type of a binary array, which is written in the same form.
// `primitive` means something only for primitives and primitive arrays.
struct Member {
  std::string name;
  uint8_t type = kTypeObject;
  uint8_t primitive = 0;
};

// A layout shared by the objects of one class, since later records can name it by id instead of
// repeating it. When `typed` is false the stream gave no member types, and each value is read as a
// full record.
struct ClassInfo {
  std::string name;
  std::vector<Member> members;
  bool typed = false;
};

// Which fields are in use depends on `kind`. For a class, values[i] belongs to members[i] of its
// ClassInfo; for a primitive array, `offset` is in bytes but `length` counts elements.
struct Object {
  enum class Kind : uint8_t { Class, String, PrimitiveArray, ValueArray };
  Kind kind = Kind::Class;
  size_t classIndex = 0;
  std::vector<Value> values;  // members of a class, elements of a value array
  std::string text;
  uint8_t primitive = 0;  // primitive arrays point into the stream
  size_t offset = 0, length = 0;
};

// Single pass over the input. The span is not copied, so the bytes must outlive the parser, and
// pointers from object() hold only once parse() is done, because adding objects can move the
// table.
class Parser {
 public:
  explicit Parser(std::span<const uint8_t> in) : in_(in) {}

  bool parse() {
    uint8_t t = 0;
    if (!u8(t)) return false;
    if (t != kHeader) return fail("the stream does not start with a header");
    int32_t header = 0, major = 0, minor = 0;
    // The second number, the header id, is read to step over it and is not checked.
    if (!i32(rootId_) || !i32(header) || !i32(major) || !i32(minor)) return false;
    if (major != 1 || minor != 0) return fail("unknown stream version");
    for (;;) {
      if (!u8(t)) return false;
      if (t == kMessageEnd) break;
      Value v;
      if (!record(t, 0, v)) return false;
      // Definitions and references both come out as a Reference, so this refuses only bare nulls
      // and primitives at the top level.
      if (v.kind != Value::Kind::Reference) return fail("a value outside any object");
    }
    // Checked after the last record because the root may be defined anywhere in the stream. The
    // readers rely on this and use the root pointer without a null test.
    if (!object(rootId_)) return fail("the root object is missing");
    return true;
  }

  const std::string& error() const { return error_; }
  std::span<const uint8_t> input() const { return in_; }
  int32_t rootId() const { return rootId_; }

  const Object* object(int32_t id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : &objects_[it->second];
  }
  const Object* deref(const Value& v) const {
    return v.kind == Value::Kind::Reference ? object(v.ref) : nullptr;
  }
  const ClassInfo& classOf(const Object& o) const { return classes_[o.classIndex]; }

  bool fail(std::string message) {
    // The first message wins, so the innermost cause survives when callers add a failure of their
    // own.
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

 private:
  // pos_ moves only after a check against left(), so it never passes the end and the subtraction
  // cannot wrap.
  size_t left() const { return in_.size() - pos_; }

  bool u8(uint8_t& v) {
    if (left() < 1) return fail("the stream ends early");
    v = in_[pos_++];
    return true;
  }
  bool bytes(void* out, size_t n) {
    if (left() < n) return fail("the stream ends early");
    std::memcpy(out, in_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool i32(int32_t& v) {
    uint8_t b[4];
    if (!bytes(b, 4)) return false;
    // Least significant byte first, whatever the host order: 01 01 00 00 gives 257. The work is
    // done unsigned so that a top byte of 0x80 or more does not overflow a signed shift.
    v = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                             uint32_t{b[3]} << 24);
    return true;
  }
  bool count(int32_t& v, size_t minBytesEach, const char* what) {
    if (!i32(v)) return false;
    // Bounds the count by the bytes that remain before anything is allocated for it. Dividing
    // instead of multiplying keeps the test free of overflow.
    if (v < 0 || (minBytesEach > 0 && static_cast<size_t>(v) > left() / minBytesEach))
      return fail(std::string("a ") + what + " that does not fit the stream");
    return true;
  }
  // The length comes first in groups of seven bits, lowest group first, with the top bit set while
  // more follow. AC 02 gives 0x2C + (2 << 7) = 300.
  bool string(std::string& s) {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t b = 0;
      if (!u8(b)) return false;
      // Four groups fill 28 bits, so the fifth may add only three more; this keeps the length
      // within 31 bits.
      if (i == 4 && b > 0x07) return fail("a string length out of range");
      len |= uint32_t{b & 0x7Fu} << (7 * i);
      if (!(b & 0x80)) break;
      if (i == 4) return fail("a string length out of range");
    }
    if (len > left()) return fail("a string length that does not fit the stream");
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), len);
    pos_ += len;
    if (!isValidUtf8(s)) return fail("a string that is not UTF-8");
    return true;
  }
  bool primitive(uint8_t type, Value& v) {
    const size_t n = primitiveSize(type);
    if (n == 0) return fail("an unsupported primitive type " + std::to_string(type));
    uint8_t b[8] = {};
    if (!bytes(b, n)) return false;
    v.kind = Value::Kind::Primitive;
    v.primitive = type;
    // Cleared because the loop only ors bytes in. Signed types are not sign-extended here: an
    // Int32 of -1 is held as 0xFFFFFFFF, and asInt32 restores the sign.
    v.bits = 0;
    for (size_t i = 0; i < n; ++i)
      v.bits |= uint64_t{b[i]} << (8 * i);
    return true;
  }
  // Must be called before the storage is allocated, so that a few bytes of input cannot ask for a
  // huge vector. values_ never exceeds kMaxValues, so the subtraction cannot wrap.
  bool takeValues(size_t n) {
    if (n > kMaxValues - values_) return fail("more values than a stream of ours holds");
    values_ += n;
    return true;
  }

  // Callers come here once the object is fully read, so nested objects enter the table before the
  // one that holds them. Negative ids are accepted, as enumerations use them; 0 and repeats are
  // refused.
  bool define(int32_t id, Object&& o, Value& out) {
    if (id == 0) return fail("an object without an id");
    if (ids_.count(id)) return fail("an object id used twice");
    ids_.emplace(id, objects_.size());
    objects_.push_back(std::move(o));
    out = Value{Value::Kind::Reference, 0, id, 0};
    return true;
  }

  bool library() {
    int32_t id = 0;
    std::string name;
    if (!i32(id) || !string(name)) return false;
    // Libraries have a table of their own, so their ids are not compared with object ids.
    if (!libraries_.emplace(id, std::move(name)).second) return fail("a library id used twice");
    return true;
  }

  // The additional type information that follows the member types.
  bool typeInfo(Member& m) {
    switch (m.type) {
      case kTypePrimitive:
      case kTypePrimitiveArray:
        if (!u8(m.primitive)) return false;
        if (primitiveSize(m.primitive) == 0)
          return fail("an unsupported primitive type " + std::to_string(m.primitive));
        return true;
      case kTypeSystemClass: {
        std::string name;
        // Class names given for a member are read to move past them and then dropped; the value's
        // own record names its class.
        return string(name);
      }
      case kTypeClass: {
        std::string name;
        int32_t lib = 0;
        return string(name) && i32(lib);
      }
      case kTypeString:
      case kTypeObject:
      case kTypeObjectArray:
      case kTypeStringArray:
        return true;
      default:
        return fail("an unknown member type " + std::to_string(m.type));
    }
  }

  bool classRecord(uint8_t t, int depth, Value& out) {
    int32_t id = 0, n = 0;
    ClassInfo info;
    // Each member has a name of at least one length byte, which is why the count is checked
    // against one byte each.
    if (!i32(id) || !string(info.name) || !count(n, 1, "member count")) return false;
    if (!takeValues(static_cast<size_t>(n))) return false;
    info.members.resize(static_cast<size_t>(n));
    for (auto& m : info.members)
      if (!string(m.name)) return false;
    info.typed = t == kClassWithMembersAndTypes || t == kSystemClassWithMembersAndTypes;
    if (info.typed) {
      // All type bytes come first and all additional information after them, so the two loops
      // cannot be merged.
      for (auto& m : info.members)
        if (!u8(m.type)) return false;
      for (auto& m : info.members)
        if (!typeInfo(m)) return false;
    }
    if (t == kClassWithMembers || t == kClassWithMembersAndTypes) {
      int32_t lib = 0;
      if (!i32(lib)) return false;
      if (!libraries_.count(lib)) return fail("a class of an unknown library");
    }
    if (classById_.count(id)) return fail("an object id used twice");
    // Registered before the values are read, so a record nested among them can already reuse this
    // layout through kClassWithId.
    classById_.emplace(id, classes_.size());
    classes_.push_back(std::move(info));
    return classValues(id, classes_.size() - 1, depth, out);
  }

  // Reads one value per member in layout order and then defines the object. Callers must have
  // counted the members with takeValues. `cls` is an index, not a reference, because nested
  // records can grow classes_.
  bool classValues(int32_t id, size_t cls, int depth, Value& out) {
    Object o;
    o.kind = Object::Kind::Class;
    o.classIndex = cls;
    const size_t n = classes_[cls].members.size();
    o.values.resize(n);
    for (size_t i = 0; i < n; ++i) {
      // Copied: nested records may add classes and move the table.
      const Member m = classes_[cls].members[i];
      if (classes_[cls].typed && m.type == kTypePrimitive) {
        if (!primitive(m.primitive, o.values[i])) return false;
      } else {
        uint8_t t = 0;
        // The tag is read here and passed on, and the nested result lands directly in its slot.
        // o.values already has its final size, so the slot stays put during the recursion.
        if (!u8(t) || !record(t, depth + 1, o.values[i])) return false;
      }
    }
    return define(id, std::move(o), out);
  }

  // Reads an array whose elements are records. One null-run record can fill many slots, so the
  // loop counts filled slots and not records: for length 4, a reference and a run of 3 complete
  // it.
  bool elements(int32_t id, size_t length, int depth, Value& out) {
    if (!takeValues(length)) return false;
    Object o;
    o.kind = Object::Kind::ValueArray;
    o.values.reserve(length);
    while (o.values.size() < length) {
      uint8_t t = 0;
      if (!u8(t)) return false;
      if (t == kObjectNullMultiple256 || t == kObjectNullMultiple) {
        uint32_t nulls = 0;
        if (t == kObjectNullMultiple256) {
          uint8_t b = 0;
          if (!u8(b)) return false;
          nulls = b;
        } else {
          int32_t c = 0;
          if (!i32(c)) return false;
          if (c < 0) return fail("a null run of negative length");
          nulls = static_cast<uint32_t>(c);
        }
        // Compares with the free slots before resizing; with length 4 and one slot filled, a run
        // of 4 is refused.
        if (nulls > length - o.values.size()) return fail("a null run longer than its array");
        o.values.resize(o.values.size() + nulls);
        continue;
      }
      Value v;
      if (!record(t, depth + 1, v)) return false;
      o.values.push_back(v);
    }
    return define(id, std::move(o), out);
  }

  // Only notes where the elements lie and skips them, so large pixel data is neither copied nor
  // counted against kMaxValues.
  bool primitiveArray(int32_t id, int32_t length, uint8_t type, Value& out) {
    const size_t size = primitiveSize(type);
    if (size == 0) return fail("an unsupported primitive type " + std::to_string(type));
    // The division makes sure that length times size below stays within the input and cannot
    // overflow.
    if (length < 0 || static_cast<size_t>(length) > left() / size)
      return fail("an array length that does not fit the stream");
    Object o;
    o.kind = Object::Kind::PrimitiveArray;
    o.primitive = type;
    o.offset = pos_;
    o.length = static_cast<size_t>(length);
    pos_ += o.length * size;
    return define(id, std::move(o), out);
  }

  bool binaryArray(int depth, Value& out) {
    int32_t id = 0, rank = 0;
    uint8_t shape = 0;
    if (!i32(id) || !u8(shape) || !i32(rank)) return false;
    // Single-dimension arrays only, with a lower bound of 0 when one is given.
    if ((shape != 0 && shape != 3) || rank != 1) return fail("an array shape no record uses");
    int32_t length = 0;
    if (!i32(length)) return false;
    if (length < 0) return fail("an array length that does not fit the stream");
    if (shape == 3) {
      int32_t lower = 0;
      if (!i32(lower)) return false;
      if (lower != 0) return fail("an array shape no record uses");
    }
    Member element;
    if (!u8(element.type) || !typeInfo(element)) return false;
    // Primitive elements are packed without tags, so they take the other path; the rest are read
    // as records.
    if (element.type == kTypePrimitive) return primitiveArray(id, length, element.primitive, out);
    return elements(id, static_cast<size_t>(length), depth, out);
  }

  // Reads the record whose type byte `t` the caller has already taken, and leaves its value in
  // `out`. Containers call back into it with depth + 1, so the depth test also bounds the C++
  // recursion.
  bool record(uint8_t t, int depth, Value& out) {
    if (depth > kMaxDepth) return fail("records nested too deep");
    // Library records may stand before any record. They yield no value, so they are consumed until
    // the tag of a real one appears.
    while (t == kBinaryLibrary) {
      if (!library() || !u8(t)) return false;
    }
    switch (t) {
      case kClassWithId: {
        int32_t id = 0, meta = 0;
        if (!i32(id) || !i32(meta)) return false;
        // Only records that spell out their members are in classById_, so `meta` must name one of
        // those and not another kClassWithId object.
        auto it = classById_.find(meta);
        if (it == classById_.end()) return fail("a class record refers to unknown metadata");
        if (!takeValues(classes_[it->second].members.size())) return false;
        return classValues(id, it->second, depth, out);
      }
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes:
        return classRecord(t, depth, out);
      case kObjectString: {
        int32_t id = 0;
        Object o;
        o.kind = Object::Kind::String;
        if (!i32(id) || !string(o.text)) return false;
        return define(id, std::move(o), out);
      }
      case kMemberPrimitiveTyped: {
        uint8_t type = 0;
        return u8(type) && primitive(type, out);
      }
      case kMemberReference: {
        int32_t id = 0;
        if (!i32(id)) return false;
        if (id == 0) return fail("a reference without an id");
        // The target is not looked up here, since it may be defined further on.
        out = Value{Value::Kind::Reference, 0, id, 0};
        return true;
      }
      case kObjectNull:
        out = Value{};
        return true;
      case kArraySinglePrimitive: {
        int32_t id = 0, length = 0;
        uint8_t type = 0;
        return i32(id) && i32(length) && u8(type) && primitiveArray(id, length, type, out);
      }
      case kArraySingleObject:
      case kArraySingleString: {
        int32_t id = 0, length = 0;
        if (!i32(id) || !i32(length)) return false;
        if (length < 0) return fail("an array length that does not fit the stream");
        return elements(id, static_cast<size_t>(length), depth, out);
      }
      case kBinaryArray:
        return binaryArray(depth, out);
      case kObjectNullMultiple256:
      case kObjectNullMultiple:
        return fail("a null run outside an array");
      default:
        return fail("an unknown record type " + std::to_string(t));
    }
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  int32_t rootId_ = 0;
  std::string error_;
  size_t values_ = 0;
  std::vector<Object> objects_;
  std::unordered_map<int32_t, size_t> ids_;
  std::vector<ClassInfo> classes_;
  std::unordered_map<int32_t, size_t> classById_;
  std::unordered_map<int32_t, std::string> libraries_;
};

// "RawTexture", "VeltroIO+RawTexture", "Some.Namespace.RawTexture".
bool namedLike(std::string_view full, std::string_view name) {
  if (full.size() < name.size() || full.substr(full.size() - name.size()) != name) return false;
  if (full.size() == name.size()) return true;
  // The character before the match must be a separator: "VeltroIO+RawTexture" passes,
  // "MyRawTexture" does not.
  const char before = full[full.size() - name.size() - 1];
  return before == '+' || before == '.';
}

// "System.Collections.Generic.List`1[[StampSaveObject, Assembly-CSharp, Version=...]]".
bool isStampList(std::string_view name) {
  constexpr std::string_view prefix = "System.Collections.Generic.List`1[[";
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  // What remains starts with the element's class name, which ends at the first comma; the assembly
  // and version after it are ignored.
  const size_t comma = name.find(',');
  return comma != std::string_view::npos && namedLike(name.substr(0, comma), "StampSaveObject");
}

// Member values of a class object by name.
class Members {
 public:
  Members(const Parser& p, const Object& o) : o_(o), info_(p.classOf(o)) {}

  const Value* find(std::string_view name) const {
    for (size_t i = 0; i < info_.members.size(); ++i)
      if (info_.members[i].name == name) return &o_.values[i];
    return nullptr;
  }
  size_t size() const { return info_.members.size(); }

 private:
  const Object& o_;
  const ClassInfo& info_;
};

// Takes the pointer from Members::find as it is, so a missing member and one of the wrong type
// fail the same test. The type must match exactly; an Int16 does not pass for an Int32.
bool isPrimitive(const Value* v, uint8_t type) {
  return v && v->kind == Value::Kind::Primitive && v->primitive == type;
}
int32_t asInt32(const Value& v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v.bits));
}
float asSingle(const Value& v) {
  const auto bits = static_cast<uint32_t>(v.bits);
  float f = 0;
  // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void report(const std::string& what, const std::string& reason, std::string* error) {
  logWarning("NRBF: " + what + " refused: " + reason);
  if (error) *error = reason;
}

// ---- writing ----

class Writer {
 public:
  void u8(uint8_t v) { out_.push_back(v); }
  void i32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8)
      out_.push_back(static_cast<uint8_t>(u >> s));
  }
  // Writes the length in the form Parser::string reads, so 300 becomes AC 02. The loop tests at
  // its end so that an empty string still gets its one zero byte.
  void string(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  std::vector<uint8_t>& out() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

constexpr const char* kRawTextureType = "VeltroIO+RawTexture";
constexpr const char* kRawFormatType = "VeltroIO+RawTextureFormat";

}  // namespace

std::vector<uint8_t> writeRawTexture(const RawTextureRecord& record) {
  // Leave room for the records around the array within a 32-bit stream length.
  if (record.TextureRaw.size() > size_t{std::numeric_limits<int32_t>::max()} - 4096) {
    logWarning("NRBF: a raw texture of " + std::to_string(record.TextureRaw.size()) +
               " bytes is too long to write");
    return {};
  }
  // Object ids as BinaryFormatter hands them out: the record 1, its library 2, the array 3,
  // and the enumeration (a value type, so negative) -4.
  constexpr int32_t kRoot = 1, kLibrary = 2, kArray = 3, kEnum = -4;
  Writer w;
  w.out().reserve(record.TextureRaw.size() + 400);
  w.u8(kHeader);
  w.i32(kRoot);
  // Header id, then version 1.0, the only version the parser accepts.
  w.i32(-1);
  w.i32(1);
  w.i32(0);
  w.u8(kBinaryLibrary);
  w.i32(kLibrary);
  w.string(kRawTextureLibrary);

  w.u8(kClassWithMembersAndTypes);
  w.i32(kRoot);
  w.string(kRawTextureType);
  w.i32(5);
  // The order of these names fixes the order of the types, the additional information and the
  // values below; all four must change together.
  for (const char* name : {"TextureRaw", "Height", "Width", "RawTextureFormat", "compressed"})
    w.string(name);
  for (uint8_t type :
       {kTypePrimitiveArray, kTypePrimitive, kTypePrimitive, kTypeClass, kTypePrimitive})
    w.u8(type);
  // Additional information in member order: the array's element type, the two sizes, the
  // enumeration's class and library, and the boolean. The library id after it belongs to the
  // record class itself.
  w.u8(kByte);
  w.u8(kInt32);
  w.u8(kInt32);
  w.string(kRawFormatType);
  w.i32(kLibrary);
  w.u8(kBoolean);
  w.i32(kLibrary);

  // The array is only referenced here and follows as a record of its own, while the enumeration is
  // written in place. Sizes and the boolean carry no tag because their types were declared above.
  w.u8(kMemberReference);
  w.i32(kArray);
  w.i32(record.Height);
  w.i32(record.Width);
  w.u8(kClassWithMembersAndTypes);
  w.i32(kEnum);
  w.string(kRawFormatType);
  w.i32(1);
  w.string("value__");
  w.u8(kTypePrimitive);
  w.u8(kInt32);
  w.i32(kLibrary);
  w.i32(record.RawTextureFormat);
  w.u8(record.compressed ? 1 : 0);

  w.u8(kArraySinglePrimitive);
  w.i32(kArray);
  w.i32(static_cast<int32_t>(record.TextureRaw.size()));
  w.u8(kByte);
  w.bytes(record.TextureRaw);
  w.u8(kMessageEnd);
  // out() returns a reference, so without the move the whole buffer would be copied.
  return std::move(w.out());
}

std::optional<RawTextureRecord> readRawTexture(std::span<const uint8_t> bytes, std::string* error) {
  Parser p(bytes);
  auto refuse = [&](const std::string& reason) -> std::optional<RawTextureRecord> {
    report("raw texture", reason, error);
    return std::nullopt;
  };
  if (!p.parse()) return refuse(p.error());
  const Object* root = p.object(p.rootId());
  if (root->kind != Object::Kind::Class || !namedLike(p.classOf(*root).name, "RawTexture"))
    return refuse("the root is not a RawTexture record");
  const Members m(p, *root);
  // Together with the lookups of five different names below, this leaves no room for extra or
  // repeated members. Their order does not matter.
  if (m.size() != 5) return refuse("a RawTexture record without its five members");

  RawTextureRecord r;
  const Value* height = m.find("Height");
  const Value* width = m.find("Width");
  const Value* compressed = m.find("compressed");
  if (!isPrimitive(height, kInt32) || !isPrimitive(width, kInt32))
    return refuse("the size members are not 32-bit integers");
  if (!isPrimitive(compressed, kBoolean)) return refuse("the compressed member is not a boolean");
  r.Height = asInt32(*height);
  r.Width = asInt32(*width);
  r.compressed = compressed->bits != 0;

  // An enumeration comes as an object of its type holding value__; a plain integer is taken too.
  const Value* format = m.find("RawTextureFormat");
  if (isPrimitive(format, kInt32)) {
    r.RawTextureFormat = asInt32(*format);
  } else {
    // deref answers nullptr for nulls, primitives and dangling ids, so one test covers them all.
    const Object* e = format ? p.deref(*format) : nullptr;
    if (!e || e->kind != Object::Kind::Class) return refuse("the format member is missing");
    const Members em(p, *e);
    const Value* v = em.find("value__");
    if (em.size() != 1 || !isPrimitive(v, kInt32))
      return refuse("the format member is not a 32-bit enumeration");
    r.RawTextureFormat = asInt32(*v);
  }

  const Value* raw = m.find("TextureRaw");
  const Object* array = raw ? p.deref(*raw) : nullptr;
  if (!array || array->kind != Object::Kind::PrimitiveArray || array->primitive != kByte)
    return refuse("the TextureRaw member is not a byte array");
  const auto in = p.input().subspan(array->offset, array->length);
  // The parser only points into the input, so the bytes are copied for the record to outlive it.
  r.TextureRaw.assign(in.begin(), in.end());
  return r;
}

std::optional<std::vector<StampRecord>> readStampList(std::span<const uint8_t> bytes,
                                                      std::string* error) {
  Parser p(bytes);
  auto refuse = [&](const std::string& reason) -> std::optional<std::vector<StampRecord>> {
    report("stamp list", reason, error);
    return std::nullopt;
  };
  if (!p.parse()) return refuse(p.error());
  const Object* root = p.object(p.rootId());
  if (root->kind != Object::Kind::Class || !isStampList(p.classOf(*root).name))
    return refuse("the root is not a list of stamp records");
  const Members list(p, *root);
  const Value* size = list.find("_size");
  const Value* items = list.find("_items");
  if (!isPrimitive(size, kInt32) || !items) return refuse("a list without its members");
  const Object* array = p.deref(*items);
  if (!array || array->kind != Object::Kind::ValueArray)
    return refuse("the list's items are not an array");
  const int32_t n = asInt32(*size);
  // The array may be longer than the list, as a list keeps spare capacity: with _size 3 and four
  // slots, the last slot is ignored. A count above the slots is refused.
  if (n < 0 || static_cast<size_t>(n) > array->values.size())
    return refuse("a list count that does not fit its array");

  std::vector<StampRecord> out;
  out.reserve(static_cast<size_t>(n));
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    // A null entry within the count dereferences to nullptr and is refused. One bad entry refuses
    // the whole list, so no partial result is returned.
    const Object* o = p.deref(array->values[i]);
    if (!o || o->kind != Object::Kind::Class || !namedLike(p.classOf(*o).name, "StampSaveObject"))
      return refuse("list entry " + std::to_string(i) + " is not a stamp record");
    const Members m(p, *o);
    StampRecord s;
    for (auto [name, field] : {std::pair{"posX", &s.posX}, std::pair{"posY", &s.posY},
                               std::pair{"width", &s.width}, std::pair{"height", &s.height}}) {
      const Value* v = m.find(name);
      // An absent member keeps the value StampRecord starts with. A null is refused for these
      // four, unlike the three after them.
      if (!v) continue;
      if (!isPrimitive(v, kSingle))
        return refuse(std::string("a stamp's ") + name + " is not a float");
      *field = asSingle(*v);
    }
    for (auto [name, field] :
         {std::pair{"rotZ", &s.rotZ}, std::pair{"flipX", &s.flipX}, std::pair{"flipY", &s.flipY}}) {
      const Value* v = m.find(name);
      // These may be null in the stream, which counts as absent and leaves the field untouched.
      if (!v || v->kind == Value::Kind::Null) continue;
      if (!isPrimitive(v, kSingle))
        return refuse(std::string("a stamp's ") + name + " is not a float");
      *field = asSingle(*v);
    }
    // A string arrives as an object of its own, so several stamps may refer to the same one; each
    // takes its own copy of the text.
    if (const Value* v = m.find("spriteName"); v && v->kind != Value::Kind::Null) {
      const Object* text = p.deref(*v);
      if (!text || text->kind != Object::Kind::String)
        return refuse("a stamp's spriteName is not a string");
      s.spriteName = text->text;
    }
    if (const Value* v = m.find("sortingOrder")) {
      if (!isPrimitive(v, kInt32)) return refuse("a stamp's sortingOrder is not an integer");
      s.sortingOrder = asInt32(*v);
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace cb::nrbf
