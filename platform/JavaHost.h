#pragma once
// Static methods of the phone application's Java classes, called from C++.
//
// With a Java VM (handed over by the library's load entry) the calls go through JNI: the calling
// thread is attached to the VM when it is not yet (and detached again when it ends), a pending Java
// exception is cleared after every step, and every local reference is released. Texts cross as
// UTF-8 on this side and as UTF-16 on the Java side (bytes that are not valid UTF-8 become U+FFFD).
//
// Without a VM (the desktop host, tests) the calls go to C++ functions that the host registers by
// class and method name.
//
// Either way, a method that cannot be found does nothing: a string call then gives the empty text.
// Any thread.

#include <functional>
#include <string>
#include <vector>

struct JavaVM_;

class JavaHost {
 public:
  using StringMethod = std::function<std::string()>;
  using VoidMethod = std::function<void(const std::vector<std::string>& args)>;

  // The VM; null goes back to the registry.
  static void setJavaVM(JavaVM_* vm);
  static JavaVM_* javaVM();
  // Looks a class up once, while the thread that loads the library can see the application's
  // classes, and keeps it for calls from any thread later (a class that is absent is skipped).
  static void keepClass(const std::string& className);

  // Registry (used while there is no VM). Class names are written with slashes, as JNI does.
  static void registerStringMethod(const std::string& className, const std::string& method, StringMethod fn);
  static void registerVoidMethod(const std::string& className, const std::string& method, VoidMethod fn);
  static void clearRegistry();

  // "()Ljava/lang/String;"
  static std::string callStaticString(const std::string& className, const std::string& method);
  // "()V"
  static void callStaticVoid(const std::string& className, const std::string& method);
  // One String parameter per text: "(Ljava/lang/String;...)V"
  static void callStaticVoidStrings(const std::string& className, const std::string& method,
                                    const std::vector<std::string>& args);
  // "([Ljava/lang/String;)V"; the registry's function gets the array's items as its args.
  static void callStaticVoidStringArray(const std::string& className, const std::string& method,
                                        const std::vector<std::string>& items);
};
