/*
 * Calls static Java methods by class and method name, or C++ functions registered under the same
 * names when no Java VM is set. Each call reads the VM pointer once and takes one of the two ways.
 * With a VM it gets the thread's JNIEnv, attaching the thread if need be, resolves class and
 * method, makes the call and clears a Java exception. Failures end quietly, with an empty string
 * or no call. The registered functions and kept classes share one mutex.
 */
#include "platform/JavaHost.h"

#include <jni.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "platform/JniText.h"

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

struct Registry {
  std::mutex mutex;
  std::map<std::string, JavaHost::StringMethod> strings;
  std::map<std::string, JavaHost::VoidMethod> voids;
  // Owned here: a global reference stays valid across threads and calls until it is deleted, which
  // keepClass() does when it replaces one. clearRegistry() leaves them alone.
  std::map<std::string, jclass> kept;  // global references
};

// Built on first use, so a registration made during static initialisation finds it ready.
Registry& registry() {
  static Registry r;
  return r;
}

std::string key(const std::string& className, const std::string& method) {
  return className + "." + method;
}

// Detaches, at the end of a thread, what this code attached to the VM.
struct AttachedThread {
  // Set only when currentEnv() did the attaching. A thread that Java itself started, or that other
  // code attached, keeps null here and is not detached.
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};
thread_local AttachedThread t_attached;

// A JNIEnv belongs to one thread, so it is fetched for each call and not stored. An attached
// thread stays attached until it ends, which spares later calls the attaching.
JNIEnv* currentEnv(JavaVM* vm) {
  void* env = nullptr;
  jint rc = vm->GetEnv(&env, JNI_VERSION_1_4);
  if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
  if (rc != JNI_EDETACHED) return nullptr;
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
  t_attached.vm = vm;
  return attached;
}

// Has to run before further JNI work, since most JNI functions must not be called while an
// exception is pending.
void clearPending(JNIEnv* env, const std::string& className, const std::string& method) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionClear();
  stage::logTagged("JavaHost", "Java exception in %s.%s", className.c_str(), method.c_str());
}

// A class and a static method of it. Releases its local class reference when it goes.
class StaticMethod {
 public:
  StaticMethod(JNIEnv* env, const std::string& className, const std::string& method, const char* signature)
      : env_(env) {
    {
      // Kept classes come first because FindClass on a natively created thread searches the system
      // class loader, which doesn't see the application's own classes.
      std::lock_guard<std::mutex> lock(registry().mutex);
      auto it = registry().kept.find(className);
      if (it != registry().kept.end()) cls_ = it->second;
    }
    if (cls_ == nullptr) {
      cls_ = env->FindClass(className.c_str());
      if (env->ExceptionCheck()) env->ExceptionClear();
      // Marks a reference that FindClass made. A kept class is a global reference owned by the
      // registry, so the destructor must not delete it.
      local_ = cls_ != nullptr;
    }
    if (cls_ == nullptr) return;
    id_ = env->GetStaticMethodID(cls_, method.c_str(), signature);
    if (env->ExceptionCheck()) env->ExceptionClear();  // NoSuchMethodError
  }
  ~StaticMethod() {
    if (local_) env_->DeleteLocalRef(cls_);
  }
  StaticMethod(const StaticMethod&) = delete;
  StaticMethod& operator=(const StaticMethod&) = delete;

  bool found() const { return id_ != nullptr; }
  jclass cls() const { return cls_; }
  jmethodID id() const { return id_; }

 private:
  JNIEnv* env_;
  jclass cls_ = nullptr;
  bool local_ = false;
  jmethodID id_ = nullptr;
};

// Returns a copy, so the function runs after the lock is released and may itself register or call
// others without a deadlock. An unknown name gives an empty function.
template <typename Fn>
Fn registered(const std::map<std::string, Fn>& table, const std::string& k) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  auto it = table.find(k);
  return it == table.end() ? Fn() : it->second;
}

}  // namespace

void JavaHost::setJavaVM(JavaVM_* vm) {
  g_vm.store(vm);
}

JavaVM_* JavaHost::javaVM() {
  return g_vm.load();
}

// Call this from a thread where FindClass sees the application's classes, such as inside a native
// method called from Java. It does nothing while no VM is set, so setJavaVM() comes first.
void JavaHost::keepClass(const std::string& className) {
  JavaVM* vm = g_vm.load();
  if (vm == nullptr) return;
  JNIEnv* env = currentEnv(vm);
  if (env == nullptr) return;
  jclass local = env->FindClass(className.c_str());
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (local == nullptr) return;
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  if (global == nullptr) return;
  jclass old = nullptr;
  {
    std::lock_guard<std::mutex> lock(registry().mutex);
    jclass& slot = registry().kept[className];
    old = slot;
    slot = global;
  }
  if (old != nullptr) env->DeleteGlobalRef(old);
}

