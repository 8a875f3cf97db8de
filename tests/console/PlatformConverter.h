#pragma once

// The platform's own converters, which the console tests hold the console's table and encoder
// against: each platform's folder defines them.

#include <optional>
#include <string>

// The character of a Windows-1252 byte, or none where the platform finds the byte undefined.
std::optional<char16_t> platformCharacter(unsigned char byte);

// The UTF-8 of a character of the Basic Multilingual Plane, as the platform encodes it.
std::string platformUtf8(char16_t character);
