#include "ScreenHarness.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <utility>

#include "ClientHarness.h"
#include "FuzzSupport.h"
#include "app/ScreenRegistry.h"
#include "core/GameLogo.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/ScreenLinks.h"
#include "engine/Control.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "net/MessageCenter.h"
#include "net/SessionProtocol.h"
#include "net/SessionTransport.h"
#include "proto/Glimmerhold.pb.h"
#include "support/ExtremeValues.h"
#include "support/FakeGameServer.h"
#include "support/ReplyTable.h"

namespace ghfuzz {
namespace {

// Keeps the requests instead of sending them (at most kMaxKept until they are taken).
class KeepingTransport : public SessionTransport {
 public:
  static constexpr size_t kMaxKept = 256;

  // A request that is dropped, because the list is full or the frame doesn't decode, still counts
  // as sent to the client.
  bool Send(FramePtr frame) override {
    if (kept_.size() >= kMaxKept) return true;
    ghtest::ReceivedFrame request;
    request.bytes.assign(frame->ToCharArray(), static_cast<size_t>(frame->getLength()));
    if (ghtest::decodeFrame(request.bytes, &request.typeName, &request.payload))
      kept_.push_back(std::move(request));
    return true;
  }
  int Recv() override { return 0; }

  std::vector<ghtest::ReceivedFrame> take() { return std::exchange(kept_, {}); }

 private:
  std::vector<ghtest::ReceivedFrame> kept_;
};

// Types offered besides the observed ones (only those nobody observes at the time).
const char* const kUnobservedCandidates[] = {"GH.Heartbeat_res", "GH.Connection_res", "GH.CreatePlayer_res",
                                             "GH.getDynamicBulletin_res"};

const google::protobuf::FileDescriptor* schema() {
  return GH::CreatePlayer_res::descriptor()->file();
}

bool isButton(stage::Node* node) {
  return dynamic_cast<stage::MenuItem*>(node) != nullptr || dynamic_cast<stage::Control*>(node) != nullptr;
}

// Walks parents before children and goes on below a node that is itself no match. The pointers are
// borrowed from the scene tree, so use them before another frame or tap can change it.
void collectButtons(stage::Node* node, std::vector<stage::Node*>* out) {
  if (node == nullptr) return;
  if (isButton(node) && !node->getName().empty() && stage::inspect::isReachable(node)) out->push_back(node);
  for (stage::Node* child : node->getChildren()) collectButtons(child, out);
}

// Rows and cells made in code are named by their kind and id ("dungeon1", "cardCell5").
bool namedByKindAndId(const std::string& name) {
  // Letters first, then at least one digit and nothing else: "dungeon1" has seven letters and then
  // 1, so it passes, while "dungeon", "7" and "card5a" fail.
  size_t letters = 0;
  while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters])) != 0) ++letters;
  if (letters == 0 || letters == name.size()) return false;
  for (size_t i = letters; i < name.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) return false;
  return true;
}

void collectRows(stage::Node* node, std::vector<std::string>* out) {
  if (node == nullptr) return;
  if (!isButton(node) && namedByKindAndId(node->getName()) && stage::inspect::isReachable(node))
    out->push_back(node->getName());
  for (stage::Node* child : node->getChildren()) collectRows(child, out);
}

std::vector<stage::Node*> reachableButtonNodes() {
  std::vector<stage::Node*> out;
  collectButtons(stage::Director::getInstance()->getRunningScene(), &out);
  return out;
}

// The frames of a maker's answer (a string may hold several frames back to back).
std::vector<std::pair<std::string, std::string>> splitFrames(const std::vector<std::string>& answers) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& bytes : answers) {
    size_t at = 0;
    while (bytes.size() - at >= 2) {
      // The two bytes in front of a frame count what follows them, low byte first, so 05 00 means
      // 5 more bytes and a length of 7.
      const size_t count =
          static_cast<uint8_t>(bytes[at]) | static_cast<size_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
      const size_t length = count + 2;
      // A frame cut short ends this string, since there is no telling where the next one starts; a
      // whole frame that doesn't decode is just stepped over.
      if (length > bytes.size() - at) break;
      std::string name;
      std::string payload;
      if (ghtest::decodeFrame(bytes.substr(at, length), &name, &payload)) out.emplace_back(name, payload);
      at += length;
    }
  }
  return out;
}

