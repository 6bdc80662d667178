#pragma once
// An HTTP client: requests are sent one after another on one worker thread (libcurl), and each
// response is handed to the request's completion on the main thread.
//
// Threads:
//  - send(), the setters and shutdown() are main-thread calls. send() retains the request and gives
//    the worker a copy of what it needs (method, URL, header lines, body, time-outs), so the worker
//    never touches a Ref.
//  - The worker posts the outcome to MainThreadQueue; the Director runs it at the start of the next
//    frame (tests call MainThreadQueue::instance().runPending()). There the HttpResponse is made, the
//    completion is called, the request lets go of its target and the client lets go of the request.
//  - The request keeps its target retained from setResponseCallback until the completion has run,
//    so a target that everything else has released is still valid when it is called (a target can
//    tell from its own state, a parent for example, whether it is still wanted).
//
// The wire:
//  - Header lines are sent as written and in the caller's order, among the transport's own (Host,
//    Accept, and Content-Length and Content-Type for a POST). A line "Name:" with an empty value is
//    sent as such.
//  - The connect time-out bounds the connection; the read time-out bounds the whole request, from
//    its start to the last byte of the response.
//  - Only http and https addresses are used. Redirects are not followed.
//  - succeeded is the transport's verdict: a response arrived, whatever its status code. Without one,
//    the status code is 0 and the error text says why (refused, timed out, ...).
//
// shutdown() stops the worker: the request in flight is aborted, and it and those still queued are
// released without their completions; outcomes already posted to the main-thread queue are still
// delivered. The client can be used again afterwards. At process exit the worker is stopped too.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Ref.h"

namespace stage {

class HttpClient;
class HttpResponse;

using SelHttpResponse = void (Ref::*)(HttpClient*, HttpResponse*);
#define STAGE_SEL_HTTP(f) static_cast<::stage::SelHttpResponse>(&f)

class HttpRequest : public Ref {
 public:
  enum class Type { GET, POST };
  using Completion = std::function<void(HttpClient*, HttpResponse*)>;

  static HttpRequest* create() { return makeAutoreleased<HttpRequest>(); }

  void setRequestType(Type type) { type_ = type; }
  Type getRequestType() const { return type_; }
  void setUrl(const std::string& url) { url_ = url; }
  const std::string& getUrl() const { return url_; }
  void setRequestData(const char* data, size_t length) { data_.assign(data, length); }
  void setRequestData(const std::string& data) { data_ = data; }
  const std::string& getRequestData() const { return data_; }
  // Header lines "Name: value", sent in this order.
  void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
  const std::vector<std::string>& getHeaders() const { return headers_; }
  void setTag(const std::string& tag) { tag_ = tag; }
  const std::string& getTag() const { return tag_; }

  // The completion: a member function of a target (retained until it has run), or a function.
  // Setting one replaces the other.
  void setResponseCallback(Ref* target, SelHttpResponse selector);
  void setResponseCallback(Completion completion);
  Ref* getTarget() const { return target_.get(); }
  SelHttpResponse getSelector() const { return selector_; }

 private:
  friend class HttpClient;
  void complete(HttpClient* client, HttpResponse* response);

  Type type_ = Type::GET;
  std::string url_;
  std::string data_;
  std::vector<std::string> headers_;
  std::string tag_;
  RefPtr<Ref> target_;
  SelHttpResponse selector_ = nullptr;
  Completion completion_;
};

class HttpResponse : public Ref {
 public:
  explicit HttpResponse(HttpRequest* request) : request_(request) {}

  HttpRequest* getHttpRequest() const { return request_.get(); }
  bool isSucceed() const { return succeeded_; }
  long getResponseCode() const { return code_; }
  const std::string& getResponseData() const { return data_; }
  const std::string& getErrorBuffer() const { return error_; }

  void setSucceed(bool succeeded) { succeeded_ = succeeded; }
  void setResponseCode(long code) { code_ = code; }
  void setResponseData(std::string data) { data_ = std::move(data); }
  void setErrorBuffer(std::string error) { error_ = std::move(error); }

 private:
  RefPtr<HttpRequest> request_;
  bool succeeded_ = false;
  long code_ = 0;
  std::string data_;
  std::string error_;
};

class HttpClient {
 public:
  static HttpClient* getInstance();
  // Shuts the client down and deletes it; the next getInstance() makes a new one.
  static void destroyInstance();

  // Queues the request (null is ignored).
  void send(HttpRequest* request);

  // In seconds; the defaults are 30 for connecting and 60 for reading.
  void setTimeoutForConnect(double seconds) { connectTimeout_ = seconds; }
  double getTimeoutForConnect() const { return connectTimeout_; }
  void setTimeoutForRead(double seconds) { readTimeout_ = seconds; }
  double getTimeoutForRead() const { return readTimeout_; }

  void shutdown();
  // Requests sent whose outcome has not been posted to the main thread yet.
  size_t pendingCount() const;

  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  // What the worker needs of a request: a copy taken by send(). The request pointer is only carried
  // back to the main thread, never used on the worker.
  struct Job {
    HttpRequest* request = nullptr;  // one reference, taken by send()
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    long connectMs = 0;
    long readMs = 0;
  };

  HttpClient();
  void work();
  void stopWorker();

  double connectTimeout_ = 30;
  double readTimeout_ = 60;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<HttpRequest*> abandoned_;  // retained; released by shutdown() on the main thread
  size_t inFlight_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace stage
