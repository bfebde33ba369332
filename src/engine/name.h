#pragma once
// A short name that many scene objects share, such as a tag or a sorting layer: each text is kept
// once for the whole program and a name holds only its number, so objects stay small and two
// names compare as fast as two integers. It reads and compares like the text it stands for.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace tales {

class Name {
 public:
  constexpr Name() = default;
  Name(std::string_view text);  // NOLINT: assigned from texts everywhere, as the text was
  Name(const std::string& text) : Name(std::string_view(text)) {}
  Name(const char* text) : Name(std::string_view(text)) {}

  // The names objects and drawables start with, ready without a look-up.
  static const Name kUntagged;
  static const Name kDefault;

  const std::string& str() const;
  operator const std::string&() const { return str(); }  // NOLINT: reads as the text
  operator std::string_view() const { return str(); }    // NOLINT
  const char* c_str() const { return str().c_str(); }
  bool empty() const { return index_ == 0; }
  std::size_t size() const { return str().size(); }

  friend bool operator==(Name a, Name b) { return a.index_ == b.index_; }
  friend bool operator==(Name a, std::string_view b) { return a.str() == b; }
  friend bool operator==(Name a, const std::string& b) { return a.str() == b; }
  friend bool operator==(Name a, const char* b) { return a.str() == b; }
  friend std::string operator+(Name a, std::string_view b) { return a.str() + std::string(b); }
  friend std::string operator+(std::string_view a, Name b) { return std::string(a) + b.str(); }
  friend std::ostream& operator<<(std::ostream& out, Name name) { return out << name.str(); }

 private:
  constexpr explicit Name(std::uint32_t index) : index_(index) {}
  std::uint32_t index_ = 0;  // 0 is the empty text
};

inline constexpr Name Name::kUntagged{1};
inline constexpr Name Name::kDefault{2};

}  // namespace tales
