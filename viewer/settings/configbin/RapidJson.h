#pragma once

// rapidjson for the code the sanitizer build checks.  rapidjson 1.1's
// Stack::Reserve adds to a null pointer before the stack's first
// allocation, which UBSan stops at; its own functions are left unchecked
// for that one fault, ours are not.  Every file of the sanitizer build
// includes rapidjson through here: the linker keeps one copy of each
// template, and an unmarked copy would bring the fault back.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
