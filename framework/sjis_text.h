// Small helpers over Shift-JIS text (code page 932).
#pragma once

#include <cstddef>

// Lead bytes 0x81-0x9F and 0xE0-0xFE (platform::text::IsLeadByteUpToFE).
bool IsLeadByte(unsigned char c);
// True for the lead bytes that start a two-byte character when walking text: 0x81-0x9F and
// 0xE0-0xFC, those of code page 932 (platform::text::IsCodePage932LeadByte).
bool IsMbcsLeadByte(unsigned char c);
// Replaces, in place, every character of text equal to find by repl, walking by characters so
// that a trail byte never matches a one-byte find. Returns 1 for an empty text, else 0. The
// result never grows past the original text.
int ReplaceMbcsChar(char* text, const char* find, const char* repl);
// "a"-"z", "A"-"Z" and "0"-"9" only.
bool IsAsciiAlnum(char c);
bool CharEquals(char a, char b);
// True when text[pos] is the second byte of a two-byte character.
bool IsTrailBytePosition(const char* text, size_t pos);
// Index of the last c in text that does not sit on a trail byte, or -1.
int ReverseFindMbcs(const char* text, char c);
