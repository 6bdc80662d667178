// The key-value store's file and what the store writes.
//
// Input: byte 0 chooses the mode (its value modulo 2).
//   0  the rest is the store's file: it is loaded, written back and loaded again. What the store
//      wrote must load whole (no "damaged file"), and writing it once more gives the same bytes.
//   1  the rest is a list of operations on the store: set a text, an integer, a float or a boolean
//      under a key (keys and texts are any bytes), or write the file and load it again. After every
//      load and at the end each key gives back exactly what was last set under it (a float that is
//      not finite may come back as the default).

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Points the store at another file and back, so that it reads its own file again.
void reload(stage::UserDefault* store, const std::string& path) {
  store->setFilePath(ghfuzz::scratchFile("elsewhere.json"));
  store->setFilePath(path);
}

void fileMode(ghfuzz::Bytes& in, const std::string& path) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  ghfuzz::writeFile(path, in.rest());
  reload(store, path);
  store->setIntegerForKey("written", 1);  // so that the store writes
  GH_FUZZ_CHECK(store->flush());
  const std::string first = readFile(path);
  stage::LogCapture log;
  reload(store, path);
  GH_FUZZ_CHECK(!log.contains("damaged file"));
  GH_FUZZ_CHECK(store->getIntegerForKey("written") == 1);
  store->setIntegerForKey("written", 1);
  GH_FUZZ_CHECK(store->flush());
  GH_FUZZ_CHECK(readFile(path) == first);
}

struct Stored {
  int type = 0;  // 0 text, 1 integer, 2 float, 3 boolean
  std::string text;
  int integer = 0;
  float real = 0;
  bool flag = false;
};

void checkAll(stage::UserDefault* store, const std::map<std::string, Stored>& model) {
  for (const auto& [key, v] : model) {
    switch (v.type) {
      case 0:
        GH_FUZZ_CHECK(store->getStringForKey(key, "\x01missing") == v.text);
        break;
      case 1:
        GH_FUZZ_CHECK(store->getIntegerForKey(key, v.integer ^ 1) == v.integer);
        break;
      case 2: {
        const float got = store->getFloatForKey(key, 0.5f);
        // A float that is not finite is written as null, which reads as the default.
        if (!std::isfinite(v.real)) {
          GH_FUZZ_CHECK(got == 0.5f || (std::isnan(v.real) ? std::isnan(got) : got == v.real));
        } else {
          GH_FUZZ_CHECK(got == v.real);
        }
        break;
      }
      default:
        GH_FUZZ_CHECK(store->getBoolForKey(key, !v.flag) == v.flag);
        break;
    }
  }
}

void operationsMode(ghfuzz::Bytes& in, const std::string& path) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  ghfuzz::writeFile(path, "{}");
  reload(store, path);
  std::map<std::string, Stored> model;
  while (in.remaining() > 0) {
    const uint8_t op = in.u8();
    if (op % 5 == 4) {
      stage::LogCapture log;
      GH_FUZZ_CHECK(store->flush());
      reload(store, path);
      GH_FUZZ_CHECK(!log.contains("damaged file"));
      checkAll(store, model);
      continue;
    }
    const std::string key = in.take(in.u8() % 24);
    Stored v;
    v.type = op % 5;
    switch (v.type) {
      case 0:
        v.text = in.take(in.u8() % 48);
        store->setStringForKey(key, v.text);
        break;
      case 1:
        v.integer = static_cast<int>(in.u16() | static_cast<uint32_t>(in.u16()) << 16);
        store->setIntegerForKey(key, v.integer);
        break;
      case 2: {
        const uint32_t bits = in.u16() | static_cast<uint32_t>(in.u16()) << 16;
        std::memcpy(&v.real, &bits, sizeof v.real);
        store->setFloatForKey(key, v.real);
        break;
      }
      default:
        v.flag = (op & 0x80) != 0;
        store->setBoolForKey(key, v.flag);
        break;
    }
    model[key] = v;
  }
  checkAll(store, model);
  stage::LogCapture log;
  GH_FUZZ_CHECK(store->flush());
  reload(store, path);
  GH_FUZZ_CHECK(!log.contains("damaged file"));
  checkAll(store, model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stage::LogCapture log;
  ghfuzz::Bytes in(data, size);
  const std::string path = ghfuzz::scratchFile("store.json");
  if (in.u8() % 2 == 0) {
    fileMode(in, path);
  } else {
    operationsMode(in, path);
  }
  return 0;
}
