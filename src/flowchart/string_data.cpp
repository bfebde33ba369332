/*
 * Keeps one text together with a flag that says whether it is a literal or a variable's name, and
 * converts the pair from and to JSON. A reference is resolved only when Value() is called, so it
 * follows the variable's changes. The codec for the optional form handles null itself and leaves
 * the rest to the plain codec.
 */
#include "flowchart/flowchart.h"

namespace tales {
namespace {

// The accessors return references, so their empty answer must be an object that outlives the call.
const std::string kNone;

}  // namespace

StringData StringData::Literal(std::string text) {
  StringData data;
  data.text_ = std::move(text);
  return data;
}

StringData StringData::Variable(std::string name) {
  StringData data;
  data.text_ = std::move(name);
  data.isVariable_ = true;
  return data;
}

const std::string& StringData::literal() const {
  return isVariable_ ? kNone : text_;
}

const std::string& StringData::variableName() const {
  return isVariable_ ? text_ : kNone;
}

void StringData::SetLiteral(std::string text) {
  text_ = std::move(text);
  // Without this reset, the new text would be taken for a variable name if a reference was held
  // before.
  isVariable_ = false;
}

std::string StringData::Value(const Flowchart* flowchart) const {
  if (!isVariable_) return text_;
  return flowchart ? flowchart->GetStringVariable(text_) : std::string();
}

bool StringData::RefersTo(std::string_view variable) const {
  return isVariable_ && text_ == variable;
}

std::string StringData::Summary() const {
  return isVariable_ ? "{" + text_ + "}" : text_;
}

void FieldCodec<StringData>::Load(StringData& v, const Json& j, LoadContext&) {
  if (j.is_string()) {
    v = StringData::Literal(j.get<std::string>());
    return;
  }
  const char* expected = "a text, {\"variable\": name} or {\"literal\": text}";
  // Exactly one member is required, so an object with both "variable" and "literal" is rejected.
  // The check also ensures that begin() below has an element.
  if (!j.is_object() || j.size() != 1) detail::ThrowExpected(expected, j);
  const std::string& key = j.begin().key();
  const Json& value = j.begin().value();
  if (key != "variable" && key != "literal") detail::ThrowExpected(expected, j);
  if (!value.is_string())
    throw DataError("expected a text, got " + detail::JsonKind(value)).Within("." + key);
  const std::string& text = value.get_ref<const std::string&>();
  // An empty literal is valid, but an empty name could refer to nothing.
  if (key == "variable" && text.empty()) throw DataError("the name is empty").Within(".variable");
  v = key == "variable" ? StringData::Variable(text) : StringData::Literal(text);
}

std::string FieldCodec<StringData>::Show(const StringData& v) {
  if (v.IsVariable()) return Json{{"variable", v.variableName()}}.dump();
  return Json(v.literal()).dump();
}

std::string FieldCodec<std::optional<StringData>>::Show(const std::optional<StringData>& v) {
  return v ? FieldCodec<StringData>::Show(*v) : "null";
}

void FieldCodec<std::optional<StringData>>::Load(std::optional<StringData>& v, const Json& j,
                                                 LoadContext& context) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  // Loading into a local first leaves v as it was when Load throws.
  StringData data;
  FieldCodec<StringData>::Load(data, j, context);
  v = std::move(data);
}

}  // namespace tales
