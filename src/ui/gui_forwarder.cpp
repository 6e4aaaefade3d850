#include "ui/gui_forwarder.h"

#include <QMetaObject>

namespace ostrel::ui {

GuiForwarder::GuiForwarder(QObject* receiver) : receiver_(receiver), receiver_thread_(receiver->thread()) {}

bool GuiForwarder::OnReceiverThread() const { return QThread::currentThread() == receiver_thread_; }

void GuiForwarder::Post(std::function<void()> call) {
  std::shared_ptr<Channel> channel = channel_;
  // Held while the call is queued, so Close (and the receiver's end after it) cannot come
  // between the check and the queueing.
  std::lock_guard lock(channel->mutex);
  if (channel->closed) return;
  QMetaObject::invokeMethod(
      receiver_,
      [channel, call = std::move(call)] {
        {
          std::lock_guard lock(channel->mutex);
          if (channel->closed) return;
        }
        call();
      },
      Qt::QueuedConnection);
}

void GuiForwarder::Close() {
  std::lock_guard lock(channel_->mutex);
  channel_->closed = true;
  channel_->answered.notify_all();
}

bool GuiForwarder::Closed() const {
  std::lock_guard lock(channel_->mutex);
  return channel_->closed;
}

}  // namespace ostrel::ui
