#pragma once
// Texts between C++ (UTF-8) and Java (UTF-16 strings) for the JNI code.

#include <jni.h>

#include <string>

namespace jnitext {

// A new local reference to a Java string; null when the VM could not make one (its exception is
// cleared).
jstring toJava(JNIEnv* env, const std::string& utf8);
// The string's text; the empty text for null.
std::string fromJava(JNIEnv* env, jstring s);

std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

}  // namespace jnitext
