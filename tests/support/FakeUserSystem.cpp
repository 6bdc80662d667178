/*
 * Serves the login and server-list requests of the user system over HTTP on the loopback address.
 * Each request goes through handle, which checks its headers, form and signature, records it,
 * takes the next scripted answer for its path, waits out that answer's delay and replies. Without
 * a scripted body, standardBody builds the reply from the options. Requests run on the HTTP
 * server's threads while tests call the public methods, so mutex_ guards the options, scripts and
 * records, and changed_ announces new requests, releases and the stop.
 */
#include "support/FakeUserSystem.h"

#include <httplib.h>
#include <json/reader.h>
#include <json/writer.h>
#include <strings.h>

#include "platform/Md5.h"

namespace ghtest {

namespace {

// Expected in the QGAME header and also mixed into every signature.
const char* const kGameWord = "card";
// Each of these must occur exactly once in a request, see check.
const char* const kSignedHeaders[] = {"QBUV", "QSHV", "QGAME", "QCHL", "QTK", "QUUID"};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One form field's text: "%XX" is a byte, "+" a space; false for a broken escape.
bool formDecode(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      *out += ' ';
    } else if (c == '%') {
      // An escape cut off by the end of the text, such as "%4", yields -1 here and is refused.
      int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
      int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      *out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      *out += c;
    }
  }
  return true;
}

// The body as form fields; false when a pair has no "=" or an escape is broken.
bool parseForm(const std::string& body, std::map<std::string, std::string>* form) {
  form->clear();
  // An empty body is a valid form without fields, whereas an empty pair, as after a trailing "&",
  // is refused.
  if (body.empty()) return true;
  size_t start = 0;
  while (true) {
    size_t end = body.find('&', start);
    std::string pair = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Only the first "=" separates; any later one belongs to the value.
    size_t eq = pair.find('=');
    if (eq == std::string::npos) return false;
    std::string key, value;
    // Decoded after the split, so an escaped "&" or "=" stays part of its text. A repeated key
    // keeps its last value.
    if (!formDecode(pair.substr(0, eq), &key) || !formDecode(pair.substr(eq + 1), &value)) return false;
    (*form)[key] = value;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// key=value in byte order of the keys, "token" left out, joined by "&".
std::string signTextOf(const std::map<std::string, std::string>& fields) {
  // The map already sorts the keys: b=2, a=1 and a token give "a=1&b=2". Values go in decoded,
  // without escapes.
  std::string text;
  for (const auto& [key, value] : fields) {
    if (key == "token") continue;
    if (!text.empty()) text += '&';
    text += key + "=" + value;
  }
  return text;
}

std::string compactJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  // An empty indentation puts the JSON on one line.
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

}  // namespace

// Header names compare without regard to case. The first match counts, and a missing header reads
// as empty, so headerCount is needed to tell absent or repeated ones apart.
std::string UserSystemRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return {};
}

size_t UserSystemRequest::headerCount(const std::string& name) const {
  size_t n = 0;
  for (const auto& entry : headers)
    if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) ++n;
  return n;
}

FakeUserSystem::FakeUserSystem(Options options) : options_(std::move(options)) {}

FakeUserSystem::~FakeUserSystem() {
  stop();
}

// Binds on the calling thread so that the port is known before the listening thread starts.
// Calling it while a server exists changes nothing.
bool FakeUserSystem::start() {
  if (server_) return true;
  server_ = std::make_unique<httplib::Server>();
  // The routes are in place before the server listens, so no request can miss them.
  for (const char* path : {kLoginPath, kServerPath})
    server_->Post(path, [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    server_.reset();
    port_ = 0;
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  auto end = std::chrono::steady_clock::now() + kDefaultWait;
  // Waits until the server is running, so that a client may connect as soon as this returns true.
  while (!server_->is_running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return server_->is_running();
}

void FakeUserSystem::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before the server stops: a request held in waitOut would otherwise keep its thread, and
    // so the join, waiting.
    stopping_ = true;
  }
  changed_.notify_all();
  if (server_) server_->stop();
  // The thread uses server_, so it has to end before the server is destroyed.
  if (thread_.joinable()) thread_.join();
  server_.reset();
  std::lock_guard<std::mutex> lock(mutex_);
  // Cleared so that delays work again after another start.
  stopping_ = false;
}

// The port is the one start obtained, so call this after start.
UserSystemSettings FakeUserSystem::clientSettings() const {
  UserSystemSettings s;
  s.host = "127.0.0.1";
  s.port = port_;
  std::lock_guard<std::mutex> lock(mutex_);
  s.secretFirst = options_.secretFirst;
  s.secretSecond = options_.secretSecond;
  return s;
}

void FakeUserSystem::setGameServer(const std::string& ip, int port) {
  std::lock_guard<std::mutex> lock(mutex_);
  options_.gameServerIp = ip;
  options_.gameServerPort = port;
}

// A non-empty text replaces the address in standard server replies; an empty one brings the
// address back.
void FakeUserSystem::setServerError(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  serverError_ = text;
}

void FakeUserSystem::setIdentity(const std::string& guid, int64_t osuserid) {
  std::lock_guard<std::mutex> lock(mutex_);
  options_.guid = guid;
  options_.osuserid = osuserid;
}

// Answers queue up per path, one for each request; when the queue is empty, the default answer
// applies.
void FakeUserSystem::script(const std::string& path, UserSystemAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[path].push_back(std::move(answer));
}

void FakeUserSystem::releaseHeld() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A count rather than a flag: it frees the requests waiting now, while later ones compare with
    // the new value and are held again.
    ++releases_;
  }
  changed_.notify_all();
}

