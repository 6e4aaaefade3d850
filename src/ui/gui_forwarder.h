// Carries calls from a worker thread to the GUI thread, in the order they were made. Post runs
// a call later on the GUI thread; Ask runs one there and blocks the worker until the answer is
// in. Close (on the GUI thread, before the receiving windows go) drops every call not yet run
// and releases a worker waiting in Ask with its fallback answer, so a worker never waits on a
// window that is gone.
#pragma once

#include <QObject>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace ostrel::ui {

class GuiForwarder {
 public:
  // receiver lives on the GUI thread and must be alive until Close; an owner that holds the
  // forwarder as a member closes it before it dies (the destructor does).
  explicit GuiForwarder(QObject* receiver);
  ~GuiForwarder() { Close(); }
  GuiForwarder(const GuiForwarder&) = delete;
  GuiForwarder& operator=(const GuiForwarder&) = delete;

  // Any thread. On the GUI thread itself the call still waits for the event loop, so the order
  // of posted calls is kept.
  void Post(std::function<void()> call);

  // From a worker: runs call on the GUI thread and returns its result, or fallback when the
  // forwarder is closed first. From the GUI thread: runs call at once.
  template <class T>
  T Ask(std::function<T()> call, T fallback);

  void Close();
  bool Closed() const;

 private:
  struct Channel {
    std::mutex mutex;
    std::condition_variable answered;
    bool closed = false;
  };

  bool OnReceiverThread() const;

  QObject* receiver_;
  QThread* receiver_thread_;
  std::shared_ptr<Channel> channel_ = std::make_shared<Channel>();
};

template <class T>
T GuiForwarder::Ask(std::function<T()> call, T fallback) {
  if (OnReceiverThread()) return call();
  auto answer = std::make_shared<std::optional<T>>();
  std::shared_ptr<Channel> channel = channel_;
  Post([channel, answer, call = std::move(call)] {
    T value = call();
    std::lock_guard lock(channel->mutex);
    *answer = std::move(value);
    channel->answered.notify_all();
  });
  std::unique_lock lock(channel->mutex);
  channel->answered.wait(lock, [&] { return answer->has_value() || channel->closed; });
  return answer->has_value() ? std::move(**answer) : fallback;
}

}  // namespace ostrel::ui