void JavaHost::registerStringMethod(const std::string& className, const std::string& method,
                                    StringMethod fn) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().strings[key(className, method)] = std::move(fn);
}

void JavaHost::registerVoidMethod(const std::string& className, const std::string& method, VoidMethod fn) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().voids[key(className, method)] = std::move(fn);
}

void JavaHost::clearRegistry() {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().strings.clear();
  registry().voids.clear();
}

// An empty result can mean a missing method, an exception or a text that really is empty. With a
// VM set, the registered functions are not consulted, even if Java lacks the method.
std::string JavaHost::callStaticString(const std::string& className, const std::string& method) {
  JavaVM* vm = g_vm.load();
  if (vm == nullptr) {
    StringMethod fn = registered(registry().strings, key(className, method));
    return fn ? fn() : std::string();
  }
  JNIEnv* env = currentEnv(vm);
  if (env == nullptr) return std::string();
  StaticMethod m(env, className, method, "()Ljava/lang/String;");
  if (!m.found()) return std::string();
  auto result = static_cast<jstring>(env->CallStaticObjectMethod(m.cls(), m.id()));
  if (env->ExceptionCheck()) {
    clearPending(env, className, method);
    if (result != nullptr) env->DeleteLocalRef(result);
    return std::string();
  }
  std::string text = jnitext::fromJava(env, result);
  if (result != nullptr) env->DeleteLocalRef(result);
  return text;
}

void JavaHost::callStaticVoid(const std::string& className, const std::string& method) {
  callStaticVoidStrings(className, method, {});
}

void JavaHost::callStaticVoidStrings(const std::string& className, const std::string& method,
                                     const std::vector<std::string>& args) {
  JavaVM* vm = g_vm.load();
  if (vm == nullptr) {
    VoidMethod fn = registered(registry().voids, key(className, method));
    if (fn) fn(args);
    return;
  }
  JNIEnv* env = currentEnv(vm);
  if (env == nullptr) return;
  // The signature grows with the arguments: none give "()V", two give
  // "(Ljava/lang/String;Ljava/lang/String;)V". The Java method must take exactly that many strings
  // to be found.
  std::string signature = "(";
  for (size_t i = 0; i < args.size(); ++i) signature += "Ljava/lang/String;";
  signature += ")V";
  StaticMethod m(env, className, method, signature.c_str());
  if (!m.found()) return;
  std::vector<jvalue> values(args.size());
  bool made = true;
  for (size_t i = 0; i < args.size(); ++i) {
    values[i].l = jnitext::toJava(env, args[i]);
    if (values[i].l == nullptr) made = false;
  }
  if (made) {
    env->CallStaticVoidMethodA(m.cls(), m.id(), values.data());
    clearPending(env, className, method);
  }
  // An attached native thread doesn't return to Java, which would free its local references, so
  // each is deleted here, whether or not the call was made.
  for (jvalue& v : values)
    if (v.l != nullptr) env->DeleteLocalRef(v.l);
}

// Java receives one String[] here, not separate strings, so the signature is the same for any
// number of items. An empty list still makes the call, with an array of length 0. Without a VM
// both forms reach the same registered function.
void JavaHost::callStaticVoidStringArray(const std::string& className, const std::string& method,
                                         const std::vector<std::string>& items) {
  JavaVM* vm = g_vm.load();
  if (vm == nullptr) {
    VoidMethod fn = registered(registry().voids, key(className, method));
    if (fn) fn(items);
    return;
  }
  JNIEnv* env = currentEnv(vm);
  if (env == nullptr) return;
  StaticMethod m(env, className, method, "([Ljava/lang/String;)V");
  if (!m.found()) return;
  jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) {
    clearPending(env, className, method);
    return;
  }
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(items.size()), stringClass, nullptr);
  env->DeleteLocalRef(stringClass);
  if (array == nullptr) {
    clearPending(env, className, method);
    return;
  }
  bool made = true;
  for (size_t i = 0; i < items.size() && made; ++i) {
    jstring s = jnitext::toJava(env, items[i]);
    if (s == nullptr) {
      made = false;
      break;
    }
    env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
    // The array now holds the string, so the local reference can go at once; a long list then
    // doesn't fill the local reference table.
    env->DeleteLocalRef(s);
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      made = false;
    }
  }
  // An array that was filled only in part is never passed on.
  if (made) {
    env->CallStaticVoidMethod(m.cls(), m.id(), array);
    clearPending(env, className, method);
  }
  env->DeleteLocalRef(array);
}
