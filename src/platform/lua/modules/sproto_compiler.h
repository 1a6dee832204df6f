// The sproto schema compiler: schema text to the binary schema that newproto reads.
//
//   # a comment
//   .Person {
//       name 0 : string
//       .PhoneNumber { number 0 : string  type 1 : integer }
//       phone 1 : *PhoneNumber          # an array
//   }
//   .AddressBook { person 0 : *Person(name) }   # a map keyed by Person.name
//   login 1 { request Person  response { ok 0 : boolean } }
//
// Built-in types: integer, boolean, string, binary. Type names are looked up from the
// innermost enclosing type outwards. Errors (with the line) throw core::FormatError.
#pragma once

#include <string>
#include <string_view>

namespace engine::lua {

std::string CompileSprotoSchema(std::string_view text);

}  // namespace engine::lua
