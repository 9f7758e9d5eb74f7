#pragma once
// from_chars and to_chars for float and double, with the standard's rules (no leading blank or
// '+', the "C" locale, result_out_of_range leaving the value alone; to_chars writes the shortest
// text that reads back as the same value). They are the standard library's where it has them
// (GCC's); on a C++ library without them (libc++ 13, the web build's) they are made from strtod
// and snprintf.
#include <charconv>
#include <system_error>

namespace eng {

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format = std::chars_format::general);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format = std::chars_format::general);
std::to_chars_result FloatToChars(char* first, char* last, float value);

// The fallbacks themselves, built on every platform so that they are tested against the standard
// library's where it has one.
namespace float_chars_detail {
std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format);
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, float value);
}  // namespace float_chars_detail

}  // namespace eng