// Takes mutex_, which is not recursive, so no caller may hold it.
std::string FakeUserSystem::sign(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Md5::hex(text + options_.secretFirst + kGameWord + options_.secretSecond);
}

// Only strings and whole numbers enter the signature; other members are sent unsigned. guid "u1"
// and osuserid 7 sign as "guid=u1&osuserid=7".
std::string FakeUserSystem::signedReply(const Json::Value& members) const {
  std::map<std::string, std::string> fields;
  for (const std::string& name : members.getMemberNames()) {
    const Json::Value& v = members[name];
    if (v.isString())
      fields[name] = v.asString();
    else if (v.isIntegral() && !v.isBool())
      fields[name] =
          v.isUInt64() && !v.isInt64() ? std::to_string(v.asUInt64()) : std::to_string(v.asInt64());
  }
  Json::Value reply = members;
  reply["token"] = sign(signTextOf(fields));
  return compactJson(reply);
}

std::vector<UserSystemRequest> FakeUserSystem::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// Expects mutex_ to be held. An empty path counts the requests of all paths.
size_t FakeUserSystem::countLocked(const std::string& path) const {
  if (path.empty()) return requests_.size();
  size_t n = 0;
  for (const UserSystemRequest& r : requests_)
    if (r.path == path) ++n;
  return n;
}

size_t FakeUserSystem::requestCount(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return countLocked(path);
}

// A request counts once it is recorded, which is before its delay, so a test can wait for a held
// request and then release it.
bool FakeUserSystem::waitForRequests(size_t count, std::chrono::milliseconds timeout,
                                     const std::string& path) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return countLocked(path) >= count; });
}

// Stops at the first problem and leaves its text in the record. Runs without mutex_, because sign
// takes it.
void FakeUserSystem::check(const httplib::Request& req, UserSystemRequest* record) const {
  for (const char* name : kSignedHeaders) {
    if (record->headerCount(name) != 1) {
      record->problem = std::string("header line ") + name + " missing or repeated";
      return;
    }
  }
  if (record->header("QGAME") != kGameWord) {
    record->problem = "QGAME is not the game word";
    return;
  }
  if (!parseForm(req.body, &record->form)) {
    record->problem = "malformed form body";
    return;
  }
  // Works on a copy, so that record->form keeps just the body's fields. A form with uid=7 signs as
  // "game=card&path=...&uid=7&uuid=...", which ties the token to the path and the QUUID header as
  // well.
  std::map<std::string, std::string> signedFields = record->form;
  signedFields["game"] = record->header("QGAME");
  signedFields["uuid"] = record->header("QUUID");
  signedFields["path"] = req.path;
  record->signText = signTextOf(signedFields);
  if (sign(record->signText) != record->header("QTK")) {
    record->problem = "QTK does not match";
    return;
  }
  if (req.path == kLoginPath && record->form.count("uid") == 0) record->problem = "no uid";
}

std::string FakeUserSystem::standardBody(const UserSystemRequest& record, bool forgeToken) const {
  Json::Value reply(Json::objectValue);
  if (record.path == kLoginPath) {
    Json::Value members(Json::objectValue);
    {
      // The lock ends with this block, since signedReply locks again through sign.
      std::lock_guard<std::mutex> lock(mutex_);
      members["guid"] = options_.guid;
      members["osuserid"] = Json::Int64(options_.osuserid);
    }
    std::string text = signedReply(members);
    if (!forgeToken) return text;
    Json::Value forged;
    Json::Reader().parse(text, forged);
    std::string token = forged["token"].asString();
    // Changes the last digit to a different one, so the token keeps its length but cannot match.
    // Only login replies carry a token to forge.
    token.back() = token.back() == '0' ? '1' : '0';
    forged["token"] = token;
    return compactJson(forged);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!serverError_.empty()) {
    reply["error"] = serverError_;
  } else {
    reply["ip"] = options_.gameServerIp;
    reply["port"] = options_.gameServerPort;
  }
  return compactJson(reply);
}

// Returns early on a release or a stop; kHold has no time limit of its own. Waiting gives up
// mutex_, so other requests go on.
void FakeUserSystem::waitOut(std::chrono::milliseconds delay) {
  if (delay <= std::chrono::milliseconds::zero()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  // Remembered under the lock, so that only releases after this point count.
  const uint64_t releases = releases_;
  auto released = [&] { return stopping_ || releases_ != releases; };
  if (delay == UserSystemAnswer::kHold)
    changed_.wait(lock, released);
  else
    changed_.wait_for(lock, delay, released);
}

void FakeUserSystem::handle(const httplib::Request& req, httplib::Response& res) {
  UserSystemRequest record;
  record.path = req.path;
  record.body = req.body;
  for (const auto& entry : req.headers) record.headers.push_back(entry);
  check(req, &record);

  UserSystemAnswer answer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<UserSystemAnswer>& queue = scripts_[req.path];
    if (!queue.empty()) {
      // A request that fails the check uses up a scripted answer too, and its delay and drop apply
      // before the 403.
      answer = std::move(queue.front());
      queue.pop_front();
    }
    requests_.push_back(record);
  }
  changed_.notify_all();

  waitOut(answer.delay);
  if (answer.drop) {
    // Announces a body and closes the connection before any of it.
    res.set_content_provider(64, "application/json",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  if (!record.accepted()) {
    res.status = 403;
    res.set_content(record.problem, "text/plain");
    return;
  }
  res.status = answer.status;
  // The standard body is built after the delay, so settings changed while a request was held show
  // in its reply.
  res.set_content(answer.body ? *answer.body : standardBody(record, answer.forgeToken), "application/json");
}

}  // namespace ghtest