void appendU16(std::string* out, size_t n) {
  out->push_back(static_cast<char>(n & 0xff));
  out->push_back(static_cast<char>((n >> 8) & 0xff));
}

// A client screen on stage: the start scene or a screen of the client (a screen is a GameScreen).
bool holdsAScreen(stage::Scene* scene) {
  for (stage::Node* child : scene->getChildren())
    if (dynamic_cast<GameScreen*>(child) != nullptr || dynamic_cast<GameLogo*>(child) != nullptr) return true;
  return false;
}

}  // namespace

struct ScreenSession::State {
  KeepingTransport transport;
  std::unique_ptr<ghtest::ReplyTable> table;  // made on first use (most of an input's cost otherwise)
};

ghtest::ReplyTable& ScreenSession::table() {
  if (!state_->table) state_->table = std::make_unique<ghtest::ReplyTable>(ghtest::gameReplies(player_));
  return *state_->table;
}

ScreenSession::ScreenSession(const ghtest::PlayerFixture& player)
    : player_(player), state_(std::make_unique<State>()) {
  resetClient();
  stage::UserDefault::getInstance()->setIntegerForKey("SCREEN_TYPE", 5);  // the tall layout
  ScreenLinks::clear();
  registerScreens();
  GameManager* game = GameManager::getInstance();
  game->m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(&state_->transport));

  // The start scene and the login chain, answered by the stand-in's player.
  stage::Director* director = stage::Director::getInstance();
  stage::Scene* start = GameLogo::scene();
  director->runWithScene(start);
  director->step(0);
  auto* logo = dynamic_cast<GameLogo*>(start->getChildByName(GameLogo::kLayerName));
  GH_FUZZ_CHECK(logo != nullptr);
  logo->gameStart("127.0.0.1", 1);
  // The chain's replies as the stand-in gives them, each after the request it answers.
  deliver(player_.createPlayerReply());
  if (player_.createPlayerRet == 1) {
    deliver(player_.connectionReply());
    if (player_.courseFlag == 1) {
      deliver(player_.bagReply());
      deliver(player_.teamReply());
      deliver(player_.spReply());
    }
  }
  // The login's requests were answered by hand above. Dropping them here leaves the first serve
  // with only what came after the login.
  state_->transport.take();
  GH_FUZZ_CHECK(logo->getProgress() == 100);
}

ScreenSession::~ScreenSession() {
  // Members are destroyed after this body, so the transport, whose address the message centre was
  // given, still exists while the client is reset.
  resetClient();
  ScreenLinks::clear();
}

GameManager* ScreenSession::gm() const {
  return GameManager::getInstance();
}

stage::Scene* ScreenSession::scene() const {
  return stage::Director::getInstance()->getRunningScene();
}

void ScreenSession::frames(int n) {
  stage::Director* director = stage::Director::getInstance();
  // All calls draw on one budget: with 590 frames run, a call for 60 runs 10. Callers must not
  // count on getting n.
  for (int i = 0; i < n && framesRun_ < kMaxFrames && !director->isEnded(); ++i, ++framesRun_)
    director->step(stage::Director::kFrameSeconds);
}

bool ScreenSession::openScene(const char* name) {
  const bool opened = ScreenLinks::openScene(name);
  frames(1);
  return opened;
}

