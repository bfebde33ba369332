/*
 * Checks ReadNrbf and WriteNrbf, which read and write the binary messages of .NET's
 * BinaryFormatter, against a message from Mono, round trips and bytes built by hand. Show turns a
 * graph into text for comparing values, while shared objects are compared by pointer, since equal
 * text cannot tell one object used twice from two alike. Bytes appends fields in the order they
 * stand in the message, so the order of the chained calls is the format itself. The caller of the
 * reader passes the class names it accepts, and a refused message or graph is reported as a
 * DataError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/storage.h"
#include "support/nrbf_bytes.h"

namespace tales {
namespace {

using nrbf::ArrayObject;
using nrbf::BinaryType;
using nrbf::ClassObject;
using nrbf::MemberType;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using nrbf::Value;
using testing::Bytes;
using testing::Field;
using testing::FromHex;
using testing::Show;

// Mono's BinaryFormatter writing a List<EventData> of three entries whose first and last titles
// are one interned string, in a library named "peer".
const std::string kMonoEventList = FromHex(
    "0001000000ffffffff01000000000000000c020000003b706565722c2056657273696f6e3d302e302e302e302c2043"
    "75"
    "6c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c04010000006b53797374656d2e"
    "43"
    "6f6c6c656374696f6e732e47656e657269632e4c69737460315b5b4576656e74446174612c20706565722c20566572"
    "73"
    "696f6e3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e75"
    "6c"
    "6c5d5d03000000065f6974656d73055f73697a65085f76657273696f6e0400000b4576656e74446174615b5d020000"
    "00"
    "080809030000000300000003000000070300000000010000000400000004094576656e744461746102000000090400"
    "00"
    "00090500000009060000000a0504000000094576656e744461746103000000057469746c65157365636f6e64734166"
    "74"
    "65724669727374506c6179197365636f6e647341667465724669727374506c617953686f7701000008080200000006"
    "07"
    "000000016101000000020000000105000000040000000a030000000400000001060000000400000009070000000500"
    "00"
    "00060000000b");
// The names are bare: the library, version and key that the message gives inside the generic
// argument are dropped before the comparison, as the last test in this file shows for
// BareTypeName.
const KnownClasses kEventListClasses{"System.Collections.Generic.List`1[[EventData]]", "EventData"};

// If the value is of another kind, std::get throws bad_variant_access, which fails the test at
// once.
std::shared_ptr<const ClassObject> ClassOf(const Value& value) {
  return std::get<std::shared_ptr<const ClassObject>>(value);
}

// The library is the same text that RichGraph gives in MemberType::ClassIn, so that a member's
// declared class and the object in it agree.
Value Class(std::string name, std::vector<Field> fields) {
  return testing::MakeObject(std::move(name), "lib, Version=1.0.0.0", std::move(fields));
}

// Built as a mutable object and then converted to a pointer to const, the alternative that Value
// holds.
Value Array(MemberType element, std::vector<Value> elements) {
  return std::shared_ptr<const ArrayObject>(
      std::make_shared<ArrayObject>(ArrayObject{std::move(element), std::move(elements)}));
}

Field Of(std::string name, Primitive value) {
  // The type is read before the value is moved from. Inside the braces below, both would be needed
  // in one expression.
  const PrimitiveType type = nrbf::TypeOf(value);
  return {std::move(name), MemberType::Of(type), std::move(value)};
}

// The array behind the list has room for four entries while _size is 3, which is why _items ends
// in a null. That null is part of the data and has to be kept.
TEST(NrbfReader, ReadsMonoListOfRecords) {
  const Value root = ReadNrbf(kMonoEventList, kEventListClasses);
  EXPECT_EQ(
      Show(root),
      "System.Collections.Generic.List`1[[EventData, peer, Version=0.0.0.0, Culture=neutral, "
      "PublicKeyToken=null]]{_items:["
      "EventData{title:\"a\",secondsAfterFirstPlay:int32:1,secondsAfterFirstPlayShow:int32:2,},"
      "EventData{title:null,secondsAfterFirstPlay:int32:3,secondsAfterFirstPlayShow:int32:4,},"
      "EventData{title:\"a\",secondsAfterFirstPlay:int32:5,secondsAfterFirstPlayShow:int32:6,},"
      "null,],_size:int32:3,_version:int32:3,}");
  const auto list = ClassOf(root);
  // The list is a system class, for which the message names no library; EventData refers to one
  // declared in the message.
  EXPECT_EQ(list->layout->library, "");
  const auto& items = std::get<std::shared_ptr<const ArrayObject>>(*list->Find("_items"));
  // Objects of one class share the class's description.
  EXPECT_EQ(ClassOf(items->elements[0])->layout, ClassOf(items->elements[2])->layout);
  EXPECT_EQ(ClassOf(items->elements[0])->layout->library,
            "peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}

// As the .NET formatter reads one graph from a stream, whatever follows the message stays unread.
TEST(NrbfReader, ReadsOneMessageAndLeavesWhatFollowsIt) {
  const std::string alone = Show(ReadNrbf(kMonoEventList, kEventListClasses));
  // The tails are a single byte, a second complete message and text that starts with a zero byte.
  // The last one needs its explicit length, because the constructor from a plain literal would
  // stop at the zero and give an empty string.
  for (const std::string& after :
       {std::string("x"), std::string(kMonoEventList), std::string("\0\xFF not a message", 17)})
    EXPECT_EQ(Show(ReadNrbf(kMonoEventList + after, kEventListClasses)), alone);
}

TEST(NrbfReader, RefusesClassesTheCallerDoesNotKnow) {
  // EXPECT_THROW checks the type of the error, and the inner catch checks its text and then
  // rethrows the same exception for EXPECT_THROW to see.
  EXPECT_THROW(
      {
        try {
          ReadNrbf(kMonoEventList, {"EventData"});
        } catch (const DataError& error) {
          EXPECT_NE(std::string(error.what()).find("class \"System.Collections.Generic.List`1"),
                    std::string::npos)
              << error.what();
          throw;
        }
      },
      DataError);
  // Knowing the list is not enough: the class of its entries has to be known as well.
  EXPECT_THROW(ReadNrbf(kMonoEventList, {"System.Collections.Generic.List`1[[EventData]]"}),
               DataError);
}

// Every kind of value the writer can put down comes back as it was.
Value RichGraph() {
  // Used both as the type of single members and as the element type of the children array.
  const MemberType node2 = MemberType::ClassIn("Node2", "lib, Version=1.0.0.0");
  // One object placed in several members and twice in "any". The codec has to keep it a single
  // object, which the test below checks by pointer.
  const Value child = Class("Node2", {Of("n", std::int32_t{1})});
  const Value other = Class("Node2", {Of("n", std::int32_t{2})});
  // Holds runs of 5 and of 301 nulls among 308 elements. The first fits the one-byte count of an
  // ObjectNullMultiple256 record; the second does not, so it cannot be written as one such record.
  std::vector<Value> names{std::string("a")};
  names.insert(names.end(), 5, nrbf::Null{});
  names.push_back(std::string("б"));
  names.insert(names.end(), 300, nrbf::Null{});
  names.push_back(nrbf::Null{});
  // The integers sit at the ends of their ranges, where a wrong width or sign would show. The
  // Chars take two and four bytes in UTF-8. Decimal is held as text, so the trailing zero of
  // -12.50 has to survive. The object members cover a shared object, a null with a declared class
  // and a primitive in a member of type Object.
  return Class("Node", {
                           Of("b", true),
                           Of("u8", std::uint8_t{200}),
                           Of("c", nrbf::Char{U'Ж'}),
                           Of("c4", nrbf::Char{U'\U0001F600'}),
                           Of("d", nrbf::Decimal{"-12.50"}),
                           Of("f64", -1.5e300),
                           Of("inf", std::numeric_limits<double>::infinity()),
                           Of("i16", std::int16_t{-32768}),
                           Of("i32", std::numeric_limits<std::int32_t>::min()),
                           Of("i64", std::numeric_limits<std::int64_t>::min()),
                           Of("s8", std::int8_t{-128}),
                           Of("f32", 3.25f),
                           Of("ts", nrbf::TimeSpan{-5}),
                           Of("dt", nrbf::DateTime{0x8000000000000001}),
                           Of("u16", std::uint16_t{65535}),
                           Of("u32", std::numeric_limits<std::uint32_t>::max()),
                           Of("u64", std::numeric_limits<std::uint64_t>::max()),
                           {"text", MemberType::Text(), std::string("Привет, мир")},
                           {"empty", MemberType::Text(), std::string()},
                           {"none", MemberType::Text(), nrbf::Null{}},
                           {"ints",
                            {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}},
                            Array(MemberType::Of(PrimitiveType::Int32),
                                  {Primitive{std::int32_t{1}}, Primitive{std::int32_t{-2}}})},
                           {"chars",
                            {BinaryType::PrimitiveArray, PrimitiveType::Char, {}, {}},
                            Array(MemberType::Of(PrimitiveType::Char),
                                  {Primitive{nrbf::Char{'a'}}, Primitive{nrbf::Char{U'я'}}})},
                           {"names",
                            {BinaryType::StringArray, PrimitiveType::Int32, {}, {}},
                            Array(MemberType::Text(), names)},
                           {"any",
                            {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}},
                            Array(MemberType{}, {Primitive{std::int32_t{7}}, std::string("x"),
                                                 nrbf::Null{}, child, child})},
                           {"children", MemberType::ClassIn("Node2[]", "lib, Version=1.0.0.0"),
                            Array(node2, {child, other, nrbf::Null{}})},
                           {"boxed", MemberType{}, Primitive{2.5}},
                           {"child", node2, child},
                           {"nothing", node2, nrbf::Null{}},
                       });
}

// Both classes of the graph have to be listed, since the reader refuses a class it was not told
// about.
const KnownClasses kRichClasses{"Node", "Node2"};

TEST(NrbfCodec, WritesAndReadsEveryKindOfValue) {
  const Value graph = RichGraph();
  const Value read = ReadNrbf(WriteNrbf(graph), kRichClasses);
  // Equal text proves that names, types and values survived the trip, but says nothing about
  // sharing.
  EXPECT_EQ(Show(read), Show(graph));
  // One object written once and referred to thrice is still one object.
  const auto root = ClassOf(read);
  const auto& any = std::get<std::shared_ptr<const ArrayObject>>(*root->Find("any"));
  EXPECT_EQ(ClassOf(any->elements[3]), ClassOf(any->elements[4]));
  EXPECT_EQ(ClassOf(any->elements[3]), ClassOf(*root->Find("child")));
}

// The set of known classes is empty here: a text is not a class and needs no entry.
TEST(NrbfCodec, ATextMayBeTheRoot) {
  EXPECT_EQ(Show(ReadNrbf(WriteNrbf(std::string("Колобок")), {})), "\"Колобок\"");
}

// The writer throws instead of putting down something the reader would refuse or read back
// differently. The bytes C3 28 are a two-byte lead without its continuation, and D800 is half of a
// surrogate pair and no character by itself. In the last row the value is null, so it is the
// declared member type without a library that is refused.
TEST(NrbfWriter, RefusesWhatItCannotWriteFaithfully) {
  const struct {
    const char* name;
    Value root;
  } cases[] = {
      {"a null root", nrbf::Null{}},
      {"a primitive root", Primitive{1}},
      {"a text that is not UTF-8", std::string("\xC3\x28")},
      {"a member of another type",
       Class("Node", {{"n", MemberType::Of(PrimitiveType::Int32), std::string("1")}})},
      {"a surrogate Char", Class("Node", {Of("c", nrbf::Char{0xD800})})},
      {"a Decimal that is no number", Class("Node", {Of("d", nrbf::Decimal{"1e5"})})},
      {"an element of another type", Array(MemberType::Text(), {Primitive{std::int32_t{1}}})},
      {"a class without a library",
       Class("Node", {{"c", MemberType::ClassIn("Node2", ""), nrbf::Null{}}})},
  };
  for (const auto& test : cases)
    EXPECT_THROW(WriteNrbf(test.root), DataError) << test.name;
}

// A message whose root is a class Node (library 2) with one member "next" of binary type KIND,
// type information INFO and the member's bytes VALUE.
std::string Node(BinaryType kind, std::string_view info, std::string_view value) {
  // Writes object id 1, the class name, the count of members and their names, then the type byte
  // with its type information, the library id and last the value. The argument info stays empty
  // for kinds that carry none, such as Object, while Primitive needs the byte of its primitive
  // type. No check is made here, so a test can pass a kind or value that does not belong.
  return Bytes()
      .Header()
      .Library(2, "lib")
      .Record(RecordType::ClassWithMembersAndTypes)
      .I32(1)
      .Text("Node")
      .I32(1)
      .Text("next")
      .U8(static_cast<std::uint8_t>(kind))
      .Raw(info)
      .I32(2)
      .Raw(value)
      .End()
      .str();
}

// The lone type byte, enough for records without a body such as ObjectNull and MessageEnd.
std::string Record(RecordType type) {
  return Bytes().Record(type).str();
}

// The member "list" refers to object 6 before that object appears, so references can be resolved
// only after the records are read. The array of six is filled by a run of two nulls, one reference
// to text 5 and a run of three nulls. The inner object has the class name Node too, but with
// members of its own, so a layout belongs to a record and not to a name.
TEST(NrbfReader, ReadsRecordsTheWriterDoesNotUse) {
  // Members without types, boxed primitives, an object written in place, a library declared
  // between members, and runs of nulls in an object array.
  const std::string bytes = Bytes()
                                .Header()
                                .Library(2, "lib")
                                .Record(RecordType::ClassWithMembers)
                                .I32(1)
                                .Text("Node")
                                .I32(3)
                                .Text("count")
                                .Text("inner")
                                .Text("list")
                                .I32(2)
                                .Record(RecordType::MemberPrimitiveTyped)
                                .U8(static_cast<std::uint8_t>(PrimitiveType::Int64))
                                .I64(-9)
                                .Library(3, "other")
                                .Record(RecordType::SystemClassWithMembersAndTypes)
                                .I32(4)
                                .Text("Node")
                                .I32(1)
                                .Text("next")
                                .U8(static_cast<std::uint8_t>(BinaryType::String))
                                .Record(RecordType::BinaryObjectString)
                                .I32(5)
                                .Text("внутри")
                                .Record(RecordType::MemberReference)
                                .I32(6)
                                .Record(RecordType::ArraySingleObject)
                                .I32(6)
                                .I32(6)
                                .Record(RecordType::ObjectNullMultiple256)
                                .U8(2)
                                .Record(RecordType::MemberReference)
                                .I32(5)
                                .Record(RecordType::ObjectNullMultiple)
                                .I32(3)
                                .End()
                                .str();
  EXPECT_EQ(Show(ReadNrbf(bytes, {"Node"})),
            "Node{count:int64:-9,inner:Node{next:\"внутри\",},list:[null,null,\"внутри\",null,"
            "null,null,],}");
}

TEST(NrbfReader, RefusesMalformedMessages) {
  // A good message whose single member is null. The row without MessageEnd is made by cutting off
  // its last byte.
  const std::string node = Node(BinaryType::Object, "", Record(RecordType::ObjectNull));
  // Three hundred objects, each written in place as the member of the one before, with a single
  // null at the innermost. The nesting is in the bytes themselves, so it is met while the records
  // are being read.
  std::string deep = Bytes().Header().Library(2, "lib").str();
  for (int i = 1; i <= 300; ++i)
    deep += Bytes()
                .Record(RecordType::ClassWithMembersAndTypes)
                .I32(i)
                .Text("Node")
                .I32(1)
                .Text("next")
                .U8(static_cast<std::uint8_t>(BinaryType::Object))
                .I32(2)
                .str();
  deep += Bytes().Record(RecordType::ObjectNull).End().str();
  // Three hundred arrays, each referring to the next.
  Bytes chain = Bytes().Header();
  // The arrays stand side by side in the bytes and nothing is nested there. Depth arises when the
  // references are followed from array 1 to array 300 and on to text 1000, so a limit on nested
  // records would not catch it.
  for (int i = 1; i <= 300; ++i)
    chain.Record(RecordType::ArraySingleObject)
        .I32(i)
        .I32(1)
        .Record(RecordType::MemberReference)
        .I32(i < 300 ? i + 1 : 1000);
  chain.Record(RecordType::BinaryObjectString).I32(1000).Text("end").End();
  // Forty arrays, each holding the next one twice: a few bytes standing for 2^40 values.
  Bytes doubling = Bytes().Header();
  for (int i = 1; i <= 40; ++i) {
    // Arrays 1 to 39 hold two references to the next and the last one is empty. The number of ways
    // to reach an array doubles at each step: array 3 is reached in 4 ways and array 21 already in
    // 1048576. The message stays small, so the values have to be counted as they are reached and
    // not as they are stored.
    doubling.Record(RecordType::ArraySingleObject).I32(i).I32(i < 40 ? 2 : 0);
    if (i < 40)
      doubling.Record(RecordType::MemberReference)
          .I32(i + 1)
          .Record(RecordType::MemberReference)
          .I32(i + 1);
  }
  doubling.End();

  // Each row breaks one rule of the format or passes one limit. In the row on 31 bits, the length
  // is written in groups of seven bits: four bytes give 28 bits set and the fifth, 0F, adds four
  // more, which makes 32. The bytes C0 80 are an overlong form of the zero character, which UTF-8
  // forbids. The version row spells out the header by hand: the record type, the root id, the
  // header id, then major 2 and minor 0.
  const struct {
    const char* name;
    std::string bytes;
    // A part of the expected message. It makes sure that a row is refused for its own fault and
    // not for an earlier one.
    const char* error;
  } cases[] = {
      {"no bytes", "", "header record is missing"},
      {"another format", "PK\x03\x04", "header record is missing"},
      {"version 2.0", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().str(), "version 2.0"},
      {"a cut header", Bytes().U8(0).I32(1).str(), "ends early"},
      {"no MessageEnd", node.substr(0, node.size() - 1), "ends early"},
      {"a root that is not there",
       Bytes().Header(5).Record(RecordType::BinaryObjectString).I32(1).Text("x").End().str(),
       "object 5"},
      {"a reference to nothing",
       Node(BinaryType::Object, "", Bytes().Record(RecordType::MemberReference).I32(9).str()),
       "object 9"},
      {"an object holding itself",
       Node(BinaryType::Object, "", Bytes().Record(RecordType::MemberReference).I32(1).str()),
       "cycle"},
      {"one id twice",
       Bytes()
           .Header()
           .Record(RecordType::BinaryObjectString)
           .I32(1)
           .Text("a")
           .Record(RecordType::BinaryObjectString)
           .I32(1)
           .Text("b")
           .End()
           .str(),
       "given twice"},
      {"an undeclared library",
       Bytes()
           .Header()
           .Record(RecordType::ClassWithMembersAndTypes)
           .I32(1)
           .Text("Node")
           .I32(0)
           .I32(7)
           .End()
           .str(),
       "library id 7"},
      {"ClassWithId before any class",
       Bytes().Header().Record(RecordType::ClassWithId).I32(1).I32(4).End().str(),
       "no earlier record"},
      {"a negative member count",
       Bytes()
           .Header()
           .Record(RecordType::SystemClassWithMembers)
           .I32(1)
           .Text("Node")
           .I32(-1)
           .str(),
       "negative"},
      {"more members than bytes",
       Bytes()
           .Header()
           .Record(RecordType::SystemClassWithMembers)
           .I32(1)
           .Text("Node")
           .I32(1000000)
           .End()
           .str(),
       "exceeds the data left"},
      {"an array longer than the value cap",
       Bytes().Header().Record(RecordType::ArraySingleObject).I32(1).I32(0x7FFFFFFF).End().str(),
       "more than 1048576 values"},
      {"a primitive array longer than its bytes",
       Bytes()
           .Header()
           .Record(RecordType::ArraySinglePrimitive)
           .I32(1)
           .I32(1000)
           .U8(static_cast<std::uint8_t>(PrimitiveType::Int64))
           .End()
           .str(),
       "exceeds the data left"},
      {"a null run past its array",
       Bytes()
           .Header()
           .Record(RecordType::ArraySingleObject)
           .I32(1)
           .I32(2)
           .Record(RecordType::ObjectNullMultiple256)
           .U8(3)
           .End()
           .str(),
       "past the end"},
      {"an empty null run",
       Bytes()
           .Header()
           .Record(RecordType::ArraySingleObject)
           .I32(1)
           .I32(2)
           .Record(RecordType::ObjectNullMultiple)
           .I32(0)
           .End()
           .str(),
       "empty"},
      {"a null run as a member",
       Node(BinaryType::Object, "", Bytes().Record(RecordType::ObjectNullMultiple256).U8(2).str()),
       "outside an array"},
      {"a text that is not UTF-8",
       Bytes().Header().Record(RecordType::BinaryObjectString).I32(1).Text("\xC0\x80").End().str(),
       "UTF-8"},
      {"a text length beyond 31 bits",
       Bytes()
           .Header()
           .Record(RecordType::BinaryObjectString)
           .I32(1)
           .Raw("\xFF\xFF\xFF\xFF\x0F")
           .str(),
       "31 bits"},
      {"a text longer than the message",
       Bytes().Header().Record(RecordType::BinaryObjectString).I32(1).U8(100).Raw("abc").str(),
       "ends early"},
      {"a Boolean of 2",
       Node(BinaryType::Primitive,
            Bytes().U8(static_cast<std::uint8_t>(PrimitiveType::Boolean)).str(),
            Bytes().U8(2).str()),
       "neither 0 nor 1"},
      {"a text member holding a number",
       Node(BinaryType::String, "",
            Bytes()
                .Record(RecordType::MemberPrimitiveTyped)
                .U8(static_cast<std::uint8_t>(PrimitiveType::Int32))
                .I32(5)
                .str()),
       "not of its declared type"},
      {"a text array holding a number",
       Bytes()
           .Header()
           .Record(RecordType::ArraySingleString)
           .I32(1)
           .I32(1)
           .Record(RecordType::MemberPrimitiveTyped)
           .U8(static_cast<std::uint8_t>(PrimitiveType::Int32))
           .I32(5)
           .End()
           .str(),
       "not of the array's type"},
      {"an unknown record type", Bytes().Header().U8(0x20).End().str(), "type 32"},
      {"MessageEnd as a member value", Node(BinaryType::Object, "", Record(RecordType::MessageEnd)),
       "cannot stand for a value"},
      {"an unknown binary type", Node(static_cast<BinaryType>(9), "", ""), "binary type 9"},
      {"an unknown primitive type",
       Bytes().Header().Record(RecordType::ArraySinglePrimitive).I32(1).I32(1).U8(4).End().str(),
       "primitive type 4"},
      {"a Decimal that is no number",
       Bytes()
           .Header()
           .Record(RecordType::ArraySinglePrimitive)
           .I32(1)
           .I32(1)
           .U8(static_cast<std::uint8_t>(PrimitiveType::Decimal))
           .Text("1e5")
           .End()
           .str(),
       "Decimal"},
      {"a rectangular array",
       Bytes()
           .Header()
           .Record(RecordType::BinaryArray)
           .I32(1)
           .U8(2)
           .I32(2)
           .I32(1)
           .I32(1)
           .End()
           .str(),
       "single-dimension"},
      {"a class of another program",
       Bytes()
           .Header()
           .Record(RecordType::SystemClassWithMembers)
           .I32(1)
           .Text("System.Diagnostics.Process")
           .I32(0)
           .End()
           .str(),
       "System.Diagnostics.Process\" is not one"},
      {"objects nested 300 deep", deep, "deeper than 256"},
      {"references chained 300 deep", chain.str(), "deeper than 256"},
      {"a few arrays standing for 2^40 values", doubling.str(), "more than 1048576 values"},
  };
  for (const auto& test : cases) {
    try {
      // Only Node is known, so the other rows get past the check of class names and just the one
      // with a foreign class is refused by it.
      ReadNrbf(test.bytes, {"Node"});
      // Reached only when nothing was thrown; a thrown DataError jumps over it to the handler.
      ADD_FAILURE() << test.name << ": read without an error";
    } catch (const DataError& error) {
      EXPECT_NE(std::string(error.what()).find(test.error), std::string::npos)
          << test.name << ": " << error.what();
    }
  }
}

TEST(NrbfReader, CountsASharedTextAtEveryPlaceItStands) {
  // An array of 20 elements: the text itself, then 19 references to it. Copying Bytes into a
  // variable allows the loop to go on appending.
  Bytes bytes = Bytes().Header().Record(RecordType::ArraySingleObject).I32(1).I32(20);
  bytes.Record(RecordType::BinaryObjectString).I32(2).Text(std::string(100, 'x'));
  for (int i = 1; i < 20; ++i)
    bytes.Record(RecordType::MemberReference).I32(2);
  bytes.End();
  NrbfLimits limits;
  // The text takes 100 bytes in the message but stands in 20 places, which counts as 2000 and
  // passes the limit of 1000. With the default limits the same message is read, so sharing a text
  // is not an error in itself.
  limits.maxTextBytes = 1000;
  EXPECT_NO_THROW(ReadNrbf(bytes.str(), {}));
  EXPECT_THROW(ReadNrbf(bytes.str(), {}, limits), DataError);
}

TEST(NrbfReader, AnyObjectIdStandsForItsObject) {
  // Writers number from 1, but any id may name an object: naught, negative ones, and ones
  // larger than the message is long.
  const std::int32_t ids[][2] = {{1, 2}, {0, -1}, {-7, 1'000'000}, {2'000'000'000, 3}};
  // The first number is the id of the array, which is the root, and the second that of the text.
  for (const auto& [array, text] : ids) {
    SCOPED_TRACE(std::to_string(array) + " " + std::to_string(text));
    // Header is given the array's id as the root; with another id there the reader would find no
    // such object.
    Bytes bytes = Bytes().Header(array).Record(RecordType::ArraySingleObject).I32(array).I32(3);
    // This reference comes before the text it names and the last one after it, so both directions
    // are covered with the same id.
    bytes.Record(RecordType::MemberReference).I32(text);
    bytes.Record(RecordType::BinaryObjectString).I32(text).Text("сказка");
    bytes.Record(RecordType::MemberReference).I32(text).End();
    EXPECT_EQ(Show(ReadNrbf(bytes.str(), {})), "[\"сказка\",\"сказка\",\"сказка\",]");
  }
}

// Every cut of a good message is an error; every one-byte change is an error or a graph, and
// never anything worse.
TEST(NrbfReader, SurvivesCutAndChangedMessages) {
  // Mono's bytes and the writer's own output together hold more kinds of records than either
  // alone.
  const struct {
    const char* name;
    std::string bytes;
    KnownClasses known;
  } messages[] = {
      {"Mono's list", kMonoEventList, kEventListClasses},
      {"every kind of value", WriteNrbf(RichGraph()), kRichClasses},
  };
  for (const auto& message : messages) {
    // Stops one byte short of the full length, because the complete message is good. Length 0 is
    // included and must fail as well.
    for (std::size_t length = 0; length < message.bytes.size(); ++length)
      EXPECT_THROW(ReadNrbf(std::string_view(message.bytes).substr(0, length), message.known),
                   DataError)
          << message.name << " cut to " << length << " bytes";
    for (std::size_t at = 0; at < message.bytes.size(); ++at) {
      // Puts four fixed values and the next higher one in place of each byte. The fixed ones are
      // the extremes of a signed and an unsigned byte. The sum is computed as an int and narrowed
      // by the cast below, so 127 + 1 wraps to the byte 0x80.
      for (const int change : {0x00, 0xFF, 0x7F, 0x80, message.bytes[at] + 1}) {
        std::string changed = message.bytes;
        changed[at] = static_cast<char>(change);
        // No outcome is demanded: a replacement may equal the old byte or alter just a number or a
        // letter, and the message is then still good. An exception of another type is not caught
        // and fails the test.
        try {
          ReadNrbf(changed, message.known);
        } catch (const DataError&) {
        }
      }
    }
  }
}

// The library after each generic argument goes, at every level of nesting, while array brackets
// stay: in List`1[[EventData, lib]][,] the comma of the last pair gives the rank and is not the
// start of a library name. A name whose brackets do not close, or that has other text after them,
// comes back unchanged, so a malformed name is not turned into a known one.
TEST(NrbfTypeNames, DropTheLibrariesOfGenericArguments) {
  const struct {
    const char* name;
    const char* bare;
  } cases[] = {
      {"EventData", "EventData"},
      {"EventData[]", "EventData[]"},
      {"System.Collections.Generic.List`1[[EventData, peer, Version=0.0.0.0, Culture=neutral, "
       "PublicKeyToken=null]]",
       "System.Collections.Generic.List`1[[EventData]]"},
      {"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Collections."
       "Generic.List`1[[EventData, lib]], mscorlib]]",
       "System.Collections.Generic.Dictionary`2[[System.String],[System.Collections.Generic."
       "List`1[[EventData]]]]"},
      {"System.Collections.Generic.List`1[[EventData, lib]][,]",
       "System.Collections.Generic.List`1[[EventData]][,]"},
      {"List`1[[EventData, lib", "List`1[[EventData, lib"},
      {"List`1[[EventData]]x", "List`1[[EventData]]x"},
      {"A[x]", "A[x]"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(nrbf::BareTypeName(test.name), test.bare) << test.name;
}

}  // namespace
}  // namespace tales
