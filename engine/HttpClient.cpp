#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace stage {
namespace {

// What the worker found out about one request.
struct Outcome {
  bool succeeded = false;
  long code = 0;
  std::string body;
  std::string error;
};

// Carries an outcome to the main thread. It holds the request's reference from send() and gives it
// back when it is destroyed: on the main thread, after delivery (or when the queue is cleared).
struct Delivery {
  HttpRequest* request = nullptr;
  Outcome outcome;
  Delivery() = default;
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;
  ~Delivery() {
    if (request != nullptr) request->release();
  }
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// curl drops a custom header written "Name:" with nothing after the colon; "Name;" is its way of
// sending the name with an empty value.
std::string curlHeaderLine(const std::string& line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return line;
  if (line.find_first_not_of(" \t", colon + 1) != std::string::npos) return line;
  return line.substr(0, colon) + ";";
}

long toMilliseconds(double seconds) {
  if (!(seconds > 0)) return 0;  // curl: 0 is no limit
  return std::max(1L, std::lround(seconds * 1000));
}

Outcome perform(HttpRequest::Type type, const std::string& url, const std::string& body,
                const std::vector<std::string>& headers, long connectMs, long readMs,
                const std::atomic<bool>& stopping) {
  Outcome out;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    out.error = "cannot start a transfer";
    return out;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, curlHeaderLine(h).c_str());
  // No "Expect: 100-continue" round trip before a larger body.
  list = curl_slist_append(list, "Expect:");

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, readMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out.body);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
  if (type == HttpRequest::Type::POST) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }

  CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    out.succeeded = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.code);
  } else {
    out.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(rc);
    out.body.clear();
  }
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return out;
}

HttpClient*& instanceSlot() {
  static HttpClient* instance = nullptr;
  return instance;
}

// Stops the worker at process exit. The requests it held are not released then: their targets may
// belong to parts of the program that are already gone.
struct ExitGuard {
  ~ExitGuard() {
    delete instanceSlot();
    instanceSlot() = nullptr;
  }
};

}  // namespace

void HttpRequest::setResponseCallback(Ref* target, SelHttpResponse selector) {
  target_ = target;
  selector_ = selector;
  completion_ = nullptr;
}

void HttpRequest::setResponseCallback(Completion completion) {
  target_ = nullptr;
  selector_ = nullptr;
  completion_ = std::move(completion);
}

void HttpRequest::complete(HttpClient* client, HttpResponse* response) {
  if (target_ && selector_ != nullptr) {
    RefPtr<Ref> target = target_;  // alive for the call even if it drops its request
    (target.get()->*selector_)(client, response);
  } else if (completion_) {
    Completion completion = completion_;
    completion(client, response);
  }
  target_ = nullptr;
}

HttpClient* HttpClient::getInstance() {
  // The queue is made first so that it outlives the guard, which stops the worker that posts to it.
  MainThreadQueue::instance();
  static ExitGuard guard;
  HttpClient*& slot = instanceSlot();
  if (slot == nullptr) slot = new HttpClient();
  return slot;
}

void HttpClient::destroyInstance() {
  HttpClient*& slot = instanceSlot();
  if (slot == nullptr) return;
  slot->shutdown();
  delete slot;
  slot = nullptr;
}

HttpClient::HttpClient() {
  // Once per process, before any transfer; later calls only count.
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
  stopWorker();
  curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
  if (request == nullptr) return;
  request->retain();
  Job job;
  job.request = request;
  job.type = request->getRequestType();
  job.url = request->getUrl();
  job.body = request->getRequestData();
  job.headers = request->getHeaders();
  job.connectMs = toMilliseconds(connectTimeout_);
  job.readMs = toMilliseconds(readTimeout_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread(&HttpClient::work, this);
  }
  wake_.notify_one();
}

size_t HttpClient::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + inFlight_;
}

void HttpClient::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++inFlight_;
    }
    Outcome outcome = perform(job.type, job.url, job.body, job.headers, job.connectMs, job.readMs, stopping_);

    std::lock_guard<std::mutex> lock(mutex_);
    --inFlight_;
    if (stopping_) {
      abandoned_.push_back(job.request);
      return;
    }
    // The delivery is made and handed over here and kept nowhere else on this thread, so its last
    // owner (and with it the request's release) is on the main thread.
    auto delivery = std::make_shared<Delivery>();
    delivery->request = job.request;
    delivery->outcome = std::move(outcome);
    MainThreadQueue::instance().post([d = std::move(delivery)] {
      auto response = RefPtr<HttpResponse>::adopt(new HttpResponse(d->request));
      response->setSucceed(d->outcome.succeeded);
      response->setResponseCode(d->outcome.code);
      response->setResponseData(std::move(d->outcome.body));
      response->setErrorBuffer(std::move(d->outcome.error));
      d->request->complete(HttpClient::getInstance(), response.get());
    });
  }
}

void HttpClient::stopWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
}

void HttpClient::shutdown() {
  stopWorker();
  std::vector<HttpRequest*> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(abandoned_);
    for (Job& job : jobs_) dropped.push_back(job.request);
    jobs_.clear();
  }
  if (!dropped.empty()) log("HttpClient: shut down with %zu request(s) unanswered", dropped.size());
  for (HttpRequest* r : dropped) r->release();
}

}  // namespace stage