void ScreenSession::deliverFrame(const std::string& typeName, const std::string& payload) {
  const std::string bytes = ghtest::encodeFrame(typeName, payload);
  if (bytes.size() > 0xffff) return;  // more than a frame can count
  FramePtr frame = makeFrame("");
  // A frame without a type name is dropped unposted, as the connection drops it.
  if (!frame->DeCode(bytes.data()) || frame->GetProtocolName() == nullptr ||
      *frame->GetProtocolName() == '\0')
    return;
  // Recorded only once the frame is sure to be posted, and before the post, so that the record
  // keeps the order. The layout is that of step 1, and the size fits two bytes because the whole
  // frame does.
  if (recording_) {
    record_ += '\x01';
    record_ += typeName;
    record_ += '\0';
    appendU16(&record_, payload.size());
    record_ += payload;
  }
  stage::NotificationCenter::getInstance()->postNotification(frame->GetProtocolName(), frame.get());
}

void ScreenSession::deliverTyped(const std::string& typeName, const std::string& bytes) {
  const google::protobuf::Descriptor* type = schema()->pool()->FindMessageTypeByName(typeName);
  if (type == nullptr) {
    deliverFrame(typeName, bytes);
    return;
  }
  std::unique_ptr<google::protobuf::Message> message(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
  // A failed parse leaves the fields read before the failure, and writing the message out again
  // makes the payload well formed. Malformed bytes of a known type reach the client through step 2
  // instead.
  message->ParsePartialFromString(bytes);  // what could be read of it
  deliverFrame(typeName, message->SerializePartialAsString());
}

void ScreenSession::deliver(const google::protobuf::Message& reply) {
  deliverFrame(reply.GetDescriptor()->full_name(), reply.SerializePartialAsString());
}

void ScreenSession::deliverAnswers(const std::vector<std::string>& answers) {
  for (auto& [name, payload] : splitFrames(answers)) {
    if (stretched_) {
      const google::protobuf::Descriptor* type = schema()->pool()->FindMessageTypeByName(name);
      if (type != nullptr) {
        std::unique_ptr<google::protobuf::Message> message(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
        message->ParsePartialFromString(payload);
        ghtest::stretchToLimits(message.get());
        payload = message->SerializePartialAsString();
      }
    }
    deliverFrame(name, payload);
  }
}

void ScreenSession::serve() {
  constexpr int kRounds = 4;
  constexpr size_t kMaxAnswers = 64;
  for (int round = 0; round < kRounds; ++round) {
    // The answers to what the client asks while it handles a reply come in a later frame, as over
    // a connection (it reads once a frame; a scene opened in a frame takes over at its end).
    if (round > 0) frames(1);
    // Taking the list before delivering keeps the handlers' own requests apart: they land in the
    // emptied transport and wait for the next round. After four rounds whatever is still queued
    // stays there for the next serve.
    const std::vector<ghtest::ReceivedFrame> asked = state_->transport.take();
    if (asked.empty()) return;
    std::vector<std::string> answers;
    for (const ghtest::ReceivedFrame& request : asked) {
      for (std::string& frame : table().replyTo(request)) answers.push_back(std::move(frame));
      // Tested after a request's answers are all in, so the cap can be passed: 63 answers and then
      // a request with 3 give 66. The requests after that are dropped, as asked is local.
      if (answers.size() >= kMaxAnswers) break;
    }
    deliverAnswers(answers);
  }
}

std::vector<std::string> ScreenSession::ask(const google::protobuf::Message& request) {
  ghtest::ReceivedFrame frame;
  frame.typeName = request.GetDescriptor()->full_name();
  frame.payload = request.SerializePartialAsString();
  frame.bytes = ghtest::encodeFrame(request);
  return table().replyTo(frame);
}

bool ScreenSession::tapWhenReachable(const std::string& name, int maxFrames) {
  for (int i = 0; i <= maxFrames; ++i) {
    stage::Node* node = stage::inspect::findReachable(scene(), name);
    if (node != nullptr && stage::inspect::tapNode(node)) {
      frames(1);
      return true;
    }
    frames(1);
  }
  return false;
}

std::vector<std::string> ScreenSession::reachableButtons() const {
  std::vector<std::string> names;
  for (stage::Node* node : reachableButtonNodes()) names.push_back(node->getName());
  return names;
}

std::vector<std::string> ScreenSession::reachableRows() const {
  std::vector<std::string> names;
  collectRows(scene(), &names);
  return names;
}

std::vector<std::string> ScreenSession::observedTypes() const {
  std::vector<std::string> names;
  const google::protobuf::FileDescriptor* file = schema();
  stage::NotificationCenter* centre = stage::NotificationCenter::getInstance();
  for (int i = 0; i < file->message_type_count(); ++i) {
    const std::string& name = file->message_type(i)->full_name();
    if (centre->observerCount(name) > 0) names.push_back(name);
  }
  return names;
}

std::string ScreenSession::chosenType(uint8_t index) const {
  std::vector<std::string> types = observedTypes();
  stage::NotificationCenter* centre = stage::NotificationCenter::getInstance();
  // With 3 observed types and all 4 candidates unobserved there are 7 names, and index 9 picks 9 %
  // 7 = 2, the third observed one.
  for (const char* name : kUnobservedCandidates)
    if (centre->observerCount(name) == 0) types.emplace_back(name);
  return types.empty() ? std::string() : types[index % types.size()];
}

std::string ScreenSession::takeRecord() {
  return std::exchange(record_, {});
}

void ScreenSession::recordFrames(int n) {
  while (n > 0) {
    // A step 3 holds at most 60 frames, stored as one less: 130 becomes 60, 60 and 10, written as
    // 59, 59 and 9.
    const int now = n > 60 ? 60 : n;
    if (recording_) {
      record_ += '\x03';
      record_ += static_cast<char>(now - 1);
    }
    frames(now);
    n -= now;
  }
}

bool ScreenSession::recordedTap(const std::string& name) {
  // Written before the tap, so that whatever it leads to comes later in the record. The frame
  // below isn't recorded, because step 6 runs one of its own.
  if (recording_) {
    record_ += '\x06';
    record_ += name;
    record_ += '\0';
  }
  const bool tapped = stage::inspect::tapNode(stage::inspect::findReachable(scene(), name));
  frames(1);
  return tapped;
}

void ScreenSession::runSteps(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  stage::Director* director = stage::Director::getInstance();
  framesRun_ = 0;
  // The op byte is there whenever the loop goes on, but operands past the end read as zero, so a
  // lone 3 runs one frame.
  for (int step = 0; step < kMaxSteps && in.remaining() > 0 && framesRun_ < kMaxFrames; ++step) {
    if (director->isEnded()) return;  // the player quit the game
    switch (in.u8() % 8) {
      case 0: {
        const std::string type = chosenType(in.u8());
        // The payload is read even when no type is found, so the next step starts at the right
        // byte.
        const std::string bytes = in.take(in.u16());
        if (!type.empty()) deliverTyped(type, bytes);
        break;
      }
      case 1: {
        const std::string type = in.untilNul();
        deliverTyped(type, in.take(in.u16()));
        break;
      }
      case 2: {
        const std::string type = chosenType(in.u8());
        const std::string bytes = in.take(in.u16());
        if (!type.empty()) deliverFrame(type, bytes);
        break;
      }
      case 3:
        frames(1 + in.u8() % 60);
        break;
      case 4:
        // Dividing by 4.0 keeps the quarters: k = 5 gives 6 / 4.0 = 1.5 s. It is one director step
        // however long, so it takes one frame from the budget.
        director->step((1 + in.u8() % 16) / 4.0);
        ++framesRun_;
        break;
      case 5: {
        const std::vector<stage::Node*> buttons = reachableButtonNodes();
        const uint8_t index = in.u8();
        if (!buttons.empty()) stage::inspect::tapNode(buttons[index % buttons.size()]);
        frames(1);
        break;
      }
      case 6:
        stage::inspect::tapNode(stage::inspect::findReachable(scene(), in.untilNul()));
        frames(1);
        break;
      default:
        serve();
        break;
    }
  }
}

void ScreenSession::checkStillRunning() {
  stage::Director* director = stage::Director::getInstance();
  if (director->isEnded()) return;  // the player quit the game: the loop ends, as it should
  const uint64_t before = director->getTotalFrames();
  // Steps the director directly, since frames() would do nothing once the input has used up its
  // budget, and the count below would then fail.
  for (int i = 0; i < 3; ++i) director->step(stage::Director::kFrameSeconds);
  GH_FUZZ_CHECK(director->isEnded() || director->getTotalFrames() == before + 3);
  if (director->isEnded()) return;
  stage::Scene* running = director->getRunningScene();
  GH_FUZZ_CHECK(running != nullptr);
  GH_FUZZ_CHECK(holdsAScreen(running));
}

// ---- the seed writer

namespace {

std::string varint(int64_t value) {
  // As unsigned, a negative number keeps its high bits and takes ten bytes, while zero still gives
  // one. 300 becomes AC 02: the low seven bits, 2C, with the continuation bit set, then 2.
  uint64_t v = static_cast<uint64_t>(value);
  std::string out;
  do {
    uint8_t byte = v & 0x7f;
    v >>= 7;
    if (v != 0) byte |= 0x80;
    out += static_cast<char>(byte);
  } while (v != 0);
  return out;
}

std::string safeName(const std::string& name) {
  std::string out;
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-') ? c : '_';
  return out;
}

void writeDictionary(const std::string& path, const std::set<std::string>& words) {
  std::ofstream out(path, std::ios::trunc);
  out << "# Written by the screen harness (fuzz/README.md, seeds of the screen targets)\n";
  for (const std::string& word : words) {
    out << '"';
    for (unsigned char c : word) {
      // In libFuzzer's dictionary format a bare quote would end the string and a backslash starts
      // an escape, so both go out in hex like the unprintable bytes: a NUL becomes \x00.
      if (c >= 32 && c < 127 && c != '"' && c != '\\') {
        out << static_cast<char>(c);
      } else {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out << hex;
      }
    }
    out << "\"\n";
  }
}

void writeSeeds(const std::vector<ScreenEntry>& screens, const std::string& folder, const char* dictPath) {
  constexpr size_t kMaxTaps = 10;
  constexpr size_t kMaxRowTaps = 4;
  constexpr size_t kMaxRowWords = 20;
  std::set<std::string> words;
  for (int64_t value : {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{2147483647}, int64_t{-2147483647 - 1}}) {
    words.insert(varint(value));
    // The field number sits above three bits of wire type, here 0 for a varint. 15 is the last
    // field whose tag fits in one byte: 15 << 3 is 120, while 16 << 3 would be 128.
    for (int field = 1; field <= 15; ++field) words.insert(static_cast<char>(field << 3) + varint(value));
  }
  // Long repeated fields: empty entries of a list (fields 1 to 4), and a number list.
  for (int field = 1; field <= 4; ++field) {
    std::string list;
    // Wire type 2 with length 0: field 1 gives 0A 00, and 32 of these add 32 empty entries in 64
    // bytes.
    for (int i = 0; i < 32; ++i) list += std::string{static_cast<char>(field << 3 | 2), '\0'};
    words.insert(list);
  }
  std::string numbers;
  for (int i = 0; i < 16; ++i) numbers += '\x08' + varint(2147483647);
  words.insert(numbers);

  auto write = [&](const std::string& name, uint8_t screen, const std::string& steps) {
    // The entry's index goes in front, where runScreenTarget reads it; an index below 256 comes
    // back through its modulo unchanged.
    const std::string bytes = static_cast<char>(screen) + steps;
    writeFile(folder + "/seed-" + safeName(name), bytes);
  };
  // Every seed starts from a fresh login, so nothing one recording did shows in the next. The
  // screen is opened before recording starts, because runScreenTarget opens it itself when the
  // seed is run.
  auto session = [&](size_t i) {
    ghtest::PlayerFixture player;
    if (screens[i].player) screens[i].player(player);
    auto s = std::make_unique<ScreenSession>(player);
    screens[i].open(*s);
    return s;
  };
  auto replay = [](ScreenSession& s, bool stretched) {
    s.setStretched(stretched);
    s.setRecording(true);
    for (int round = 0; round < 3; ++round) {
      s.serve();
      s.recordFrames(30);
    }
  };
  for (size_t i = 0; i < screens.size(); ++i) {
    const uint8_t index = static_cast<uint8_t>(i);
    std::vector<std::string> buttons;
    std::vector<std::string> rows;
    for (bool stretched : {false, true}) {
      std::unique_ptr<ScreenSession> s = session(i);
      replay(*s, stretched);
      write(std::string(screens[i].name) + (stretched ? "-limits" : ""), index, s->takeRecord());
      // Names are kept, not nodes, since the nodes belong to this session's scene and the taps are
      // made in later sessions.
      if (!stretched) {
        buttons = s->reachableButtons();
        rows = s->reachableRows();
      }
      for (const std::string& type : s->observedTypes()) {
        words.insert(type);
        words.insert(type + '\0');
      }
    }
    // The screen's answers, a tap on the node of that name, and the answers after it.
    auto writeTap = [&](const std::string& name) {
      std::unique_ptr<ScreenSession> s = session(i);
      replay(*s, false);
      s->recordedTap(name);
      replay(*s, false);
      for (const std::string& type : s->observedTypes()) words.insert(type + '\0');
      write(std::string(screens[i].name) + "-tap-" + name, index, s->takeRecord());
    };
    std::set<std::string> tried;
    for (const std::string& button : buttons) {
      // The size test comes first, so the cap counts distinct names. A repeated name would only
      // write the same seed file again, as a tap by name finds the first such node.
      if (tried.size() >= kMaxTaps || !tried.insert(button).second) continue;
      words.insert(button + '\0');
      writeTap(button);
    }
    // The first few rows and cells tapped the same way (op 6 taps any node by its name).
    std::set<std::string> rowsTried;
    size_t rowWords = 0;
    for (const std::string& row : rows) {
      // Only words new to the dictionary count towards the 20, and the counter is tested first, so
      // after that no row is added. With 30 new distinct rows, 20 become words and 4 are tapped.
      if (rowWords < kMaxRowWords && words.insert(row + '\0').second) ++rowWords;
      if (rowsTried.size() >= kMaxRowTaps || !rowsTried.insert(row).second) continue;
      writeTap(row);
    }
  }
  if (dictPath != nullptr) writeDictionary(dictPath, words);
}

}  // namespace

int runScreenTarget(const std::vector<ScreenEntry>& screens, const uint8_t* data, size_t size) {
  if (screens.empty()) return 0;
  stage::LogCapture quiet(std::getenv("GH_FUZZ_LOG") != nullptr);  // GH_FUZZ_LOG=1: the client's log
  if (const char* folder = std::getenv("GH_FUZZ_WRITE_SEEDS")) {
    writeSeeds(screens, folder, std::getenv("GH_FUZZ_WRITE_DICT"));
    std::fprintf(stderr, "seeds written to %s\n", folder);
    std::exit(0);
  }
  Bytes in(data, size);
  const size_t index = in.u8() % screens.size();
  ghtest::PlayerFixture player;
  // The changes have to be made before the session exists, since its constructor copies the player
  // and plays the login.
  if (screens[index].player) screens[index].player(player);
  ScreenSession session(player);
  screens[index].open(session);
  // For an empty input size - 1 would wrap to a huge length. The first byte then reads as 0, so
  // the first screen runs with no steps and is still checked.
  session.runSteps(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
  session.checkStillRunning();
  return 0;
}

}  // namespace ghfuzz
